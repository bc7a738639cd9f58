// The window display: an SDL window showing the screen surface, scaled by the
// zoom; the mouse's left button is the stylus and keys become virtual keys.
#include <SDL2/SDL.h>

#include <mutex>

#include "platform/ui/display/display.h"
#include "platform/os/text/text.h"

namespace plat {
namespace {

struct KeyMap {
  SDL_Keycode key;
  unsigned vk;
};

// Searched in order for keys outside the ranges VirtualKey computes. Both Enter keys share a code,
// as do the left and right key of each modifier.
constexpr KeyMap kKeys[] = {
    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_ESCAPE, 0x1B}, {SDLK_BACKSPACE, 0x08},
    {SDLK_TAB, 0x09},    {SDLK_SPACE, 0x20},    {SDLK_PAGEUP, 0x21}, {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},    {SDLK_HOME, 0x24},     {SDLK_LEFT, 0x25},   {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},  {SDLK_DOWN, 0x28},     {SDLK_INSERT, 0x2D}, {SDLK_DELETE, 0x2E},
    {SDLK_LSHIFT, 0x10}, {SDLK_RSHIFT, 0x10},   {SDLK_LCTRL, 0x11},  {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},   {SDLK_RALT, 0x12},
};

// Function keys stand for the handheld's application buttons.
constexpr unsigned kFirstAppKey = 0xC1;

// Letters and digits are consecutive in SDL's keycodes, so the offset in the range carries over:
// SDLK_c is two past SDLK_a and gives 'C'. F1 gives 0xC1 and F12 gives 0xCC. The result 0 means
// the key has no mapping, and Translate then drops it.
unsigned VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<unsigned>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<unsigned>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return kFirstAppKey + static_cast<unsigned>(key - SDLK_F1);
  // SDL's codes for F13 to F15 do not follow on from F12, hence a range of their own; F13
  // continues at 0xCD.
  if (key >= SDLK_F13 && key <= SDLK_F15) return kFirstAppKey + 12 + static_cast<unsigned>(key - SDLK_F13);
  for (const KeyMap& k : kKeys)
    if (k.key == key) return k.vk;
  return 0;
}

// Owns the SDL window and one count of the video subsystem, both handed over by
// CreateWindowDisplay. Input goes from SDL through Translate into the base class's queue, and
// PumpInput takes it from there. Pictures go the other way: Present copies from the screen surface
// to the window.
class CWindowDisplay final : public CDisplay {
 public:
  CWindowDisplay(std::unique_ptr<CSurface> screen, SDL_Window* window, int zoom, Uint32 wakeEvent)
      : CDisplay(std::move(screen)), m_window(window), m_zoom(zoom), m_wakeEvent(wakeEvent) {}
  ~CWindowDisplay() override {
    // The window goes first, while the video subsystem it belongs to is still running.
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last subsystem gone: SDL's own services (the session bus) close too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  bool IsWindow() const override { return true; }

  int Resize(int width, int height) override {
    // If the new surface cannot be made, the window keeps its size and still matches the old
    // screen.
    if (CDisplay::Resize(width, height) != 0) return -1;
    SDL_SetWindowSize(m_window, width * m_zoom, height * m_zoom);
    Present(nullptr);
    return 0;
  }

  void Present(const RECT* area) override {
    // Fetched anew on each call because SDL drops the window's surface when the window changes
    // size.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return;
    SDL_Rect from{0, 0, Width(), Height()};
    if (area) from = SDL_Rect{area->left, area->top, area->right - area->left, area->bottom - area->top};
    // At zoom 2, the area from (10, 20) to (30, 50) is 20 by 30 pixels and lands at (20, 40) as 40
    // by 60.
    SDL_Rect to{from.x * m_zoom, from.y * m_zoom, from.w * m_zoom, from.h * m_zoom};
    if (m_zoom == 1) SDL_BlitSurface(m_screen->Sdl(), &from, target, &to);
    else SDL_BlitScaled(m_screen->Sdl(), &from, target, &to);
    SDL_UpdateWindowSurface(m_window);
  }

 protected:
  void ShowTitle(const std::wstring& title) override { SDL_SetWindowTitle(m_window, WideToUtf8(title).c_str()); }

  void Signal() override {
    // SDL allows pushing events from other threads, so this can end a wait in Collect. The event
    // carries nothing and falls to the default case of Translate.
    SDL_Event e{};
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
  }

  void Collect(uint32_t timeoutMs) override {
    SDL_Event e;
    // Input already in the queue must not be held up by a wait, so SDL is then just polled.
    const int wait = HasQueued() ? 0 : static_cast<int>(timeoutMs);
    if (wait > 0) {
      // On a timeout there is nothing to translate. A wake-up event also ends the wait, which is
      // how Wake reaches this backend.
      if (!SDL_WaitEventTimeout(&e, wait)) return;
      Translate(e);
    }
    while (SDL_PollEvent(&e)) Translate(e);
  }

 private:
  void PostStylus(StylusAction action, int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::kStylus;
    e.stylus = action;
    // Window pixels become screen pixels, rounded towards zero: at zoom 3, x = 100 gives 33.
    e.x = x / m_zoom;
    e.y = y / m_zoom;
    Queue(e);
  }

  // The wake-up this posts is polled and dropped by the collecting loop.
  void Queue(const InputEvent& e) { PostInput(e); }

  void Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          // With the mouse captured, a drag that leaves the window still reports its moves and its
          // release, so the stylus does not stay down. Such positions can lie outside the screen.
          SDL_CaptureMouse(SDL_TRUE);
          PostStylus(StylusAction::kDown, e.button.x, e.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        // A stylus has no hover: motion counts just while the left button is held.
        if (e.motion.state & SDL_BUTTON_LMASK) PostStylus(StylusAction::kMove, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          SDL_CaptureMouse(SDL_FALSE);
          PostStylus(StylusAction::kUp, e.button.x, e.button.y);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        InputEvent k;
        k.kind = InputEvent::Kind::kKey;
        k.vk = VirtualKey(e.key.keysym.sym);
        k.down = e.type == SDL_KEYDOWN;
        k.repeat = e.key.repeat != 0;
        if (k.vk) Queue(k);
        break;
      }
      case SDL_TEXTINPUT:
        // Text comes apart from the key events, so one key press can yield both a key and a
        // character. A single text event may hold several characters, queued here in order.
        for (wchar_t ch : Utf8ToWide(e.text.text)) {
          InputEvent c;
          c.kind = InputEvent::Kind::kChar;
          c.ch = ch;
          Queue(c);
        }
        break;
      case SDL_WINDOWEVENT:
        // The window's own pixels may be lost or replaced by now; the screen surface still has the
        // whole picture.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          Present(nullptr);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          InputEvent m;
          m.kind = InputEvent::Kind::kMinimised;
          Queue(m);
        }
        break;
      case SDL_QUIT: {
        InputEvent q;
        q.kind = InputEvent::Kind::kQuit;
        Queue(q);
        break;
      }
      default: break;
    }
  }

  SDL_Window* m_window;
  int m_zoom;
  Uint32 m_wakeEvent;
};

}  // namespace

std::unique_ptr<CDisplay> CreateWindowDisplay(const DisplayConfig& config) {
  const int zoom = config.zoom < 1 ? 1 : config.zoom;
  auto screen = CSurface::Create(config.width, config.height);
  if (!screen) return nullptr;
  // The screen is a software surface: the window gets a plain framebuffer,
  // with no 3D driver behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // From here on a failure has to give back the subsystem count; after success the display's
  // destructor does.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // Registered once and shared by later windows, since SDL does not take event numbers back. A
  // failed registration is remembered too, and later calls then return null.
  static const Uint32 wakeEvent = SDL_RegisterEvents(1);
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        config.width * zoom, config.height * zoom, SDL_WINDOW_SHOWN);
  if (!window || wakeEvent == static_cast<Uint32>(-1)) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto display = std::make_unique<CWindowDisplay>(std::move(screen), window, zoom, wakeEvent);
  // Fills the new window from the surface before anything has been painted.
  display->Present(nullptr);
  return display;
}

}  // namespace plat
