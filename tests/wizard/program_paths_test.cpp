// Where the wizard logs, and what it may start when it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/fs/device_root.h"
#include "tests/support/temp_device_root.h"
#include "wizard/app/ProgramPaths.h"

namespace mvtest {
namespace {

// Checks where the log goes and which command line may be started at exit, on a temporary device
// root. Both depend on the program file path, which is global to the process, so the fixture sets
// a known one and restores the old one afterwards.
class ProgramPaths : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    m_saved = plat::GetProgramFile();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\fetchwing");
  }
  void TearDown() override {
    plat::SetProgramFile(m_saved);
    TempDeviceRoot::TearDown();
  }
  std::wstring m_saved;
};

TEST_F(ProgramPaths, TheLogGoesBesideTheProgramFolderWhenThereIsATmpFolder) {
  EXPECT_EQ(WizardLogPath(L"\\TMP\\FWCLOG.TXT"), L"\\TMP\\FWCLOG.TXT");
  // The program lies in \Program Files\mVentora, so Tmp is looked for one level up; the log keeps
  // its file name.
  std::filesystem::create_directories(Host("Program Files/Tmp"));
  EXPECT_EQ(WizardLogPath(L"\\TMP\\FWCLOG.TXT"), L"\\Program Files\\Tmp\\FWCLOG.TXT");
}

TEST_F(ProgramPaths, OnlyTheMainProgramIsStartedAtExit) {
  const std::wstring main = MainProgramPath();
  EXPECT_EQ(main, L"\\Program Files\\mVentora\\mventora");
  EXPECT_FALSE(CommandLineNamesMainProgram(main, main)) << "not installed";
  MakeHostFile("Program Files/mVentora/mventora", "#!/bin/sh\n");
  // This file exists, so its refusal below is due to its name and not to its absence.
  MakeHostFile("My Documents/evil.sh", "#!/bin/sh\n");
  // Quotes, outer blanks and letter case make no difference; an added argument does.
  const std::pair<std::wstring, bool> cases[] = {
      {main, true},
      {L"\"" + main + L"\"", true},
      {L"  \\PROGRAM FILES\\mventora\\MVENTORA ", true},
      {L"", false},
      {L"\\My Documents\\evil.sh", false},
      {main + L" --replay x.igc", false},
      {L"\\Program Files\\mVentora", false},
  };
  for (const auto& [line, started] : cases)
    EXPECT_EQ(CommandLineNamesMainProgram(line, main), started) << std::string(line.begin(), line.end());
}

}  // namespace
}  // namespace mvtest
