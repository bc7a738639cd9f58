// ".wpt" files: the first line tells GEO, UTM, OziExplorer and CompeGPS apart.
#include <cwctype>

#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/formats/WptFormats.h"

namespace {

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

bool StartsWith(const std::wstring& text, std::wstring_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

bool ReadWpt(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring first;
  if (!reader.NextLine(first)) return false;
  const std::wstring upper = Upper(first);
  if (StartsWith(upper, L"$FORMATGEO")) {
    ReadGeoLines(reader);
    return true;
  }
  if (StartsWith(upper, L"$FORMATUTM")) {
    ReadUtmLines(reader);
    return true;
  }
  if (StartsWith(upper, L"OZIEXPLORER")) {
    ReadOziLines(reader);
    return true;
  }
  if (StartsWith(upper, L"G ")) return ReadCompeGpsLines(reader, first);
  if (StartsWith(upper, L"B ")) {
    // A "B" line may come first; the "G" line must follow it.
    std::wstring second;
    if (!reader.NextLine(second) || !StartsWith(Upper(second), L"G ")) return false;
    return ReadCompeGpsLines(reader, second);
  }
  return false;
}
