// The loaded settings applied on the real mventora: a new profile gets the
// demonstration files and the program's sounds, a moved sound file is found
// again, the double-click distance and the hardware buttons the shell names
// are taken as the profile says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Seeds a device root with registry keys and a small profile, then runs the program on it headless
// under a script and checks both its printed output and the profile it leaves behind. The test
// process and the program share nothing but the folder m_root, so everything must be written there
// before the run starts, and the profile read only after it has finished.
class MventoraLoadedSettings : public ::testing::Test {
 protected:
  void SetUp() override { m_root = fs::canonical(mvtest::MakeTempDir("mventora-loaded")).string(); }
  void TearDown() override { fs::remove_all(m_root); }
  fs::path ProfileFile() const { return fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml"; }
  std::string m_root;
};

TEST_F(MventoraLoadedSettings, TheProfileGetsItsDefaultsSoundsClickDistanceAndTheShellsButtons) {
  // The device's shell names two of its buttons.
  ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
  // Keys 40C1 and 40C2 are the ones expected further down as "hardware buttons: 1 2", each with
  // its name in the printed command page.
  for (const auto& [key, name] : {std::pair{L"40C1", L"Voice"}, std::pair{L"40C2", L"Calendar"}}) {
    plat::RegKey reg;
    ASSERT_EQ(reg.Create(plat::RegHive::LocalMachine, std::wstring(L"SOFTWARE\\Microsoft\\Shell\\Keys\\") + key), 0);
    reg.SetString(L"", L"\\Windows\\App.lnk");
    reg.SetString(L"Name", name);
  }
  fs::create_directories(ProfileFile().parent_path());
  // Each element drives one check: 9 must survive as the click width, the sound path under \Old
  // must be replaced, and the alarm sound, terrain and waypoint entries are left out so that
  // defaults fill them. The temporary stream closes at the end of the statement, before the
  // program reads the file.
  std::ofstream(ProfileFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<CONFIG>"
                                  "<VERSION><VERSION>9.45.001</VERSION></VERSION><SYSTEM><DBLCLICKX>9</DBLCLICKX>"
                                  "<SOUNDASWARNING>\\Old\\Sounds\\aswarning.wav</SOUNDASWARNING></SYSTEM>"
                                  "<COMMAND><ALTERNATEHWKEY>0</ALTERNATEHWKEY></COMMAND></CONFIG>\n";
  const std::string script = m_root + "/script.txt";
  // The closing Yes ends the program from within, so Finish can return and the profile is there to
  // compare.
  std::ofstream(script) << "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Commands\n"
                           "wait-dialog settings\nprint\nsoftkey 2\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--screen", "480x272", "--script", script});
  const int status = run.Finish();
  const std::string output = run.Output();
  ASSERT_EQ(status, 0) << output;
  // "DblClickX" as set; the height and time the system's.
  EXPECT_TRUE(mvtest::Holds(output, "double-click: 9 x 8 pixels, 500 ms")) << output;
  // ALTERNATEHWKEY is 0 in the profile, and the grab is expected in this form with that setting.
  EXPECT_TRUE(mvtest::Holds(output, "hardware buttons: 1 2 (grabbed as the shell's key association)")) << output;
  EXPECT_TRUE(mvtest::Holds(output, " Voice |")) << output;
  EXPECT_TRUE(mvtest::Holds(output, " Calendar |")) << output;

  const std::string profile = mvtest::ReadWholeFile(ProfileFile().string());
  // The newtraffic entry has no opening tag, so it matches under whatever element holds that path.
  for (const char* saved : {"<SOUNDASALARM>\\Program Files\\mVentora\\Sounds\\asalarm.wav</SOUNDASALARM>",
                            "<SOUNDASWARNING>\\Program Files\\mVentora\\Sounds\\aswarning.wav</SOUNDASWARNING>",
                            "\\Program Files\\mVentora\\Sounds\\newtraffic.wav<",
                            "<FILETERRAIN>\\My Documents\\mVentora\\demo.vtm</FILETERRAIN>",
                            "<FILEWAYPOINTS>\\My Documents\\mVentora\\demo.cup</FILEWAYPOINTS>",
                            "<DBLCLICKX>9</DBLCLICKX>", "<ALTERNATEHWKEY>0</ALTERNATEHWKEY>"})
    EXPECT_TRUE(mvtest::Holds(profile, saved)) << saved << "\n" << profile.substr(0, 3000);
  // The 8 printed above must not leak into the file, where it would look like the pilot's own
  // choice.
  EXPECT_FALSE(mvtest::Holds(profile, "DBLCLICKY")) << "the system's height is not stored";
}

}  // namespace
