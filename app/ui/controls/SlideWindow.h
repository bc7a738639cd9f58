#pragma once
// "VTXSLIDE": a small drag area that turns horizontal stylus movement into
// scroll commands for its parent (WM_VSCROLL without a scroll-bar window):
// right is down, left is up, a long move a page. Registered once at start-up.
inline constexpr const wchar_t* kSlideWindowClass = L"VTXSLIDE";

bool RegisterSlideWindowClass();
void UnregisterSlideWindowClass();
