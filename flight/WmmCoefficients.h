#pragma once
// The coefficient lines built into the program, in the text form of a WMM.COF
// file; the array ends with a null pointer.
extern const char* const g_wmmBuiltinLines[];
