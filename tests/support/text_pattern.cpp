#include "tests/support/text_pattern.h"

#include <regex>

namespace mvtest {
namespace {

Groups Collect(const std::smatch& m) {
  Groups out;
  for (const auto& g : m) out.push_back(g.str());
  return out;
}

}  // namespace

bool Search(const std::string& text, const std::string& pattern, Groups* groups) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return false;
  if (groups) *groups = Collect(m);
  return true;
}

bool FullMatch(const std::string& text, const std::string& pattern, Groups* groups) {
  std::smatch m;
  if (!std::regex_match(text, m, std::regex(pattern))) return false;
  if (groups) *groups = Collect(m);
  return true;
}

std::vector<Groups> FindAll(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  std::vector<Groups> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.push_back(Collect(*it));
  return out;
}

std::string ReplaceAll(const std::string& text, const std::string& pattern, const std::string& with) {
  return std::regex_replace(text, std::regex(pattern), with);
}

}  // namespace mvtest
