/*
 * Holds the process's application object, reads and writes its profile in the registry, and drives
 * the program from AfxWinMain. The constructor publishes the object in g_app, so it must exist
 * before AfxWinMain runs. Each profile call builds its key path with SectionPath and opens the key
 * afresh; reads fall back to the caller's default or false.
 */
#include "platform/ui/app/win_app.h"

#include <atomic>

#include "platform/os/registry/registry.h"
#include "platform/ui/menu/resources.h"

using namespace plat;

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

std::atomic<CWinApp*> g_app{nullptr};

}  // namespace

CWinApp::CWinApp(const wchar_t* appName) : m_pszAppName(appName ? appName : L"") {
  // The object's own address serves as a non-null module handle until AfxWinMain is given a real
  // one.
  m_hInstance = this;
  // CWinThread::Body deletes objects that have this flag set, and an application object need not
  // come from new.
  m_bAutoDelete = false;
  m_pszProfileName = m_pszAppName;
  if (!AfxGetThread()) MakeCurrent();
  CWinApp* none = nullptr;
  // The exchange succeeds only while g_app is null, so the first object constructed stays the
  // application.
  g_app.compare_exchange_strong(none, this);
}

CWinApp::~CWinApp() {
  CWinApp* self = this;
  // Clears g_app only if it holds this object; destroying a library's object leaves the program's
  // in place.
  g_app.compare_exchange_strong(self, nullptr);
}

int CWinApp::Run() { return CWinThread::Run(); }

void CWinApp::SetRegistryKey(const wchar_t* key) { m_pszRegistryKey = key ? key : L""; }

// Key "Key", application "App" and section "View" give Software\Key\App\View. A null or empty
// section stops at the application's key.
std::wstring CWinApp::SectionPath(const wchar_t* section) const {
  std::wstring path = L"Software\\";
  if (!m_pszRegistryKey.empty()) path += m_pszRegistryKey + L"\\";
  path += m_pszProfileName.empty() ? m_pszAppName : m_pszProfileName;
  if (section && *section) path += std::wstring(L"\\") + section;
  return path;
}

std::wstring CWinApp::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* def) const {
  RegKey key;
  std::wstring value;
  if (!entry || key.Open(RegHive::CurrentUser, SectionPath(section)) != kRegOk || key.QueryString(entry, value) != kRegOk) {
    return def ? def : L"";
  }
  return value;
}

bool CWinApp::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) {
  RegKey key;
  if (!section || !*section) return false;
  if (!entry) {
    // The section is deleted through its parent, the application's key. If that cannot be opened,
    // or the section is absent, the call still counts as done.
    if (key.Open(RegHive::CurrentUser, SectionPath(nullptr)) != kRegOk) return true;
    const int rc = key.DeleteSubKey(section);
    return rc == kRegOk || rc == kRegNotFound;
  }
  if (!value) {
    if (key.Open(RegHive::CurrentUser, SectionPath(section)) != kRegOk) return true;
    const int rc = key.DeleteValue(entry);
    return rc == kRegOk || rc == kRegNotFound;
  }
  return key.OpenForWrite(RegHive::CurrentUser, SectionPath(section)) == kRegOk && key.SetString(entry, value) == kRegOk;
}

UINT CWinApp::GetProfileInt(const wchar_t* section, const wchar_t* entry, int def) const {
  RegKey key;
  uint32_t value = 0;
  if (!entry || key.Open(RegHive::CurrentUser, SectionPath(section)) != kRegOk || key.QueryDword(entry, value) != kRegOk) {
    return static_cast<UINT>(def);
  }
  return value;
}

bool CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) {
  RegKey key;
  // A negative value is stored as its unsigned form: -1 becomes 4294967295, which GetProfileInt
  // returns and a cast to int turns back into -1.
  return section && entry && key.OpenForWrite(RegHive::CurrentUser, SectionPath(section)) == kRegOk &&
         key.SetDword(entry, static_cast<uint32_t>(value)) == kRegOk;
}

bool CWinApp::GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>* data) const {
  RegKey key;
  std::string bytes;
  if (!entry || !data || key.Open(RegHive::CurrentUser, SectionPath(section)) != kRegOk ||
      key.QueryBinary(entry, bytes) != kRegOk) {
    return false;
  }
  data->assign(bytes.begin(), bytes.end());
  return true;
}

bool CWinApp::WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const void* data, size_t size) {
  RegKey key;
  // Null data is accepted only with size 0, which stores an empty value.
  return section && entry && (data || size == 0) && key.OpenForWrite(RegHive::CurrentUser, SectionPath(section)) == kRegOk &&
         key.SetBinary(entry, data, size) == kRegOk;
}

HICON CWinApp::LoadIcon(UINT id) const { return plat::LoadIcon(m_hInstance, static_cast<int>(id)); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return plat::LoadCursor(m_hInstance, static_cast<int>(id)); }
HCURSOR CWinApp::LoadStandardCursor(int id) const { return plat::LoadCursor(nullptr, id); }

CWinApp* AfxGetApp() { return g_app.load(); }

void* AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_hInstance : nullptr;
}

void* AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxWinMain(void* instance, const wchar_t* cmdLine, int cmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  // Set before InitInstance, which may already load resources or read the command line.
  if (instance) app->m_hInstance = instance;
  app->m_lpCmdLine = cmdLine ? cmdLine : L"";
  app->m_nCmdShow = cmdShow;
  // CWinThread::Run itself finishes with ExitInstance, so it is called here only when the loop
  // never started.
  return app->InitInstance() ? app->Run() : app->ExitInstance();
}
