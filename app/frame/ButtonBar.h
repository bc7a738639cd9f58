#pragma once
// The five tool buttons of the command bar: what each shows and the strip
// bitmap their pictures come from. Commands shown as text get it on the bar's
// grey in the settings' tool font; the others their picture resource, or
// their name while the program has no picture for them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

inline constexpr int kToolButtonCount = 5;
inline constexpr int32_t kFirstToolButtonKey = 30220;
inline constexpr plat::COLORREF kButtonBackground = 0xC0C0C0;

// Which change bits of the "Map" thread make a text stale: the scale text
// waits for bit 1, the display-option text for 0x88220.
inline constexpr uint32_t kScaleChangeBits = 1;
inline constexpr uint32_t kDisplayChangeBits = 0x88220;

struct ToolButton {
  int32_t command = 0;  // 0: the button has no command
  bool toggle = false;
  bool checked = false;
  std::wstring label;  // the tool tip: the command's translated name
  std::wstring text;   // drawn as text; empty: the command's picture
  uint32_t staleBits = 0;  // change bits that make the text stale
};

// The engine switch of the flight computer, for the "Engine running" button's
// check mark; registered at start-up (none: never checked).
using EngineSwitchSource = bool (*)();
void SetEngineSwitchSource(EngineSwitchSource source);

// The button of a key assignment row (30220 .. 30224) in the current tables.
ToolButton DescribeToolButton(int32_t key);
// The text a text command shows now; empty for commands shown as pictures.
std::wstring ToolButtonText(int32_t command);
bool IsTextCommand(int32_t command);

// A strip of five cells; the caller deletes it once no bar reads it.
plat::HBITMAP CreateButtonStrip(int cellWidth, int cellHeight);
// Draws the buttons into the strip's cells; stale[i] draws button i's text in
// the pending colour.
void DrawButtonStrip(plat::HBITMAP strip, const std::vector<ToolButton>& buttons, int cellWidth, int cellHeight,
                     const std::vector<bool>& stale);
