/*
 * Gets a host file ready for the Reader's replay: it is read whole into memory, written as a copy
 * into the device's replay folder, and the input settings are pointed at that copy. The file
 * name's extension alone decides between IGC and NMEA log, and with it the size cap, the setting
 * filled and the mode returned. The settings change only after the copy is written, so a failure
 * leaves them as they were.
 */
#include "programs/mventora/ReplayFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/io/FileSystem.h"
#include "input/InputSettings.h"
#include "igc/FlightBase.h"
#include "input/reader/ReaderThread.h"
#include "input/replay/NmeaLogSource.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/fs/host_file.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"

namespace {
constexpr const wchar_t* kReplayFolder = L"\\TMP\\Replay";

bool IsIgcName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // The unsigned char parameter keeps tolower defined for bytes above 127; "FLIGHT.IGC" gives
  // ".igc".
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".igc";
}
}  // namespace

// The whole file, read without blocking on a FIFO and without taking more
// than the cap; false with the reason.
bool ReadReplayFile(const std::string& hostFile, uint64_t cap, std::string& content, std::wstring& why) {
  int fd = -1;
  struct stat info {};
  if (const int rc = plat::OpenRegularFileForRead(hostFile, fd, info); rc != plat::kFsOk) {
    why = plat::Utf8ToWide(plat::FsErrorText(rc));
    return false;
  }
  // A file of exactly the cap passes. The shift by 20 bits turns bytes into whole MB, so 67108864
  // reads as 64.
  bool ok = uint64_t(info.st_size) <= cap;
  if (!ok) why = L"larger than " + std::to_wstring(cap >> 20) + L" MB";
  if (ok) content.resize(size_t(info.st_size));
  size_t done = 0;
  // A read may give fewer bytes than asked, or be interrupted by a signal before any arrive, so
  // the loop goes on from done towards the size taken at opening.
  while (ok && done < content.size()) {
    const ssize_t n = read(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  close(fd);
  content.resize(done);  // a file cut short while read: what was there
  return ok;
}

int32_t PrepareReplay(const std::string& hostFile, double rate) {
  const std::filesystem::path path(hostFile);
  std::string content;
  std::wstring why;
  if (!ReadReplayFile(hostFile, IsIgcName(path) ? kIgcMaxFileSize : CNmeaLogSource::kMaxLogBytes, content, why)) {
    SayError(L"the replay file " + plat::Utf8ToWide(hostFile) + L" cannot be read: " + why);
    return 0;
  }
  const std::wstring devicePath = std::wstring(kReplayFolder) + L"\\" + plat::Utf8ToWide(path.filename().string());
  CreateFolderPath(kReplayFolder);
  if (content.empty() || plat::ReplaceFileContent(devicePath, content.data(), content.size()) != plat::kFsOk) {
    SayError(L"the replay file " + plat::Utf8ToWide(hostFile) + L" is empty or cannot be copied to " + devicePath);
    return 0;
  }
  SInputSettings settings = GetInputSettings();
  const bool igc = IsIgcName(path);
  // One name is set and the other cleared, so a file name from earlier settings cannot stay beside
  // the new one.
  settings.replayFileName = igc ? devicePath : L"";
  settings.nmeaFileName = igc ? L"" : devicePath;
  settings.replayRepeat = false;
  if (rate > 0) settings.replayRate = rate;
  // A recording may be older than the receivers' week roll-over.
  settings.checkGpsDateRollover = false;
  SetInputSettings(settings);
  wchar_t pace[64];
  // The log's text has no conversion, so the rate passed along is ignored there.
  std::swprintf(pace, 64, igc ? L"%g times real time" : L"its own pace", settings.replayRate);
  Say(L"replaying " + plat::Utf8ToWide(hostFile) + L" at " + pace);
  return igc ? reader::kIgcReplay : reader::kNmeaReplay;
}
