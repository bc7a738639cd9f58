#pragma once
// The "Sound" thread: plays the sound files of notifications one after the
// other and, in between, the audio vario's tone, into the wave output. Only
// the notification queue talks to it; PlayList is called inside the queue's
// lock and takes the thread's own lock (never the other way round).
// Without an audio device the thread sleeps until a list comes; its files
// cannot play and are dropped. A repeating list in which no file played is
// given up rather than tried again at once.
#include <condition_variable>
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
  SVarioToneSettings GetVarioSettings() const { return m_tone.GetSettings(); }
  // The speed-to-fly tone in place of the vario's (m/s above the speed to fly).
  void SetStfValue(double difference);
  void SetStfFrequencies(double min, double zero, double max) { m_tone.SetStfFrequencies(min, zero, max); }
  void SetStfSilence(double lower, double upper, bool use) { m_tone.SetStfSilence(lower, upper, use); }

  void Step() override;
  void SetRun(bool run) override;
  // The ids still to play (for the queue's tests).
  std::vector<uint16_t> GetPendingList();
  bool IsToneIdle() const { return m_tone.IsIdle(); }

 private:
  void PlayPendingFiles();
  void PrefillSilence();
  // Without a device: until a list waits or the thread stops.
  void WaitForList();
  // A silent tone: until a list or a vario value comes (5 s at most).
  void WaitWhileSilent();
  void WakeForValue();

  std::unique_ptr<CWaveOut> m_output;
  const bool m_sounding;  // an audio device is there
  std::mutex m_lock;      // the play list, its index and pass
  std::condition_variable m_listCame;
  std::vector<uint16_t> m_list;
  size_t m_index = 0;
  bool m_passPlayed = false;  // a file of this pass of the list played
  bool m_valueCame = false;   // a vario value since the last silent wait
  CVarioTone m_tone;
  std::atomic<uint32_t> m_valueTick;
  bool m_resume = false;
  bool m_resumeIdle = false;
  int16_t m_buffer[kBufferSamples];
};
