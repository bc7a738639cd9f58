#pragma once
// The host's script: the steps every program knows (tap, shot, softkey,
// wait-dialog ...), "options NAME", which opens the named item's options
// dialog as the Today settings' Options button does, and "hold X Y" /
// "release X Y", the stylus put down and lifted (a tap-and-hold between).
#include "app/ui/script/PilotScript.h"

class CTodayScreen;

class CTodayHostScript : public CPilotScript {
 public:
  explicit CTodayHostScript(CTodayScreen& screen) : m_screen(screen) {}

 protected:
  bool ProgramDo(const std::string& verb, const std::string& arg) override;

 private:
  CTodayScreen& m_screen;
};
