/*
 * Holds the user's unit choices with the factors, steps and decimals derived from them. A change
 * copies the current table with Draft, edits the copy and puts it in place with Publish; replaced
 * tables stay chained behind the new one until the converter is destroyed. Recompute derives what
 * follows from the chosen names. The UTC offset and the magnetic variation are kept outside the
 * tables and have update calls of their own.
 */
#include "core/geo/UnitConverter.h"

#include "core/geo/Geodesy.h"
#include "core/geo/MagneticDeclinationSource.h"
#include "platform/os/thread/clock.h"
#include "platform/os/text/locale_info.h"

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstring>

CUnitConverter* g_activeUnits = nullptr;
CUnitConverter* g_defaultsUnits = nullptr;
const std::wstring g_strNotAvailable = L"N/A";

const ComboTableRow g_coordStyleTable[] = {
    {0, 0, L"DDMMSS", 0}, {1, 0, L"DDMMmmm", 1}, {2, 0, L"DDdddd", 2}, {-1, 0, nullptr, 0}};

namespace {
constexpr double kUnknown = geo::kNoValue;
// Index i means the same quantity in kFamilies, in the three unit sets and in the table, and
// equals the EQuantity value; a new quantity needs an entry in each.
constexpr int kQuantityCount = 9;

// In hours. The starting value lies below the -99 limit in UpdateUtcOffset, so the system clock
// decides until a setting is stored.
std::atomic<double> s_utcOffsetSetting{-100.0};

// Quantities in record order, with the family their names come from.
constexpr EUnitFamily kFamilies[kQuantityCount] = {
    EUnitFamily::Length, EUnitFamily::Length, EUnitFamily::Speed,
    EUnitFamily::Speed,  EUnitFamily::Speed,  EUnitFamily::Speed,
    EUnitFamily::Load,   EUnitFamily::Pressure, EUnitFamily::Weight};

// Unit sets, names in record order.
constexpr const wchar_t* kMetric[kQuantityCount] = {L"km",   L"m",     L"km/h", L"m/s", L"km/h",
                                                    L"km/h", L"kg/m2", L"mbar", L"kg"};
constexpr const wchar_t* kImperial[kQuantityCount] = {L"mi",  L"ft",     L"mph",  L"kts", L"mph",
                                                      L"kts", L"lb/ft2", L"inHg", L"lbs"};
constexpr const wchar_t* kMixed[kQuantityCount] = {L"km",  L"ft",    L"kts",  L"kts", L"km/h",
                                                   L"kts", L"kg/m2", L"mbar", L"kg"};

struct CIncrements {
  double small;
  double large;
  int32_t decimals;
};

bool HasAny(const std::wstring& upper, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* n : names)
    if (ContainsName(upper, n)) return true;
  return false;
}

CIncrements DistanceIncrements(const std::wstring& u) {
  // The first match wins, so the order matters: names that contain an M, such as KM and MM, are
  // tested before the plain M.
  if (HasAny(u, {L"KM", L"ML", L"MI", L"NM"})) return {0.1, 1, 1};
  if (HasAny(u, {L"F"})) return {100, 1000, 0};
  if (HasAny(u, {L"IN", L"\""})) return {1000, 10000, 0};
  if (HasAny(u, {L"MM"})) return {100000, 1000000, 0};
  if (HasAny(u, {L"CM"})) return {10000, 100000, 0};
  if (!HasAny(u, {L"M"})) return {100, 1000, 0};
  return {10, 100, 0};
}

CIncrements AltitudeIncrements(const std::wstring& u) {
  if (HasAny(u, {L"KM", L"ML", L"MI", L"NM"})) return {0.001, 0.01, 3};
  if (HasAny(u, {L"F"})) return {10, 200, 0};
  if (HasAny(u, {L"IN", L"\""})) return {100, 2000, 0};
  if (HasAny(u, {L"MM"})) return {1000, 50000, 0};
  if (HasAny(u, {L"CM"})) return {100, 5000, 0};
  if (HasAny(u, {L"M"})) return {1, 50, 0};
  return {1, 10, 0};
}

CIncrements SpeedIncrements(const std::wstring& u) {
  if (HasAny(u, {L"M/S", L"KM/H", L"KPH", L"KTS", L"NM/H", L"MPH", L"ML/H"})) return {1, 10, 0};
  if (HasAny(u, {L"FPM", L"FT/MIN"})) return {100, 1000, 0};
  return {1, 10, 0};
}

CIncrements VertSpeedIncrements(const std::wstring& u) {
  if (HasAny(u, {L"M/S"})) return {0.1, 0.5, 1};
  if (HasAny(u, {L"KM/H", L"KPH"})) return {1, 10, 1};
  if (HasAny(u, {L"KTS"})) return {0.2, 1, 1};
  if (HasAny(u, {L"NM/H", L"MPH", L"ML/H"})) return {1, 10, 1};
  if (HasAny(u, {L"FPM", L"FT/MIN"})) return {10, 100, 0};
  return {0.1, 1, 1};
}

CIncrements LoadIncrements(const std::wstring& u) {
  if (HasAny(u, {L"KG/M2"}) || !HasAny(u, {L"LB/FT2"})) return {1, 10, 0};
  return {0.1, 1, 1};
}

CIncrements PressureIncrements(const std::wstring& u) {
  if (HasAny(u, {L"MBAR"})) return {0.1, 1, 0};
  // HPA is tested before PA, which it contains, so hPa steps by 1 and 10 and Pa by 10 and 100.
  if (HasAny(u, {L"HPA", L"MMHG"})) return {1, 10, 0};
  if (HasAny(u, {L"INHG"})) return {0.01, 0.1, 0};
  if (HasAny(u, {L"PA"})) return {10, 100, 0};
  return {1, 10, 0};
}

CIncrements IncrementsFor(EQuantity q, const std::wstring& unitName) {
  const std::wstring u = ToUpperText(unitName);
  switch (q) {
    case EQuantity::Distance:
      return DistanceIncrements(u);
    case EQuantity::Altitude:
      return AltitudeIncrements(u);
    case EQuantity::Speed:
    case EQuantity::XcSpeed:
    case EQuantity::Wind:
      return SpeedIncrements(u);
    case EQuantity::VertSpeed:
      return VertSpeedIncrements(u);
    case EQuantity::Load:
      return LoadIncrements(u);
    case EQuantity::Pressure:
      return PressureIncrements(u);
    case EQuantity::Weight:
      return {1, 10, 0};
  }
  return {1, 10, 0};
}

// SI value of one unit of the name, 0 when it is no unit of the family.
double UnitValue(EUnitFamily family, const std::wstring& name) {
  if (name.empty()) return 0.0;
  return FindUnitName(family, ToUpperText(name)).siValue;
}

// True where the user's locale measures in U.S. units.
bool UserLocaleIsUs() {
  if (plat::UserLocaleIsPlain()) return false;
  const plat::LocaleInfo* info = plat::FindLocale(plat::GetUserDefaultLCID());
  if (!info || !info->name) return false;
  const size_t len = std::strlen(info->name);
  // Any language with the U.S. region counts, es-US as well as en-US; the length test keeps the
  // pointer inside the string.
  return len >= 3 && std::strcmp(info->name + len - 3, "-US") == 0;
}

double DaysOf(const plat::SystemTime& t) {
  using namespace std::chrono;
  // The date has to be part of the value because local time and UTC can fall on different days.
  // Only differences are used, so the epoch cancels out.
  const sys_days date{year{t.year} / month{t.month} / day{t.day}};
  return date.time_since_epoch().count() + (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
}

// Local time minus UTC now, to the minute (zones are whole minutes).
double SystemUtcOffsetDays() {
  plat::SystemTime utc{}, local{};
  plat::GetSystemTime(utc);
  plat::GetLocalTime(local);
  // The two clocks are read one after the other, so a second may pass between them: 120.02 minutes
  // rounds to 120, an offset of 1/12 day.
  const double minutes = std::round((DaysOf(local) - DaysOf(utc)) * 1440.0);
  return minutes / 1440.0;
}
}  // namespace

// Stores the hours only; a converter picks them up at its next UpdateUtcOffset.
void SetUtcOffsetSetting(double hours) { s_utcOffsetSetting.store(hours); }

double GetUtcOffsetSetting() { return s_utcOffsetSetting.load(); }

CUnitConverter::CUnitConverter()
    : m_magneticVariation(kUnknown), m_magLat(kUnknown), m_magLon(kUnknown), m_magTime(kUnknown) {
  Choices_* first = new Choices_;
  first->coordMask = L"DDMMSS";
  for (int i = 0; i < kQuantityCount; ++i) first->quantities[i].unitName = kMetric[i];
  first->temperatureUnit = L"\u00b0C";
  Recompute(*first);
  m_choices.store(first, std::memory_order_release);
  UpdateUtcOffset();
}

CUnitConverter::CUnitConverter(const CUnitConverter& other)
    : CConverterBase(other),
      m_utcOffset(other.m_utcOffset),
      m_magneticVariation(other.m_magneticVariation),
      m_magLat(other.m_magLat),
      m_magLon(other.m_magLon),
      m_magTime(other.m_magTime) {
  Choices_* first = new Choices_(other.Choices());
  // The copy starts a chain of its own: sharing the older tables would have both converters delete
  // them.
  first->older = nullptr;
  m_choices.store(first, std::memory_order_release);
}

CUnitConverter& CUnitConverter::operator=(const CUnitConverter& other) {
  if (this != &other) {
    CConverterBase::operator=(other);
    Copy(other);
  }
  return *this;
}

CUnitConverter::~CUnitConverter() { FreeChoices(); }

// Walks from the newest table to the oldest, reading each link before its table is deleted. No
// reader may hold a table by then.
void CUnitConverter::FreeChoices() {
  const Choices_* c = m_choices.exchange(nullptr);
  while (c) {
    const Choices_* older = c->older;
    delete c;
    c = older;
  }
}

CUnitConverter::Choices_* CUnitConverter::Draft() const {
  Choices_* draft = new Choices_(Choices());
  draft->older = nullptr;
  return draft;
}

// Needs one writer at a time: two drafts made from the same table would keep only the later
// change. The release store makes the filled fields visible to a reader that loads the pointer
// with acquire.
void CUnitConverter::Publish(Choices_* draft) {
  // Readers may still hold the current table: it stays, owned through the new one.
  draft->older = m_choices.load(std::memory_order_relaxed);
  m_choices.store(draft, std::memory_order_release);
}

// names must hold kQuantityCount entries. They go out in one Publish, so a reader does not meet a
// half-changed set; the coordinate mask and daylight value carry over from the current table.
void CUnitConverter::SetUnits(const wchar_t* const names[], const wchar_t* temperature) {
  Choices_* c = Draft();
  for (int i = 0; i < kQuantityCount; ++i) c->quantities[i].unitName = names[i];
  c->ballastKind = kBallastWater;
  c->temperatureUnit = temperature;
  Recompute(*c);
  Publish(c);
}

void CUnitConverter::SetMetricUnits() { SetUnits(kMetric, L"\u00b0C"); }

void CUnitConverter::SetImperialUnits() { SetUnits(kImperial, L"\u00b0F"); }

void CUnitConverter::SetMixedUnits() { SetUnits(kMixed, L"\u00b0C"); }

void CUnitConverter::SetUnitsFromLocale() {
  if (UserLocaleIsUs())
    SetImperialUnits();
  else
    SetMetricUnits();
}

void CUnitConverter::Copy(const CUnitConverter& other) {
  Choices_* c = Draft();
  const Choices_& from = other.Choices();
  for (int i = 0; i < kQuantityCount; ++i) c->quantities[i].unitName = from.quantities[i].unitName;
  c->ballastKind = from.ballastKind;
  c->temperatureUnit = from.temperatureUnit;
  c->coordMask = from.coordMask;
  c->daylight = from.daylight;
  Recompute(*c);
  Publish(c);
  m_magneticVariation = other.m_magneticVariation;
  // The offset is worked out afresh from the shared setting, not taken from other.
  UpdateUtcOffset();
}

bool CUnitConverter::SetUnitName(EQuantity q, std::wstring_view name) {
  const std::wstring text(name);
  // The check comes first so that a refused name leaves the table as it was and publishes nothing.
  if (UnitValue(kFamilies[static_cast<int>(q)], text) == 0.0) return false;
  SetUnitNameOrKeep(q, text);
  return true;
}

// Takes any text: for an unknown name Recompute puts back the last accepted one, so km stays km
// after a bad entry.
void CUnitConverter::SetUnitNameOrKeep(EQuantity q, std::wstring_view name) {
  Choices_* c = Draft();
  c->quantities[static_cast<int>(q)].unitName = name;
  Recompute(*c);
  Publish(c);
}

void CUnitConverter::SetBallastKind(uint32_t kind) {
  Choices_* c = Draft();
  c->ballastKind = kind;
  Publish(c);
}

void CUnitConverter::SetTemperatureUnit(std::wstring_view unit) {
  Choices_* c = Draft();
  c->temperatureUnit = unit;
  Publish(c);
}

void CUnitConverter::SetCoordMask(std::wstring_view mask) {
  Choices_* c = Draft();
  c->coordMask = mask;
  Publish(c);
}

void CUnitConverter::SetDaylight(int32_t daylight) {
  Choices_* c = Draft();
  c->daylight = daylight;
  Publish(c);
}

// SetBallastKind and SetCoordMask store only the choice; the ballast steps and coordStyle follow
// it here, or in another call that runs Recompute.
void CUnitConverter::UpdateFactors() {
  Choices_* c = Draft();
  Recompute(*c);
  Publish(c);
}

void CUnitConverter::Recompute(Choices_& c) {
  for (int i = 0; i < kQuantityCount; ++i) {
    CUnitQuantity& rec = c.quantities[i];
    const double si = UnitValue(kFamilies[i], rec.unitName);
    if (si > 0.0) {
      // The factor turns SI into the unit: one km is 1000 m, so 5000 m times 0.001 is 5 km.
      rec.factor = 1.0 / si;
      rec.acceptedName = rec.unitName;
    } else {
      // An unknown name would give an infinite factor: keep the last unit.
      rec.unitName = rec.acceptedName;
    }
    // Comes after an unknown name has been put back, so that the steps and the factor belong to
    // the same unit.
    const CIncrements inc = IncrementsFor(static_cast<EQuantity>(i), rec.unitName);
    rec.smallIncrement = inc.small;
    rec.largeIncrement = inc.large;
    rec.decimals = inc.decimals;
  }
  // These steps serve the kinds not named below. The load kind borrows the steps of the load unit,
  // so this must follow the loop that settles that unit's name.
  CIncrements ballast{1, 10, 0};
  if (c.ballastKind == kBallastRatio)
    ballast = {0.1, 0.2, 1};
  else if (c.ballastKind == kBallastLoad)
    ballast = IncrementsFor(EQuantity::Load, c.quantities[static_cast<int>(EQuantity::Load)].unitName);
  c.ballastSmall = ballast.small;
  c.ballastLarge = ballast.large;
  c.ballastDecimals = ballast.decimals;
  c.temperatureSmall = 1.0;
  c.temperatureLarge = 10.0;
  c.temperatureDecimals = 0;
  c.coordStyle = std::max(0, FindTableIdByText(g_coordStyleTable, c.coordMask.c_str()));
}

void CUnitConverter::UpdateUtcOffset() {
  const double hours = GetUtcOffsetSetting();
  // Held in days: a setting of 5.5 hours becomes about 0.229.
  m_utcOffset = hours < -99.0 ? SystemUtcOffsetDays() : hours / 24.0;
}

void CUnitConverter::UpdateMagneticVariation(bool fixOk, double lon, double lat, double altitude,
                                             double timeDays, bool& modelDataValid) {
  // Declination changes little within an hour of fix time or a degree of
  // position; both are compared in the units they are held in.
  constexpr double kRefreshDays = 1.0 / 24.0;
  constexpr double kRefreshAngle = geo::kDegToRad;
  // Set before the early returns, so a call that computes nothing reports valid data.
  modelDataValid = true;
  if (lon == kUnknown || lat == kUnknown || altitude == kUnknown || timeDays == kUnknown) return;
  // Half an hour and half a degree on, the stored value still serves. The limits count from the
  // last computation, not the last call, so slow drift adds up until one is passed; a change of
  // altitude alone triggers nothing.
  if (m_magTime != kUnknown && std::fabs(timeDays - m_magTime) <= kRefreshDays &&
      std::fabs(lat - m_magLat) <= kRefreshAngle &&
      std::fabs(AngleDifference(m_magLon, lon)) <= kRefreshAngle)
    return;
  m_magLat = lat;
  m_magLon = lon;
  m_magTime = timeDays;
  // Latitude comes first here, the reverse of this method's own order, and the altitude goes in
  // divided by 1000.
  m_magneticVariation =
      GetMagneticDeclination(fixOk, lat, lon, altitude / 1000.0, timeDays, modelDataValid);
}
