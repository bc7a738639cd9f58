/*
 * Edits the in-flight values: altitude, QNH, MacCready, bugs, ballast, reserve and volume. The
 * altitude shown is always built as m_raw + m_shift + m_offset, where m_shift is the QNH expressed
 * in metres and m_offset a further correction; the Linked box decides which of the two takes up a
 * change. Typing and the step buttons meet in OnCommand through EN_CHANGE, which updates the
 * dependent edit and a working copy of the polar. Store then reads the edits again and writes them
 * to the settings, and the dialog closes only if it succeeds.
 */
#include "dialogs/app/flight/FlightPropsDlg.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "app/ui/dialogs/ScaledFonts.h"
#include "dialogs/app/flight/EteDlg.h"
#include "dialogs/app/flight/LaunchLabel.h"
#include "dialogs/app/flight/SoaringBeginDlg.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "dialogs/app/flight/StartSettingsDlg.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "flight/stats/FltStat.h"
#include "input/device/DeviceManager.h"
#include "input/device/DeviceSettings.h"
#include "input/device/GpsDevice.h"
#include "input/reader/ReaderThread.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// Marks a value that is not known. It is compared exactly, and ParseField refuses it as an entry.
constexpr double kFlightPropsDlgUnset = -16384.0;
// The device index for which Store limits the QNH shift and the altitude offset.
constexpr int kNorvikSlot = 19;
constexpr int kFlightPropsDlgStepIds[4] = {kFpBigUp, kFpUp, kFpDown, kFpBigDown};

struct SField {
  int32_t field;
  int edit;
};
// Links each field number to its edit. Focus tracking, Step and the field to start in all go
// through this table, so a new field needs a row here.
constexpr SField kFields[] = {{kFieldAltitude, kFpAltitude}, {kFieldQnh, kFpQnh},         {kFieldMc, kFpMc},
                              {kFieldBugs, kFpBugs},         {kFieldBallast, kFpBallast}, {kFieldReserve, kFpReserve},
                              {kFieldVolume, kFpVolume}};

int EditOf(int32_t field) {
  for (const SField& f : kFields)
    if (f.field == field) return f.edit;
  // Zero stands for an unknown field; Step then finds no control and does nothing.
  return 0;
}

// The static converter serves while no active units are set, so callers always get a valid
// reference.
CUnitConverter& FlightPropsDlgUnits() {
  static CUnitConverter fallback;
  return g_activeUnits ? *g_activeUnits : fallback;
}

// Replaces the first %s by the unit and the next by the suffix: "Bugs [%s]%s" with "%" and an
// empty suffix gives "Bugs [%]". As this is no printf call, a percent sign in a unit does no harm,
// and a translation without a placeholder only loses that part.
std::wstring FlightPropsDlgFill(int32_t id, const wchar_t* english, const std::wstring& unit, const std::wstring& suffix) {
  std::wstring text = TranslatedText(id, english);
  for (const std::wstring* part : {&unit, &suffix}) {
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, *part);
  }
  return text;
}

struct SRow {
  int label, edit;
  const wchar_t* text;
};
// The order is the layout: the column templates list the rows downwards, the landscape one puts
// the first four on the left and the other three on the right. The texts are mostly placeholders
// that OnInitDialogBody replaces with the current units.
constexpr SRow kFlightPropsDlgRows[] = {{kFpAltitudeLabel, kFpAltitude, L"Alt [m] - user info"}, {kFpQnhLabel, kFpQnh, L"QNH [mbar]"},
                          {kFpMcLabel, kFpMc, L"Mc [m/s] - user info"},          {kFpBugsLabel, kFpBugs, L"Bugs [%]"},
                          {kFpBallastLabel, kFpBallast, L"Ballast - user info"}, {kFpReserveLabel, kFpReserve, L"Alt.Res [m]"},
                          {kFpVolumeLabel, kFpVolume, L"Volume"}};
constexpr int kEditWidth = 48;

// A field's label and edit in a place of the given width; the edit beside the
// label's first line.
void AddField(dlgt::Items& items, const SRow& row, int x, int y, int width, int labelHeight) {
  items.push_back(dlgt::Label(row.label, x, y + 2, width - kEditWidth - 4, labelHeight, row.text));
  items.push_back(dlgt::TextEdit(row.edit, x + width - kEditWidth - 2, y, kEditWidth, 12));
}

// ETE and soaring time from y, the steps below them to the bottom, the polar's summary under them on a tall screen.
void AddButtons(dlgt::Items& items, int y, int cx, int cy, bool tall) {
  items.push_back(dlgt::Button(kFpEte, 2, y, cx / 2 - 3, 13, L"ETE"));
  items.push_back(dlgt::Button(kFpSoaring, cx / 2 + 1, y, cx / 2 - 3, 13, L"Soaring time"));
  y += 15;
  // Five equal columns, and the buttons take whatever height is left. In the 150 by 160 template y
  // is 136 here, so they are 29 - 2 = 27 wide and 160 - 136 - 2 = 22 high.
  const int w = (cx - 4) / 5;
  const int ids[5] = {kFpBigDown, kFpDown, kFpOk, kFpUp, kFpBigUp};
  const wchar_t* texts[5] = {L"-", L"-", L"OK", L"+", L"+"};
  for (int i = 0; i < 5; ++i) items.push_back(dlgt::Button(ids[i], 2 + i * w, y, w - 2, cy - y - (tall ? 30 : 2), texts[i]));
  // The summary exists in every template and is merely hidden on the smaller ones, so the code
  // that writes its text and sets its font needs no test.
  DialogItemTemplate summary{kFpSummary, L"STATIC", L"", 2, cy - 28, cx - 4, 26, WS_CHILD | SS_CENTER, 0};
  if (tall) summary.style |= WS_VISIBLE;
  items.push_back(summary);
}

// Portrait and tall: a field a row across the whole width.
DialogTemplate ColumnTemplate(int id, int cx, int cy, bool tall) {
  dlgt::Items items;
  constexpr int kPitch = 15;
  int y = 2;
  for (const SRow& row : kFlightPropsDlgRows) {
    AddField(items, row, 2, y, cx - 4, 10);
    y += kPitch;
  }
  items.push_back(dlgt::CheckBox(kFpAutoQnh, 2, y, cx / 2 - 4, 12, L"Auto QNH"));
  items.push_back(dlgt::CheckBox(kFpLinked, cx / 2, y, cx / 2 - 2, 12, L"Linked"));
  y += 14;
  // Only the tall template has this box, which is why the other methods ask GetDlgItem for it
  // before using it.
  if (tall) {
    items.push_back(dlgt::CheckBox(kFpVarioMute, 2, y, cx - 4, 12, L"Vario mute"));
    y += 14;
  }
  AddButtons(items, y, cx, cy, tall);
  return dlgt::Dialog(id, L"Flight properties", cx, cy, std::move(items));
}

// Landscape: two columns of fields whose labels take two lines, as the launch
// place, the speed to fly and the ballast unit make them long; Auto QNH and
// Linked under the right column.
DialogTemplate FlightPropsDlgLandscapeTemplate(int id, int cx, int cy) {
  dlgt::Items items;
  constexpr int kPitch = 19, kRowsLeft = 4;
  const int columnWidth = (cx - 4) / 2;
  for (int i = 0; i < 7; ++i) {
    const int column = i < kRowsLeft ? 0 : 1, row = i < kRowsLeft ? i : i - kRowsLeft;
    AddField(items, kFlightPropsDlgRows[i], 2 + column * columnWidth, 2 + row * kPitch, columnWidth, 18);
  }
  // The right column holds three fields, so the boxes take its fourth row: y is 2 + 3 * 19 + 3 =
  // 62, above the buttons at 80.
  const int x = 2 + columnWidth, y = 2 + 3 * kPitch + 3;
  items.push_back(dlgt::CheckBox(kFpAutoQnh, x, y, columnWidth / 2 - 2, 12, L"Auto QNH"));
  items.push_back(dlgt::CheckBox(kFpLinked, x + columnWidth / 2, y, columnWidth / 2 - 4, 12, L"Linked"));
  AddButtons(items, 2 + kRowsLeft * kPitch + 2, cx, cy, false);
  return dlgt::Dialog(id, L"Flight properties", cx, cy, std::move(items));
}

}  // namespace

// Metres of altitude shift to pascals and back, with 101325 Pa as shift 0. The factors are
// reciprocal, 1 / 0.085 = 11.7647, so a shift of 100 gives about 102501.5 Pa and returns as 100.
// Change both together, or the value will drift each time the dialog is stored.
double QnhFromShift(double shift) { return shift * 11.76470588 + 101325.0; }
double ShiftFromQnh(double qnhPa) { return (qnhPa - 101325.0) * 0.085; }

// Also registers the templates of the dialogs for ETE, soaring begin and start settings.
void RegisterFlightDialogTemplates() {
  RegisterDialogTemplate(ColumnTemplate(168, 150, 160, false));
  RegisterDialogTemplate(FlightPropsDlgLandscapeTemplate(10022, 208, 118));
  RegisterDialogTemplate(ColumnTemplate(11022, 150, 200, true));
  RegisterEteTemplates();
  RegisterSoaringBeginTemplates();
  RegisterStartSettingsTemplates();
}

CFlightPropertiesDlg::CFlightPropertiesDlg(CWnd* parent, int32_t initialField)
    : CVtxDialog(168, parent, L"maccreadyaltitude"), m_initialField(initialField) {
  SetTemplate(168, 10022, 11022);
  SetAutoCloseCommand(IDOK);
}

// Written without the unit, because ParseField reads the same text back.
std::wstring CFlightPropertiesDlg::AltitudeText(double metres) const {
  std::wstring text;
  return FlightPropsDlgUnits().FormatAltitude(text, L"%.0f", metres, false);
}

double CFlightPropertiesDlg::QnhText(double shift) const { return QnhFromShift(shift); }

// Reads an edit in the displayed unit and converts it to the internal one; bugs and volume are
// plain numbers. It fails on empty text, on text that is no number such as "---", and on the unset
// marker. Use the value only after a true result, since a failed parse may have changed it.
bool CFlightPropertiesDlg::ParseField(int id, double& value) {
  const std::wstring text = GetDlgItemText(id);
  if (text.empty()) return false;
  CUnitConverter& units = FlightPropsDlgUnits();
  bool error = false;
  switch (id) {
    case kFpAltitude:
    case kFpReserve: value = units.ParseDistance(text, units.Quantity(EQuantity::Altitude).factor, &error); break;
    case kFpQnh: value = units.ParsePressure(text, units.Quantity(EQuantity::Pressure).factor, &error); break;
    case kFpMc: value = units.ParseSpeed(text, units.Quantity(EQuantity::VertSpeed).factor, &error); break;
    case kFpBallast: value = units.ParseBallast(text, static_cast<uint32_t>(m_ballastKind), &error); break;
    default: {
      wchar_t* end = nullptr;
      value = std::wcstod(text.c_str(), &end);
      error = end == text.c_str();
    }
  }
  return !error && value != kFlightPropsDlgUnset;
}

// Fills the controls from the settings and the current flight. m_ready stays false until
// everything is in place, so the change messages caused by filling the edits are not taken for
// input.
bool CFlightPropertiesDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  if (!g_settings) return true;
  CUnitConverter& units = FlightPropsDlgUnits();
  // A working copy: the edits change it to keep the summary current, and the settings' own polar
  // is left alone until Store.
  m_polar.CopyFrom(g_settings->polar);
  const CFlightPropSettings props = g_settings->Read(&CSettings::flightProps);
  CheckDlgButton(kFpAutoQnh, props.autoQnh ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFpLinked, props.altLinked ? BST_CHECKED : BST_UNCHECKED);
  m_linked = props.altLinked;
  const double ground = GetFltStat().Snapshot().groundAltitude;
  if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd)) {
    const CGpsFix& fix = view->GetCurrentFix();
    m_flying = (fix.flags & fix::kFlying) != 0;
    // Without an altitude in the fix neither box has a meaning, so both are cleared and disabled.
    // Store skips disabled boxes, so the saved choices survive this.
    if (fix.GetAltitude() == kFlightPropsDlgUnset) {
      CheckDlgButton(kFpAutoQnh, BST_UNCHECKED);
      GetDlgItem(kFpAutoQnh)->EnableWindow(false);
      m_linked = false;
      CheckDlgButton(kFpLinked, BST_UNCHECKED);
      GetDlgItem(kFpLinked)->EnableWindow(false);
    }
  }
  // The soaring start is moved along the trace of a flight under way.
  GetDlgItem(kFpSoaring)->EnableWindow(m_flying && GetFltStat().Snapshot().takeOffTime > 0);
  // In flight the automatic setting can't be changed. As the box is disabled, Store then takes the
  // typed QNH and altitude even if it is ticked.
  if (m_flying) GetDlgItem(kFpAutoQnh)->EnableWindow(false);
  m_offset = props.altOffset;
  m_shift = props.qnh;
  // Takes the stored corrections out of the ground altitude: 500 m with offset 20 and shift 80
  // leaves m_raw = 400. The sum with new corrections later gives the new altitude.
  if (ground != kFlightPropsDlgUnset) m_raw = ground - m_offset - m_shift;
  if (m_raw == kFlightPropsDlgUnset) {
    SetDlgItemText(kFpAltitude, L"---");
    GetDlgItem(kFpAltitude)->EnableWindow(false);
    GetDlgItem(kFpAltitudeLabel)->EnableWindow(false);
  } else {
    SetDlgItemText(kFpAltitude, AltitudeText(m_raw + m_shift + m_offset));
  }
  WriteAltitudeLabel();
  std::wstring text;
  SetDlgItemText(kFpQnh, units.FormatPressure(text, L"%1.2f", QnhFromShift(m_shift), false));
  SetDlgItemText(kFpQnhLabel, FlightPropsDlgFill(45074, L"QNH [%s]%s", units.Quantity(EQuantity::Pressure).unitName, L""));
  SetDlgItemText(kFpMc, units.FormatVertSpeed(text, L"%.1f", m_polar.mc, false));
  wchar_t number[32];
  std::swprintf(number, 32, L"%.0f", m_polar.bugs);
  SetDlgItemText(kFpBugs, number);
  SetDlgItemText(kFpBugsLabel, FlightPropsDlgFill(45076, L"Bugs [%s]%s", L"%", L""));
  // Starts with the kind chosen in the units and goes down from weight to load to overload until
  // the polar can express it. Kind 0 is taken without a test, so the loop ends.
  m_ballastKind = static_cast<int32_t>(units.GetBallastKind());
  while (m_ballastKind > 0 && m_polar.GetLoad(m_ballastKind) == kFlightPropsDlgUnset) --m_ballastKind;
  static const wchar_t* const kKinds[] = {L"Overload", L"Load", L"Weight"};
  const std::wstring suffix = m_ballastKind == 1   ? L" " + units.Quantity(EQuantity::Load).unitName
                              : m_ballastKind == 2 ? L" " + units.Quantity(EQuantity::Weight).unitName
                                                   : L"";
  SetDlgItemText(kFpBallastLabel, FlightPropsDlgFill(45077, L"Ballast [%s]%s", kKinds[m_ballastKind], suffix));
  SetDlgItemText(kFpBallast, units.FormatBallast(text, m_polar.GetLoad(m_ballastKind), static_cast<uint32_t>(m_ballastKind), false));
  SetDlgItemText(kFpReserve, AltitudeText(props.altRes));
  SetDlgItemText(kFpReserveLabel, FlightPropsDlgFill(45078, L"Alt.Res [%s]%s", units.Quantity(EQuantity::Altitude).unitName, L""));
  int32_t volume = GetSpeakerVolumeSetting();
  // The marker means that there is no volume to show. Store turns the dashes back into the same
  // marker, so an untouched field keeps its meaning.
  if (volume == -16384) {
    SetDlgItemText(kFpVolume, L"---");
  } else {
    volume = std::clamp(volume, 0, 100);
    SetSpeakerVolumeSetting(volume);
    SetDlgItemText(kFpVolume, std::to_wstring(volume));
  }
  if (GetDlgItem(kFpVarioMute))
    CheckDlgButton(kFpVarioMute, g_settings->Read(&CSettings::hardware).varioMute ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < 4; ++i) m_steps[i].SubclassDlgItem(kFlightPropsDlgStepIds[i], this);
  m_field = kFieldAltitude;
  // Cockpit sizes: big steps, readable fields; the summary's three lines bold in its own height.
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kFpAltitude, 4, 1), {kFpBigUp, kFpBigDown});
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kFpAltitude, 9, 4), {kFpUp, kFpDown, kFpOk});
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kFpAltitude, 9, 4, 0, kFpAltitude),
                      {kFpAltitude, kFpQnh, kFpMc, kFpBugs, kFpBallast, kFpReserve, kFpVolume});
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kFpSummary, 1, 1, 700), {kFpSummary});
  // From here on OnCommand reacts to changes and to the focus, so this must follow the filling of
  // the edits.
  m_ready = true;
  WriteSummary();
  // On the ground this brings the enabled state of the edits in line with the box and, when
  // linked, works out the QNH from the altitude at once.
  if (!m_flying && GetDlgItem(kFpAutoQnh)->IsWindowEnabled()) OnAutoQnh();
  // Moving the focus also sets m_field, through the EN_SETFOCUS message in OnCommand.
  if (m_initialField != kFieldAltitude)
    if (CWnd* edit = GetDlgItem(EditOf(m_initialField))) GotoDlgCtrl(edit);
  return true;
}

// The suffix depends on the Auto QNH box as well as on the launch, so OnAutoQnh writes the label
// again.
void CFlightPropertiesDlg::WriteAltitudeLabel() {
  CUnitConverter& units = FlightPropsDlgUnits();
  const std::wstring suffix =
      LaunchAltitudeSuffix(IsDlgButtonChecked(kFpAutoQnh) == BST_CHECKED, GetFltStat().Snapshot(), units);
  SetDlgItemText(kFpAltitudeLabel, FlightPropsDlgFill(45073, L"Alt [%s]%s", units.Quantity(EQuantity::Altitude).unitName, suffix));
}

void CFlightPropertiesDlg::WriteSummary() {
  CUnitConverter& units = FlightPropsDlgUnits();
  // The copy's Mc or load may have just changed, so it is recalculated before any speed is asked
  // for. The speed to fly is taken twice, at the set Mc and at zero, for the two lines of the
  // summary; the first also goes into the Mc label.
  m_polar.Recalc(false);
  const CSpeedSink atMc = m_polar.SpeedToFly(m_polar.mc, 0);
  const CSpeedSink atZero = m_polar.SpeedToFly(0, 0);
  std::wstring speed;
  units.FormatSpeedAuto(speed, atMc.speed, true);
  SetDlgItemText(kFpMcLabel, FlightPropsDlgFill(45075, L"Mc [%s]%s", units.Quantity(EQuantity::VertSpeed).unitName, L" - " + speed));
  auto line = [&units](double mc, const CSpeedSink& stf) {
    std::wstring value, ratio, at;
    units.FormatVertSpeed(value, L"%.1f", mc, false);
    units.FormatGlideRatio(ratio, stf.speed, stf.sink);
    units.FormatSpeedAuto(at, stf.speed, true);
    return L"Mc=" + value + L" .... E=" + ratio + L" @ " + at;
  };
  std::wstring title = TranslatedText(45945, L"Polar data for %s");
  const size_t at = title.find(L"%s");
  if (at != std::wstring::npos) title.replace(at, 2, m_polar.name.empty() ? L"???" : m_polar.name);
  SetDlgItemText(kFpSummary, title + L"\r\n" + line(m_polar.mc, atMc) + L"\r\n" + line(0, atZero));
}

// Linked, a new altitude is explained by the QNH: with m_raw 400, offset 0 and altitude 500 the
// shift is 100 and the QNH about 102501.5 Pa. Unlinked, the QNH stays and the offset takes up the
// difference. The linked branch writes only the QNH text and leaves m_shift alone; Store reads the
// shift from that text.
void CFlightPropertiesDlg::OnAltitudeChanged() {
  double altitude = 0;
  if (!ParseField(kFpAltitude, altitude) || m_raw == kFlightPropsDlgUnset) return;
  if (IsDlgButtonChecked(kFpLinked) == BST_CHECKED) {
    std::wstring text;
    // Set before the text, because SetDlgItemText sends EN_CHANGE while it runs. OnCommand drops
    // that one message; without this the two edits would keep rewriting each other.
    m_guard = true;
    SetDlgItemText(kFpQnh, FlightPropsDlgUnits().FormatPressure(text, L"%1.2f", QnhFromShift(altitude - m_raw - m_offset), false));
  } else {
    m_offset = altitude - m_raw - m_shift;
  }
}

// The counterpart of OnAltitudeChanged. Linked, the altitude follows the QNH; with an unreadable
// entry it is rebuilt from the last good shift. Unlinked, the altitude text stays, and Store turns
// the difference into the offset.
void CFlightPropertiesDlg::OnQnhChanged() {
  double qnh = 0;
  const bool parsed = ParseField(kFpQnh, qnh);
  if (IsDlgButtonChecked(kFpLinked) == BST_CHECKED) {
    if (parsed) m_shift = ShiftFromQnh(qnh);
    m_guard = true;
    SetDlgItemText(kFpAltitude, m_raw == kFlightPropsDlgUnset ? std::wstring(L"---") : AltitudeText(m_raw + m_shift + m_offset));
  } else if (parsed) {
    m_shift = ShiftFromQnh(qnh);
  }
}

void CFlightPropertiesDlg::OnLinked() {
  m_linked = IsDlgButtonChecked(kFpLinked) == BST_CHECKED;
  if (!m_linked) return;
  // Linking gives the whole correction to the QNH. With m_raw 400, altitude 520 and an old offset
  // of 20, the shift becomes 120 and the QNH about 102736.8 Pa, while the altitude shown does not
  // change.
  m_offset = 0;
  double altitude = 0;
  if (ParseField(kFpAltitude, altitude) && m_raw != kFlightPropsDlgUnset) {
    std::wstring text;
    m_guard = true;
    SetDlgItemText(kFpQnh, FlightPropsDlgUnits().FormatPressure(text, L"%1.2f", QnhFromShift(altitude - m_raw), false));
  }
}

// Automatic QNH implies linking and locks the box and both edits. When it is switched off again,
// Linked stays ticked until the user clears it. OnLinked comes last because it reads the box that
// is set here.
void CFlightPropertiesDlg::OnAutoQnh() {
  const bool automatic = IsDlgButtonChecked(kFpAutoQnh) == BST_CHECKED;
  if (automatic) m_linked = true;
  CheckDlgButton(kFpLinked, m_linked ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kFpLinked)->EnableWindow(!automatic);
  // An altitude showing dashes stays locked in both cases, as there is no m_raw to relate an entry
  // to.
  GetDlgItem(kFpAltitude)->EnableWindow(!automatic && m_raw != kFlightPropsDlgUnset);
  GetDlgItem(kFpQnh)->EnableWindow(!automatic);
  WriteAltitudeLabel();
  OnLinked();
}

// Changes the field that last had the focus. It counts in the displayed unit, so it works on the
// text and not on the stored value, and writing the result back sends EN_CHANGE, which handles a
// step just like typing.
void CFlightPropertiesDlg::Step(int button) {
  const int edit = EditOf(m_field);
  CWnd* control = edit ? GetDlgItem(edit) : nullptr;
  if (!control || !control->IsWindowEnabled()) return;
  CUnitConverter& units = FlightPropsDlgUnits();
  // Defaults for plain numbers: steps of 1 and 10 and nothing below zero. The cases below narrow
  // the range for bugs and volume, and only the altitude may become negative.
  double small = 1, large = 10, low = 0, high = 1e10;
  int decimals = 0;
  auto fromUnit = [&](EQuantity q) {
    const CUnitQuantity& unit = units.Quantity(q);
    small = unit.smallIncrement;
    // A unit without a large step gets ten times its small one.
    large = unit.largeIncrement > 0 ? unit.largeIncrement : 10 * small;
    decimals = unit.decimals;
  };
  switch (m_field) {
    case kFieldAltitude: fromUnit(EQuantity::Altitude), low = -1e10, decimals = 0; break;
    case kFieldQnh: fromUnit(EQuantity::Pressure), decimals = 2; break;
    case kFieldMc: fromUnit(EQuantity::VertSpeed), decimals = 1; break;
    case kFieldBugs: high = 30; break;
    case kFieldBallast:
      small = units.GetBallastSmallIncrement();
      large = units.GetBallastLargeIncrement() > 0 ? units.GetBallastLargeIncrement() : 10 * small;
      decimals = units.GetBallastDecimals();
      break;
    case kFieldReserve: fromUnit(EQuantity::Altitude), decimals = 0; break;
    case kFieldVolume: high = 100; break;
    default: return;
  }
  const std::wstring text = GetDlgItemText(edit);
  wchar_t* end = nullptr;
  double value = std::wcstod(text.c_str(), &end);
  // Dashes or an empty edit give no number to step from.
  if (end == text.c_str() || value == kFlightPropsDlgUnset) return;
  value += button == kFpBigUp ? large : button == kFpUp ? small : button == kFpDown ? -small : -large;
  // Bugs at 25 with the big step up would be 35 and stop at 30.
  value = std::clamp(value, low, high);
  wchar_t out[48];
  std::swprintf(out, 48, L"%0.*f", decimals, value);
  SetDlgItemText(edit, out);
  // The device gets the new volume at once so that the pilot hears it; the setting itself is
  // written by Store.
  if (m_field == kFieldVolume)
    if (CDeviceManager* devices = GetDeviceManager()) devices->SetVolume(static_cast<int32_t>(std::lround(value)));
  // The tapped button may have taken the focus; this returns it to the edit.
  GotoDlgCtrl(control);
}

// Writes the dialog to the settings and returns false when it must stay open. Entries that can be
// read are saved even if another one is wrong; the wrong one only brings the message and skips the
// steps after it, from the ground altitude to the device notice.
bool CFlightPropertiesDlg::Store() {
  bool invalid = false;
  // A ticked but disabled box, as in flight, counts as manual.
  const bool automatic = GetDlgItem(kFpAutoQnh)->IsWindowEnabled() && IsDlgButtonChecked(kFpAutoQnh) == BST_CHECKED;
  if (!automatic) {
    double qnh = 0, altitude = 0;
    // The stored offset is kept when m_raw is unknown, because no altitude can be entered then.
    double shift = m_shift, offset = g_settings->Read(&CSettings::flightProps).altOffset;
    if (ParseField(kFpQnh, qnh)) shift = ShiftFromQnh(qnh);
    else invalid = true;
    if (m_raw != kFlightPropsDlgUnset) {
      // The offset is what the QNH does not explain: altitude 520, m_raw 400 and shift 100 leave
      // 20.
      if (ParseField(kFpAltitude, altitude)) offset = altitude - m_raw - shift;
      else invalid = true;
    }
    CDeviceManager* devices = GetDeviceManager();
    // For this device a shift beyond 300 or an offset beyond 100, either way, is refused. The test
    // stands before the first write, so a refusal leaves the settings as they were.
    if (devices && devices->GetCurrentIndex() == kNorvikSlot) {
      if (std::fabs(shift) > 300) {
        AfxMessageBox(L"QNH setting is out of range!", MB_OK | MB_ICONERROR);
        return false;
      }
      if (std::fabs(offset) > 100) {
        AfxMessageBox(L"Altitude offset setting is out of range!", MB_OK | MB_ICONERROR);
        return false;
      }
    }
    m_shift = shift;
    m_offset = offset;
    WriteAltitudeSettings(offset, shift);
  }
  const std::wstring volumeText = GetDlgItemText(kFpVolume);
  int32_t volume = 0;
  if (!volumeText.empty()) {
    wchar_t* end = nullptr;
    const long parsed = std::wcstol(volumeText.c_str(), &end, 10);
    // The whole text must be a number, so "---" and "50x" both give the marker, while an empty
    // edit means 0.
    volume = end != volumeText.c_str() && *end == 0 ? static_cast<int32_t>(parsed) : -16384;
  }
  // The vario switched on is never left inaudible.
  constexpr int32_t kAudibleVolume = 30;
  // True only when the stored setting is muted and the box no longer is. It must be worked out
  // before the block below overwrites the setting. A volume of 10 is then raised to 30, but the
  // marker, being negative, is left alone.
  const bool soundOn = GetDlgItem(kFpVarioMute) && IsDlgButtonChecked(kFpVarioMute) != BST_CHECKED &&
                       g_settings->Read(&CSettings::hardware).varioMute;
  if (soundOn && volume >= 0 && volume < kAudibleVolume) volume = kAudibleVolume;
  SetSpeakerVolumeSetting(volume);
  double mc = 0, bugs = 0, reserve = 0, ballast = 0;
  // Each field keeps its own result, so the block below can store the good ones and skip the
  // others.
  const bool mcOk = ParseField(kFpMc, mc), bugsOk = ParseField(kFpBugs, bugs), reserveOk = ParseField(kFpReserve, reserve);
  const bool ballastOk = ParseField(kFpBallast, ballast);
  {
    auto lock = g_settings->WriteLock();
    if (GetDlgItem(kFpVarioMute)) g_settings->hardware.varioMute = IsDlgButtonChecked(kFpVarioMute) == BST_CHECKED;
    g_settings->hardware.audioStf = false;
    // A negative Mc is stored as 0 and bugs above 30 as 30, without a message.
    if (mcOk) g_settings->polar.mc = std::max(0.0, mc);
    if (bugsOk) g_settings->polar.bugs = std::min(bugs, 30.0);
    if (reserveOk) g_settings->flightProps.altRes = reserve;
    // Disabled boxes are not stored: OnInitDialogBody may have cleared them for want of an
    // altitude, and saving that would lose the pilot's choice.
    if (GetDlgItem(kFpLinked)->IsWindowEnabled()) g_settings->flightProps.altLinked = IsDlgButtonChecked(kFpLinked) == BST_CHECKED;
    if (GetDlgItem(kFpAutoQnh)->IsWindowEnabled()) g_settings->flightProps.autoQnh = IsDlgButtonChecked(kFpAutoQnh) == BST_CHECKED;
    if (ballastOk) g_settings->polar.SetLoad(ballast, m_ballastKind);
  }
  if (!mcOk || !bugsOk || !reserveOk || !ballastOk || invalid) {
    AfxMessageBox(TranslatedText(45079, L"Invalid entry in [Flight properties] dialog!"), MB_OK | MB_ICONERROR);
    return false;
  }
  // The launch's ground altitude follows the altitude the pilot set.
  if (m_raw != kFlightPropsDlgUnset) {
    // Taken from the settings and not from the members, since m_shift and m_offset are not brought
    // up to date here when the QNH is automatic.
    const CFlightPropSettings props = g_settings->Read(&CSettings::flightProps);
    GetFltStat().SetGroundAltitude(props.qnh + props.altOffset + m_raw);
  }
  // The polar is recalculated once Mc, bugs and load are stored, and before the reader is asked to
  // refresh and the device is told of the new values.
  g_settings->polar.Recalc(true);
  WithDialogReader([](CReaderThread& reader) { reader.RequestRefresh(); });
  if (CDeviceManager* devices = GetDeviceManager()) devices->NotifyDevice(notify_code::kInFlightValues, 0);
  return true;
}

// Takes the arrow keys before the focused edit sees them: up and down become the small steps, left
// and right move between the controls. Other keys go on as usual.
bool CFlightPropertiesDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_UP: PostMessage(WM_COMMAND, kFpUp, 0); return true;
      case VK_DOWN: PostMessage(WM_COMMAND, kFpDown, 0); return true;
      case VK_LEFT: PrevDlgCtrl(); return true;
      case VK_RIGHT:
      case 193: NextDlgCtrl(); return true;
      default: break;
    }
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

bool CFlightPropertiesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Remembers the last edit with the focus. The step buttons are in no row of the table, so
  // tapping one does not change the field it acts on.
  if (m_ready && code == EN_SETFOCUS)
    for (const SField& f : kFields)
      if (f.edit == id) m_field = f.field;
  if (m_ready && code == EN_CHANGE) {
    // Swallows exactly one change, the one caused by the dialog writing the other edit, and clears
    // the flag so that the next entry counts.
    if ((id == kFpAltitude || id == kFpQnh) && m_guard) {
      m_guard = false;
      return true;
    }
    double value = 0;
    switch (id) {
      case kFpAltitude: OnAltitudeChanged(); return true;
      case kFpQnh: OnQnhChanged(); return true;
      case kFpMc:
        // An entry that can't be read leaves the copy's last good Mc, and the summary is drawn
        // from that.
        if (ParseField(kFpMc, value)) m_polar.mc = value;
        WriteSummary();
        return true;
      case kFpBallast:
        if (ParseField(kFpBallast, value)) m_polar.SetLoad(value, m_ballastKind);
        WriteSummary();
        return true;
      default: break;
    }
  }
  // The step commands posted by PreTranslateMessage arrive with lParam 0 and are handled here like
  // taps.
  if (code == BN_CLICKED || lParam == 0) {
    switch (id) {
      case kFpAutoQnh: OnAutoQnh(); return true;
      case kFpLinked: OnLinked(); return true;
      case kFpEte: {
        CEteDlg ete(this);
        ete.DoModal();
        return true;
      }
      case kFpSoaring: {
        CMapView* view = GetMapView();
        // The current fix is passed only while the map window exists; otherwise the dialog gets a
        // null pointer.
        CSoaringBeginDlg soaring(this, view && IsWindow(view->m_hWnd) ? &view->GetCurrentFix() : nullptr);
        // The optimised distance counts from the new start.
        if (soaring.DoModal() == IDOK) GetFlightOptimizer().SetPendingRestart(-1.0);
        return true;
      }
      case kFpBigUp:
      case kFpUp:
      case kFpDown:
      case kFpBigDown: Step(id); return true;
      case kFpOk:
      case IDOK:
        // When Store refuses, the dialog stays open with the entries as typed.
        if (Store()) EndDialog(IDOK);
        return true;
      default: break;
    }
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

void RunFlightProperties(CWnd* parent, int32_t initialField) {
  CFlightPropertiesDlg dialog(parent, initialField);
  dialog.DoModal();
}
