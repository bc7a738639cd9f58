/*
 * Checks the CRC-32, Adler-32 and 1-Wire CRC-8 routines against known values. The same sums are
 * then built in pieces, and CRC-32 is also taken from a stream, to show that these routes agree
 * with the one-call result.
 */
#include "core/text/Checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/io/StrmMem.h"

namespace {

struct Vector {
  const char* text;
  uint32_t crc32;
  uint32_t adler32;
};

// For "a" (97), Adler-32 starts at 1, so the low sum is 98 = 0x62 and the high sum, 0 + 98, is the
// same: 0x00620062. The empty text leaves the start value 1.
const Vector kVectors[] = {
    {"", 0x00000000, 0x00000001},
    {"a", 0xE8B7BE43, 0x00620062},
    {"abc", 0x352441C2, 0x024D0127},
    {"123456789", 0xCBF43926, 0x091E01DE},
    {"The quick brown fox jumps over the lazy dog", 0x414FA339, 0x5BDC0FDA},
};

TEST(Checksum, Crc32AndAdler32OfKnownStrings) {
  for (const auto& v : kVectors) {
    const size_t n = std::strlen(v.text);
    EXPECT_EQ(Crc32(v.text, n), v.crc32) << v.text;
    EXPECT_EQ(Adler32Update(1, v.text, n), v.adler32) << v.text;
  }
}

TEST(Checksum, UpdatesInPiecesEqualTheWhole) {
  const std::string text = kVectors[4].text;
  CCrc32 crc;
  uint32_t adler = 1;
  for (char c : text) {
    crc.Update(static_cast<uint8_t>(c));
    adler = Adler32Update(adler, &c, 1);
  }
  EXPECT_EQ(crc.GetValue(), kVectors[4].crc32);
  EXPECT_EQ(adler, kVectors[4].adler32);
  crc.Reset();
  EXPECT_EQ(crc.GetValue(), 0u);
  // Adler-32 of more than 5552 bytes needs its sums reduced in between.
  const std::string big(100000, '\xFF');
  // Both pieces, 7000 and 93000 bytes, are longer than 5552, and bytes of 0xFF make the sums grow
  // fastest.
  uint32_t split = Adler32Update(Adler32Update(1, big.data(), 7000), big.data() + 7000, big.size() - 7000);
  EXPECT_EQ(split, Adler32Update(1, big.data(), big.size()));
}

TEST(Checksum, Crc8OfTheOneWireTable) {
  EXPECT_EQ(Crc8("123456789", 9), 0xA1);
  EXPECT_EQ(Crc8("", 0), 0);
  CCrc8 crc;
  crc.Update(uint8_t{1});
  EXPECT_EQ(crc.GetValue(), 0x5E);
  // Without the reset, the 0x5E left by the first byte would change the result for 7.
  crc.Reset();
  crc.Update(uint8_t{7});
  EXPECT_EQ(crc.GetValue(), 0x83);
  // A 1-Wire ROM code ends in the CRC of its first seven bytes: the CRC of all eight is 0.
  const uint8_t rom[] = {0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00, 0xA2};
  EXPECT_EQ(Crc8(rom, 8), 0);
}

TEST(Checksum, Crc32OfStreamFromItsPosition) {
  const std::string text = "xx123456789";
  CStrmMem stream(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  uint32_t pos = 0;
  ASSERT_EQ(stream.Seek(2, STRM_BEGIN, &pos), STRM_OK);
  EXPECT_EQ(Crc32OfStream(&stream), 0xCBF43926u);
  // Seeking by 0 from the current position reads it back: the checksum started at 2, after "xx",
  // and put the stream back there.
  ASSERT_EQ(stream.Seek(0, STRM_CURRENT, &pos), STRM_OK);
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(Crc32OfStream(nullptr), 0u);
  // More than one chunk.
  const std::string big(5000, 'q');
  CStrmMem bigStream(reinterpret_cast<const uint8_t*>(big.data()), static_cast<uint32_t>(big.size()));
  EXPECT_EQ(Crc32OfStream(&bigStream), Crc32(big.data(), big.size()));
}

}  // namespace
