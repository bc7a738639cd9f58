// A driver library's settings file that cannot be written: the pilot is told
// in a box, not only the library's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

class FetchwingDriverSettings : public WizardRun {};

// A folder holds the file's name. The D recorder's library writes its clock
// setting back as it ends: when the libraries are listed before the wizard's
// frame is up (told once it is), and when the wizard ends.
TEST_F(FetchwingDriverSettings, ASettingsFileThatCannotBeSavedIsTold) {
  fs::copy_file(BinaryDir() + "/drivers/dolvin/libDolvin.so", Host("Program Files/mVentora/libDolvin.so"));
  fs::create_directories(Host("Program Files/mVentora/DLLCFG.XML/kept"));
  const std::unique_ptr<CProgramRun> run = Start({"answer ok", "tap-key exit", "answer ok"});
  const std::string told = "message: CVtxXmlDoc::Save error - \\Program Files\\mVentora\\DLLCFG.XML\n";
  ASSERT_TRUE(run->WaitFor(told, 60000)) << run->Output();
  ASSERT_TRUE(run->WaitFor(told, 60000, run->Output().find(told) + told.size())) << run->Output();
  EXPECT_EQ(run->Finish(), 0) << run->Output();
}

}  // namespace
}  // namespace mvtest
