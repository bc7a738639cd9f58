#pragma once
// The World Magnetic Model: main field and secular variation to degree and
// order 12, evaluated at a geodetic position and a decimal year.
#include <string>

// Field at one point in nanotesla (north, east, down) and the declination in
// degrees, positive east.
struct CMagneticField {
  double x;
  double y;
  double z;
  double declination;
};

class CMagneticModel {
 public:
  static constexpr int kMaxDegree = 12;
  static constexpr int kCoefficientCount = (kMaxDegree + 1) * (kMaxDegree + 2) / 2;

  // Builds the model from the text lines of a coefficient file (null-ended).
  // 0 on success, negative when the header, the coefficients or the end line
  // are missing.
  int ParseLines(const char* const* lines);
  // The same from a coefficient file on disk; negative when it cannot be read.
  int LoadFile(const std::string& path);

  double Epoch() const { return m_epoch; }
  const std::string& Name() const { return m_name; }

  CMagneticField Evaluate(double latDeg, double lonDeg, double heightKm, double decimalYear) const;

 private:
  int ParseLine(const char* line);

  double m_epoch = 0.0;
  std::string m_name;
  double m_g[kCoefficientCount] = {};
  double m_h[kCoefficientCount] = {};
  double m_gDot[kCoefficientCount] = {};
  double m_hDot[kCoefficientCount] = {};
  int m_coefficientLines = 0;
};

// Decimal year of a date: the year plus the elapsed days of the year over its
// length (365 or 366).
double MagneticDecimalYear(int year, int month, int day);

// Where a coefficient file "WMM.COF" may stand (native path, empty for none);
// the built-in coefficients serve when it is absent or unreadable. Takes
// effect when the model is next built.
void SetMagneticCoefficientFile(const std::string& path);

// Declination in radians, east positive, at a fix (angles in radians, altitude
// in km, time in days since 1899-12-30). dataCurrent is cleared when the model
// cannot be built (result 0) or, for a valid fix, when the fix's date lies in
// the second half of the model's sixth year or later. Dates outside the
// model's five years are clamped to them.
double ComputeMagneticVariation(bool fixValid, double lat, double lon, double altitudeKm,
                                double timeDays, bool& dataCurrent);

// Frees the process-wide model (at exit); the next computation builds it anew.
void DeleteMagneticModel();

// The model in use, built on first use; null when it cannot be built.
const CMagneticModel* GetMagneticModel();
