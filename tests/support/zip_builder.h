#pragma once
// Zip archives for tests, written with the zip library straight to host
// files: an archive appended after a file's end (two archives stored one
// after another make a picture package), members deflated, or raw with a
// stated size that need not be true.
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace mvtest {

struct ZipMember {
  std::string name;
  std::string data;
  // When set: the data is stored raw-deflated with this as its stated size.
  std::optional<uint64_t> statedSize = std::nullopt;
};

inline std::string RawDeflate(const std::string& data) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, uLong(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Appends one archive of the members after the end of the host file
// (created when missing).
inline void AppendZip(const std::string& hostPath, const std::vector<ZipMember>& members) {
  std::ofstream(hostPath, std::ios::binary | std::ios::app).flush();
  zipFile zip = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATEAFTER);
  ASSERT_NE(zip, nullptr);
  for (const ZipMember& m : members) {
    zip_fileinfo info = {};
    info.tmz_date = {0, 0, 12, 1, 0, 2024};
    const bool raw = m.statedSize.has_value();
    ASSERT_EQ(zipOpenNewFileInZip2(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, raw ? 1 : 0),
              ZIP_OK);
    const std::string bytes = raw ? RawDeflate(m.data) : m.data;
    if (!bytes.empty()) {
      ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())), ZIP_OK);
    }
    if (raw) {
      const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size()));
      ASSERT_EQ(zipCloseFileInZipRaw64(zip, *m.statedSize, crc), ZIP_OK);
    } else {
      ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace mvtest
