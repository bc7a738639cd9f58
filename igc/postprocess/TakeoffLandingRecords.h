#pragma once
// The program's own take-off and landing records in its IGC files, with the
// stamps found by post-processing.
// Only files the program wrote are changed (their A record is the
// program's); another recorder's file, signed or not, is never touched, and
// what was derived for it stays with the caller.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/fs/file.h"

class CStrList;

struct SFileTimes {
  plat::FileTime creation = 0, access = 0, write = 0;
  bool saved = false;
};
bool SaveFileTimes(SFileTimes& times, const std::wstring& path);
// Nothing when saving failed.
void RestoreFileTimes(const SFileTimes& times, const std::wstring& path);

// The file's first record is the program's A record.
bool IsProgramIgcText(std::string_view text);

enum class ETkOffLandWrite { kWritten, kNotProgramFile, kUnreadable, kNoFixes, kWriteFailed };
// Replaces every "LMQV::TKOFFLAND:" record with one per take-off and landing
// pair (a single empty one for fewer than two stamps), ahead of the security
// record so that it still verifies; the whole file is replaced in one step.
ETkOffLandWrite WriteTakeoffLandingRecords(const std::wstring& path, const CStrList& stamps);
