#pragma once
// The moving map: the window that fills the main frame's pane. It never
// polls: the "Reader" thread hands it fixes and fast vario values as a fix
// listener (copied under the view lock and announced by a posted message, at
// most one of each waiting), and the UI thread draws the whole frame into the
// back buffer; WM_PAINT only copies that buffer to the window.
//
// Threads: OnFix and OnValue run on the Reader thread and touch only the
// incoming fix and value under m_viewLock; everything else is the UI thread's.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/geo/PointArray.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"
#include "mapscreen/view/ClockSync.h"
#include "mapscreen/view/FramePace.h"
#include "app/frame/MapPane.h"
#include "render/canvas/DibCanvas.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "waypoints/target/TargetData.h"

class CItfEnum;
class CKestraSym;
class CMapPage;
class CMapSym;
class CNotifyQueue;
class CRadarEnum;
class CReaderThread;
class CStatusLines;
class CTargetPoint;
class CWeatherEnum;
class CWpEnumMid;
struct SFlightStatistics;
struct SReachLegEnd;

class CMapView : public CMapPane, public CFixListener {
 public:
  static constexpr plat::UINT kMsgNotice = 0x470;
  // With the place of notice 5: the flight moved that place (a target on it
  // follows), not the pilot's choice of it.
  static constexpr int32_t kFlightPlaceMoved = 0x100;
  static constexpr plat::UINT kMsgUpdate = 0x471;
  static constexpr plat::UINT kMsgFastValue = 0x472;
  static constexpr plat::UINT kMsgTap = 0x466;
  static constexpr plat::UINT kMsgCommandEntry = 0x468;
  // A press the view replays after a stroke that was no swipe never starts one.
  static constexpr uint32_t kReplayedPress = 0x8000;
  // From the "Target" thread: the thermal assistant asks for the thermal view.
  static constexpr plat::UINT kMsgThermalView = 0x479;
  // (change bits, 0): another thread asks the frame to apply a change.
  static constexpr plat::UINT kMsgApplyChanges = 0x487;
  static constexpr double kUnset = -16384.0;

  // statusLines: what the info page shows (the receiver's lines), or null.
  explicit CMapView(CStatusLines* statusLines = nullptr);
  ~CMapView() override;
  // The pane view's client size; false without one.
  static bool PaneSize(int32_t& width, int32_t& height);
  // Any thread: a notice of the task (kind, parameter) posted to the pane view.
  static void PostTaskNotice(int32_t kind, int32_t parameter);
  // The pane view's window (null while there is none), for the workers that post to it. Any thread.
  static plat::HWND PaneWindow();
  // From any thread: the frame applies the changes (the warning pass's airspace redraw, bit 32).
  static void PostApplyChanges(uint32_t bits);

  // The window as a child of parent over rect.
  bool CreateView(plat::HWND parent, const plat::RECT& rect);
  // The frame's pane: over the parent's client area with the frame's id.
  bool CreatePane(CWnd* parent, int id) override;
  // The Reader whose input mode the view follows and which the simulator's
  // steering goes to (null: none); any thread, for as long as the Reader lives.
  void SetReader(CReaderThread* reader) { m_reader.store(reader); }
  // The input mode of a run whose Reader the view does not hold (-1: none).
  void SetInputMode(int mode) { m_inputMode = mode; }

  void OnFix(const CGpsFix& fix) override;
  void OnValue(double fastVario) override;
  // A display's pace: new fixes drawn at most once per ms (0: each at once).
  void SetFramePace(uint32_t ms) { m_framePace.Set(ms); }

  // 0 full update with the newest fix, 1 redraw only, 2 redraw with target work.
  void Refresh(int mode) { OnUpdate(static_cast<plat::WPARAM>(mode), 0); }
  void OnUpdate(plat::WPARAM wParam, plat::LPARAM lParam);
  void OnFastValue();
  void OnThermalViewRequest();
  // 3: the active task's point of that index becomes the target; others: nothing yet.
  void OnNotice(int32_t kind, int32_t parameter);
  void OnSize(int width, int height);
  void OnPaint();
  // Draws the current page into the back buffer.
  void RenderFrame();

  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnCmdMsg(plat::UINT id, int code, void* extra, void* handlerInfo) override;
  void OnFrameTimer(plat::UINT_PTR timerId) override;
  void ShowPleaseWait(bool on) override;
  bool ShowsPleaseWait() const { return m_pleaseWait; }

  // Input (MapInput.cpp, MapTap.cpp, MapCommands.cpp).
  void OnLButtonDown(uint32_t flags, plat::POINT point);
  void OnMouseMove(uint32_t flags, plat::POINT point);
  void OnLButtonUp(uint32_t flags, plat::POINT point);
  void OnTap(uint32_t flags, plat::POINT point);
  // The command and its parameter a tap at the point gives (0: none).
  std::pair<int32_t, int32_t> ResolveTap(plat::POINT point);
  // True when the command was used.
  bool ExecuteTapCommand(int32_t command, int32_t parameter);
  // Message 0x468 posted to the view: the command goes on to the frame.
  void PostCommand(int32_t command, int32_t parameter);
  void OnCommandEntry(int32_t command, int32_t parameter);
  // The view's own commands (warning buttons, task commands, the screen lock,
  // the thermal view: parameter 1 when the assistant asks); false for others.
  bool RunViewCommand(int32_t command, int32_t parameter = 0);
  void OnKey(plat::UINT msg, plat::WPARAM key, plat::LPARAM data);
  // The point becomes the navigation target and joins the recent targets.
  void GoTo(CTargetPoint* point, bool refresh);
  void ClearTarget();
  // Commands 30305 (step +1) and 30306 (-1): the next or previous point of the
  // waypoints sorted nearest first becomes the target, after the last none;
  // index above 0 picks that point.
  void StepNearestWaypoint(int32_t step, int32_t index);
  void ToggleScreenLock();
  bool IsScreenLocked() const { return m_screenLocked; }
  // Pausing the workers around commands that may open a dialog, and around drags.
  using WorkerPause = void (*)(bool pause);
  static void SetWorkerPauseHook(WorkerPause pause);
  static WorkerPause WorkerPauseHook();
  // The thermal view (ThermalView.cpp): command 30120, or the assistant's request (automatic).
  void EnterThermalView(bool automatic);
  // Task editing on the map: the edit task is drawn instead of the active one.
  void SetTaskEditing(bool on);
  bool IsTaskEditing() const override { return m_taskEditing; }
  bool CurrentAirspeed(double& trueAirspeed, double& altitude) const override;
  // The page shown slides out of the view (+1 to the left, -1 to the right);
  // the next frame draws the new page over the last step.
  void ShowPageTransition(int direction);
  void LeaveThermalView();
  bool InThermalView() const { return m_thermalView; }
  // The notification box keeps the notice it shows while later ones are
  // queued, as a view whose frames lag behind the warnings (the script's
  // hold-notice-box). UI thread only.
  void HoldNoticeBox() { m_noticeBoxHeld = true; }
  // Pan mode begins: the page keeps its orientation and the aircraft
  // symbol's place, the aircraft's position is shown in the middle, and the
  // time-out counts from now.
  void EnterPanMode(CMapPage& page);
  // Back to the orientation before, the aircraft symbol where it stood.
  void LeavePanMode(CMapPage& page);
  // Whether the flight logger is logging a flight: only then does pan mode
  // time out. Null: never.
  using LoggingQuery = bool (*)();
  static void SetFlightLoggingSource(LoggingQuery source);

 private:
  bool CreateChild(plat::HWND parent, const plat::RECT& rect, int id);

 public:

  const CGpsFix& GetCurrentFix() const { return m_currentFix; }
  double GetCurrentVario() const { return m_currentVario; }
  CTargetDataBase& GetTarget() { return m_target; }
  CDibCanvas& GetBackBuffer() { return m_backBuffer; }
  const CRotatedProjection& GetProjection() const { return m_projection; }
  int GetLiveSymIndex() const { return m_liveSymIndex; }
  const CClockSync& GetClockSync() const { return m_clock; }
  // The airspaces under the last tap (the cursor-info pages read them), or null.
  CItfEnum* GetTapAirspaces() const { return m_tapAirspaces; }
  // The airspace under the cursor: the warned one whose notice the pilot
  // tapped (its box is then the cursor's) until the next tap on the map, else null.
  CItfBase* GetTapAirspace() const { return m_tapAirspace; }
  // Deletes the tap's airspace list (the cursor-info sheet when it closes).
  void DropTapAirspaces();
  // The cursor: the last tap's position and its box (west, north, east, south), radians, unset before one.
  double GetTapLongitude() const { return m_tapLon; }
  double GetTapLatitude() const { return m_tapLat; }
  const double* GetTapRect() const { return m_tapRect; }
  // Where the last tap on the map was lifted (a new point goes there), radians, unset when none.
  double GetUpLongitude() const { return m_upLon; }
  double GetUpLatitude() const { return m_upLat; }
  // The next tap adds a waypoint (the frame's add-waypoint mode).
  bool IsAddingWaypoint() const { return m_addWaypointByTap; }
  // The map shows a background (and the waypoints a tap finds).
  bool HasBackground() const { return m_backgroundBuffer >= 0; }
  // Everything the page shows is drawn: its background, or the thermal view
  // that hides the map; or no position yet to draw a map around.
  bool IsMapComplete() const;
  // Draws again as the last fix that came in would (a new picture of the
  // "Map" thread shown before the next fix); a fix's update already asked
  // for does it. Any thread.
  void RedrawIncoming();
  // Fix updates still queued are dropped (they tell of a source gone); the
  // next fix asks again. UI thread.
  void DropQueuedUpdates();
  // The texts the last map page's frame drew over the map (names, labels,
  // values; not the screen items' own), each with its box.
  const std::vector<CCanvas::SDrawnText>& GetMapTexts() const { return m_mapTexts; }
  // The screen items that frame drew over the map: name and place.
  const std::vector<CCanvas::SDrawnText>& GetDrawnItems() const { return m_drawnItems; }
  // The marks of the last map frame a text must not hide (the thermals), and
  // the texts its screen items drew.
  const std::vector<plat::RECT>& GetMapMarks() const { return m_marks; }
  const std::vector<CCanvas::SDrawnText>& GetItemTexts() const { return m_itemTexts; }
  // Frames composed so far (updates that drew).
  int GetFrameCount() const { return m_frames; }

 private:
  // Take-off (landed false) and landing: the frame's commands for the end of a flight.
  void OnFlightEnds(bool landed);
  // Strokes while the view edits the task (MapTaskTouch.cpp).
  struct SScreenPoint {
    double x = 0, y = 0;
  };
  std::vector<SScreenPoint> EditTaskOnScreen();
  int SnapPixels() const;
  void TaskTouchDown(plat::POINT point);
  void TaskTouchMove(plat::POINT point, bool moved);
  void TaskTouchUp(plat::POINT point, bool moved);
  int32_t LegBeside(plat::POINT point);
  // The editor's north-up view centred on the edit task's start (else the aircraft).
  void ResetEditorView();
  // A closed task whose start or finish was moved alone: both ends there, when the pilot says so.
  void KeepTaskClosed(int32_t moved, double longitude, double latitude, double snapMetres);
  void TaskTouchUpOffPoints(plat::POINT point);
  // The FAI area over the leg opposite the triangle corner the stylus holds
  // (hit 1 to 3); a hit below 1 leaves it, any other task or hit clears it.
  void UpdateFaiArea(int32_t hit);
  void UpdateTarget();
  void UpdateSourceMode();
  // 35 s after the input became the serial port, and no dialog in front: the
  // flight properties, when "AutoPopupFlightProps" asks for them.
  void PopUpFlightProps();
  void BlinkAircraft();
  static void KeepLastKnownPosition(const CGpsFix& fix);
  void SetUpProjection(CMapPage& page);
  void UpdateItems(CMapPage& page, plat::WPARAM wParam);
  void UpdateNotices();
  void PostReplayNotice(CNotifyQueue& queue);
  void UpdateTaskSym(CMapPage& page);
  void OnFixUpdate(plat::WPARAM wParam);
  void DrawMapPage(const plat::RECT& rect);
  // The text pages: each returns the y below its last line.
  int DrawStatusPage(plat::RECT rect);
  int DrawAltitudeBlock(plat::RECT rect);
  int DrawStatisticsPage(plat::RECT rect);
  static void FormatStatisticsTexts(SFlightStatistics s, std::wstring out[3]);
  // Keeps a text page's content on the screen.
  void ClampScroll();
  void DrawTrack(CMapPage& page);
  void DrawTarget(CMapPage& page);
  // A team-code target: the view's own traffic symbol there; false without its outline.
  bool DrawTeamTarget(CMapPage& page, plat::POINT at);
  void DrawTerrainConflict();
  void DrawReachMarkers(plat::POINT target);
  std::vector<SReachLegEnd> RemainingTaskOnScreen(int32_t current);
  void DrawTrace(CMapPage& page);
  // The traffic and weather snapshots while a traffic source is connected
  // (taken again when their containers changed), none otherwise.
  void UpdateTrafficEnums();
  // A traffic target as the navigation target follows that target in the
  // snapshot; the target goes when the traffic has gone.
  void FollowTrafficTarget();
  void DrawTraffic(CMapPage& page, const plat::RECT& rect);
  void DrawWeatherStations(CMapPage& page, const plat::RECT& rect);
  void DrawPageNumber(int pageIndex);
  void DrawDistanceCircles(CMapPage& page);
  bool DrawWarnedAirspaces(CMapPage& page, const double viewBox[4]);
  // The screen items bottom to top; the first live item's background is kept.
  void DrawSyms(CCanvas& canvas, CMapPage& page, const plat::RECT* clip, int* liveIndex, CCanvas* snapshot);
  void RedrawLiveSyms(CMapPage& page, const plat::RECT& rect);
  void DrawSymsPanned(CMapPage& page, const plat::RECT& rect);
  void KeepGlideTextsClear(CMapPage& page);
  void DrawRestingMap();
  void StopRestingTimer();
  static bool Drawable(const CMapPage& page, const CMapSym* item);
  // Where the item is drawn on the page: the aircraft in pan mode stands
  // where the aircraft is on the panned map.
  plat::RECT ShownRect(const CMapPage& page, const CMapSym& item) const;
  // The screen items' places and the page number: no map label goes under them.
  void ReserveLabelSpace(const CMapPage& page, int pageIndex);
  // Input helpers.
  bool BeginSwipe(const CMapPage* page, uint32_t flags, plat::POINT point);
  int HitTestSym(plat::POINT point, CMapPage& page);
  bool NoticeBoxAt(CMapPage& page, plat::POINT point);
  void BringToFront(CMapPage& page, CMapSym* item);
  void SetDragTarget(CMapSym* item);
  void SteerSimArrow(plat::POINT point);
  bool HoldsCapture() const;
  void SetUpTapRect(plat::POINT point);
  bool EndItemDrag(CMapPage& page, plat::POINT point, int dx, int dy);
  int32_t ResolveWarnSymTap(CMapPage& page, plat::POINT point);
  int32_t FindObjectsAtTap();
  void SelectTapAirspace(CItfBase* airspace);
  void PostLockNotice(bool unlockZone);
  void UpdateStatusTap(plat::POINT point);
  plat::POINT AircraftPoint() const;
  bool ThermalViewHidesMap() const;
  double ThermalTailStart() const;  // days: the newest thermal's start while the thermal view is on
  void UpdateThermalZoom(CMapPage& page);
  void CheckThermalAutoClose();
  void DrawAcroBoxLayer();
  bool m_taskEditing = false;
  int32_t m_editHitIndex = -1;  // the edit task's point under the stylus
  bool m_editMoved = false;     // and it was dragged
  CKestraSym* m_trafficSym = nullptr;  // made on first use, released with the view
  CRadarEnum* m_trafficEnum = nullptr;    // owned; only while a traffic source is connected
  CWeatherEnum* m_weatherEnum = nullptr;  // owned; with the traffic snapshot
  bool m_editClosedAtDown = false;  // the edit task was closed when the stroke began
  double m_editCentreLon = kUnset, m_editCentreLat = kUnset;  // the editor view's centre
  double m_lastEditLon = kUnset, m_lastEditLat = kUnset;      // where the last editing left it
  double m_editOffsetLon = 0, m_editOffsetLat = 0;             // and how far strokes moved it
  bool m_thermalView = false;
  CMapPage* m_thermalPage = nullptr;  // the page the thermal view zoomed
  double m_savedScale = kUnset;
  plat::POINT m_savedAirplane{0, 0};
  void RebuildNearestList(bool reselect);
  void StepPanTimer();
  void EnsurePanCentre(CMapPage& page);

  int m_clientWidth = 0;
  int m_clientHeight = 0;
  plat::RECT m_clientRect{0, 0, 0, 0};
  CGpsFix m_currentFix;
  CGpsFix m_incomingFix;
  double m_currentVario = kUnset;
  double m_incomingVario = kUnset;
  CTargetDataBase m_target;
  CRotatedProjection m_projection;
  double m_rotation = 0.0;
  uint32_t m_sourceModeTick = 0;
  bool m_flightPropsPending = false;
  CClockSync m_clock;
  int m_poorFixCounter = 0;
  uint32_t m_lastUpdateTick = 0;
  uint32_t m_lastFullUpdateTick = 0;
  int m_liveSymIndex = -1;
  CDibCanvas m_backBuffer;
  CDibCanvas m_liveSnapshot;
  std::mutex m_viewLock;
  CLabelGrid m_labelGrid;
  std::vector<CCanvas::SDrawnText> m_mapTexts;
  std::vector<CCanvas::SDrawnText> m_drawnItems;
  std::vector<plat::RECT> m_marks;
  std::vector<CCanvas::SDrawnText> m_itemTexts;
  CPointArray m_points;
  bool m_noticeBoxHeld = false;
  int m_replayNoticeMode = 1;  // the input source mode the replay notice was last given for
  int m_sourceMode = -1;
  std::atomic<CReaderThread*> m_reader{nullptr};
  int m_inputMode = -1;
  CStatusLines* m_statusSource = nullptr;
  std::vector<std::wstring> m_statusLines;
  int m_frames = 0;
  CFramePace m_framePace;
  // An update message for a new fix is queued or held by the pace: fixes
  // meanwhile only replace the incoming one.
  std::atomic<bool> m_updateAsked{false};
  int m_lastPageIndex = -100;

  // Stroke state (UI thread).
  bool m_screenLocked = false;
  bool m_buttonDown = false;
  bool m_pressSeen = false;
  plat::POINT m_downPoint{0, 0};
  plat::POINT m_lastPoint{0, 0};
  double m_tapLon = kUnset, m_tapLat = kUnset;
  double m_upLon = kUnset, m_upLat = kUnset;
  double m_tapRect[4] = {kUnset, kUnset, kUnset, kUnset};
  CItfEnum* m_tapAirspaces = nullptr;  // referenced
  CItfBase* m_tapAirspace = nullptr;   // referenced
  bool m_longPress = false;
  bool m_pleaseWait = false;
  bool m_swipe = false;
  bool m_panning = false;
  bool m_addWaypointByTap = false;
  bool m_thermalAssistant = false;
  CMapSym* m_dragTarget = nullptr;
  CMapSym* m_simArrow = nullptr;
  CMapSym* m_dragGhost = nullptr;
  uint32_t m_panTimerTick = 0;
  bool m_restingTimer = false;  // the view looks again for the map before the first fix
  bool m_panCentred = false;  // the page's pan centre is this pan's
  bool m_panSymSaved = false;  // the page's saved symbol place is this pan's
  plat::RECT m_statBottomRect{0, 0, 0, 0};
  int m_scrollAnchor = 0;
  int m_scrollOffset = 0;
  int m_scrollExtent = -1;
  int m_backgroundBuffer = -1;
  bool m_statusBlink = false;
  uint32_t m_statusBlinkTick = 0;
  uint32_t m_textPageTick = 0;  // the Map thread's buffer of the last map frame

  // Nearest-waypoint stepping.
  std::unique_ptr<CWpEnumMid> m_nearestWaypoints;
  int32_t m_nearestIndex = -1;
  uint32_t m_nearestListTick = 0;
};

// The map view made as the main frame's pane, null while there is none. UI thread.
CMapView* GetMapView();
