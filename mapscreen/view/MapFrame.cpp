// The frame composition of the map view: everything into the back buffer,
// the background taken ready-made, the vector layers and the screen items over it.
#include <algorithm>
#include <cmath>

#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/text/FormatText.h"
#include "core/locale/Localization.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "platform/ui/display/display.h"
#include "platform/os/thread/sync.h"
#include "flight/trace/FlightTrace.h"
#include "mapscreen/items/FileSym.h"
#include "mapscreen/items/TaskSym.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/navbox/NavBoxLines.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/KestraSym.h"
#include "waypoints/tasks/nav/TaskNavHost.h"
#include "mapscreen/items/ZoomSym.h"
#include "core/geo/UnitConverter.h"
#include "mapscreen/view/AirspaceLayer.h"
#include "mapscreen/view/DistanceCircles.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/MapTaskTouch.h"
#include "render/fai/FaiArea.h"
#include "mapscreen/view/OptimizedFlightLayer.h"
#include "mapscreen/view/TraceLayer.h"
#include "mapscreen/view/AcroBoxLayer.h"
#include "core/style/ScreenScale.h"
#include "flight/stats/ThermalList.h"
#include "mapscreen/view/ThermalAssistantLayer.h"
#include "mapscreen/view/NoticeBox.h"
#include "mapscreen/view/WaypointLayer.h"
#include "render/labels/MapLabelsDraw.h"
#include "render/zones/OzCanvasPainter.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskDraw.h"

namespace {

constexpr int kSimArrowId = 1;
constexpr int kDragFrameId = 2;
constexpr int32_t kTeamAircraftType = 1;  // a glider
constexpr int kMapFrameAirplaneSymId = 10;
constexpr int kMapFrameAirspaceWarning = 5;
constexpr int kMapFrameStartDecision = 12;
constexpr int kReplayNotice = 33;
constexpr int kAddWaypointNotice = 35;

bool MapFrameKnown(double value) { return value != CMapView::kUnset; }

// The start status over a pilot-event start: false when the task has none.
bool PilotEventStartLines(double now, std::wstring& line1, std::wstring& line2) {
  const CTaskOptions& o = GetActiveTask().options;
  // The pilot event timing applies only with a valid window of at least one second and a wait
  // before or after it. Otherwise UpdateTaskSym hides the status.
  if (o.pevValidStart < 1 || (o.pevBefore <= 0 && o.pevAfter <= 0)) return false;
  ITaskNavHost* host = GetTaskNavHost();
  const double event = host ? host->GetPilotEventTime() : CMapView::kUnset;
  // Seconds become days, the unit of the fix times. With 300 before, 600 valid and 120 after, an
  // event at 10:00 opens the start at 10:05 and closes it at 10:15, and the wait ends at 10:17.
  // After that the pilot is asked to trigger again.
  const double w = o.pevBefore / 86400.0, v = o.pevValidStart / 86400.0, a = o.pevAfter / 86400.0;
  std::wstring value;
  double until = CMapView::kUnset;
  if (event <= 0 || !MapFrameKnown(now) || now > event + w + v + a) {
    line1 = TranslatedText(46209, L"Trigger");
    line2 = TranslatedText(46210, L"Pilot Event");
    return true;
  }
  if (now < event + w) {
    line1 = TranslatedText(46211, L"Start opens");
    until = event + w;
  } else if (now < event + w + v) {
    line1 = TranslatedText(46212, L"Window open");
    until = event + w + v;
  } else {
    line1 = TranslatedText(46213, L"Wait");
    until = event + w + v + a;
  }
  std::wstring unused;
  // The time left cannot be negative here: each branch picks an end that now has not passed, and a
  // time beyond the last end has already returned.
  FormatDurationLines(line2, unused, 1, 1, until - now, CMapView::kUnset);
  return true;
}

}  // namespace

// Composes one whole frame in the back buffer; bringing it to the window is left to the caller. An
// unwatched screen returns early and leaves the previous picture in the buffer.
void CMapView::RenderFrame() {
  m_pleaseWait = false;
  if (!plat::IsScreenWatched()) return;
  const int32_t pageIndex = g_settings ? g_settings->GetPageIndex() : 0;
  if (pageIndex == m_lastPageIndex) {
    ClampScroll();
  } else {
    // A new page starts at its top. The extent stays -1 until a text page has been drawn and
    // measured, so a map page keeps -1.
    m_scrollAnchor = m_scrollOffset = 0;
    m_scrollExtent = -1;
    m_lastPageIndex = pageIndex;
  }
  m_backBuffer.FillRect(m_clientRect, 0xFFFFFF);
  // The text pages are drawn moved by the scroll offset, narrowed by a margin.
  const plat::RECT text{m_clientRect.left + 8, m_clientRect.top + m_scrollOffset, m_clientRect.right - 8,
                        m_clientRect.bottom + m_scrollOffset};
  // Pages 0 and 1 are maps. The text pages draw into a rectangle moved by the scroll offset, so
  // the offset is taken off their result again: a return of 950 at offset -50 gives an extent of
  // 1000, the same at every scroll position.
  if (pageIndex == 0 || pageIndex == 1) DrawMapPage(m_clientRect);
  else if (pageIndex == CSettings::kInfoPage && g_settings) m_scrollExtent = DrawStatusPage(text) - m_scrollOffset;
  else if (pageIndex == CSettings::kStatisticsPage && g_settings)
    m_scrollExtent = DrawStatisticsPage(text) - m_scrollOffset;
  // A text page has no items of its own, so the notice box is borrowed from the current or first
  // map page and drawn over the text.
  if (pageIndex < 0) {
    CMapPage* first = nullptr;
    if (g_settings && g_settings->GetCurrentOrFirstPage(first)) {
      if (CWarnSym* box = FindNoticeBox(first); box && box->IsVisible(first)) {
        box->StandClearOf(plat::RECT{0, 0, 0, 0}, m_clientHeight);  // no wind on a text page
        box->Draw(&m_backBuffer, first, false);
      }
    }
  }
  m_backBuffer.SetFont(nullptr);
}

// Draws the map from the bottom up: background, task, waypoints, labels, trace, warned airspaces,
// track and target, then circles, stations and traffic, and the screen items last. The order also
// matters for data: label space is reserved before any layer looks for room, and the thermal marks
// are collected before the glide texts have to avoid them.
void CMapView::DrawMapPage(const plat::RECT& rect) {
  int32_t pageIndex = 0;
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPageAndIndex(pageIndex, page) || !page) return;
  double viewBox[4];
  GetWorldBounds(m_projection, viewBox, rect);
  m_labelGrid.Reset(rect);
  ReserveLabelSpace(*page, pageIndex);
  m_mapTexts.clear();
  m_drawnItems.clear();
  m_marks.clear();
  m_itemTexts.clear();
  // From here on drawn texts are logged as map texts. The log is switched off and redirected
  // further down, so a new layer belongs inside the stretch whose list should receive its texts.
  m_backBuffer.LogTexts(&m_mapTexts);
  IMapBackground* background = GetMapBackground();
  // The thermal view may hide the map: its layers are drawn on white.
  const bool hidden = ThermalViewHidesMap();
  if (background) {
    // Without a good fix all three values are passed as unknown, so that no stale position is
    // mixed with a valid time.
    const bool placed = m_currentFix.IsGood() && m_currentFix.time >= 1;
    background->SetViewFix(placed ? m_currentFix.longitude : -16384.0, placed ? m_currentFix.latitude : -16384.0,
                           placed ? m_currentFix.time : -16384.0);
  }
  // A hidden map asks for no background at all and gets -1, the same value as a buffer that is not
  // ready. In pan mode a coarser buffer is accepted.
  const int buffer = !hidden && background ? background->GetBackground(m_backBuffer, m_projection, rect, *page,
                                                                        m_thermalView, page->mapOrientation == kPanMode)
                                           : -1;
  m_backgroundBuffer = buffer;
  // Without a background the vector layers wait for one: a half-drawn map would mislead.
  if (buffer >= 0 || hidden) {
    // Editing shows the task even on a page that has its task display switched off.
    if (page->showTask || m_taskEditing) {
      COzCanvasPainter painter(m_backBuffer, m_projection, &m_labelGrid);
      STaskDrawStyle style;
      style.zones.normal = page->taskPens[kOzFill];
      style.zones.alternate = page->taskPens[kOzFill];
      style.course = page->taskPens[kTaskColor];
      style.clip = rect;
      // While the pilot edits the task on the map, the task being edited is
      // drawn whole, over the FAI area of the corner under the stylus.
      if (m_taskEditing) GetEditFaiArea().Draw(m_backBuffer, m_projection, *page);
      // The edited task is drawn from point 0, the active one from the point now being flown to.
      CActiveTask& task = m_taskEditing ? GetEditTask() : GetActiveTask();
      task.DrawTask(painter, style, m_taskEditing ? 0 : task.GetOutputs().currentPoint, m_points, -1);
    }
    // A buffer index of 0 or more can only have come from a source, which is why background is
    // used here and for the labels without a null check. On a hidden map the index is -1 and both
    // are skipped.
    if (page->showWp && buffer >= 0) {
      const SWpArea area{viewBox[0], viewBox[1], viewBox[2], viewBox[3]};
      background->WithWaypoints(buffer, [&](CWpEnumMid& points) {
        SWpDrawing drawing;
        PrepareWaypointDrawing(drawing, points, area, page, m_target);
        // The fix is handed over only with a known position; otherwise the drawing keeps its
        // default.
        if (MapFrameKnown(m_currentFix.longitude) && MapFrameKnown(m_currentFix.latitude)) drawing.fix = &m_currentFix;
        DrawWaypointLayer(drawing, points, m_backBuffer, area, m_projection, m_labelGrid);
      });
    }
    if (buffer >= 0) background->WithLabels(buffer, [&](const std::vector<CMapLabel>& labels) {
      if (page->showMap) DrawMapLabels(m_backBuffer, page, m_projection, labels, m_labelGrid, CMapLabel::kSourceTerrain);
      if (page->showAirspace && page->showAsLabels)
        DrawMapLabels(m_backBuffer, page, m_projection, labels, m_labelGrid, CMapLabel::kSourceAirspace);
    });
    DrawTrace(*page);
    // Besides drawing the thermals, this fills m_marks, which KeepGlideTextsClear reads later in
    // the frame.
    if (page->fltTrack) GetThermalList().Draw(m_backBuffer, viewBox, m_projection, &m_marks);
    DrawOptimizedFlightLayer(m_backBuffer, m_projection, *page);
    if (m_thermalView) DrawThermalAssistant(m_backBuffer, rect, *page, m_currentFix, m_rotation);
    const bool warned = DrawWarnedAirspaces(*page, viewBox);
    CNotifyQueue* queue = GetNotifyQueue();
    // No airspace in warning any more: its notices have ended.
    if (!warned && queue && queue->GetTopKind() == kMapFrameAirspaceWarning) queue->RemoveKind(kMapFrameAirspaceWarning, true);
    // The map font has to be selected before DrawTarget, since the terrain altitude there is
    // measured and written in whatever font is current.
    page->fonts[kFontMap].SelectInto(&m_backBuffer);
    DrawTrack(*page);
    DrawTarget(*page);
  }
  // The page number stands beside the screen items: no map text, its place kept free above.
  m_backBuffer.LogTexts(nullptr);
  DrawPageNumber(pageIndex);
  m_backBuffer.LogTexts(&m_mapTexts);
  // From here on the layers no longer depend on the background, so they appear on white as well
  // while no buffer is ready.
  if (g_settings && g_settings->acro.boxValid) DrawAcroBoxLayer();
  if (page->showDistCirc) DrawDistanceCircles(*page);
  DrawWeatherStations(*page, rect);
  DrawTraffic(*page, rect);
  m_backBuffer.LogTexts(nullptr);
  // This must run after the thermals have left their marks and before DrawSymsPanned draws the
  // glide item with its adjusted texts.
  KeepGlideTextsClear(*page);
  m_backBuffer.LogTexts(&m_itemTexts);
  DrawSymsPanned(*page, rect);
  m_backBuffer.LogTexts(nullptr);
}

// The final glide's texts move off the thermals they would hide, onto no other screen item.
void CMapView::KeepGlideTextsClear(CMapPage& page) {
  // A page without the glide item gives null and nothing needs moving. The other visible items are
  // collected at the places where they are shown, which differ from their own rectangles for the
  // aircraft in pan mode.
  auto* glide = dynamic_cast<CFinalGlideSym*>(page.FindSym(CFinalGlideSym::kId));
  if (!glide) return;
  std::vector<plat::RECT> others;
  for (const CMapSym* item : page.items)
    if (item != glide && Drawable(page, item) && item->IsVisible(&page)) others.push_back(ShownRect(page, *item));
  glide->KeepTextsClear(m_marks, std::move(others));
}

// In pan mode the aircraft symbol stands where the aircraft is on the panned
// map; its own place is kept for the return from pan mode.
void CMapView::DrawSymsPanned(CMapPage& page, const plat::RECT& rect) {
  CMapSym* plane = page.mapOrientation == kPanMode ? page.FindSym(kMapFrameAirplaneSymId) : nullptr;
  const plat::RECT own = plane ? plane->rect : plat::RECT{};
  // The rectangle is changed only for the time of the drawing, because the items draw themselves
  // from their own rectangle. Outside pan mode plane is null and nothing is swapped.
  if (plane) plane->rect = ShownRect(page, *plane);
  DrawSyms(m_backBuffer, page, &rect, &m_liveSymIndex, &m_liveSnapshot);
  if (plane) plane->rect = own;
}

// Gives the rectangle where an item really appears. For the panned aircraft its size is kept and
// centred on the fix: a width of 41 at x 100 runs from 80 to 121. Adding the full width to the
// left edge, not half of it, keeps odd sizes intact.
plat::RECT CMapView::ShownRect(const CMapPage& page, const CMapSym& item) const {
  if (page.mapOrientation != kPanMode || item.id != kMapFrameAirplaneSymId) return item.rect;
  const plat::RECT& own = item.rect;
  const plat::POINT at = AircraftPoint();
  const int w = own.right - own.left, h = own.bottom - own.top;
  return plat::RECT{at.x - w / 2, at.y - h / 2, at.x - w / 2 + w, at.y - h / 2 + h};
}

// Blocks the places of the visible items and of the page number, so that map labels are not put
// under them. It uses g_settings unchecked, as DrawMapPage has already returned without it. The
// number is measured in the font and at the corner that DrawPageNumber uses; change them together.
void CMapView::ReserveLabelSpace(const CMapPage& page, int pageIndex) {
  for (const CMapSym* item : page.items)
    if (Drawable(page, item) && item->IsVisible(&page)) m_labelGrid.Reserve(ShownRect(page, *item));
  g_settings->fonts[kFontToolZoom].SelectInto(&m_backBuffer);
  plat::SIZE size{};
  m_backBuffer.GetTextExtent(&size, FormattedText(L"%d", pageIndex + 1).c_str());
  m_labelGrid.Reserve(plat::RECT{2, 2, 2 + size.cx, 2 + size.cy});
}

void CMapView::DrawTrace(CMapPage& page) {
  if (!page.fltTrack || page.fltLen <= 0) return;
  CFlightTrace& trace = GetFlightTrace();
  TracePoint last;
  if (!trace.GetLastPoint(last)) return;
  STraceDraw draw;
  GetWorldBounds(m_projection, draw.viewBox, m_clientRect);
  // The shown length counts back from the newest trace point, not from the clock: with a last
  // point at 12:00 and a length of 600 seconds, drawing starts at 11:50.
  draw.fromTime = last.time - page.fltLen / 86400.0;
  draw.tail = m_thermalView;
  draw.tailStart = ThermalTailStart();
  DrawFlightTrace(m_backBuffer, m_projection, page, trace, draw);
}

void CMapView::DrawAcroBoxLayer() {
  CPenBrush style;
  {
    // The style is copied under the lock, which ends with this block, so settings are not held
    // locked during the drawing.
    auto lock = g_settings->ReadLock();
    style = g_settings->warnings.airspaceWarnFill;
  }
  DrawAcroBox(m_backBuffer, m_projection, GetAcroBox().GetState(), style, std::max(4, static_cast<int>(ScaleMin(6))));
}

plat::POINT CMapView::AircraftPoint() const {
  int32_t x = 0, y = 0;
  m_projection.WorldToScreen(m_currentFix.longitude, m_currentFix.latitude, &x, &y);
  return {x, y};
}

void CMapView::DrawTrack(CMapPage& page) {
  if (!page.showCurTrk || !MapFrameKnown(m_currentFix.track)) return;
  double lon = 0, lat = 0;
  // The line's far end is computed on the earth, one screen distance along the track, and only
  // then projected, so it follows the map's rotation and scale.
  Destination(lon, lat, m_currentFix.longitude, m_currentFix.latitude, page.screenDist, m_currentFix.track);
  int32_t x = 0, y = 0;
  m_projection.WorldToScreen(lon, lat, &x, &y);
  const plat::POINT line[2] = {AircraftPoint(), {x, y}};
  page.flightPens[kCurTrkColor].SelectPen(&m_backBuffer);
  m_backBuffer.Polyline(line, 2, false, false, false);
}

// Draws the line to the target and then a marker by kind. A team mate gets a traffic symbol, or a
// plain square when that symbol has no definition; terrain and reach markers are left to the other
// kinds.
void CMapView::DrawTarget(CMapPage& page) {
  if (!page.showTarget || !MapFrameKnown(m_target.latitude) || !MapFrameKnown(m_target.longitude)) return;
  int32_t x = 0, y = 0;
  m_projection.WorldToScreen(m_target.longitude, m_target.latitude, &x, &y);
  const plat::POINT line[2] = {AircraftPoint(), {x, y}};
  const CPenBrush& pen = page.flightPens[kTargetColor];
  pen.SelectPen(&m_backBuffer);
  m_backBuffer.Polyline(line, 2, false, false, false);
  // A team mate's position shows as traffic does.
  if (m_target.kind == kTargetCode && DrawTeamTarget(page, {x, y})) return;
  m_backBuffer.FillRectXY(x - 3, y - 3, 7, 7, pen.GetPenColor());
  if (m_target.kind == kTargetCode) return;
  if (page.showTargetTerrain) DrawTerrainConflict();
  DrawReachMarkers({x, y});
}

bool CMapView::DrawTeamTarget(CMapPage& page, plat::POINT at) {
  // Created at the first team target and reused afterwards. The rectangle is emptied before each
  // layout, so the last position does not carry over, and the symbol is centred only once its size
  // is known.
  if (!m_trafficSym) m_trafficSym = new CKestraSym(kTeamAircraftType);
  if (!m_trafficSym || !m_trafficSym->GetDef()) return false;
  m_trafficSym->rect = {0, 0, 0, 0};
  m_trafficSym->Layout(&m_backBuffer, &page, m_clientWidth, m_clientHeight);
  m_trafficSym->CenterOn(at, m_clientWidth, m_clientHeight);
  m_trafficSym->DrawTraffic(&m_backBuffer, &page, 0, 0.0);
  return true;
}

// Where the glide to the target meets the terrain, with the ground's altitude.
void CMapView::DrawTerrainConflict() {
  if (!MapFrameKnown(m_target.obstructionLatitude) || !MapFrameKnown(m_target.obstructionLongitude) ||
      !MapFrameKnown(m_target.obstructionElevation) || !g_activeUnits)
    return;
  int32_t x = 0, y = 0;
  m_projection.WorldToScreen(m_target.obstructionLongitude, m_target.obstructionLatitude, &x, &y);
  m_backBuffer.FillRectXY(x - 3, y - 3, 7, 7, 0x0000FF);
  std::wstring text;
  g_activeUnits->FormatAltitude(text, L"%.0f", m_target.obstructionElevation, false);
  plat::SIZE size{};
  m_backBuffer.GetTextExtent(&size, text.c_str());
  // When the label grid has no room the altitude is dropped, but the square marking the spot
  // stays.
  if (!m_labelGrid.TryPlace(x + 5, y - 5, size.cx, size.cy, false)) return;
  m_backBuffer.SetTextColor(0x0000FF);
  m_backBuffer.TextOut(x + 5, y - 5, 0, nullptr, text.c_str(), 0);
}

bool CMapView::DrawWarnedAirspaces(CMapPage& page, const double viewBox[4]) {
  IWarnedAirspaceLayer* layer = GetWarnedAirspaceLayer();
  // False here also means that warnings are switched off or no layer exists; DrawMapPage then
  // removes an airspace notice that is still on top.
  if (!layer || !g_settings->warnings.airspaceShowWarnings) return false;
  return layer->DrawWarned(m_backBuffer, viewBox, m_projection, &page, m_points);
}

void CMapView::DrawDistanceCircles(CMapPage& page) {
  const double factor = g_activeUnits ? g_activeUnits->Quantity(EQuantity::Distance).factor : 0.001;
  // Distance covered by one pixel; the lower limit of 1 avoids dividing by a zero width. With a
  // screen distance of 40000, a width of 800 and the fallback factor 0.001, a pixel covers 50, the
  // step is 5 and the first ring gets a radius of 5 / 0.001 / 50 = 100 pixels.
  const double perPixel = page.screenDist / std::max(m_clientWidth, 1);
  const double step = DistanceCircleStep(page.screenDist * factor);
  const plat::POINT centre = AircraftPoint();
  // Panned, the labels stand on the circles towards the view's centre, where the pilot looks.
  double ux = 0, uy = 0;
  bool onCircle = false;
  if (page.mapOrientation == kPanMode) {
    const plat::POINT view = m_projection.GetCentrePoint();
    const double dx = view.x - centre.x, dy = view.y - centre.y, length = std::hypot(dx, dy);
    // With the aircraft less than a pixel from the view's centre there is no direction to divide
    // out, so the labels go above the rings as on an unpanned map.
    onCircle = length >= 1;
    if (onCircle) ux = dx / length, uy = dy / length;
  }
  page.flightPens[kDistCircColor].SelectPen(&m_backBuffer);
  page.fonts[kFontMap].SelectInto(&m_backBuffer);
  m_backBuffer.SelectStockObject(5);
  for (int k = 1; k <= 9; ++k) {
    const double value = k * step;
    const int radius = static_cast<int>(std::lround(value / factor / perPixel));
    m_backBuffer.Circle(centre.x, centre.y, radius, false);
    std::wstring label;
    // From 1 up the bare number is enough, with a decimal only where needed: a step of 0.5 gives
    // 1, 1.5, 2. Smaller values carry their unit, and without a units object they get no label.
    if (value >= 1.0) {
      label = FormattedText(std::fabs(value - std::round(value)) < 0.1 ? L"%.0f" : L"%.1f", value);
    } else if (g_activeUnits) {
      g_activeUnits->FormatDistanceWithUnit(label, value / factor);
    }
    plat::SIZE size;
    m_backBuffer.GetTextExtent(&size, label.c_str());
    if (!onCircle) {
      m_backBuffer.TextOut(centre.x - size.cx / 2, centre.y - radius - size.cy, 0, nullptr, label.c_str(), 0);
      continue;
    }
    const int x = centre.x + static_cast<int>(std::lround(ux * radius)), y = centre.y + static_cast<int>(std::lround(uy * radius));
    m_backBuffer.TextOut(x - size.cx / 2, y - size.cy / 2, 0, nullptr, label.c_str(), 0);
  }
}

void CMapView::DrawPageNumber(int pageIndex) {
  const CFontDesc& font = g_settings->fonts[kFontToolZoom];
  font.SelectInto(&m_backBuffer);
  m_backBuffer.SetTextColor(0x000000);
  const std::wstring text = FormattedText(L"%d", pageIndex + 1);
  m_backBuffer.TextOut(2, 2, 0, nullptr, text.c_str(), 0);
}

// Shared by drawing, label reservation and glide text placement, so that the three agree on which
// items count. Navigation boxes follow the page's own switch; visibility is tested separately.
bool CMapView::Drawable(const CMapPage& page, const CMapSym* item) {
  if (!item || item->id == kSimArrowId || item->id == kDragFrameId) return false;
  return item->GetKind() != CMapSym::kNavBox || page.showNavBoxes;
}

void CMapView::DrawSyms(CCanvas& canvas, CMapPage& page, const plat::RECT* clip, int* liveIndex, CCanvas* snapshot) {
  int live = -1;
  // The order list is walked backwards, so its first entry is drawn last and lies on top.
  for (int z = static_cast<int>(page.order.size()) - 1; z >= 0; --z) {
    CMapSym* item = page.items[page.order[z]];
    if (!Drawable(page, item) || !item->IsVisible(&page)) continue;
    // The first fast-refreshing item fixes where the live part begins. Everything from there to
    // the top is repainted later, including ordinary items lying above it, so one snapshot is
    // enough.
    if (live < 0 && item->fastRefresh) {
      live = z;
      // What lies under the live items, for their redraw between fixes.
      if (snapshot && clip) snapshot->Blit(0, 0, clip->right, clip->bottom, canvas, 0, canvas.GetMaxY() - clip->bottom + 1, 0x00CC0020);
    }
    // The notice box is placed before the clip test, because its rectangle can change here.
    if (item->id == CWarnSym::kId) PlaceNoticeBox(page, static_cast<CWarnSym&>(*item), m_clientHeight);
    if (clip) {
      const plat::RECT r = item->ShownRect();
      if (r.right <= clip->left || r.left >= clip->right || r.bottom <= clip->top || r.top >= clip->bottom) continue;
    }
    if (item->id == CZoomSym::kId) item->Layout(&canvas, &page, m_clientWidth, m_clientHeight);
    const size_t texts = m_itemTexts.size();
    item->Draw(&canvas, &page, false);
    // Only the frame's own buffer feeds the lists of drawn items and texts. Texts logged since the
    // count was taken belong to this item and get its name in front.
    if (&canvas != &m_backBuffer) continue;
    m_drawnItems.push_back({item->name, item->ShownRect()});
    for (size_t k = texts; k < m_itemTexts.size(); ++k) m_itemTexts[k].text = item->name + L": " + m_itemTexts[k].text;
  }
  if (liveIndex) *liveIndex = live;
}

// Refreshes the live items between fixes: the picture beneath them is put back from the snapshot,
// then the upper part of the order is painted again. It relies on a preceding full frame; a
// negative index means there is nothing live.
void CMapView::RedrawLiveSyms(CMapPage& page, const plat::RECT& rect) {
  if (m_liveSymIndex < 0) return;
  // The source row counts from the bottom of the snapshot: with a last row of 499 and a height of
  // 480, copying starts at row 20.
  m_backBuffer.Blit(0, 0, rect.right, rect.bottom, m_liveSnapshot, 0, m_liveSnapshot.GetMaxY() - rect.bottom + 1,
                    0x00CC0020);
  // The page's order may have become shorter since the snapshot, so the start is limited to its
  // last entry.
  for (int z = std::min<int>(m_liveSymIndex, static_cast<int>(page.order.size()) - 1); z >= 0; --z) {
    CMapSym* item = page.items[page.order[z]];
    if (!Drawable(page, item) || !item->IsVisible(&page)) continue;
    item->Draw(&m_backBuffer, &page, false);
  }
}

void CMapView::UpdateTaskSym(CMapPage& page) {
  auto* status = dynamic_cast<CTaskSym*>(page.FindSym(CTaskSym::kId));
  if (!status) return;
  const STaskOutputs task = GetActiveTask().GetOutputs();
  const auto hide = [&] {
    // The start decision notice is removed only on the change from visible to hidden, not at every
    // update.
    if (!status->IsVisible(&page)) return;
    if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(kMapFrameStartDecision, false);
    status->SetVisible(false);
  };
  if (task.pointCount < 2) return hide();
  // The task button: offered before the flight and while the navigator holds it out.
  const bool buttonTime = MapFrameKnown(task.buttonUntil) && m_currentFix.time < task.buttonUntil;
  // On the ground the button is shown regardless of its time; in flight only while its end time is
  // known and still ahead. Missing texts fall back to a default title and an empty clock.
  if (!(m_currentFix.flags & fix::kFlying) || buttonTime) {
    status->SetLine1(task.buttonTitle.empty() ? TranslatedText(45197, L"Start") : task.buttonTitle);
    status->SetLine2(task.buttonText.empty() ? L"--:--:--" : task.buttonText);
    status->SetVisible(true);
    return;
  }
  std::wstring line1, line2;
  // In flight the pilot event status matters only until the start point is passed, that is while
  // the current point is 0.
  if (task.currentPoint == 0 && PilotEventStartLines(m_currentFix.time, line1, line2)) {
    status->SetLine1(line1);
    status->SetLine2(line2);
    status->SetVisible(true);
    return;
  }
  hide();
}

// Once for each replay or simulation: over the map again and again it would
// hide what the pilot replays.
void CMapView::PostReplayNotice(CNotifyQueue& queue) {
  if (m_replayNoticeMode == m_sourceMode) return;
  // Stored before the receiver is sorted out, so that a return to it counts as a change: modes 3,
  // 1, 3 give two notices, while 3 repeated gives one.
  m_replayNoticeMode = m_sourceMode;
  if (m_sourceMode <= 1) return;  // the receiver, or no input known
  const std::wstring title = m_sourceMode == 2   ? TranslatedText(46056, L"Simulation mode")
                             : m_sourceMode == 4 ? TranslatedText(46057, L"Log replay")
                                                 : TranslatedText(46055, L"File replay");
  queue.Post(new CNotifyMsg(kReplayNotice, 0, 5000, title, TranslatedText(46058, L"Tap here to stop")));
}

// Brings the notices and the items that depend on them up to date. Posting comes before
// FillNoticeBox, so a new notice can reach the box in the same pass. While the box is held its
// content stays as it is.
void CMapView::UpdateNotices() {
  CNotifyQueue* queue = GetNotifyQueue();
  CMapPage* page = nullptr;
  if (!queue || !g_settings || !g_settings->GetCurrentOrFirstPage(page)) return;
  // Posted again at each update with a short life of 2000 ms, so the prompt lasts as long as the
  // mode and then fades by itself. The replay notice waits meanwhile.
  if (m_addWaypointByTap)
    queue->Post(new CNotifyMsg(kAddWaypointNotice, 0, 2000, TranslatedText(46065, L"Click"),
                               TranslatedText(46066, L"to add waypoint")));
  else
    PostReplayNotice(*queue);
  if (CMapSym* file = page->FindSym(CFileSym::kId)) file->SetVisible(m_sourceMode == 3);
  if (CWarnSym* box = FindNoticeBox(page); box && !m_noticeBoxHeld) FillNoticeBox(*queue, *box);
}
