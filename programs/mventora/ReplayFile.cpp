#include "programs/mventora/ReplayFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/io/FileSystem.h"
#include "input/InputSettings.h"
#include "input/reader/ReaderThread.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"

namespace {
constexpr const wchar_t* kReplayFolder = L"\\TMP\\Replay";

bool IsIgcName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".igc";
}
}  // namespace

int32_t PrepareReplay(const std::string& hostFile, double rate) {
  std::ifstream in(hostFile, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    SayError(L"the replay file " + plat::Utf8ToWide(hostFile) + L" cannot be read");
    return 0;
  }
  const std::filesystem::path path(hostFile);
  const std::wstring devicePath = std::wstring(kReplayFolder) + L"\\" + plat::Utf8ToWide(path.filename().string());
  CreateFolderPath(kReplayFolder);
  if (content.empty() || plat::ReplaceFileContent(devicePath, content.data(), content.size()) != plat::kFsOk) {
    SayError(L"the replay file " + plat::Utf8ToWide(hostFile) + L" is empty or cannot be copied to " + devicePath);
    return 0;
  }
  SInputSettings settings = GetInputSettings();
  const bool igc = IsIgcName(path);
  settings.replayFileName = igc ? devicePath : L"";
  settings.nmeaFileName = igc ? L"" : devicePath;
  settings.replayRepeat = false;
  if (rate > 0) settings.replayRate = rate;
  // A recording may be older than the receivers' week roll-over.
  settings.checkGpsDateRollover = false;
  SetInputSettings(settings);
  wchar_t pace[64];
  std::swprintf(pace, 64, igc ? L"%g times real time" : L"its own pace", settings.replayRate);
  Say(L"replaying " + plat::Utf8ToWide(hostFile) + L" at " + pace);
  return igc ? reader::kIgcReplay : reader::kNmeaReplay;
}
