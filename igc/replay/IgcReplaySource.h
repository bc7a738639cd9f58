#pragma once
// The replay of an IGC flight file (input mode 3): its fixes are handed to
// the ordinary fix assembly at "DataRate" times their recorded pace, with an
// interpolated fix once a second between fixes far apart. The replay dialog
// steers it with command texts ("RATE=", "REPEAT=", "PAUSE=", "POSITION=").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "igc/IgcFix.h"
#include "input/source/InputSource.h"

class CIgcReplaySource : public CInputSource {
 public:
  CIgcReplaySource();
  ~CIgcReplaySource() override;

  void Open(bool firstOpen) override;
  void Close() override;
  int Process() override;
  bool GetFix(CGpsFix& fix) override;
  // The next fix of the file is due: the Reader takes it without its idle pause.
  bool HasWaitingInput() override;
  void SendCommand(const wchar_t* text) override;
  int GetReplayState(int& index, int& count, bool& stopped) override;

  double GetRate() const { return m_rate; }
  bool IsRepeating() const { return m_repeat; }
  bool IsStopped() const { return m_stopped; }
  const std::wstring& GetFileName() const { return m_fileName; }

 private:
  bool Load();
  void Restart();
  double GapToNextMs() const;
  bool NextFixDue(uint32_t now) const;
  bool EmitFix(uint32_t now, uint32_t paced, CGpsFix& out);
  bool EmitInterpolated(uint32_t now, CGpsFix& out);
  double FirstTime() const;

  std::wstring m_fileName;
  // The loaded flight's own fixes, those with a time, held for the whole
  // replay (the dialog moves to any of them): no copy of them is made.
  std::vector<CIgcFix> m_fixes;
  int32_t m_index = -1;
  double m_rate = 20.0;
  bool m_repeat = true;
  bool m_stopped = false;
  double m_replayTime = 0.0;     // days: the last fix emitted
  uint32_t m_lastFixTick = 0;    // a real fix was due and emitted
  uint32_t m_lastEmitTick = 0;   // any fix was emitted
};

// The factory the Reader's input modes use for mode 3.
std::unique_ptr<CInputSource> CreateIgcReplaySource();
