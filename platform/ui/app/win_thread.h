#pragma once
// CWinThread: a thread of the framework. A worker runs its thread procedure;
// a user-interface thread (a derived class) runs InitInstance, its message
// loop and ExitInstance. A thread created suspended starts on ResumeThread.
#include <cstdint>
#include <memory>

#include "platform/os/thread/thread.h"
#include "platform/ui/window/cwnd.h"

using AFX_THREADPROC = plat::UINT (*)(void* param);
inline constexpr plat::DWORD CREATE_SUSPENDED = 0x4;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread() = default;
  CWinThread(AFX_THREADPROC proc, void* param) : m_proc(proc), m_param(param) {}
  // A thread still running is left to end on its own.
  ~CWinThread() override;

  // False when already created or the thread cannot be made.
  bool CreateThread(plat::DWORD flags = 0, plat::UINT stackSize = 0);
  // The suspend count before the call; a thread created suspended starts at 0.
  // 0xFFFFFFFF when the thread was never created.
  plat::DWORD ResumeThread();
  // Only a thread that has not started yet can be held: 0xFFFFFFFF for a running one.
  plat::DWORD SuspendThread();
  // The handheld's scale: 0 highest, 3 normal, 7 idle.
  bool SetThreadPriority(int priority);
  int GetThreadPriority() const;
  // True when the thread's body has returned within the time.
  bool WaitEnded(uint32_t milliseconds);
  bool HasEnded() const;
  int GetExitCode() const { return m_exitCode; }

  // A user-interface thread starts its loop only when this returns true.
  virtual bool InitInstance() { return false; }
  virtual int ExitInstance();
  // The message loop until WM_QUIT; returns ExitInstance's result.
  virtual int Run();
  virtual bool PreTranslateMessage(plat::MSG* msg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  CWnd* m_pMainWnd = nullptr;
  // The object deletes itself when its thread ends (only objects made with new).
  bool m_bAutoDelete = true;
  // Non-null once the thread exists.
  void* m_hThread = nullptr;
  plat::DWORD m_nThreadID = 0;

 protected:
  // Makes this object the calling thread's (the application's on the main thread).
  void MakeCurrent();
  int m_exitCode = 0;

 private:
  void Body();
  bool Launch();
  AFX_THREADPROC m_proc = nullptr;
  void* m_param = nullptr;
  int m_priority = plat::kThreadPriorityNormal;
  int m_suspendCount = 0;
  std::unique_ptr<plat::Thread> m_thread;
};

// A worker thread running proc(param); null when it cannot be made.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, void* param, int priority = plat::kThreadPriorityNormal,
                           plat::UINT stackSize = 0, plat::DWORD flags = 0);
// A user-interface thread of a class made by its run-time class; null when the class cannot be created.
CWinThread* AfxBeginThread(const CRuntimeClass* cls, int priority = plat::kThreadPriorityNormal,
                           plat::UINT stackSize = 0, plat::DWORD flags = 0);
// The calling thread's object; null on a thread the framework did not start.
CWinThread* AfxGetThread();
// The main window of the calling thread, else of the application.
CWnd* AfxGetMainWnd();
