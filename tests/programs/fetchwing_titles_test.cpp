// The window's title bar names the wizard's page the pilot is on, as the
// handheld's navigation bar did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/wizard_run.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

class FetchwingTitles : public WizardRun {};

TEST_F(FetchwingTitles, TheTitleBarNamesEachPage) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"ALPHA\",,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n");
  PresetSettings([](CWizardSettings& s) { s.fileWaypoints = L"\\My Documents\\turn.cup"; });
  ASSERT_EQ(Run({"interface COM5:", "wait-next", "title", "actions 10", "next", "wait-page UploadTasks", "title", "next",
                 "wait-page Uploadflightdeclaration", "title", "exit"}),
            0)
      << m_output;
  EXPECT_EQ(LinesAfter(m_output, "title: "),
            (std::vector<std::string>{"Establishing connection", "Pilot data", "Declaration task"}))
      << m_output;
}

}  // namespace
}  // namespace mvtest
