#pragma once
// The link to a GPS-NAV recorder: owns the serial port and speaks its command
// language. Text commands at 4800 bit/s get answers with a counted head;
// memory blocks are read in binary mode at 57600 bit/s in chunks closed by a
// 16-bit checksum. All calls run on the host's calling thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/jov/data/JovTables.h"
#include "drivers/jov/flights/JovImage.h"
#include "drivers/jov/flights/JovPacked.h"

class CDrvPort;

namespace jov {

inline constexpr int kErrNoPortObject = -3;
inline constexpr int kErrNoPort = -8;
inline constexpr int kErrNotOpen = -9;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrChecksum = -12;
inline constexpr int kErrTable = -19;
inline constexpr int kErrShort = -20;
inline constexpr int kErrFlight = -1001;

inline constexpr int kTextRate = 4800, kBinaryRate = 57600;

// The configuration record (payload of "x"): 106 bytes.
inline constexpr size_t kConfigSize = 106;

class CJovLink {
 public:
  CJovLink();
  ~CJovLink();
  CJovLink(const CJovLink&) = delete;
  CJovLink& operator=(const CJovLink&) = delete;

  void SetProgress(DrvProgressCallback callback) { m_callback = callback; }
  int Open(const std::wstring& portText);
  int Close();
  bool IsOpen() const;
  const std::string& SerialText() const { return m_serial; }
  const std::string& Pilot() const { return m_pilot; }

  // Flights.
  int ReadFlightList();
  const std::vector<SJovDirectoryEntry>& Directory() const { return m_directory; }
  // flid 1-16: the image of the flight in Image().
  int ReadFlight(int flid);
  const CJovImage& Image() const { return m_image; }

  // Waypoints, tasks and the declaration.
  int ReadWaypointTable();
  int UploadWaypoints();
  CJovTables& Tables() { return m_tables; }
  int ReadDeclarationRecord(SJovDeclaration& declaration, std::string& pilot, std::string& glider,
                            std::string& competitionId);
  int WriteDeclaration(const std::string& pilot, const std::string& glider, const std::string& competitionId,
                       int slot);

  // Primitives (0 or a negative code).
  int Transfer(const uint8_t* command, uint32_t length, uint8_t* answer, uint32_t answerLength, uint32_t timeoutMs,
               int tries);
  int Transfer(std::string_view command, uint8_t* answer, uint32_t answerLength, uint32_t timeoutMs, int tries) {
    return Transfer(reinterpret_cast<const uint8_t*>(command.data()), static_cast<uint32_t>(command.size()), answer,
                    answerLength, timeoutMs, tries);
  }
  int Wake(int n);
  int UploadMode();
  int DownloadMode();
  // A letter command's checked payload (answer bytes from 3) into payload.
  int Query(char letter, std::vector<uint8_t>& payload);
  int SendLine(const std::string& line, uint32_t timeoutMs = 1000);
  // Selects block n, switches to binary mode and asks its size (0 when the
  // selection failed); the chunks then follow with ReadChunks.
  int SelectBlock(int n, uint32_t& size);
  int ReadChunks(uint8_t* into, uint32_t size, int factor, int code);
  int ExitBinary();
  int Progress(int percent, int code);
  bool Cancelled() const { return m_cancel; }

 private:
  // A check of an answer failed: the next exchange purges in full. kErrChecksum.
  int Mismatch();
  void ChangeRate(int rate);
  int ReadConfig();
  int ReadDirectory();
  int ReadWaypointMemory();
  int ReadTasks();
  int SendTask(int slot);
  int ReadConfigChecked(std::vector<uint8_t>& config);

  std::unique_ptr<CDrvPort> m_port;
  std::wstring m_portText;
  DrvProgressCallback m_callback = nullptr;
  bool m_cancel = false;
  // The last exchange's answer came whole and nothing found it wrong (see cmdx::STiming).
  bool m_inStep = false;
  int m_phase = kProgressFlight;
  std::string m_serial, m_pilot, m_glider, m_competitionId;
  std::vector<uint8_t> m_config;
  bool m_directoryRead = false;
  std::vector<SJovDirectoryEntry> m_directory;
  CJovTables m_tables;
  CJovImage m_image;
};


}  // namespace jov
