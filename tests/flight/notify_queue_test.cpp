/*
 * Runs the notice queue through ordering, expiry, posting history, sound output and concurrent
 * posting, and checks the spoken number lists, the text echo and the reader's no-data notice that
 * build on it. Tests post messages, move the process-wide tick offset forward instead of sleeping,
 * and then call OnTimer, the step at which expired messages go and the sounds of a posted message
 * get played. Sound tests hand the queue a substitute output that records into objects shared with
 * the test, and wait on those because the sound thread runs on its own. Tests that install a
 * global queue, settings or unit factors put them back at their end.
 */
#include "flight/notify/NotifyQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/settings/Settings.h"
#include "flight/fix/FlightReaderServices.h"
#include "flight/notify/NoticeEcho.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/sound/SoundThread.h"
#include "flight/sound/WaveOut.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"
#include "platform/os/thread/tick_offset.h"
#include "tests/input/support/pty_pair.h"
#include "tests/support/thread_switches.h"

namespace {
// The result is a bare heap pointer that the tests hand to Post and do not delete themselves. The
// default title is not empty, so the message counts as one with text; pass L"" for a message that
// is only heard.
CNotifyMsg* Message(int kind, int priority, uint32_t ms = 5000, const wchar_t* title = L"text") {
  return new CNotifyMsg(kind, priority, ms, title, L"");
}

// Copies the kinds, front of the queue first, while the lock is held, so the result stays usable
// after other threads change the queue.
std::vector<int> Kinds(CNotifyQueue& queue) {
  queue.Lock();
  std::vector<int> kinds;
  for (const CNotifyMsg* m : queue.GetMessagesLocked()) kinds.push_back(m->kind);
  queue.Unlock();
  return kinds;
}

// Moves the tick counter forward for the whole process (never back, though
// other suites of this program set offsets of their own).
void AdvanceTicks(uint32_t ms) { plat::SetTickOffset(plat::GetTickOffset() + ms); }
}  // namespace

// Each case starts from an empty queue. In the last one the second posting of kind 7 removes the
// first, leaving {1}; its priority 0 is below 100, so it goes behind and the order is {1, 7}.
TEST(CNotifyQueue, OrderAndReplacement) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> posts;  // kind, priority
    std::vector<int> kinds;
  } cases[] = {
      {"equal priorities: the newest first", {{1, 100}, {2, 100}}, {2, 1}},
      {"lower priority behind", {{5, 200}, {1, 0}}, {5, 1}},
      {"higher priority in front", {{1, 0}, {2, 100}, {5, 200}}, {5, 2, 1}},
      {"same kind replaced by the newer", {{7, 200}, {1, 0}, {7, 200}}, {7, 1}},
      {"replacement takes its new place", {{7, 200}, {1, 100}, {7, 0}}, {1, 7}},
  };
  for (const auto& c : cases) {
    CNotifyQueue queue;
    for (auto [kind, priority] : c.posts) queue.Post(Message(kind, priority));
    EXPECT_EQ(Kinds(queue), c.kinds) << c.what;
  }
  CNotifyQueue empty;
  EXPECT_EQ(empty.GetTopKind(), -1);
  // The nines differ from the expected results, so a GetTop that left its arguments untouched on
  // an empty queue would fail the check.
  int kind = 0, priority = 9, extra = 9;
  empty.GetTop(kind, priority, extra);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(priority, 0);
  EXPECT_EQ(empty.Post(nullptr), -1);
}

// Elapsed time is counted from the posting: after 4000 ms the 5000 ms message is still there,
// after 4000 + 1001 = 5001 ms it is gone. A display time of 0 means no expiry, which the further
// hour proves.
TEST(CNotifyQueue, ExpiryByDisplayTime) {
  CNotifyQueue queue;
  queue.Post(Message(1, 100, 5000));
  queue.Post(Message(2, 0, 0));  // stays until removed
  AdvanceTicks(4000);
  queue.OnTimer();
  EXPECT_EQ(Kinds(queue), (std::vector<int>{1, 2}));
  AdvanceTicks(1001);
  queue.OnTimer();
  EXPECT_EQ(Kinds(queue), std::vector<int>{2});
  AdvanceTicks(3600000);
  queue.OnTimer();
  EXPECT_EQ(Kinds(queue), std::vector<int>{2});
  queue.RemoveKind(2, true);
  EXPECT_EQ(queue.GetTopKind(), -1);
}

// A notice shown and gone is still found among the postings after a mark,
// and only there; the oldest postings are let go.
TEST(CNotifyQueue, APostingIsFoundAfterItsMessageWent) {
  CNotifyQueue queue;
  queue.Post(Message(1, 100, 5000, L"R SAMPLE"));
  // The mark is the number of postings so far, so PostedSince(mark, ...) looks only at later ones,
  // while 0 takes in every posting still kept.
  const uint64_t mark = queue.GetPostCount();
  EXPECT_EQ(mark, 1u);
  EXPECT_TRUE(queue.PostedSince(0, L"SAMPLE"));
  EXPECT_FALSE(queue.PostedSince(mark, L"SAMPLE")) << "not after the mark";
  queue.Post(Message(2, 50, 5000, L"Inside start zone"));
  AdvanceTicks(5001);
  queue.OnTimer();
  EXPECT_EQ(queue.GetCount(), 0);
  EXPECT_TRUE(queue.PostedSince(mark, L"start zone")) << "gone from the queue, not from the postings";
  // These share kind 3, so in the queue each replaces the one before, yet each counts as a posting
  // of its own. Together they fill the kept history and push the older entries out.
  for (size_t i = 0; i < CNotifyQueue::kKeptPostings; ++i) queue.Post(Message(3, 0, 5000, L"Task"));
  EXPECT_FALSE(queue.PostedSince(mark, L"start zone")) << "let go";
  EXPECT_TRUE(queue.PostedSince(mark, L"Task"));
}

// Kind 11 leads by priority, but with title and text both empty the shown message is the next one
// that has words, kind 20. The pointer from GetShownLocked is used only between Lock and Unlock.
TEST(CNotifyQueue, AMessageWithoutTextIsHeardNotShown) {
  CNotifyQueue queue;
  queue.Post(Message(20, 0, 5000, L"Inside zone"));
  queue.Post(new CNotifyMsg(11, 100, 1000, L"", L""));
  EXPECT_EQ(queue.GetTopKind(), 11);
  queue.Lock();
  ASSERT_NE(queue.GetShownLocked(), nullptr);
  EXPECT_EQ(queue.GetShownLocked()->kind, 20);
  queue.Unlock();
}

// Kinds are t * 100 + k with k below 25, so no two threads share one: 8 * 25 = 200 distinct kinds.
// Four rounds make 800 postings, and replacement must bring them back to exactly 200.
TEST(CNotifyQueue, PostingFromManyThreadsLosesNothing) {
  CNotifyQueue queue;
  constexpr int kThreads = 8, kKindsEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&queue, t] {
      // Display time 0 matters here: the reader below calls OnTimer all the while, and an expired
      // message would look like a lost one.
      for (int round = 0; round < 4; ++round)
        for (int k = 0; k < kKindsEach; ++k) queue.Post(Message(t * 100 + k, (k % 3) * 100, 0));
    });
  std::thread reader([&queue] {
    for (int i = 0; i < 200; ++i) {
      queue.OnTimer();
      queue.GetTopKind();
    }
  });
  for (auto& thread : threads) thread.join();
  reader.join();
  const std::vector<int> kinds = Kinds(queue);
  EXPECT_EQ(kinds.size(), static_cast<size_t>(kThreads * kKindsEach)) << "one of each kind, none lost";
  queue.Lock();
  const auto& messages = queue.GetMessagesLocked();
  // Equal neighbours are allowed, since only three priorities (0, 100, 200) are shared among the
  // 200 messages.
  for (size_t i = 1; i < messages.size(); ++i) EXPECT_GE(messages[i - 1]->priority, messages[i]->priority);
  queue.Unlock();
}

// In these cases numbers up to 20 have the id 8 + n, and tens 26 plus the tens digit, so 99 is 26
// + 9 = 35 followed by 8 + 9 = 17. Ids 36 and 37 stand for hundred and thousand: 1205 is one,
// thousand, two, hundred, five.
TEST(CNotifyMsg, SpokenNumbers) {
  const struct {
    int n;
    std::vector<uint16_t> ids;
  } cases[] = {
      {0, {8}},
      {15, {23}},
      {19, {27}},
      {20, {28}},
      {99, {35, 17}},
      {100, {9, 36}},
      {1000, {9, 37}},
      {1205, {9, 37, 10, 36, 13}},
      {2000, {10, 37}},
      {21000, {28, 9, 37}},
  };
  for (const auto& c : cases) {
    CNotifyMsg message(1, 0, 0, L"", L"");
    message.AddSpokenNumber(c.n);
    EXPECT_EQ(message.GetSounds(), c.ids) << c.n;
  }
}

// The altitude is multiplied by the unit factor, rounded to whole steps and then spoken. 160 m *
// 3.2808399 is about 524.9 ft, or 5.2 steps of 100, hence 500. 40 m rounds to no step at all, and
// then nothing is spoken, not even the unit.
TEST(CNotifyMsg, SpokenAltitudesInTheUsersUnit) {
  const struct {
    double metres;
    int step;
    double factor;
    std::vector<uint16_t> ids;
  } cases[] = {
      {40, 100, 1.0, {}},
      {160, 100, 1.0, {10, 36, 38}},                  // 200 metres
      {160, 100, 3.2808399, {13, 36, 39}},            // 500 feet
      {1250, 100, 1.0, {9, 37, 11, 36, 38}},          // 12.5 steps: 1300, halves away from zero
  };
  for (const auto& c : cases) {
    SetSpokenUnitFactors(c.factor, 0.001);
    CNotifyMsg message(1, 0, 0, L"", L"");
    message.AddSpokenAltitude(c.metres, c.step, true);
    EXPECT_EQ(message.GetSounds(), c.ids) << c.metres << " x " << c.factor;
  }
  // The factors are shared by the whole process, so they are set back for the tests that follow.
  SetSpokenUnitFactors(1.0, 0.001);
}

// What the Sound thread asked of its output.
struct OutputLog {
  // Atomic because the sound thread counts while the test thread reads.
  std::atomic<int> plays{0};
  std::atomic<int> writes{0};
};

// An output whose files all play, or all fail; with or without a device.
class CFakeWaveOut : public CWaveOut {
 public:
  // The queue takes the output over as a unique_ptr, so the test keeps its own share of the log to
  // read the counts.
  CFakeWaveOut(bool device, bool playable, std::shared_ptr<OutputLog> log)
      : m_device(device), m_playable(playable), m_log(std::move(log)) {}
  void Write(const int16_t*, int) override { ++m_log->writes; }
  // The call is counted before the result is given, so failed plays show up in the log too.
  bool PlayFile(const std::wstring&) override {
    ++m_log->plays;
    return m_playable;
  }
  bool HasDevice() const override { return m_device; }

 private:
  const bool m_device, m_playable;
  std::shared_ptr<OutputLog> m_log;
};

// The repeat marker comes last and sends the list back to its start; it is not a file itself, so
// one pass is one PlayFile call.
CNotifyMsg* RepeatingAlarm() {
  CNotifyMsg* alarm = Message(5, 200, 10000);
  alarm->AddSound(0);
  alarm->AddSound(notify::kSoundRepeat);
  return alarm;
}

TEST(CNotifyQueue, ARepeatingListPlaysUntilItsMessageGoes) {
  CNotifyQueue queue;
  auto log = std::make_shared<OutputLog>();
  queue.StartSound(std::make_unique<CFakeWaveOut>(true, true, log));
  CSoundThread* sound = queue.GetSoundThread();
  ASSERT_NE(sound, nullptr);
  queue.Post(RepeatingAlarm());
  queue.OnTimer();
  queue.OnTimer();
  // Three plays are more than two timer calls would give if each ran the list once, so the marker
  // must have restarted it.
  ASSERT_TRUE(mvtest::WaitFor([&] { return log->plays >= 3; }));
  EXPECT_FALSE(sound->GetPendingList().empty());
  queue.RemoveKind(5, true);
  // Checked without waiting: removing the message has to empty the pending list before RemoveKind
  // returns, or the alarm would sound on.
  EXPECT_TRUE(sound->GetPendingList().empty());
  queue.StopSound();
  // StopSound takes the thread away, so the pointer held in sound must not be used from here on.
  EXPECT_EQ(queue.GetSoundThread(), nullptr);
}

// A file that cannot play (no device, a missing file) must not make the list spin.
TEST(CNotifyQueue, ARepeatingListWhoseFileFailsIsGivenUpAfterOnePass) {
  for (bool device : {true, false}) {
    SCOPED_TRACE(device ? "with a device" : "without a device");
    CNotifyQueue queue;
    auto log = std::make_shared<OutputLog>();
    queue.StartSound(std::make_unique<CFakeWaveOut>(device, false, log));
    queue.Post(RepeatingAlarm());
    queue.OnTimer();
    // The count is read only once the list is empty, when no further pass can add to it.
    ASSERT_TRUE(mvtest::WaitFor([&] { return queue.GetSoundThread()->GetPendingList().empty(); }));
    EXPECT_EQ(log->plays, 1);
    queue.StopSound();
  }
}

TEST(CNotifyQueue, WithoutADeviceTheToneIsNeverWritten) {
  CNotifyQueue queue;
  auto log = std::make_shared<OutputLog>();
  queue.StartSound(std::make_unique<CFakeWaveOut>(false, false, log));
  for (int i = 0; i < 50; ++i) queue.OnValue(2.5);  // a climb that would sound
  // This list has no repeat marker, so it gives exactly one play, which serves as proof that the
  // thread has run.
  CNotifyMsg* message = Message(7, 0, 1000);
  message->AddSound(3);
  queue.Post(message);
  queue.OnTimer();
  // The thread woke for the list and dropped it: it was awake, and wrote nothing.
  ASSERT_TRUE(mvtest::WaitFor([&] { return log->plays == 1 && queue.GetSoundThread()->GetPendingList().empty(); }));
  EXPECT_EQ(log->writes, 0);
  queue.StopSound();
}

// Without a device nothing waits for the vario: its values (several a second
// from the Reader) do not wake the thread, a list still does.
TEST(CNotifyQueue, WithoutADeviceVarioValuesDoNotWakeTheSoundThread) {
  CNotifyQueue queue;
  auto log = std::make_shared<OutputLog>();
  queue.StartSound(std::make_unique<CFakeWaveOut>(false, false, log));
  // The count is negative until a thread of that name can be found, so the baseline is taken only
  // once the sound thread exists.
  ASSERT_TRUE(mvtest::WaitFor([] { return mvtest::ThreadSwitches("Sound") >= 0; }));
  const long before = mvtest::ThreadSwitches("Sound");
  for (int i = 0; i < 100; ++i) {
    queue.OnValue(2.5);
    queue.OnFix(CGpsFix());
  }
  // A wake-up for each of the 100 values would add about 100 switches; the limit of 10 leaves room
  // for a few that have other causes.
  EXPECT_LT(mvtest::ThreadSwitches("Sound") - before, 10);
  CNotifyMsg* message = Message(7, 0, 1000);
  message->AddSound(3);
  queue.Post(message);
  queue.OnTimer();
  EXPECT_TRUE(mvtest::WaitFor([&] { return log->plays == 1; }));
  queue.StopSound();
}

TEST(CNotifyQueue, TheVarioFeedFromTheReaderRunsBesideTheSoundThread) {
  CNotifyQueue queue;
  queue.StartSound(MakeNullWaveOut());
  std::thread reader([&queue] {
    for (int i = 0; i < 300; ++i) {
      // Runs from -10.0 (i % 40 = 0) through 0 to 9.5 (i % 40 = 39) in steps of 0.5.
      queue.OnValue((i % 40 - 20) * 0.5);  // sink to climb and back, the tone keeps changing
      if (i % 10 == 0) queue.OnFix(CGpsFix());
      std::this_thread::yield();
    }
    queue.OnValue(-16384.0);
  });
  // The feed has ended before StopSound, so no value arrives while the thread is being taken down.
  reader.join();
  queue.SetTestMode(true);
  queue.PlayTestValue(4.0);
  queue.SetTestMode(false);
  queue.StopSound();
  EXPECT_EQ(queue.GetSoundThread(), nullptr);
}

// An output that keeps the newest samples of the tone.
class CListeningWaveOut : public CWaveOut {
 public:
  explicit CListeningWaveOut(std::shared_ptr<std::vector<int16_t>> heard, std::shared_ptr<std::mutex> lock)
      : m_heard(std::move(heard)), m_lock(std::move(lock)) {}
  // Called from the sound thread, hence the mutex shared with the test, which clears and copies
  // the same vector.
  void Write(const int16_t* samples, int count) override {
    std::lock_guard<std::mutex> guard(*m_lock);
    m_heard->insert(m_heard->end(), samples, samples + count);
  }
  bool PlayFile(const std::wstring&) override { return true; }
  bool HasDevice() const override { return true; }

 private:
  std::shared_ptr<std::vector<int16_t>> m_heard;
  std::shared_ptr<std::mutex> m_lock;
};

// Gliding with "AudioSTF" on, the tone tells the speed against the speed to
// fly; circling, or with the switch off, it is the vario's again.
TEST(CNotifyQueue, GlidingTheToneFollowsTheSpeedToFlyCirclingTheVario) {
  // Must come before the loop below, which goes through g_settings.
  CreateGlobalSettings();
  auto heard = std::make_shared<std::vector<int16_t>>();
  auto lock = std::make_shared<std::mutex>();
  CNotifyQueue queue;
  queue.StartSound(std::make_unique<CListeningWaveOut>(heard, lock));
  queue.SetStfReference(25.0);  // m/s, the polar's speed to fly
  // The pitch of the tone's newest second: zero crossings of the sounding samples.
  const auto pitch = [&] {
    {
      // Drops what was heard under the previous case, so the two seconds waited for below all come
      // after the change.
      std::lock_guard<std::mutex> guard(*lock);
      heard->clear();
    }
    std::vector<int16_t> samples;
    EXPECT_TRUE(mvtest::WaitFor([&] {
      std::lock_guard<std::mutex> guard(*lock);
      // Past the glide from the previous pitch.
      if (heard->size() < 2 * 22050) return false;
      samples.assign(heard->end() - 22050, heard->end());
      return true;
    }));
    // Zero samples are left out of both the crossings and the time, so pauses between beeps do not
    // lower the result. A 200 Hz tone silent for half the second gives about 200 crossings in
    // 11025 samples: 200 / 2 / 0.5 = 200. Complete silence gives 0.
    int crossings = 0, sounding = 0, previous = 0;
    for (int16_t v : samples) {
      if (v == 0) continue;
      ++sounding;
      if (previous != 0 && (previous < 0) != (v < 0)) ++crossings;
      previous = v;
    }
    return sounding == 0 ? 0.0 : crossings / 2.0 / (sounding / 22050.0);
  };
  CGpsFix fix;
  fix.flags = fix::kFlying;
  fix.navigationAltitude = 0;
  // The division by 3.6 turns km/h into m/s: 25.0 + 16.7 = 41.7 m/s.
  fix.airspeed = 25.0 + 60.0 / 3.6;  // 60 km/h too fast: the STF tone's top
  queue.OnValue(-10.0);              // full sink on the vario: its lowest pitch
  // The vario stays at full sink throughout, so its 200 Hz and the 2000 Hz of the speed tone lie
  // far apart and show which source drives the pitch.
  const struct {
    const char* what;
    bool stfAudio;
    uint16_t flags;
    double hz;
  } cases[] = {
      {"gliding, STF audio off", false, fix::kFlying, 200},
      {"gliding, STF audio on", true, fix::kFlying, 2000},
      {"circling, STF audio on", true, fix::kFlying | fix::kCirclingLeft, 200},
  };
  for (const auto& c : cases) {
    {
      // The inner scope releases the write lock before the queue is given the fix.
      auto write = g_settings->WriteLock();
      g_settings->hardware.audioStf = c.stfAudio;
    }
    fix.flags = c.flags;
    queue.OnFix(fix);
    queue.OnValue(-10.0);
    EXPECT_NEAR(pitch(), c.hz, c.hz * 0.03) << c.what;
  }
  // The sound thread is stopped before the settings go, so it cannot be reading them while they
  // are deleted.
  queue.StopSound();
  DeleteGlobalSettings();
}

TEST(CNoticeEcho, EachPostingIsToldOnceAndExpires) {
  CNotifyQueue queue;
  // The global pointer refers to a local queue, so it is cleared at the end, before that queue is
  // destroyed.
  SetNotifyQueue(&queue);
  CNoticeEcho echo(queue);
  EXPECT_EQ(echo.Poll(), L"");
  ASSERT_TRUE(PostNotification(3, notify::kInformation, 5000, L"No GPS data!", L"cannot open /dev/ttyUSB0: No such file"));
  // Title and text are joined by one space; with an empty text, as further down, the title stands
  // alone.
  EXPECT_EQ(echo.Poll(), L"No GPS data! cannot open /dev/ttyUSB0: No such file");
  EXPECT_EQ(echo.Poll(), L"");
  AdvanceTicks(5001);
  // The test does not call OnTimer here: Poll does that, which is why the queue is found empty
  // next.
  EXPECT_EQ(echo.Poll(), L"");
  EXPECT_TRUE(Kinds(queue).empty()) << "the queue's timer runs";
  queue.Post(Message(9, notify::kInformation, 1000, L""));  // sounds only: nothing to tell
  EXPECT_EQ(echo.Poll(), L"");
  AdvanceTicks(1001);
  // Same kind and title as the first notice, so the echo must go by the posting and not by
  // comparing texts.
  ASSERT_TRUE(PostNotification(3, notify::kInformation, 5000, L"No GPS data!"));
  EXPECT_EQ(echo.Poll(), L"No GPS data!") << "a new posting is told again";
  SetNotifyQueue(nullptr);
}

// A receiver lost: its notice stays while no real fix comes (synthetic fixes
// of the no-data state do not end it), and goes with the first real one.
TEST(CFlightReaderServices, NoGpsDataLastsUntilARealFixComes) {
  CNotifyQueue queue;
  SetNotifyQueue(&queue);
  CFlightReaderServices services;
  services.OnNoData(1, L"cannot open /dev/ttyUSB0: No such file");
  EXPECT_EQ(Kinds(queue), std::vector<int>{notify::kNoGpsData});
  CGpsFix fix;
  fix.Clear();
  fix.quality = fix::kLastFix;
  // Sixty rounds of 1000 ms, each with a timer call and a synthetic fix, would outlast a notice
  // with an ordinary display time of a few seconds.
  for (int second = 0; second < 60; ++second) {
    AdvanceTicks(1000);
    queue.OnTimer();
    services.OnAcceptedFix(fix);
  }
  EXPECT_EQ(Kinds(queue), std::vector<int>{notify::kNoGpsData}) << "a minute later";
  fix.quality = fix::kOk;
  // Only the quality has changed, and no timer call follows, so the notice is removed by
  // OnAcceptedFix itself.
  services.OnAcceptedFix(fix);
  EXPECT_TRUE(Kinds(queue).empty());
  SetNotifyQueue(nullptr);
}
