/*
 * Edits the logger settings and the crew's masses, offering earlier entries from the declaration
 * lists. OnInitDialogBody fills the combo boxes from those lists and from fixed tables, then the
 * members from the settings; DoDataExchange carries the members to and from the controls. Store
 * checks the numbers and then writes everything under one write lock. Act takes the names from the
 * settings, not from the members, so it has to run after Store to see new entries; it moves them
 * to the front of their lists and saves the lists.
 */
#include "settings/log/PageLog.h"

#include "app/ui/ComboTable.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/settings/GlobalXmlStore.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/PageForm.h"
#include "settings/polar/PolarFields.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageLogTemplates{220, 10052, 11052};
constexpr int kAutoStop = 1075;
constexpr int kAutoEnl = 1076;
constexpr int kPermanentOn = 1071;
constexpr int kInterval = 1086;
constexpr int kPageLogPilot = 1070;
constexpr int kPilotWeight = 1087;
constexpr int kPageLogCopilot = 1072;
constexpr int kCopilotWeight = 1088;
constexpr int kPageLogRegistration = 1074;
constexpr int kPageLogCompetitionId = 1085;
constexpr int kPageLogClass = 1023;
constexpr int kLaunch = 1024;
constexpr int kGlider = 1089;
// Applies alike to the text typed, the name shown and the name stored.
constexpr size_t kGliderNameMax = 20;
constexpr uint32_t kPageLogPolarChanged = 0x1000;
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 10;

const pageform::Row kPageLogRows[] = {
    {Kind::kCheck, kAutoStop, L"Auto-detect end of flight"},
    {Kind::kCheck, kPermanentOn, L"Logger permanently on"},
    {.kind = Kind::kEdit, .id = kInterval, .label = L"Interval (s)", .spinId = 1073, .spinMin = kMinInterval, .spinMax = kMaxInterval},
    {Kind::kComboEdit, kPageLogPilot, L"Pilot"},
    {Kind::kEdit, kPilotWeight, L"Weight", 1313},
    {Kind::kComboEdit, kPageLogCopilot, L"Copilot"},
    {Kind::kEdit, kCopilotWeight, L"Weight", 1317},
    {Kind::kComboEdit, kPageLogRegistration, L"Registration"},
    {Kind::kComboEdit, kPageLogCompetitionId, L"Comp. ID"},
    {Kind::kComboEdit, kPageLogClass, L"Class"},
    {Kind::kDropList, kLaunch, L"Launch type"},
    {Kind::kCheck, kAutoEnl, L"Use ENL to detect soaring"},  // hidden
    {.kind = Kind::kEdit, .id = kGlider, .label = L"Glider", .tallOnly = true},
};

// A row's place and its value in the last column part ways from row 10 on: "13.5-meter" is row 10
// with value 14, "Paraglider" row 12 with value 10. The page keeps the class as text, so the table
// only supplies the list. The row with -1 ends it.
const ComboTableRow kClasses[] = {
    {0, 45933, L"Unknown", 0},      {1, 45290, L"Standard", 1},
    {2, 45291, L"Open", 2},         {3, 45292, L"15-meter", 3},
    {4, 45293, L"18-meter", 4},     {5, 45506, L"Club", 5},
    {6, 45934, L"Doubleseater", 6}, {7, 45294, L"World", 7},
    {8, 45935, L"Ultralight", 8},   {9, 45936, L"Touring", 9},
    {10, 46261, L"13.5-meter", 14}, {11, 46262, L"20-meter multiseat", 15},
    {12, 45982, L"Paraglider", 10}, {13, 45983, L"Hang Glider Class 1", 11},
    {14, 46064, L"Hang Glider Class 5", 12}, {15, 46263, L"Hang Glider Class 2", 13},
    {-1, 0, nullptr, 0},
};

// The values skip 1: row 1, "Tow or winch", is stored as 2 and row 2 as 3. Convert between row and
// value through the table, not by arithmetic.
const ComboTableRow kLaunchTypes[] = {
    {0, 45976, L"Foot launch", 0}, {1, 45977, L"Tow or winch", 2}, {2, 45978, L"Engine", 3}, {-1, 0, nullptr, 0}};

std::wstring PageLogTrimmed(std::wstring text) {
  TrimString(text);
  return text;
}

// Adds the entries in list order; a null combo, from a template without the control, is skipped.
void FillFromList(CComboBox* combo, const CStrList& list) {
  if (!combo) return;
  for (int i = 0; i < list.GetSize(); ++i) combo->AddString(list.GetAt(i));
}

}  // namespace

// Removes every exact match, then inserts: B put into A, B, C gives B, A, C. Matching heeds case.
// The cut to kMaxListEntries comes last, so what drops out is the tail of the list and not the new
// entry.
void PutFirst(CStrList& list, const std::wstring& text) {
  if (text.empty()) return;
  // Runs from the end, because RemoveAt moves the later entries down and a forward loop would skip
  // one.
  for (int i = list.GetSize() - 1; i >= 0; --i)
    if (list.GetAt(i) == text) list.RemoveAt(i);
  list.InsertAt(0, text);
  if (list.GetSize() > CGlobalXmlStore::kMaxListEntries)
    list.RemoveAt(CGlobalXmlStore::kMaxListEntries, list.GetSize() - CGlobalXmlStore::kMaxListEntries);
}

void RegisterLogTemplates() { pageform::RegisterPage(kPageLogTemplates, L"Log", kPageLogRows); }

CPageLog::CPageLog(CSettings& settings, CUnitConverter& units)
    : CSettingsPage(settings, kPageLogTemplates.portrait, kPageLogTemplates.landscape, kPageLogTemplates.tall, 29016, L"IGC Logging"),
      m_units(units) {}

void CPageLog::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kAutoStop, m_autoStop);
  DDX_Check(dx, kAutoEnl, m_autoEnl);
  DDX_Check(dx, kPermanentOn, m_permanentOn);
  DDX_Text(dx, kInterval, m_interval);
  DDX_CBString(dx, kPageLogPilot, m_pilot);
  DDX_Text(dx, kPilotWeight, m_pilotWeight);
  DDX_CBString(dx, kPageLogCopilot, m_copilot);
  DDX_Text(dx, kCopilotWeight, m_copilotWeight);
  DDX_CBString(dx, kPageLogRegistration, m_registration);
  DDX_CBString(dx, kPageLogCompetitionId, m_competitionId);
  DDX_CBString(dx, kPageLogClass, m_class);
  DDX_CBIndex(dx, kLaunch, m_launchIndex);
  // The glider row is marked tallOnly, so the control may be missing and its exchange has to be
  // skipped then.
  if (GetDlgItem(kGlider)) DDX_Text(dx, kGlider, m_glider);
}

bool CPageLog::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  const CLoggerSettings& logger = m_settings.logger;
  CGlobalXmlStore store;
  store.LoadDeclarationLists();
  FillFromList(static_cast<CComboBox*>(GetDlgItem(kPageLogPilot)), store.m_pilots);
  FillFromList(static_cast<CComboBox*>(GetDlgItem(kPageLogCompetitionId)), store.m_competitionIds);
  FillFromList(static_cast<CComboBox*>(GetDlgItem(kPageLogRegistration)), store.m_registrations);
  // The rows are in the combo boxes by now, so the lists are no longer needed.
  store.Close();
  m_pilot = logger.pilot;
  m_copilot = logger.copilot;
  m_competitionId = logger.cid;
  m_registration = logger.regNum;
  m_class = logger.ccl;
  if (auto* classes = static_cast<CComboBox*>(GetDlgItem(kPageLogClass))) {
    // The page exchanges the class as text, so the row number found here is not used.
    int ignored = -1;
    FillComboFromTable(kClasses, *classes, logger.ccl.c_str(), &ignored, true);
  }
  if (auto* launch = static_cast<CComboBox*>(GetDlgItem(kLaunch)))
    FillComboNearestValue(kLaunchTypes, *launch, logger.startType, &m_launchIndex, true);
  // Shown as a whole number in the page's mass unit. Store hands Read the same format and the
  // stored mass, so change the two places together.
  m_pilotWeight = PolarFieldText(m_units, EPolarField::kWeight, L"%.0f", m_settings.polar.pilotWeight);
  m_copilotWeight = PolarFieldText(m_units, EPolarField::kWeight, L"%.0f", m_settings.polar.copilotWeight);
  m_interval = std::to_wstring(logger.loggingInterval);
  m_autoStop = logger.autoStop ? 1 : 0;
  m_autoEnl = logger.autoEnl ? 1 : 0;
  m_permanentOn = logger.permanentOn ? 1 : 0;
  // Hidden but still exchanged, so the stored value passes through Store unchanged.
  if (CWnd* enl = GetDlgItem(kAutoEnl)) enl->ShowWindow(plat::SW_HIDE);
  if (CWnd* glider = GetDlgItem(kGlider)) {
    glider->SendMessage(plat::EM_LIMITTEXT, kGliderNameMax);
    // Held while the name is copied; it ends with this block, before UpdateData. A name longer
    // than 20 characters is shown cut.
    auto lock = m_settings.ReadLock();
    m_glider = m_settings.polar.name.substr(0, kGliderNameMax);
  }
  UpdateData(false);
  // No class stays no class: an empty text would pick the list's first row.
  if (m_class.empty()) SetDlgItemText(kPageLogClass, L"");
  return true;
}

bool CPageLog::Store() {
  bool bad = false;
  const int32_t interval = ParseIntPlain(PageLogTrimmed(m_interval), 0, &bad);
  // The same bounds as the spin control's, tested here because a number can also be typed. The
  // message spells out 1 and 10, so it has to follow the constants.
  if (bad || interval < kMinInterval || interval > kMaxInterval)
    return Refuse(kInterval, L"Interval", L"a whole number of seconds from 1 to 10");
  // One reader serves both masses. Failed is asked after each Read, so the refusal points at the
  // right field.
  CPolarFieldReader weights(m_units);
  const double pilotWeight =
      weights.Read(EPolarField::kWeight, m_pilotWeight, L"%.0f", m_settings.polar.pilotWeight);
  if (weights.Failed()) return Refuse(kPilotWeight, L"Pilot weight", L"a mass, with kg or lbs or in the page's unit");
  const double copilotWeight =
      weights.Read(EPolarField::kWeight, m_copilotWeight, L"%.0f", m_settings.polar.copilotWeight);
  if (weights.Failed()) return Refuse(kCopilotWeight, L"Copilot weight", L"a mass, with kg or lbs or in the page's unit");

  CLoggerSettings& logger = m_settings.logger;
  // Taken only after the last refusal, so a bad number leaves the settings untouched.
  auto lock = m_settings.WriteLock();
  logger.pilot = PageLogTrimmed(m_pilot);
  logger.copilot = m_copilot;
  logger.cid = PageLogTrimmed(m_competitionId);
  logger.regNum = PageLogTrimmed(m_registration);
  logger.ccl = m_class;
  logger.loggingInterval = interval;
  logger.autoStop = m_autoStop != 0;
  logger.autoEnl = m_autoEnl != 0;
  logger.permanentOn = m_permanentOn != 0;
  // Without a choice, index -1, the stored launch type stays. Row 1 gives 2.
  if (m_launchIndex >= 0) logger.startType = static_cast<int32_t>(GetTableValueAt(kLaunchTypes, m_launchIndex));
  // The crew's mass loads the wing: the polar follows.
  const bool crewChanged = pilotWeight != m_settings.polar.pilotWeight || copilotWeight != m_settings.polar.copilotWeight;
  // The comparison above has to come before these assignments, which overwrite the old masses.
  m_settings.polar.pilotWeight = pilotWeight;
  m_settings.polar.copilotWeight = copilotWeight;
  // Without the control m_glider is empty, and storing it would wipe the polar's name.
  if (GetDlgItem(kGlider)) m_settings.polar.name = m_glider.substr(0, kGliderNameMax);
  lock.unlock();
  // Only a changed mass raises the flag; a new name or interval does not.
  if (crewChanged) m_settings.AddPendingChanges(kPageLogPolarChanged);
  return true;
}

void CPageLog::Act() {
  // A copy, so the loading and saving below does not work on the shared settings.
  const CLoggerSettings logger = m_settings.Read(&CSettings::logger);
  CGlobalXmlStore store;
  store.LoadDeclarationLists();
  // PutFirst ignores an empty text, so a field left blank does not disturb its list.
  PutFirst(store.m_pilots, logger.pilot);
  PutFirst(store.m_competitionIds, logger.cid);
  PutFirst(store.m_registrations, logger.regNum);
  store.SaveDeclarationLists();
  store.Close();
}
