#pragma once
// The "Sound" thread: plays the sound files of notifications one after the
// other and, in between, the audio vario's tone, into the wave output. Only
// the notification queue talks to it; PlayList is called inside the queue's
// lock and takes the thread's own lock (never the other way round).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "flight/sound/VarioTone.h"

class CWaveOut;

class CSoundThread : public CWorkerThread {
 public:
  static constexpr int kBufferSamples = 220;  // 10 ms
  static constexpr int kBufferCount = 20;
  static constexpr uint32_t kValueTimeoutMs = 10000;

  explicit CSoundThread(std::unique_ptr<CWaveOut> output);
  ~CSoundThread() override;

  // A message's sounds (nullptr for none); mode -1 stops what plays.
  void PlayList(const std::vector<uint16_t>* ids, int mode);
  void SetVarioValue(double climb, bool test);
  void SetVarioFrequencies(double min, double zero, double max) { m_tone.SetFrequencies(min, zero, max); }
  void SetVarioSilence(double lower, double upper, double upperGround, bool use) {
    m_tone.SetSilence(lower, upper, upperGround, use);
  }
  void SetVarioMute(bool mute) { m_tone.SetMute(mute); }

  void Step() override;
  // The ids still to play (for the queue's tests).
  std::vector<uint16_t> GetPendingList();
  bool IsToneIdle() const { return m_tone.IsIdle(); }

 private:
  void PlayPendingFiles();
  void PrefillSilence();

  std::unique_ptr<CWaveOut> m_output;
  std::mutex m_lock;  // the play list and its index
  std::vector<uint16_t> m_list;
  size_t m_index = 0;
  CVarioTone m_tone;
  std::atomic<uint32_t> m_valueTick;
  bool m_resume = false;
  bool m_resumeIdle = false;
  int16_t m_buffer[kBufferSamples];
};
