// The loaded profile made into a working configuration: the trace's room,
// old pop-up thresholds, and the menu brought up to the program's version.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "programs/mventora/startup/DataFolders.h"
#include "programs/mventora/startup/HardwareKeySetup.h"
#include "programs/mventora/startup/LoadedSettings.h"
#include "tests/support/temp_device_root.h"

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

// The profile's value when above 0, else the system's, else the fallback;
// the hardware keys' grab method the setting names, else the system's.
TEST(LoadedSettings, DoubleClickMetricsAndTheKeyGrabMethod) {
  const struct {
    int32_t setting, system, fallback, effective;
  } clicks[] = {{-1, 6, 4, 6}, {9, 6, 4, 9}, {0, 6, 4, 6}, {-1, 0, 4, 4}, {-1, 0, 500, 500}, {250, 0, 500, 250}};
  for (const auto& c : clicks)
    EXPECT_EQ(EffectiveDoubleClick(c.setting, c.system, c.fallback), c.effective) << c.setting << " " << c.system;
  const struct {
    int32_t setting, system, mode;
  } grabs[] = {{-1, 1, 1}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 1}, {5, 0, 1}};
  for (const auto& g : grabs) EXPECT_EQ(HotKeyGrabModeFor(g.setting, g.system), g.mode) << g.setting;
}

class LoadedFiles : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora");
  }
};

// Empty entries name the program's own sounds; an entry whose file moved is
// found in the program's folder tree; others stay as they are.
TEST_F(LoadedFiles, TheSoundListGetsTheProgramsSoundsAndFindsMovedOnes) {
  MakeHostFile("Program Files/mVentora/Sounds/asalarm.wav", "a");
  MakeHostFile("Program Files/mVentora/Sounds/tpwarning.wav", "t");
  MakeHostFile("Card/mine.wav", "m");
  std::array<std::wstring, kSoundCount> sounds;
  sounds[2] = L"\\Old\\Sounds\\tpwarning.wav";
  sounds[3] = L"\\Card\\mine.wav";
  sounds[4] = L"\\Gone\\gone.wav";
  FillSoundList(sounds, L"\\Program Files\\mVentora");
  EXPECT_EQ(sounds[0], L"\\Program Files\\mVentora\\Sounds\\asalarm.wav");
  EXPECT_EQ(sounds[1], L"\\Program Files\\mVentora\\Sounds\\aswarning.wav") << "the default, also when missing";
  EXPECT_EQ(sounds[2], L"\\Program Files\\mVentora\\Sounds\\tpwarning.wav");
  EXPECT_EQ(sounds[3], L"\\Card\\mine.wav");
  EXPECT_EQ(sounds[4], L"\\Gone\\gone.wav");
  EXPECT_EQ(sounds[53], L"\\Program Files\\mVentora\\Sounds\\newtraffic.wav");
}

// A new profile names the demonstration files; a single file that is not
// there is taken from directly above the program's folder when it is there;
// a list of two files is left alone.
TEST_F(LoadedFiles, DataFilesDefaultToTheDemonstrationFiles) {
  MakeHostFile("Program Files/moved.cup", "w");
  MakeHostFile("Program Files/demo.vtm", "m");
  MakeHostFile("My Documents/here.cup", "h");
  const std::wstring docs = L"\\My Documents\\";
  const struct {
    const wchar_t* stored;
    const wchar_t* demo;
    bool list;
    const wchar_t* result;
  } cases[] = {
      {L"", L"demo.cup", true, L"\\My Documents\\mVentora\\demo.cup"},
      {L"", L"demo.vtm", false, L"\\Program Files\\demo.vtm"},
      {L"\\Old\\moved.cup", L"demo.cup", true, L"\\Program Files\\moved.cup"},
      {L"\\My Documents\\here.cup", L"demo.cup", true, L"\\My Documents\\here.cup"},
      {L"\\Old\\moved.cup,\\Old\\other.cup", L"demo.cup", true, L"\\Old\\moved.cup,\\Old\\other.cup"},
      {L"\\Old\\gone.qvb", L"demo.qvb", true, L"\\Old\\gone.qvb"},
  };
  for (const auto& c : cases) {
    std::wstring setting = c.stored;
    DefaultDataFile(setting, docs, c.demo, c.list);
    EXPECT_EQ(setting, c.result) << plat::WideToUtf8(c.stored);
  }
}

// An empty folder setting takes the folder of that name beside the program's
// folder when it is there, else the fallback; a missing folder is made; the
// setting ends with '\'.
TEST_F(LoadedFiles, DataFoldersAreMadeWhereTheyBelong) {
  const struct {
    const char* what;
    const char* sibling;  // made beside the program's folder first
    const wchar_t* stored;
    const wchar_t* result;
    const char* made;
  } cases[] = {
      {"empty: the fallback, made", nullptr, L"", L"\\Recovery\\", "Recovery"},
      {"empty: the folder beside the program's", "Program Files/Recovery", L"", L"\\Program Files\\Recovery\\",
       "Program Files/Recovery"},
      {"named: made, with its backslash", nullptr, L"\\Card\\Rec", L"\\Card\\Rec\\", "Card/Rec"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(Host("Recovery"));
    std::filesystem::remove_all(Host("Program Files/Recovery"));
    if (c.sibling) std::filesystem::create_directories(Host(c.sibling));
    std::wstring setting = c.stored;
    EnsureDataFolder(setting, L"Recovery", L"\\Recovery\\");
    EXPECT_EQ(setting, c.result) << c.what;
    EXPECT_TRUE(std::filesystem::is_directory(Host(c.made))) << c.what;
  }
}

// The logger's and the task's state files an older version left at the
// device's top, and the others in the default folder, move into the
// recovery folder in use; a file already there is kept as it is.
TEST_F(LoadedFiles, StateFilesLeftElsewhereAreGatheredIntoTheRecoveryFolder) {
  MakeHostFile("mqv_loger.rcv", "logger");
  MakeHostFile("mqv_log.rcv", "mirror");
  MakeHostFile("mqv_task.rcv", "old task");
  MakeHostFile("Recovery/mqv_wind.rcv", "wind");
  MakeHostFile("Card/Rec/mqv_task.rcv", "task");
  GatherStateFiles(L"\\Card\\Rec\\");
  EXPECT_EQ(ReadHostFile("Card/Rec/mqv_loger.rcv"), "logger");
  EXPECT_EQ(ReadHostFile("Card/Rec/mqv_log.rcv"), "mirror");
  EXPECT_EQ(ReadHostFile("Card/Rec/mqv_wind.rcv"), "wind");
  EXPECT_EQ(ReadHostFile("Card/Rec/mqv_task.rcv"), "task");
  EXPECT_FALSE(std::filesystem::exists(Host("mqv_loger.rcv")));
  EXPECT_FALSE(std::filesystem::exists(Host("Recovery/mqv_wind.rcv")));
  EXPECT_EQ(ReadHostFile("mqv_task.rcv"), "old task") << "not put over the one in use";
}

}  // namespace
