#pragma once
// The link to an EW A, B or C barograph: the recorder's terminal menu driven
// with single characters, its answers read line by line, the trace table,
// the serial number from the first XMODEM block of a trace, the printed
// listing of a trace, deleting traces and switching the recorder off.
#include <string>
#include <vector>

#include "drivers/ew/EwFlightRecord.h"
#include "drivers/ew/EwSerialLink.h"

struct CBrixaTrace {
  int interval = 0;  // seconds
  double start = 0, end = 0;  // days, recorder clock
  int user = 0;
};

class CBrixaLink : public CEwSerialLink {
 public:
  static constexpr int kReceiveSize = 2000;
  // A menu answer or a listing longer than any recorder prints is refused
  // rather than collected without end.
  static constexpr int kMaxAnswerLines = 4000;
  static constexpr int kMaxListingLines = 300000;

  CBrixaLink();
  ~CBrixaLink();

  int Open(const std::wstring& portText);
  int Close();
  void SetLineTimeout(int ms) { m_lineTimeout = ms; }

  bool ReadLine(std::wstring& out, int timeoutMs);
  bool MenuCommand(char command);
  bool ShowMainMenu(int timeMs);
  const std::vector<std::wstring>& Lines() const { return m_lines; }

  int ReadTraceList();
  bool TraceListValid() const { return m_traceListValid; }
  void InvalidateTraceList() { m_traceListValid = false; }
  const std::vector<CBrixaTrace>& Traces() const { return m_traces; }
  int FindShortestTrace(double& duration) const;
  int ReadSerialByXmodem(int index);
  int ObtainSerial();
  const std::wstring& SerialText() const { return m_serial; }
  int ReadTrace(int index);
  const CEwFlightRecord& Record() const { return m_record; }
  int DeleteTraces();
  int SwitchOff();

 private:
  int TraceStartCommand(char command, int index);
  int ReadListing(int index);
  void LogSummary();
  bool TakeLine(std::wstring& out);
  int XmodemSerial();
  bool ScanSerialBlock(const uint8_t* block);
  void Pause(int ms);

  std::vector<uint8_t> m_receive;
  int m_count = 0;
  std::vector<std::wstring> m_lines;
  std::wstring m_serial;
  int m_lineTimeout = 20000;
  bool m_serialByXmodem = false;
  bool m_traceListValid = false;
  std::vector<CBrixaTrace> m_traces;
  int m_lastTrace = -1;
  CEwFlightRecord m_record;
};
