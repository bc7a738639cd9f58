/*
 * Lets a script read and tap the notice box over the map and print the program clock. The box is
 * looked up anew on the current page at each call, so a page change between two steps is followed.
 */
#include "programs/mventora/script/NoticeSteps.h"

#include "airspace/item/WarningClock.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/NoticeBox.h"
#include "app/ui/script/PilotScript.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// An airspace index below 0 means the notice belongs to no airspace, so its box does not count
// here even when visible.
CWarnSym* ShownBoxWithButtons() {
  CMapPage* page = nullptr;
  if (!GetMapView() || !g_settings || !g_settings->GetCurrentPage(page) || !page) return nullptr;
  CWarnSym* box = FindNoticeBox(page);
  if (!box || !box->IsVisible(page) || !box->rowShown || box->GetAirspaceIndex() < 0) return nullptr;
  return box;
}

}  // namespace

bool NoticeButtonsShown() { return ShownBoxWithButtons() != nullptr; }

bool TapNoticeButton(int n) {
  CWarnSym* box = ShownBoxWithButtons();
  if (!box || n < 0 || n > 3) return false;
  const RECT r = box->ShownRect();
  // Three equal columns: in a box from 0 to 300 a third is 100, and button 2 is tapped at 0 + 100
  // + 50 = 150.
  const int third = (r.right - r.left) / 3;
  // 0: the notice's text, in the middle above its buttons.
  POINT at = n == 0 ? POINT{(r.left + r.right) / 2, (r.top + r.bottom - box->rowHeight) / 2}
                    : POINT{r.left + third * (n - 1) + third / 2, r.bottom - box->rowHeight / 2};
  // The box's rectangle is in the map view's client coordinates, while the tap needs screen ones.
  ClientToScreen(GetMapView()->m_hWnd, &at);
  TapScreen(at.x, at.y);
  return true;
}

std::string ShownNoticeText() {
  CMapPage* page = nullptr;
  if (!GetMapView() || !g_settings || !g_settings->GetCurrentPage(page) || !page) return "";
  const CWarnSym* box = FindNoticeBox(page);
  if (!box || !box->IsVisible(page)) return "";
  return OneLine(box->title) + ": " + OneLine(box->text);
}

bool NoticeDrawn(const std::string& text) {
  CMapView* view = GetMapView();
  // The text tells what the box holds now, the drawn items what the last picture contained; both
  // must agree before a script relies on the picture.
  if (!view || ShownNoticeText().find(text) == std::string::npos) return false;
  for (const CCanvas::SDrawnText& item : view->GetDrawnItems())
    if (item.text == L"WarnSym") return true;
  return false;
}

std::string ClockLine() { return "clock " + std::to_string(airspace::ProgramSeconds()); }
