#include "tools/today-host/TodayHostScript.h"

#include "tools/today-host/TodayScreen.h"

bool CTodayHostScript::ProgramDo(const std::string& verb, const std::string& arg) {
  if (verb != "options") return false;
  if (!m_screen.PostOpenOptions(arg)) Fail("no item " + arg + " with options");
  return true;
}
