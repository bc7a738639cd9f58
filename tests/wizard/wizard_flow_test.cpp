// The wizard's page loop on a test screen: the soft keys, the worker's
// messages to the shown page, and the order of the checked actions.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/host/DeviceDllList.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/frame_wnd.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "drivers/host/jobs/DevJobs.h"
#include "wizard/pages/WizPageConnect.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/PageTemplates.h"
#include "wizard/pages/Wizard.h"
#include "wizard/pages/WizardPage.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;
using namespace wizui;

namespace mvtest {
namespace {

// A page that keeps what reaches it.
class CRecordingPage : public CWizardPage {
 public:
  explicit CRecordingPage(CWizard& wizard) : CWizardPage(wizard, kProgressTemplate, L"Recording") {}
  // The code is dropped; only the percentages are compared.
  void OnProgress(int percent, int) override { progress.push_back(percent); }
  void OnJobDone(int result, int job) override { done.emplace_back(result, job); }
  std::vector<int> progress;
  std::vector<std::pair<int, int>> done;
};

class CRecordingWizard : public CWizard {
 public:
  using CWizard::CWizard;
  // The recording page is the only one, so it is the page shown first, and casting the current
  // page to its type is valid.
  void CreatePages() override {
    FreePages();
    AddPage(std::make_unique<CRecordingPage>(*this));
  }
};

class WizardFlow : public UiScreenTest {
 protected:
  // The templates are registered before a test creates its pages, which are built from them.
  void SetUp() override {
    UiScreenTest::SetUp();
    RegisterWizardTemplates();
    m_wizardFrame = new CFrameWnd;
    // Leaves the top 26 rows of the screen free; the frame is 240 wide and 294 high.
    ASSERT_TRUE(m_wizardFrame->Create(nullptr, L"Fetchwing", WS_POPUP | WS_VISIBLE, RECT{0, 26, 240, 320}));
  }
  void TearDown() override {
    if (IsWindow(m_wizardFrame->m_hWnd)) m_wizardFrame->DestroyWindow();
    UiScreenTest::TearDown();
  }
  // Asked for anew at each use, because the window changes when the wizard turns to another page.
  static HWND Shown(CWizard& wizard) { return wizard.GetCurrentPage()->m_hWnd; }

  CFrameWnd* m_wizardFrame = nullptr;
  CWizardSettings m_settings;
  CDeviceDllList m_drivers;  // never scanned: no library
};

TEST_F(WizardFlow, WithoutAnyLibraryTheFirstPageOffersNothingAndNextIsRefused) {
  // A marker: it survives only if the page never gets to store its own choice.
  m_settings.defaultDevice = L"Old";
  CWizard wizard(m_wizardFrame, m_settings, m_drivers);
  wizard.CreatePages();
  CTestDriver driver;
  // Steps are queued before Run, which holds this thread until the wizard ends; they are carried
  // out from inside its message loop.
  driver.Then([&] {
    EXPECT_EQ(SendMessage(GetDlgItem(Shown(wizard), kDeviceList), CB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(wizard.GetCurrentPage()->IsNextEnabled());
    // Posted messages are handled only after this step has returned, so their effect is checked in
    // the next one.
    PostMessage(Shown(wizard), WM_COMMAND, kNext, 0);
    PostMessage(Shown(wizard), WM_COMMAND, IDOK, 0);
  });
  driver.Then([&] {
    // A page that ended would have stored its (empty) device choice.
    EXPECT_EQ(m_settings.defaultDevice, L"Old") << "Next and Enter do nothing while Next is disabled";
    PostMessage(Shown(wizard), WM_COMMAND, kExit, 0);
  });
  EXPECT_EQ(wizard.Run(), 2);
  EXPECT_TRUE(driver.Done());
}

TEST_F(WizardFlow, ABurstOfProgressReachesThePageAsItsLastReport) {
  CRecordingWizard wizard(m_wizardFrame, m_settings, m_drivers);
  wizard.CreatePages();
  CRecordingPage* page = nullptr;
  CTestDriver driver;
  driver.Then([&] {
    page = static_cast<CRecordingPage*>(wizard.GetCurrentPage());
    // All three are posted within one step, so the loop cannot deliver any in between, and only
    // the 30 is left for the page. The job's end is a message of another kind and must not be
    // swallowed with them.
    for (int percent : {10, 20, 30}) wizard.PostProgress(percent, 0);
    wizard.PostJobDone(-11, kJobCancel);
  });
  driver.Then([&] { PostMessage(Shown(wizard), WM_COMMAND, kExit, 0); });
  wizard.Run();
  // Stays null if the step never ran. The page is read after Run, so the wizard has to keep its
  // pages until it is destroyed itself.
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->progress, std::vector<int>{30});
  EXPECT_EQ(page->done, (std::vector<std::pair<int, int>>{{-11, kJobCancel}}));
  // No page is shown after the run: the worker's posts go nowhere.
  EXPECT_FALSE(wizard.HasTarget());
}

TEST_F(WizardFlow, TheCheckedActionsAreTakenInTheListsOrderAndNextOnTheLastGoesBackToTheStart) {
  CWizard wizard(m_wizardFrame, m_settings, m_drivers);
  wizard.CreatePages();
  CTestDriver driver;
  driver.Then([&] {
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(Shown(wizard), kActions)));
    // Each row carries its action number as item data. The settings keep one bit for each number,
    // so at the end bits 1, 10 and 29 are set and bit 9 is clear.
    const struct {
      int action;
      bool checked;
    } rows[] = {{1, true}, {9, false}, {10, true}, {29, true}};
    for (const auto& r : rows) {
      const int item = list->InsertItem(list->GetItemCount(), L"action");
      list->SetItemData(item, static_cast<uintptr_t>(r.action));
      list->SetCheck(item, r.checked);
    }
    // Pairs of current and next action. From 1 the unchecked 9 is skipped and 10 follows; 9
    // itself, though unchecked, still leads on to 10. After 29 nothing is left, which gives 0, the
    // connection page. 5 is not in the list, so the search begins again at the first checked
    // action, 1.
    const int order[][2] = {{0, 1}, {1, 10}, {9, 10}, {10, 29}, {29, 0}, {5, 1}};
    for (const auto& o : order) {
      wizard.SetCurrentAction(o[0]);
      EXPECT_EQ(wizard.NextAction(), o[1]) << "after " << o[0];
    }
    // The loop left 5 as the current action; Next has to set out from the connection page.
    wizard.SetCurrentAction(0);
    // Next on the first page goes to the first checked action's page.
    SendMessage(Shown(wizard), kMsgEnableNext, 1, 0);
    PostMessage(Shown(wizard), WM_COMMAND, kNext, 0);
  });
  driver.Then([&] {
    EXPECT_EQ(wizard.GetCurrentPage()->GetName(), L"Downloadflight");
    EXPECT_EQ(wizard.GetCurrentAction(), 1);
    EXPECT_EQ(wizard.GetJob(), kJobFlightList) << "the page asks for the flight list";
    EXPECT_TRUE(wizard.GetCurrentPage()->IsBackEnabled());
    // From the first checked action Back leads to the connection page, and the current action
    // returns to 0 with it.
    PostMessage(Shown(wizard), WM_COMMAND, kBack, 0);
  });
  driver.Then([&] {
    EXPECT_EQ(wizard.GetCurrentPage()->GetName(), L"Establishingconnection");
    EXPECT_EQ(wizard.GetCurrentAction(), 0);
    PostMessage(Shown(wizard), WM_COMMAND, kExit, 0);
  });
  EXPECT_EQ(wizard.Run(), 2);
  // The page's choices are kept when it ends.
  EXPECT_EQ(m_settings.actions & ((1 << 1) | (1 << 9) | (1 << 10) | (1 << 29)), (1 << 1) | (1 << 10) | (1 << 29));
}

TEST(WizardPages, EachActionHasItsPage) {
  // Several actions share a page, as 3, 5 and 8 do. Numbers without a page of their own, here 2
  // and 30, fall back to the connection page.
  const int cases[][2] = {{0, kPageConnect},   {1, kPageFlights},  {3, kPageCupFile},  {5, kPageCupFile},
                          {8, kPageCupFile},   {9, kPageProgress}, {10, kPagePilot},   {28, kPageProgress},
                          {29, kPageProgress}, {2, kPageConnect},  {30, kPageConnect}};
  for (const auto& c : cases) EXPECT_EQ(CWizard::PageForAction(c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace mvtest
