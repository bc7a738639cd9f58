#pragma once
// The library object of the LO4 driver: the link with its port and worker,
// the flight memory and list of the last directory read, the waypoint image,
// the status and the settings. The exports are plain functions over the one
// object (exports/Lo4Exports.cpp); they run on the caller's thread, one call
// at a time.
#include <memory>
#include <string>
#include <vector>

#include "core/lists/StrList.h"
#include "core/settings/SettingsAppHost.h"
#include "drivers/ostrel4/flights/Lo4FlightMemory.h"
#include "drivers/ostrel4/link/Lo4Link.h"

class CDllCfgStore;
class CKeyValueList;

namespace lo4 {

inline constexpr int kAnswerTooSmall = 250;
inline constexpr int kDataTooSmall = -6;
inline constexpr int kNoFlight = -1001;
inline constexpr int kNoDevice = -10;
// The flight's text holds what the ring kept, marked cut off.
inline constexpr int kFlightCutOff = 251;

class CLo4DriverApp : public ISettingsAppHost {
 public:
  // moduleFile: the library's file name, which names its section of "DLLCFG.XML".
  explicit CLo4DriverApp(std::wstring moduleFile);
  ~CLo4DriverApp() override;

  bool InitInstance();
  int ExitInstance();
  std::wstring GetAppName() const override { return m_moduleFile; }

  int Version(char* buf, int size, int* needed);
  void SetProgress(ProgressCallback callback) { m_link.SetProgress(callback); }
  int DevOpen(const char* request, int length);
  int DevClose();
  int DevGetCaps(int code);
  int DevGetStringCaps(char* buf, int size, int* needed);
  int DevStatus();
  int DevReadFlightList(char* buf, int size, int* needed);
  int DevReadFlight(char* buf, int size, int* needed);
  int DevReadWaypoints(char* buf, int size, int* needed);
  int DevWriteWaypoints(const char* text, int length);

 private:
  std::wstring Setting(const wchar_t* key, const wchar_t* def);
  void StoreSetting(const wchar_t* key, const std::wstring& value);
  int OpenDirect(const std::wstring& intf, const std::wstring& param, int timeout);
  int AutoSearch(const CKeyValueList& request, const std::wstring& intf, const std::wstring& param);
  void StartWorker();
  void ResetStaleList();
  int ReadFlightMemory();
  int ReadWaypointImage();
  int SendWaypointImage();

  std::wstring m_moduleFile;
  std::unique_ptr<CDllCfgStore> m_store;
  CLo4Link m_link;
  CStrList m_ports;       // the interfaces offered: "COMx"
  CStrList m_flightList;  // the CSV lines of the last directory read; empty: not read
  std::vector<uint8_t> m_flightMemory;
  std::vector<uint8_t> m_waypointImage;
  CLo4NameCounter m_names;
  bool m_running = false;
};

// The answer rule of the texts: *needed = length + 1; the text cut to the
// buffer; 0 when it fitted, else tooSmall (250 for texts, -6 for data).
int PutAnswer(const std::string& text, char* buf, int size, int* needed, int tooSmall);

}  // namespace lo4
