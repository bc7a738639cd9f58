#pragma once
// Drives the screens from tests: finds controls by id in the active dialog,
// types, taps, checks and selects as a user would, and runs steps whenever a
// modal loop of the thread has nothing left to do.
#include <deque>
#include <functional>
#include <string>

#include "platform/os/types.h"

namespace plat {

class CTestDriver {
 public:
  // Installs itself as the thread's idle hook; the destructor removes it.
  CTestDriver();
  ~CTestDriver();
  CTestDriver(const CTestDriver&) = delete;
  CTestDriver& operator=(const CTestDriver&) = delete;

  // Adds a step run once when a loop of this thread is idle (one step per idle turn).
  CTestDriver& Then(std::function<void()> step);
  // A step that waits (keeps its turn) until ready() holds, e.g. for timers or other threads.
  CTestDriver& ThenWhen(std::function<bool()> ready, std::function<void()> step);
  bool Done() const { return m_steps.empty(); }

  // The active top-level window when it is a dialog, else null.
  static HWND ActiveDialog();
  // A control of the active dialog (or of its shown page) by id.
  static HWND Control(int id);
  // Sends a command to the active dialog as a soft key or menu does.
  static void Command(int id);
  // Replaces the control's text as typing would (edit: select all, type).
  static bool SetText(int id, const std::wstring& text);
  static std::wstring GetText(int id);
  // A stylus tap at the control's centre.
  static bool Click(int id);
  static bool Check(int id, bool checked);
  // Combo box, list box, list view or tab: the item as the user picks it.
  static bool SelectItem(int id, int index);
  // Taps the spin's up (steps > 0) or down arrow |steps| times.
  static bool Spin(int id, int steps);
  // Taps the trackbar where the position lies; true when it got there.
  static bool MoveSlider(int id, int pos);
  static void SendKey(unsigned vk);
  static void TypeText(const std::wstring& text);
  static void TapAt(POINT screenPt);
  // Presses at from, moves to `to` in even steps (each one delivered), releases there.
  static void DragAt(POINT from, POINT to, int steps = 4);
  // Dispatches everything queued for the thread (paints and due timers included).
  static void PumpUntilIdle();

 private:
  bool RunNext();
  struct Step {
    std::function<bool()> ready;
    std::function<void()> run;
  };
  std::deque<Step> m_steps;
};

}  // namespace plat
