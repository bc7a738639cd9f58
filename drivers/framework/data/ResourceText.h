#pragma once
// Texts of shared code inside a driver library, by text id. The libraries
// carry no string resources of their own, so a text is its English default,
// marked "<...>" as a text that found no translation, and the miss is logged.
#include <string>

// True with the resource's text; else out = "<default>" (empty for an empty
// default) and false. A miss with a default writes "WARNING: Missing
// resource string %d (default: [%s])" into the library's log.
bool LoadResourceText(std::wstring& out, int id, const wchar_t* englishDefault);
