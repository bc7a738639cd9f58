#pragma once
// The traffic device's configuration file "kestracfg.txt" on a storage card:
// 8-bit text lines of "$PFLAC,S,..." commands and "//" comments.
#include <string>
#include <vector>

// The file's command lines: empty lines and comments are dropped, the rest
// kept untrimmed. False when the file cannot be read (or is beyond any real
// configuration's size).
bool LoadKestraConfig(const std::wstring& path, std::vector<std::string>& lines);
// The lines with CR LF after each, replacing the file as a whole.
bool SaveKestraConfig(const std::wstring& path, const std::vector<std::string>& lines);
