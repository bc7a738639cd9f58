#pragma once
// Every value of a settings object as "group.key=value" lines, so a changed
// default or an incomplete copy shows as a line-by-line difference.
#include <string>
#include <vector>

class CSettings;
class CMapPage;

namespace mvtest {
std::vector<std::string> DumpSettings(const CSettings& settings);
std::vector<std::string> DumpPage(const CMapPage& page, const std::string& prefix);
// Lines of a and b that differ, as "-a" / "+b" pairs, at most limit of them.
std::string DiffLines(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t limit = 40);
}  // namespace mvtest
