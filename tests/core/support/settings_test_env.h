#pragma once
// A device root with a program folder and a registered application name, for
// the settings store tests.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/SettingsAppHost.h"
#include "tests/core/support/xml_test_dir.h"

namespace xmltest {

class FakeAppHost : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return m_name; }
  std::wstring m_name = L"mVentora";
};

class SettingsTest : public testing::Test {
 protected:
  static constexpr const wchar_t* kProgramFolder = L"Program Files\\mVentora\\";

  void SetUp() override;
  void TearDown() override;
  // Path of a file in the program folder, for TestDir.
  static std::wstring InProgram(const std::wstring& name) { return kProgramFolder + name; }

  TestDir m_dir{"settings"};
  FakeAppHost m_app;
};

}  // namespace xmltest
