#pragma once
// A map view in a plain top-level window over the program's settings, with a
// frozen tick counter so that intervals are exact.
#include <memory>

#include "config/settings/Settings.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/view/MapView.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "tests/mapscreen/support/screen_fixture.h"

namespace mvtest {

inline plat::HWND MakeHostWindow(int width, int height) {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = &plat::DefWindowProc;
  wc.lpszClassName = L"MapViewHost";
  plat::RegisterClass(wc);
  return plat::CreateWindowEx(0, L"MapViewHost", L"", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, width, height,
                              nullptr, 0);
}

// Dispatches what is queued for the thread's windows.
inline int Pump() {
  int count = 0;
  plat::MSG msg;
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    plat::DispatchMessage(&msg);
    ++count;
  }
  return count;
}

// A good flying fix at a position in degrees, time in days.
inline CGpsFix FlyingFix(double lonDeg, double latDeg, double time, double trackRad = 0.0) {
  CGpsFix fix;
  fix.quality = 4;
  fix.time = time;
  fix.longitude = lonDeg * 3.14159265358979323846 / 180;
  fix.latitude = latDeg * 3.14159265358979323846 / 180;
  fix.gpsAltitude = fix.navigationAltitude = 1200;
  fix.track = trackRad;
  fix.groundSpeed = 25;
  fix.flags = fix::kFlying;
  return fix;
}

class MapViewTest : public ScreenItemsTest {
 protected:
  void Open(int width, int height) {
    g_settings = settings.get();
    host = MakeHostWindow(width, height);
    view = std::make_unique<CMapView>();
    ASSERT_TRUE(view->CreateView(host, {0, 0, width, height}));
  }
  void SetUp() override {
    ScreenItemsTest::SetUp();
    plat::FreezeTicks(true);
  }
  void TearDown() override {
    view.reset();
    if (host) plat::DestroyWindow(host);
    Pump();
    g_settings = nullptr;
    plat::SetTickOffset(0);
    plat::FreezeTicks(false);
    ScreenItemsTest::TearDown();
  }
  void Advance(uint32_t ms) {
    m_offset += ms;
    plat::SetTickOffset(m_offset);
  }
  plat::HWND host = nullptr;
  std::unique_ptr<CMapView> view;
  uint32_t m_offset = 0;
};

}  // namespace mvtest
