/*
 * Runs framework threads on top of plat::Thread. AfxBeginThread makes the object, sets its
 * priority and calls CreateThread, which launches at once or leaves that to ResumeThread. On the
 * new thread, Body makes the object current, runs the procedure or the InitInstance and Run
 * sequence, and then may delete the object.
 */
#include "platform/ui/app/win_thread.h"

#include <atomic>
#include <string>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/app/win_app.h"

using namespace plat;

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_current = nullptr;
std::atomic<DWORD> g_nextThreadId{1};

}  // namespace

CWinThread::~CWinThread() {
  if (t_current == this) t_current = nullptr;
  // Body may be deleting the object on its own thread, where a join would wait for itself.
  if (m_thread) m_thread->Detach();
}

void CWinThread::MakeCurrent() { t_current = this; }

bool CWinThread::CreateThread(DWORD flags, UINT) {
  if (m_thread) return false;
  m_thread = std::make_unique<Thread>();
  m_hThread = m_thread.get();
  m_nThreadID = g_nextThreadId++;
  if (flags & CREATE_SUSPENDED) {
    m_suspendCount = 1;
    return true;
  }
  return Launch();
}

bool CWinThread::Launch() {
  const std::wstring name = m_proc ? L"Worker" : L"UI";
  // With m_bAutoDelete set the thread may delete this object as soon as it runs, so nothing is
  // touched after a successful start. A caller that keeps the pointer should create the thread
  // suspended and clear the flag before resuming.
  if (m_thread->Start(name, m_priority, [this] { Body(); })) return true;
  m_thread.reset();
  m_hThread = nullptr;
  return false;
}

void CWinThread::Body() {
  t_current = this;
  if (m_proc) m_exitCode = static_cast<int>(m_proc(m_param));
  else m_exitCode = InitInstance() ? Run() : ExitInstance();
  t_current = nullptr;
  // Nothing of the object may be touched after this.
  if (m_bAutoDelete) delete this;
}

DWORD CWinThread::ResumeThread() {
  if (!m_thread) return 0xFFFFFFFFu;
  // Created suspended, the count is 1. One SuspendThread makes it 2; the next resume returns 2 and
  // the one after returns 1 and launches. The value is saved first because Launch may cost the
  // object.
  const DWORD previous = static_cast<DWORD>(m_suspendCount);
  if (m_suspendCount > 0 && --m_suspendCount == 0 && !m_thread->IsStarted()) {
    if (!Launch()) return 0xFFFFFFFFu;
  }
  return previous;
}

DWORD CWinThread::SuspendThread() {
  if (!m_thread || m_thread->IsStarted()) return 0xFFFFFFFFu;
  return static_cast<DWORD>(m_suspendCount++);
}

bool CWinThread::SetThreadPriority(int priority) {
  if (priority < kThreadPriorityHighest || priority > kThreadPriorityIdle) return false;
  m_priority = priority;
  // Before the start m_priority is enough, as Launch passes it on. HasEnded is asked last, so a
  // thread ending during the call still counts as success.
  return !m_thread || !m_thread->IsStarted() || m_thread->SetPriority(priority) || m_thread->HasEnded();
}

int CWinThread::GetThreadPriority() const { return m_priority; }

bool CWinThread::WaitEnded(uint32_t milliseconds) { return m_thread && m_thread->IsStarted() && m_thread->WaitEnded(milliseconds); }

bool CWinThread::HasEnded() const { return m_thread && m_thread->HasEnded(); }

int CWinThread::ExitInstance() { return m_exitCode; }

bool CWinThread::PreTranslateMessage(MSG* msg) { return CWnd::WalkPreTranslateTree(nullptr, msg); }

int CWinThread::Run() {
  RunMessageLoopWhile([] { return true; }, [this](MSG* msg) { return PreTranslateMessage(msg); });
  // The loop leaves the quit message for an outer loop: this one is the outermost.
  MSG quit;
  // The quit message carries the exit code in wParam; without one m_exitCode keeps its value.
  if (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) m_exitCode = static_cast<int>(quit.wParam);
  return ExitInstance();
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, void* param, int priority, UINT stackSize, DWORD flags) {
  if (!proc) return nullptr;
  auto* thread = new CWinThread(proc, param);
  // An out-of-range priority is refused here and the thread starts at normal.
  thread->SetThreadPriority(priority);
  if (!thread->CreateThread(flags, stackSize)) {
    delete thread;
    return nullptr;
  }
  return thread;
}

CWinThread* AfxBeginThread(const CRuntimeClass* cls, int priority, UINT stackSize, DWORD flags) {
  // The derivation test is what makes the downcast below valid.
  if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
  auto* thread = static_cast<CWinThread*>(cls->CreateObject());
  if (!thread) return nullptr;
  thread->SetThreadPriority(priority);
  if (!thread->CreateThread(flags, stackSize)) {
    delete thread;
    return nullptr;
  }
  return thread;
}

CWinThread* AfxGetThread() { return t_current; }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  if (thread && thread->GetMainWnd()) return thread->GetMainWnd();
  CWinApp* app = AfxGetApp();
  return app ? app->GetMainWnd() : nullptr;
}
