#pragma once
// The "Reader" thread: polls the one input source of the input mode, takes
// the fix at the end of each input cycle, has it processed and hands it on,
// then to its listeners. It carries the bytes the instruments are sent,
// watches for missing data (after 6 s, or twice a slow receiver's pace, an
// alarm, then a synthetic fix every second) and keeps the program clock.
//
// Locks: the source lock (source, fixes, mode, flags), inside it the output
// lock (output queue); the listener lock is never held with the source lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "input/device/InstrumentOutput.h"
#include "input/fix/GpsFix.h"
#include "input/reader/ReceiverPace.h"
#include "input/source/InputSource.h"

class CFixListener;

// Lines of the source so far: sentences taken and damaged lines dropped.
struct SLineCounts {
  uint64_t sentences = 0;
  uint64_t dropped = 0;
};
class CRingBuffer;

namespace reader {
enum Mode : int32_t { kPort = 1, kSimulator = 2, kIgcReplay = 3, kNmeaReplay = 4 };
enum HoldBits : int32_t { kHoldRequested = 1, kHoldAcknowledged = 2 };
inline constexpr uint32_t kNoDataMs = 6000;
inline constexpr int32_t kMaxQueuedOutput = 10240;
}  // namespace reader

class CReaderThread : public CWorkerThread, public CSourceOwner, public CInstrumentOutput {
 public:
  explicit CReaderThread(int32_t mode);
  ~CReaderThread() override;

  bool Init(uint32_t parameter) override;
  void Step() override;
  int Exit() override { return 0; }
  void Pause() override;
  void Resume() override;

  bool CreateSources(int32_t mode, bool restart);
  void DeleteSources();

  void AddListener(CFixListener* listener, uintptr_t window = 0);
  void RemoveListener(CFixListener* listener);
  void RemoveAllListeners();
  void RequestRefresh();

  // Borrows the source (the Reader waits meanwhile); EndRawAccess gives it back.
  CInputSource* BeginRawAccess(bool reset);
  void EndRawAccess();

  int32_t GetSourceMode() const { return m_mode.load(); }
  int GetProgress();
  int GetProcessResult() const { return m_processResult.load(); }
  void SendCommand(const wchar_t* text);
  void SetHold(int32_t bits) { m_hold.fetch_or(bits); }
  void ClearHold(int32_t bits) { m_hold.fetch_and(~bits); }
  int32_t GetHoldBits() const { return m_hold.load(); }
  bool IsNoData() const { return m_noData.load(); }
  // The program holds its own source a while (a played sample waits for a
  // picture): that quiet counts neither for the port reset nor for the
  // no-data alarm. Any thread.
  void HoldNoDataWatch(bool held);
  // The input port lent to a driver library or the terminal: the source
  // closes it and reads nothing, and the quiet counts for no watch, until
  // TakePortBack opens it again with the profile's port settings. False (and
  // nothing lent) when the input is no port or the port is lent already.
  // Any thread but the Reader's.
  bool LendPort();
  void TakePortBack();
  bool IsPortLent() const { return m_portLent.load(); }
  // Passes made so far: a test waits for the next one.
  uint64_t GetPassCount() const { return m_passes.load(); }
  // The bytes the sources took off their lines, as of the last pass that left
  // nothing waiting: those bytes are worked off, their fixes handed on. A
  // quiet pass alone proves nothing: bytes may still wait in the line's
  // driver for a "Serial" thread kept from the processor.
  uint64_t GetWorkedOffBytes() const { return m_workedOffBytes.load(); }
  SLineCounts GetLineCounts();
  // A copy of the current fix.
  CGpsFix GetCurrentFix();

  // Queued for the instruments; sent on the next pass. Any thread.
  bool Write(const uint8_t* bytes, int length, bool viaLink = false, bool isSentence = false) override;
  void OnSourceOpened(CInputSource* source) override;

 private:
  struct SListener {
    CFixListener* listener;
    uintptr_t window;
  };
  struct SPass;
  void ServePauseRequests();
  void DrainOutput(std::vector<uint8_t>& out);
  bool PollSource(SPass& pass, const std::vector<uint8_t>& out);
  bool HandleMissingFix(SPass& pass);
  // The port reset and the no-data alarm count from now.
  void RestartWatches();
  bool WatchesHeld() const { return m_watchHeld || m_portLent; }
  // Opens the port source again, keeping the cycle end it learnt.
  void ReopenPort();
  void MakeSyntheticFix();
  void MakeDisplayFix();
  void NotifyValue();
  void NotifyFix();
  void NotifyFixesEnd();
  void SleepUntilInput(const SPass& pass);

  std::recursive_mutex m_sourceLock;
  std::mutex m_outputLock;
  std::recursive_mutex m_listenerLock;
  std::unique_ptr<CInputSource> m_source;
  std::atomic<int32_t> m_mode;
  std::atomic<int> m_processResult{0};
  std::vector<SListener> m_listeners;
  CGpsFix m_takenFix;
  CGpsFix m_currentFix;
  CGpsFix m_previousFix;
  CGpsFix m_processedFix;  // the last fix the flight computer accepted
  std::atomic<double> m_fastVario{-16384.0};
  std::unique_ptr<CRingBuffer> m_output;
  std::vector<uint8_t> m_scratch;

  std::atomic<bool> m_refresh{false};
  std::atomic<bool> m_restartPending{false};
  std::atomic<bool> m_sourceReopened{false};
  std::atomic<bool> m_noData{false};
  std::atomic<bool> m_pauseRequested{false};
  std::atomic<bool> m_resumeRequested{false};
  std::atomic<int32_t> m_hold{0};
  std::atomic<bool> m_watchHeld{false};
  std::atomic<bool> m_portLent{false};  // changed under the source lock
  // Whether queued output can go out: while the port is not open a write
  // waits for no pass (the reopen drops what was queued).
  std::atomic<bool> m_outputOpen{true};
  std::atomic<uint64_t> m_passes{0};
  std::atomic<uint64_t> m_workedOffBytes{0};
  uint64_t m_closedSourceBytes = 0;  // under the source lock: taken by the sources before this one

  // Atomic: a new source sets them from the UI thread while the Reader reads them.
  std::atomic<uint32_t> m_lastFixTick{0};        // fix or synthetic fix made
  std::atomic<uint32_t> m_lastTakenTick{0};      // fix taken from the source
  std::atomic<uint32_t> m_lastPortResetTick{0};  // fix seen, for the port reset
  CReceiverPace m_pace;  // under the source lock
  uint32_t m_lastVarioTick = 0;  // by the source's clock
  uint32_t m_lastSentenceCount = 0;
  bool m_fixesUnended = false;  // Reader thread only: fixes handed over since the last OnFixesEnd
};
