// The application object's control of the worker threads and of the exit,
// as the main frame uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "programs/mventora/application/VtxApp.h"

namespace {

// Shared by all recording threads, so it holds their calls in the order made. A test clears it
// before each step it compares, otherwise the entries of the step before would be matched too.
std::vector<std::string> g_calls;

// Writes each Pause and Resume to g_calls in place of the base class's work, which the overrides
// do not call, so the test sees order alone.
class CRecordingThread : public CWorkerThread {
 public:
  explicit CRecordingThread(const wchar_t* name) : CWorkerThread(name, 0, 3), m_name(name) {}
  void Pause() override { g_calls.push_back("pause " + Name()); }
  void Resume() override { g_calls.push_back("resume " + Name()); }

 private:
  // Narrows the name character by character, which keeps it intact for ASCII names only.
  std::string Name() const { return std::string(m_name.begin(), m_name.end()); }
  std::wstring m_name;
};

TEST(VtxApp, WorkersPauseReaderFirstAndResumeItLastUnlessResumingIsHeld) {
  CVtxApp app;
  CRecordingThread reader(L"Reader"), target(L"Target"), map(L"Map");
  // Registered as map, reader, target, an order that matches neither expected list, so the
  // sequence must come from the application object.
  app.SetWorker(CVtxApp::Worker::kMap, &map);
  app.SetWorker(CVtxApp::Worker::kReader, &reader);
  app.SetWorker(CVtxApp::Worker::kTarget, &target);
  g_calls.clear();
  app.PauseWorkerThreads();
  EXPECT_TRUE(app.IsPaused());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pause Reader", "pause Target", "pause Map"}));

  // The settings sheet holds resuming while it is open.
  g_calls.clear();
  // The result fits the hold that stood before the call: false here, true at the release below.
  EXPECT_FALSE(app.SetResumeHold(true));
  EXPECT_FALSE(app.ResumeWorkerThreads());
  EXPECT_TRUE(app.IsPaused());
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(app.SetResumeHold(false));
  EXPECT_TRUE(app.ResumeWorkerThreads());
  EXPECT_FALSE(app.IsPaused());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"resume Target", "resume Map", "resume Reader"}));

  // A thread that is gone is skipped.
  app.SetWorker(CVtxApp::Worker::kTarget, nullptr);
  g_calls.clear();
  app.PauseWorkerThreads();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pause Reader", "pause Map"}));
}

TEST(VtxApp, TheFirstExitActionWinsAndAPlainExitKeepsIt) {
  CVtxApp app;
  EXPECT_FALSE(app.IsExitRequested());
  app.RequestExit(CVtxApp::ExitAction::kStartWizard, {"/opt/fetchwing", {"--from", "mventora"}});
  // A plain exit after the wizard's request must clear neither the action nor the program's path
  // and arguments.
  app.RequestExit();
  app.RequestExit(CVtxApp::ExitAction::kStartFirmwareUpdate, {"/opt/flash", {}});
  EXPECT_TRUE(app.IsExitRequested());
  EXPECT_EQ(app.GetExitAction(), CVtxApp::ExitAction::kStartWizard);
  EXPECT_EQ(app.GetProgramAfterExit().path, "/opt/fetchwing");
  EXPECT_EQ(app.GetProgramAfterExit().arguments, (std::vector<std::string>{"--from", "mventora"}));
}

TEST(VtxApp, ASecondStartReachesTheFrontHandler) {
  CVtxApp app;
  int fronts = 0;
  app.SetFrontHandler([&] { ++fronts; });
  app.BringToFront();
  app.BringToFront();
  EXPECT_EQ(fronts, 2);
}

}  // namespace
