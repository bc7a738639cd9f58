#pragma once
// A fresh device root for one test's XML files: handheld paths for the XML
// layer, raw bytes for checking and preparing files.
#include <string>

namespace xmltest {

class TestDir {
 public:
  explicit TestDir(const std::string& tag);
  ~TestDir();
  // "\name" under the device root.
  std::wstring Path(const std::wstring& name) const;
  std::string Read(const std::wstring& name) const;
  void Write(const std::wstring& name, const std::string& bytes) const;
  bool Exists(const std::wstring& name) const;
  const std::string& HostRoot() const { return m_host; }

 private:
  std::string Host(const std::wstring& name) const;

  std::string m_host;
};

}  // namespace xmltest
