#pragma once
// The device of a driver library: one object per library, reached by every
// export. Operations a device does not provide answer kDrvNotProvided (-21).
#include <atomic>
#include <string>

#include "core/lists/KeyValueList.h"
#include "drivers/framework/device/DrvResult.h"

class CFlightListTable;
class CStrm;
class CSettingsStore;
struct CDrvWaypointSet;
struct CDrvDeclaration;

inline constexpr const wchar_t* kDefaultWaypointFormat =
    L"name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics";

class CCommDevice {
 public:
  CCommDevice() = default;
  virtual ~CCommDevice();
  CCommDevice(const CCommDevice&) = delete;
  CCommDevice& operator=(const CCommDevice&) = delete;

  // The callback's answer; 0 without a callback.
  virtual int Progress(int percent, int code);

  virtual std::wstring GetPorts() = 0;  // "COMx", "FILEx,COMx" ...
  virtual std::wstring GetDescription() = 0;
  virtual std::wstring GetBaudRates() = 0;  // "38400bps,19200bps" or "FILE"
  virtual std::wstring GetAllowedChars() = 0;
  virtual std::wstring GetWaypointFormat();
  virtual std::wstring GetDeviceName() = 0;
  virtual std::wstring GetSerialNumber() = 0;
  virtual int GetCaps(int code);
  // timeoutMs < 0: a direct open; a folder is then taken without looking into it.
  virtual int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario);
  virtual int Close();
  virtual int DeleteAllFlights();
  virtual int ShutDown();
  virtual int Reset();
  virtual int ReadFlightList(CFlightListTable& table);
  // Writes the flight's IGC text into out.
  virtual int ReadFlight(const std::wstring& flid, CStrm& out);
  virtual int ReadWaypoints(CDrvWaypointSet& set);
  virtual int WriteWaypoints(const CDrvWaypointSet& set);
  virtual int ReadRoutes(CDrvWaypointSet& set);
  virtual int WriteRoutes(const CDrvWaypointSet& set);
  virtual int ReadDecl(CDrvDeclaration& declaration);
  virtual int WriteDecl(const CDrvDeclaration& declaration);
  // 0 connected, kDrvNotConnected not.
  virtual int GetStatus();
  virtual void SetProgress(DrvProgressCallback callback);
  // A firmware file programmed into the devices on a port text.
  virtual int Flash(const std::wstring& file, const std::wstring& portText);

  // Called by the application object at start and stop.
  virtual void LoadSettings(CSettingsStore* store) {}
  virtual void SaveSettings() {}
  // Closes and destroys the protocol object, when there is one.
  virtual void ReleaseLink() {}

  // The pairs of the last open or flight request; drivers read keys of their own.
  CKeyValueList& GetRequest() { return m_request; }
  DrvProgressCallback GetProgressCallback() const { return m_callback.load(); }

 private:
  // Written by SetProgress, read by protocol threads that report progress.
  std::atomic<DrvProgressCallback> m_callback{nullptr};
  CKeyValueList m_request;
};
