/*
 * Holds the one state object that the sources of the shell layer share: libraries and function
 * pointers, scales, and what the menu bar and gesture code keep between calls.
 */
#pragma once
// Inside the shell compatibility layer: its process-wide state.
#include <cstddef>

#include "core/screen/ShellCompat.h"
#include "platform/os/system/library.h"

namespace shellcompat {

enum Fn : size_t {
  kSetAppKeyWndAssoc, kFullScreen, kSipPreference, kSipInfo, kSetNavBarText, kRecognizeGesture,
  // kFunctionCount has to stay last, as it sizes State::functions and bounds the loading loop.
  kDoneButton, kInitDialog, kHandleWMActivate, kHandleWMSettingChange, kCreateMenuBar, kFunctionCount
};

struct State {
  bool loadAttempted = false;
  bool coreLoaded = false;
  plat::HMODULE shellLibrary = nullptr;
  plat::HMODULE coreLibrary = nullptr;
  plat::HMODULE docListLibrary = nullptr;
  void* docListCreate = nullptr;
  void* functions[kFunctionCount] = {};
  void* powerStatus = nullptr;
  void* sipGetInfo = nullptr;
  double scaleX = 1.0;
  double scaleY = 1.0;
  // This is -1 until a height has been computed.
  int menuBarHeight = -1;
  int textWidth = 0;
  // Any value not above 0 means the buttons are not spread.
  int spreadWidth = -1;
  MenuBarLabelHook labelHook;
  uint32_t gestureStart = 0;
  IGestureFeedback* feedback = nullptr;
};

State& GetState();

}  // namespace shellcompat
