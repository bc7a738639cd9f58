#pragma once
// Screens for the user-interface base tests: a screen size, the settings
// object, the screen metrics and a main frame window that records what the
// screens tell it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/dialog_template.h"
#include "platform/os/types.h"

namespace mvtest {

// A template in Tahoma with its own font: size in dialog units, then the controls.
plat::DialogTemplate UiTemplate(int id, plat::DWORD style, const wchar_t* caption, int cx, int cy,
                                std::vector<plat::DialogItemTemplate> items = {});

struct FrameNote {
  plat::UINT message;
  plat::WPARAM wParam;
};

class UiScreenTest : public ::testing::Test {
 protected:
  void UseScreen(int width, int height, int dpi);
  void SetUp() override;
  void TearDown() override;
  // The recorded private messages the frame received (sent and dispatched).
  const std::vector<FrameNote>& FrameNotes() const;
  // Saves the screen and compares it with tests/data/ui/<name>.png; "" when alike.
  std::string Picture(const std::string& name);
  plat::HWND m_frame = nullptr;
};

}  // namespace mvtest
