#pragma once
// The name part of a task list's row while the pilot types a waypoint name:
// the typed text, then the rest of the point's name in yellow, so the pilot
// sees what the typing has matched so far.
#include <string>

#include "platform/os/types.h"

struct STypedName {
  std::wstring typed;  // the whole name when nothing is typed on this row
  std::wstring rest;   // drawn in yellow after it
};

// With the row focused and a typed text, the text and the name's rest past
// its length; otherwise the whole name and no rest.
STypedName SplitTypedName(const std::wstring& name, const std::wstring& typed, bool focused);
// prefix and typed at (x, top) in the dc's font and colour, then the rest in yellow.
void DrawTypedName(plat::HDC dc, int x, int top, const std::wstring& prefix, const STypedName& name);
