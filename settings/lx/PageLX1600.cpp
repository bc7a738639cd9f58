/*
 * Edits the settings of an LX160x or a NORVIK V7 on two pages, one for the vario and one for sound
 * and display. Both share one CLx1600Record: Store unpacks it afresh under the write lock, changes
 * its own page's fields and packs it again, so neither page undoes the other. The instrument is
 * settled in the constructor and decides which controls are hidden and which tables apply. Filling
 * and storing must use matching tables, because the pages keep row numbers, not values. The
 * autozero and test commands go out at once, without Store.
 */
#include "settings/lx/PageLX1600.h"

#include <cmath>

#include "app/ui/ComboTable.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "input/device/lx/Lx160x.h"
#include "input/device/lx/LxVarioSettings.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/common/FirmwarePick.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kVarioTemplates{207, 10042, 11042};
constexpr pageform::Templates kAudioTemplates{208, 10043, 11043};
constexpr uint32_t kLxPagesChanged = 0x40000;
constexpr uint32_t kPageLX1600StorePermanently = 0x200000;

// The vario page.
constexpr int kAutozero = 1161;
constexpr int kPermanent = 1071;
constexpr int kPageLX1600Average = 1072;
constexpr int kTeLevel = 1158;
constexpr int kPageLX1600Speed = 1162;
constexpr int kSpeedSpin = 1163;
constexpr int kRangeLabel = 1164;
constexpr int kTabLabel = 1165;
constexpr int kSpeedLabel = 1166;
constexpr int kTeFilterLabel = 65533;
// Each name is an index into kVarioComboIds and m_combos alike, so the order must match: kTeFilter
// is 2 and finds control 1026.
enum VarioCombo { kFilter, kRange, kTeFilter, kSmart, kMode, kSwitch, kTab };
constexpr int kVarioComboIds[] = {1156, 1157, 1026, 1159, 1024, 1028, 1027};

const pageform::Row kVarioRows[] = {
    {Kind::kDropList, 1156, L"Filter"},
    {Kind::kDropList, 1157, L"Range [m/s]", kRangeLabel},
    {.kind = Kind::kEdit, .id = kPageLX1600Average, .label = L"Avg.[s]", .spinId = 1073, .spinMin = 1, .spinMax = 255},
    {Kind::kDropList, 1026, L"TE Filter", kTeFilterLabel},
    {.kind = Kind::kEdit, .id = kTeLevel, .label = L"TE level [%]", .spinId = 1160, .spinMin = 0, .spinMax = 250},
    {Kind::kDropList, 1159, L"Smart filter"},
    {Kind::kButton, kAutozero, L"Autozero"},
    {Kind::kDropList, 1024, L"Mode"},
    {Kind::kDropList, 1028, L"Switch style"},
    {Kind::kDropList, 1027, L"Dead band [m/s]", kTabLabel},
    // The range is the speed unit's (set when the page fills).
    {.kind = Kind::kEdit, .id = kPageLX1600Speed, .label = L"Spd.[km/h]", .labelId = kSpeedLabel, .spinId = kSpeedSpin,
     .spinMin = 5, .spinMax = 60},
    {Kind::kCheck, kPermanent, L"Store settings permanently", -1, 0, nullptr, nullptr, true},
};

// The text is what the pilot sees, the last column the value that is stored. A row with -1 ends
// each table.
const ComboTableRow kPageLX1600Filters[] = {{0, 0, L"0.5", 0.5}, {1, 0, L"1", 1}, {2, 0, L"2", 2},   {3, 0, L"3", 3},
                                  {4, 0, L"4", 4},     {5, 0, L"5", 5}, {6, 0, L"10", 10}, {-1, 0, nullptr, 0}};
const ComboTableRow kRangesMetric[] = {{0, 0, L"2.5", 2.5}, {1, 0, L"5", 5}, {2, 0, L"10", 10}, {-1, 0, nullptr, 0}};
// Row by row twice the metric table. Store relies on this: it reads kRangesMetric with the row
// chosen here, so both tables need the same rows in the same order.
const ComboTableRow kRangesKnots[] = {{0, 0, L"5", 5}, {1, 0, L"10", 10}, {2, 0, L"20", 20}, {-1, 0, nullptr, 0}};
const ComboTableRow kTeFilters[] = {{0, 0, L"2", 2}, {1, 0, L"3", 3}, {2, 0, L"4", 4}, {3, 0, L"5", 5}, {-1, 0, nullptr, 0}};
const ComboTableRow kSmartLx[] = {{0, 0, L"0", 0},   {1, 0, L"0.1", 0.1}, {2, 0, L"0.2", 0.2}, {3, 0, L"0.5", 0.5},
                                  {4, 0, L"1", 1},   {5, 0, L"2", 2},     {6, 0, L"3", 3},     {7, 0, L"4", 4},
                                  {8, 0, L"5", 5},   {-1, 0, nullptr, 0}};
// Not interchangeable with kSmartLx: row 4 means 1 there and 4 here.
const ComboTableRow kSmartV7[] = {{0, 0, L"OFF", 0}, {1, 0, L"1", 1}, {2, 0, L"2", 2}, {3, 0, L"3", 3}, {4, 0, L"4", 4},
                                  {5, 0, L"5", 5},   {6, 0, L"6", 6}, {7, 0, L"7", 7}, {8, 0, L"8", 8}, {-1, 0, nullptr, 0}};
const ComboTableRow kModes[] = {
    {0, 45160, L"External", 0}, {1, 45161, L"On circling", 1}, {2, 45162, L"Auto speed", 2}, {-1, 0, nullptr, 0}};
const ComboTableRow kSwitches[] = {
    {0, 45163, L"Closed", 0}, {1, 45164, L"Open", 1}, {2, 45165, L"Taster", 2}, {-1, 0, nullptr, 0}};
const ComboTableRow kTabs[] = {{0, 0, L"0", 0}, {1, 0, L"0.5", 0.5}, {2, 0, L"1", 1},
                               {3, 0, L"2", 2}, {4, 0, L"5", 5},     {-1, 0, nullptr, 0}};

// The audio page.
constexpr int kPageLX1600Test = 1083;
constexpr int kPageLX1600Update = 1084;
// Minimum, zero, maximum: the order in which the fill and Store use them, though the ids
// themselves do not ascend.
constexpr int kFrequencyIds[3] = {1074, 1078, 1076};
constexpr int kMinFrequency = 300;
constexpr int kMaxFrequency = 4000;
// Indices into kAudioComboIds and m_combos. The six indicator boxes run from kFirstIndicator,
// which is 3, to 8, in the order of kIndicatorBits and kIndicatorTables.
enum AudioCombo { kStyle, kScStyle, kVolume, kFirstIndicator };
constexpr int kAudioComboIds[] = {1023, 1025, 1029, 1030, 1036, 1034, 1037, 1035, 1038};
// The indicator fields of the LCD word: shift and width, in combo order.
struct Bits {
  int shift;
  int width;
};
// The fields lie side by side and take up bits 0 to 13. A width of 2 holds 0 to 3 and a width of 3
// holds 0 to 7, so a table with larger values would need a wider field, and that would move the
// fields above it.
constexpr Bits kIndicatorBits[6] = {{0, 2}, {2, 2}, {4, 3}, {7, 3}, {10, 2}, {12, 2}};
constexpr int kIndicatorLabels[6] = {65501, 65502, 65503, 65504, 65505, 65506};

const pageform::Row kAudioRows[] = {
    {Kind::kDropList, 1023, L"Style"},
    {Kind::kDropList, 1025, L"SC Style"},
    {.kind = Kind::kEdit, .id = 1074, .label = L"Min.freq.", .spinId = 1075, .spinMin = kMinFrequency, .spinMax = kMaxFrequency},
    {.kind = Kind::kEdit, .id = 1078, .label = L"Zero.freq.", .spinId = 1079, .spinMin = kMinFrequency, .spinMax = kMaxFrequency},
    {.kind = Kind::kEdit, .id = 1076, .label = L"Max.freq.", .spinId = 1077, .spinMin = kMinFrequency, .spinMax = kMaxFrequency},
    {Kind::kDropList, 1029, L"SC volume"},
    {Kind::kDropList, 1030, L"Needle Var", 65501},
    {Kind::kDropList, 1036, L"Needle SC", 65502},
    {Kind::kDropList, 1034, L"Num#1 Var", 65503},
    {Kind::kDropList, 1037, L"Num#1 SC", 65504},
    {Kind::kDropList, 1035, L"Num#2 Var", 65505},
    {Kind::kDropList, 1038, L"Num#2 SC", 65506},
    {Kind::kButtonPair, kPageLX1600Test, L"Test", -1, kPageLX1600Update, L"Update firmware", nullptr, true},
};

// The first six rows serve both instruments, so new rows belong at the end. The count of 8 written
// out in the audio page's fill and Store has to follow.
const ComboTableRow kStylesV7[] = {
    {0, 45169, L"Lin/pos", 0}, {1, 45170, L"Lin/neg", 1}, {2, 45171, L"Linear", 2},
    {3, 45172, L"Dig/pos", 3}, {4, 45173, L"Dig/neg", 4}, {5, 45174, L"Digital", 5},
    {6, 45911, L"Digital pos. only", 6}, {7, 45912, L"Linear pos. only", 7}, {-1, 0, nullptr, 0}};
const ComboTableRow kScStylesV7[] = {
    {0, 45175, L"Sc pos", 0}, {1, 45176, L"Sc neg", 1}, {2, 45177, L"Sc", 2}, {3, 45913, L"Sc mixed", 3}, {-1, 0, nullptr, 0}};
// The LX160x lists are the V7's first rows.
constexpr int kLxStyleRows = 6;
constexpr int kLxScStyleRows = 3;
const ComboTableRow kVolumes[] = {{0, 45178, L"Normal", 0}, {1, 45179, L"Loud", 1}, {-1, 0, nullptr, 0}};
const ComboTableRow kNeedles[] = {
    {0, 45180, L"Vario", 0}, {1, 45181, L"Sc", 1}, {2, 45182, L"Netto", 2}, {3, 45183, L"Relativ", 3}, {-1, 0, nullptr, 0}};
const ComboTableRow kFirstNumbers[] = {{0, 45184, L"Altitude", 0}, {1, 45185, L"Distance", 1},
                                       {2, 45186, L"Glide Diff.", 2}, {3, 45187, L"TAS", 3},
                                       {4, 45188, L"Leg speed", 4}, {-1, 0, nullptr, 0}};
const ComboTableRow kSecondNumbers[] = {{0, 45190, L"Avg.vario", 0}, {1, 45191, L"Time", 1},
                                        {2, 45192, L"Flight time", 2}, {3, 45193, L"Leg time", 3}, {-1, 0, nullptr, 0}};
// Neighbours share a table, since the Var and SC boxes of one indicator offer the same choices.
const ComboTableRow* const kIndicatorTables[6] = {kNeedles, kNeedles, kFirstNumbers, kFirstNumbers, kSecondNumbers,
                                                  kSecondNumbers};

// The first rows of a table as a table of their own.
std::vector<ComboTableRow> FirstRows(const ComboTableRow* table, int count) {
  // The copied rows lack the table's end row, so one is added. count must not exceed the rows the
  // table has. The label pointers still refer to the original texts.
  std::vector<ComboTableRow> rows(table, table + count);
  rows.push_back({-1, 0, nullptr, 0});
  return rows;
}

// Leaves the number of the selected row in index. If the control is missing, index keeps the -1
// from the constructor, and ValueAt later returns the old value.
void FillNearest(CWnd& page, int id, const ComboTableRow* table, double value, int& index) {
  if (auto* combo = static_cast<CComboBox*>(page.GetDlgItem(id))) FillComboNearestValue(table, *combo, value, &index, true);
}

// The table's value at the chosen row; the old value without a choice.
double ValueAt(const ComboTableRow* table, int index, double old) { return index >= 0 ? GetTableValueAt(table, index) : old; }

// Only the display changes: a hidden control still takes part in DoDataExchange, and its setting
// is filled and stored like the others.
void Hide(CWnd& page, int id) {
  if (CWnd* control = page.GetDlgItem(id)) control->ShowWindow(plat::SW_HIDE);
}

// Replaces the first %s itself instead of formatting, so a translation without one is shown as it
// is, with no unit. "Range [%s]" with "kts" gives "Range [kts]".
std::wstring WithUnit(int32_t textId, const wchar_t* format, const std::wstring& unit) {
  std::wstring text = TranslatedText(textId, format);
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, unit);
  return text;
}

}  // namespace

void RegisterLx1600Templates() {
  pageform::RegisterPage(kVarioTemplates, L"LX160x", kVarioRows);
  pageform::RegisterPage(kAudioTemplates, L"LX160x(2)", kAudioRows);
}

BEGIN_MESSAGE_MAP(CPageLX1600, CSettingsPage)
  ON_BN_CLICKED(kAutozero, OnAutozero)
END_MESSAGE_MAP()

CPageLX1600::CPageLX1600(CSettings& settings, CUnitConverter& units, CDeviceManager* devices)
    : CSettingsPage(settings, kVarioTemplates.portrait, kVarioTemplates.landscape, kVarioTemplates.tall, 29019,
                    L"LX160x"),
      m_units(units),
      m_instrument(CurrentLxInstrument(devices)) {
  // A negative index means no row chosen, for which ValueAt returns the stored value.
  m_combos.fill(-1);
}

void CPageLX1600::DoDataExchange(CDataExchange* dx) {
  for (size_t i = 0; i < m_combos.size(); ++i) DDX_CBIndex(dx, kVarioComboIds[i], m_combos[i]);
  DDX_Text(dx, kPageLX1600Average, m_average);
  DDX_Text(dx, kTeLevel, m_teLevel);
  DDX_Text(dx, kPageLX1600Speed, m_speed);
  DDX_Check(dx, kPermanent, m_permanent);
}

bool CPageLX1600::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  // An unpacked copy for display; the record itself stays as it is until Store.
  const SLxVarioSettings s = LxSettingsFromRecord(m_settings.hardware.lx1600);
  if (m_instrument.lx160x) {
    // The device is tested first, because it can be null even though lx160x is true.
    if (m_instrument.device && m_instrument.device->IsModel1606()) {
      Hide(*this, kAutozero);
      Hide(*this, kPermanent);
    }
  } else {
    // The same page serves the V7 under its own title and without the TE filter row.
    SetWindowText(L"NORVIK V7");
    Hide(*this, kTeFilterLabel);
    Hide(*this, kVarioComboIds[kTeFilter]);
  }
  FillNearest(*this, kVarioComboIds[kFilter], kPageLX1600Filters, s.filter, m_combos[kFilter]);
  // Knots and feet per minute show the range in knots: the metric rows doubled.
  double vertical = std::fabs(m_units.Quantity(EQuantity::VertSpeed).factor);
  while (vertical >= 10) vertical /= 10;
  m_knots = vertical >= 1.7 && vertical < 2.3;
  // A stored 5 m/s becomes 10, row 1 of the knots table; from row 1 of the metric table Store gets
  // 5 again.
  FillNearest(*this, kVarioComboIds[kRange], m_knots ? kRangesKnots : kRangesMetric, m_knots ? s.range * 2 : s.range,
              m_combos[kRange]);
  m_average = std::to_wstring(s.averageTime);
  FillNearest(*this, kVarioComboIds[kTeFilter], kTeFilters, s.teFilter, m_combos[kTeFilter]);
  m_teLevel = std::to_wstring(s.teLevel);
  // Store has to pick the table by this same test, or the row would be read as a different value.
  FillNearest(*this, kVarioComboIds[kSmart], m_instrument.lx160x ? kSmartLx : kSmartV7, s.smartFilter, m_combos[kSmart]);
  FillNearest(*this, kVarioComboIds[kMode], kModes, s.mode, m_combos[kMode]);
  FillNearest(*this, kVarioComboIds[kSwitch], kSwitches, s.switchStyle, m_combos[kSwitch]);
  FillNearest(*this, kVarioComboIds[kTab], kTabs, s.tab, m_combos[kTab]);
  // Kept for Store, so that the typed speed is converted back with the factor it was shown with.
  m_speedFactor = m_units.Quantity(EQuantity::Speed).factor;
  m_speed = std::to_wstring(std::lround(s.stfSpeed * m_speedFactor));
  if (CWnd* spin = GetDlgItem(kSpeedSpin)) {
    // Replaces the template's fixed 5 to 60 by the same limits in the unit on display: a factor of
    // 3.6 makes them 18 and 216.
    spin->SendMessage(plat::UDM_SETRANGE32, static_cast<plat::WPARAM>(std::lround(5 * m_speedFactor)),
                      std::lround(60 * m_speedFactor));
    // Comes after the range, because an up-down control holds a new position to the range it has
    // at that moment.
    spin->SendMessage(plat::UDM_SETPOS32, 0, std::lround(s.stfSpeed * m_speedFactor));
  }
  const std::wstring& vario = m_units.Quantity(EQuantity::VertSpeed).unitName;
  SetDlgItemText(kRangeLabel, WithUnit(45166, L"Range [%s]", vario));
  SetDlgItemText(kTabLabel, WithUnit(45167, L"Dead band [%s]", vario));
  SetDlgItemText(kSpeedLabel, WithUnit(45168, L"Spd.[%s]", m_units.Quantity(EQuantity::Speed).unitName));
  UpdateData(false);
  return true;
}

bool CPageLX1600::Store() {
  int32_t average = 0;
  int32_t teLevel = 0;
  int32_t speed = 0;
  // Rounded the same way as the spin control's range, so every speed the spin control can reach is
  // accepted.
  const int32_t slowest = static_cast<int32_t>(std::lround(5 * m_speedFactor));
  const int32_t fastest = static_cast<int32_t>(std::lround(60 * m_speedFactor));
  if (!ParseWholeNumber(m_average, 1, 255, average)) return Refuse(kPageLX1600Average, L"Avg.", L"whole seconds from 1 to 255");
  if (!ParseWholeNumber(m_teLevel, 0, 250, teLevel)) return Refuse(kTeLevel, L"TE level", L"a whole percentage from 0 to 250");
  if (!ParseWholeNumber(m_speed, slowest, fastest, speed))
    return Refuse(kPageLX1600Speed, L"Spd.",
                  L"a whole number from " + std::to_wstring(slowest) + L" to " + std::to_wstring(fastest) + L" " +
                      m_units.Quantity(EQuantity::Speed).unitName);
  {
    // Nothing is refused from here on. The inner block ends the lock before AddPendingChanges is
    // called.
    auto lock = m_settings.WriteLock();
    CLx1600Record& record = m_settings.hardware.lx1600;
    // Unpacked again instead of kept from the fill, because the audio page may have stored its own
    // fields in the same record in the meantime.
    SLxVarioSettings s = LxSettingsFromRecord(record);
    s.filter = ValueAt(kPageLX1600Filters, m_combos[kFilter], s.filter);
    // Stored in m/s: the knots rows stand for the metric ones.
    s.range = ValueAt(kRangesMetric, m_combos[kRange], s.range);
    s.averageTime = average;
    s.teFilter = ValueAt(kTeFilters, m_combos[kTeFilter], s.teFilter);
    s.teLevel = teLevel;
    s.smartFilter = ValueAt(m_instrument.lx160x ? kSmartLx : kSmartV7, m_combos[kSmart], s.smartFilter);
    // ValueAt returns a double; the values in these two tables are whole numbers, so the cast
    // loses nothing.
    s.mode = static_cast<int32_t>(ValueAt(kModes, m_combos[kMode], s.mode));
    s.switchStyle = static_cast<int32_t>(ValueAt(kSwitches, m_combos[kSwitch], s.switchStyle));
    s.tab = ValueAt(kTabs, m_combos[kTab], s.tab);
    // Division takes the speed back to the stored unit: with a factor of 3.6, 100 gives about
    // 27.78. A factor near zero would make the quotient useless, so the old speed stays then.
    if (m_speedFactor > 1e-6) s.stfSpeed = speed / m_speedFactor;
    LxSettingsToRecord(s, record);
    record.flag = 1;
  }
  // Both pages raise the first bit; the second is added only when the box for permanent storing is
  // ticked.
  m_settings.AddPendingChanges(kLxPagesChanged | (m_permanent ? kPageLX1600StorePermanently : 0));
  return true;
}

// Goes out as PFLX0,AUTOZERO straight away, whether or not the page is stored later.
void CPageLX1600::OnAutozero() { SendLxCommand(m_instrument, "AUTOZERO"); }

BEGIN_MESSAGE_MAP(CPageLX1600Audio, CSettingsPage)
  ON_BN_CLICKED(kPageLX1600Test, OnTest)
  ON_BN_CLICKED(kPageLX1600Update, OnUpdate)
END_MESSAGE_MAP()

CPageLX1600Audio::CPageLX1600Audio(CSettings& settings, CDeviceManager* devices)
    : CSettingsPage(settings, kAudioTemplates.portrait, kAudioTemplates.landscape, kAudioTemplates.tall, 29020,
                    L"LX160x(2)"),
      m_instrument(CurrentLxInstrument(devices)) {
  // Store takes a negative index to mean that the old value stays.
  m_combos.fill(-1);
}

// The loops run over the members' sizes, so each id array needs at least as many entries as its
// member.
void CPageLX1600Audio::DoDataExchange(CDataExchange* dx) {
  for (size_t i = 0; i < m_combos.size(); ++i) DDX_CBIndex(dx, kAudioComboIds[i], m_combos[i]);
  for (size_t i = 0; i < m_frequencies.size(); ++i) DDX_Text(dx, kFrequencyIds[i], m_frequencies[i]);
}

bool CPageLX1600Audio::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  const SLxVarioSettings s = LxSettingsFromRecord(m_settings.hardware.lx1600);
  // The LX160x is offered values 0 to 5, the V7 all eight. Cutting only at the end keeps the row
  // numbers valid in the full table, which Store reads.
  const std::vector<ComboTableRow> styles = m_instrument.lx160x ? FirstRows(kStylesV7, kLxStyleRows)
                                                                : FirstRows(kStylesV7, 8);
  const std::vector<ComboTableRow> scStyles = m_instrument.lx160x ? FirstRows(kScStylesV7, kLxScStyleRows)
                                                                  : FirstRows(kScStylesV7, 4);
  FillNearest(*this, kAudioComboIds[kStyle], styles.data(), s.audioStyle, m_combos[kStyle]);
  FillNearest(*this, kAudioComboIds[kScStyle], scStyles.data(), s.scStyle, m_combos[kScStyle]);
  if (m_instrument.lx160x) {
    Hide(*this, kPageLX1600Update);
  } else {
    SetWindowText(L"NORVIK V7(2)");
    // The V7 shows no indicator choices. Their boxes are still filled below, so Store finds a row
    // for each of them.
    for (int i = 0; i < 6; ++i) {
      Hide(*this, kAudioComboIds[kFirstIndicator + i]);
      Hide(*this, kIndicatorLabels[i]);
    }
    // Enabled only if a file dialog is installed.
    if (CWnd* update = GetDlgItem(kPageLX1600Update)) update->EnableWindow(static_cast<bool>(PageFileDialogs().selectFiles));
  }
  const int32_t frequencies[3] = {s.minFrequency, s.zeroFrequency, s.maxFrequency};
  for (size_t i = 0; i < m_frequencies.size(); ++i) m_frequencies[i] = std::to_wstring(frequencies[i]);
  FillNearest(*this, kAudioComboIds[kVolume], kVolumes, s.scVolume, m_combos[kVolume]);
  for (int i = 0; i < 6; ++i) {
    const Bits bits = kIndicatorBits[i];
    // Shifts the field down to bit 0 and masks off those above it. For the word 9, binary 1001,
    // the first field gives 1 and the second 9 >> 2 = 2, so "Needle SC" shows Netto.
    const int32_t field = (s.lcdWord >> bits.shift) & ((1 << bits.width) - 1);
    FillNearest(*this, kAudioComboIds[kFirstIndicator + i], kIndicatorTables[i], field, m_combos[kFirstIndicator + i]);
  }
  UpdateData(false);
  return true;
}

bool CPageLX1600Audio::Store() {
  int32_t frequencies[3] = {};
  const wchar_t* const names[3] = {L"Min.freq.", L"Zero.freq.", L"Max.freq."};
  // Stops at the first frequency that fails, before the lock is taken, so the settings stay as
  // they were.
  for (size_t i = 0; i < 3; ++i)
    if (!ParseWholeNumber(m_frequencies[i], kMinFrequency, kMaxFrequency, frequencies[i]))
      return Refuse(kFrequencyIds[i], names[i], L"whole hertz from 300 to 4000");
  {
    auto lock = m_settings.WriteLock();
    CLx1600Record& record = m_settings.hardware.lx1600;
    SLxVarioSettings s = LxSettingsFromRecord(record);
    // These have to equal the row counts the lists were filled with in OnInitDialogBody.
    const int styleRows = m_instrument.lx160x ? kLxStyleRows : 8;
    const int scStyleRows = m_instrument.lx160x ? kLxScStyleRows : 4;
    // The full V7 table is read here, so the upper bound keeps out rows the shown list did not
    // have. An index outside it, or -1, leaves the stored style.
    if (m_combos[kStyle] >= 0 && m_combos[kStyle] < styleRows)
      s.audioStyle = static_cast<int32_t>(GetTableValueAt(kStylesV7, m_combos[kStyle]));
    if (m_combos[kScStyle] >= 0 && m_combos[kScStyle] < scStyleRows)
      s.scStyle = static_cast<int32_t>(GetTableValueAt(kScStylesV7, m_combos[kScStyle]));
    s.minFrequency = frequencies[0];
    s.zeroFrequency = frequencies[1];
    s.maxFrequency = frequencies[2];
    s.scVolume = static_cast<int32_t>(ValueAt(kVolumes, m_combos[kVolume], s.scVolume));
    for (int i = 0; i < 6; ++i) {
      const Bits bits = kIndicatorBits[i];
      // For the third field, with shift 4 and width 3, this is 7 << 4 = 0x70.
      const int32_t mask = ((1 << bits.width) - 1) << bits.shift;
      // Given to ValueAt, so that a box without a choice puts the field's own value back.
      const int32_t old = (s.lcdWord & mask) >> bits.shift;
      const int32_t field = static_cast<int32_t>(ValueAt(kIndicatorTables[i], m_combos[kFirstIndicator + i], old));
      // Clears the field, then sets it; the second mask keeps an oversized value out of the
      // neighbouring fields. With the word 9 and "Needle SC" set to row 3, 9 & ~12 leaves 1, 3 <<
      // 2 adds 12, and the word becomes 13. Each pass builds on the word the previous one left,
      // and bits 14 and up are kept.
      s.lcdWord = (s.lcdWord & ~mask) | ((field << bits.shift) & mask);
    }
    // Packed while the lock is still held, so unpacking, changing and packing form one step for
    // others that take the lock.
    LxSettingsToRecord(s, record);
    record.flag = 1;
  }
  // The permanent bit is not raised here; its box is on the vario page.
  m_settings.AddPendingChanges(kLxPagesChanged);
  return true;
}

// Sends PFLX0,AUDIODEMO at once. The command carries none of the values on the page.
void CPageLX1600Audio::OnTest() { SendLxCommand(m_instrument, "AUDIODEMO"); }

// The button is hidden for an LX160x, so this serves the V7.
void CPageLX1600Audio::OnUpdate() { PickFirmwareProgram(*this, m_settings); }
