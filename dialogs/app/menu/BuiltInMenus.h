#pragma once
// The program's built-in menus made of the menu dialog, each working on the
// current map page: the orientation chooser (with pan mode), the zoom chooser
// and the display options. apply receives the change bits of what changed.
// Each returns the menu's result: 1 after a change, 2 when nothing changed.
#include <cstdint>
#include <functional>

class CWnd;

using ApplyBits = std::function<void(uint32_t bits)>;

// A negative orientation lets the pilot choose; pan mode is left by any call.
int32_t SelectMapOrientation(CWnd* parent, int32_t orientation, const ApplyBits& apply);
int32_t SelectMapZoom(CWnd* parent, const ApplyBits& apply);
int32_t SelectDisplayOptions(CWnd* parent, const ApplyBits& apply);

// The display options' rows: text id, English text; the state a row shows and
// how a state is written back (both on the current page and the settings).
struct DisplayToggle {
  int32_t textId;
  const wchar_t* text;
};
// In the menu's order.
const DisplayToggle* DisplayToggles(int32_t& count);
bool ReadDisplayToggle(int32_t textId);
void WriteDisplayToggle(int32_t textId, bool on);
