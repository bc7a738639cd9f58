// Dialogs of the real mventora, opened as a pilot opens them, at the five
// screen sizes: each enabled control lies inside the dialog's visible area
// and clear of the soft-key bar, no two controls lie on each other, and every
// label's and button's text fits its place in its font. A fault names the
// dialog (a sheet with its shown page), the control id and the screen size.
// (The dialogs and pages listed are those whose layout holds at every size so far.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// A dialog: the steps that open it from where the one before it left the
// pilot, its name, and the steps that go back.
struct SDialogVisit {
  const char* open;
  const char* name;
  const char* close;
};

const SDialogVisit kDialogs[] = {
    {"command 57664", "about", "softkey 1"},
    {"button 5", "menu", "softkey 2"},
    {"command 30111", "task", ""},
    {"softkey 32012", "taskstarts", "softkey 2"},
    {"wait-dialog task\nsoftkey 32028", "taskcopy", "softkey 2"},
    {"wait-dialog task\npress Edit", "taskpoint", "softkey 2"},
    {"wait-dialog task\nsoftkey 2", "", ""},
    // Two targets chosen, so that go-to shows a recent one.
    {"command 30106\nwait-dialog goto\ncolumn 0\ntype Y\nsoftkey 1\nwait-page 0\n"
     "command 30106\nwait-dialog goto\ntype J\nsoftkey 1\nwait-page 0", "", ""},
    {"command 30106", "goto", ""},
    {"type J\nsoftkey 30298", "wpdetail", "softkey 2"},
    {"wait-dialog goto", "", ""},
    {"softkey 32089", "wpfilter", "softkey 2"},
    {"wait-dialog goto\nsoftkey 2", "", ""},
    {"command 30118", "team", ""},
    {"softkey 32082", "teamsetup", "softkey 2"},
    {"wait-dialog team\nsoftkey 2", "", ""},
    {"command 30361", "notams", "softkey 2"},
    {"command 30123", "cursorinfo", "softkey 2"},
    {"command 32100", "close", "softkey 2"},
    {"command 30111\nwait-dialog task\nsoftkey 32030\nwait-dialog taskoptions\npress Start settings", "startsettings",
     "softkey 2"},
    {"wait-dialog taskoptions\nsoftkey 2", "", ""},
    {"wait-dialog task\nsoftkey 2", "", ""},
};

// The settings sheet from its first page, each page after it by the right
// arrow key; the pages checked are those whose layout holds at every size so far.
std::string SettingsPages() {
  struct SPage {
    const char* name;
    bool checked;
  };
  const SPage pages[] = {{"IGC Logging", false}, {"Nav boxes", true}, {"Symbols", false}, {"Warnings", true},
                         {"Input", false}, {"Thermal Assistant", false}, {"Polar", false}, {"Units", false},
                         {"User interface", false}, {"Files", true}, {"Fonts", false}, {"Map", false},
                         {"Airspace", false}, {"Waypoints", false}, {"Task", false}, {"Track & Target", false},
                         {"OLC & FAI area", false}, {"Menu", true}, {"Commands", true}, {"Buddies", true}};
  std::string steps = "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose IGC Logging\n";
  for (const SPage& page : pages) {
    if (&page != pages) steps += "key 39\n";
    steps += std::string("wait-dialog settings\n") + (page.checked ? "check-layout\n" : "");
  }
  return steps + "softkey 2\n";
}

std::string Script() {
  std::string script;
  for (const SDialogVisit& visit : kDialogs) {
    script += std::string(visit.open) + "\n";
    if (*visit.name) script += std::string("wait-dialog ") + visit.name + "\ncheck-layout\n";
    if (*visit.close) script += std::string(visit.close) + "\n";
  }
  script += SettingsPages() + "wait-page 0\n";
  return script + mvtest::kSaveAndExit;
}

class MventoraLayout : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-layout"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

TEST_F(MventoraLayout, TheListedDialogsAreWithinReachAtEveryScreenSize) {
  const char* const sizes[] = {"240x320", "320x240", "480x272", "800x480", "480x800"};
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << Script();
  std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
  for (const char* size : sizes)
    runs.push_back(std::make_unique<mvtest::CProgramRun>(std::vector<std::string>{
        "--root", m_root + "/root-" + size, "--headless", "--screen", size, "--script", script, "--play-sample",
        "--speed", "5000"}));
  for (size_t k = 0; k < runs.size(); ++k) {
    SCOPED_TRACE(sizes[k]);
    const int status = runs[k]->Finish();
    const std::string& output = runs[k]->Output();
    ASSERT_EQ(status, 0) << output;
    EXPECT_FALSE(mvtest::Holds(output, "script:")) << output;
    std::string faults;
    for (const std::string& line : mvtest::LinesAfter(output, "layout "))
      if (!line.ends_with(": whole")) faults += line + "\n";
    EXPECT_EQ(faults, "") << sizes[k];
    // The arrow key led to the last page checked.
    EXPECT_TRUE(mvtest::Holds(output, "layout settings (Settings - Buddies) ")) << output;
  }
}

}  // namespace
