/*
 * Rewrites the text of an IGC file so that its take-off and landing records match the given
 * stamps. The file is read whole and cut into views that keep their line ends; old records are
 * dropped and the rest is joined again around the new ones. The views point into the text, which
 * must stay unchanged until the output is built. File times are taken before reading and put back
 * after the replacement. An unreadable file, another recorder's file or one without fixes returns
 * before anything is written.
 */
#include "igc/postprocess/TakeoffLandingRecords.h"

#include <cctype>
#include <vector>

#include "core/lists/StrList.h"
#include "igc/FlightBase.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"

namespace {
constexpr std::string_view kHead = "LMQV::TKOFFLAND:";

// Only the line is raised to upper case, so the head must be given in upper case.
bool StartsWithNoCase(std::string_view line, std::string_view head) {
  if (line.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != head[i]) return false;
  return true;
}

// Lines with their own line ends, byte for byte.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // The line end belongs to the line, and a last line without one is kept too. No view is empty,
    // which lets the caller read line[0].
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

std::string Record(const std::wstring& takeoff, const std::wstring& landing) {
  return std::string(kHead) + "1," + plat::WideToUtf8(takeoff) + "," + plat::WideToUtf8(landing) + "\r\n";
}
}  // namespace

bool SaveFileTimes(SFileTimes& times, const std::wstring& path) {
  plat::File file;
  times.saved = file.Open(path, plat::GENERIC_READ, plat::FILE_SHARE_READ | plat::FILE_SHARE_WRITE,
                          plat::OPEN_EXISTING) == 0 &&
                file.GetTimes(&times.creation, &times.access, &times.write) == 0;
  return times.saved;
}

void RestoreFileTimes(const SFileTimes& times, const std::wstring& path) {
  if (!times.saved) return;
  plat::File file;
  if (file.Open(path, plat::GENERIC_WRITE, plat::FILE_SHARE_READ, plat::OPEN_EXISTING) == 0)
    file.SetTimes(&times.creation, &times.access, &times.write);
}

bool IsProgramIgcText(std::string_view text) { return StartsWithNoCase(text, "AXQW"); }

ETkOffLandWrite WriteTakeoffLandingRecords(const std::wstring& path, const CStrList& stamps) {
  SFileTimes times;
  SaveFileTimes(times, path);
  std::string text;
  if (plat::ReadFileContent(path, text, kIgcMaxFileSize) != 0) return ETkOffLandWrite::kUnreadable;
  if (!IsProgramIgcText(text)) return ETkOffLandWrite::kNotProgramFile;
  std::vector<std::string_view> kept;
  bool fixes = false;
  // Position in kept, not in the input, because dropped records would shift it. Only the first G
  // line sets it.
  size_t security = std::string_view::npos;
  for (std::string_view line : SplitLines(text)) {
    if (StartsWithNoCase(line, kHead)) continue;
    fixes = fixes || line[0] == 'B' || line[0] == 'b';
    if ((line[0] == 'G' || line[0] == 'g') && security == std::string_view::npos) security = kept.size();
    kept.push_back(line);
  }
  if (!fixes) return ETkOffLandWrite::kNoFixes;
  const int count = stamps.GetSize();
  std::string records = count < 2 ? std::string(kHead) + "1,,\r\n" : std::string();
  // An odd count leaves the last landing empty: three stamps give two records, the second ending
  // in a comma.
  for (int i = 0; count >= 2 && i < count; i += 2)
    records += Record(stamps.GetAt(i), i + 1 < count ? stamps.GetAt(i + 1) : std::wstring());
  std::string out;
  out.reserve(text.size() + records.size() + 2);
  for (size_t i = 0; i < kept.size(); ++i) {
    // VerifyIgcSecurityRecord refuses other lines after the first G line, so the records go in
    // just before it.
    if (i == security) out += records;
    out += kept[i];
  }
  if (security == std::string_view::npos) {
    // An unterminated last line would otherwise run into the first record.
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    out += records;
  }
  if (plat::ReplaceFileContent(path, out.data(), out.size()) != 0) return ETkOffLandWrite::kWriteFailed;
  RestoreFileTimes(times, path);
  return ETkOffLandWrite::kWritten;
}
