#pragma once
// Regular expressions for tests, compiled in one file: <regex> costs every file
// that includes it half a minute of compiling under the sanitizers.
#include <string>
#include <vector>

namespace mvtest {

// The whole match first, then the groups (empty text for a group that took no part).
using Groups = std::vector<std::string>;

// ECMAScript patterns. Search finds the first match anywhere in the text,
// FullMatch only one that spans the whole text.
bool Search(const std::string& text, const std::string& pattern, Groups* groups = nullptr);
bool FullMatch(const std::string& text, const std::string& pattern, Groups* groups = nullptr);
// Every match, left to right, not overlapping.
std::vector<Groups> FindAll(const std::string& text, const std::string& pattern);
std::string ReplaceAll(const std::string& text, const std::string& pattern, const std::string& with);

}  // namespace mvtest
