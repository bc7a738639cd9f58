/*
 * Tests the small settings file kept beside the program: where it lies, what it looks like, and
 * that values taken over from the registry move there for good. A change must be in the file as
 * soon as its setter returns, which one test proves by killing a process right after it. Another
 * lets two threads write through one store. Results are mostly read back through a newly opened
 * store, so they come from the file and not from memory.
 */
#include "config/AppSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "core/settings/RegistryStore.h"
#include "core/settings/SettingsAppHost.h"
#include "platform/os/fs/device_root.h"
#include "tests/support/temp_device_root.h"

namespace {

class AppHost : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return L"mVentora"; }
};

class AppSettingsStore : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("Program Files/mVentora/mventora.exe", "");
    // The store derives its folder from the program's path, so this has to be set before a test
    // opens one.
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora.exe");
    SetSettingsAppHost(&m_app);
  }
  void TearDown() override {
    // The registered host is a member of this fixture, so it is withdrawn before it can go away.
    SetSettingsAppHost(nullptr);
    TempDeviceRoot::TearDown();
  }
  std::string StoreFile() const { return ReadHostFile("Program Files/mVentora/MQVGLOB.XML"); }

  AppHost m_app;
};

TEST_F(AppSettingsStore, LivesBesideTheProgramUnderGlobalMventora) {
  CAppSettingsStore store;
  ASSERT_TRUE(store.Open(L"Skarvel"));
  EXPECT_EQ(store.GetFilePath(), L"\\Program Files\\mVentora\\MQVGLOB.XML");
  EXPECT_EQ(store.GetRecoverFlag(), 0);
  EXPECT_EQ(store.GetMarkLoadingProfile(), L"");
  EXPECT_TRUE(StoreFile().empty()) << "nothing is written before the first change";
  // The file is read straight after this call with the store still open, so the text found there
  // cannot come from closing it.
  ASSERT_TRUE(store.SetRecoverFlag(CAppSettingsStore::kFlightInProgress));
  std::string file = StoreFile();
  EXPECT_NE(file.find("<GLOBAL>"), std::string::npos) << file;
  EXPECT_NE(file.find("<MVENTORA>"), std::string::npos) << file;
  EXPECT_NE(file.find("<RECOVER>1</RECOVER>"), std::string::npos) << file;

  ASSERT_TRUE(store.SetLogerFile(L"\\SDMMC\\Flights\\x", 3));
  std::wstring loger;
  int32_t ext = 0;
  store.GetLogerFile(loger, ext);
  EXPECT_EQ(loger, L"\\SDMMC\\Flights\\x");
  EXPECT_EQ(ext, 3);
  ASSERT_TRUE(store.SetLoadingMaps(L"alps.map"));
  EXPECT_EQ(store.GetLoadingMaps(), L"alps.map");
  ASSERT_TRUE(store.SetOpeningPortProfile(L"Club.xml"));
  // An empty name replaces the earlier one, which is how a mark is cleared.
  ASSERT_TRUE(store.SetOpeningPortProfile(L""));
  EXPECT_EQ(store.GetOpeningPortProfile(), L"");
}

TEST_F(AppSettingsStore, TakesOverRegistryValuesOnceAndKeepsThem) {
  {
    // The inner block ends the registry store before the settings store opens and looks for old
    // values.
    CRegistryStore reg;
    ASSERT_TRUE(reg.Open(L"Skarvel"));
    ASSERT_TRUE(reg.SetInt(L"Flags", L"Recover", 1));
    ASSERT_TRUE(reg.SetString(L"Language", L"Name", L"de_DE"));
  }
  {
    CAppSettingsStore store;
    ASSERT_TRUE(store.Open(L"Skarvel"));
    EXPECT_EQ(store.GetRecoverFlag(), 1);
    EXPECT_EQ(store.GetRecoverFlag(), 1) << "the taken-over value is kept in the file";
    EXPECT_EQ(store.GetString(L"Language", L"Name", L""), L"de_DE");
  }
  CRegistryStore reg;
  ASSERT_TRUE(reg.Open(L"Skarvel"));
  // The fallbacks come back, so the values were moved and not copied: the registry no longer has
  // them.
  EXPECT_EQ(reg.GetInt(L"Flags", L"Recover", -1), -1);
  EXPECT_EQ(reg.GetString(L"Language", L"Name", L"gone"), L"gone");
  // Nothing is left in the registry to take over, so these values can only come from the file.
  CAppSettingsStore restarted;
  ASSERT_TRUE(restarted.Open(L"Skarvel"));
  EXPECT_EQ(restarted.GetRecoverFlag(), 1);
  EXPECT_EQ(restarted.GetString(L"Language", L"Name", L""), L"de_DE");
}

TEST_F(AppSettingsStore, MarkSurvivesAProcessKilledRightAfterSettingIt) {
  // The child reports through this pipe once its settings are written. Without it the parent might
  // kill the child before there was anything to keep.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    CAppSettingsStore store;
    bool ok = store.Open(L"Skarvel") && store.SetMarkLoadingProfile(L"Competition.xml") &&
              store.SetRecoverFlag(CAppSettingsStore::kFlightInProgress);
    char verdict = ok ? 'y' : 'n';
    // _exit leaves at once, so the child never runs on into the test framework it was forked with.
    if (write(ready[1], &verdict, 1) != 1) _exit(2);
    // The child waits with its store still open. SIGKILL cannot be caught, so no destructor or
    // Close gets to write anything.
    for (;;) pause();  // killed here, in the middle of the "risky step"
  }
  // With the parent's own write end closed, the read below returns 0 if the child dies early, and
  // does not wait for ever.
  close(ready[1]);
  char verdict = 0;
  ASSERT_EQ(read(ready[0], &verdict, 1), 1);
  close(ready[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(verdict, 'y');

  CAppSettingsStore store;
  ASSERT_TRUE(store.Open(L"Skarvel"));
  EXPECT_EQ(store.GetMarkLoadingProfile(), L"Competition.xml");
  EXPECT_EQ(store.GetRecoverFlag(), CAppSettingsStore::kFlightInProgress);
}

TEST_F(AppSettingsStore, TwoThreadsSettingFlagsLoseNothing) {
  constexpr int kWrites = 40;
  CAppSettingsStore store;
  ASSERT_TRUE(store.Open(L"Skarvel"));
  // Each thread has its own 40 keys, so all 80 must survive. The recover flag and the profile name
  // are shared, and there the later write wins.
  auto writer = [&](const std::wstring& prefix) {
    for (int i = 0; i < kWrites; ++i) {
      std::wstring key = prefix + std::to_wstring(i);
      store.SetInt(L"Flags", key.c_str(), i);
      store.SetRecoverFlag(i % 3);
      store.SetOpeningPortProfile(key);
      // Reads switch the store's current section: fast, and racing without the lock.
      for (int j = 0; j < 200; ++j) store.GetString(j % 2 ? L"Flags" : L"Config", L"ConfigFile", L"");
    }
  };
  std::thread reader(writer, L"Reader");
  std::thread ui(writer, L"Ui");
  reader.join();
  ui.join();
  store.Close();

  CAppSettingsStore reopened;
  ASSERT_TRUE(reopened.Open(L"Skarvel"));
  for (const wchar_t* prefix : {L"Reader", L"Ui"})
    for (int i = 0; i < kWrites; ++i) {
      std::wstring key = prefix + std::to_wstring(i);
      EXPECT_EQ(reopened.GetInt(L"Flags", key.c_str(), -1), i) << key;
    }
  std::wstring last = reopened.GetOpeningPortProfile();
  // Each thread writes its names in order and ends with number 39, so the very last write is one
  // of these two.
  EXPECT_TRUE(last == L"Reader39" || last == L"Ui39") << last;
}

}  // namespace
