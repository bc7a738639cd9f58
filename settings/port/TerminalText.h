#pragma once
// The serial terminal's texts to send: "HEX(41)" escapes, the NMEA checksum
// completed after a closing '*', and the line end.
#include <string>

// What is written to the port for the typed text; empty when nothing is left.
std::string ExpandTerminalText(const std::wstring& typed);
// The "*" button: a '$' or '!' sentence gets its checksum (a stale one
// replaced), any other text a '*'.
std::wstring WithChecksum(const std::wstring& typed);
