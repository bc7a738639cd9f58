#pragma once
// A font file mapped into memory once and shared by every size opened from it:
// the engine then reads glyphs from memory instead of seeking in the file for
// each one.
#include <cstddef>
#include <memory>
#include <string>

namespace plat {

struct FontBytes {
  FontBytes(const void* data, size_t size) : data(data), size(size) {}
  ~FontBytes();
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;

  const void* data;
  size_t size;
};

// The mapped file, the same one for every call with that path while any face
// holds it; null when it cannot be opened or is empty. The caller serialises calls.
std::shared_ptr<const FontBytes> MapFontFile(const std::string& path);

}  // namespace plat
