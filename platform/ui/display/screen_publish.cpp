/*
 * Takes a snapshot of the screen's figures and copies it out through an exported C function. The
 * device context is used on the publishing side alone, so a reader on another thread needs neither
 * a context nor the window layer.
 */
#include "platform/ui/display/screen_publish.h"

#include <mutex>

#include "platform/os/system/screen_facts.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"

namespace plat {
namespace {

// The snapshot: written on the UI thread, read by a library's thread, both
// under this lock.
std::mutex g_screenFactsLock;
ScreenFacts g_screenFacts;

}  // namespace

void PublishScreenFacts() {
  HDC dc = GetDC(nullptr);
  // Without a context the previous snapshot stays in place.
  if (!dc) return;
  ScreenFacts facts;
  facts.screenX = GetDeviceCaps(dc, HORZRES);
  facts.screenY = GetDeviceCaps(dc, VERTRES);
  facts.logPixelsX = GetDeviceCaps(dc, LOGPIXELSX);
  facts.logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
  facts.bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
  facts.planes = GetDeviceCaps(dc, PLANES);
  facts.fonts = GetDeviceCaps(dc, NUMFONTS);
  facts.rasterCaps = GetDeviceCaps(dc, RASTERCAPS);
  facts.curveCaps = GetDeviceCaps(dc, CURVECAPS);
  facts.lineCaps = GetDeviceCaps(dc, LINECAPS);
  facts.polygonCaps = GetDeviceCaps(dc, POLYGONALCAPS);
  facts.textCaps = GetDeviceCaps(dc, TEXTCAPS);
  facts.clipCaps = GetDeviceCaps(dc, CLIPCAPS);
  ReleaseDC(nullptr, dc);
  facts.debugVersion = GetSystemMetrics(SM_DEBUG);
  facts.mousePresent = GetSystemMetrics(SM_MOUSEPRESENT);
  // Locked after the queries, so a reader waits for no more than a copy and never sees
  // half-updated figures.
  std::lock_guard lock(g_screenFactsLock);
  g_screenFacts = facts;
}

}  // namespace plat

// C linkage and default visibility let separately loaded libraries find the function by its plain
// name. The pointer must not be null.
extern "C" __attribute__((visibility("default"))) void MvScreenFacts(plat::ScreenFacts* out) {
  std::lock_guard lock(plat::g_screenFactsLock);
  *out = plat::g_screenFacts;
}
