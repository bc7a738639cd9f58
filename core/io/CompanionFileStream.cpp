/*
 * Opens a read/write stream that writes through and, on request, owns a second one opened with the
 * same access and sharing.
 */
#include "core/io/CompanionFileStream.h"

namespace {
constexpr uint32_t kAccess = plat::GENERIC_READ | plat::GENERIC_WRITE;
}

CCompanionFileStream::CCompanionFileStream(const std::wstring& path, uint32_t disposition,
                                           const wchar_t* companionPath)
    : CStrmFile(path, disposition, kAccess, plat::FILE_SHARE_READ, plat::FILE_FLAG_WRITE_THROUGH) {
  // A null path means no companion, and GetCompanion then returns null.
  if (companionPath)
    m_companion = std::make_unique<CStrmFile>(companionPath, plat::CREATE_ALWAYS, kAccess, plat::FILE_SHARE_READ,
                                              plat::FILE_FLAG_WRITE_THROUGH);
}

// The companion goes first, then the main file.
CCompanionFileStream::~CCompanionFileStream() { m_companion.reset(); }
