// Waypoints and routes: the libraries' CUP reader and writer are not built
// yet, so those calls answer "not provided".
#include "drivers/framework/codec/DrvTextCodec.h"

bool CDrvTextCodec::ReadCup(std::string_view, CDrvWaypointSet&) { return false; }
bool CDrvTextCodec::WriteCup(const CDrvWaypointSet&, std::string&) { return false; }

CDrvTextCodec& GetDrvTextCodec() {
  static CDrvTextCodec codec;
  return codec;
}
