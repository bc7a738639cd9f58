#pragma once
// Small operations of the application shell many screens use.
#include <cstdint>
#include <string>

#include "platform/ui/gfx/gdi_types.h"
#include "platform/os/types.h"

class CFontDesc;
class CMapPage;

// Removes every queued message of that number for the window, then posts it:
// at most one of them is ever waiting (the map's update and other repeated notices).
bool PostMessageUnique(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
// The thread's waiting messages, handled while the UI waits for a worker; a
// quit is kept for the loop that owns it.
void PumpUiMessages();

// Brings the window to the front unless something should keep it: 0 when not
// enabled; the window itself when it (or a child of it) is in front already;
// non-zero without a change when another window of the program is in front
// (on the handheld the power-off prompt, a window of another program, kept it
// from the front too); else the result of making it the front one.
intptr_t ActivateWindowUnlessPowerPrompt(bool enabled, plat::HWND window);

// Sets the window's title through the shell layer and remembers the text; 0 for a null window.
int SetWindowTitle(plat::HWND window, const std::wstring& text);
// The text last set through SetWindowTitle.
std::wstring GetWindowTitle();
// Centres the window over the parent's client area (or the work area without
// one), at the parent's top with atTop; never above or left of the origin.
void CenterWindow(plat::HWND window, plat::HWND parent, bool atTop);
// "12.5km" -> number "12.5", text "km"; scans back to the last digit and stops
// at a sign, comma or point before it. Without a digit both stay.
void SplitNumberAndUnit(std::wstring& text, std::wstring& number);

// The map page the open settings sheet edits, for its pages and lists.
void SetCurrentSettingsPage(CMapPage* page, int32_t index);
bool GetCurrentSettingsPageObject(CMapPage*& page);
bool GetCurrentSettingsPage(int32_t& index);

// Same font: true when either is missing; the face ignoring case; with
// withColour the text colours too.
bool FontDescEquals(const plat::LOGFONTW* a, const plat::LOGFONTW* b);
bool FontDescEquals(const CFontDesc* a, const CFontDesc* b, bool withColour);

// "Flags"/"BugMask" of the application settings store, -1 without one.
int32_t GetBugMask();
