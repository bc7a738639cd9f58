/*
 * Checks that BuildNmeaSentence wraps a body as "$", body, "*", two hex digits and CR LF. The
 * digits are the XOR of the body's bytes in the converter's code page.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/ConverterBase.h"
#include "platform/os/text/text.h"

namespace {

TEST(NmeaSentence, FramesTheBody) {
  CConverterBase conv;
  int length = 0;
  EXPECT_STREQ(conv.BuildNmeaSentence(true, L"GPRMC,1", &length), "$GPRMC,1*56\r\n");
  EXPECT_EQ(length, 13);
  const std::string with = conv.BuildNmeaSentence(true, L"PXYZ", &length);
  // With false the text brings its own "$", which stays out of the checksum, so both calls give
  // the same sentence.
  EXPECT_EQ(std::string(conv.BuildNmeaSentence(false, L"$PXYZ", &length)), with);
  EXPECT_STREQ(conv.BuildNmeaSentence(true, L"", &length), "$*00\r\n");
  // 0x41 XOR 0x2A is 0x6B.
  EXPECT_STREQ(conv.BuildNmeaSentence(true, L"A*", &length), "$A**6B\r\n");  // a '*' in the body counts
}

TEST(NmeaSentence, ChecksumOfTheCodePageBytes) {
  CConverterBase conv;  // 1252: U+00FC is one byte 0xFC
  EXPECT_STREQ(conv.BuildNmeaSentence(true, L"\u00FC", nullptr), "$\xFC*FC\r\n");
}

TEST(NmeaSentence, ReproducesRealSentences) {
  const char* sentences[] = {
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
      "$PFLAU,0,0,0,1,0,,0,,*63",
      "$GPRMC,,V,,,,,,,,,,N*53",
      "$GPGGA,,,,,,0,00,99.99,,,,,,*48",
      "$PGRMZ,643,F,2*3B",
  };
  CConverterBase conv;
  for (const std::string sentence : sentences) {
    // Leaves out the leading "$" and the trailing "*hh", four characters in total, so the checksum
    // has to be computed anew.
    const std::wstring body = plat::Utf8ToWide(sentence.substr(1, sentence.size() - 4));
    EXPECT_EQ(std::string(conv.BuildNmeaSentence(true, body.c_str(), nullptr)), sentence + "\r\n");
  }
}

}  // namespace
