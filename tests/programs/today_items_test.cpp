// Both programs put their item on the Today screen at start-up ("RegisterToday"),
// from the item library in their folder, and the Today screen's tap starts the
// program each item names (a stand-in takes its place).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os/registry/registry.h"
#include "tests/programs/support/wizard_run.h"
#include "wizard/settings/WizardSettings.h"

namespace {

namespace fs = std::filesystem;

class TodayItems : public mvtest::WizardRun {
 protected:
  void InstallItemLibraries() {
    for (const char* name : {"libFetchwingToday.so", "libVentoraToday.so"})
      fs::copy_file(mvtest::BinaryDir() + "/programs/today/" + name, Host(std::string("Program Files/mVentora/") + name),
                    fs::copy_options::overwrite_existing);
  }

  void RunMventoraUntilItsItem() {
    mvtest::CProgramRun run({"--root", m_root, "--headless"});
    EXPECT_TRUE(run.WaitFor("Today item", 180000)) << run.Output();
    run.Terminate();
    run.Finish();
    m_output = run.Output();
  }

  // The Today screen on the root, without registering anything itself, running the steps.
  std::string OnTheTodayScreen(const std::string& steps) {
    fs::remove(Host("ran.txt"));
    const std::string script = Host("today.script");
    std::ofstream(script) << steps;
    mvtest::CProgramRun host({"--root", m_root, "--headless", "--script", script},
                             mvtest::BinaryDir() + "/tools/today-host/today-host");
    EXPECT_EQ(host.Finish(), 0) << host.Output();
    return host.Output();
  }

  // A tap at y: what the started program wrote.
  std::string TapOnTheTodayScreen(int y) {
    m_hostOutput = OnTheTodayScreen("tap 100 " + std::to_string(y) + "\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(Host("ran.txt")) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ReadHostFile("ran.txt");
  }

  // Enabled, with Options 0 (the Today screen offers no options for it), and its library.
  bool ItemKey(const std::wstring& item, std::wstring& dll) {
    plat::RegKey key;
    uint32_t enabled = 0, options = 0;
    return key.Open(plat::RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Today\\Items\\" + item) == 0 &&
           key.QueryDword(L"Enabled", enabled) == 0 && enabled == 1 && key.QueryDword(L"Options", options) == 0 &&
           options == 0 && key.QueryString(L"DLL", dll) == 0;
  }

  std::string m_hostOutput;
};

TEST_F(TodayItems, EachProgramRegistersItsItemAndATapStartsThatProgram) {
  InstallItemLibraries();
  ASSERT_EQ(Run({"tap-key exit"}), 0) << m_output;
  EXPECT_NE(m_output.find("Today item registered"), std::string::npos) << m_output;
  RunMventoraUntilItsItem();
  EXPECT_NE(m_output.find("Today item \"Ventora Voviva\" registered"), std::string::npos) << m_output;

  std::wstring dll;
  ASSERT_TRUE(ItemKey(L"\"Fetchwing\"", dll));
  EXPECT_EQ(dll, L"\\Windows\\libFetchwingToday.so");
  ASSERT_TRUE(ItemKey(L"\"Ventora Voviva\"", dll));
  EXPECT_EQ(dll, L"\\Windows\\libVentoraToday.so");
  EXPECT_TRUE(fs::exists(Host("Windows/libVentoraToday.so")));

  // The programs' files where the registry says they are, as an installation puts them.
  for (const char* name : {"fetchwing", "mventora"})
    fs::copy_file(mvtest::BinaryDir() + "/tests/libs/today_stand_in", Host(std::string("Program Files/mVentora/") + name));
  // Stacked in the order they were registered: the wizard's item first, 20 pixels high.
  EXPECT_EQ(TapOnTheTodayScreen(10), "1 " + Host("Program Files/mVentora/fetchwing") + "\n");
  EXPECT_NE(m_hostOutput.find("2 items"), std::string::npos) << m_hostOutput;
  EXPECT_EQ(TapOnTheTodayScreen(30), "1 " + Host("Program Files/mVentora/mventora") + "\n");
}

TEST_F(TodayItems, WithoutTheLibraryOrWithRegisteringOffThereIsNoItem) {
  // No item library beside the program: nothing registered, said so.
  ASSERT_EQ(Run({"tap-key exit"}), 0) << m_output;
  EXPECT_NE(m_output.find("Today item not registered"), std::string::npos) << m_output;
  std::wstring dll;
  EXPECT_FALSE(ItemKey(L"\"Fetchwing\"", dll));

  InstallItemLibraries();
  PresetSettings([](CWizardSettings& s) { s.registerToday = false; });
  ASSERT_EQ(Run({"tap-key exit"}), 0) << m_output;
  EXPECT_FALSE(ItemKey(L"\"Fetchwing\"", dll));
  EXPECT_FALSE(fs::exists(Host("Windows/libFetchwingToday.so")));
}

}  // namespace
