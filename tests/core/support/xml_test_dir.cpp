/*
 * Gives a test its own temporary host directory and makes it the device root. Code under test
 * opens a file by the device path from Path, while Read, Write and Exists reach the same file
 * through Host.
 */
#include "tests/core/support/xml_test_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "tests/support/test_paths.h"

namespace xmltest {

// The temp directory must already exist here, since canonical throws on a missing path.
TestDir::TestDir(const std::string& tag)
    : m_host(std::filesystem::canonical(mvtest::MakeTempDir(tag)).string()) {
  plat::SetDeviceRoot(m_host);
}

TestDir::~TestDir() { std::filesystem::remove_all(m_host); }

std::wstring TestDir::Path(const std::wstring& name) const { return L"\\" + name; }

std::string TestDir::Host(const std::wstring& name) const {
  std::string rel = plat::WideToUtf8(name);
  for (char& c : rel)
    if (c == '\\') c = '/';
  return m_host + "/" + rel;
}

std::string TestDir::Read(const std::wstring& name) const {
  // Binary mode keeps line endings untouched. A missing file reads as an empty string, so use
  // Exists to tell the two apart.
  std::ifstream in(Host(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TestDir::Write(const std::wstring& name, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(Host(name)).parent_path());
  std::ofstream(Host(name), std::ios::binary) << bytes;
}

bool TestDir::Exists(const std::wstring& name) const { return std::filesystem::exists(Host(name)); }

}  // namespace xmltest
