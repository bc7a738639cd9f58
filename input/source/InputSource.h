#pragma once
// What the Reader thread polls for data: a port carrying NMEA sentences, the
// simulator or a replayed log. It processes whatever has arrived, hands out
// the fix of a finished input cycle and writes bytes to the instruments
// behind it. Every operation runs on the Reader thread under its source lock.
#include <cstdint>

#include "input/fix/GpsFix.h"
#include "input/fix/StampedValues.h"

class CInputSource;

// Told by every source when it was opened or reopened.
class CSourceOwner {
 public:
  virtual ~CSourceOwner() = default;
  virtual void OnSourceOpened(CInputSource* source) = 0;
};

class CInputSource {
 public:
  CInputSource();
  virtual ~CInputSource();
  CInputSource(const CInputSource&) = delete;
  CInputSource& operator=(const CInputSource&) = delete;

  virtual void Poll() {}
  virtual bool CanForward() { return true; }
  virtual void Open(bool firstOpen);
  virtual void Close();
  // Stamps the current tick; the result is the source's progress value.
  virtual int Process();
  // The clock its values age by: the real one, a replay's own time in a replay.
  virtual uint32_t GetClock() const;
  virtual bool GetFix(CGpsFix& fix) { return false; }
  virtual bool HasNewVario() { return m_newVario; }
  virtual bool HasSecondPort() { return false; }
  virtual bool Write(const uint8_t* bytes, int length) { return false; }
  virtual bool WriteSecondary(const uint8_t* bytes, int length) { return false; }
  virtual void SendCommand(const wchar_t* text) {}
  virtual void GetProgress(int& percent) { percent = m_progress; }
  virtual int GetReplayState(int& first, int& last, bool& paused);
  virtual void OnFixMade() {}
  virtual void Pause() { m_paused = true; }
  virtual void Resume() { m_paused = false; }
  // Input has arrived that the next Process can work on at once.
  virtual bool HasWaitingInput() { return false; }
  // Bytes taken off the line so far (a port's; 0 for the others).
  virtual uint64_t GetInputBytes() const { return 0; }

  // Assembles the fix of the finished cycle from the stamped values.
  bool MakeFix(CGpsFix& fix, uint32_t now);
  // After the Reader took the fix: the next cycle starts without time and position.
  void OnFixTaken() { m_values.ClearCycle(); }

  // The fast vario of the vario sentences.
  void SetFastVario(double value) {
    m_fastVario = value;
    m_newVario = true;
  }
  double TakeVario() const { return m_fastVario; }
  void ClearNewVario() { m_newVario = false; }

  bool IsOpened() const { return m_opened; }
  bool IsPaused() const { return m_paused; }
  uint32_t GetLastFixTick() const { return m_lastFixTick; }
  CStampedValues& GetValues() { return m_values; }
  const CStampedValues& GetValues() const { return m_values; }
  void SetOwner(CSourceOwner* owner) { m_owner = owner; }

 protected:
  bool m_opened = false;
  bool m_paused = false;
  int m_progress = 0;
  CStampedValues m_values;

 private:
  uint32_t m_lastFixTick = 0;
  double m_fastVario = -16384.0;
  bool m_newVario = false;
  CSourceOwner* m_owner = nullptr;
};
