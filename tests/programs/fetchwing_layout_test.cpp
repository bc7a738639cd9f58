// The wizard's pages as the pilot sees them on a small portrait and a wide
// landscape screen: each page's controls across the screen above the soft
// keys, the keys on the screen, and the layout check whole on every page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/support/wizard_run.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

// The layout check's lines of the run: "layout NAME WxH ..." a page.
std::vector<std::string> LayoutLines(const std::string& output) {
  std::vector<std::string> lines;
  for (size_t at = output.find("layout "); at != std::string::npos; at = output.find("layout ", at + 1)) {
    if (at > 0 && output[at - 1] != '\n' && output[at - 1] != ' ') continue;
    lines.push_back(output.substr(at, output.find('\n', at) - at));
  }
  return lines;
}

class FetchwingLayout : public WizardRun {};

// Every page the pilot goes through, at both shapes of screen: the
// connection, flight list and progress of a download, then the pilot data,
// declaration task and waypoint file pages.
TEST_F(FetchwingLayout, EveryPageUsesTheScreenAtEitherShape) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"ALPHA\",,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n");
  PresetSettings([](CWizardSettings& s) { s.fileWaypoints = L"\\My Documents\\turn.cup"; });
  for (const std::string size : {"480x272", "240x320"}) {
    const int status = Run({"interface COM5:", "wait-next", "check-layout", "actions 1", "tap-key next",
                            "wait-page Downloadflight", "wait-next", "folder \\My Documents\\" + size, "select all", "check-layout", "tap-key next", "answer yes",
                            "wait-status Flights downloaded.", "check-layout", "tap-key back", "wait-page Establishingconnection",
                            "wait-next", "actions 10", "tap-key next", "wait-page UploadTasks", "check-layout", "tap-key next",
                            "wait-page Uploadflightdeclaration", "check-layout", "tap-key back", "wait-page UploadTasks", "tap-key back",
                            "wait-page Establishingconnection", "wait-next", "actions 5", "tap-key next", "check-layout", "tap-key exit"},
                           {"--size", size});
    ASSERT_EQ(status, 0) << m_output;
    const std::vector<std::string> lines = LayoutLines(m_output);
    EXPECT_EQ(lines.size(), 6u) << size << "\n" << m_output;
    for (const std::string& line : lines) EXPECT_EQ(line.substr(line.size() - 7), ": whole") << size << ": " << line;
  }
}

}  // namespace
}  // namespace mvtest
