#pragma once
// What a display reports: the stylus (the mouse's left button), keys as
// virtual-key codes (function keys become the hardware application keys
// 0xC1...), typed characters, the window sent to the background and the
// closing of the display.
#include <cstdint>

namespace plat {

enum class StylusAction { kDown, kMove, kUp };

struct InputEvent {
  enum class Kind { kStylus, kKey, kChar, kQuit, kMinimised } kind = Kind::kStylus;
  StylusAction stylus = StylusAction::kDown;
  int x = 0;  // screen pixels
  int y = 0;
  unsigned vk = 0;
  bool down = false;
  bool repeat = false;
  wchar_t ch = 0;
};

// The window layer's side: it turns these into its messages.
class IDisplayInput {
 public:
  virtual ~IDisplayInput() = default;
  virtual void OnStylus(StylusAction action, int x, int y) = 0;
  virtual void OnKey(unsigned vk, bool down, bool repeat) = 0;
  virtual void OnChar(wchar_t ch) = 0;
  virtual void OnQuit() = 0;
  virtual void OnMinimised() {}
};

}  // namespace plat
