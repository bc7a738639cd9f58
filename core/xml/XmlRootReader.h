#pragma once
// Reads the name of a file's root element without parsing the file (how
// profile files are recognised in a folder listing).
#include <string>

#include "core/xml/XmlReader.h"

class CXmlRootReader : public CXmlReader {
 public:
  static constexpr size_t kBufferSize = 10240;

  // Skips the declaration, comments and document types; the name ends at the
  // first blank or '/'. False when the file has no element, the tag does not
  // fit the buffer or the name is not valid UTF-8.
  virtual bool ReadRootName(const std::wstring& path, std::wstring& name);
};
