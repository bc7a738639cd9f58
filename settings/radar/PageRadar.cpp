/*
 * Edits the traffic display, warning and device options on one settings page. OnInitDialogBody
 * copies the settings and the current map page into members, and the exchange moves these to and
 * from the controls. Store checks the two numbers, then writes settings and page under one lock.
 * Act is separate: it compares the device boxes with the values last reported by the traffic
 * device and sends what differs. The zoom, label, track and fill values belong to the map page and
 * are skipped when there is none.
 */
#include "settings/radar/PageRadar.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "app/ui/ComboTable.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/controls/ZoomScaleCombo.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/traffic/RadarContainer.h"
#include "input/device/InstrumentOutput.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/FillRows.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"
#include "settings/radar/FanetSetupDlg.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageRadarTemplates{203, 10040, 11040};
constexpr int kPageRadarZoom = 1267;
constexpr int kLost = 1269;
constexpr int kInfo = 1073;
constexpr int kAudio = 1074;
constexpr int kPageRadarLabels = 1071;
constexpr int kRelative = 1076;
constexpr int kPageRadarFill = 1072;
constexpr int kTrackLength = 1123;
constexpr int kTracks = 1070;
constexpr int kInsideLabel = 1272;
constexpr int kFanet = 1085;
constexpr int kFanetSetup = 1346;
constexpr int kConfigure = 1087;  // the program may set the device's output mode and range
// The order is shared with m_colours and the index of PageRadarFill; the ids also stand as plain
// numbers in kPageRadarRows and must match there.
constexpr int kColourIds[3] = {1268, 1271, 1028};  // below, inside, above
// The same order is used by m_device and by the value, bit and name arrays in FillDeviceChecks and
// SendDeviceModes.
constexpr int kDeviceIds[3] = {1075, 1084, 1086};  // competition, stealth, no track
constexpr uint32_t kPageRadarRadarChanged = 0x2000000;
// These limits serve both the spin controls and the parsing in Store, whose refusal texts spell
// out "1 to 1000" and have to be changed with them.
constexpr int kMinSecs = 1;
constexpr int kMaxSecs = 1000;

const pageform::Row kPageRadarRows[] = {
    {Kind::kDropList, kPageRadarZoom, L"Radar zoom"},
    {.kind = Kind::kEdit, .id = kLost, .label = L"Lost device for [s]", .spinId = 1270, .spinMin = kMinSecs, .spinMax = kMaxSecs},
    {Kind::kCheckPair, kInfo, L"Info alerts", -1, kAudio, nullptr, L"Audio warning"},
    {Kind::kLabelCheck, kPageRadarLabels, L"Labels", -1, 0, nullptr, L"Show"},
    {Kind::kDropList, kPageRadarFill, L"Fill"},
    {.kind = Kind::kEdit, .id = kTrackLength, .label = L"Track length [s]", .spinId = 1124, .spinMin = kMinSecs, .spinMax = kMaxSecs},
    {Kind::kCheckPair, kRelative, L"Rel. altitude", -1, kTracks, nullptr, L"Show tracks"},
    {Kind::kPicker, 1268, L"Below me"},
    {Kind::kPicker, 1271, L"Inside %s", kInsideLabel},
    {Kind::kPicker, 1028, L"Above me"},
    {Kind::kCheck, 1075, L"Competition mode"},
    {Kind::kCheck, kConfigure, L"Set up device"},
    {Kind::kCheckPair, 1084, L"Stealth mode", -1, 1086, nullptr, L"No track mode"},
    {Kind::kCheckButton, kFanet, L"FANET+", -1, kFanetSetup, L"Setup..."},
};

// Returns the setting itself, not a copy, so the same function serves for reading the colour and
// for setting it. Store calls it with the write lock held.
CPenBrush& PageRadarFill(CSettings& settings, int which) {
  switch (which) {
    case 0: return settings.radar.radarBelowFill;
    case 1: return settings.radar.radarInsideFill;
    default: return settings.radar.radarAboveFill;
  }
}


}  // namespace

void RegisterRadarTemplates() {
  pageform::RegisterPage(kPageRadarTemplates, L"Radar", kPageRadarRows);
  RegisterFanetSetupTemplates();
}

BEGIN_MESSAGE_MAP(CPageKestra, CSettingsPage)
  ON_BN_CLICKED(kFanetSetup, OnFanetSetup)
END_MESSAGE_MAP()

CPageKestra::CPageKestra(CSettings& settings, CUnitConverter& units)
    : CSettingsPage(settings, kPageRadarTemplates.portrait, kPageRadarTemplates.landscape, kPageRadarTemplates.tall, 29036, L"Radar"),
      m_units(units) {
  // The pickers exist from construction on but have no window until OnInitDialogBody attaches
  // them.
  for (auto& picker : m_colours) picker = std::make_unique<CColourPicker>();
}

// Defined here because the header only declares CColourPicker, and deleting it through unique_ptr
// needs the complete type.
CPageKestra::~CPageKestra() = default;

void CPageKestra::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kPageRadarZoom, m_zoomIndex);
  DDX_Text(dx, kLost, m_lostSecs);
  DDX_Check(dx, kInfo, m_infoAlerts);
  DDX_Check(dx, kAudio, m_audio);
  DDX_Check(dx, kPageRadarLabels, m_labels);
  DDX_Check(dx, kRelative, m_relative);
  DDX_CBIndex(dx, kPageRadarFill, m_fillIndex);
  DDX_Text(dx, kTrackLength, m_trackSecs);
  DDX_Check(dx, kTracks, m_tracks);
  for (size_t i = 0; i < m_device.size(); ++i) DDX_Check(dx, kDeviceIds[i], m_device[i]);
  DDX_Check(dx, kFanet, m_fanet);
  DDX_Check(dx, kConfigure, m_configure);
}

bool CPageKestra::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  m_settings.GetCurrentOrFirstPage(m_page);
  const double zoom = m_page ? m_page->radarZoom : 0;
  // The combo shows only the size of the zoom, so the sign is remembered here for Store.
  m_zoomNegative = zoom < 0;
  if (CWnd* combo = GetDlgItem(kPageRadarZoom)) {
    FillZoomScaleCombo(combo->m_hWnd, std::fabs(zoom), m_zoomIndex, true, GetZoomScaleTable());
    // The value of the selected row is kept, not the page's own zoom, so that Store can tell
    // whether another row was picked.
    m_zoomShown = GetZoomScaleComboValue(combo->m_hWnd, m_zoomIndex, GetZoomScaleTable());
  }
  m_lostSecs = std::to_wstring(m_settings.radar.targetLostSecs);
  m_trackSecs = std::to_wstring(m_settings.radar.trackSecs);
  for (size_t i = 0; i < m_colours.size(); ++i) {
    m_colours[i]->SubclassDlgItem(kColourIds[i], this);
    m_colours[i]->SetSelectionMode(CColourPicker::kPickBackground);
    m_colours[i]->SetColour(PageRadarFill(m_settings, static_cast<int>(i)).GetBrushColor());
  }
  m_labels = m_page && m_page->showRadarLabels ? 1 : 0;
  m_relative = m_page && m_page->relativeAltitude ? 1 : 0;
  m_tracks = m_page && m_page->showRadarTrack ? 1 : 0;
  if (auto* fill = static_cast<CComboBox*>(GetDlgItem(kPageRadarFill)))
    FillComboNearestValue(kFillRows, *fill, m_page ? m_page->radarLabelsAlpha : 255, &m_fillIndex, true);
  m_infoAlerts = m_settings.warnings.radarInfo ? 1 : 0;
  m_audio = m_settings.warnings.radarEnableAudio ? 1 : 0;
  // "Inside 100 m": the band around the own altitude, in the pilot's unit.
  if (CWnd* inside = GetDlgItem(kInsideLabel)) {
    std::wstring band;
    m_units.FormatAltitude(band, L"%1.0f", 100.0, true);
    std::wstring format = TranslatedText(0, L"Inside %s");
    // The band is put in by replacing the text, so a translation without the placeholder is shown
    // as it stands.
    if (const size_t at = format.find(L"%s"); at != std::wstring::npos) format.replace(at, 2, band);
    inside->SetWindowText(format);
  }
  // Fills m_device, so it has to run before the exchange below.
  FillDeviceChecks();
  m_fanet = m_settings.fanet.enable ? 1 : 0;
  m_configure = m_settings.radar.configureDevice ? 1 : 0;
  UpdateData(false);
  return true;
}

// Only what the device reported can be changed, and nothing during a logged flight.
void CPageKestra::FillDeviceChecks() {
  const CRadarContainer& traffic = GetRadarContainer();
  const int32_t values[3] = {traffic.GetCFlags(), traffic.GetPriv(), traffic.GetNoTrack()};
  const int32_t bits[3] = {2, 1, 1};
  const bool logging = GetRegisteredLoggerState() != 0;
  for (size_t i = 0; i < 3; ++i) {
    const bool known = values[i] >= 0;
    // The test for a known value must come first, because -1 has all bits set and would tick the
    // box. With flags 6 and bit 2 the box is ticked, with 5 it is clear.
    m_device[i] = known && (values[i] & bits[i]) ? 1 : 0;
    if (CWnd* check = GetDlgItem(kDeviceIds[i])) check->EnableWindow(known && !logging);
  }
}

// Sends one sentence for each mode whose box differs from the reported value. It works from
// m_device and does not read the boxes itself, so the exchange must have run before. The waits
// hold up the calling thread: with all three modes changed they add up to 2.5 seconds.
void CPageKestra::SendDeviceModes() {
  const CRadarContainer& traffic = GetRadarContainer();
  const int32_t values[3] = {traffic.GetCFlags(), traffic.GetPriv(), traffic.GetNoTrack()};
  const int32_t bits[3] = {2, 1, 1};
  const char* const names[3] = {"CFLAGS", "PRIV", "NOTRACK"};
  bool sent = false;
  for (size_t i = 0; i < 3; ++i) {
    CWnd* check = GetDlgItem(kDeviceIds[i]);
    // The enabled state set by FillDeviceChecks decides whether a mode may be sent at all.
    if (!check || !check->IsWindowEnabled() || values[i] < 0) continue;
    // Only the mode's own bit changes. For competition, bit 2, a reported 5 becomes 7 when ticked,
    // and 7 goes back to 5 when cleared.
    const int32_t wanted = m_device[i] ? (values[i] | bits[i]) : (values[i] & ~bits[i]);
    if (wanted == values[i]) continue;
    // The device takes one setting at a time.
    if (sent) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    std::string body = std::string("PFLAC,S,") + names[i] + "," + std::to_string(wanted);
    SendNmeaSentence(body);
    sent = true;
    if (i == 1) {
      // Stealth changes what the device reports: the targets shown so far go.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      GetRadarContainer().RemoveAll();
    }
  }
}

bool CPageKestra::Store() {
  int32_t lost = 0;
  int32_t track = 0;
  // Both numbers are checked before the lock is taken, so a refused entry leaves all settings as
  // they were.
  if (!ParseWholeNumber(m_lostSecs, kMinSecs, kMaxSecs, lost)) return Refuse(kLost, L"Lost device for", L"whole seconds from 1 to 1000");
  if (!ParseWholeNumber(m_trackSecs, kMinSecs, kMaxSecs, track)) return Refuse(kTrackLength, L"Track length", L"whole seconds from 1 to 1000");
  {
    auto lock = m_settings.WriteLock();
    if (m_page) {
      double zoom = m_page->radarZoom;
      if (CWnd* combo = GetDlgItem(kPageRadarZoom); combo && m_zoomIndex >= 0) {
        const double chosen = GetZoomScaleComboValue(combo->m_hWnd, m_zoomIndex, GetZoomScaleTable());
        // An untouched negative zoom stays as it is.
        if (m_zoomNegative && std::fabs(chosen - m_zoomShown) > 0.001) m_zoomNegative = false;
        if (!m_zoomNegative) zoom = chosen;
      }
      m_page->radarZoom = zoom;
      m_page->showRadarLabels = m_labels != 0;
      m_page->relativeAltitude = m_relative != 0;
      m_page->showRadarTrack = m_tracks != 0;
      // Without a selected row the page keeps its alpha.
      if (m_fillIndex >= 0)
        m_page->radarLabelsAlpha = static_cast<uint8_t>(std::lround(GetTableValueAt(kFillRows, m_fillIndex)));
    }
    m_settings.radar.targetLostSecs = lost;
    m_settings.radar.trackSecs = track;
    for (size_t i = 0; i < m_colours.size(); ++i) PageRadarFill(m_settings, static_cast<int>(i)).SetColor(m_colours[i]->GetColour(), true, true);
    m_settings.warnings.radarInfo = m_infoAlerts != 0;
    m_settings.warnings.radarEnableAudio = m_audio != 0;
    m_settings.fanet.enable = m_fanet != 0;
    m_settings.radar.configureDevice = m_configure != 0;
  }
  // Called after the block above has released the write lock.
  m_settings.AddPendingChanges(kPageRadarRadarChanged);
  return true;
}

void CPageKestra::Act() { SendDeviceModes(); }

void CPageKestra::OnFanetSetup() {
  // The dialog writes its own settings on its OK, whether or not this page is stored later. It
  // leaves fanet.enable alone, which only Store sets here, so the two do not overwrite each other.
  CFanetSetupDlg dialog(this, m_settings, m_page);
  dialog.DoModal();
}
