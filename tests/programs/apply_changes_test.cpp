// A changed setting reaches exactly the consumers its bits name, in order:
// the data files reloaded with the threads stopped, the input sources, the
// polar, then the map view, the Map thread and the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/mventora/changes/ApplyChanges.h"
#include "programs/mventora/changes/ChangeBits.h"
#include "programs/mventora/changes/WaypointFileList.h"

namespace {

// Counts and orders the calls; the map view's and Map thread's calls are
// left out of the log unless they carry bits.
class CRecordingConsumers : public IChangeConsumers {
 public:
  // The answers the fake gives to the questions ApplyChanges asks. A test sets them before the
  // call; they stay as they are during it.
  bool modified = false;
  bool answerYes = false;
  bool reader = true;
  std::vector<std::string> log;

  bool WaypointsOrTasksModified() override { return modified; }
  // The comma operator logs the question first and then returns the prepared answer.
  bool AskSaveWaypointsAndTasks() override { return Note("ask"), answerYes; }
  void SaveWaypointsAndTasks() override { Note("save"); }
  bool ShowProgress(int mode) override {
    Note("progress" + std::to_string(mode));
    // True only for the call that opens the window. A second call while it is shown returns false,
    // until CloseProgress resets the flag. This is how two steps can share one window and still
    // close it just once.
    return !std::exchange(m_shown, true);
  }
  void CloseProgress() override { Note("close"), m_shown = false; }
  void StopWorkerThreads() override { Note("stop"); }
  void UnloadAllData() override { Note("unload"); }
  void LoadAllData() override { Note("load"); }
  void StartWorkerThreads() override { Note("start"); }
  void RestartMapView() override { Note("restart-view"); }
  // Not logged, so how often ApplyChanges asks for the Reader is left open.
  bool HasReader() override { return reader; }
  void RecreateInputSources() override { Note("sources"); }
  void WaitForReaderProgress() override { Note("wait-progress"); }
  void WaitForFirstFix() override { Note("wait-fix"); }
  void RecalcPolar() override { Note("polar"); }
  void RefeedLastFix() override { Note("refeed"); }
  // The masks for the map view and the Map thread go to vectors of their own and don't appear in
  // the log, whatever their value. The tests therefore check what these two receive and how often,
  // but not when they are called relative to the logged steps.
  void MapViewApply(uint32_t bits) override { viewBits.push_back(bits); }
  void MapThreadInvalidate(uint32_t bits) override { mapThreadBits.push_back(bits); }
  void RelayoutFrame() override { Note("relayout"); }
  void PostFrameCommand(int command) override { Note("command" + std::to_string(command)); }
  void TakeDistanceMethod() override { Note("distance"); }
  bool SaveSettingsMarker() override { return Note("marker"), true; }
  void UnitsChanged() override { Note("units"); }
  void VarioChanged() override { Note("vario"); }

  std::vector<uint32_t> viewBits, mapThreadBits;

 private:
  void Note(const std::string& what) { log.push_back(what); }
  bool m_shown = false;
};

using Log = std::vector<std::string>;
// The order matters: the worker threads must be stopped before the data they use is unloaded, and
// may start again only when the new data is loaded. The map view restarts last, on the finished
// data.
const Log kReload = {"progress3", "stop", "unload", "load", "start", "restart-view"};
// The two waits come after the new input sources exist, since progress and a first fix can only
// come from them.
const Log kInput = {"progress2", "sources", "wait-progress", "wait-fix"};

// Strings the step lists together in the order given, so that a case can be written as its parts.
Log Join(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Every case ends with the marker, even the one without bits. Where a progress window is opened,
// its closing comes directly before the marker. Recalculating the polar comes before the last fix
// is fed again, so that the fix is evaluated with the new polar; without a Reader that second step
// is left out, and the input step is left out completely.
TEST(ApplyChanges, EachBitReachesItsConsumersInOrder) {
  const struct {
    const char* name;
    uint32_t bits;
    bool modified, answerYes, reader;
    Log expected;
  } cases[] = {
      {"nothing", 0, false, false, true, {"marker"}},
      {"orientation and task: the map view alone", change::kOrientation | change::kActiveTask, false, false, true,
       {"marker"}},
      {"zoom", change::kZoom, false, false, true, {"relayout", "marker"}},
      {"airspace display", change::kAirspaceDisplay, false, false, true, {"relayout", "marker"}},
      {"map display", change::kMapDisplay, false, false, true, {"relayout", "marker"}},
      {"waypoint display", change::kWaypointDisplay, false, false, true, {"relayout", "marker"}},
      {"task display", change::kTaskDisplay, false, false, true, {"relayout", "marker"}},
      {"distance method", change::kDistanceMethod, false, false, true, {"relayout", "distance", "marker"}},
      {"polar with a Reader", change::kPolar, false, false, true, {"polar", "refeed", "marker"}},
      {"polar without a Reader", change::kPolar, false, false, false, {"polar", "marker"}},
      {"input", change::kInput, false, false, true, Join({kInput, {"close", "marker"}})},
      {"input without a Reader", change::kInput, false, false, false, {"marker"}},
      {"data files, nothing edited", change::kDataFiles, false, false, true, Join({kReload, {"close", "marker"}})},
      {"data files, edits kept", change::kDataFiles, true, true, true,
       Join({{"ask", "save"}, kReload, {"close", "marker"}})},
      {"data files, edits dropped", change::kDataFiles, true, false, true,
       Join({{"ask"}, kReload, {"close", "marker"}})},
      {"data files then input, one progress window", change::kDataFiles | change::kInput, false, false, true,
       Join({kReload, kInput, {"close", "marker"}})},
      {"firmware update", change::kFirmwareUpdate, false, false, true, {"command32109", "marker"}},
      {"device check", change::kDeviceCheck, false, false, true, {"command32118", "marker"}},
      // Before the map view draws with them.
      {"units", change::kUnits, false, false, true, {"units", "marker"}},
      {"vario", change::kVario, false, false, true, {"vario", "marker"}},
  };
  for (const auto& c : cases) {
    // A fresh recorder for each case keeps the logs and the shown flag of one case out of the
    // next.
    CRecordingConsumers consumers;
    consumers.modified = c.modified;
    consumers.answerYes = c.answerYes;
    consumers.reader = c.reader;
    EXPECT_TRUE(ApplyChanges(c.bits, consumers)) << c.name;
    EXPECT_EQ(consumers.log, c.expected) << c.name;
    // Every mask goes to the map view and the Map thread, 0 too.
    EXPECT_EQ(consumers.viewBits, std::vector<uint32_t>{c.bits}) << c.name;
    // Comparing with a vector of one element also proves that the call came exactly once.
    EXPECT_EQ(consumers.mapThreadBits, std::vector<uint32_t>{c.bits}) << c.name;
  }
}

TEST(ApplyChanges, ThePageIndexMaskReloadsNothingButRelaysOut) {
  CRecordingConsumers consumers;
  ApplyChanges(change::kPageIndex, consumers);
  // The whole log is compared, so any question, thread stop or reload caused by this mask would
  // fail the test.
  EXPECT_EQ(consumers.log, (Log{"relayout", "marker"}));
}

TEST(WaypointFileList, TheSavedFileIsNamedByItsCupFile) {
  // The saved file is matched without regard to case, and the entry keeps the spelling of the
  // list. Only the matching entry gets the new extension; with no match the list stays unchanged.
  // Quotes protect a comma inside a name and are kept, although the saved name comes without them.
  // A dot in a folder name doesn't count as an extension, so \a.b\noext gets .cup added at its
  // end.
  const struct {
    const wchar_t* list;
    const wchar_t* saved;
    const wchar_t* expected;
  } cases[] = {
      {L"\\a\\b.wpt,\\a\\c.cup", L"\\A\\B.WPT", L"\\a\\b.cup,\\a\\c.cup"},
      {L"\\a\\b.wpt", L"", L"\\a\\b.wpt"},
      {L"\\a\\b.wpt,\\a\\x.wpt", L"\\a\\y.wpt", L"\\a\\b.wpt,\\a\\x.wpt"},
      {L"\"\\a\\my, file.dat\"", L"\\a\\my, file.dat", L"\"\\a\\my, file.cup\""},
      {L"\\a.b\\noext", L"\\a.b\\noext", L"\\a.b\\noext.cup"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateWaypointFileList(c.list, c.saved), c.expected) << c.list;
}

}  // namespace
