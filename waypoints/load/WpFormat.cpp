/*
 * Tells a waypoint file's format from its path and, for the binary images, its exact byte size.
 * The lower-cased extension is looked up in one ordered table where the first fitting row wins,
 * and a comma ".dat" becomes WinPilot when the task file lies beside it. The format found decides
 * which reader runs and whether the loader first checks the file for binary data.
 */
#include "waypoints/load/WpFormat.h"

#include <cwctype>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/io/StrmUtil.h"
#include "waypoints/binary/WpBinaryImage.h"

namespace {

struct FormatByName {
  const wchar_t* extension;
  int32_t format;
  uint32_t size;  // 0: any size
};

// The binary images come first: the same extension with another size is no
// image of theirs.
constexpr FormatByName kFormats[] = {
    {L".da4", kWpFormatDa4, kDa4ImageSize},       {L".cup", kWpFormatCup, 0},
    {L".cupx", kWpFormatCupx, 0},                 {L".att", kWpFormatAtt12300, kAtt12300Size},
    {L".att", kWpFormatAtt12400, kAtt12400Size},  {L".att", kWpFormatAtt12000, kAtt12000Size},
    {L".wpz", kWpFormatWpz, 0},                   {L".dat", kWpFormatCommaDat, 0},
    {L".dbt", kWpFormatDbt, 0},                   {L".ndb", kWpFormatNdb, 0},
    {L".cdb", kWpFormatCdb, 0},                   {L".wht", kWpFormatWht, 0},
    {L".grw", kWpFormatGrw, 0},                   {L".wpt", kWpFormatWpt, 0},
    {L".gpx", kWpFormatGpx, 0},
};

}  // namespace

std::wstring WpFileExtension(const std::wstring& path) {
  const size_t dot = path.rfind(L'.');
  const size_t separator = path.find_last_of(L"\\:");
  // A dot in a folder name is no extension: in "C:\my.dir\points" the last dot stands before the
  // last separator, so the result is empty.
  if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator)) return {};
  std::wstring extension = path.substr(dot);
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return extension;
}

std::wstring WinPilotTaskPath(const std::wstring& path) { return GetFolderPart(path) + L"winpilot.tsk"; }

int32_t DetectWaypointFormat(CStrm* stream, const std::wstring& path) {
  const std::wstring extension = WpFileExtension(path);
  const uint32_t size = GetStreamSize(stream);
  for (const FormatByName& entry : kFormats) {
    // A row of the wrong size is passed over, not a failure, so an ".att" file is tried against
    // all three sizes before it ends as not recognised.
    if (extension != entry.extension || (entry.size != 0 && entry.size != size)) continue;
    if (entry.format == kWpFormatCommaDat && FileExists(WinPilotTaskPath(path))) return kWpFormatWinPilot;
    return entry.format;
  }
  return kWpFormatNone;
}

// The default is text, so a new binary format must be listed here or its files are turned away as
// binary data before their reader runs.
bool IsTextWaypointFormat(int32_t format) {
  switch (format) {
    case kWpFormatNone:
    case kWpFormatCupx:
    case kWpFormatDa4:
    case kWpFormatAtt12000:
    case kWpFormatAtt12300:
    case kWpFormatAtt12400: return false;
    default: return true;
  }
}
