// A device root without driver libraries of its own: both programs use those
// of their own installation (beside the program, or the installed library
// folder "lib/mventora"), and with none anywhere they say where they looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/menu_steps.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using mvtest::Holds;

// The program put into prefix/bin (linked when it can be), with the Norvik
// library in the folder given ("" for none); the copy's path.
std::string Install(const fs::path& prefix, const std::string& program, const std::string& libraryFolder) {
  // The program is placed in a folder of its own because the search starts from where it lies; run
  // from the build folder, it could find the libraries there.
  fs::create_directories(prefix / "bin");
  const fs::path copy = prefix / "bin" / fs::path(program).filename();
  std::error_code linked;
  fs::create_hard_link(program, copy, linked);
  // A hard link can fail, for example across file systems. The error code keeps that from
  // throwing, and a real copy takes its place.
  if (linked) fs::copy_file(program, copy);
  if (!libraryFolder.empty()) {
    fs::create_directories(prefix / libraryFolder);
    fs::copy_file(mvtest::BinaryDir() + "/drivers/norvik/libNorvik.so", prefix / libraryFolder / "libNorvik.so");
  }
  return copy.string();
}

// The description also names the folder of the layout, so it must be unique: a second install into
// the same folder would find the program already there and copy_file would throw.
struct SLayout {
  const char* what;
  const char* libraryFolder;  // "" : no library anywhere
};
const SLayout kLayouts[] = {{"beside the program", "bin"}, {"installed", "lib/mventora"}, {"none", ""}};

class DriverFolders : public ::testing::Test {
 protected:
  // Each test gets a new folder, which holds the installations, scripts and device roots and is
  // removed with everything in it afterwards.
  void SetUp() override { m_folder = mvtest::MakeTempDir("driver-folders"); }
  void TearDown() override { fs::remove_all(m_folder); }
  // The library as the programs name it when found.
  std::string FoundLibrary(const SLayout& layout, const fs::path& prefix) const {
    // Resolves links in the path, so that a temporary folder reached through a link still matches
    // the path the programs print.
    return fs::weakly_canonical(prefix / layout.libraryFolder).string() + "/libNorvik.so";
  }
  std::string m_folder;
};

TEST_F(DriverFolders, MventoraListsTheLibrariesOfItsInstallationOrSaysWhereItLooked) {
  // The installed copy has no data folder beside it, so the one next to the built program is
  // passed explicitly.
  const std::string data = (fs::path(mvtest::MventoraPath()).parent_path() / "data").string();
  for (const SLayout& layout : kLayouts) {
    const fs::path prefix = fs::path(m_folder) / "mventora" / layout.what;
    const std::string program = Install(prefix, mvtest::MventoraPath(), layout.libraryFolder);
    // With a library found the dialog is not opened: it would connect to it.
    const bool found = *layout.libraryFolder != 0;
    const std::string script = (prefix / "script.txt").string();
    // With a library present the script only waits for the driver list. Without one it opens the
    // download dialog, prints it and leaves it by a softkey, so that the message in the dialog
    // reaches the output. Both ways end with the same closing steps.
    std::ofstream(script) << (found ? "wait-drivers\n" : mvtest::OpenDownloadSteps() + "print\nsoftkey 1\n")
                          << mvtest::kSaveAndExit;
    // The root lies inside the layout's own folder and gets no driver library from the test, so
    // anything found comes from the installation.
    mvtest::CProgramRun run(
        {"--root", (prefix / "root").string(), "--data", data, "--headless", "--simulator", "--script", script}, program);
    EXPECT_EQ(run.Finish(), 0) << layout.what << "\n" << run.Output();
    const std::string& output = run.Output();
    if (found) {
      EXPECT_TRUE(Holds(output, "driver libraries: 1 listed")) << layout.what << "\n" << output;
      EXPECT_TRUE(Holds(output, "driver library " + FoundLibrary(layout, prefix) + ": ")) << layout.what << "\n" << output;
    } else {
      // The message names the program folder on the device first and then the real folder of the
      // program, with a slash at its end. The line break added in the check below makes sure that
      // nothing follows it.
      const std::string said =
          "No driver library found in \\Program Files\\mVentora\\, " + fs::weakly_canonical(prefix / "bin").string() + "/";
      EXPECT_TRUE(Holds(output, "driver libraries: 0 listed")) << output;
      EXPECT_TRUE(Holds(output, "dialog device transfer\n")) << output;
      EXPECT_TRUE(Holds(output, "  " + said + "\n")) << "the dialog says where\n" << output;
    }
  }
}

// Unlike the test above, one script serves all layouts: the page is printed whether or not a
// library was found, and shows either the device types or the message.
TEST_F(DriverFolders, FetchwingListsTheLibrariesOfItsInstallationOrSaysWhereItLooked) {
  for (const SLayout& layout : kLayouts) {
    const fs::path prefix = fs::path(m_folder) / "fetchwing" / layout.what;
    const std::string program = Install(prefix, mvtest::FetchwingPath(), layout.libraryFolder);
    const std::string script = (prefix / "script.txt").string();
    std::ofstream(script) << "wait-page Establishingconnection\nprint\nexit\n";
    mvtest::CProgramRun run({"--root", (prefix / "root").string(), "--headless", "--script", script}, program);
    EXPECT_EQ(run.Finish(), 0) << layout.what << "\n" << run.Output();
    const std::string& output = run.Output();
    if (*layout.libraryFolder != 0) {
      // The line break belongs to the expected text; without it a count of 10 would match as well.
      EXPECT_TRUE(Holds(output, "driver libraries: 1\n")) << layout.what << "\n" << output;
      // The device types come from the library itself, so this line shows that it was loaded and
      // not merely found.
      EXPECT_TRUE(Holds(output, "  Device type\n  Colibri,LX20,")) << layout.what << "\n" << output;
    } else {
      const std::string said =
          "No driver library found in \\Program Files\\mVentora\\, " + fs::weakly_canonical(prefix / "bin").string() + "/";
      EXPECT_TRUE(Holds(output, "driver libraries: 0\n")) << output;
      EXPECT_TRUE(Holds(output, said + "\n")) << "the page says where\n" << output;
    }
  }
}

}  // namespace
