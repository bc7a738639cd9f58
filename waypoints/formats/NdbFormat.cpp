// NADLERNAV4 text: a "V" line naming the format switches the reader on; "P"
// lines are points (code, latitude, longitude, elevation, attribute letters,
// -, description with a frequency in it), "H" lines are headers. A line
// ending in '\' goes on in the next one.
#include <cwctype>
#include <vector>

#include "waypoints/formats/CommaDatFormat.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

// The last "1xx.xxx" in the text: seven characters from a '1' three places
// before a point.
std::wstring_view FindFrequency(std::wstring_view text) {
  std::wstring_view found;
  for (size_t dot = text.find(L'.'); dot != std::wstring_view::npos; dot = text.find(L'.', dot + 1))
    if (dot >= 3 && text[dot - 3] == L'1') found = text.substr(dot - 3, 7);
  return found;
}

bool ParsePointLine(CUnitConverter& units, const std::wstring& line, CWpItem& wp) {
  CStrList fields;
  const int count = SplitCommaFields(fields, std::wstring(Mid(line, 2)));
  if (count == 0) return false;
  bool error = false;
  for (int i = 0; i < count && i < 7; ++i) {
    const std::wstring& f = fields.GetAt(i);
    if (f.empty()) continue;
    switch (i) {
      case 0:
        wp.SetCode(f);
        wp.SetName(f);
        break;
      case 1: wp.latitude = ParseDmsCoordinate(units, f, &error); break;
      case 2: wp.longitude = ParseDmsCoordinate(units, f, &error); break;
      case 3:
        if (f.find(L'U') == std::wstring::npos) {
          bool elevationError = false;
          const double elevation = units.ParseDistance(f, 1.0, &elevationError);
          if (!elevationError) wp.elevation = elevation;
        }
        break;
      case 4: wp.style = StyleFromAttributeLetters(f); break;
      case 6: {
        const std::wstring_view description = TrimBlanks(f);
        wp.SetDescription(description);
        const std::wstring_view frequency = FindFrequency(description);
        if (!frequency.empty()) wp.SetFrequency(frequency);
        break;
      }
    }
  }
  return !error;
}

bool IsSwitchLine(const std::wstring& line) {
  if (UpperAt(line, 0) != L'V') return false;
  std::wstring upper = line;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper.find(L"NADLERNAV4") != std::wstring::npos;
}

}  // namespace

bool ReadNdb(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::vector<std::wstring> lines;
  for (std::wstring line; reader.NextLine(line);)
    if (!line.empty()) lines.push_back(line);
  bool on = false;
  std::wstring kept;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::wstring& line = lines[n];
    if (!on) {
      on = IsSwitchLine(line);
      continue;
    }
    kept += line;  // the line, after what the lines before it carried over
    const wchar_t kind = UpperAt(kept, 0);
    if (kind != L'P' && kind != L'H') {
      kept.clear();
      continue;
    }
    if (kept.back() == L'\\' && n + 1 < lines.size()) {
      kept.pop_back();
      continue;
    }
    if (kind == L'P') {  // header lines carry nothing the points need
      CWpItem* wp = CTextWpReader::NewPoint();
      reader.Finish(wp, ParsePointLine(reader.Units(), kept, *wp));
    }
    kept.clear();
  }
  return true;
}
