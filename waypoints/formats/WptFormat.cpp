// ".wpt" files: the first line tells GEO, UTM, OziExplorer and CompeGPS apart.
#include "core/text/TextUtil.h"
#include "waypoints/load/WpFormat.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/formats/WptFormats.h"

bool ReadWpt(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring first;
  if (!reader.NextLine(first)) return false;
  if (StartsWith(first, L"$FORMATGEO", true)) {
    ReadGeoLines(reader);
    return true;
  }
  if (StartsWith(first, L"$FORMATUTM", true)) {
    ReadUtmLines(reader);
    return true;
  }
  if (StartsWith(first, L"OZIEXPLORER", true)) {
    ReadOziLines(reader);
    return true;
  }
  if (StartsWith(first, L"G ", true)) return ReadCompeGpsLines(reader, first);
  if (StartsWith(first, L"B ", true)) {
    // A "B" line may come first; the "G" line must follow it.
    std::wstring second;
    if (!reader.NextLine(second) || !StartsWith(second, L"G ", true)) return false;
    return ReadCompeGpsLines(reader, second);
  }
  count = kWpLoadUnknownWptKind;
  return false;
}
