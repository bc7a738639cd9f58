#pragma once
// The numbers of the polar dialogs as texts in the pilot's units and back:
// each field has its quantity and format; a text of dashes only is unset, and
// a text left as it was shown gives back the exact value it was made from, so
// looking at a polar and confirming it does not round it.
#include <string>

class CUnitConverter;

enum class EPolarField { kSpeed, kVertSpeed, kWeight, kLoad, kArea, kPlain };

// The value (SI) in the field's unit, with the unit; "---" for unset.
std::wstring PolarFieldText(CUnitConverter& units, EPolarField kind, const wchar_t* format, double value);

class CPolarFieldReader {
 public:
  explicit CPolarFieldReader(CUnitConverter& units) : m_units(units) {}
  // A unit typed in the text wins ("12 FT2", "6 LB/FT2"); a plain field's
  // empty text is 0. A text that does not parse marks the reader failed.
  double Read(EPolarField kind, const std::wstring& text, const wchar_t* format, double shown);
  bool Failed() const { return m_failed; }

 private:
  CUnitConverter& m_units;
  bool m_failed = false;
};

// Best glide ("42"), minimum sink ("0.59m/s"), the info lines made of them
// ("Emax = 42", "Wmin = 0.59m/s") and the sink at a speed ("100km/h .......
// 0.95m/s") of a polar's coefficients.
std::wstring PolarGlideText(double a, double b, double c);
std::wstring PolarMinSinkText(CUnitConverter& units, double a, double b, double c);
std::wstring PolarEmaxText(double a, double b, double c);
std::wstring PolarWminText(CUnitConverter& units, double a, double b, double c);
std::wstring PolarSampleText(CUnitConverter& units, double a, double b, double c, double speed);
