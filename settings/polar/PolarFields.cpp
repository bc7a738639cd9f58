/*
 * Formats the polar's values in the pilot's units and parses them back, the kind of field choosing
 * the converter call. The reader compares a text with what the formatter makes of the shown value,
 * so a field must use the same format in both directions. The info texts put the results of
 * PolarBestGlide, PolarMinSink and PolarSinkAt through the converter in the same way.
 */
#include "settings/polar/PolarFields.h"

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/NumberText.h"
#include "polar/GliderPolar.h"
#include "polar/GliderTable.h"

std::wstring PolarFieldText(CUnitConverter& units, EPolarField kind, const wchar_t* format, double value) {
  std::wstring out;
  // The polar's mark for unset is exchanged for geo::kNoValue, the converter's own mark, so it is
  // not scaled like a number.
  if (value == CGliderPolar::kUnset) return units.FormatScaled(out, L"", 1.0, format, geo::kNoValue, false);
  switch (kind) {
    case EPolarField::kSpeed: return units.FormatSpeed(out, format, value, true);
    case EPolarField::kVertSpeed: return units.FormatVertSpeed(out, format, value, true);
    case EPolarField::kWeight: return units.FormatWeight(out, format, value, true);
    case EPolarField::kLoad: return units.FormatLoad(out, format, value, true);
    case EPolarField::kArea: {
      double factor = 1.0;
      std::wstring unit;
      units.GetAreaUnit(factor, unit);
      return CUnitConverter::FormatScaled(out, unit, factor, format, value, true);
    }
    case EPolarField::kPlain: return CUnitConverter::FormatScaled(out, L"", 1.0, format, value, false);
  }
  return out;
}

double CPolarFieldReader::Read(EPolarField kind, const std::wstring& text, const wchar_t* format, double shown) {
  // Dashes are a valid entry: they return before the parse and leave the reader's state alone.
  if (IsUndefinedText(text)) return CGliderPolar::kUnset;
  // A load of 33.33333 shown with three decimals comes back as 33.33333. The whole text must
  // match, unit included; the same digits retyped without the unit are parsed and give 33.333.
  if (text == PolarFieldText(m_units, kind, format, shown)) return shown;
  bool error = false;
  double value = 0.0;
  switch (kind) {
    case EPolarField::kSpeed:
      value = m_units.ParseSpeed(text, m_units.Quantity(EQuantity::Speed).factor, &error);
      break;
    case EPolarField::kVertSpeed:
      // Vertical speeds share the speed parser and differ only in the factor handed to it.
      value = m_units.ParseSpeed(text, m_units.Quantity(EQuantity::VertSpeed).factor, &error);
      break;
    case EPolarField::kWeight:
      value = m_units.ParseWeight(text, m_units.Quantity(EQuantity::Weight).factor, &error);
      break;
    case EPolarField::kLoad:
      value = m_units.ParseLoad(text, m_units.Quantity(EQuantity::Load).factor, &error);
      break;
    case EPolarField::kArea: {
      double factor = 1.0;
      std::wstring unit;
      m_units.GetAreaUnit(factor, unit);
      value = m_units.ParseArea(text, factor, &error);
      break;
    }
    case EPolarField::kPlain:
      value = m_units.ParseDouble(text, 0.0, &error);
      break;
  }
  // Nothing resets the mark, so one reader can go through several fields and be asked once at the
  // end.
  if (error || value == geo::kNoValue) m_failed = true;
  return value;
}

std::wstring PolarGlideText(double a, double b, double c) {
  std::wstring ratio;
  const double best = PolarBestGlide(a, b, c);
  return CUnitConverter::FormatGlideRatioValue(ratio, best == CGliderPolar::kUnset ? geo::kNoValue : best);
}

std::wstring PolarMinSinkText(CUnitConverter& units, double a, double b, double c) {
  return PolarFieldText(units, EPolarField::kVertSpeed, L"%.2f", PolarMinSink(a, b, c));
}

std::wstring PolarEmaxText(double a, double b, double c) { return L"Emax = " + PolarGlideText(a, b, c); }

std::wstring PolarWminText(CUnitConverter& units, double a, double b, double c) {
  return L"Wmin = " + PolarMinSinkText(units, a, b, c);
}

std::wstring PolarSampleText(CUnitConverter& units, double a, double b, double c, double speed) {
  return PolarFieldText(units, EPolarField::kSpeed, L"%3.0f", speed) + L" ....... " +
         PolarFieldText(units, EPolarField::kVertSpeed, L"%.02f", PolarSinkAt(a, b, c, speed));
}
