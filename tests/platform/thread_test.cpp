/*
 * Runs plat::Thread through its life: start with a name and a priority, change of priority, wait
 * for the end and destruction while running. The bodies report through captured locals or block on
 * an Event, so the tests decide when a thread may end and don't depend on timing.
 */
#include "platform/os/thread/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "platform/os/thread/crash_guard.h"
#include "platform/os/thread/sync.h"

namespace {

// A nice value of -1 is legal, so the return value alone can't signal an error; errno is cleared
// first and decides. An error counts as nice 0.
int ProcessNice() {
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, 0);
  return errno == 0 ? nice : 0;
}

}  // namespace

TEST(ThreadPriority, MapsTheHandheldScaleOntoNiceOffsets) {
  const struct {
    int priority;
    int offset;
  } cases[] = {{-1, -15}, {0, -15}, {2, -5}, {3, 0}, {4, 5}, {7, 19}, {9, 19}};
  // Values beyond the ends of the scale take the end's offset: -1 gives -15 as 0 does, and 9 gives
  // 19 as 7 does.
  for (const auto& c : cases) EXPECT_EQ(plat::NiceOffsetForPriority(c.priority), c.offset) << c.priority;
}

TEST(Thread, RunsTheBodyNamedAtItsPriority) {
  plat::Thread thread;
  std::string osName;
  std::u16string crashName;
  int nice = 0;
  ASSERT_TRUE(thread.Start(L"Target", plat::kThreadPriorityBelowNormal, [&] {
    // Linux limits a thread name to 15 characters and the terminator.
    char buf[16] = {};
    pthread_getname_np(pthread_self(), buf, sizeof buf);
    osName = buf;
    crashName = plat::CurrentThreadCrashName();
    nice = plat::CurrentThreadNice();
  }));
  // The body writes the captured locals, so they may be read only after this wait.
  ASSERT_TRUE(thread.WaitEnded(plat::INFINITE));
  EXPECT_EQ(osName, "Target");
  EXPECT_EQ(crashName, u"Target");
  // Lowering a thread is always allowed.
  EXPECT_EQ(nice, std::min(19, ProcessNice() + 5));
  EXPECT_EQ(plat::CurrentThreadCrashName(), nullptr);
}

TEST(Thread, RecordsPriorityWhileRunningAndReportsNormalOtherwise) {
  plat::Thread thread;
  EXPECT_EQ(thread.GetPriority(), plat::kThreadPriorityNormal);
  EXPECT_FALSE(thread.SetPriority(4));
  plat::Event release(true, false);
  ASSERT_TRUE(thread.Start(L"Reader", plat::kThreadPriorityBelowNormal, [&] { release.Wait(plat::INFINITE); }));
  EXPECT_EQ(thread.GetPriority(), 4);
  // Raising may not be allowed to this process; the priority is recorded anyway.
  EXPECT_TRUE(thread.SetPriority(plat::kThreadPriorityAboveNormal));
  EXPECT_EQ(thread.GetPriority(), 2);
  // A timeout of 0 only polls. The body is still blocked on the event, so the answer is certain.
  EXPECT_FALSE(thread.WaitEnded(0));
  EXPECT_FALSE(thread.HasEnded());
  release.Set();
  ASSERT_TRUE(thread.WaitEnded(plat::INFINITE));
  EXPECT_TRUE(thread.HasEnded());
  EXPECT_EQ(thread.GetPriority(), plat::kThreadPriorityNormal);
  EXPECT_FALSE(thread.SetPriority(4));
  // A Thread object whose body has ended can't be started a second time.
  EXPECT_FALSE(thread.Start(L"again", 3, [] {}));
}

TEST(Thread, DestroyedWhileRunningLeavesTheBodyToFinish) {
  plat::Event release(true, false);
  plat::Event finished(true, false);
  {
    // The inner scope destroys the object while its body waits; the events are declared outside
    // because the body still uses them.
    plat::Thread thread;
    ASSERT_TRUE(thread.Start(L"Dev", 3, [&] {
      release.Wait(plat::INFINITE);
      finished.Set();
    }));
  }
  release.Set();
  EXPECT_EQ(finished.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
}
