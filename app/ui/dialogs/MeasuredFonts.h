#pragma once
// Choosing the measured dialog and page fonts once at start-up (UI thread,
// before the dialogs that use them open): the settings' face and size when
// both are set, else the size that makes a reference template fill the area.
#include <cstdint>
#include <string>

#include "platform/os/types.h"

struct MeasuredFont;

// The area a full-screen dialog's controls get: the work area below the
// dialog's caption (without the shell) and above the soft keys.
plat::RECT DialogWorkArea();
// font := {face, size} when face is set and size above 0 (taken as it is);
// else fitted (size -1 when the template already fills the area), and a
// template larger than the reference then gets no more than fits the area.
void ChooseMeasuredFont(MeasuredFont& font, const std::wstring& face, int32_t size, const plat::RECT& area,
                        int32_t templateId);
// The area DialogFont() or PageFont() was fitted to (null: given as it is).
void SetMeasuredFontArea(const MeasuredFont& font, const plat::RECT* area);
