#pragma once
// Script steps that reach mventora's commands as the pilot does: through the
// main menu on the command bar's last button.
#include <string>

namespace mvtest {

// The main menu opened from the command bar, then its item.
std::string MenuChoiceSteps(const std::string& item);
// The Menu settings page puts the action (as its action list names it) at
// the top of the main menu; the sheet is left with OK.
std::string AddToMenuSteps(const std::string& action);
// "Download last flight", which a new profile's menu lacks: added to the menu
// on its settings page, then chosen; the transfer dialog shows.
std::string OpenDownloadSteps();
// "Download last flight" chosen again from a menu that holds it.
std::string ChooseDownloadSteps();

}  // namespace mvtest
