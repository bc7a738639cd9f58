#pragma once
// The units object: the units the pilot chose for every quantity, the style of
// coordinates, the UTC offset and the current magnetic variation; it turns
// internal values (metres, m/s, pascals, kilograms, kg/m2, radians, days) into
// display texts and parses them back.
//
// Threads: the unit choices (names, factors, steps, ballast, temperature,
// coordinates, daylight) are one table that is never changed once published.
// A writer (one thread at a time: the UI, or start-up before the threads)
// builds a new table and publishes it with one atomic store, so every reader
// on any thread sees the old choices or the new ones whole, never a mix. A
// published table lives as long as the object, so a reference read from one
// (Quantity().unitName) stays valid. The "Target" thread writes only the
// magnetic variation, a relaxed value of its own.
#include "core/style/ComboTableRow.h"
#include "core/text/ConverterBase.h"
#include "core/geo/UnitNames.h"
#include "core/thread/RelaxedValue.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// One quantity: its unit, the display factor (display = SI x factor) and the
// steps and decimals of numeric edit fields.
struct CUnitQuantity {
  std::wstring unitName;
  double factor = 1.0;
  double smallIncrement = 1.0;
  double largeIncrement = 10.0;
  int32_t decimals = 0;
  // The last name that UpdateFactors recognised; an unknown name falls back to it.
  std::wstring acceptedName;
};

enum class EQuantity { Distance, Altitude, Speed, VertSpeed, XcSpeed, Wind, Load, Pressure, Weight };

// How ballast is shown.
enum : uint32_t { kBallastRatio = 0, kBallastLoad = 1, kBallastWater = 2 };

class CUnitConverter : public CConverterBase {
 public:
  CUnitConverter();
  CUnitConverter(const CUnitConverter& other);
  CUnitConverter& operator=(const CUnitConverter& other);
  ~CUnitConverter() override;

  // --- settings ---------------------------------------------------------
  void SetMetricUnits();
  void SetImperialUnits();
  void SetMixedUnits();
  // U.S. measurement locale: imperial; anything else: metric.
  void SetUnitsFromLocale();
  void Copy(const CUnitConverter& other);

  // Factors, increments and coordinate style from the current names. A name
  // that is no known unit of its quantity is put back to the last known one.
  void UpdateFactors();
  void UpdateUtcOffset();
  // Refreshes the cached variation for a fix (time in days); modelDataValid
  // comes back false when the magnetic model is missing or out of date.
  void UpdateMagneticVariation(bool fixOk, double lon, double lat, double altitude,
                               double timeDays, bool& modelDataValid);

  const CUnitQuantity& Quantity(EQuantity q) const { return Choices().quantities[static_cast<int>(q)]; }
  // Sets a unit name and recomputes the factors; false (name unchanged) when
  // the quantity has no such unit.
  bool SetUnitName(EQuantity q, std::wstring_view name);
  // Sets a unit name as read from a file; an unknown one falls back to the
  // last known unit of the quantity.
  void SetUnitNameOrKeep(EQuantity q, std::wstring_view name);

  uint32_t GetBallastKind() const { return Choices().ballastKind; }
  void SetBallastKind(uint32_t kind);
  double GetBallastSmallIncrement() const { return Choices().ballastSmall; }
  double GetBallastLargeIncrement() const { return Choices().ballastLarge; }
  int32_t GetBallastDecimals() const { return Choices().ballastDecimals; }

  const std::wstring& GetTemperatureUnit() const { return Choices().temperatureUnit; }
  void SetTemperatureUnit(std::wstring_view unit);
  double GetTemperatureSmallIncrement() const { return Choices().temperatureSmall; }
  double GetTemperatureLargeIncrement() const { return Choices().temperatureLarge; }
  int32_t GetTemperatureDecimals() const { return Choices().temperatureDecimals; }

  const std::wstring& GetCoordMask() const { return Choices().coordMask; }
  void SetCoordMask(std::wstring_view mask);
  int32_t GetCoordStyle() const { return Choices().coordStyle; }

  double GetUtcOffset() const { return m_utcOffset; }
  double GetMagneticVariation() const { return m_magneticVariation; }
  int32_t GetDaylight() const { return Choices().daylight; }
  void SetDaylight(int32_t daylight);

  // --- formatting with a caller's printf format for one double ------------
  // "---" for the no-value marker; withUnit appends the unit name directly.
  std::wstring& FormatDistance(std::wstring& out, const wchar_t* format, double metres, bool withUnit);
  std::wstring& FormatAltitude(std::wstring& out, const wchar_t* format, double metres, bool withUnit);
  std::wstring& FormatSpeed(std::wstring& out, const wchar_t* format, double ms, bool withUnit);
  std::wstring& FormatVertSpeed(std::wstring& out, const wchar_t* format, double ms, bool withUnit);
  std::wstring& FormatXcSpeed(std::wstring& out, const wchar_t* format, double ms, bool withUnit);
  std::wstring& FormatWind(std::wstring& out, const wchar_t* format, double ms, bool withUnit);
  std::wstring& FormatLoad(std::wstring& out, const wchar_t* format, double kgm2, bool withUnit);
  std::wstring& FormatPressure(std::wstring& out, const wchar_t* format, double pa, bool withUnit);
  std::wstring& FormatWeight(std::wstring& out, const wchar_t* format, double kg, bool withUnit);
  std::wstring& FormatArea(std::wstring& out, const wchar_t* format, double m2, bool withUnit);
  static std::wstring& FormatScaled(std::wstring& out, std::wstring_view unitName, double factor,
                                    const wchar_t* format, double value, bool withUnit);

  // --- formatting with built-in formats ------------------------------------
  std::wstring& FormatDistanceAuto(std::wstring& out, double metres, bool withUnit);
  std::wstring& FormatDistanceWithUnit(std::wstring& out, double metres);
  std::wstring& FormatDistanceSplit(std::wstring& out, double metres, std::wstring& unit);
  std::wstring& FormatSpeedAuto(std::wstring& out, double ms, bool withUnit);
  std::wstring& FormatXcSpeedAuto(std::wstring& out, double ms, bool withUnit);
  std::wstring& FormatWindAuto(std::wstring& out, double ms, bool withUnit);
  std::wstring& FormatLoadAuto(std::wstring& out, double kgm2, bool withUnit);
  std::wstring& FormatAreaDefault(std::wstring& out, double m2, bool withUnit);
  std::wstring& FormatVario(std::wstring& out, double ms, bool withUnit);
  std::wstring& FormatBallast(std::wstring& out, double value, uint32_t kind, bool withUnit);
  std::wstring& FormatBearing(std::wstring& out, double radians, bool degreeSign, bool northAs360,
                              bool magnetic);
  std::wstring& FormatCompassPoint(std::wstring& out, double radians, bool magnetic);
  std::wstring& FormatGlideRatio(std::wstring& out, double distance, double height);
  static std::wstring& FormatGlideRatioValue(std::wstring& out, double ratio);
  static std::wstring& FormatHoursMinutes(std::wstring& out, double value, double divisor);
  std::wstring& FormatLongitude(std::wstring& out, double radians);
  std::wstring& FormatLatitude(std::wstring& out, double radians);

  // "ft2" with its factor when the Load unit is exactly "lb/ft2", else "m2".
  void GetAreaUnit(double& factor, std::wstring& unitName) const;

  // --- parsing (error flags are optional, set on bad text, never cleared) --
  // A number without a unit is taken in the unit whose display factor is
  // defaultFactor; text after the first unit name is ignored.
  double ParseDistance(std::wstring_view text, double defaultFactor, bool* error = nullptr);
  double ParseDistanceOr(std::wstring_view text, double fallback, double defaultFactor);
  double ParseDistanceField(std::wstring_view text, int start, int length, double defaultFactor,
                            bool* error = nullptr);
  double ParseSpeed(std::wstring_view text, double defaultFactor, bool* error = nullptr);
  double ParseSpeedOr(std::wstring_view text, double fallback, double defaultFactor);
  double ParsePressure(std::wstring_view text, double defaultFactor, bool* error = nullptr);
  double ParseWeight(std::wstring_view text, double defaultFactor, bool* error = nullptr);
  double ParseLoad(std::wstring_view text, double defaultFactor, bool* error = nullptr);
  double ParseArea(std::wstring_view text, double defaultFactor, bool* error = nullptr);
  double ParseBallast(std::wstring_view text, uint32_t kind, bool* error = nullptr);
  double ParseAngle(std::wstring_view text, double defaultFactor, bool* error = nullptr);
  double ParseAngleOr(std::wstring_view text, double fallback, double defaultFactor);
  double ParseLongitude(std::wstring_view text, bool* error = nullptr);
  double ParseLatitude(std::wstring_view text, bool* error = nullptr);
  double ParseLongitudeOr(std::wstring_view text, double fallback);
  double ParseLatitudeOr(std::wstring_view text, double fallback);
  double ParseLongitudeDdmm(std::wstring_view text, bool* error, bool decimalPoint);
  double ParseLatitudeDdmm(std::wstring_view text, bool* error, bool decimalPoint);
  // Whole seconds; -16384 for a no-value text.
  int32_t ParseDuration(std::wstring_view text, bool* error = nullptr);
  // Days (a time of day or a duration).
  double ParseHoursMinutes(std::wstring text, bool* error = nullptr);
  // kHz of an airband frequency in MHz; -16384 outside 118.000-136.990.
  int32_t ParseFrequency(std::wstring_view text, bool* error = nullptr);

 private:
  double ParseWithUnit(EUnitFamily family, std::wstring_view text, double defaultFactor, bool* error);
  double ParseCoordinate(std::wstring_view text, bool* error, wchar_t positive, wchar_t negative,
                         double limit);
  double ParseDdmm(std::wstring_view text, bool* error, bool decimalPoint, int degreeDigits,
                   wchar_t negative, double limit, bool lowerLimitIncluded);
  std::wstring& FormatCoordinate(std::wstring& out, double radians, bool latitude);
  double MagneticCorrection(double bearing, bool magnetic) const;
  // One published set of choices; older ones hang on the newer (freed with the object).
  struct Choices_ {
    CUnitQuantity quantities[9];
    uint32_t ballastKind = kBallastWater;
    double ballastSmall = 1.0;
    double ballastLarge = 10.0;
    int32_t ballastDecimals = 0;
    std::wstring temperatureUnit;
    double temperatureSmall = 1.0;
    double temperatureLarge = 10.0;
    int32_t temperatureDecimals = 0;
    std::wstring coordMask;
    int32_t coordStyle = 0;
    int32_t daylight = 0;
    const Choices_* older = nullptr;
  };
  const Choices_& Choices() const { return *m_choices.load(std::memory_order_acquire); }
  // A copy of the current choices for a writer to change, then Publish.
  Choices_* Draft() const;
  void Publish(Choices_* draft);
  static void Recompute(Choices_& c);
  void SetUnits(const wchar_t* const names[], const wchar_t* temperature);
  void FreeChoices();

  std::atomic<const Choices_*> m_choices{nullptr};
  // Written by the UI (offset) and the "Target" thread (variation), read by all.
  TRelaxed<double> m_utcOffset = 0.0;
  TRelaxed<double> m_magneticVariation;
  // Fix for which the variation was last computed.
  double m_magLat;
  double m_magLon;
  double m_magTime;
};

// The units of the main settings object and of its defaults copy; created at
// start-up and deleted at exit by the application.
extern CUnitConverter* g_activeUnits;
extern CUnitConverter* g_defaultsUnits;

// The no-value text of glide ratios, fixed-column coordinates and others.
extern const std::wstring g_strNotAvailable;

// The process-wide "UTCOffset" setting in hours; below -99 (the initial -100)
// the offset follows the system's local time.
void SetUtcOffsetSetting(double hours);
double GetUtcOffsetSetting();

// Coordinate styles and their masks (as stored under "LatLonMask"), the
// choices the settings page offers; rows ended by one with id -1.
extern const ComboTableRow g_coordStyleTable[];

// Fixed-column coordinates of IGC, CUP and NMEA texts: degrees, then minutes
// with three decimals ("%06.3f" with decimalPoint, else five digits of
// thousandths), an optional comma and the hemisphere letter (zeroLetter for
// exactly 0). "N/A" for the no-value marker.
std::wstring& FormatLongitudeDdmm(std::wstring& out, double radians, bool decimalPoint, bool comma,
                                  wchar_t zeroLetter);
std::wstring& FormatLatitudeDdmm(std::wstring& out, double radians, bool decimalPoint, bool comma,
                                 wchar_t zeroLetter);
// "118.500" of 118500 kHz; "---" for the no-value marker.
std::wstring& FormatFrequency(std::wstring& out, int32_t kHz);
// The other distance unit for the inverse-distance display: "nm" for "km",
// else "km"; factor converts metres into it.
std::wstring GetXcDistanceUnit(std::wstring_view unitName, double& factor);
// Grid step for scales and charts: 1, 2, 5, 10, 20, 50 ... display units, the
// first at least minimum x scale (SI units).
double NiceScaleStep(double minimum, double scale, double displayFactor);
// Air-density correction of an airspeed at an altitude in metres.
double TasToIas(double speed, double altitude);
double IasToTas(double speed, double altitude);
