// Fixed-column file of 47-character lines: name, "DD MM SS" latitude and
// "DDD MM SS" longitude with hemisphere letters, elevation in metres.
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr size_t kLineLength = 47;

}  // namespace

bool ReadGrw(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring line;
  while (reader.NextLine(line)) {
    if (line.size() != kLineLength) continue;
    const std::wstring_view name = TrimBlanks(Mid(line, 0, 16));
    if (name.empty()) continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    bool error = false;
    wp->SetName(name);
    wp->latitude = SpacedDmsColumns(reader.Units(), line, 18, 2, 2, 27, L'S', &error);
    wp->longitude = SpacedDmsColumns(reader.Units(), line, 30, 3, 2, 40, L'W', &error);
    wp->elevation = TextInt(reader.Units(), Mid(line, 43, 4), &error);
    reader.Finish(wp, !error);
  }
  return true;
}
