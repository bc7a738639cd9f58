#pragma once
// Whether Left and Right turn a property sheet's pages: a program's own
// setting (UI thread only), or the profile's when none is named (null).
void SetSheetCursorsSource(const bool* on);
