#pragma once
// The wizard program's life: start-up (settings, registry values, screen,
// ports, driver libraries, frame), the UI thread's message loop with the
// window's input and the script, and the exit (settings saved, the main
// program started again when it started the wizard).
#include <atomic>
#include <cstdint>

#include "programs/fetchwing/Options.h"

class CFetchwingApp {
 public:
  explicit CFetchwingApp(SWizardOptions options) : m_options(std::move(options)) {}
  // The exit status: 0, 1 when the screen or frame cannot be made, 3 when the script failed.
  int Run();
  // A second start asks for the frame; any thread.
  void BringToFront();

 private:
  SWizardOptions m_options;
  std::atomic<uint32_t> m_uiThread{0};
};
