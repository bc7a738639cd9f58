#pragma once
// Helpers over streams: opening files, measuring and copying.
#include <memory>
#include <string>

#include "core/io/Strm.h"
#include "core/io/StrmFile.h"

// An existing file opened for reading (shared for reading); null when it cannot be opened.
std::unique_ptr<CStrmFile> OpenFileStream(const std::wstring& path);
// Size in bytes (seeks to the end and back); 0 for a null stream or a failed seek.
uint32_t GetStreamSize(CStrm* stream);
// Copies the whole source, from its start, to the destination's position.
uint32_t CopyStreamAll(CStrm* source, CStrm* dest);

class CConverterBase;
// Writes the text in the converter's code page; false for a null stream or a failed write.
bool WriteStreamText(CStrm* stream, CConverterBase& converter, const std::wstring& text);
