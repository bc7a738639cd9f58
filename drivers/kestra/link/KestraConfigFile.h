#pragma once
// The traffic device's configuration file "kestracfg.txt" on a storage card:
// 8-bit text lines of "$PFLAC,S,..." commands and "//" comments.
#include <string>
#include <vector>

struct CDrvDeclaration;

// The file's command lines: empty lines and comments are dropped, the rest
// kept untrimmed. False when the file cannot be read (or is beyond any real
// configuration's size).
bool LoadKestraConfig(const std::wstring& path, std::vector<std::string>& lines);
// The lines with CR LF after each, replacing the file as a whole.
bool SaveKestraConfig(const std::wstring& path, const std::vector<std::string>& lines);
// The command lines of a file's text (empty lines and comments dropped).
std::vector<std::string> SplitKestraConfig(const std::string& content);
// The pilot texts and the task of the command lines: with more than one
// point the first is the take-off and the last the landing.
void ReadKestraDeclaration(const std::vector<std::string>& lines, CDrvDeclaration& declaration);
