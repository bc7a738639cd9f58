#include "drivers/kestra/link/KestraConfigFile.h"

#include "platform/os/fs/fs.h"

namespace {

constexpr size_t kMaxConfigBytes = 1u << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

bool LoadKestraConfig(const std::wstring& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string content;
  if (plat::ReadFileContent(path, content, kMaxConfigBytes) != 0) return false;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    if (first == line.size() || line.compare(first, 2, "//") == 0) continue;
    lines.push_back(std::move(line));
  }
  return true;
}

bool SaveKestraConfig(const std::wstring& path, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  return plat::ReplaceFileContent(path, content.data(), content.size()) == 0;
}
