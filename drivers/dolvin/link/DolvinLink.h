#pragma once
// The link to an EW D recorder: framed text commands ('#', three letters,
// hex parameters, an XOR check, CR LF) for identity, trace list, declaration,
// clock, delete and off, and the trace download by XMODEM.
#include <string>
#include <vector>

#include "drivers/dolvin/trace/DolvinBytes.h"
#include "drivers/ew/EwFlightRecord.h"
#include "drivers/ew/EwSerialLink.h"

struct CDolvinTrace {
  int startPage = 0, startAddress = 0, endPage = 0, endAddress = 0;
  double start = 0, end = 0;  // days, recorder clock
  std::vector<uint8_t> raw;   // the entry's 23 bytes as the recorder gave them
};

class CDolvinLink : public CEwSerialLink {
 public:
  static constexpr size_t kReceiveSize = 500;
  // A trace is at most the recorder's ring: nothing larger is received.
  static constexpr int64_t kMaxTraceBytes = 8 * 16384 + 131072;

  CDolvinLink();
  ~CDolvinLink();

  int Open(const std::wstring& portText);
  int Close();
  void SetClockMode(int mode) { m_clockMode = mode; }
  const std::wstring& DeviceText() const { return m_deviceText; }

  bool ReadLine(uint32_t timeoutMs, char prompt = 0);
  const std::string& Line() const { return m_line; }
  // The frame of a command; -14 for a parameter the frame cannot carry.
  static int BuildCommand(const char* name, const std::string& parameter, std::string& frame);
  int SendCommand(const char* name, const std::string& parameter, bool waitAnswer);

  int ReadTraceList();
  const std::vector<CDolvinTrace>& Traces() const { return m_traces; }
  int ReadDeclaration();
  int WriteDeclaration();
  int DeleteAll();
  int SwitchOff();
  int ReadTrace(int index);
  const CEwFlightRecord& Record() const { return m_record; }
  // The declaration slots and pilot texts (pilot, glider type, glider ID,
  // GPS receiver type and serial, date).
  CEwPoint m_points[6];
  std::wstring m_pilotTexts[6];
  bool DeclarationRead() const { return m_declarationRead; }

  // The byte size of a trace from its entry and the trace area start.
  static int64_t TraceSize(const CDolvinTrace& trace, int areaStart);

 private:
  int OpenRecorder();
  int Download(int64_t size, std::vector<uint8_t>& data);

  std::string m_line;
  std::wstring m_deviceText;
  int m_areaStart = 0;
  int m_clockMode = 0;
  bool m_traceListValid = false;
  std::vector<CDolvinTrace> m_traces;
  bool m_declarationRead = false;
  std::wstring m_savedGpsType, m_savedGpsSerial;
  CEwFlightRecord m_record;
};
