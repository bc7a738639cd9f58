/*
 * Turns the script verbs hold, release and options into injected stylus input or a request posted
 * to the screen; other verbs return false as unclaimed, while a bad argument calls Fail and still
 * counts as handled.
 */
#include "tools/today-host/TodayHostScript.h"

#include <cstdio>

#include "platform/ui/window/input.h"
#include "tools/today-host/TodayScreen.h"

bool CTodayHostScript::ProgramDo(const std::string& verb, const std::string& arg) {
  if (verb == "hold" || verb == "release") {
    // The stylus put down (and left there) or lifted.
    plat::POINT at{};
    if (std::sscanf(arg.c_str(), "%d %d", &at.x, &at.y) != 2) Fail(verb + " wants X Y");
    else plat::InjectStylus(verb == "hold" ? plat::StylusAction::kDown : plat::StylusAction::kUp, at);
    return true;
  }
  if (verb != "options") return false;
  if (!m_screen.PostOpenOptions(arg)) Fail("no item " + arg + " with options");
  return true;
}
