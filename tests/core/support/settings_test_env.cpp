/*
 * Writes an empty program file and registers m_app as settings host; TearDown clears that pointer
 * before m_app is destroyed.
 */
#include "tests/core/support/settings_test_env.h"

#include "platform/os/fs/device_root.h"

namespace xmltest {

void SettingsTest::SetUp() {
  m_dir.Write(InProgram(L"mventora.exe"), "");
  plat::SetProgramFile(L"\\" + InProgram(L"mventora.exe"));
  SetSettingsAppHost(&m_app);
}

void SettingsTest::TearDown() { SetSettingsAppHost(nullptr); }

}  // namespace xmltest
