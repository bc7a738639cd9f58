/*
 * Fills and stores the settings page that picks the GPS source: serial port, simulator or file
 * replay. OnInitDialogBody copies the settings into members, and UpdateData carries them through
 * DoDataExchange to the controls; the source radios are set and read by hand. The position and
 * file handlers change only members, radios and the shown name, while the port handlers work on
 * the settings directly. Store checks the typed fields, then decides under the write lock whether
 * the reader must be rebuilt, a running replay only repaced, or nothing done.
 */
#include "settings/input/PageInput.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "config/settings/Settings.h"
#include "config/shared/ChoiceTexts.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/text/NumberText.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "input/port/MappedPorts.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/common/PageForm.h"
#include "settings/port/BluetoothHook.h"
#include "settings/port/ComOptionsDlg.h"
#include "terrain/Terrain.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageInputTemplates{148, 10014, 11014};
constexpr int kSerial = 1044;
constexpr int kPageInputPortSettings = 1085;
constexpr int kLastSentence = 1023;
constexpr int kResetAfter = 1054;
constexpr int kSimulator = 1045;
constexpr int kCentre = 1086;
constexpr int kPickPosition = 1083;
constexpr int kPageInputAltitude = 1053;
constexpr int kFileSource = 1046;
constexpr int kFile = 1051;
constexpr int kPickFile = 1084;
constexpr int kRate = 1052;
constexpr int kRepeat = 1071;
constexpr int kBluetooth = 1087;
constexpr uint32_t kPageInputRebuildReader = 0x100;
constexpr uint32_t kPageInputReplayPace = 0x20000000;
// The place in this array is the mode number less one: CheckedSource returns 1, 2 or 3 for the
// first, second or third entry. Reordering it would change the source that Store saves.
constexpr int kSources[] = {kSerial, kSimulator, kFileSource};

const pageform::Row kPageInputRows[] = {
    {Kind::kRadio, kSerial, L"Serial"},
    {Kind::kButtonPair, kPageInputPortSettings, L"Port Settings...", -1, kBluetooth, L"Bluetooth..."},
    {Kind::kDropList, kLastSentence, L"Last sentence"},
    {Kind::kEdit, kResetAfter, L"Reset after (s)"},
    {Kind::kRadio, kSimulator, L"Simulator"},
    {Kind::kEdit, kPageInputAltitude, L"Altitude", -1, kPickPosition, L"..."},
    {Kind::kButton, kCentre, L"Center on map"},
    {Kind::kRadio, kFileSource, L"File"},
    {Kind::kReadOnly, kFile, L"IGC file", -1, kPickFile, L"..."},
    {Kind::kEdit, kRate, L"Rate"},
    {Kind::kCheck, kRepeat, L"Repeat"},
};

// Takes its argument by value, so trimming never alters the member it was called with.
std::wstring PageInputTrimmed(std::wstring text) {
  TrimString(text);
  return text;
}

// The length test comes first because std::equal reads as many characters of b as a has. Case is
// ignored, so a path that differs only in case does not restart a replay.
bool PageInputSameText(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
         });
}

// Cuts after the last backslash, slash or colon: "C:\logs\a.igc" and "C:a.igc" both give "a.igc".
// A bare name comes back whole, and a path that ends in a separator gives an empty text.
std::wstring FileNamePart(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

}  // namespace

void RegisterInputTemplates() { pageform::RegisterPage(kPageInputTemplates, L"Input", kPageInputRows); }

BEGIN_MESSAGE_MAP(CPageInput, CSettingsPage)
  ON_BN_CLICKED(kPageInputPortSettings, OnPortSettings)
  ON_BN_CLICKED(kCentre, OnCentre)
  ON_BN_CLICKED(kPickPosition, OnPickPosition)
  ON_BN_CLICKED(kBluetooth, OnBluetooth)
  ON_BN_CLICKED(kPickFile, OnPickFile)
END_MESSAGE_MAP()

CPageInput::CPageInput(CSettings& settings, CUnitConverter& units, PositionPicker pickPosition, int32_t running)
    : CSettingsPage(settings, kPageInputTemplates.portrait, kPageInputTemplates.landscape, kPageInputTemplates.tall, 29013, L"Input"),
      m_units(units),
      m_pickPosition(pickPosition),
      m_running(running) {}

// Serves both directions, controls to members and back. The radios and the start position are not
// exchanged here; CheckedSource, CheckSource and the button handlers deal with them.
void CPageInput::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kLastSentence, m_lastSentenceIndex);
  DDX_Text(dx, kResetAfter, m_resetAfter);
  DDX_Text(dx, kPageInputAltitude, m_altitude);
  DDX_Text(dx, kFile, m_file);
  DDX_Text(dx, kRate, m_rate);
  DDX_Check(dx, kRepeat, m_repeat);
}

bool CPageInput::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  const CInputSettings& in = m_settings.input;
  if (auto* sentences = static_cast<CComboBox*>(GetDlgItem(kLastSentence))) {
    // A negative id ends the table. Each id is attached to the row AddString returned, not to i,
    // and Store reads it back from the chosen row.
    for (int i = 0; nmea::NmeaSentenceTypeTable[i].id >= 0; ++i) {
      const int item = sentences->AddString(plat::Utf8ToWide(nmea::NmeaSentenceTypeTable[i].name));
      sentences->SetItemData(item, static_cast<uintptr_t>(nmea::NmeaSentenceTypeTable[i].id));
      if (nmea::NmeaSentenceTypeTable[i].id == in.lastInBlock) m_lastSentenceIndex = item;
    }
    // A stored id that the table lacks leaves the first row selected, and Store then takes that
    // row's id.
    if (m_lastSentenceIndex < 0) m_lastSentenceIndex = 0;
  }
  // Kept in milliseconds, shown in whole seconds: 8000 appears as 8.
  m_resetAfter = std::to_wstring(in.staleFixTimeout / 1000);
  std::wstring altitude;
  m_altitude = m_units.FormatAltitude(altitude, L"%1.0f", in.simAlt, true);
  m_filePath = in.replayFileName;
  m_file = FileNamePart(m_filePath);
  m_rate = std::to_wstring(in.replayDataRate);
  m_repeat = in.repeat ? 1 : 0;
  m_simLat = in.simLat;
  m_simLon = in.simLon;
  // Without an installed file dialog the button stays disabled; OnPickFile tests for the dialog
  // again.
  if (CWnd* button = GetDlgItem(kPickFile)) button->EnableWindow(static_cast<bool>(PageFileDialogs().selectFiles));
  if (CWnd* button = GetDlgItem(kPickPosition)) button->EnableWindow(m_pickPosition != nullptr);
  if (CWnd* centre = GetDlgItem(kCentre)) centre->EnableWindow(GetTerrain().IsOpen());
  // A negative value means the caller did not name the running source, so the stored one stands
  // in. From here on m_running is the baseline that Store compares with.
  if (m_running < 0) m_running = m_settings.system.reader;
  const int32_t mode = m_running;
  // Modes 0 and 1 both show as serial. A mode above 3 ticks no radio, so CheckedSource returns 0
  // until the pilot picks one.
  const int checked = mode <= 1 ? kSerial : mode == 2 ? kSimulator : mode == 3 ? kFileSource : 0;
  for (int id : kSources) CheckDlgButton(id, id == checked ? plat::BST_CHECKED : plat::BST_UNCHECKED);
  UpdateData(false);
  return true;
}

int CPageInput::CheckedSource() const {
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(kSources[i]) == plat::BST_CHECKED) return i + 1;
  return 0;
}

bool CPageInput::Store() {
  // Every field first: a bad one keeps the page and stores nothing.
  bool bad = false;
  // The three parses share one flag. Each is followed by a return when it is set, so the next one
  // starts with it false.
  const int32_t resetSeconds = ParseIntPlain(PageInputTrimmed(m_resetAfter), 0, &bad);
  if (bad || resetSeconds < 0 || resetSeconds > 3600)
    return Refuse(kResetAfter, L"Reset after", L"a whole number of seconds from 0 to 3600");
  // A plain number is read in the altitude unit on display; the bounds below and the stored value
  // are in metres.
  const double altitude =
      m_units.ParseDistance(PageInputTrimmed(m_altitude), m_units.Quantity(EQuantity::Altitude).factor, &bad);
  if (bad || PageInputTrimmed(m_altitude).empty() || altitude < -1000 || altitude > 20000)
    return Refuse(kPageInputAltitude, L"Altitude", L"an altitude from -1000 m to 20000 m, in the altitude unit or with its own");
  const int32_t rate = ParseIntPlain(PageInputTrimmed(m_rate), 0, &bad);
  if (bad || rate < 1 || rate > 100) return Refuse(kRate, L"Rate", L"a whole number from 1 to 100");

  CInputSettings& in = m_settings.input;
  // The running source stays unless the pilot ticked another (a replay of the
  // command line is not the profile's source).
  const int32_t shown = m_running == 4 ? 0 : std::max(m_running, 1);
  const int32_t checked = CheckedSource();
  // Running 0 counts as 1, so a ticked serial radio leaves the mode at 0. Running 2 with the file
  // radio ticked gives 3 and a restart. Running 4 with no radio ticked stays 4.
  const int32_t mode = checked != 0 && checked != shown ? checked : m_running;
  // A new port matters only if serial is the source in use after OK.
  bool restart = mode != m_running || (m_portChanged && mode <= 1);
  bool pace = false;
  auto lock = m_settings.WriteLock();
  if (m_lastSentenceIndex >= 0) {
    auto* sentences = static_cast<CComboBox*>(GetDlgItem(kLastSentence));
    // Without the combo box the stored id stands in, so the test below finds no change.
    const int32_t id = sentences ? static_cast<int32_t>(sentences->GetItemData(m_lastSentenceIndex)) : in.lastInBlock;
    if (id != in.lastInBlock) {
      in.lastInBlock = id;
      restart = restart || mode <= 1;
    }
  }
  // From here on a changed value asks for a restart only if its own source is the one in use;
  // otherwise it is just saved for later.
  if (std::fabs(altitude - in.simAlt) > 1e-8) {
    in.simAlt = altitude;
    restart = restart || mode == 2;
  }
  // The position is in radians, where 1e-8 is about 6 cm on the ground, so in practice only a
  // newly chosen point counts as a change.
  if (std::fabs(m_simLat - in.simLat) > 1e-8 || std::fabs(m_simLon - in.simLon) > 1e-8) {
    in.simLat = m_simLat;
    in.simLon = m_simLon;
    restart = restart || mode == 2;
  }
  // A running replay takes its rate and repetition where it is.
  if (rate != in.replayDataRate || in.repeat != (m_repeat != 0)) {
    in.replayDataRate = rate;
    in.repeat = m_repeat != 0;
    pace = mode == 3;
  }
  if (!PageInputSameText(m_filePath, in.replayFileName)) {
    in.replayFileName = m_filePath;
    restart = restart || mode == 3;
  }
  const int32_t resetMs = resetSeconds * 1000;
  // Zero stays zero, and 1 to 7 seconds are raised to 8: an entry of 5 becomes 5000 and is stored
  // as 8000, while 10 is stored as 10000. The limit of 3600 seconds keeps the product well within
  // 32 bits.
  in.staleFixTimeout = resetMs >= 1 && resetMs < 8000 ? 8000 : resetMs;
  // The rebuilt reader makes the source the settings name.
  if (restart) m_settings.system.reader = mode;
  lock.unlock();
  // A rebuild outranks the pace change, as the new rate is already in the settings by then. With
  // neither, 0 is passed.
  m_settings.AddPendingChanges(restart ? kPageInputRebuildReader : pace ? kPageInputReplayPace : 0);
  return true;
}

// Sets all three radios itself, so an id from kSources leaves exactly one ticked and any other id
// leaves none.
void CPageInput::CheckSource(int id) {
  for (int source : kSources) CheckDlgButton(source, source == id ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void CPageInput::OnCentre() {
  double lon = 0, lat = 0;
  // GetCentre takes the longitude first, while the position picker takes the latitude first. On
  // failure the position and the radios stay as they were.
  if (!GetTerrain().GetCentre(&lon, &lat)) return;
  m_simLat = lat;
  m_simLon = lon;
  CheckSource(kSimulator);
}

void CPageInput::OnPickPosition() {
  if (!m_pickPosition) return;
  // Ticked before the picker opens, so the simulator stays chosen even when the pick is cancelled;
  // only the position is then left alone.
  CheckSource(kSimulator);
  double lat = 0, lon = 0;
  if (!m_pickPosition(this, lat, lon)) return;
  m_simLat = lat;
  m_simLon = lon;
}

void CPageInput::OnPickFile() {
  const SPageFileDialogs& dialogs = PageFileDialogs();
  if (!dialogs.selectFiles) return;
  CheckSource(kFileSource);
  // The dialog works on a copy, so m_filePath changes only once a selection was accepted.
  std::wstring selection = m_filePath;
  if (!dialogs.selectFiles(m_hWnd, selection, FormatFileFilter(46103, L"IGC Files", true, L"%s|*.igc|%s|*.*||"),
                           SPageFileDialogs::kAnyFile, 0, false, false))
    return;
  m_filePath = selection;
  m_file = FileNamePart(m_filePath);
  // Only the name is shown; Store compares and saves the full path.
  SetDlgItemText(kFile, m_file);
}

void CPageInput::OnPortSettings() {
  CComOptionsDlg dialog(this, m_settings, MappedPortNames());
  if (dialog.DoModal() == plat::IDOK) {
    // Store turns this into a rebuild if the source is serial; until then the running reader is
    // left alone.
    m_portChanged = true;
    return;
  }
  // A port the Bluetooth set-up put in, not confirmed: the one before it.
  if (m_portBeforeBluetooth) {
    auto lock = m_settings.WriteLock();
    m_settings.input.comParams = *m_portBeforeBluetooth;
  }
}

// The paired device's port becomes the input's, with the old port's speed and
// lines, and the pilot confirms it in the port settings.
void CPageInput::OnBluetooth() {
  std::wstring portName, deviceName;
  if (!RunBluetoothSetup(this, portName, deviceName) || portName.empty()) return;
  {
    // The inner block ends the lock before the modal dialog opens, and OnPortSettings takes the
    // write lock again when it puts the old port back. The old port is saved first, because the
    // next statement overwrites it.
    auto lock = m_settings.WriteLock();
    m_portBeforeBluetooth = m_settings.input.comParams;
    m_settings.input.comParams = BluetoothPortDescription(*m_portBeforeBluetooth, portName, deviceName);
  }
  OnPortSettings();
}
