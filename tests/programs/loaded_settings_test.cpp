// The loaded profile made into a working configuration: the trace's room,
// old pop-up thresholds, and the menu brought up to the program's version.
#include <gtest/gtest.h>

#include <vector>

#include "programs/mventora/startup/LoadedSettings.h"

namespace {

using Ids = std::vector<uint32_t>;

TEST(LoadedSettings, TraceCapacityAndPopupThreshold) {
  EXPECT_EQ(TraceCapacity(-1), 21600);
  EXPECT_EQ(TraceCapacity(3600), 3600);
  EXPECT_EQ(TraceCapacity(0), 0);
  EXPECT_EQ(TraceCapacity(20000000), kMaxTracePoints);  // a damaged profile: 1.1 GB at start otherwise
  const struct {
    double stored;
    double threshold;
    bool assistant;
  } cases[] = {{-16383.5, 0.5, false}, {-16384, 0, false}, {-20000, 0, false}, {-1, 16383, false},
               {0, 0, true},           {2.5, 2.5, true}};
  for (const auto& c : cases) {
    double threshold = c.stored;
    bool assistant = true;
    NormaliseVarioAutoPopup(threshold, assistant);
    EXPECT_DOUBLE_EQ(threshold, c.threshold) << c.stored;
    EXPECT_EQ(assistant, c.assistant) << c.stored;
  }
}

TEST(LoadedSettings, TheMenuGetsWhatLaterVersionsAdded) {
  const struct {
    const char* name;
    Ids menu;
    const wchar_t* version;
    bool tall, wizard;
    Ids expected;
  } cases[] = {
      {"a 2.0 menu", {29001}, L"2.0", false, false,
       {29001, 29030, 29031, 29033, 29037, 29038, 29039, 30329, 30328, 30327, 29043, 29051, 29053, 29054}},
      {"a 2.0 menu with the wizard", {29001}, L"2.0", false, true,
       {29001, 29030, 29031, 29033, 29037, 29038, 29039, 30329, 30328, 30327, 29043, 29042, 29051, 29053, 29054}},
      {"compared by major.minor", {29001}, L"4.2.999", false, false, {29001, 29051, 29053, 29054}},
      {"a current menu keeps its order", {29054, 29001, 29053, 29051}, L"9.45.001", false, false,
       {29054, 29001, 29053, 29051}},
      {"empty: the default menu", {}, L"9.45.001", false, false,
       {29001, 29021, 29022, 29053, 29023, 29024, 29025, 29026, 29027, 29028, 29029, 29038, 29031, 29033, 29037,
        29039, 30329, 29054, 30327, 29043, 29051, 29030, 30328}},
      {"empty on a tall screen", {}, L"9.45.001", true, false,
       {29001, 29021, 29022, 29053, 29023, 29024, 29025, 29026, 29027, 30329, 29054, 30327, 29028, 29029, 29038,
        29031, 29033, 29037, 29039, 29043, 29051, 29030, 30328}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UpgradeMenuIds(c.menu, c.version, c.tall, {false, c.wizard}), c.expected) << c.name;
}

}  // namespace
