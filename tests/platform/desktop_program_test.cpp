// The desktop's Bluetooth manager: found only by its known names, only in the
// absolute folders of PATH and only as an executable file, the preferred one
// first; started directly with its fixed arguments.
#include "platform/os/system/desktop_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

class DesktopProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = mvtest::MakeTempDir("desktop-program"); }
  void TearDown() override { fs::remove_all(m_dir); }
  // A program in folder (made under the test's folder) that writes its
  // arguments into the marker file.
  std::string Folder(const std::string& name) {
    fs::create_directories(m_dir + "/" + name);
    return m_dir + "/" + name;
  }
  void Program(const std::string& folder, const std::string& name, bool executable = true) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "#!/bin/sh\necho \"" << name << " $*\" > '" << Marker() << "'\n";
    chmod(path.c_str(), executable ? 0755 : 0644);
  }
  std::string Marker() const { return m_dir + "/marker"; }

  std::string m_dir;
};

TEST_F(DesktopProgramTest, TheBluetoothManagerIsTheFirstKnownExecutableInTheAbsoluteFoldersOfPath) {
  const std::string a = Folder("a"), b = Folder("b"), none = Folder("none");
  Program(a, "blueberry");
  Program(a, "gnome-control-center");
  Program(b, "blueman-manager");
  Program(none, "blueman-manager", false);  // not executable
  fs::create_directories(none + "/blueberry");  // a folder
  Program(none, "bluetoothctl");  // not a manager of the list

  struct Case {
    std::string path;
    std::string found;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", "", {}},
      {none, "", {}},
      {none + ":" + a, a + "/blueberry", {}},
      {a + ":" + b, b + "/blueman-manager", {}},  // preferred, though later on PATH
      {":" + a + "::", a + "/blueberry", {}},
  };
  for (const Case& c : cases) {
    const plat::DesktopProgram found = plat::FindBluetoothManager(c.path.c_str());
    EXPECT_EQ(found.path, c.found) << c.path;
    EXPECT_EQ(found.arguments, c.arguments) << c.path;
  }
  fs::remove(a + "/blueberry");
  const plat::DesktopProgram gnome = plat::FindBluetoothManager(a.c_str());
  EXPECT_EQ(gnome.path, a + "/gnome-control-center");
  EXPECT_EQ(gnome.arguments, std::vector<std::string>{"bluetooth"});
  EXPECT_TRUE(plat::FindBluetoothManager(nullptr).path.empty());
}

// A relative folder of PATH (the working folder) is never searched.
TEST_F(DesktopProgramTest, RelativeFoldersOfPathAreNotSearched) {
  const std::string here = Folder("here");
  Program(here, "blueman-manager");
  const fs::path before = fs::current_path();
  fs::current_path(m_dir);
  for (const char* path : {"here", "./here", "here:."}) EXPECT_TRUE(plat::FindBluetoothManager(path).path.empty()) << path;
  fs::current_path(before);
}

TEST_F(DesktopProgramTest, TheProgramStartsWithItsOwnArguments) {
  const std::string a = Folder("a");
  Program(a, "gnome-control-center");
  ASSERT_EQ(plat::StartDesktopProgram(plat::FindBluetoothManager(a.c_str())), 0);
  // The program runs on its own: wait for what it writes.
  std::string written;
  for (int i = 0; i < 3000 && written.find('\n') == std::string::npos; ++i) {
    std::ifstream marker(Marker());
    std::getline(marker, written, '\0');
    if (written.find('\n') == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(written, "gnome-control-center bluetooth\n");
  EXPECT_NE(plat::StartDesktopProgram({}), 0);
  EXPECT_NE(plat::StartDesktopProgram({"relative/blueman-manager", {}}), 0);
}

}  // namespace
