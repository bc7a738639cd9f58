/*
 * Shows and stores when the thermal assistant pops up and sounds, and what it does to the map. The
 * two variance limits are kept as plain numbers in which 0 stands for "always" and kNever for
 * "never"; ShowVariance turns them into text in the page's unit and ReadVariance turns the text
 * back. The variance table and its factor are chosen when the page opens and must be set before
 * ShowVariance runs. Store checks all the typed fields first and only then locks and writes the
 * settings.
 */
#include "settings/thermal/PageThermal.h"

#include <cmath>
#include <cwctype>

#include "app/ui/ComboTable.h"
#include "app/ui/controls/ZoomScaleCombo.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageThermalTemplates{277, 10069, 11069};
constexpr int kBubbles = 1023;
constexpr int kPageThermalZoom = 1026;
constexpr int kHideMap = 1070;
constexpr int kPageThermalSound = 1071;
constexpr int kInSeconds = 1263;
constexpr int kInDegrees = 1264;
constexpr int kPageThermalSeconds = 1024;
constexpr int kDegrees = 1025;
constexpr int kUseTa = 1075;
constexpr uint32_t kThermalChanged = 0x1000000;
// Stored as the limit itself, and also the cap for typed speeds, so anything at or above it shows
// as "never".
constexpr double kNever = 10000;
constexpr double kPageThermalRadiansPerDegree = 0.0174533;

const pageform::Row kPageThermalRows[] = {
    {Kind::kCheck, kUseTa, L"Use thermal assistant"},
    {Kind::kComboEdit, kBubbles, L"Bubbles if variance >", -1, 0, nullptr, nullptr, true},
    {Kind::kDropList, kPageThermalZoom, L"Change map zoom to", -1, 0, nullptr, nullptr, true},
    {Kind::kCheck, kHideMap, L"Hide map"},
    {Kind::kComboEdit, kPageThermalSound, L"Sound if variance >", -1, 0, nullptr, nullptr, true},
    {Kind::kRadio, kInSeconds, L"in seconds"},
    {Kind::kComboEdit, kPageThermalSeconds, L"before max. [s]"},
    {Kind::kRadio, kInDegrees, L"in degrees"},
    {Kind::kComboEdit, kDegrees, L"before max. [\u00b0]"},
};

// Each of the three tables has its values in its own unit, so a stored speed must be divided by
// m_tableFactor before it is compared with them.
const ComboTableRow kPageThermalKnots[] = {{0, 45320, L"always", 0}, {1, 0, L"1kts", 1}, {2, 0, L"2kts", 2}, {3, 0, L"3kts", 3},
                                {4, 0, L"4kts", 4},      {5, 45319, L"never", kNever}, {-1, 0, nullptr, 0}};
const ComboTableRow kFpm[] = {{0, 45320, L"always", 0}, {1, 0, L"100fpm", 100}, {2, 0, L"200fpm", 200},
                              {3, 0, L"300fpm", 300},   {4, 0, L"400fpm", 400}, {5, 0, L"500fpm", 500},
                              {6, 45319, L"never", kNever}, {-1, 0, nullptr, 0}};
const ComboTableRow kMetres[] = {{0, 45320, L"always", 0}, {1, 0, L"0.5m/s", 0.5}, {2, 0, L"1m/s", 1},
                                 {3, 0, L"1.5m/s", 1.5},   {4, 0, L"2m/s", 2},     {5, 45319, L"never", kNever},
                                 {-1, 0, nullptr, 0}};
const ComboTableRow kSecondRows[] = {{0, 0, L"1", 1}, {1, 0, L"1.5", 1.5}, {2, 0, L"2", 2}, {3, 0, L"3", 3},
                                     {4, 0, L"4", 4}, {-1, 0, nullptr, 0}};
const ComboTableRow kDegreeRows[] = {{0, 0, L"10", 10}, {1, 0, L"20", 20}, {2, 0, L"30", 30}, {3, 0, L"40", 40},
                                     {4, 0, L"50", 50}, {-1, 0, nullptr, 0}};

// Ignores case, so "Always" typed by hand counts as the word in the list.
bool PageThermalSameText(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

const wchar_t* const kVariance = L"a vertical speed, with m/s, kts or fpm or in the page's unit, \"always\" or \"never\"";

}  // namespace

void RegisterThermalTemplates() { pageform::RegisterPage(kPageThermalTemplates, L"Thermal", kPageThermalRows); }

CPageThermal::CPageThermal(CSettings& settings, CUnitConverter& units)
    : CSettingsPage(settings, kPageThermalTemplates.portrait, kPageThermalTemplates.landscape, kPageThermalTemplates.tall, 29033, L"Thermal Assistant"),
      m_units(units) {}

BEGIN_MESSAGE_MAP(CPageThermal, CSettingsPage)
  ON_BN_CLICKED(kInSeconds, OnSoundKind)
  ON_BN_CLICKED(kInDegrees, OnSoundKind)
END_MESSAGE_MAP()

void CPageThermal::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kUseTa, m_useTa);
  DDX_Text(dx, kBubbles, m_bubbles);
  DDX_CBIndex(dx, kPageThermalZoom, m_zoomIndex);
  DDX_Check(dx, kHideMap, m_hideMap);
  DDX_Text(dx, kPageThermalSound, m_sound);
  DDX_Check(dx, kInDegrees, m_inDegrees);
  DDX_Text(dx, kPageThermalSeconds, m_seconds);
  DDX_Text(dx, kDegrees, m_degrees);
}

bool CPageThermal::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  const CThermalAssistantSettings t = m_settings.Read(&CSettings::thermalAssistant);
  // Only kts and fpm have tables of their own; any other unit gets the m/s rows with a factor of
  // 1.
  const std::wstring& unit = m_units.Quantity(EQuantity::VertSpeed).unitName;
  // The knots row values are found with the factor the lists always used.
  m_variances = unit == L"kts" ? kPageThermalKnots : unit == L"fpm" ? kFpm : kMetres;
  m_tableFactor = unit == L"kts" ? 0.5147724242 : unit == L"fpm" ? 0.00508 : 1;
  FillZoomScaleCombo(GetDlgItem(kPageThermalZoom) ? GetDlgItem(kPageThermalZoom)->m_hWnd : nullptr, t.zoom, m_zoomIndex, false,
                     GetZoomScaleTable());
  // Looked up in the table itself, which works without the control too.
  m_zoomIndex = FindZoomScaleIndex(t.zoom, GetZoomScaleTable());
  m_hideMap = t.hideMap ? 1 : 0;
  m_useTa = t.useTa ? 1 : 0;
  // A sound value of 2 means degrees, and anything else shows as seconds.
  m_inDegrees = t.sound == 2 ? 1 : 0;
  int row = -1;
  if (auto* seconds = static_cast<CComboBox*>(GetDlgItem(kPageThermalSeconds)))
    FillComboNearestValue(kSecondRows, *seconds, t.soundSec, &row, true);
  // The list can only mark its nearest row, so the exact figure is put into the field as text: 2.5
  // s has no row but still shows as "2.5".
  m_seconds = FormattedText(L"%.1f", t.soundSec);
  const double degrees = t.soundAngle * 57.2957795;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kDegrees))) FillComboNearestValue(kDegreeRows, *list, degrees, &row, true);
  m_degrees = FormattedText(L"%.0f", degrees);
  // Must come before ShowVariance: the exchange writes m_bubbles and m_sound, which have not been
  // filled from the settings, and would wipe out the texts set there.
  UpdateData(false);
  // Only the degrees button is exchanged, so its partner has to be set by hand.
  if (CWnd* box = GetDlgItem(kInSeconds)) static_cast<CButton*>(box)->SetCheck(m_inDegrees ? 0 : 1);
  ShowVariance(kBubbles, t.varioAutoPopup);
  ShowVariance(kPageThermalSound, t.varioSound);
  // Comes last because it reads the state of the radio buttons just set.
  EnableSoundLists();
  return true;
}

void CPageThermal::ShowVariance(int id, double value) {
  auto* list = static_cast<CComboBox*>(GetDlgItem(id));
  if (!list) return;
  int row = -1;
  std::wstring text;
  // The same limit as in ReadVariance, so a value that was stored as 0 comes back as "always".
  if (value < 0.001) {
    text = TranslatedText(45320, L"always");
    FillComboFromTable(m_variances, *list, nullptr, &row, true);
  } else if (value >= kNever) {
    text = TranslatedText(45319, L"never");
    FillComboFromTable(m_variances, *list, nullptr, &row, true);
  } else {
    const std::wstring& unit = m_units.Quantity(EQuantity::VertSpeed).unitName;
    // Whole numbers for kts and fpm, one decimal otherwise.
    m_units.FormatVertSpeed(text, unit == L"kts" || unit == L"fpm" ? L"%.0f" : L"%.1f", value, true);
    // Brings the stored speed to the table's unit: 1.016 / 0.00508 = 200 picks the row "200fpm".
    FillComboNearestValue(m_variances, *list, value / m_tableFactor, &row, true);
    list->SetCurSel(row);
  }
  // Set after the selection, which would otherwise leave the row's text in the field: 1.2 m/s
  // selects "1m/s" but must still read as 1.2.
  list->SetWindowText(text);
}

bool CPageThermal::ReadVariance(const std::wstring& typed, double& value) const {
  std::wstring text = typed;
  TrimString(text);
  // The two words are tried before the number, in the user's language, just as ShowVariance writes
  // them.
  if (PageThermalSameText(text, TranslatedText(45320, L"always"))) {
    value = 0;
    return true;
  }
  if (PageThermalSameText(text, TranslatedText(45319, L"never"))) {
    value = kNever;
    return true;
  }
  bool bad = false;
  const double speed = m_units.ParseSpeed(text, m_units.Quantity(EQuantity::VertSpeed).factor, &bad);
  // Text that does not begin with a number is refused even if the parser did not object.
  if (bad || !StartsWithNumber(text)) return false;
  // Negative speeds also end up as 0, which is "always"; anything above 10000 becomes "never".
  value = speed < 0.001 ? 0 : std::min(speed, kNever);
  return true;
}

void CPageThermal::EnableSoundLists() {
  // Asks the button and not m_inDegrees, which is still the old choice when a click arrives, since
  // OnSoundKind makes no exchange.
  const bool degrees = IsDlgButtonChecked(kInDegrees) != 0;
  if (CWnd* seconds = GetDlgItem(kPageThermalSeconds)) seconds->EnableWindow(!degrees);
  if (CWnd* list = GetDlgItem(kDegrees)) list->EnableWindow(degrees);
}

void CPageThermal::OnSoundKind() { EnableSoundLists(); }

bool CPageThermal::Store() {
  // Works on the exchanged members, so UpdateData(true) must have run before. The limits are read
  // into locals, so that a refusal further down leaves the settings as they were.
  double bubbles = 0, sound = 0;
  if (!ReadVariance(m_bubbles, bubbles)) return Refuse(kBubbles, L"Bubbles", kVariance);
  if (!ReadVariance(m_sound, sound)) return Refuse(kPageThermalSound, L"Sound", kVariance);
  bool bad = false;
  std::wstring text = m_seconds;
  TrimString(text);
  const double seconds = ParseDoublePlain(text, 0, &bad);
  // Zero is refused and 60 is accepted. Seconds and degrees are both checked and stored, whichever
  // button is chosen, so the unused one keeps its value for later.
  if (bad || text.empty() || seconds <= 0 || seconds > 60) return Refuse(kPageThermalSeconds, L"Seconds", L"seconds from 0.1 to 60");
  text = m_degrees;
  TrimString(text);
  const double degrees = ParseDoublePlain(text, 0, &bad);
  if (bad || text.empty() || degrees <= 0 || degrees > 180) return Refuse(kDegrees, L"Degrees", L"degrees from 1 to 180");
  {
    // The block ends the lock before AddPendingChanges is called.
    auto lock = m_settings.WriteLock();
    CThermalAssistantSettings& t = m_settings.thermalAssistant;
    t.useTa = m_useTa != 0;
    t.varioAutoPopup = bubbles;
    t.varioSound = sound;
    // With no zoom row chosen the stored zoom stays.
    if (m_zoomIndex >= 0)
      t.zoom = GetZoomScaleComboValue(GetDlgItem(kPageThermalZoom) ? GetDlgItem(kPageThermalZoom)->m_hWnd : nullptr, m_zoomIndex,
                                      GetZoomScaleTable());
    t.hideMap = m_hideMap != 0;
    t.sound = m_inDegrees ? 2 : 1;
    t.soundSec = seconds;
    // Stored in radians, the reverse of the factor used when the page opens: 45 degrees becomes
    // about 0.7854.
    t.soundAngle = degrees * kPageThermalRadiansPerDegree;
  }
  m_settings.AddPendingChanges(kThermalChanged);
  return true;
}
