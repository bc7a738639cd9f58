#include "mapscreen/view/ViewHooks.h"

#include "mapscreen/view/MapView.h"

namespace {
constexpr int kViewHooksRedraw = 1;

void RedrawPaneView() {
  if (CMapView* view = GetMapView()) {
    view->Refresh(kViewHooksRedraw);
    // A text page has no fix to wait for: the timer's path draws it.
    view->OnFrameTimer(0);
  }
}
}  // namespace

void CMapViewHooks::ShowPageTransition(int32_t direction) {
  if (CMapView* view = GetMapView()) view->ShowPageTransition(direction);
}

void CMapViewHooks::PageChanged() { RedrawPaneView(); }
void CMapViewHooks::ZoomChanged() { RedrawPaneView(); }
