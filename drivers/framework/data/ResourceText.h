#pragma once
// Texts of shared code inside a driver library, by text id, from the
// library's own string resources. A text without a resource is its English
// default, marked "<...>" as a text that found no translation, and the miss
// is logged. The libraries carry no application texts, so shared code's texts
// (which reach this through the translation call) come out marked.
#include <cstddef>
#include <string>

struct SDrvResourceText {
  int id;
  const wchar_t* text;
};
// The library's string resources (none by default); the table must outlive the library's use.
void SetDrvResourceTexts(const SDrvResourceText* table, size_t count);

// True with the resource's text; else out = "<default>" (empty for an empty
// default) and false. A miss with a default writes "WARNING: Missing
// resource string %d (default: [%s])" into the library's log.
bool LoadResourceText(std::wstring& out, int id, const wchar_t* englishDefault);
// The translation call of the library's shared code, as LoadResourceText.
bool DrvTranslate(std::wstring& out, int32_t id, const std::wstring& english);
