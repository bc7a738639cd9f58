#pragma once
// The application object of a driver library: starts with the first call into
// the library and stops when it is unloaded. It opens the library's log, its
// section of "DLLCFG.XML" (named after the library's file) and publishes the
// device and the store to the exports.
#include <memory>
#include <string>

#include "core/settings/SettingsAppHost.h"

class CCommDevice;
class CDllCfgStore;
class CSettingsStore;

class CCommDllApp : public ISettingsAppHost {
 public:
  // logName: "NORVIK" gives "\TMP\NORVIK.LOG"; moduleFile: the library's file
  // name ("Norvik.dll").
  CCommDllApp(std::unique_ptr<CCommDevice> device, std::wstring logName, std::wstring moduleFile);
  ~CCommDllApp() override;

  bool InitInstance();
  int ExitInstance();
  std::wstring GetAppName() const override { return m_moduleFile; }

  CCommDevice* GetDevice() const { return m_device.get(); }

 private:
  std::unique_ptr<CCommDevice> m_device;
  std::unique_ptr<CDllCfgStore> m_store;
  std::wstring m_logName;
  std::wstring m_moduleFile;
  bool m_running = false;
};

// A settings file that did not save: logged, and the folder tested with an
// empty file of the name + ".TMP".
void DrvXmlSaveFailed(const std::wstring& path);
// A container item's lock that came late or not at all, in the library's log.
struct SItfLockWait;
void DrvLogLockWait(const SItfLockWait& wait);
// A record-pointer view's failure, in the library's log.
void DrvLogStrmPtr(const char* line);

// What the exports use; null while no application object runs.
CCommDevice* GetCurrentDevice();
CSettingsStore* GetCurrentStore();
