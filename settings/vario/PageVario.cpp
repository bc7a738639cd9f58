/*
 * Shows the vario sound settings, checks what was typed and runs a trial sweep of the tone. The
 * values travel as one Values struct: Stored reads it from the settings, Show turns it into text
 * and indexes, ApplyValues parses the fields back into it, and Write and HandToSound pass the
 * result on. OnInitDialogBody must take its snapshot before anything is applied, because OnTest
 * changes the real settings and OnCancel relies on m_found to undo that. The sweep's state is
 * m_testing, m_testValue and m_testStep, moved on by the timer and closed by EndTest.
 */
#include "settings/vario/PageVario.h"

#include <cmath>

#include "app/ui/ComboTable.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/NumberText.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/notify/NotifyQueue.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/message_box.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageVarioTemplates{210, 10045, 11045};
constexpr int kPageVarioFilter = 1023;
constexpr int kFreqMin = 1305;
constexpr int kFreqZero = 1306;
constexpr int kFreqMax = 1307;
constexpr int kMute = 1070;
constexpr int kPageVarioTest = 1083;
constexpr int kSink = 1308;
constexpr int kClimb = 1309;
constexpr int kUseSilence = 1071;
constexpr int kPageVarioAverage = 1331;
constexpr uint32_t kVarioChanged = 0x10000000;
// The refusal text kHertz spells out both tone limits, so they have to change together.
constexpr int32_t kLowestTone = 100;
constexpr int32_t kHighestTone = 5000;
constexpr double kSweepTop = 10.0;
constexpr double kSweepBottom = -10.0;
constexpr int32_t kLowVolume = 20;

const pageform::Row kPageVarioRows[] = {
    {Kind::kDropList, kPageVarioFilter, L"Filter"},
    {Kind::kEdit, kFreqMin, L"Minimum [Hz]"},
    {Kind::kEdit, kFreqZero, L"Zero [Hz]"},
    {Kind::kEdit, kFreqMax, L"Maximum [Hz]"},
    {Kind::kCheckButton, kMute, L"Mute", -1, kPageVarioTest, L"Test"},
    {Kind::kEdit, kSink, L"Sink threshold"},
    {Kind::kEdit, kClimb, L"Climb threshold"},
    {Kind::kCheck, kUseSilence, L"Silence threshold enabled"},
    {.kind = Kind::kEdit, .id = kPageVarioAverage, .label = L"Averager time [s]", .spinId = 1332, .spinMin = 5, .spinMax = 60},
};

// The last number of a row is what the settings hold, so choosing "Fast" stores 30. The row with
// id -1 ends the table.
const ComboTableRow kPageVarioFilters[] = {{0, 46126, L"Very slow", 150}, {1, 45948, L"Slow", 100}, {2, 45949, L"Normal", 50},
                                  {3, 45950, L"Fast", 30},       {4, 45951, L"Very fast", 0}, {-1, 0, nullptr, 0}};

const wchar_t* const kHertz = L"whole hertz from 100 to 5000";
const wchar_t* const kPageVarioVertSpeed = L"a vertical speed, with m/s, kts or fpm or in the page's unit";

}  // namespace

void RegisterVarioTemplates() { pageform::RegisterPage(kPageVarioTemplates, L"Vario", kPageVarioRows); }

CPageVario::CPageVario(CSettings& settings, CUnitConverter& units)
    : CSettingsPage(settings, kPageVarioTemplates.portrait, kPageVarioTemplates.landscape, kPageVarioTemplates.tall, 29046, L"Vario"),
      m_units(units) {}

CPageVario::~CPageVario() {
  // The sweep never outlives the page.
  if (m_testing)
    if (CNotifyQueue* queue = GetNotifyQueue()) queue->SetTestMode(false);
}

BEGIN_MESSAGE_MAP(CPageVario, CSettingsPage)
  ON_BN_CLICKED(kPageVarioTest, OnTest)
  ON_WM_TIMER()
END_MESSAGE_MAP()

void CPageVario::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kPageVarioFilter, m_filterIndex);
  DDX_Text(dx, kFreqMin, m_freqMin);
  DDX_Text(dx, kFreqZero, m_freqZero);
  DDX_Text(dx, kFreqMax, m_freqMax);
  DDX_Check(dx, kMute, m_mute);
  DDX_Text(dx, kSink, m_sink);
  DDX_Text(dx, kClimb, m_climb);
  DDX_Check(dx, kUseSilence, m_useSilence);
  DDX_Text(dx, kPageVarioAverage, m_average);
}

// Copies under the read lock, so the caller gets values that belong together. The list is
// positional and must follow the member order of Values; swapping useSilence and mute would still
// compile.
CPageVario::Values CPageVario::Stored() const {
  auto lock = m_settings.ReadLock();
  const CHardwareSettings& h = m_settings.hardware;
  return Values{h.varioFilter,         h.varioFreqMin,           h.varioFreqZero,
                h.varioFreqMax,        h.varioSilenceThresholdMin, h.varioSilenceThresholdMax,
                h.varioSilenceThresholdMaxGround, h.varioUseSilenceThreshold, h.varioMute,
                h.varioAvgSeconds};
}

void CPageVario::Write(const Values& v) {
  auto lock = m_settings.WriteLock();
  CHardwareSettings& h = m_settings.hardware;
  h.varioFilter = v.filter;
  h.varioFreqMin = v.freqMin;
  h.varioFreqZero = v.freqZero;
  h.varioFreqMax = v.freqMax;
  h.varioSilenceThresholdMin = v.silenceMin;
  h.varioSilenceThresholdMax = v.silenceMax;
  h.varioSilenceThresholdMaxGround = v.silenceMaxGround;
  h.varioUseSilenceThreshold = v.useSilence;
  h.varioMute = v.mute;
  h.varioAvgSeconds = v.averageSeconds;
}

// Does nothing when there is no notify queue. The filter and the averager time are not among the
// values sent here.
void CPageVario::HandToSound(const Values& v) {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return;
  queue->SetVarioFrequencies(v.freqMin, v.freqZero, v.freqMax);
  queue->SetVarioSilence(v.silenceMin, v.silenceMax, v.silenceMaxGround, v.useSilence);
  queue->SetVarioMute(v.mute);
}

bool CPageVario::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  m_found = Stored();
  Show();
  return true;
}

// Refills the page from the settings, not from the typed text, so a test also shows what was
// adjusted: a climb threshold typed as 3 m/s comes back as 1 m/s.
void CPageVario::Show() {
  const Values v = Stored();
  if (auto* filters = static_cast<CComboBox*>(GetDlgItem(kPageVarioFilter)))
    FillComboNearestValue(kPageVarioFilters, *filters, v.filter, &m_filterIndex, true);
  m_freqMin = std::to_wstring(v.freqMin);
  m_freqZero = std::to_wstring(v.freqZero);
  m_freqMax = std::to_wstring(v.freqMax);
  m_units.FormatVertSpeed(m_sink, L"%1.2f", v.silenceMin, true);
  m_units.FormatVertSpeed(m_climb, L"%1.2f", v.silenceMax, true);
  m_mute = v.mute ? 1 : 0;
  m_useSilence = v.useSilence ? 1 : 0;
  m_average = std::to_wstring(v.averageSeconds);
  UpdateData(false);
  // No sweep while a flight is logged: the pilot would lose the real tone.
  if (CWnd* test = GetDlgItem(kPageVarioTest)) test->EnableWindow(GetRegisteredLoggerState() == 0);
}

// Parses over a copy of the stored values, so silenceMaxGround, which has no field on the page, is
// written back unchanged. A refusal returns before Write, leaving settings and sound as they were.
bool CPageVario::ApplyValues() {
  if (!UpdateData(true)) return false;
  Values v = Stored();
  if (!ParseWholeNumber(m_freqMin, kLowestTone, kHighestTone, v.freqMin))
    return Refuse(kFreqMin, L"Minimum", kHertz);
  if (!ParseWholeNumber(m_freqZero, kLowestTone, kHighestTone, v.freqZero)) return Refuse(kFreqZero, L"Zero", kHertz);
  if (!ParseWholeNumber(m_freqMax, kLowestTone, kHighestTone, v.freqMax)) return Refuse(kFreqMax, L"Maximum", kHertz);
  // Both comparisons are strict: 400, 400 and 800 are refused because zero does not lie above the
  // minimum.
  if (!(v.freqMin < v.freqZero && v.freqZero < v.freqMax))
    return Refuse(kFreqZero, L"Sound frequencies", L"the minimum below zero, zero below the maximum");
  const double factor = m_units.Quantity(EQuantity::VertSpeed).factor;
  bool bad = false;
  const double sink = m_units.ParseSpeed(m_sink, factor, &bad);
  if (bad || !StartsWithNumber(m_sink)) return Refuse(kSink, L"Sink threshold", kPageVarioVertSpeed);
  const double climb = m_units.ParseSpeed(m_climb, factor, &bad);
  if (bad || !StartsWithNumber(m_climb)) return Refuse(kClimb, L"Climb threshold", kPageVarioVertSpeed);
  if (!ParseWholeNumber(m_average, 5, 60, v.averageSeconds))
    return Refuse(kPageVarioAverage, L"Averager time", L"whole seconds from 5 to 60");
  // With no row selected the index is -1 and the stored filter stays.
  if (m_filterIndex >= 0) v.filter = static_cast<int32_t>(std::lround(GetTableValueAt(kPageVarioFilters, m_filterIndex)));
  // A silence above 1 m/s of climb would hide real thermals.
  v.silenceMax = std::min(std::fabs(climb), 1.0);
  // The typed sign does not matter: 0.5 and -0.5 both store -0.5. This keeps silenceMin at or
  // below zero and silenceMax at or above it.
  v.silenceMin = -std::fabs(sink);
  v.useSilence = m_useSilence != 0;
  v.mute = m_mute != 0;
  Write(v);
  HandToSound(v);
  return true;
}

void CPageVario::OnTest() {
  if (m_testing) {
    EndTest();
    return;
  }
  const int32_t volume = GetSpeakerVolumeSetting();
  // A negative volume skips the question; 0 to 19 asks it, and 20 does not.
  if (volume >= 0 && volume < kLowVolume &&
      AfxMessageBox(TranslatedText(46123, L"Audio volume is low!"), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  if (!ApplyValues()) return;
  CWnd* button = GetDlgItem(kPageVarioTest);
  // Has to be read before the first tick replaces the caption with a speed; EndTest puts it back.
  m_testCaption = button ? button->GetWindowText() : std::wstring(L"Test");
  m_testing = true;
  Show();
  m_testValue = 0;
  // A completed sweep leaves the step at -0.1, so without this reset the next one would start
  // downwards.
  m_testStep = 0.1;
  SetTimer(kTestTimer, kTestStepMs);
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->SetTestMode(true);
}

void CPageVario::OnTimer(plat::UINT_PTR id) {
  // A tick that was still queued when the timer was killed finds m_testing false and is dropped.
  if (id != kTestTimer || !m_testing) return;
  const double shown = m_testValue;
  std::wstring caption;
  if (CWnd* button = GetDlgItem(kPageVarioTest)) button->SetWindowText(m_units.FormatVario(caption, shown, true));
  m_testValue += m_testStep;
  // The turn comes after the value has passed 10, so about 10.1 is played once before the descent.
  // Some 101 ticks up and 201 down make a full sweep last about 30 seconds.
  if (m_testValue > kSweepTop) {
    m_testStep = -m_testStep;
  } else if (m_testValue <= kSweepBottom) {
    // Returns without playing, since EndTest has already taken the sound service out of test mode.
    EndTest();
    return;
  }
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->PlayTestValue(shown);
}

void CPageVario::EndTest() {
  // Store and OnCancel call this whether or not a sweep runs; without the check the button could
  // get m_testCaption before OnTest has set it.
  if (!m_testing) return;
  KillTimer(kTestTimer);
  if (CWnd* button = GetDlgItem(kPageVarioTest)) button->SetWindowText(m_testCaption);
  m_testing = false;
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->SetTestMode(false);
}

bool CPageVario::Store() {
  // Comes before the check of the fields, so the sweep is over even when a field is refused.
  EndTest();
  if (!ApplyValues()) return false;
  m_settings.AddPendingChanges(kVarioChanged);
  return true;
}

void CPageVario::OnCancel() {
  EndTest();
  // Puts back the values from the page's opening, however many tests have written new ones since.
  Write(m_found);
  HandToSound(m_found);
  CSettingsPage::OnCancel();
}
