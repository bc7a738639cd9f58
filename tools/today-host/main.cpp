// today-host: the handheld's Today screen on this machine. Loads the launcher
// items registered on the device root, shows them (in a window, or on the
// in-memory screen with --headless) and lets a tap start an item's program.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/script/PilotScript.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/display/display.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "app/ui/shell/TodayItem.h"
#include "tools/today-host/TodayHostScript.h"
#include "tools/today-host/TodayScreen.h"

namespace {

constexpr const char* kUsage =
    "usage: today-host [--root DIR] [--screen WxH] [--headless] [--plain] [--register LIBRARY.so]...\n"
    "                  [--register-options LIBRARY.so]...\n"
    "                  [--shot FILE.png] [--script FILE]\n"
    "Shows the Today screen of the device root with the items registered there;\n"
    "a tap on an item starts its program. --register puts an item library on the\n"
    "screen first (copied into \\Windows). --plain: the screen draws no background\n"
    "behind the items. --shot saves the screen and ends; --script runs the steps of\n"
    "a pilot script (tap X Y, hold X Y, release X Y, shot FILE, options NAME, softkey ID,\n"
    "wait-dialog ...). A tap-and-hold on an item opens its options (an item registered\n"
    "with --register-options offers them).\n";

struct SHostOptions {
  int width = 240;
  int height = 320;
  bool headless = false;
  bool plain = false;
  std::vector<std::pair<std::string, bool>> registrations;  // library, with options
  std::string shot;
  std::string script;
};

// An option that takes a value consumes the next argument with ++i. When it stands last, hasValue
// is false, no branch matches, and it is reported as an unknown option.
bool ParseOptions(int argc, char** argv, SHostOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") o.headless = true;
    else if (arg == "--plain") o.plain = true;
    else if (arg == "--screen" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 120 || o.height < 120 ||
          o.width > 4096 || o.height > 4096) {
        error = "--screen wants WIDTHxHEIGHT (120 to 4096)";
        return false;
      }
    } else if ((arg == "--register" || arg == "--register-options") && hasValue) {
      o.registrations.emplace_back(argv[++i], arg == "--register-options");
    }
    else if (arg == "--shot" && hasValue) o.shot = argv[++i];
    else if (arg == "--script" && hasValue) o.script = argv[++i];
    else {
      error = "unknown option " + arg + "\n" + kUsage;
      return false;
    }
  }
  return true;
}

// The item's name is the library's: "libFetchwingToday.so" gives "FetchwingToday".
std::wstring ItemName(const std::string& library) {
  // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole string is kept.
  std::string name = library.substr(library.find_last_of('/') + 1);
  if (name.rfind("lib", 0) == 0) name.erase(0, 3);
  // Cuts at the first dot, so a versioned name such as "libClock.so.1" gives "Clock".
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  return plat::Utf8ToWide(name);
}

// Runs the message loop until WM_QUIT, with display input and script steps fed in through the idle
// hook. A null script means that the loop serves the user alone.
int RunLoop(plat::CDisplay& display, CTodayScreen& screen, CTodayHostScript* script) {
  plat::SetIdleHook([&] {
    bool worked = display.IsWindow() && plat::PumpDisplayInput(display, 0) > 0;
    // A script step runs only when no display input was handled in this round, and the hook itself
    // runs only when the queue is empty, so the messages of one step are handled before the next
    // begins.
    if (!worked && script) {
      worked = script->RunNext();
      if (script->Done()) {
        plat::PostQuitMessage(0);
        // Stops further steps while the posted quit message is on its way.
        script = nullptr;
      }
    }
    return worked;
  });
  // Wakes WaitMessage every 20 ms, so that the idle hook keeps polling the display and the script
  // when no other message comes.
  plat::SetTimer(nullptr, 0, 20);
  for (;;) {
    plat::MSG msg;
    if (!plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      // A true result means that work was done and may have queued messages, so the loop looks
      // again before it sleeps.
      if (!plat::RunIdleHook()) plat::WaitMessage();
      continue;
    }
    if (msg.message == plat::WM_QUIT) break;
    // Asked before dispatch, so that a press or lift the screen takes never reaches the item's
    // window.
    if (screen.TakeStylus(msg)) continue;
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
  }
  // The hook refers to this function's parameters and must be gone before they are.
  plat::SetIdleHook(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before ParseOptions, which has no case for --root and would refuse it.
  if (plat::InitDeviceRoot(argc, argv) != 0) {
    std::fprintf(stderr, "today-host: the device root folder cannot be made\n");
    return 1;
  }
  SHostOptions options;
  std::string error;
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "today-host: %s\n", error.c_str());
    return 2;
  }
  // Without a window nobody can end the program by hand, so a shot or a script has to.
  if (options.headless && options.shot.empty() && options.script.empty()) {
    std::fprintf(stderr, "today-host: --headless wants --shot or --script\n");
    return 2;
  }
  // Programs started from the screen are never waited for.
  std::signal(SIGCHLD, SIG_IGN);
  // Registered before the screen is made, so that LoadItems finds the new entries in the registry.
  for (const auto& [library, withOptions] : options.registrations) {
    if (!RegisterTodayItem(ItemName(library), library, withOptions)) {
      std::fprintf(stderr, "today-host: %s cannot be registered\n", library.c_str());
      return 1;
    }
  }
  plat::DisplayConfig config;
  config.width = options.width;
  config.height = options.height;
  // A shot needs no visible window, so --shot implies the in-memory screen.
  config.headless = options.headless || !options.shot.empty();
  // Narrow screens are shown at double size: 240 pixels wide gives zoom 2, 480 gives 1.
  config.zoom = options.width < 400 ? 2 : 1;
  config.title = "Today";
  std::unique_ptr<plat::CDisplay> display = plat::CreateDisplay(config);
  if (!display) {
    std::fprintf(stderr, "today-host: no screen can be made\n");
    return 1;
  }
  // The handheld's pixels per inch: 96 on a 240-pixel side, 192 on a 480-pixel one.
  plat::SetScreenConfig(plat::ScreenConfig{display->Width(), display->Height(),
                                           96 * std::min(display->Width(), display->Height()) / 240, 0});
  plat::AttachDisplay(display.get());

  int status = 0;
  {
    // Lives in a block of its own, so that the screen and its item windows are destroyed before
    // the display is detached.
    CTodayScreen screen(!options.plain);
    if (!screen.Create(display->Width(), display->Height())) {
      std::fprintf(stderr, "today-host: the screen window cannot be made\n");
      return 1;
    }
    plat::SetMainWindow(screen.Handle());
    // LoadItems runs as an argument of this call, so the items are in place before Layout, and
    // their error messages come before this line.
    std::printf("Today screen %dx%d on %s: %d items\n", display->Width(), display->Height(),
                plat::GetDeviceRoot().c_str(), screen.LoadItems());
    screen.Layout();
    if (!options.shot.empty()) {
      // A shot is taken straight after Layout, without entering RunLoop.
      SaveScreenShot(options.shot);
    } else {
      CTodayHostScript steps(screen);
      if (!options.script.empty() && !steps.Load(options.script)) {
        std::fprintf(stderr, "today-host: cannot read the script %s\n", options.script.c_str());
        return 2;
      }
      RunLoop(*display, screen, options.script.empty() ? nullptr : &steps);
      // Exit code 3 marks a script that ran and failed; one that could not be read gives 2.
      if (steps.Failed()) status = 3;
    }
  }
  plat::AttachDisplay(nullptr);
  return status;
}
