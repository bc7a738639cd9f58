#pragma once
// File access of the XML layer, by handheld path: whole-file reads, reads in
// pieces, and atomic replacement so a failed save leaves the old file as it was.
#include <cstddef>
#include <functional>
#include <string>

namespace xmlfile {

// The largest XML file read whole (a profile is some 100 KB; its document
// takes about ten times its bytes).
inline constexpr size_t kMaxWholeFile = 32u << 20;
bool ReadWholeFile(const std::wstring& path, std::string& bytes);
// Hands the file to sink in pieces of at most pieceSize bytes until the end or
// until sink returns false. False when the file cannot be opened or read.
bool ReadInPieces(const std::wstring& path, size_t pieceSize,
                  const std::function<bool(const char*, size_t)>& sink);
// result, when given, receives the file system's result (0 or a negative FsResult).
bool ReplaceFile(const std::wstring& path, const std::string& bytes, int* result = nullptr);

}  // namespace xmlfile
