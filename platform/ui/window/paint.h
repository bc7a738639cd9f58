#pragma once
// Painting of windows onto the screen surface: window and screen device
// contexts, BeginPaint/EndPaint with background erase, and the hand-over of
// painted areas to the display. Without a display the screen is an in-memory
// surface of the configured size.
#include <functional>

#include "platform/os/types.h"

namespace plat {

class CSurface;

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// The display's screen and how a painted area (screen coordinates) is shown; null
// returns to the in-memory screen.
void SetPaintTarget(CSurface* screen, std::function<void(const RECT&)> present);
CSurface* GetScreenSurface();

// Client area of the window, clipped to what its parents show; null: the whole screen.
HDC GetDC(HWND hwnd);
// The whole window, frame and caption included.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// Draws a window's frame and caption (the part outside its client area).
void PaintNonClient(HWND hwnd);
// Paints every invalid window now, as the queue would.
void PaintAllNow();

}  // namespace plat
