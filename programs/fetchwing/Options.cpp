/*
 * Turns the command line into SWizardOptions and builds the help text. Arguments are read from
 * left to right, and options may stand before or after the program name. Parsing stops at the
 * first bad argument with the reason in error, and what was read before it stays set.
 */
#include "programs/fetchwing/Options.h"

#include <cstdio>
#include <cstring>

#include "platform/os/text/text.h"
#include "programs/fetchwing/WizardSteps.h"
#include "programs/mventora/application/DeviceRootHelp.h"

const char kWizardUsage[] =
    "usage: fetchwing [--root DIR] [--headless] [--size 240x320|480x640] [--script FILE] [PROGRAM]\n"
    "  --root DIR      the device root (below)\n"
    "  --headless      keep the screen in memory, no window\n"
    "  --size WxH      the screen in pixels, 240x320 to 1024x1024\n"
    "  --script FILE   page actions, one a line (below)\n"
    "  PROGRAM         the main program that started the wizard, started again at its end\n";

namespace {

constexpr const char* kSizeTakes = "WIDTHxHEIGHT in pixels, each 240 to 1024, such as 240x320 or 480x640";

bool ParseSize(const char* text, int& width, int& height) {
  int w = 0, h = 0;
  char tail = 0;
  // The extra %c catches trailing text: "240x320" converts 2 items, "240x320a" 3 and "240" only 1.
  if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
  if (w < 240 || h < 240 || w > 1024 || h > 1024) return false;
  // Written only after both checks, so a refused size leaves the caller's values as they were.
  width = w;
  height = h;
  return true;
}

}  // namespace

bool ParseWizardOptions(int argc, char** argv, SWizardOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool valued = !std::strcmp(arg, "--size") || !std::strcmp(arg, "--script");
    // Checked before the branches below, so their ++i stays inside argv.
    if (valued && i + 1 >= argc) {
      error = std::string(arg) + " needs " + (!std::strcmp(arg, "--size") ? kSizeTakes : "a file of page actions");
      return false;
    }
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      // Parsing goes on after help, so a bad argument later in the line still makes the result
      // false.
      options.help = true;
    } else if (!std::strcmp(arg, "--headless")) {
      options.headless = true;
    } else if (!std::strcmp(arg, "--size")) {
      if (!ParseSize(argv[++i], options.width, options.height)) {
        // i was advanced in the condition, so argv[i] is the refused value and not "--size".
        error = std::string("--size takes ") + kSizeTakes + ", not \"" + argv[i] + "\"";
        return false;
      }
    } else if (!std::strcmp(arg, "--script")) {
      options.script = argv[++i];
    } else if (arg[0] == '-') {
      error = std::string("unknown option ") + arg + " (fetchwing --help lists the options)";
      return false;
    } else if (options.commandLine.empty()) {
      options.commandLine = plat::Utf8ToWide(arg);
    } else {
      error = std::string("one program at most: ") + arg;
      return false;
    }
  }
  return true;
}

std::string WizardUsageText(const std::string& root) {
  // The steps come from the WizardSteps() table that CWizardScript::KnowsStep also asks, so the
  // help lists what the script accepts.
  return std::string(kWizardUsage) + "  the steps of --script:\n" + StepsHelp(WizardSteps()) + DeviceRootHelp(root) +
         "  downloaded flights: " + root + "/My Documents/Flights/ (the folder the flight page shows),\n"
         "    copied to " + root + "/SDMMC/Flights/ when the storage card folder SDMMC exists\n"
         "  its settings:       " + root + "/Program Files/mVentora/FWCGLOB.XML\n";
}
