/*
 * Edits one point of a task in place and keeps a copy of it for Cancel. Control notifications
 * reach OnCommand, which notes the field in focus and has ReadField check its text and write it
 * into the point when it is left; PointChanged then finishes the task, redraws the map and renews
 * the title. FillFields goes the other way, from the point to the controls, and ReadField does
 * nothing while that runs. Step changes a field's text and then reads it through the same
 * ReadField. Moving to a neighbour releases the held point before it takes the next one.
 */
#include "dialogs/app/task/TaskPointDlg.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "dialogs/app/task/OzControls.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskPointListCtrl.h"
#include "mapscreen/minimap/TaskMapCtrl.h"
#include "dialogs/waypoint/GotoDlg.h"
#include "dialogs/waypoint/utm/UtmDlg.h"
#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/UiMessages.h"
#include "waypoints/container/WpContainer.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

namespace {

// A position typed this close to a waypoint stands on it.
constexpr double kNearWaypointMetres = 100.0;
constexpr int kTaskPointDlgMenuBar = 255;
// With this wParam the keyboard asks the name field for the dialog's point; lParam tells whether
// it wants the point itself (0) or just a yes.
constexpr WPARAM kTaskPointDlgWaypointQuery = 2;
// Here lParam carries the chosen waypoint as a pointer.
constexpr WPARAM kTaskPointDlgTakeWaypoint = 3;
// Zones of this radius or more are areas the pilot flies into, not through.
constexpr int32_t kAreaRadius = 5000;

constexpr DWORD kTaskPointDlgShown = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTaskPointDlgTab = kTaskPointDlgShown | WS_TABSTOP;
constexpr DWORD kEdit = kTaskPointDlgTab | WS_BORDER | ES_AUTOHSCROLL;
// An auto check box has toggled itself before its click is reported, so OnCommand reads the new
// state with IsChecked.
constexpr DWORD kBox = kTaskPointDlgTab | BS_AUTOCHECKBOX;
constexpr DWORD kTaskPointDlgList = kTaskPointDlgTab | WS_VSCROLL | CBS_DROPDOWNLIST;
// An angle can be typed or picked from the list, so OnCommand has to handle both leaving the field
// and a change of selection.
constexpr DWORD kAngle = kTaskPointDlgTab | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
// Paired by index with kStepTexts, so both arrays must keep the same order. The ids are also the
// kinds that Step compares.
constexpr int kTaskPointDlgStepIds[5] = {kTpLargeUp, kTpSmallUp, kTpDefault, kTpSmallDown, kTpLargeDown};
constexpr const wchar_t* kStepTexts[5] = {L"+", L"+", L"DEF", L"-", L"-"};

// The text sits 2 units below the given y to line up with the text of a 12-high field in the same
// row: a label of the row at 16 stands at 18.
DialogItemTemplate Label(int id, const wchar_t* text, int x, int y, int w) {
  return DialogItemTemplate{id, L"STATIC", text, x, y + 2, w, 9, kTaskPointDlgShown | SS_LEFT, 0};
}

DialogItemTemplate Button(int id, const wchar_t* text, int x, int y, int w, int h) {
  return DialogItemTemplate{id, L"BUTTON", text, x, y, w, h, kTaskPointDlgTab | BS_PUSHBUTTON, 0};
}

// The fields in rows of 14; the map and the steps below them, the steps in one row.
DialogTemplate PortraitTemplate(int id, int cx, int cy) {
  // Labels 1140 to 1143 have ids of their own because UpdateEnabled greys them together with their
  // fields; the others are not addressed and share -1.
  std::vector<DialogItemTemplate> items = {
      Label(-1, L"Point", 2, 2, 30),
      {kTpName, L"EDIT", L"", 34, 2, 78, 12, kEdit, 0},
      Button(kTpChoose, L"...", 114, 2, 16, 12),
      Button(kTpCoordinates, L"->", 132, 2, 16, 12),
      Label(-1, L"Elev", 2, 16, 30),
      {kTpElevation, L"EDIT", L"", 34, 16, 40, 12, kEdit, 0},
      Label(-1, L"Direction", 2, 30, 40),
      {kTpDirection, L"COMBOBOX", L"", 44, 30, 70, 70, kTaskPointDlgList, 0},
      {kTpLine, L"BUTTON", L"Line only", 2, 44, 70, 11, kBox, 0},
      Label(1143, L"Angle12", 76, 44, 34),
      {kTpAngle12, L"EDIT", L"", 112, 44, 36, 12, kEdit, 0},
      Label(-1, L"Radius1", 2, 58, 36),
      {kTpRadius1, L"EDIT", L"", 40, 58, 40, 12, kEdit, 0},
      Label(1140, L"Angle1", 84, 58, 26),
      {kTpAngle1, L"COMBOBOX", L"", 112, 58, 36, 60, kAngle, 0},
      Label(1141, L"Radius2", 2, 72, 36),
      {kTpRadius2, L"EDIT", L"", 40, 72, 40, 12, kEdit, 0},
      Label(1142, L"Angle2", 84, 72, 26),
      {kTpAngle2, L"COMBOBOX", L"", 112, 72, 36, 60, kAngle, 0},
      {kTpAutoNext, L"BUTTON", L"Auto next", 2, 86, 70, 11, kBox, 0},
      {kTpArea, L"BUTTON", L"Assigned Area", 76, 86, 72, 11, kBox, 0}};
  // Five buttons of 27 at a distance of 29 end at 2 + 4 * 29 + 27 = 145, inside the width of 150.
  for (int i = 0; i < 5; ++i) items.push_back(Button(kTaskPointDlgStepIds[i], kStepTexts[i], 2 + i * 29, 101, 27, 20));
  // The map gets the height that is left, less 2 units at the bottom: 45 for a dialog of 170, 75
  // for one of 200. It has no tab stop, so the focus passes over it.
  items.push_back({kTpMap, L"BUTTON", L"", 2, 123, cx - 4, cy - 125, kTaskPointDlgShown | BS_OWNERDRAW, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Task point", cx, cy, std::move(items));
}

// The reference landscape screen is wide but low: the same fields in a
// narrower column, the map beside them and the steps in a column at the right.
DialogTemplate TaskPointDlgLandscapeTemplate(int id, int cx, int cy) {
  constexpr int kStepsWidth = 20;
  std::vector<DialogItemTemplate> items = {
      Label(-1, L"Point", 2, 2, 24),
      {kTpName, L"EDIT", L"", 28, 2, 66, 12, kEdit, 0},
      Button(kTpChoose, L"...", 96, 2, 14, 12),
      Button(kTpCoordinates, L"->", 112, 2, 14, 12),
      Label(-1, L"Elev", 2, 16, 24),
      {kTpElevation, L"EDIT", L"", 28, 16, 40, 12, kEdit, 0},
      Label(-1, L"Direction", 2, 30, 36),
      {kTpDirection, L"COMBOBOX", L"", 40, 30, 70, 70, kTaskPointDlgList, 0},
      {kTpLine, L"BUTTON", L"Line only", 2, 44, 54, 11, kBox, 0},
      Label(1143, L"Angle12", 58, 44, 32),
      {kTpAngle12, L"EDIT", L"", 92, 44, 34, 12, kEdit, 0},
      Label(-1, L"Radius1", 2, 58, 30),
      {kTpRadius1, L"EDIT", L"", 34, 58, 30, 12, kEdit, 0},
      Label(1140, L"Angle1", 66, 58, 26),
      {kTpAngle1, L"COMBOBOX", L"", 94, 58, 32, 60, kAngle, 0},
      Label(1141, L"Radius2", 2, 72, 30),
      {kTpRadius2, L"EDIT", L"", 34, 72, 30, 12, kEdit, 0},
      Label(1142, L"Angle2", 66, 72, 26),
      {kTpAngle2, L"COMBOBOX", L"", 94, 72, 32, 60, kAngle, 0},
      {kTpAutoNext, L"BUTTON", L"Auto next", 2, 86, 54, 11, kBox, 0},
      {kTpArea, L"BUTTON", L"Assigned Area", 58, 86, 68, 11, kBox, 0}};
  // For a width of 208 the column starts at 186, and the last button ends at 2 + 4 * 19 + 17 = 95
  // of the 100 units of height.
  for (int i = 0; i < 5; ++i)
    items.push_back(Button(kTaskPointDlgStepIds[i], kStepTexts[i], cx - kStepsWidth - 2, 2 + i * 19, kStepsWidth, 17));
  // The map lies between the fields, which end at 126, and the steps: with a width of 208 it is 52
  // wide and ends at 182, 4 units before the buttons.
  items.push_back({kTpMap, L"BUTTON", L"", 130, 2, cx - kStepsWidth - 136, cy - 4, kTaskPointDlgShown | BS_OWNERDRAW, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Task point", cx, cy, std::move(items));
}

// The name and the direction can be in focus too but have no number to step, so Step asks here
// first.
bool IsFieldWithSteps(int id) {
  return id == kTpElevation || id == kTpAngle12 || id == kTpRadius1 || id == kTpAngle1 || id == kTpRadius2 ||
         id == kTpAngle2;
}

// The number at the front of a text and what follows it.
void SplitNumber(const std::wstring& text, std::wstring& number, std::wstring& unit) {
  // "1.5 km" gives "1.5" and "km"; the blank between them is dropped. Signs count as part of the
  // number, so the "---" of an unset elevation lands there whole and Step has to cope with a
  // number that does not parse.
  size_t end = 0;
  while (end < text.size() && (std::iswdigit(text[end]) || text[end] == L'.' || text[end] == L'-' || text[end] == L'+' ||
                               text[end] == L' '))
    ++end;
  number = text.substr(0, end);
  unit = text.substr(end);
  while (!number.empty() && number.back() == L' ') number.pop_back();
}

// Display units per metre of a distance unit text ("" the user's unit).
double DistanceFactor(const std::wstring& unit) {
  // One of the unit is parsed to metres and the result inverted: "km" gives 1000 m and so a factor
  // of 0.001. A unit that does not parse, or gives no positive length, falls back to the user's
  // factor, which also keeps the division away from zero.
  CUnitConverter& units = TaskUnits();
  const double user = units.Quantity(EQuantity::Distance).factor;
  if (unit.empty()) return user;
  bool error = false;
  const double metres = units.ParseDistance(L"1" + unit, user, &error);
  return error || !(metres > 0) ? user : 1.0 / metres;
}

}  // namespace

// The point's name: the keyboard may choose its waypoint.
class CTaskPointNameEdit : public CWnd {
 public:
  explicit CTaskPointNameEdit(CTaskPointDlg& dialog) : m_dialog(dialog) {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg != WM_MV_KEYBOARD_TARGET) return CWnd::WindowProc(msg, wParam, lParam);
    // With lParam 0 the answer is the point from SharedPoint, referenced and share-locked, so the
    // asker must unlock and release it; it can be null.
    if (wParam == kTaskPointDlgWaypointQuery) return lParam != 0 ? 1 : reinterpret_cast<LRESULT>(m_dialog.SharedPoint());
    if (wParam != kTaskPointDlgTakeWaypoint) return 0;
    m_dialog.TakeWaypoint(reinterpret_cast<CWpItem*>(lParam));
    return 1;
  }

 private:
  CTaskPointDlg& m_dialog;
};

void RegisterTaskPointTemplates() {
  RegisterDialogTemplate(PortraitTemplate(194, 150, 170));
  RegisterDialogTemplate(TaskPointDlgLandscapeTemplate(10034, 208, 100));
  RegisterDialogTemplate(PortraitTemplate(11034, 150, 200));
  // The ids are command ids: a tap arrives in OnCommand with lParam 0 and goes to its switch,
  // where OK, Cancel and the two moves are handled.
  RegisterMenuResource(kTaskPointDlgMenuBar, {MenuItemTemplate{L"  OK  ", IDOK, 0, {}},
                                  MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                  MenuItemTemplate{L"  <<  ", kTpPrevious, 0, {}},
                                  MenuItemTemplate{L"  >>  ", kTpNext, 0, {}},
                                  MenuItemTemplate{L"  Keyb  ", ID_KEYBOARD, 0, {}}});
}

// A null task means the edit task. m_task is a reference, so a task passed in must outlive the
// dialog.
CTaskPointDlg::CTaskPointDlg(CWnd* parent, int32_t index, CWpFilter* filter, CActiveTask* task)
    : CVtxDialog(194, parent, L"taskpoint"),
      m_task(task ? *task : GetEditTask()),
      m_index(index),
      m_filter(filter),
      m_nameEdit(std::make_unique<CTaskPointNameEdit>(*this)),
      m_map(std::make_unique<CTaskMapCtrl>()) {
  m_map->SetTask(&m_task);
  SetTemplate(194, 10034, 11034);
  SetMenuBarId(kTaskPointDlgMenuBar);
  SetAutoClose(0, false);
  // The map has to exist by now, because TakePoint invalidates it.
  TakePoint(index);
}

CTaskPointDlg::~CTaskPointDlg() { ReleasePoint(); }

// The old pointer is overwritten without a release, so ReleasePoint must come first when a point
// is already held. An index without a point leaves m_point null, which the other methods check
// for.
void CTaskPointDlg::TakePoint(int32_t index) {
  m_index = index;
  // The reference is held as long as the point is shown, but without a lock, so that others can
  // still lock the point while the dialog is open.
  m_point = m_task.GetPoint(index, ITF_LOCK_NONE);
  // The copy is renewed at each move, so Cancel restores just the point now shown; edits to a
  // point left by "<<" or ">>" stay.
  if (m_point) m_copy.CopyFrom(*m_point, true);
  // The task map shows the task's selected point.
  m_task.areaPointShown = index;
  m_map->Invalidate();
}

// Clearing the pointer makes a second call harmless, as when the destructor runs after the point
// was already given back.
void CTaskPointDlg::ReleasePoint() {
  if (m_point) m_point->Release();
  m_point = nullptr;
}

bool CTaskPointDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // The map takes what a larger screen adds (after the base: a full-screen dialog has its size only then).
  CDialogLayout layout(m_hWnd, kTpMap, false, false);
  layout.Apply();
  m_map->SubclassDlgItem(kTpMap, this);
  m_nameEdit->SubclassDlgItem(kTpName, this);
  // The lists must be filled before FillFields, which looks up the direction's entry by its data.
  FillOzDirectionCombo(GetDlgItem(kTpDirection)->m_hWnd);
  FillOzAngleCombo(GetDlgItem(kTpAngle1)->m_hWnd);
  FillOzAngleCombo(GetDlgItem(kTpAngle2)->m_hWnd);
  // Four times the name's font for the large steps, 9/4 for the small ones;
  // never taller than the buttons. "DEF" keeps its font: three letters that
  // large would not fit its button.
  CScaledFonts::Apply(*this, m_stepFonts.Make(*this, kTpName, 4, 1, 0, kTpLargeUp), {kTpLargeUp, kTpLargeDown});
  CScaledFonts::Apply(*this, m_stepFonts.Make(*this, kTpName, 9, 4, 0, kTpSmallUp), {kTpSmallUp, kTpSmallDown});
  FillFields();
  PointChanged();
  const bool named = m_point && !m_point->GetDisplayName().empty();
  // A named point opens on its radius, one without a name on the name field. The focus is set
  // here, so false is returned.
  GotoDlgCtrl(GetDlgItem(named ? kTpRadius1 : kTpName));
  return false;
}

CTaskRunPoint* CTaskPointDlg::SharedPoint() {
  if (!m_point) return nullptr;
  m_point->AddRef();
  m_point->Lock(ITF_LOCK_SHARED);
  return m_point;
}

// The caller keeps its own reference to the waypoint; ChooseWaypoint releases it after this call.
// The lock covers the change alone and is given up before PointChanged, which takes it again for
// itself. The fields are filled last, so they show the point as the finished task leaves it.
void CTaskPointDlg::TakeWaypoint(CWpItem* waypoint) {
  if (!m_point || !waypoint) return;
  m_point->Lock(ITF_LOCK_EXCLUSIVE);
  m_point->SetWaypoint(waypoint, false);
  m_point->Unlock(ITF_LOCK_EXCLUSIVE);
  PointChanged();
  FillFields();
}

void CTaskPointDlg::ChooseWaypoint() {
  CGotoDlg chooser(m_filter, this, kGotoSelectMenuBar);
  chooser.SetSelectName(GetDlgItemText(kTpName));
  if (chooser.DoModal() != IDOK) return;
  CTargetPoint* chosen = chooser.GetSelectedPoint();
  if (!chosen) return;
  // The chooser can return other kinds of target, and the cast holds for waypoints alone. Another
  // kind leaves the point as it was, but its share lock and reference are given back all the same.
  if (chosen->GetPointType() == kPointWaypoint) TakeWaypoint(static_cast<CWpItem*>(chosen));
  chosen->Unlock(ITF_LOCK_SHARED);
  chosen->Release();
}

// The zone centre typed as coordinates; a waypoint within 100 m becomes the
// point's, else the point gets a free user-point name.
void CTaskPointDlg::EnterCoordinates() {
  if (!m_point) return;
  CUtmDlg utm(this);
  // The entry starts from the zone's centre, not from the point's own latitude and longitude.
  utm.latitude = m_point->zone.latitude;
  utm.longitude = m_point->zone.longitude;
  if (utm.DoModal() != IDOK || utm.latitude == CUtmDlg::kUnset || utm.longitude == CUtmDlg::kUnset) return;
  // PlacePoint takes the longitude before the latitude; both are doubles, so the compiler would
  // not notice a swap.
  task_edit::PlacePoint(m_task, *m_point, utm.longitude, utm.latitude, kNearWaypointMetres);
  FillFields();
  PointChanged();
}

// Setting a box this way sends no click, so OnCommand does not hear of it; whoever calls this must
// also update the zone and the enabled controls.
void CTaskPointDlg::SetCheck(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
bool CTaskPointDlg::IsChecked(int id) { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CTaskPointDlg::FillFields() {
  if (!m_point) return;
  // While this is set ReadField returns at once, so a half-filled dialog is not read back into the
  // point.
  m_filling = true;
  CUnitConverter& units = TaskUnits();
  const COzTrack& zone = m_point->zone;
  std::wstring text;
  SetDlgItemText(kTpName, std::wstring(m_point->GetDisplayName()));
  SetDlgItemText(kTpElevation, m_point->elevation == CTaskBase::kUnset
                                   ? std::wstring(L"---")
                                   : units.FormatAltitude(text, L"%.0f", m_point->elevation, true));
  SetDlgItemText(kTpRadius1, units.FormatDistanceAuto(text, zone.r1, true));
  SetDlgItemText(kTpRadius2, units.FormatDistanceAuto(text, zone.r2, true));
  // The index stays -1 when no entry carries the style, and CB_SETCURSEL with -1 clears the
  // selection.
  int index = -1;
  GetComboTextByData(GetDlgItem(kTpDirection)->m_hWnd, zone.style, index);
  plat::SendMessage(GetDlgItem(kTpDirection)->m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // One decimal here, as this angle steps by half a degree; the other two step by whole degrees
  // and show none.
  SetDlgItemText(kTpAngle12, FormatDegrees(zone.a12, 1));
  SetDlgItemText(kTpAngle1, FormatDegrees(zone.a1, 0));
  SetDlgItemText(kTpAngle2, FormatDegrees(zone.a2, 0));
  SetCheck(kTpLine, zone.lineOnly);
  SetCheck(kTpArea, zone.assignedArea);
  SetCheck(kTpAutoNext, zone.autoNext);
  m_filling = false;
  // This comes last because it judges by the controls, not by the zone.
  UpdateEnabled();
}

// Works from what the controls show, so it must run after a change to the direction or to a box.
// Angle12 belongs to a fixed direction. A line has no second radius, no angles and no area, and
// "Line only" is greyed while the area is ticked, so the user cannot tick both.
void CTaskPointDlg::UpdateEnabled() {
  const bool fixed = GetOzDirection(GetDlgItem(kTpDirection)->m_hWnd) == kOzFixed;
  const bool line = IsChecked(kTpLine);
  for (int id : {int(kTpAngle12), 1143}) GetDlgItem(id)->EnableWindow(fixed);
  for (int id : {int(kTpAngle1), int(kTpAngle2), int(kTpRadius2), int(kTpArea), 1140, 1141, 1142}) GetDlgItem(id)->EnableWindow(!line);
  GetDlgItem(kTpLine)->EnableWindow(!IsChecked(kTpArea));
}

// To be called after an edit of the point. The zone's default flag is worked out again first, and
// the lock is released before Finish goes over the whole task. The title comes last, so it shows
// the type text as Finish left it.
void CTaskPointDlg::PointChanged() {
  if (m_point) {
    m_point->Lock(ITF_LOCK_EXCLUSIVE);
    m_point->zone.defaultZone = m_point->IsDefaultZone();
    m_point->Unlock(ITF_LOCK_EXCLUSIVE);
  }
  task_edit::Finish(m_task);
  m_map->Invalidate();
  // The task's description: the pilot sees what the zone makes of the task.
  SetWindowText(m_task.typeText.empty() ? TranslatedText(29027, L"Task") : m_task.typeText);
}

// Checks the text of one field and writes it into the point if it is accepted; a refused text
// leaves the stored value alone. Ids without a text to read count as accepted, so callers may pass
// m_current unchecked.
bool CTaskPointDlg::ReadField(int id) {
  if (!m_point || m_filling) return true;
  // Cleared at each read, so a corrected field unblocks OK and the moves.
  m_error = false;
  HWND control = GetDlgItem(id)->m_hWnd;
  COzTrack& zone = m_point->zone;
  CUnitConverter& units = TaskUnits();
  bool ok = true;
  switch (id) {
    case kTpName: {
      const std::wstring text = GetDlgItemText(kTpName);
      // Leaving the name as it was, apart from upper and lower case, ends here and spares
      // finishing the task.
      if (WpTextEqualNoCase(text, m_point->GetDisplayName())) return true;
      // The search returns a reference, released once the point has taken the waypoint. An unknown
      // name is not an error: FillFields puts the point's present name back.
      if (CWpItem* waypoint = task_edit::FindWaypointByName(text)) {
        m_point->SetWaypoint(waypoint, false);
        waypoint->Release();
        PointChanged();
      }
      FillFields();
      return true;
    }
    case kTpElevation: {
      bool error = false;
      const std::wstring text = GetDlgItemText(id);
      const double metres = units.ParseDistance(text, units.Quantity(EQuantity::Altitude).factor, &error);
      ok = !error && std::isfinite(metres);
      if (ok && std::fabs(metres - m_point->elevation) > 1e-6) m_point->elevation = metres;
      break;
    }
    case kTpRadius1:
    case kTpRadius2: {
      int32_t metres = 0;
      ok = ReadDistanceEdit(m_hWnd, control, metres, units);
      if (!ok) break;
      if (id == kTpRadius1) {
        // Radius 1 may not fall below radius 2: with 500 m as the second, 400 is refused and 500
        // is accepted. The case of radius 2 keeps the same rule from its side.
        ok = metres >= zone.r2;
        if (ok && metres != zone.r1) {
          // Both sides are compared before r1 is overwritten. Going from 3000 to 5000 m crosses
          // the limit, which ticks the area and clears auto next; going back does the reverse.
          // From 5000 to 6000 nothing is crossed, so boxes the pilot set by hand stay. A line is
          // left out, as it can have no area.
          const bool wasLarge = zone.r1 >= kAreaRadius, large = metres >= kAreaRadius;
          zone.r1 = metres;
          if (!zone.lineOnly && wasLarge != large) {
            zone.assignedArea = large;
            zone.autoNext = !large;
            SetCheck(kTpArea, large);
            SetCheck(kTpAutoNext, !large);
            UpdateEnabled();
          }
        }
      } else {
        ok = metres <= zone.r1;
        if (ok) zone.r2 = metres;
      }
      break;
    }
    case kTpAngle12:
    case kTpAngle1:
    case kTpAngle2: {
      double radians = 0;
      ok = ReadAngleEdit(m_hWnd, control, radians);
      // A reference to the chosen angle, so the assignment below writes straight into the zone.
      double& field = id == kTpAngle12 ? zone.a12 : id == kTpAngle1 ? zone.a1 : zone.a2;
      if (ok && std::fabs(radians - field) > 1e-6) field = radians;
      break;
    }
    default: return true;
  }
  // The return comes before PointChanged, so the task is not finished for a refused text. The
  // focus goes back to the field, and m_error holds up OK and the moves until the field reads.
  if (!ok) {
    m_error = true;
    GotoDlgCtrl(GetDlgItem(id));
    return false;
  }
  PointChanged();
  return true;
}

// Steps the field that last had the focus. A tap on a step button moves the focus there, but
// OnCommand does not put a button into m_current, so the field is still known. The text is
// changed, not the stored value, so the unit shown stays; ReadField then stores the result.
void CTaskPointDlg::Step(int kind) {
  const int id = m_current;
  CWnd* control = IsFieldWithSteps(id) ? GetDlgItem(id) : nullptr;
  if (!control || !control->IsWindowEnabled()) return;
  CUnitConverter& units = TaskUnits();
  const CUnitQuantity& altitude = units.Quantity(EQuantity::Altitude);
  const CUnitQuantity& distance = units.Quantity(EQuantity::Distance);
  // These defaults serve angles 1 and 2: steps of 1 and 10 degrees between 0 and 180.
  double small = 1, large = 10, low = 0, high = 180;
  int decimals = 0;
  std::wstring number, unit;
  SplitNumber(GetDlgItemText(id), number, unit);
  // The other radius in this field's unit, so that the limits compare like with like: "0.5km"
  // beside a field in metres gives 0.5 / 0.001 * 1 = 500.
  auto otherRadius = [&](int other) {
    std::wstring otherNumber, otherUnit;
    SplitNumber(GetDlgItemText(other), otherNumber, otherUnit);
    const double value = std::wcstod(otherNumber.c_str(), nullptr);
    return value / DistanceFactor(otherUnit) * DistanceFactor(unit);
  };
  switch (id) {
    case kTpElevation: small = altitude.smallIncrement, large = altitude.largeIncrement, low = -500, high = 10000; break;
    case kTpAngle12: small = 0.5, large = 5, high = 360, decimals = 1; break;
    // Each radius is bounded by the other, the same rule that ReadField checks, so a step stops at
    // the limit instead of being refused.
    case kTpRadius1:
      small = distance.smallIncrement, large = distance.largeIncrement, low = otherRadius(kTpRadius2), high = 1e10;
      decimals = 2;
      break;
    case kTpRadius2:
      small = distance.smallIncrement, large = distance.largeIncrement, high = otherRadius(kTpRadius1), decimals = 2;
      break;
    default: break;
  }
  // A negative large increment stands for ten small ones.
  if (large < 0) large = 10 * small;
  wchar_t* end = nullptr;
  double value = std::wcstod(number.c_str(), &end);
  // The number must parse to its end to be stepped. "---" does not, so its value stays 0 and the
  // first press on an unset elevation gives 0, not a step.
  const bool parsed = !number.empty() && end == number.c_str() + number.size();
  if (parsed) {
    const double step = kind == kTpLargeUp ? large : kind == kTpSmallUp ? small : kind == kTpSmallDown ? -small : -large;
    value += step;
  }
  // An empty number starts at the lower limit. A step past a limit stops on it: radius 2 at 450
  // with a step of 100 and radius 1 at 500 gives 500. The max keeps the range in order, as
  // std::clamp is undefined when the upper bound lies below the lower.
  value = number.empty() ? low : std::clamp(value, low, std::max(low, high));
  wchar_t text[64];
  std::swprintf(text, 64, L"%*.*f", 0, decimals, value);
  SetDlgItemText(id, std::wstring(text) + unit);
  GotoDlgCtrl(control);
  // Stored at once, without waiting for the field to lose the focus, so the map follows each
  // press.
  ReadField(id);
}

// Does nothing past either end of the task, and stays on the point while its field is refused. The
// release must come before TakePoint, which overwrites the pointer.
void CTaskPointDlg::MoveTo(int32_t index) {
  if (index < 0 || index >= m_task.GetCount()) return;
  if (!ReadField(m_current) || m_error) return;
  ReleasePoint();
  TakePoint(index);
  FillFields();
  PointChanged();
  GotoDlgCtrl(GetDlgItem(kTpName));
}

bool CTaskPointDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const bool ownKeys = m_current == kTpName || m_current == kTpDirection;
    switch (msg->wParam) {
      case VK_LEFT: StampActivity(); PrevDlgCtrl(); return true;
      case VK_RIGHT:
      case 193: StampActivity(); NextDlgCtrl(); return true;
      case VK_UP:
      case VK_DOWN:
        // In the name and the direction these keys go on to the control itself.
        if (ownKeys) break;
        StampActivity();
        // Posted as a command with lParam 0, so it takes the same way through OnCommand to Step as
        // a press on the button. The key is consumed, so the angle lists do not move their
        // selection as well.
        PostMessage(WM_COMMAND, msg->wParam == VK_UP ? kTpSmallUp : kTpSmallDown, 0);
        return true;
      default: break;
    }
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

bool CTaskPointDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Notifications of the controls carry a window handle in lParam, while menu and posted commands
  // have 0 there. Clicks share the switch below with those commands; the rest ends in this block.
  if (lParam != 0 && code != BN_CLICKED) {
    if (code == EN_SETFOCUS || code == CBN_SETFOCUS) m_current = id;
    // The direction is left out because its choice is taken when the selection changes.
    if (code == EN_KILLFOCUS || (code == CBN_KILLFOCUS && id != kTpDirection)) ReadField(id);
    if (code == CBN_SELCHANGE && id == kTpDirection && m_point) {
      const int32_t style = GetOzDirection(GetDlgItem(id)->m_hWnd);
      UpdateEnabled();
      if (style != m_point->zone.style) {
        m_point->zone.style = style;
        PointChanged();
      }
    }
    // At this moment the edit part of the list still holds the old text. The posted notice of a
    // lost focus comes round after the list has updated it and leads to ReadField; lParam is
    // passed on non-zero so that it enters this block again.
    if (code == CBN_SELCHANGE && (id == kTpAngle1 || id == kTpAngle2))
      PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_KILLFOCUS), lParam);
    return true;
  }
  switch (id) {
    case IDOK:
      // Only a point on a position can be flown.
      if (!ReadField(m_current) || m_error) return true;
      if (m_point && (m_point->latitude == CTaskBase::kUnset || m_point->longitude == CTaskBase::kUnset)) return true;
      // The fields were written into the point as they were left, so nothing remains to be stored.
      EndDialog(IDOK);
      return true;
    case IDCANCEL:
      if (m_point) {
        m_point->Lock(ITF_LOCK_EXCLUSIVE);
        // The point is overwritten in place, so the task and others who hold it see the old values
        // again. Finish afterwards brings the task back into line with them.
        m_point->CopyFrom(m_copy, true);
        m_point->Unlock(ITF_LOCK_EXCLUSIVE);
        task_edit::Finish(m_task);
      }
      EndDialog(IDCANCEL);
      return true;
    case kTpChoose: ChooseWaypoint(); return true;
    case kTpCoordinates: EnterCoordinates(); return true;
    case kTpPrevious: MoveTo(m_index - 1); return true;
    case kTpNext: MoveTo(m_index + 1); return true;
    case kTpDefault:
      if (m_point) {
        m_point->Lock(ITF_LOCK_EXCLUSIVE);
        m_point->ApplyDefaultZone();
        m_point->Unlock(ITF_LOCK_EXCLUSIVE);
        FillFields();
        PointChanged();
      }
      return true;
    case kTpLargeUp:
    case kTpSmallUp:
    case kTpSmallDown:
    case kTpLargeDown: Step(id); return true;
    case kTpLine:
    case kTpArea:
    case kTpAutoNext: {
      UpdateEnabled();
      if (!m_point) return true;
      COzTrack& zone = m_point->zone;
      const bool on = IsChecked(id);
      if (id == kTpLine) {
        zone.lineOnly = on;
        // A line cannot be an assigned area, so ticking the line drops the area. SetCheck sends no
        // click, hence the second UpdateEnabled.
        if (on && zone.assignedArea) {
          zone.assignedArea = 0;
          SetCheck(kTpArea, false);
          UpdateEnabled();
        }
      } else if (id == kTpArea) {
        zone.assignedArea = on;
        // An area no longer: the point's own position is the zone's centre again.
        if (!on) {
          m_point->latitude = zone.latitude;
          m_point->longitude = zone.longitude;
        }
      } else {
        zone.autoNext = on;
      }
      PointChanged();
      return true;
    }
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}
