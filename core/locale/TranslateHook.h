#pragma once
// A process whose texts come from elsewhere than the program's catalogue (a
// driver library: its own string resources) routes every translation there.
#include <cstdint>
#include <string>

using TranslateHook = bool (*)(std::wstring& out, int32_t textId, const std::wstring& english);
// Null gives the catalogue back.
void SetTranslateHook(TranslateHook hook);
