// The table of device families; a new mode is one row here.
#include "tools/recorder-sim/modes/SimMode.h"

// The factories and usage texts come from the modes' own source files without a header, so a
// signature changed there must be changed here too, or the link fails.
std::unique_ptr<CSimMode> CreateNorvikMode();
extern const char kNorvikModeUsage[];
std::unique_ptr<CSimMode> CreateTessarMode();
extern const char kTessarModeUsage[];
std::unique_ptr<CSimMode> CreateJovMode();
extern const char kJovModeUsage[];
std::unique_ptr<CSimMode> CreateC302Mode();
extern const char kC302ModeUsage[];
std::unique_ptr<CSimMode> CreateBrixaMode();
extern const char kBrixaModeUsage[];
std::unique_ptr<CSimMode> CreateDolvinMode();
extern const char kDolvinModeUsage[];
std::unique_ptr<CSimMode> CreateMarloMode();
extern const char kMarloModeUsage[];
std::unique_ptr<CSimMode> CreateKestraMode();
extern const char kKestraModeUsage[];
std::unique_ptr<CSimMode> CreateQelMode();
extern const char kQelModeUsage[];
std::unique_ptr<CSimMode> CreateQuorraMode();
extern const char kQuorraModeUsage[];
std::unique_ptr<CSimMode> CreatePelorinMode();
extern const char kPelorinModeUsage[];
std::unique_ptr<CSimMode> CreateHalvexMode();
extern const char kHalvexModeUsage[];
std::unique_ptr<CSimMode> CreateSulvaneMode();
extern const char kSulvaneModeUsage[];
std::unique_ptr<CSimMode> CreateLo4Mode();
extern const char kLo4ModeUsage[];

// Builds the table on the first call and returns the same object afterwards, so the entry pointers
// that FindSimMode hands out stay valid until the program ends.
const std::vector<CSimModeEntry>& SimModes() {
  // The key in a row is free text and need not follow the factory's name: "gpsnav" creates its
  // mode through CreateJovMode. The columns follow the field order of CSimModeEntry.
  static const std::vector<CSimModeEntry> modes = {
      {"norvik", kNorvikModeUsage, CreateNorvikMode},
      {"tessar", kTessarModeUsage, CreateTessarMode},
      {"gpsnav", kJovModeUsage, CreateJovMode},
      {"c302", kC302ModeUsage, CreateC302Mode},
      {"brixa", kBrixaModeUsage, CreateBrixaMode},
      {"dolvin", kDolvinModeUsage, CreateDolvinMode},
      {"marlo", kMarloModeUsage, CreateMarloMode},
      {"kestra", kKestraModeUsage, CreateKestraMode},
      {"qel", kQelModeUsage, CreateQelMode},
      {"quorra", kQuorraModeUsage, CreateQuorraMode},
      {"pelorin", kPelorinModeUsage, CreatePelorinMode},
      {"halvex", kHalvexModeUsage, CreateHalvexMode},
      {"sulvane", kSulvaneModeUsage, CreateSulvaneMode},
      {"lo4", kLo4ModeUsage, CreateLo4Mode},
  };
  return modes;
}

// The comparison is exact and case-sensitive: "norvik" finds its row, "Norvik" does not. Were a
// name entered twice, the earlier row would win.
const CSimModeEntry* FindSimMode(const std::string& name) {
  for (const CSimModeEntry& mode : SimModes())
    if (name == mode.name) return &mode;
  // An unknown name is a null pointer, which the caller has to test before it reads the entry.
  return nullptr;
}
