#include "drivers/framework/app/CommDllApp.h"

#include "core/io/StrmPtrReport.h"
#include "core/locale/TranslateHook.h"
#include "core/objects/ItfArray.h"
#include "core/settings/DllCfgStore.h"
#include "core/thread/CrashReport.h"
#include "core/xml/XmlErrorReport.h"
#include "drivers/framework/app/DrvMessageBox.h"
#include "drivers/framework/data/ResourceText.h"
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"

namespace {

CCommDevice* g_device = nullptr;
CSettingsStore* g_store = nullptr;

// A library shows no boxes of its own for XML errors: its host owns the
// screen and may be in the middle of a transfer dialog. They go to the
// library's log; only a settings file that did not save reaches the pilot,
// whose settings are otherwise lost without a word.
void LogXmlError(const wchar_t* text) { DrvLogWrite(text ? text : L""); }
void LogCrashReport(const std::wstring& text, bool) { DrvLogWrite(text); }

}  // namespace

void DrvXmlSaveFailed(const std::wstring& path) {
  DrvMessageBox(L"CVtxXmlDoc::Save error - " + path, L"", kDrvBoxOk | kDrvBoxIconError);
  DrvLog("CVtxXmlDoc::Save failed for %s", DrvLogNarrow(path).c_str());
  // Does the folder take files at all? The empty test file stays.
  const std::wstring test = path + L".TMP";
  plat::DeleteFile(test);
  plat::File file;
  const int rc = file.Open(test, plat::GENERIC_READ | plat::GENERIC_WRITE, 0, plat::CREATE_ALWAYS);
  if (rc == 0) DrvLog("  %s created OK", DrvLogNarrow(test).c_str());
  else DrvLog("  %s create failed, error %d", DrvLogNarrow(test).c_str(), rc);
}

void DrvLogLockWait(const SItfLockWait& w) {
  const std::string name = DrvLogNarrow(w.className ? w.className : L"");
  if (w.ok)
    DrvLog("INFO: %s::GetAt long retry ok lock %d, class %s, index %d, after %u ms", w.owner, w.lockType, name.c_str(),
           w.index, w.ms);
  else
    DrvLog("WARNING: %s::GetAt failed for lock %d, class %s, index %d", w.owner, w.lockType, name.c_str(), w.index);
}

void DrvLogStrmPtr(const char* line) { DrvLog("%s", line); }

CCommDevice* GetCurrentDevice() { return g_device; }
CSettingsStore* GetCurrentStore() { return g_store; }

CCommDllApp::CCommDllApp(std::unique_ptr<CCommDevice> device, std::wstring logName, std::wstring moduleFile)
    : m_device(std::move(device)), m_logName(std::move(logName)), m_moduleFile(std::move(moduleFile)) {}

CCommDllApp::~CCommDllApp() { ExitInstance(); }

bool CCommDllApp::InitInstance() {
  if (m_running) return true;
  DrvLogOpen(L"\\TMP\\" + m_logName + L".LOG");
  SetXmlErrorSink(LogXmlError);
  SetXmlSaveFailedHook(DrvXmlSaveFailed);
  SetCrashReportNotifier(LogCrashReport);
  SetItfLockWaitReport(DrvLogLockWait);
  SetStrmPtrReport(DrvLogStrmPtr);
  SetTranslateHook(DrvTranslate);
  SetSettingsAppHost(this);
  m_store = std::make_unique<CDllCfgStore>();
  if (!m_store->Open(L"Skarvel\\CommDll")) DrvLog("DLLCFG.XML could not be opened; defaults apply");
  m_device->LoadSettings(m_store.get());
  g_device = m_device.get();
  g_store = m_store.get();
  m_running = true;
  return true;
}

int CCommDllApp::ExitInstance() {
  if (!m_running) return 0;
  m_running = false;
  g_device = nullptr;
  g_store = nullptr;
  m_device->Close();
  m_device->SaveSettings();
  m_store->Close();
  m_device->ReleaseLink();
  SetSettingsAppHost(nullptr);
  SetItfLockWaitReport(nullptr);
  SetStrmPtrReport(nullptr);
  SetTranslateHook(nullptr);
  DrvLogSync();
  return 0;
}
