#pragma once
// A fresh folder for one test's XML files, addressed the way the XML layer
// takes paths, with raw byte access for checking and preparing files.
#include <string>

namespace xmltest {

class TestDir {
 public:
  explicit TestDir(const std::string& tag);
  std::wstring Path(const std::wstring& name) const;
  std::string Read(const std::wstring& name) const;
  void Write(const std::wstring& name, const std::string& bytes) const;
  bool Exists(const std::wstring& name) const;

 private:
  std::string m_host;
};

}  // namespace xmltest
