#pragma once
// The replay of an IGC flight file (input mode 3): its fixes are handed to
// the ordinary fix assembly at "DataRate" times their recorded pace, with an
// interpolated fix once a second between fixes far apart. The replay dialog
// steers it with command texts ("RATE=", "REPEAT=", "PAUSE=", "POSITION=").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/source/InputSource.h"

class CIgcReplaySource : public CInputSource {
 public:
  // What the replay takes of a fix of the file, held for the whole replay:
  // the altitudes are whole metres and the rest were floats in the flight,
  // so floats keep them exactly ("no value" too).
  struct SFix {
    double time;  // days
    double latitude, longitude;
    float gpsAltitude, pressureAltitude;
    float groundSpeed, airspeed, track, heading, vario;
    bool invalid;  // the record's validity letter was V
  };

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
  std::vector<SFix> m_fixes;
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
