#include "tests/platform/support/xvfb_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mvtest {
namespace {
constexpr const char* kBinary = "/usr/bin/Xvfb";
}

bool XvfbServer::Installed() { return access(kBinary, X_OK) == 0; }

bool XvfbServer::Start() {
  // Servers starting together can pick the same free display; the loser
  // reports it and then ends, so a server counts only once it accepts us.
  // A loaded machine's test run starts many at once: the next try waits a
  // little, so two losers do not meet again at once.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (Launch()) {
      if (Display* x = XOpenDisplay(m_display.c_str())) {
        XCloseDisplay(x);
        return true;
      }
    }
    Stop();
    usleep(static_cast<useconds_t>(20000 * (attempt + 1)));
  }
  return false;
}

void XvfbServer::Stop() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  m_pid = -1;
}

bool XvfbServer::Launch() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  m_pid = fork();
  if (m_pid < 0) return false;
  if (m_pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // -displayfd picks a free display and reports it once the server is ready.
    execl(kBinary, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[16] = {};
  const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
  close(fds[0]);
  if (n <= 0) return false;
  std::string number(buffer, static_cast<size_t>(n));
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  m_display = ":" + number;
  return !number.empty();
}

XvfbServer::~XvfbServer() { Stop(); }

std::unique_ptr<plat::CSurface> XvfbServer::CaptureWindow(int width, int height) const {
  Display* x = XOpenDisplay(m_display.c_str());
  if (!x) return nullptr;
  std::unique_ptr<plat::CSurface> shot;
  Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(x, root, &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !shot; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (attributes.width != width || attributes.height != height) continue;
    XImage* image = XGetImage(x, children[i], 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) continue;
    shot = plat::CSurface::Create(width, height);
    for (int py = 0; py < height; ++py)
      for (int px = 0; px < width; ++px) {
        const unsigned long p = XGetPixel(image, px, py);
        shot->SetPixel(px, py, plat::RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
      }
    XDestroyImage(image);
  }
  if (children) XFree(children);
  XCloseDisplay(x);
  return shot;
}

}  // namespace mvtest
