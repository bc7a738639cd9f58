#pragma once
// The lines a full card refused, kept beside the logger's recovery state
// when the program stops during the flight, so that the next start writes
// them first. The record names the flight file, the file's size where the
// lines begin and the mirror of the digest the file reaches with them (a
// record changed while the program was off is refused, as a changed flight
// file is).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "igc/logger/IgcLineWriter.h"
#include "igc/security/IgcSecurity.h"

struct SWaitingLines {
  std::wstring path;   // the flight file
  uint32_t start = 0;  // its size where the first line begins
  uint8_t mirror[kIgcMirrorSize] = {};
  std::vector<CIgcLineWriter::SWaitingLine> lines;
};

namespace igclog {
inline constexpr const wchar_t* kWaitingFile = L"mqv_logwait.rcv";
}

std::string EncodeWaitingLines(const SWaitingLines& waiting);
// False when the bytes are no such record.
bool DecodeWaitingLines(std::string_view bytes, SWaitingLines& waiting);
// The file's bytes after the start, written by a run that took the lines up
// and stopped again: the lines they hold whole are dropped, a part of the
// next is noted as written. False when the bytes are not the lines' start.
bool DropWrittenLines(std::string_view written, std::vector<CIgcLineWriter::SWaitingLine>& lines);
