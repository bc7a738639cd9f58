/*
 * Puts the outcome of a load into words, from the count left behind or from the numbers of the
 * lines left out. The definite counts are tested first, then the extension, and the vague last
 * message covers what remains.
 */
#include "waypoints/load/WpLoadFailure.h"

#include "waypoints/load/WpFormat.h"

std::wstring DescribeWaypointLoadFailure(const std::wstring& path, int32_t count) {
  if (count == -1) return L"the file is not there";
  if (count == kWpLoadNotText) return L"binary data, not the text file its name says";
  if (count == kWpLoadUnknownWptKind)
    return L"a .wpt file of a kind it does not read (its first line names none of GEO, UTM, OziExplorer or CompeGPS, "
           L"the kinds it reads)";
  const std::wstring extension = WpFileExtension(path);
  // The binary images are told by their size too: theirs is named below.
  const bool image = extension == L".da4" || extension == L".att";
  // Without a stream an image's size cannot be matched, so image extensions skip this test;
  // otherwise a damaged ".da4" would be called an unknown format.
  if (!image && DetectWaypointFormat(nullptr, path) == kWpFormatNone)
    return (extension.empty() ? std::wstring(L"a name without an extension") : L"\"" + extension + L"\"") +
           L" is no waypoint format it reads (.cup, .cupx, .dat, .wpt, .gpx, .da4, .att ...)";
  return L"no waypoints it can read in this " + extension + L" file (another kind of file, or damaged)";
}

std::wstring DescribeRefusedWaypointLines(const std::vector<int32_t>& lines) {
  if (lines.empty()) return {};
  std::wstring text;
  // The text is still empty only for the first number, which therefore gets no comma.
  for (int32_t line : lines) text += (text.empty() ? L"line " : L", line ") + std::to_wstring(line);
  return text + L": no position it can read";
}
