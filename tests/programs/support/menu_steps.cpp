/*
 * Builds script text in which every step ends with a newline, so one function's steps can be put
 * directly before another's.
 */
#include "tests/programs/support/menu_steps.h"

namespace mvtest {

std::string MenuChoiceSteps(const std::string& item) { return "button 5\nwait-dialog menu\nchoose " + item + "\n"; }

std::string AddToMenuSteps(const std::string& action) {
  return MenuChoiceSteps("Settings") + "wait-dialog menu\nchoose Menu\nwait-dialog settings\npress Insert\npress Edit...\n"
         "wait-dialog action\ntap-row 1061 " + action + "\nsoftkey 1\nwait-dialog settings\nsoftkey 1\nwait-page 0\n";
}

std::string ChooseDownloadSteps() { return MenuChoiceSteps("Download last flight") + "wait-dialog device transfer\n"; }

// The menu opens twice: first for Settings, to add the action, then again to choose it.
std::string OpenDownloadSteps() { return "wait-drivers\n" + AddToMenuSteps("Download last flight") + ChooseDownloadSteps(); }

}  // namespace mvtest
