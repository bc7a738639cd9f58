#include "tests/support/text_pattern.h"

#include <map>
#include <mutex>
#include <regex>

namespace mvtest {
namespace {

// A test matches the same few patterns over thousands of lines: each is
// compiled once. The cache is shared by the tests' threads under its lock.
const std::regex& Compiled(const std::string& pattern) {
  static std::mutex lock;
  static std::map<std::string, std::regex> cache;
  const std::lock_guard<std::mutex> hold(lock);
  auto it = cache.find(pattern);
  if (it == cache.end()) it = cache.emplace(pattern, std::regex(pattern)).first;
  return it->second;
}

Groups Collect(const std::smatch& m) {
  Groups out;
  for (const auto& g : m) out.push_back(g.str());
  return out;
}

}  // namespace

bool Search(const std::string& text, const std::string& pattern, Groups* groups) {
  std::smatch m;
  if (!std::regex_search(text, m, Compiled(pattern))) return false;
  if (groups) *groups = Collect(m);
  return true;
}

bool FullMatch(const std::string& text, const std::string& pattern, Groups* groups) {
  std::smatch m;
  if (!std::regex_match(text, m, Compiled(pattern))) return false;
  if (groups) *groups = Collect(m);
  return true;
}

std::vector<Groups> FindAll(const std::string& text, const std::string& pattern) {
  const std::regex& re = Compiled(pattern);
  std::vector<Groups> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.push_back(Collect(*it));
  return out;
}

std::string ReplaceAll(const std::string& text, const std::string& pattern, const std::string& with) {
  return std::regex_replace(text, Compiled(pattern), with);
}

}  // namespace mvtest
