#pragma once
// The wizard's command line: the window or the in-memory screen, the screen
// size, a script of page actions, and the program it was started from.
#include <string>

struct SWizardOptions {
  bool help = false;
  bool headless = false;
  int width = 240;
  int height = 320;
  std::string script;       // page actions, one a line; empty: the pilot drives
  std::wstring commandLine;  // the main program passes its own path
};

// False with the reason when an option is unknown or its value bad.
bool ParseWizardOptions(int argc, char** argv, SWizardOptions& options, std::string& error);

extern const char kWizardUsage[];
// The whole --help text, with where the files go under the device root root.
std::string WizardUsageText(const std::string& root);
