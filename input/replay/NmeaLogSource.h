#pragma once
// The replay of a raw NMEA log (input mode 4), such as the program's own
// "NMEAIN.LOG": its lines go through the ordinary sentence handling as if a
// port had delivered them. Lines with the raw log's tick prefix come at ten
// times their recorded pace; lines without one at about three times the
// characters per second. At the end the log starts over after its header
// (with "Repeat" on, as by default).
// Values age by the log's own time, so the pace never changes a fix.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "input/source/NmeaSource.h"

class CNmeaLogSource : public CNmeaSource {
 public:
  // The space a line may take in the line buffer.
  static constexpr int kLineRoom = 5115;
  // The log is held whole: a long day at ten lines a second stays far below.
  static constexpr size_t kMaxLogBytes = 256u << 20;

  CNmeaLogSource();
  ~CNmeaLogSource() override;

  void Open(bool firstOpen) override;
  void Close() override;
  int32_t GetCharsPerSecond() const { return m_cps; }
  // Why the last Open found no log to replay; empty when it did.
  const std::wstring& GetOpenError() const { return m_openError; }

 protected:
  const char* ReadLine(bool readInput) override;
  uint32_t FrontLineTick() const override { return m_bufferTicks.empty() ? 0 : m_bufferTicks.front(); }
  void OnFrontLineRemoved() override;

 private:
  // The next line with text becomes pending (empty when the log has none).
  void ReadPending();
  bool ReadRawLine(std::string& line);
  bool IsPendingDue() const;
  void MovePending();
  void FindStart();
  bool StartOverAllowed();

  bool ReadLog(const std::wstring& path);

  std::string m_content;
  std::wstring m_openError;
  size_t m_pos = 0;
  size_t m_startPos = 0;
  size_t m_pendingEnd = 0;  // the file position after the pending line
  size_t m_handedPos = 0;   // after the last line handed on whole
  int32_t m_cps = 0;
  std::string m_pending;
  std::deque<uint32_t> m_bufferTicks;  // of each whole line in the line buffer
  bool m_released = false;  // the pending line's time has come
  bool m_wrapped = false;
  bool m_endTold = false;  // a pass said 100: the next one starts over
  bool m_repeat = true;    // "Repeat": else the replay ends at the log's end
  uint32_t m_lineTick = 0;  // of the pending line; 0 without a prefix
  uint32_t m_baseTick = 0;
  uint32_t m_lastLineTick = 0;
  int m_lastLength = 0;
};

// A raw log line: the tick of its "%08u: " prefix (0 without one, 1 for a
// written 0) and its text.
uint32_t SplitRawLogLine(const std::string& line, std::string& text);
