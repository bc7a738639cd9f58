#pragma once
// The one notification queue: messages ordered by priority (the newest first
// among equals), at most one of each kind, each removed when its display time
// is over. The first message's sounds go to the Sound thread, which the queue
// owns; as a listener of the Reader thread it feeds the instrument's fast
// vario to the tone. Posting is safe from any thread.
//
// Lock order: the queue's lock, then the Sound thread's.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "input/reader/FixListener.h"

class CNotifyMsg;
class CSoundThread;
class CWaveOut;
struct SVarioToneSettings;

namespace notify {
// Kinds the input side posts.
inline constexpr int kNoGpsData = 3;
inline constexpr int kIgcSecurity = 30;
}  // namespace notify

class CNotifyQueue : public CFixListener {
 public:
  CNotifyQueue();
  ~CNotifyQueue() override;

  // The queue owns the message from here on (nullptr is ignored: -1).
  int Post(CNotifyMsg* message);
  void RemoveKind(int kind, bool stopSound);
  // Only the message of that kind whose extra value is extra (one airspace's warning).
  void RemoveKindWithExtra(int kind, int extra, bool stopSound);
  void RemoveAll();
  int GetTopKind();
  void GetTop(int& kind, int& priority, int& extra);
  // Around reading the messages (the map's message element).
  void Lock() { m_lock.lock(); }
  void Unlock() { m_lock.unlock(); }
  const std::vector<CNotifyMsg*>& GetMessagesLocked() const { return m_messages; }
  // The first message with text, under Lock; nullptr when none.
  const CNotifyMsg* GetShownLocked() const;
  int GetCount();
  // Postings counted from 1 on; the texts ("title body") of the last ones are
  // kept after their messages went, for a script step that waits for a
  // notice a loaded machine showed and took away before the step looked.
  static constexpr size_t kKeptPostings = 64;
  uint64_t GetPostCount();
  // A posting after number `after`, among the kept ones, holds text.
  bool PostedSince(uint64_t after, const std::wstring& text);

  // Every 100 ms on the UI thread: expiry, and the new first message's sounds.
  void OnTimer();
  void StartSound(std::unique_ptr<CWaveOut> output);
  void StopSound();
  CSoundThread* GetSoundThread() { return m_sound.get(); }

  void OnFix(const CGpsFix& fix) override;
  void OnValue(double fastVario) override;
  void SetTestMode(bool on);
  void PlayTestValue(double climb);
  void SetVarioFrequencies(double min, double zero, double max);
  void SetVarioSilence(double lower, double upper, double upperGround, bool use);
  void SetVarioMute(bool mute);
  // What the tone plays with; false without the Sound thread.
  bool GetVarioSettings(SVarioToneSettings& settings);
  void SetStfReference(double speed);
  void SetStfTone(double min, double zero, double max, double lower, double upper, bool use);
  void PostIgcSecurityFailure();

 private:
  void RemoveAt(size_t index);
  template <class Match>
  void RemoveWhere(const Match& match, bool stopSound);

  std::recursive_mutex m_lock;
  std::vector<CNotifyMsg*> m_messages;
  uint64_t m_postCount = 0;
  std::deque<std::wstring> m_keptPosts;  // the last postings' texts, the newest last
  std::unique_ptr<CSoundThread> m_sound;
  bool m_testMode = false;
  double m_lastVario = -16384.0;
  double m_stfReference = -16384.0;
  bool m_stfSounding = false;  // the tone follows the speed, not the vario
};

// The program's queue (nullptr before start-up and after shut-down): posters
// skip their message when there is none.
void SetNotifyQueue(CNotifyQueue* queue);
CNotifyQueue* GetNotifyQueue();
// Builds and posts a message when the queue exists; false when it was not posted.
bool PostNotification(int kind, int priority, uint32_t displayMs, const std::wstring& title,
                      const std::wstring& body = L"");
