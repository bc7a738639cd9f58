#pragma once
// Texts the outline and instrument symbols write: values in the pilot's units.
#include <string>

class CUnitConverter;

namespace mapsymbols {

// The pilot's units, or metric ones before start-up made them.
CUnitConverter& Units();
// A signed altitude without unit ("%+.0f"); "---" without a value.
std::wstring AltSigned(double metres);
// A vertical speed without unit in that format.
std::wstring VertSpeed(const wchar_t* format, double ms);
// A duration of days on one line: "h:mm" for an hour or more, else
// minutes and seconds as m'ss"; negative values lead with "-".
std::wstring DurationLine(double days);

}  // namespace mapsymbols
