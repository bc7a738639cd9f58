#include "programs/fetchwing/WizardFrame.h"

#include "app/frame/FrameMessages.h"
#include "dialogs/app/about/AboutDlg.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/DeviceDllList.h"
#include "drivers/host/DriverMessageBox.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "wizard/app/WizardSplash.h"
#include "wizard/pages/Wizard.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CWizardFrame, CFrameWnd)
  ON_MESSAGE(WM_FW_START, OnStart)
  ON_MESSAGE(WM_MV_PROBE, OnProbe)
  ON_MESSAGE(WM_FW_DRIVER_BOX, OnDriverBox)
  ON_COMMAND(ID_RUN_WIZARD, OnRunWizard)
  ON_COMMAND(ID_WIZARD_ABOUT, OnAbout)
  ON_COMMAND(ID_DEVICE_TEST, OnDeviceTest)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CWizardFrame::CWizardFrame(CWizardSettings& settings, CDeviceDllList& drivers) : m_settings(settings), m_drivers(drivers) {}

bool CWizardFrame::CreateFrame() {
  RECT work{};
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{0, 26, 240, 320};
  return Create(nullptr, L"Fetchwing", WS_POPUP | WS_VISIBLE, work);
}

LRESULT CWizardFrame::OnStart(WPARAM, LPARAM) {
  CloseWizardSplash();
  // What the libraries said before the frame was up, before the wizard runs.
  for (const SUnshownDriverBox& unshown : TakeUnshownDriverBoxes()) AfxMessageBox(unshown.text, unshown.type);
  PostMessage(WM_COMMAND, ID_RUN_WIZARD, 0);
  return 0;
}

LRESULT CWizardFrame::OnProbe(WPARAM, LPARAM) { return kProbeAnswer; }

LRESULT CWizardFrame::OnDriverBox(WPARAM, LPARAM lParam) {
  const auto* box = reinterpret_cast<const SDriverBox*>(lParam);
  return box ? AfxMessageBox(box->text, box->type) : 0;
}

void CWizardFrame::OfferDriverBoxes() {
  const DWORD ui = GetCurrentThreadId();
  const HWND frame = m_hWnd;
  SetDriverMessageBoxHandler([ui, frame](const std::wstring& text, const std::wstring&, unsigned type) {
    SDriverBox box{text, type};
    if (plat::GetCurrentThreadId() == ui) return AfxMessageBox(box.text, box.type);
    // Answered when the UI thread reads its queue; 0 when the frame is gone.
    return static_cast<int>(plat::SendMessage(frame, WM_FW_DRIVER_BOX, 0, reinterpret_cast<LPARAM>(&box)));
  });
}

void CWizardFrame::WithdrawDriverBoxes() { SetDriverMessageBoxHandler(nullptr); }

// The program ends with the wizard.
void CWizardFrame::OnRunWizard() {
  if (m_running) return;
  m_running = true;
  m_wizard = std::make_unique<CWizard>(this, m_settings, m_drivers);
  m_wizard->CreatePages();
  m_result = m_wizard->Run();
  m_wizard.reset();
  m_running = false;
  PostMessage(WM_CLOSE);
}

void CWizardFrame::OnAbout() {
  CAboutDlg about(this, L"Fetchwing");
  about.DoModal();
}

// The first driver library: its version, an open on COM1: at 19200 baud and
// what it answered; an open device is closed again. The library is unloaded
// with the temporary object.
void CWizardFrame::OnDeviceTest() {
  SDeviceDllEntry entry;
  if (!m_drivers.GetAt(0, entry)) return;
  // The wizard's worker must not use the same library meanwhile.
  if (m_wizard) m_wizard->SuspendDevice();
  {
    CDeviceDll device;
    if (device.Load(&m_drivers.GetCache(), entry.path)) {
      AfxMessageBox(device.ReadVersion(), MB_OK);
      const int rc = device.Open(L"intf=COM1:;param=19200");
      AfxMessageBox(L"DevOpen: " + std::to_wstring(rc), MB_OK);
      if (rc == 0) {
        AfxMessageBox(L"Device open", MB_OK);
        device.Close();
      }
    }
  }
  if (m_wizard) m_wizard->ResumeDevice();
}

// While the wizard runs, a close ends its page first; the frame goes once
// the wizard is gone (it runs inside this frame's own handler, and its end,
// waiting for the device job, still dispatches messages).
void CWizardFrame::OnClose() {
  if (m_running) {
    if (m_wizard) m_wizard->FrameClosing();
    return;
  }
  // The libraries end while their boxes can still be shown: a settings file
  // that cannot be saved as they end is told.
  m_drivers.Shutdown();
  CFrameWnd::OnClose();
}
