#pragma once
// mVentora's measured fonts (UI thread, once the templates are registered):
// the face and size given when both are set, else the size that makes the
// about box (dialogs) or the airspace settings page (pages) fill the area a
// full-screen dialog has on this screen.
#include <cstdint>
#include <string>

void ChooseAppDialogFont(const std::wstring& face, int32_t size);
void ChooseAppPageFont(const std::wstring& face, int32_t size);
