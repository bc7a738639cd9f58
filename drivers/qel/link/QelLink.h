#pragma once
// The link to a Qel recorder: "$PLXVC" command sentences over a serial port
// answered by a counted set of lines, or the recorder's storage card as a
// folder of IGC files and the declaration file "system\decl". It also
// programs the bus devices from a firmware file with the loader's frames.
// All calls run on the host's calling thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/text/LinkProgress.h"

class CDrvPort;
struct CDrvDeclaration;

namespace qel {

inline constexpr int kErrPortObject = -3;  // port not made, or a folder without declaration file
inline constexpr int kErrStream = -6;
inline constexpr int kErrWrite = -8;
inline constexpr int kErrNotOpen = -9;
inline constexpr int kErrParameter = -10;
inline constexpr int kErrNoDevice = -10;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrChecksum = -12;
inline constexpr int kErrLineTimeout = -13;
inline constexpr int kErrShort = -20;
inline constexpr int kErrNeither = -21;
inline constexpr int kErrWrongId = -1001;
inline constexpr int kErrNotAccepted = -1007;
inline constexpr int kErrBlock = -1008;
inline constexpr int kErrNotReady = -1009;

struct SQelFlight {
  std::wstring flid, file, pilot, aircraft;
  double takeoff = 0, landing = 0;  // day numbers
};

class CCommLink : public CLinkProgress {
 public:
  CCommLink();
  ~CCommLink();
  CCommLink(const CCommLink&) = delete;
  CCommLink& operator=(const CCommLink&) = delete;

  int OpenFolder(const std::wstring& folder, int timeoutMs);
  int Open(const std::wstring& portText, bool vario);
  int Close();
  bool IsOpen() const;
  bool IsConnected() const { return m_connected && IsOpen(); }
  const std::wstring& DeviceName() const { return m_deviceName; }
  const std::wstring& SerialText() const { return m_serialText; }

  int ReadFlightList();
  const std::vector<SQelFlight>& Flights() const { return m_flights; }
  // row: 1 for the first flight; the IGC text lands in FlightText().
  int ReadFlight(int row);
  const std::string& FlightText() const { return m_flight; }
  int ReadDeclaration(CDrvDeclaration& declaration);
  int WriteDeclaration(const CDrvDeclaration& declaration);
  int UpdateFirmware(const std::wstring& file, const std::wstring& portText);

  // Sentence primitives.
  int SendNmea(const std::string& body);
  int ReadLine(std::string& line, uint32_t timeoutMs);
  int DoNmeaCommand(const std::string& text, const char* expected, int lines, std::vector<std::string>& list,
                    int64_t base, int64_t total, uint32_t timeoutMs);
  void Flush(const char* expected, uint32_t timeoutMs);
  void Wait(uint32_t ms, int& result);

 private:
  void ResetState();
  int Read(uint8_t* buffer, uint32_t max, uint32_t* got, uint32_t waitMs);
  void DiscardInput();
  void SendPassThrough(const char* sentence, bool sync);
  int Identify();
  int ReadFolderFlightList();
  int ReadLogbook();
  int ReadFlightBlocks(const std::string& file);
  int ReadDeclarationLines(std::string& text);
  int WriteDeclarationLines(const std::string& text);
  // Firmware loader.
  int SendFrame(uint8_t command, uint8_t type, const uint8_t* payload, size_t length);
  int ReceiveFrame(uint8_t command, uint8_t type, std::vector<uint8_t>& payload, size_t length, uint32_t timeoutMs);
  int SearchDevices(uint8_t type, std::vector<std::vector<uint8_t>>& found);
  int ProgramDevice(uint8_t type, const uint8_t id[4], const std::vector<uint8_t>& image, uint32_t crc);

  std::unique_ptr<CDrvPort> m_port;
  std::wstring m_portText;
  bool m_connected = false;
  bool m_folderMode = false;
  bool m_sentenceMode = false;
  bool m_passThrough = false;
  std::wstring m_folder, m_declarationFile;
  std::wstring m_deviceName, m_serialText;
  std::vector<SQelFlight> m_flights;
  bool m_flightsValid = false;
  std::string m_flight;
  // Bytes read from the port that no line took yet.
  std::string m_pending;
};

}  // namespace qel
