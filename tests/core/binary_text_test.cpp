/*
 * Checks the conversions between bytes and text: Base64 with '*' in place of '/', Base32 without
 * padding, and single base-36 and hex digits. Encoders and decoders return success and write
 * through an output argument, which several tests fill beforehand to show that old content is
 * replaced.
 */
#include "core/text/BinaryText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/NumberText.h"

namespace {

// Takes the length from the view, so zero bytes inside a std::string are kept.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// FB FF FF splits into the six-bit values 62, 63, 63, 63, which gives "+***" and so covers both
// special characters.
TEST(Base64, EncodesWithTheProgramsAlphabet) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xFB\xFF\xFF", "+***"}, {"abc", "YWJj"}, {"a", "YQ=="}, {"ab", "YWI="}, {"", ""},
      {"Man is", "TWFuIGlz"},
  };
  for (const auto& [bytes, text] : cases) {
    std::string out = "old";
    EXPECT_TRUE(Base64Encode(bytes.data(), static_cast<int>(bytes.size()), out));
    EXPECT_EQ(out, text);
  }
  // A negative length counts as empty input and succeeds here, whereas Base32Encode refuses it.
  std::string out = "old";
  EXPECT_TRUE(Base64Encode("abc", -1, out));
  EXPECT_EQ(out, "");
}

// The output starts as two bytes, so a refused text must also clear it, even when the fault comes
// after a group that decodes.
TEST(Base64, DecodesPaddedAndUnpaddedAndRefusesCorruptText) {
  struct Case {
    std::string text;
    bool ok;
    std::string bytes;  // when ok
  } cases[] = {
      {"+***", true, "\xFB\xFF\xFF"},
      {"YQ", true, "a"},  // no padding
      {"YQ=", true, "a"},
      {"YQ==", true, "a"},
      {"YWI=", true, "ab"},
      {"YWJjZA==", true, "abcd"},
      {"", true, ""},
      {"Y!Q=YWJj", false, ""},  // a bad character anywhere
      {"YW!j", false, ""},
      {"+///", false, ""},      // '/' is not in the alphabet
      {"=YWJ", false, ""},      // padding only at the end
      {"YQ==YWJj", false, ""},
      {"YWJjY", false, ""},     // a lone last character holds no byte
      {"YWJj=", false, ""},     // padding after a whole group
      {"YQ===", false, ""},
      {"YW J", false, ""},      // blanks are the caller's to remove
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out{9, 9};
    EXPECT_EQ(Base64Decode(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, Bytes(c.bytes)) << c.text;
  }
  std::vector<uint8_t> out;
  // Cutting the character down to its low byte would turn this into the valid text "YWIj".
  EXPECT_FALSE(Base64Decode(std::wstring_view(L"YW\u0149j"), out));  // a wide character whose low byte is 'I'
  EXPECT_TRUE(out.empty());
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  // Covers each remainder modulo 3. Every started group of three bytes gives four characters: 255
  // bytes make 340, 256 make 344.
  for (int length : {0, 1, 2, 3, 255, 256}) {
    std::string text;
    ASSERT_TRUE(Base64Encode(all.data(), length, text));
    EXPECT_EQ(text.size(), static_cast<size_t>((length + 2) / 3 * 4));
    // Not an idle check: at length 255 the last group is FC FD FE, whose first six bits are 63.
    EXPECT_EQ(text.find('/'), std::string::npos);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64Decode(text, back));
    EXPECT_EQ(back, std::vector<uint8_t>(all.begin(), all.begin() + length));
  }
}

// Each character carries five bits, the last one filled up with zeros: 24 bits take 5 characters,
// 64 bits take 13.
TEST(Base32, EncodesWithoutPadding) {
  std::string out;
  EXPECT_TRUE(Base32Encode("abc", 3, out));
  EXPECT_EQ(out, "MFRGG");
  const uint8_t eight[] = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_TRUE(Base32Encode(eight, 8, out));
  EXPECT_EQ(out, "AAAQEAYEAUDAO");
  EXPECT_FALSE(Base32Encode("abc", -1, out));
  EXPECT_EQ(out, "");
  // Eight times this length no longer fits a 32-bit int. The buffer holds only a few bytes, so the
  // refusal must come before any reading.
  EXPECT_FALSE(Base32Encode("abc", 0x10000001, out));
}

// Case, dashes and white space are ignored, but '=' is refused. The expected bytes that begin with
// zero need their explicit length, or the string would end up empty.
TEST(Base32, DecodesHandTypedCodes) {
  struct Case {
    std::string text;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"MFRGG", true, "abc"},
      {"mfr-gg", true, "abc"},
      {" MF\tRG\r\nG ", true, "abc"},
      {"AAAQEAYEAUDA0", true, std::string("\0\1\2\3\4\5\6\7", 8)},  // '0' read as 'O'
      {"MFRGG9", false, ""},
      {"MF=RGG", false, ""},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Base32Decode(c.text, out), c.ok) << c.text;
    // After a refusal the output is left unchecked, unlike in the Base64 test.
    if (c.ok) {
      EXPECT_EQ(out, Bytes(c.bytes)) << c.text;
    }
  }
  std::vector<uint8_t> out;
  EXPECT_TRUE(Base32Decode(std::wstring_view(L"mfr-gg"), out));
  EXPECT_EQ(out, Bytes("abc"));
}

// Values outside 0 to 35 give '_'. Reading base 36 accepts capitals only, while hex digits may
// have either case.
TEST(Base36AndHex, Digits) {
  EXPECT_EQ(Base36Digit(0), '0');
  EXPECT_EQ(Base36Digit(10), 'A');
  EXPECT_EQ(Base36Digit(35), 'Z');
  EXPECT_EQ(Base36Digit(36), '_');
  EXPECT_EQ(Base36Digit(-1), '_');
  for (int v = 0; v < 36; ++v) EXPECT_EQ(Base36Value(Base36Digit(v)), v);
  EXPECT_EQ(Base36Value(L'z'), kNoValue);
  EXPECT_EQ(Base36Value(L'_'), kNoValue);
  const std::pair<wchar_t, int> hex[] = {{L'0', 0}, {L'9', 9}, {L'A', 10}, {L'f', 15}, {L'g', -1}, {L' ', -1}};
  for (const auto& [c, v] : hex) EXPECT_EQ(HexDigitValue(c), v) << static_cast<int>(c);
}

}  // namespace
