// NMEA logs and map files: read as the replay and the map read them.
#include <algorithm>
#include <string>

#include "input/fix/StampedValues.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/SentenceDispatch.h"
#include "platform/os/fs/fs.h"
#include "terrain/Terrain.h"
#include "tools/mvload/LoadKinds.h"

// Holds the whole file in memory and walks it line by line. Only a failed read returns false; a
// readable file without one valid sentence still loads, with zero counts.
bool LoadNmeaFile(const std::wstring& devicePath, LoadCounts& counts) {
  std::string bytes;
  const int result = plat::ReadFileContent(devicePath, bytes, std::string::npos);
  if (result != plat::kFsOk) {
    counts = {{"error", result}};
    return false;
  }
  CNmeaSentence sentence;
  CStampedValues values;
  long long lines = 0, sentences = 0, badChecksums = 0, positions = 0;
  for (size_t from = 0; from < bytes.size();) {
    size_t end = bytes.find('\n', from);
    // The end lies one past the newline, or at the end of the data for a last line without one:
    // "A\nB" gives 0 to 2, then 2 to 3.
    end = end == std::string::npos ? bytes.size() : end + 1;
    // The extra character keeps an overlong line over the limit; clamped to kMaxLength itself, it
    // would look like one of permitted length.
    const size_t length = std::min<size_t>(end - from, CNmeaSentence::kMaxLength + 1);
    const char* line = bytes.data() + from;
    // Advanced before the checks below, since their continue would otherwise repeat the same line
    // for ever.
    from = end;
    ++lines;
    // Too long or of no known name: not a sentence the program reads.
    if (!sentence.Set(line, int(length))) continue;
    if (!sentence.CheckChecksum()) {
      ++badChecksums;
      continue;
    }
    ++sentences;
    const int32_t type = DispatchNmeaSentence(values, sentence);
    if (type == nmea::kRmc || type == nmea::kGga) ++positions;
  }
  counts = {{"lines", lines}, {"sentences", sentences}, {"position sentences", positions},
            {"bad checksums", badChecksums}};
  return true;
}

bool LoadMapFile(const std::wstring& devicePath, LoadCounts& counts) {
  CTerrain terrain;
  int error = 0;
  const bool opened = terrain.Open(devicePath, &error);
  counts = {{"tiles", opened ? terrain.GetTileCount(nullptr) : 0}};
  if (!opened) counts.emplace_back("error", error);
  return opened;
}
