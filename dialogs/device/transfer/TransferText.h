#pragma once
// The transfer dialog's own texts: the interface the pilot chose and the
// pilot's and glider's lines (the open text and the interface list are the
// host's, drivers/host/ConnectText.h).
#include <string>

// The combo's text without its " (description)"; a port name gets its ':'.
std::wstring InterfaceOfComboText(const std::wstring& text);
// "Pilot, Co-pilot", either alone, or empty.
std::wstring CrewText(const std::wstring& pilot, const std::wstring& copilot);
// "Type (CID)", or the type alone without a competition id.
std::wstring GliderText(const std::wstring& type, const std::wstring& cid);
// A translated text with its "%s" filled.
std::wstring WithValue(std::wstring format, const std::wstring& value);
