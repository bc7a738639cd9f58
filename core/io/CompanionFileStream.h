#pragma once
// The write-through file stream of the recovery files, optionally with a second,
// companion file beside it that its owner writes directly.
#include <memory>
#include <string>

#include "core/io/StrmFile.h"

class CCompanionFileStream : public CStrmFile {
 public:
  // Read/write, shared for reading, write-through. The companion, when a path
  // is given, is always created anew.
  CCompanionFileStream(const std::wstring& path, uint32_t disposition, const wchar_t* companionPath = nullptr);
  ~CCompanionFileStream() override;

  CStrmFile* GetCompanion() const { return m_companion.get(); }

 private:
  std::unique_ptr<CStrmFile> m_companion;
};
