#include "waypoints/container/WpGlobals.h"

#include "waypoints/container/WpContainer.h"

namespace {

// Built together on first use so the link exists before either is seen, and
// destroyed in reverse order (routes first) at exit.
struct CWpGlobals {
  CWpContainerBase waypoints;
  CRteContainerBase routes{&waypoints};
  CCritSec sortLock;
};

CWpGlobals& Globals() {
  static CWpGlobals globals;
  return globals;
}

}  // namespace

CWpContainerBase* GetWpContainer() { return &Globals().waypoints; }
CRteContainerBase* GetRteContainer() { return &Globals().routes; }
CCritSec& GetWpSortLock() { return Globals().sortLock; }
