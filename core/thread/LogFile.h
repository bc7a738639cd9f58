#pragma once
// The program log: five numbered files beside each other (1 the oldest), one
// chosen at start-up, and lines of "%08u: %s" with the millisecond tick.
#include <string>

// Chooses the log file from defaultPath ("\TMP\VTXLOG.TXT"): the folder "Tmp"
// beside the program folder when it exists, else the default's folder. Removes
// the unnumbered log and its ".HDR" companion and the companions of the numbered
// logs in use, and takes the first free number of 1 to 4. When 1 to 4 are all
// there, the logs are shifted down (1 deleted, 2 to 5 become 1 to 4; a missing
// 5 leaves 4 free) and 5 is taken. The start-up writes the chosen log's ".HDR".
void InitLogFilePath(const wchar_t* defaultPath);

// The chosen log's handheld path; empty before InitLogFilePath.
std::wstring GetLogFilePath();

// Appends one line "%08u: %s\r\n" (tick count modulo 100000000) to the log; the
// text is narrowed character by character, '?' for those above 255. Nothing
// happens before a log file is chosen.
// 0, or the file system's negative result when the line could not be written.
int LogWrite(const std::wstring& text);

// For start-up: "program log <host file>" when a line can be written to it,
// else what fails and where.
std::wstring DescribeProgramLog();
