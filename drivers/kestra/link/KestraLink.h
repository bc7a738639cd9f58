#pragma once
// The link to the traffic device with its flight recorder: opens its serial
// port (finding a device left in binary mode), checks its firmware, switches
// between text and binary mode, lists and downloads the recorded flights, and
// reads and writes the pilot declaration and task. With a storage-card folder
// instead of a port, the declaration is the configuration file
// "kestracfg.txt" there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/framework/text/LinkProgress.h"
#include "drivers/kestra/link/KestraFlightRec.h"

class CDrvPort;
class CStrm;
class CKestraTextLink;
class CKestraBinaryLink;
struct CDrvDeclaration;

namespace kestra {
inline constexpr int kErrOpen = -3;
inline constexpr int kErrStream = -6;
inline constexpr int kErrWrite = -8;
inline constexpr int kErrNotConnected = -9;
inline constexpr int kErrParameter = -10;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrNoAnswer = -19;
inline constexpr int kErrDevice = -20;
inline constexpr int kErrFolderMode = -21;
inline constexpr int kErrBlockMissing = -1000;
// The rates the device may be found at, slowest first.
inline constexpr int kRates[] = {4800, 9600, 19200, 38400, 57600};
inline constexpr int kBinaryRate = 38400;
// The longest task text the device takes.
inline constexpr int kMaxTaskLength = 183;
// A flight is larger than any the recorder holds: the download ends.
inline constexpr size_t kMaxFlightBytes = 16u << 20;
}  // namespace kestra

class CKestraLink : public CLinkProgress {
 public:
  CKestraLink();
  ~CKestraLink();
  CKestraLink(const CKestraLink&) = delete;
  CKestraLink& operator=(const CKestraLink&) = delete;

  bool IsConnected() const;
  bool IsFolderMode() const { return m_folderMode; }
  // A port description ("COM1:19200,N,8,1,---") or a storage-card folder.
  // A negative time-out takes a folder without a configuration file.
  int Open(const std::wstring& text, int timeoutMs, bool vario);
  int Close();
  // Close, then forget the callback.
  void Disconnect();

  int ReadFlightList();
  const std::vector<std::unique_ptr<CKestraFlightRec>>& Flights() const { return m_flights; }
  // The record's IGC text into out.
  int ReadFlight(int index, CStrm& out);

  // The declaration's points: take-off, the task's points, landing.
  int ReadDecl(CDrvDeclaration& declaration);
  int WriteDecl(const CDrvDeclaration& declaration);

  const std::string& Serial() const { return m_serial; }
  const std::string& HwVersion() const { return m_hwVersion; }
  const std::string& SwVersion() const { return m_swVersion; }
  int DetectedRate() const { return m_rate; }

  // "$body*hh" and CR LF in one write; 0 or -8.
  int SendNmea(const std::string& body);
  // Tells a vario in pass-through, then re-clocks the port.
  int ChangeSpeed(int rate);
  bool EnsureBinary();
  bool LeaveBinary();

 private:
  int OpenFolder(const std::wstring& folder, int timeoutMs);
  int OpenPort(const std::wstring& description, bool vario);
  int FindDevice(int rate);
  bool ProbeBinary(int rate, int ownRate, int& result, bool& stop);
  bool WaitTextPing();
  int ReadIdentity();
  void PassThrough(const char* sentence);
  bool EnterBinary();
  void Flush();
  void ClearState();
  // The download of a selected record, in passes that fill failed blocks.
  int DownloadBlocks(int index, std::vector<std::vector<uint8_t>>& blocks, std::vector<bool>& filled);

  int WriteDeclToDevice(const CDrvDeclaration& declaration);
  int WriteDeclToFolder(const CDrvDeclaration& declaration);

  std::unique_ptr<CDrvPort> m_port;
  std::unique_ptr<CKestraTextLink> m_text;
  std::unique_ptr<CKestraBinaryLink> m_binary;
  std::wstring m_portText;
  std::string m_serial, m_hwVersion, m_swVersion;
  int m_rate = -1;
  bool m_folderMode = false;
  bool m_vario = false;
  std::vector<std::unique_ptr<CKestraFlightRec>> m_flights;
  std::wstring m_configPath;
  std::vector<std::string> m_configLines;
};
