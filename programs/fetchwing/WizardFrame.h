#pragma once
// The wizard's main frame: it answers a second start's probe, starts the
// wizard once start-up is over and closes the program when the wizard ends.
#include <memory>
#include <string>

#include "platform/ui/window/frame_wnd.h"

class CDeviceDllList;
class CWizard;
struct CWizardSettings;

inline constexpr plat::UINT WM_FW_START = 0x46B;  // start-up is over: run the wizard
inline constexpr plat::UINT WM_FW_DRIVER_BOX = 0x46C;  // (0, SDriverBox*): a driver library's box
inline constexpr plat::UINT ID_RUN_WIZARD = 32773;
// Sent by no menu item: the about box and a test of the first driver library.
inline constexpr plat::UINT ID_WIZARD_ABOUT = 57664;
inline constexpr plat::UINT ID_DEVICE_TEST = 32771;

// A box a driver library asks for from the thread that runs it.
struct SDriverBox {
  std::wstring text;
  unsigned type = 0;
};

class CWizardFrame : public CFrameWnd {
 public:
  // Shows the boxes of the driver libraries on the UI thread, from whatever
  // thread the library runs on; the handler goes with the frame.
  void OfferDriverBoxes();
  static void WithdrawDriverBoxes();

  CWizardFrame(CWizardSettings& settings, CDeviceDllList& drivers);
  bool CreateFrame();
  // The wizard while it runs, else null.
  CWizard* RunningWizard() const { return m_wizard.get(); }
  int WizardResult() const { return m_result; }

 protected:
  plat::LRESULT OnStart(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnProbe(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnDriverBox(plat::WPARAM, plat::LPARAM);
  void OnRunWizard();
  void OnAbout();
  void OnDeviceTest();
  void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  CWizardSettings& m_settings;
  CDeviceDllList& m_drivers;
  std::unique_ptr<CWizard> m_wizard;
  bool m_running = false;  // inside OnRunWizard, the wizard's end included
  int m_result = 0;
};
