#pragma once
// mventora's steps of the pilot's script (CPilotScript), besides the steps
// every script knows; every step it takes, with what it does, is listed in
// ScriptSteps.cpp (what --help prints).
#include <cstdint>
#include <functional>
#include <string>

#include "programs/mventora/script/FixSteps.h"

#include "app/ui/script/PilotScript.h"

class CProgramScript : public CPilotScript {
 public:
  // The fixes the map view has taken (the frame's relay counts them).
  void SetFixCount(std::function<uint64_t()> count) { m_fixCount = std::move(count); }

 protected:
  std::function<uint64_t()> m_fixCount;
  CFixWait m_fixWait;
  // "choose" pages forward to the menu's last page, then back.
  bool m_chooseBack = false;
  // The notices posted when the last step on notices ("wait-notice",
  // "wait-no-notice", "tap-notice") was met: a "wait-notice" takes only
  // postings after it.
  uint64_t m_noticeMark = 0;
  // Sets the mark; true.
  bool MarkNotices();

  bool ProgramReady(const std::string& verb, const std::string& arg) override;
  bool ProgramDo(const std::string& verb, const std::string& arg) override;
  bool IsWait(const std::string& verb) const override;
  bool KnowsStep(const std::string& verb) const override;
  bool ShotReady() override;
  // The fixes the view took and the airspace passes done.
  uint64_t Progress() const override;
  std::string WaitState(const std::string& verb) override;
};

// What a dialog shows, a line each: its name, then each visible text, a
// check box as "[x] text" or "[ ] text", a radio button as "(o) text" or "( ) text", a disabled control with "(off)";
// with ids each control's ID after it ("#1200"), a list's on a line "(list) #ID" below its rows.
void PrintDialog(plat::HWND dialog, const std::wstring& name, bool ids = false);
