#pragma once
// An X server of the test's own on a free display, and screen shots of the
// windows shown on it (read back from the server).
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/ui/gfx/surface.h"

namespace mvtest {

class XvfbServer {
 public:
  static bool Installed();
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server and waits until it accepts connections.
  bool Start();
  // ":N", valid after Start.
  const std::string& Name() const { return m_display; }
  // Pixels of the viewable top-level window of that size; null when none.
  std::unique_ptr<plat::CSurface> CaptureWindow(int width, int height) const;

 private:
  bool Launch();
  void Stop();
  pid_t m_pid = -1;
  std::string m_display;
};

}  // namespace mvtest
