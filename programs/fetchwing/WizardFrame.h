#pragma once
// The wizard's main frame: it answers a second start's probe, starts the
// wizard once start-up is over and closes the program when the wizard ends.
#include <memory>

#include "platform/ui/window/frame_wnd.h"

class CDeviceDllList;
class CWizard;
struct CWizardSettings;

inline constexpr plat::UINT WM_FW_START = 0x46B;  // start-up is over: run the wizard
inline constexpr plat::UINT ID_RUN_WIZARD = 32773;
// Sent by no menu item: the about box and a test of the first driver library.
inline constexpr plat::UINT ID_WIZARD_ABOUT = 57664;
inline constexpr plat::UINT ID_DEVICE_TEST = 32771;

class CWizardFrame : public CFrameWnd {
 public:
  CWizardFrame(CWizardSettings& settings, CDeviceDllList& drivers);
  bool CreateFrame();
  // The wizard while it runs, else null.
  CWizard* RunningWizard() const { return m_wizard.get(); }
  int WizardResult() const { return m_result; }

 protected:
  plat::LRESULT OnStart(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnProbe(plat::WPARAM, plat::LPARAM);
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
