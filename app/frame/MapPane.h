#pragma once
// The frame's one pane, where the map view lives. The frame creates it with
// the id 0xE900, offers it every command first and ticks it with the timer.
// Until the map view exists the program fills the slot with CStatusPane,
// which shows the lines the program gives it, runs the commands assigned to
// the keys and hardware buttons, and passes the commands the frame forwards
// through it straight back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/window/cwnd.h"

class CMapPane : public CWnd {
 public:
  virtual bool CreatePane(CWnd* parent, int id) = 0;
  // Task editing on the map shows the command bar whatever the settings say.
  virtual bool IsTaskEditing() const { return false; }
  // The pane's share of the frame's 100 ms timer.
  virtual void OnFrameTimer(plat::UINT_PTR timerId) { (void)timerId; }
  // While a long dialog is built over it: "Please wait..." on light grey; the
  // next drawing of the pane ends it (false does nothing).
  virtual void ShowPleaseWait(bool on) { (void)on; }
  // The airspeed of the fix the view holds (true, m/s) and its altitude (m,
  // unset when none); false when the view holds no airspeed.
  virtual bool CurrentAirspeed(double& trueAirspeed, double& altitude) const {
    (void)trueAirspeed;
    (void)altitude;
    return false;
  }

 protected:
  // What every pane does with the frame's input: a forwarded command goes back
  // to the frame as the map view sends it, keys and hardware buttons run their
  // assigned commands. True when the message was one of them.
  bool OnFrameInput(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  void RunKeyCommand(int32_t keyCode);
};

class CStatusLines;

class CStatusPane : public CMapPane {
 public:
  // Shows the lines a worker publishes there (taken with the timer), when given.
  explicit CStatusPane(CStatusLines* source = nullptr) : m_source(source) {}
  bool CreatePane(CWnd* parent, int id) override;
  void OnFrameTimer(plat::UINT_PTR timerId) override;
  // Replaces the lines shown; repaints when they changed.
  void SetLines(std::vector<std::wstring> lines);
  const std::vector<std::wstring>& Lines() const { return m_lines; }

 protected:
  void OnPaint();
  plat::LRESULT OnMapCommand(plat::WPARAM command, plat::LPARAM parameter);
  plat::LRESULT OnHotKey(plat::WPARAM id, plat::LPARAM keys);
  void OnKeyDown(plat::UINT vk, plat::UINT repeat, plat::UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  CStatusLines* m_source;
  std::vector<std::wstring> m_lines;
};
