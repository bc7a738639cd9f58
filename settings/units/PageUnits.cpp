/*
 * Lets the pilot choose units by list or by preset button, working on m_units, a private copy of
 * the active units. Members hold row indexes, and the tables turn an index back into a unit name
 * or a number. A preset changes m_units and selects the lists anew; a pick in a list reaches
 * m_units only in Store, which then copies the result to m_chosen. Act runs after that, because
 * the UTC offset is set globally there and the units are copied once more.
 */
#include "settings/units/PageUnits.h"

#include <cmath>
#include <iterator>
#include <span>

#include "app/ui/ComboTable.h"
#include "config/settings/Settings.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/PageForm.h"

using pageform::Kind;

namespace {

constexpr int kMetric = 1083;
constexpr int kImperial = 1084;
constexpr int kBritish = 1085;
constexpr int kBallast = 1033;
constexpr int kTemperature = 1035;
constexpr int kCoordinates = 1027;
constexpr int kUtcOffset = 1032;
constexpr int kDaylight = 1036;
constexpr uint32_t kUnitsChanged = 0x4000;

// In the unit tables the text is more than a caption: Store hands it to the units object as the
// unit's name. The row order counts too, since the selected index is used directly as a subscript.
// A row starting with -1 and without text closes each table.
const ComboTableRow kPageUnitsDistance[] = {{0, 0, L"km", 0}, {1, 0, L"nm", 1}, {2, 0, L"mi", 2}, {-1, 0, nullptr, 0}};
const ComboTableRow kPageUnitsAltitude[] = {{0, 0, L"m", 0}, {1, 0, L"ft", 1}, {-1, 0, nullptr, 0}};
const ComboTableRow kPageUnitsSpeed[] = {{0, 0, L"m/s", 0}, {1, 0, L"km/h", 1}, {2, 0, L"kts", 2}, {3, 0, L"mph", 3},
                                {-1, 0, nullptr, 0}};
const ComboTableRow kPageUnitsVertSpeed[] = {{0, 0, L"m/s", 0}, {1, 0, L"kts", 1}, {2, 0, L"fpm", 2}, {-1, 0, nullptr, 0}};
const ComboTableRow kPageUnitsLoad[] = {{0, 0, L"kg/m2", 0}, {1, 0, L"lb/ft2", 1}, {-1, 0, nullptr, 0}};
const ComboTableRow kPressure[] = {{0, 0, L"mbar", 0}, {1, 0, L"hPa", 1}, {2, 0, L"mmHg", 2}, {3, 0, L"inHg", 3},
                                   {-1, 0, nullptr, 0}};
const ComboTableRow kWeight[] = {{0, 0, L"kg", 0}, {1, 0, L"lbs", 1}, {-1, 0, nullptr, 0}};
const ComboTableRow kTemperatures[] = {{0, 0, L"\u00b0C", 0}, {1, 0, L"\u00b0F", 1}, {-1, 0, nullptr, 0}};
const ComboTableRow kBallastRows[] = {{0, 45937, L"Overload", 0}, {1, 45938, L"Load", 1}, {2, 45939, L"Weight", 2},
                                      {-1, 0, nullptr, 0}};
// Listed by time of day, so row and value differ: row 1, fifteen minutes after sunset, has the
// value 3. Selections therefore have to go through the value column and must not be stored as an
// index.
const ComboTableRow kDaylightRows[] = {{0, 46084, L"Sunset", 0}, {1, 46084, L"Sunset+15min", 3},
                                       {2, 46084, L"Sunset+30min", 1}, {3, 46085, L"Civil dusk", 2},
                                       {-1, 0, nullptr, 0}};

// Values are hours with the minutes as a fraction: row 27, UTC+5:45, holds 5.75. The value of the
// automatic row lies far outside the real offsets, so it cannot be mistaken for a zone.
const ComboTableRow kUtcRows[] = {
    {0, 0, L"Auto", -100},       {1, 0, L"UTC-12", -12},      {2, 0, L"UTC-11", -11},      {3, 0, L"UTC-10", -10},
    {4, 0, L"UTC-9:30", -9.5},   {5, 0, L"UTC-9", -9},        {6, 0, L"UTC-8:30", -8.5},   {7, 0, L"UTC-8", -8},
    {8, 0, L"UTC-7", -7},        {9, 0, L"UTC-6", -6},        {10, 0, L"UTC-5", -5},       {11, 0, L"UTC-4:30", -4.5},
    {12, 0, L"UTC-4", -4},       {13, 0, L"UTC-3:30", -3.5},  {14, 0, L"UTC-3", -3},       {15, 0, L"UTC-2:30", -2.5},
    {16, 0, L"UTC-2", -2},       {17, 0, L"UTC-1", -1},       {18, 0, L"UTC", 0},          {19, 0, L"UTC+1", 1},
    {20, 0, L"UTC+2", 2},        {21, 0, L"UTC+3", 3},        {22, 0, L"UTC+3:30", 3.5},   {23, 0, L"UTC+4", 4},
    {24, 0, L"UTC+4:30", 4.5},   {25, 0, L"UTC+5", 5},        {26, 0, L"UTC+5:30", 5.5},   {27, 0, L"UTC+5:45", 5.75},
    {28, 0, L"UTC+6", 6},        {29, 0, L"UTC+6:30", 6.5},   {30, 0, L"UTC+6:45", 6.75},  {31, 0, L"UTC+7", 7},
    {32, 0, L"UTC+7:30", 7.5},   {33, 0, L"UTC+8", 8},        {34, 0, L"UTC+9", 9},        {35, 0, L"UTC+9:30", 9.5},
    {36, 0, L"UTC+10", 10},      {37, 0, L"UTC+10:30", 10.5}, {38, 0, L"UTC+11", 11},      {39, 0, L"UTC+11:30", 11.5},
    {40, 0, L"UTC+12", 12},      {41, 0, L"UTC+12:30", 12.5}, {42, 0, L"UTC+12:45", 12.75}, {43, 0, L"UTC+13", 13},
    {44, 0, L"UTC+13:45", 13.75}, {45, 0, L"UTC+14", 14},     {46, 0, L"UTC+15", 15},      {-1, 0, nullptr, 0},
};

// The eleven unit lists: control, caption, rows and the quantity (temperature
// has none: its name is held apart).
struct UnitList {
  int id;
  const wchar_t* caption;
  const ComboTableRow* rows;
  EQuantity quantity;
};
// The position of a list here is also its position in m_unitIndex. The last two rows name Distance
// merely to fill the field: SelectUnitLists and Store branch on the position before they would
// read it.
constexpr UnitList kLists[CPageUnits::kUnitLists] = {
    {1023, L"Distance", kPageUnitsDistance, EQuantity::Distance},   {1024, L"Altitude", kPageUnitsAltitude, EQuantity::Altitude},
    {1025, L"Speed", kPageUnitsSpeed, EQuantity::Speed},            {1026, L"Vertical speed", kPageUnitsVertSpeed, EQuantity::VertSpeed},
    {1029, L"XC Speed", kPageUnitsSpeed, EQuantity::XcSpeed},       {1028, L"Wind", kPageUnitsSpeed, EQuantity::Wind},
    {1031, L"Load", kPageUnitsLoad, EQuantity::Load},               {1030, L"Pressure", kPressure, EQuantity::Pressure},
    {1034, L"Weight", kWeight, EQuantity::Weight},         {kTemperature, L"Temperature", kTemperatures, EQuantity::Distance},
    {kCoordinates, L"Latitude/Longitude", g_coordStyleTable, EQuantity::Distance},
};
// These two positions have to follow any reordering of kLists. Otherwise a temperature or
// coordinate name would be set as the unit of a quantity.
constexpr size_t kTemperatureList = 9;
constexpr size_t kCoordinateList = 10;

// The daylight row has to stay last, because the wizard's version of the page is made by cutting
// off the final row.
const pageform::Row kPageUnitsRows[] = {
    {Kind::kButtonPair, kMetric, L"Metric", -1, kImperial, L"Imperial"},
    {Kind::kButton, kBritish, L"British"},
    {Kind::kDropList, 1023, L"Distance"},
    {Kind::kDropList, 1024, L"Altitude"},
    {Kind::kDropList, 1025, L"Speed"},
    {Kind::kDropList, 1026, L"Vertical speed"},
    {Kind::kDropList, 1029, L"XC Speed"},
    {Kind::kDropList, 1028, L"Wind"},
    {Kind::kDropList, 1031, L"Load"},
    {Kind::kDropList, kBallast, L"Ballast"},
    {Kind::kDropList, 1030, L"Pressure"},
    {Kind::kDropList, 1034, L"Weight"},
    {Kind::kDropList, kTemperature, L"Temperature"},
    {Kind::kDropList, kCoordinates, L"Latitude/Longitude"},
    {Kind::kDropList, kUtcOffset, L"UTC Offset"},
    {Kind::kDropList, kDaylight, L"Daylight"},
};

}  // namespace

// The caller gets a pointer to the constant table itself, valid for the whole run and not to be
// freed.
const ComboTableRow* UtcOffsetRows() { return kUtcRows; }

void RegisterUnitsTemplates() { pageform::RegisterPage(CPageUnits::kMainTemplates, L"Units", kPageUnitsRows); }

// Passes on all rows but the last. On such a page OnInitDialogBody finds no daylight combo and
// leaves that index unfilled.
void RegisterWizardUnitsTemplates(const pageform::Templates& templates) {
  pageform::RegisterPage(templates, L"Units", std::span<const pageform::Row>(kPageUnitsRows).first(std::size(kPageUnitsRows) - 1));
}

CPageUnits::CPageUnits(CSettings& settings, const CUnitConverter& active, CUnitConverter& chosen,
                       const pageform::Templates& templates)
    : CSettingsPage(settings, templates.portrait, templates.landscape, templates.tall, 29011, L"Units"),
      m_active(active),
      m_chosen(chosen) {
  // The member starts out as zeros, which would mean row 0 everywhere. With -1 SelectUnitLists can
  // see that the coordinate list has not been filled yet; with 0 it would pass over that list even
  // the first time.
  m_unitIndex.fill(-1);
}

BEGIN_MESSAGE_MAP(CPageUnits, CSettingsPage)
  ON_BN_CLICKED(kMetric, OnMetric)
  ON_BN_CLICKED(kImperial, OnImperial)
  ON_BN_CLICKED(kBritish, OnBritish)
END_MESSAGE_MAP()

void CPageUnits::DoDataExchange(CDataExchange* dx) {
  for (size_t i = 0; i < kUnitLists; ++i) DDX_CBIndex(dx, kLists[i].id, m_unitIndex[i]);
  DDX_CBIndex(dx, kBallast, m_ballastIndex);
  DDX_CBIndex(dx, kUtcOffset, m_utcIndex);
  DDX_CBIndex(dx, kDaylight, m_daylightIndex);
}

bool CPageUnits::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  // Has to come before the lists are selected, as they show what m_units holds. The active units
  // are only read, so a page left without OK changes nothing in them.
  m_units.Copy(m_active);
  SelectUnitLists();
  // A stored automatic offset shows as "Auto" and stays automatic.
  if (auto* utc = static_cast<CComboBox*>(GetDlgItem(kUtcOffset)))
    FillComboNearestValue(kUtcRows, *utc, GetUtcOffsetSetting(), &m_utcIndex, true);
  if (auto* daylight = static_cast<CComboBox*>(GetDlgItem(kDaylight)))
    FillComboNearestValue(kDaylightRows, *daylight, m_units.GetDaylight(), &m_daylightIndex, true);
  // The fills above set the index members; this brings the controls into line with them.
  UpdateData(false);
  return true;
}

// The unit lists and the ballast list at the page's units; the coordinate
// list too, whose selection the three buttons keep.
void CPageUnits::SelectUnitLists() {
  for (size_t i = 0; i < kUnitLists; ++i) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kLists[i].id));
    if (!combo) continue;
    // True from the second call on, that is, after a preset button. m_units keeps the old
    // coordinate style until Store, so filling the list again would drop a style the pilot has
    // just picked.
    if (i == kCoordinateList && m_unitIndex[i] >= 0) continue;
    // Temperature and coordinate style have getters of their own; the other nine lists look up
    // their quantity's unit name.
    const std::wstring& name = i == kTemperatureList  ? m_units.GetTemperatureUnit()
                               : i == kCoordinateList ? m_units.GetCoordMask()
                                                      : m_units.Quantity(kLists[i].quantity).unitName;
    FillComboFromTable(kLists[i].rows, *combo, name.c_str(), &m_unitIndex[i], true);
    // A name the list does not offer (an older profile's): its first row.
    if (m_unitIndex[i] < 0) m_unitIndex[i] = 0;
  }
  if (auto* ballast = static_cast<CComboBox*>(GetDlgItem(kBallast)))
    FillComboNearestValue(kBallastRows, *ballast, m_units.GetBallastKind(), &m_ballastIndex, true);
}

// Reads the controls first so that picks in the lists a preset leaves alone (coordinates, UTC
// offset, daylight) are in the members. Without that step the closing UpdateData(false) would put
// their earlier rows back.
void CPageUnits::OnMetric() {
  UpdateData(true);
  m_units.SetMetricUnits();
  SelectUnitLists();
  UpdateData(false);
}

void CPageUnits::OnImperial() {
  UpdateData(true);
  m_units.SetImperialUnits();
  // The lists are selected from m_units, so unit picks made by hand since the last fill give way
  // to what the preset left there.
  SelectUnitLists();
  UpdateData(false);
}

void CPageUnits::OnBritish() {
  UpdateData(true);
  m_units.SetMixedUnits();
  SelectUnitLists();
  UpdateData(false);
}

// Turns each index into the table's text and gives it to m_units: row 1 of the altitude list
// becomes "ft". The UTC offset is not handled here but in Act.
bool CPageUnits::Store() {
  for (size_t i = 0; i < kUnitLists; ++i) {
    // A list without a selection leaves its unit in m_units as it was.
    if (m_unitIndex[i] < 0) continue;
    const wchar_t* name = kLists[i].rows[m_unitIndex[i]].text;
    if (i == kTemperatureList)
      m_units.SetTemperatureUnit(name);
    else if (i == kCoordinateList)
      m_units.SetCoordMask(name);
    else
      m_units.SetUnitNameOrKeep(kLists[i].quantity, name);
  }
  // Table values are floating point, hence the rounding to a whole number; row 2, Weight, gives 2.
  if (m_ballastIndex >= 0)
    m_units.SetBallastKind(static_cast<uint32_t>(std::lround(GetTableValueAt(kBallastRows, m_ballastIndex))));
  // Goes by value, not by row: row 2, thirty minutes after sunset, stores 1.
  if (m_daylightIndex >= 0)
    m_units.SetDaylight(static_cast<int32_t>(std::lround(GetTableValueAt(kDaylightRows, m_daylightIndex))));
  // Follows the new names and precedes the copy, so that m_chosen does not receive units whose
  // factors were left from before the change.
  m_units.UpdateFactors();
  m_chosen.Copy(m_units);
  m_settings.AddPendingChanges(kUnitsChanged);
  return true;
}

// The order matters: the global offset is set first, then m_units is updated, then copied. The
// copy made by Store dates from before the new offset, so m_chosen needs this second one.
void CPageUnits::Act() {
  if (m_utcIndex >= 0) SetUtcOffsetSetting(GetTableValueAt(kUtcRows, m_utcIndex));
  m_units.UpdateUtcOffset();
  m_chosen.Copy(m_units);
}
