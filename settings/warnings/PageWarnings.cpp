/*
 * Edits the airspace and altitude warning settings as one CWarningSettings group. OnInitDialogBody
 * copies the group out of the settings and spreads it over the text members, the check boxes and
 * the type list. Store takes a fresh copy, parses the text into locals, and assigns the whole
 * group under the write lock once each field has passed. The "Enable all" button bypasses this
 * path and acts on the airspace database directly.
 */
#include "settings/warnings/PageWarnings.h"

#include <cmath>

#include "airspace/database/AirspaceContainer.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/message_box.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"
#include "settings/warnings/AirspaceTypeListCtrl.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageWarningsTemplates{225, 10056, 11056};
constexpr int kPageWarningsTypes = 1061;
constexpr int kTime = 1072;
constexpr int kPageWarningsDistance = 1074;
constexpr int kReserve = 1075;
constexpr int kDismiss = 1079;
constexpr int kAirspaceOn = 1071;
constexpr int kEnableAll = 1083;
constexpr int kAltitudeOn = 1070;
constexpr int kPageWarningsAltitude = 1078;
constexpr int kAltitudeTime = 1076;
constexpr uint32_t kWarningsChanged = 0x100000;

// The spin ranges of 10 to 600 repeat the limits that Store checks and the refusal text names, so
// the three have to agree.
const pageform::Row kPageWarningsRows[] = {
    {Kind::kCheck, kAirspaceOn, L"Airspace warnings"},
    {Kind::kButton, kEnableAll, L"Enable all"},
    {.kind = Kind::kCheckList, .id = kPageWarningsTypes, .label = L"", .listRows = 5},
    {.kind = Kind::kEdit, .id = kTime, .label = L"Time [s]", .spinId = 1073, .spinMin = 10, .spinMax = 600},
    {Kind::kEdit, kPageWarningsDistance, L"Distance"},
    {Kind::kEdit, kReserve, L"Alt. res."},
    {Kind::kEdit, kDismiss, L"Dismiss for"},
    {Kind::kCheck, kAltitudeOn, L"Altitude warning"},
    {Kind::kEdit, kPageWarningsAltitude, L"Altitude"},
    {.kind = Kind::kEdit, .id = kAltitudeTime, .label = L"Time [s] ", .spinId = 1077, .spinMin = 10, .spinMax = 600},
};

const wchar_t* const kPageWarningsSeconds = L"whole seconds from 10 to 600";

}  // namespace

void RegisterWarningsTemplates() { pageform::RegisterPage(kPageWarningsTemplates, L"Warnings", kPageWarningsRows); }

CPageWarnings::CPageWarnings(CSettings& settings, CUnitConverter& units)
    : CSettingsPage(settings, kPageWarningsTemplates.portrait, kPageWarningsTemplates.landscape, kPageWarningsTemplates.tall, 29009, L"Warnings"),
      m_units(units),
      m_types(std::make_unique<CAirspaceTypeListCtrl>()) {}

// Defined here because the header only declares CAirspaceTypeListCtrl, and unique_ptr needs the
// complete type to delete it.
CPageWarnings::~CPageWarnings() = default;

BEGIN_MESSAGE_MAP(CPageWarnings, CSettingsPage)
  ON_BN_CLICKED(kEnableAll, OnEnableAll)
END_MESSAGE_MAP()

void CPageWarnings::DoDataExchange(CDataExchange* dx) {
  // The type list is not exchanged here; its checks travel through FillRows and SaveChecks.
  DDX_Check(dx, kAirspaceOn, m_airspaceOn);
  DDX_Text(dx, kTime, m_time);
  DDX_Text(dx, kPageWarningsDistance, m_distance);
  DDX_Text(dx, kReserve, m_reserve);
  DDX_Text(dx, kDismiss, m_dismiss);
  DDX_Check(dx, kAltitudeOn, m_altitudeOn);
  DDX_Text(dx, kPageWarningsAltitude, m_altitude);
  DDX_Text(dx, kAltitudeTime, m_altitudeTime);
}

bool CPageWarnings::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  const CWarningSettings w = m_settings.Read(&CSettings::warnings);
  // The list control must be attached before FillRows, which inserts rows into the real window.
  m_types->SubclassDlgItem(kPageWarningsTypes, this);
  m_types->FillRows(w.asWarnings, false);
  m_time = std::to_wstring(w.asWarnTime);
  m_units.FormatDistanceAuto(m_distance, w.asWarnDis, true);
  m_units.FormatAltitude(m_reserve, L"%.0f", w.asWarnAlt, true);
  m_dismiss = FormattedText(TranslatedText(45726, L"%d min").c_str(), w.asWarnMinutesOff);
  m_airspaceOn = w.airspaceShowWarnings ? 1 : 0;
  m_units.FormatAltitude(m_altitude, L"%.0f", w.altWarnMeAlt, true);
  m_altitudeTime = std::to_wstring(w.altWarnMeTime);
  m_altitudeOn = w.altitudeShowWarnings ? 1 : 0;
  UpdateData(false);
  return true;
}

void CPageWarnings::OnEnableAll() {
  if (AfxMessageBox(TranslatedText(46246, L"This will enable all paused airspace warnings."),
                    plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  GetAirspaceDatabase().EnableAllWarnings(true);
}

// Works from the members, so the controls must have been exchanged into them before the call.
// Values of the group that have no control here keep what the fresh copy holds.
bool CPageWarnings::Store() {
  CWarningSettings w = m_settings.Read(&CSettings::warnings);
  const double altitudeFactor = m_units.Quantity(EQuantity::Altitude).factor;
  const wchar_t* const height = L"a height, with m or ft or in the page's unit";
  // One flag serves all the parses, because a true value returns at once and the next parse starts
  // with it false.
  bool bad = false;
  const double reserve = m_units.ParseDistance(m_reserve, altitudeFactor, &bad);
  if (bad || !StartsWithNumber(m_reserve) || reserve < 0) return Refuse(kReserve, L"Alt. res.", height);
  // "5 min" reads as 5; anything below 2 minutes is 1.
  std::wstring dismiss = m_dismiss;
  // Trimming comes first: with a leading space, the cut at the first space would leave an empty
  // word. Without a space, find gives npos and the whole text is kept.
  TrimString(dismiss);
  dismiss = dismiss.substr(0, dismiss.find(L' '));
  const double minutes = ParseDoublePlain(dismiss, 0, &bad);
  // Zero and negative numbers pass this check and end up as 1 minute further down.
  if (bad || dismiss.empty() || minutes > 24 * 60) return Refuse(kDismiss, L"Dismiss for", L"whole minutes up to 1440");
  const double distance = m_units.ParseDistance(m_distance, m_units.Quantity(EQuantity::Distance).factor, &bad);
  if (bad || !StartsWithNumber(m_distance) || distance < 0) return Refuse(kPageWarningsDistance, L"Distance", L"a distance, with km, nm, mi, m or ft or in the page's unit");
  int32_t time = 0;
  if (!ParseWholeNumber(m_time, 10, 600, time)) return Refuse(kTime, L"Time", kPageWarningsSeconds);
  const double altitude = m_units.ParseDistance(m_altitude, altitudeFactor, &bad);
  // Unlike the reserve and the distance, this altitude may be negative, for example -20.
  if (bad || !StartsWithNumber(m_altitude)) return Refuse(kPageWarningsAltitude, L"Altitude", height);
  int32_t altitudeTime = 0;
  if (!ParseWholeNumber(m_altitudeTime, 10, 600, altitudeTime)) return Refuse(kAltitudeTime, L"Time", kPageWarningsSeconds);

  // The checks are taken over after the last refusal, together with the parsed values.
  m_types->SaveChecks(w.asWarnings);
  w.asWarnAlt = reserve;
  const int32_t wholeMinutes = static_cast<int32_t>(std::lround(minutes));
  // Rounding comes before the comparison, so 1.5 becomes 2 and stays 2, while 1.4 becomes 1.
  w.asWarnMinutesOff = wholeMinutes >= 2 ? wholeMinutes : 1;
  w.asWarnDis = distance;
  w.asWarnTime = time;
  w.airspaceShowWarnings = m_airspaceOn != 0;
  w.altWarnMeAlt = altitude;
  w.altWarnMeTime = altitudeTime;
  w.altitudeShowWarnings = m_altitudeOn != 0;
  {
    auto lock = m_settings.WriteLock();
    // The group is replaced in one assignment, so a reader holding the lock does not meet half of
    // the new values.
    m_settings.warnings = w;
  }
  m_settings.AddPendingChanges(kWarningsChanged);
  return true;
}
