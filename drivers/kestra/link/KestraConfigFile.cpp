/*
 * Converts between the configuration file's text and a list of command lines, and reads a
 * declaration out of such a list. Loading splits the text and drops blank lines and comments;
 * saving joins the lines again. The declaration is found by searching each line for known command
 * prefixes, so other commands are passed over.
 */
#include "drivers/kestra/link/KestraConfigFile.h"

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/kestra/link/KestraPilotKeys.h"
#include "drivers/kestra/link/KestraPointText.h"
#include "platform/os/fs/fs.h"

namespace {

constexpr size_t kMaxConfigBytes = 1u << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

bool LoadKestraConfig(const std::wstring& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string content;
  // The list was cleared before, so a failed read leaves it empty.
  if (plat::ReadFileContent(path, content, kMaxConfigBytes) != 0) return false;
  lines = SplitKestraConfig(content);
  return true;
}

std::vector<std::string> SplitKestraConfig(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // A last line without a line feed still counts; start then becomes size + 1 and ends the loop.
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    // Leading blanks are skipped for this test only. "a", "", " // x", " b" gives "a" and " b",
    // the blank before b kept.
    if (first == line.size() || line.compare(first, 2, "//") == 0) continue;
    lines.push_back(std::move(line));
  }
  return lines;
}

bool SaveKestraConfig(const std::wstring& path, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  return plat::ReplaceFileContent(path, content.data(), content.size()) == 0;
}

void ReadKestraDeclaration(const std::vector<std::string>& lines, CDrvDeclaration& declaration) {
  std::vector<CDrvTaskPoint> inner;
  for (const std::string& raw : lines) {
    size_t first = 0;
    while (first < raw.size() && (raw[first] == ' ' || raw[first] == '\t')) ++first;
    const std::string line = raw.substr(first);
    bool pilotLine = false;
    for (const kestra::SPilotKey& k : kestra::kPilotKeys) {
      const std::string prefix = std::string("$PFLAC,S,") + k.key + ",";
      const size_t at = line.find(prefix);
      if (at == std::string::npos) continue;
      // The key table names the member to fill. A key without a line leaves its member as it was,
      // and of two lines with the same key the later wins.
      declaration.*k.text = Cp1252ToWide(line.substr(at + prefix.size()));
      pilotLine = true;
      break;
    }
    if (pilotLine) continue;
    const size_t at = line.find("$PFLAC,S,ADDWP,");
    if (at == std::string::npos || line.find("$PFLAC,S,NEWTASK,") != std::string::npos) continue;
    CDrvTaskPoint point;
    std::string name;
    // 15 is the length of "$PFLAC,S,ADDWP,". A point that cannot be parsed is left out.
    if (!ParseKestraPoint(line.substr(at + 15), point.latitude, point.longitude, &name)) continue;
    point.name = Cp1252ToWide(name);
    inner.push_back(point);
  }
  declaration.points.clear();
  // Two or more points already include both ends. A single point P becomes empty, P, empty; no
  // point at all becomes two empty ends.
  if (inner.size() > 1) {
    declaration.points = inner;
  } else {
    // One point is a task point without take-off and landing.
    declaration.points.push_back(CDrvTaskPoint());
    declaration.points.insert(declaration.points.end(), inner.begin(), inner.end());
    declaration.points.push_back(CDrvTaskPoint());
  }
}
