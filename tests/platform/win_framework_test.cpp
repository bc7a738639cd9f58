/*
 * Tests the application framework: class information at run time, worker and user-interface
 * threads, the main frame's life inside AfxWinMain, profile values in the registry, and pictures,
 * icons and cursors loaded by id. Threads are created suspended so that the test can set them up
 * before they run. Resources and screen settings are shared by the process, so each test removes
 * or restores what it registers. Several objects here delete themselves, and the tests show which
 * ones the caller has to delete.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <string>
#include <vector>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/gfx/surface.h"
#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/window/frame_wnd.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/dialog/property_sheet.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/app/win_app.h"
#include "tests/support/temp_device_root.h"

using namespace plat;

namespace {

// A page created by its class name, as the settings sheet makes its pages.
class CNamedPage : public CPropertyPage {
  DECLARE_DYNCREATE(CNamedPage)
};
IMPLEMENT_DYNCREATE(CNamedPage, CPropertyPage)

// A user-interface thread that ends its own loop with a code.
class CQuitThread : public CWinThread {
  DECLARE_DYNCREATE(CQuitThread)

 public:
  // Written on the new thread and read by the test, hence atomic.
  static std::atomic<CWinThread*> s_seen;
  bool InitInstance() override {
    s_seen = AfxGetThread();
    // The quit message is posted before the loop starts and waits in the queue. Returning true
    // lets the loop run, and it ends at once with exit code 7.
    PostQuitMessage(7);
    return true;
  }
};
IMPLEMENT_DYNCREATE(CQuitThread, CWinThread)
std::atomic<CWinThread*> CQuitThread::s_seen{nullptr};

}  // namespace

TEST(RuntimeClass, KindsFollowTheBaseChainAndCreatableClassesAreMadeByName) {
  struct Case {
    const CRuntimeClass* cls;
    const CRuntimeClass* base;
    bool derived;
  };
  // Covers a direct base, bases further up the chain, the reversed direction, which must fail, and
  // two classes that share a base without deriving from each other.
  const Case cases[] = {
      {RUNTIME_CLASS(CPropertySheet), RUNTIME_CLASS(CDialog), true},
      {RUNTIME_CLASS(CPropertySheet), RUNTIME_CLASS(CObject), true},
      {RUNTIME_CLASS(CNamedPage), RUNTIME_CLASS(CPropertyPage), true},
      {RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CDialog), false},
      {RUNTIME_CLASS(CPropertyPage), RUNTIME_CLASS(CPropertySheet), false},
      {RUNTIME_CLASS(CWinApp), RUNTIME_CLASS(CWinThread), true},
      {RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CCmdTarget), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls->m_lpszClassName) + " from " + c.base->m_lpszClassName);
    EXPECT_EQ(c.cls->IsDerivedFrom(c.base), c.derived);
  }
  // Found by the name given to IMPLEMENT_DYNCREATE. The caller owns the object and deletes it
  // below.
  CObject* page = CRuntimeClass::CreateObject("CNamedPage");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CPropertyPage)));
  EXPECT_FALSE(page->IsKindOf(RUNTIME_CLASS(CPropertySheet)));
  EXPECT_STREQ(page->GetRuntimeClass()->m_lpszClassName, "CNamedPage");
  delete page;
  EXPECT_EQ(CRuntimeClass::CreateObject("CDialog"), nullptr) << "known but not creatable";
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(WinThread, ASuspendedWorkerStartsOnResumeAndKeepsItsExitCode) {
  // The thread function can't capture, so it reaches these as statics; they are reset below in
  // case the test is repeated in the same process.
  static Event go(true, false);
  static std::atomic<int> runs{0};
  go.Reset();
  runs = 0;
  CWinThread* thread = AfxBeginThread(
      [](void*) -> UINT {
        ++runs;
        go.Set();
        return 42;
      },
      nullptr, kThreadPriorityBelowNormal, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  // Set while the thread is still held: otherwise the object would delete itself when the thread
  // ends, and the calls after the wait would use freed memory.
  thread->m_bAutoDelete = false;
  EXPECT_NE(thread->m_hThread, nullptr);
  EXPECT_EQ(thread->GetThreadPriority(), kThreadPriorityBelowNormal);
  // Both calls return the count before the change. Creation leaves it at 1, this raises it to 2,
  // the first resume returns 2 and leaves 1, and the second returns 1 and lets the thread run.
  EXPECT_EQ(thread->SuspendThread(), 1u) << "held twice now";
  EXPECT_EQ(thread->ResumeThread(), 2u);
  EXPECT_FALSE(thread->HasEnded());
  EXPECT_EQ(runs.load(), 0) << "still held once";
  EXPECT_EQ(thread->ResumeThread(), 1u);
  // The limit of 5000 ms makes a thread that never starts a failure instead of a hang.
  ASSERT_EQ(go.Wait(5000), WAIT_OBJECT_0);
  ASSERT_TRUE(thread->WaitEnded(5000));
  EXPECT_EQ(thread->GetExitCode(), 42);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(thread->SuspendThread(), 0xFFFFFFFFu) << "a started thread cannot be held";
  delete thread;
  // The cast picks the overload for thread functions, as a plain null would also fit the one that
  // takes a class.
  EXPECT_EQ(AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr), nullptr);
}

TEST(WinThread, UserInterfaceThreadRunsItsLoopUntilItQuits) {
  CQuitThread::s_seen = nullptr;
  // Held at first for the same reason as the worker: m_bAutoDelete has to be cleared before the
  // thread can end.
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CQuitThread), kThreadPriorityNormal, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = false;
  thread->ResumeThread();
  ASSERT_TRUE(thread->WaitEnded(5000));
  EXPECT_EQ(thread->GetExitCode(), 7);
  EXPECT_EQ(CQuitThread::s_seen.load(), thread) << "AfxGetThread on the thread is its object";
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr) << "not a thread class";
  delete thread;
}

namespace {

// Counts destructor calls, which is how the test sees a frame delete itself.
std::atomic<int> g_framesDeleted{0};

class CMainFrame : public CFrameWnd {
 public:
  ~CMainFrame() override { ++g_framesDeleted; }
};

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp(L"mVentora") {}
  bool InitInstance() override {
    auto* frame = new CMainFrame();
    // 128 is the resource id under which the test registers the frame's icon. Returning false here
    // would end the application without a message loop.
    if (!frame->LoadFrame(128)) return false;
    m_pMainWnd = frame;
    return true;
  }
};

}  // namespace

class WinApp : public mvtest::TempDeviceRoot {};

TEST_F(WinApp, MainFrameOverTheWorkAreaEndsTheLoopWhenClosed) {
  SetScreenConfig(ScreenConfig{240, 320, 96, 26});
  MaskedImage icon;
  icon.width = icon.height = 2;
  icon.colors.assign(4, RGB(0, 0, 255));
  icon.opaque.assign(4, 1);
  RegisterImageResource(128, icon);
  CTestApp app;
  ASSERT_EQ(AfxGetApp(), &app);
  g_framesDeleted = 0;
  // Declared outside the step because its window lives until the frame is destroyed, long after
  // the step has returned.
  CWnd paneWnd;
  CWnd* pane = &paneWnd;
  CTestDriver driver;
  driver.Then([&] {
    CFrameWnd* frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    RECT r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{0, 26, 240, 320})) << "the work area below the task bar";
    EXPECT_EQ(frame->GetWindowText(), L"mVentora");
    EXPECT_NE(frame->GetIcon(), nullptr);
    // The frame recognises the window to stretch over its client area by this id; the 10x10
    // rectangle is only a start that RecalcLayout replaces.
    ASSERT_TRUE(pane->Create(kFrameClass, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, frame, AFX_IDW_PANE_FIRST));
    frame->RecalcLayout();
    pane->GetWindowRect(&r);
    RECT client;
    frame->GetClientRect(&client);
    // GetWindowRect gives screen coordinates, so the client rectangle is converted before the two
    // are compared.
    frame->ClientToScreen(&client);
    EXPECT_EQ(r, client) << "the pane fills the frame";
    frame->SetFocus();
    EXPECT_EQ(GetFocus(), pane->m_hWnd) << "the frame hands the focus to its pane";
  });
  // Separate step: the loop must end even when the checks above failed.
  driver.Then([&] { app.m_pMainWnd->PostMessage(WM_CLOSE); });
  // Runs InitInstance and the message loop; the steps queued above run in that loop, and it
  // returns once the frame has closed.
  EXPECT_EQ(AfxWinMain(nullptr, L"-demo", SW_SHOW), 0);
  EXPECT_EQ(g_framesDeleted.load(), 1) << "the frame deleted itself";
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.m_lpCmdLine, L"-demo");
  RemoveImageResource(128);
  SetScreenConfig(ScreenConfig{240, 320, 96, 0});
}

TEST_F(WinApp, ProfileValuesLiveUnderTheRegistryKey) {
  CWinApp app(L"Fetchwing");
  // Together with the application's name this fixes where the values live: Software, then this
  // key, then the name, then the section, as the direct look through RegKey confirms.
  app.SetRegistryKey(L"Skarvel");
  EXPECT_EQ(app.GetProfileString(L"Settings", L"Port", L"COM1:"), L"COM1:");
  EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Port", L"COM4:"));
  EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Baud", 57600));
  // The zero and the 255 show that the bytes come back unchanged and that a zero doesn't end them.
  const BYTE blob[] = {1, 2, 0, 255};
  EXPECT_TRUE(app.WriteProfileBinary(L"Window", L"Place", blob, sizeof blob));
  RegKey key;
  ASSERT_EQ(key.Open(RegHive::CurrentUser, L"Software\\Skarvel\\Fetchwing\\Settings"), kRegOk);
  std::wstring port;
  EXPECT_EQ(key.QueryString(L"Port", port), kRegOk);
  EXPECT_EQ(port, L"COM4:");
  EXPECT_EQ(app.GetProfileInt(L"Settings", L"Baud", 0), 57600u);
  EXPECT_EQ(app.GetProfileInt(L"Settings", L"Port", 9), 9u) << "a text where a number is expected counts as absent";
  std::vector<BYTE> read;
  ASSERT_TRUE(app.GetProfileBinary(L"Window", L"Place", &read));
  EXPECT_EQ(read, std::vector<BYTE>(std::begin(blob), std::end(blob)));
  // A null value deletes the entry. Further down, a null entry name deletes the whole section,
  // which takes "Baud" with it.
  EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Port", nullptr));
  EXPECT_EQ(app.GetProfileString(L"Settings", L"Port", L"none"), L"none");
  EXPECT_TRUE(app.WriteProfileString(L"Settings", nullptr, nullptr));
  EXPECT_EQ(app.GetProfileInt(L"Settings", L"Baud", -1), static_cast<UINT>(-1)) << "the section is gone";
  EXPECT_TRUE(app.WriteProfileString(L"Settings", nullptr, nullptr)) << "deleting what is gone is no error";
}

TEST(Resources, PicturesByIdAtTheirOwnOrAnAskedSize) {
  MaskedImage image;
  image.width = 4;
  image.height = 2;
  image.colors.assign(8, RGB(255, 0, 0));
  // One flag per pixel, row by row: only the upper left and lower right corners are transparent.
  image.opaque = {0, 1, 1, 1, 1, 1, 1, 0};
  RegisterImageResource(301, image, POINT{1, 1});
  // The loaders only distinguish a null module from a non-null one in these calls, so the address
  // of a local will do.
  int dummy = 0;
  void* module = &dummy;
  HBITMAP bitmap = LoadBitmap(module, 301);
  BITMAP bm{};
  ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(GetBitmapSurface(bitmap)->GetPixel(1, 0), RGB(255, 0, 0));
  DeleteObject(bitmap);
  // Twice the size of the 4x2 picture, so columns 0 and 1 come from the transparent source column
  // 0 and column 2 from the opaque column 1.
  HICON icon = static_cast<HICON>(LoadImage(module, 301, IMAGE_ICON, 8, 4, 0));
  MaskedImage read;
  ASSERT_TRUE(GetIconImage(icon, &read));
  EXPECT_EQ(read.width, 8);
  EXPECT_FALSE(read.OpaqueAt(1, 0)) << "the mask is scaled with the picture";
  EXPECT_TRUE(read.OpaqueAt(2, 0));
  DestroyIcon(icon);
  EXPECT_EQ(LoadIcon(module, 302), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, 301), nullptr) << "a null module means the system's pictures";
  // Registering a file that can't be read leaves the id without a picture, as the two checks show.
  RegisterImageResourceFile(303, "/nonexistent/picture.png");
  EXPECT_FALSE(HasImageResource(303));
  EXPECT_EQ(LoadIcon(module, 303), nullptr);
  RemoveImageResource(301);
  RemoveImageResource(303);
  EXPECT_FALSE(HasImageResource(301));

  // A drawn picture is drawn at the asked size, not enlarged from its own:
  // its one-pixel frame stays one pixel wide.
  std::vector<std::pair<int, int>> asked;
  RegisterImageResource(
      304,
      [&asked](int w, int h) {
        // Records each size asked for, which later shows that the picture was drawn anew for every
        // load. The vector is a captured local, so resource 304 has to be removed before the test
        // ends.
        asked.emplace_back(w, h);
        MaskedImage framed;
        framed.width = w;
        framed.height = h;
        framed.colors.assign(static_cast<size_t>(w * h), RGB(0, 0, 255));
        // Only the outline is opaque. At 48 pixels column 1 must therefore be transparent, whereas
        // a 16-pixel picture enlarged three times would have an opaque outline three columns wide.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) framed.opaque.push_back(x == 0 || y == 0 || x == w - 1 || y == h - 1);
        return framed;
      },
      16, 16);
  // LoadBitmap takes no size, so the default of 16x16 given at registration applies.
  bitmap = LoadBitmap(module, 304);
  ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 16);
  DeleteObject(bitmap);
  icon = static_cast<HICON>(LoadImage(module, 304, IMAGE_ICON, 48, 48, 0));
  ASSERT_TRUE(GetIconImage(icon, &read));
  EXPECT_EQ(read.width, 48);
  EXPECT_TRUE(read.OpaqueAt(0, 10));
  EXPECT_FALSE(read.OpaqueAt(1, 10)) << "drawn at 48, not 16 enlarged three times";
  DestroyIcon(icon);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{16, 16}, {48, 48}}));
  RemoveImageResource(304);

  HBITMAP boxes = LoadBitmap(nullptr, OBM_CHECKBOXES);
  ASSERT_EQ(GetObject(boxes, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 4 * 13);
  EXPECT_EQ(bm.bmHeight, 13);
  DeleteObject(boxes);
}

TEST(Resources, StockCursorsAreSharedAndTheCurrentOneIsKept) {
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait);
  EXPECT_NE(LoadCursor(nullptr, IDC_HAND), wait);
  EXPECT_EQ(LoadCursor(nullptr, 1), nullptr);
  const HCURSOR before = SetCursor(wait);
  EXPECT_EQ(GetCursor(), wait);
  // SetCursor returns the cursor it replaces, so this both restores the earlier one and proves
  // that wait was current.
  EXPECT_EQ(SetCursor(before), wait);
  HICON small = nullptr;
  // With no icon extracted, the count is 0 and the caller's handle stays null.
  EXPECT_EQ(ExtractIconEx(L"\\Windows\\voice.exe", 0, nullptr, &small, 1), 0u);
  EXPECT_EQ(small, nullptr);
}
