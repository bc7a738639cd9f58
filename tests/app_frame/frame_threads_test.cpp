// Worker threads reach the frame only through what they publish and the
// messages they post; the UI thread's timer never waits for a worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "app/frame/StatusLines.h"
#include "platform/ui/message/message_queue.h"
#include "tests/app_frame/support/frame_fixture.h"

namespace {

class FrameThreads : public mvtest::FrameTest {};

// A worker holds the lines' lock (as while it formats a fix) until the UI
// thread has run ten timer periods, or gives up after 5 s: the periods run
// meanwhile, the pane keeps its old lines, and takes the new ones afterwards.
TEST_F(FrameThreads, TheTimerRunsWhileAWorkerHoldsTheStatusLock) {
  OpenFrame(240, 320);
  pane->SetLines({L"old"});
  std::mutex m;
  std::condition_variable cv;
  bool holding = false;
  bool uiDone = false;
  std::atomic<bool> gaveUp{false};
  std::thread worker([&] {
    lines.Update([&](std::vector<std::wstring>& out) {
      std::unique_lock<std::mutex> lock(m);
      holding = true;
      cv.notify_all();
      if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return uiDone; })) gaveUp = true;
      out = {L"new"};
    });
  });
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return holding; });
  }
  for (int i = 0; i < 10; ++i) Advance(100);
  EXPECT_EQ(pane->Lines(), std::vector<std::wstring>{L"old"});
  {
    std::lock_guard<std::mutex> lock(m);
    uiDone = true;
  }
  cv.notify_all();
  worker.join();
  EXPECT_FALSE(gaveUp) << "the UI thread waited for the worker";
  Advance(100);
  EXPECT_EQ(pane->Lines(), std::vector<std::wstring>{L"new"});
}

// Workers publish and post while the UI thread runs its timer; the pane ends
// with the last lines published and every posted command arrived.
TEST_F(FrameThreads, WorkersPublishAndPostWhileTheTimerRuns) {
  OpenFrame(240, 320);
  constexpr int kRounds = 300;
  std::atomic<int> started{0};
  std::thread publisher([&] {
    ++started;
    for (int i = 0; i <= kRounds; ++i) lines.Publish({L"fix " + std::to_wstring(i)});
  });
  std::thread poster([&] {
    ++started;
    for (int i = 0; i < kRounds; ++i) plat::PostMessage(hwnd, WM_MV_FRAME_COMMAND, 30358, i);
  });
  while (started < 2) std::this_thread::yield();
  for (int i = 0; i < kRounds; ++i) {
    Advance(100);
    Pump();
  }
  publisher.join();
  poster.join();
  Advance(100);
  Pump();
  EXPECT_EQ(pane->Lines(), std::vector<std::wstring>{L"fix " + std::to_wstring(kRounds)});
  EXPECT_EQ(app.notices.size(), static_cast<size_t>(kRounds)) << "every posted command ran";
  EXPECT_EQ(frame->CommandParameter(), kRounds - 1);
}

}  // namespace
