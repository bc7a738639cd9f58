#pragma once
// CWinApp: the one application object of a program (or of a driver library).
// It runs InitInstance, the main message loop and ExitInstance, keeps the
// program's names and command line, and stores the user's profile in the
// registry under HKCU "Software\<registry key>\<application>\<section>".
#include <string>
#include <vector>

#include "platform/ui/app/win_thread.h"

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // Becomes the process's application object unless one exists already (a
  // library's object never displaces the program's), and the constructing
  // thread's framework thread when that thread has none.
  explicit CWinApp(const wchar_t* appName = nullptr);
  ~CWinApp() override;

  bool InitInstance() override { return true; }
  int Run() override;

  // Profile under HKCU "Software\<key>\<application>"; without a key under "Software\<application>".
  void SetRegistryKey(const wchar_t* key);
  std::wstring GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* def = L"") const;
  // A null value deletes the entry; a null entry deletes the whole section.
  bool WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);
  plat::UINT GetProfileInt(const wchar_t* section, const wchar_t* entry, int def) const;
  bool WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value);
  bool GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<plat::BYTE>* data) const;
  bool WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const void* data, size_t size);

  plat::HICON LoadIcon(plat::UINT id) const;
  plat::HCURSOR LoadCursor(plat::UINT id) const;
  plat::HCURSOR LoadStandardCursor(int id) const;

  // Stands for the module: resources load through it (never null).
  void* m_hInstance = nullptr;
  std::wstring m_pszAppName;
  std::wstring m_pszExeName;
  std::wstring m_pszProfileName;
  std::wstring m_pszRegistryKey;
  std::wstring m_lpCmdLine;
  int m_nCmdShow = 5;  // SW_SHOW

 private:
  std::wstring SectionPath(const wchar_t* section) const;
};

CWinApp* AfxGetApp();
void* AfxGetInstanceHandle();
void* AfxGetResourceHandle();
// The program's entry: InitInstance, then Run when it succeeded, else ExitInstance.
// -1 without an application object.
int AfxWinMain(void* instance, const wchar_t* cmdLine, int cmdShow);
