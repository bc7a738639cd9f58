// Random bytes of random lengths into every parser and decoder: none may crash,
// read out of bounds or disagree with itself.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/text/BinaryText.h"
#include "core/text/ConverterBase.h"
#include "core/text/DateText.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"
#include "core/text/Utf8.h"
#include "platform/os/text/text.h"

namespace {

// The fixed seed makes a failure repeatable. The fixture is built anew for each test, so none
// depends on how many numbers another drew.
class FuzzInput : public testing::Test {
 protected:
  // Bytes biased towards the characters the parsers look at.
  std::string RandomBytes() {
    // The high bytes are UTF-8 lead and continuation bytes, so both whole and broken sequences
    // turn up often.
    static const char kInteresting[] = "0123456789+-.,:eETZ* =\xC3\xA9\xED\xA0\xF0\x80\xBF";
    // Both limits are included, so empty input is tried too.
    std::string bytes(m_length(m_rng), '\0');
    // About six bytes in ten come from the table, the rest from the full byte range. Taking one
    // off sizeof leaves out the literal's terminator.
    for (char& b : bytes)
      b = m_coin(m_rng) ? kInteresting[m_rng() % (sizeof kInteresting - 1)] : static_cast<char>(m_rng());
    return bytes;
  }
  static std::wstring Widen(const std::string& bytes) {
    std::wstring wide;
    // Without the step through unsigned char, a signed char 0xE9 would widen to 0xFFE9 instead of
    // 0x00E9.
    for (char c : bytes) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
  }

  static constexpr int kRounds = 3000;
  std::mt19937 m_rng{20100512};
  std::uniform_int_distribution<int> m_length{0, 40};
  std::bernoulli_distribution m_coin{0.6};
};

TEST_F(FuzzInput, NumberParsers) {
  CConverterBase plain, german;
  german.SetLocale(1031);
  for (int round = 0; round < kRounds; ++round) {
    const std::string bytes = RandomBytes();
    const std::wstring wide = Widen(bytes);
    bool error = false;
    // Results are ignored on purpose: these calls fail the test only by crashing or by tripping a
    // memory checker.
    ParseIntPlain(bytes, 0, &error);
    ParseDoublePlain(bytes, 0, &error);
    // Both numbers run from -5 to 44 independently, so they may be negative, reversed or beyond
    // the longest text of 40 characters.
    ParseIntRange(wide, static_cast<int>(m_rng() % 50) - 5, static_cast<int>(m_rng() % 50) - 5, &error, 0);
    for (CConverterBase* conv : {&plain, &german}) {
      conv->ParseInt(wide, 0, &error);
      conv->ParseDouble(wide, 0, &error);
      conv->ParseBool(wide, false, &error);
      conv->ParseIntField(wide, static_cast<int>(m_rng() % 50) - 5, static_cast<int>(m_rng() % 50) - 5, &error, 0);
    }
    // Ends only if SplitToken keeps shortening rest; a call that consumed nothing would hang here.
    std::wstring rest = wide, token;
    while (!rest.empty()) SplitToken(token, rest, L':', static_cast<int>(m_rng() % 4));
  }
}

TEST_F(FuzzInput, TextDecoders) {
  CConverterBase western, japanese;
  japanese.SetLocale(1041);
  for (int round = 0; round < kRounds; ++round) {
    const std::string bytes = RandomBytes();
    const wchar_t* text = nullptr;
    int count = 0;
    const bool valid = western.DecodeUtf8(bytes.data(), static_cast<int>(bytes.size()), &text, &count);
    ASSERT_EQ(valid, IsValidUtf8(bytes));
    // Built for invalid input as well, so text and count must be usable even then. The copy also
    // keeps later converter calls from affecting it.
    const std::wstring decoded(text, count);
    if (valid) {
      // Valid text must survive the way to UTF-8 and back unchanged.
      ASSERT_EQ(std::wstring(western.Utf8ToWide(plat::WideToUtf8(decoded))), decoded);
    }
    western.Utf8ToMultiByte(bytes.data(), static_cast<int>(bytes.size()));
    for (CConverterBase* conv : {&western, &japanese}) {
      conv->ToWide(bytes.data(), static_cast<int>(bytes.size()));
      conv->MultiByteToUtf8(bytes.data(), static_cast<int>(bytes.size()));
      conv->ToMultiByte(decoded);
    }
  }
}

TEST_F(FuzzInput, BinaryDecoders) {
  for (int round = 0; round < kRounds; ++round) {
    const std::string bytes = RandomBytes();
    std::vector<uint8_t> decoded, again;
    std::string text;
    ASSERT_TRUE(Base64Encode(bytes.data(), static_cast<int>(bytes.size()), text));
    ASSERT_TRUE(Base64Decode(text, decoded));
    ASSERT_EQ(std::string(decoded.begin(), decoded.end()), bytes);
    // Here the random bytes serve as the encoded text, so refusal is a normal outcome.
    if (Base64Decode(bytes, decoded)) {
      // Four characters carry at most three bytes: ten characters allow 13 / 4 * 3 = 9.
      ASSERT_LE(decoded.size(), (bytes.size() + 3) / 4 * 3);
      ASSERT_TRUE(Base64Encode(decoded.data(), static_cast<int>(decoded.size()), text));
      ASSERT_TRUE(Base64Decode(Widen(text), again));
      ASSERT_EQ(again, decoded);
    } else {
      // decoded still held the previous result, so a failed decode has to clear it.
      ASSERT_TRUE(decoded.empty());
    }
    if (Base32Decode(Widen(bytes), decoded)) {
      // Each character carries five bits: ten characters give at most 50 / 8 = 6 bytes.
      ASSERT_LE(decoded.size(), bytes.size() * 5 / 8);
      ASSERT_TRUE(Base32Encode(decoded.data(), static_cast<int>(decoded.size()), text));
      ASSERT_TRUE(Base32Decode(text, again));
      ASSERT_EQ(again, decoded);
    }
    // The cast passes bytes from 0x80 up as 128 to 255, not as negative numbers.
    for (char c : bytes) {
      Base36Value(static_cast<unsigned char>(c));
      HexDigitValue(static_cast<unsigned char>(c));
    }
  }
}

TEST_F(FuzzInput, DateParsersAndFormatters) {
  CConverterBase conv;
  std::uniform_real_distribution<double> anyDay(-800000, 3100000);
  for (int round = 0; round < kRounds; ++round) {
    const std::wstring wide = Widen(RandomBytes());
    ParseIsoDateTime(wide);
    conv.ParseDateTime(wide);
    // Two 32-bit draws fill all 64 bits, so any bit pattern of a double can occur.
    uint64_t bits = (static_cast<uint64_t>(m_rng()) << 32) | m_rng();
    double raw;
    std::memcpy(&raw, &bits, sizeof raw);  // NaN, infinities and extremes too
    std::wstring out, seconds;
    // Random bit patterns are mostly huge or tiny; the second value stays within a bounded range
    // of days.
    for (double days : {raw, anyDay(m_rng)}) {
      FormatDateTime(out, days);
      FormatTimeParts(days, out, seconds);
      FormatDateTimeShort(out, days, true);
      FormatIsoDateTime(out, days);
      FormatDateDdMmYy(out, days);
    }
  }
}

}  // namespace
