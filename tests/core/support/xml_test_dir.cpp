#include "tests/core/support/xml_test_dir.h"

#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "tests/support/test_paths.h"

namespace xmltest {

TestDir::TestDir(const std::string& tag) : m_host(mvtest::MakeTempDir(tag)) {}

std::wstring TestDir::Path(const std::wstring& name) const { return plat::Utf8ToWide(m_host) + L"/" + name; }

std::string TestDir::Read(const std::wstring& name) const {
  std::ifstream in(plat::WideToUtf8(Path(name)), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TestDir::Write(const std::wstring& name, const std::string& bytes) const {
  std::ofstream(plat::WideToUtf8(Path(name)), std::ios::binary) << bytes;
}

bool TestDir::Exists(const std::wstring& name) const {
  return std::ifstream(plat::WideToUtf8(Path(name))).good();
}

}  // namespace xmltest
