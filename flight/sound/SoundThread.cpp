/*
 * Feeds one wave output from two sources, notification files and the vario tone. Step plays
 * waiting files first, then writes one buffer of tone, or sleeps when there is nothing to sound.
 * Other threads leave work through PlayList and the value setters and wake it through m_listCame;
 * m_lock guards the list and the wake flag. A sounding tone has to fade out to idle before a file
 * starts.
 */
#include "flight/sound/SoundThread.h"

#include <algorithm>
#include <chrono>

#include "core/thread/TickCount.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/sound/SoundFiles.h"
#include "flight/sound/WaveOut.h"
#include "input/device/DeviceManager.h"
#include "platform/os/thread/sync.h"

// m_sounding must look at m_output, not at the parameter, which is already moved from; this relies
// on m_output being declared first.
CSoundThread::CSoundThread(std::unique_ptr<CWaveOut> output)
    : CWorkerThread(L"Sound", 0, 2),
      m_output(std::move(output)),
      m_sounding(m_output && m_output->HasDevice()),
      m_valueTick(plat::GetTickCount()) {
  SetVarioValue(-16384.0, false);
}

CSoundThread::~CSoundThread() {
  // The thread must end here, since Step uses members that are gone by the time the base class is
  // destroyed.
  Stop();
  if (m_output) m_output->Drain();
}

// Only the sign of mode counts: below 0 replaces the list, otherwise the ids are appended. With
// two ids of which one is played, a new one gives three, and playing goes on with the second.
void CSoundThread::PlayList(const std::vector<uint16_t>* ids, int mode) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto repeats = [](const std::vector<uint16_t>& list) {
    return std::find(list.begin(), list.end(), notify::kSoundRepeat) != list.end();
  };
  // A repeating list would keep later ids waiting, and its repeat would go back over earlier ones,
  // so it is not joined with another.
  if (repeats(m_list) || (ids && repeats(*ids))) mode = -1;
  if (mode < 0 || m_index >= m_list.size()) {
    m_list.clear();
    m_index = 0;
    m_passPlayed = false;
  }
  if (!ids) return;
  // A list naming a file that is not configured is not played at all.
  for (uint16_t id : *ids)
    if (id < sound::kFileCount && GetSoundFile(id).empty()) return;
  m_list.insert(m_list.end(), ids->begin(), ids->end());
  m_listCame.notify_all();
}

void CSoundThread::SetRun(bool run) {
  CWorkerThread::SetRun(run);
  // Taking the lock after the change keeps a waiter from missing the wake-up between its check and
  // its sleep.
  std::lock_guard<std::mutex> guard(m_lock);
  m_listCame.notify_all();
}

void CSoundThread::WaitForList() {
  std::unique_lock<std::mutex> guard(m_lock);
  m_listCame.wait(guard, [this] { return !IsRunning() || m_index < m_list.size(); });
}

std::vector<uint16_t> CSoundThread::GetPendingList() {
  std::lock_guard<std::mutex> guard(m_lock);
  return {m_list.begin() + static_cast<std::ptrdiff_t>(std::min(m_index, m_list.size())), m_list.end()};
}

void CSoundThread::SetVarioValue(double climb, bool test) {
  // Step fades the tone out when this is older than kValueTimeoutMs.
  m_valueTick = plat::GetTickCount();
  // A logger state other than 0 counts as flying and selects the silence limit for the air.
  m_tone.SetValue(climb, test, GetFixProcessingHooks().GetLoggerState() != 0);
  WakeForValue();
}

void CSoundThread::SetStfValue(double difference) {
  m_valueTick = plat::GetTickCount();
  m_tone.SetStfValue(difference);
  WakeForValue();
}

// Without an audio device nothing waits for a value: no wake-up for it.
void CSoundThread::WakeForValue() {
  if (!m_sounding) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_valueCame = true;
  }
  m_listCame.notify_all();
}

void CSoundThread::WaitWhileSilent() {
  std::unique_lock<std::mutex> guard(m_lock);
  // m_valueCame also catches a value that came before the wait began.
  m_listCame.wait_for(guard, std::chrono::seconds(5),
                      [this] { return !IsRunning() || m_index < m_list.size() || m_valueCame; });
  m_valueCame = false;
}

void CSoundThread::PlayPendingFiles() {
  std::unique_lock<std::mutex> guard(m_lock);
  while (m_index < m_list.size()) {
    if (m_sounding && !m_tone.IsIdle()) {
      // The tone fades out first and comes back after the files.
      if (!m_tone.IsSilencing()) {
        // Set only when the files cause the fade; a tone already fading for another reason is not
        // brought back.
        m_resume = true;
        m_resumeIdle = false;
        m_tone.SetSilent(true);
      }
      // The list keeps its place: Step writes the fading tone, and a later call plays the file.
      break;
    }
    const uint16_t id = m_list[m_index++];
    if (id == notify::kSoundRepeat) {
      // Again only when something sounded: else the list would spin.
      m_index = m_passPlayed ? 0 : m_list.size();
      m_passPlayed = false;
    } else if (id < sound::kFileCount) {
      const std::wstring file = GetSoundFile(id);
      // PlayList is called inside the queue's lock, so holding this one through a file would block
      // the queue too.
      guard.unlock();
      if (m_output) m_output->Drain();
      const bool played = !file.empty() && m_output && m_output->PlayFile(file);
      // The instrument plays it too, when it can.
      if (CDeviceManager* devices = GetDeviceManager()) devices->PlaySound(id);
      guard.lock();
      m_passPlayed = m_passPlayed || played;
    }
    if (!IsRunning()) return;
  }
  // Not reached with files left over, so the tone does not come back between two of them.
  if (m_index >= m_list.size() && m_resume) {
    m_resume = false;
    m_tone.SetIdle(m_resumeIdle);
  }
}

void CSoundThread::PrefillSilence() {
  std::fill(std::begin(m_buffer), std::end(m_buffer), int16_t{0});
  // Ten buffers of 10 ms put 100 ms of silence into the output. The caller makes sure there is an
  // output.
  for (int i = 0; i < std::min(kBufferCount / 2, 10); ++i) m_output->Write(m_buffer, kBufferSamples);
}

void CSoundThread::Step() {
  if (!m_sounding) {
    PlayPendingFiles();
    WaitForList();
    return;
  }
  if (TicksSince(m_valueTick) > kValueTimeoutMs && !m_tone.IsIdle() && !m_tone.IsSilencing()) m_tone.SetSilent(true);
  // A value may have shortened the beat since the last buffer, so the counters are fitted to it
  // before filling.
  m_tone.LimitCounters();
  PlayPendingFiles();
  if (m_tone.IsIdle() || !m_output) {
    // Nothing sounds: no wake-ups until something may.
    WaitWhileSilent();
    return;
  }
  if (m_tone.TakeRestart()) {
    m_output->Drain();
    PrefillSilence();
    m_tone.StartPhaseAtTarget();
  }
  m_tone.Fill(m_buffer, kBufferSamples);
  m_output->Write(m_buffer, kBufferSamples);
  // The fade ended inside this buffer, so silence follows it.
  if (m_tone.IsIdle()) PrefillSilence();
}
