// The start-up hook table against the libraries: every registration function
// a library header declares is registered by start-up, waiting with what will
// register it, or named as no start-up hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

// The library folders (not tests, tools, benchmarks or the programs).
constexpr const char* kLibraryFolders[] = {"platform", "core",    "polar",   "config",   "app",
                                           "input",    "waypoints", "flight", "render",   "mapscreen",
                                           "airspace", "igc",     "settings", "dialogs", "drivers",
                                           "wizard",   "today"};

// A declaration of a registration function: Set...Hook/Source/Listener ... or Register...
const char* const kRegistration =
    R"(^\s*(static\s+)?(void|bool|BOOL|int)\s+((Set\w*(Hook|Hooks|Source|Listener|Sink|Host|Factory|Selector|Notice|Box|Strip|Formatter|Free|Store|Queue|Services|Codec|Notifier|Lookup|Feedback))|Register\w*)\s*\()";

struct SHeaders {
  std::map<std::string, std::string> registrations;  // name -> "header:line" of its first declaration
  std::string text;                                  // every header, one after the other
};

SHeaders ScanHeaders() {
  const fs::path source = fs::path(mvtest::ProgramDataDir()).parent_path();
  SHeaders headers;
  for (const char* folder : kLibraryFolders) {
    if (!fs::is_directory(source / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        headers.text += line + "\n";
        mvtest::Groups match;
        // The pattern is compiled per call: only lines that may declare one are asked.
        const bool candidate = line.find('(') != std::string::npos && line.find("#define") == std::string::npos &&
                               (line.find("Set") != std::string::npos || line.find("Register") != std::string::npos);
        if (candidate && mvtest::Search(line, kRegistration, &match))
          headers.registrations.emplace(match[3],
                                        fs::relative(entry.path(), source).string() + ":" + std::to_string(number));
      }
    }
  }
  return headers;
}

// Name -> "registered", "waiting" or "not-startup", from `mventora --hooks`.
std::map<std::string, std::string> HookTable() {
  mvtest::CProgramRun run({"--hooks"});
  EXPECT_EQ(run.Finish(), 0);
  std::map<std::string, std::string> table;
  for (const char* kind : {"registered", "waiting", "not-startup"})
    for (const std::string& line : mvtest::LinesAfter(run.Output(), std::string(kind) + " "))
      table[line.substr(0, line.find('\t'))] = kind;
  return table;
}

TEST(StartupHookTable, EveryRegistrationOfTheLibrariesIsRegisteredOrWaitingAndNoEntryIsStale) {
  const SHeaders headers = ScanHeaders();
  const std::map<std::string, std::string> table = HookTable();
  ASSERT_GT(headers.registrations.size(), 20u);
  for (const auto& [name, where] : headers.registrations)
    EXPECT_TRUE(table.count(name)) << name << " (" << where
                                   << ") is neither registered by start-up nor in the waiting list";
  // Entries beyond the pattern (SetDefaultFont, SetMoveToFront ...) are declared too.
  for (const auto& [name, kind] : table)
    EXPECT_TRUE(headers.text.find(" " + name + "(") != std::string::npos ||
                headers.text.find(":" + name + "(") != std::string::npos)
        << kind << " " << name << " names no function of the libraries";
}

TEST(StartupHookTable, TheSettersThePilotsMissedAreRegisteredOrWaiting) {
  const std::map<std::string, std::string> table = HookTable();
  for (const char* name :
       {"SetColourTableFree", "SetPaletteSelector", "SetScreenItemFactory", "SetStfListener", "SetEteSource",
        "SetDefaultZoneSource", "SetUiHost", "SetDefaultFont", "SetViewHooks", "SetMapViewSizeSource",
        "SetWaypointSymbolStrip", "SetProfileNotice", "RegisterSentenceHandler", "RegisterFastVarioHandler",
        "SetWpTargetCodeFormatter", "SetWpQuestionBox", "SetProfileTaskStore", "SetProfileTargetStore"}) {
    const auto it = table.find(name);
    ASSERT_NE(it, table.end()) << name;
    EXPECT_NE(it->second, "not-startup") << name;
  }
  // Their owners exist: start-up registers them.
  for (const char* name : {"SetUiHost", "SetStfListener", "SetPaletteSelector", "SetProfileNotice", "SetDefaultFont",
                           "SetNotifyQueue", "SetReaderServices", "SetFixProcessingHooks", "SetFixServices",
                           "SetDefaultZoneSource", "SetProfileTaskStore", "SetProfileTargetStore", "SetWpTargetCodeFormatter",
                           "SetTaskQuestionHook", "SetWpQuestionBox", "RegisterAppDialogTemplates"})
    EXPECT_EQ(table.at(name), "registered") << name;
}

}  // namespace
