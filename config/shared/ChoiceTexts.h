#pragma once
// Texts of the choice lists shared by the settings pages: opacities of the
// transparency byte, UTC-offset rows, file-dialog filters and a 500 ms rate
// limiter for repeated updates.
#include <cstdint>
#include <string>

struct ComboTableRow;

// Transparency (0 opaque .. 255 invisible) by opacity text, ended by id -1.
extern const ComboTableRow g_transparencyTable[];
std::wstring TransparencyToText(int32_t transparency, const ComboTableRow* table = nullptr);
int32_t TextToTransparency(const std::wstring& text, const ComboTableRow* table = nullptr);

// The text of the row for an offset in days (whole hours as "%d"), row 0's
// when none matches.
std::wstring FindUtcOffsetChoice(const ComboTableRow* table, double offsetDays);
// -100.0 for the special row (or none given); else the whole hours of the text in days.
double ParseUtcOffsetChoice(const ComboTableRow* specialRow, const std::wstring& text);

// format gets (type name, "All Files") with allFiles, else (type name, no text).
std::wstring FormatFileFilter(int32_t textId, const std::wstring& typeName, bool allFiles, const wchar_t* format);

struct UpdateStamp {
  double when = 0;     // local date-time, days
  uint32_t tick = 0;
};
// True, and the stamp renewed, unless both clocks say the last update was
// less than 500 ms ago (a clock set back keeps it false until it passes the
// stamp again).
bool CheckUpdateDue(UpdateStamp& stamp);
// The same with the clocks read by the caller.
bool CheckUpdateDueAt(UpdateStamp& stamp, double now, uint32_t tick);
