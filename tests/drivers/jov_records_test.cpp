// The GPS-NAV recorder's packed records, image and tables, from bytes made by
// hand: digits, fields and coordinates, the IGC text's special lines, the
// serial text and the configuration values.
#include <gtest/gtest.h>

#include "core/io/StrmHeap.h"
#include "drivers/jov/data/JovTables.h"
#include "drivers/jov/flights/JovImage.h"
#include "drivers/jov/flights/JovPacked.h"

namespace mvtest {
namespace {

// Hexadecimal digits as nibbles, high half first ("e" separates, "f" ends).
std::vector<uint8_t> Nibbles(const std::string& hex) {
  // Two digits make one byte, so "123e" gives 0x12 and 0x3E. A digit left over at the end would be
  // dropped, so the strings in these tests have an even length.
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Digits run from 0 to 13 and count in base 14, since 14 and 15 are kept as marks. "12345e" is
// therefore 38416 + 5488 + 588 + 56 + 5 = 44553.
TEST(JovPacked, NumberFieldsAndRecordEnds) {
  const struct {
    const char* hex;
    size_t at;
    int value;
  } cases[] = {
      {"123e", 0, 1 * 196 + 2 * 14 + 3},
      {"d0000e", 0, 13 * 14 * 14 * 14 * 14},  // five digits, the most
      {"12345e", 0, ((1 * 14 + 2) * 14 + 3) * 14 * 14 + 4 * 14 + 5},
      {"123456e0", 0, 0},                    // six digits read as 0
      {"e1f0", 0, 0},                        // an empty field
      {"e1f0", 1, 1},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = Nibbles(c.hex);
    EXPECT_EQ(jov::PackedNumber(jov::SPacked{bytes.data(), bytes.size()}, c.at), c.value) << c.hex;
  }
  const std::vector<uint8_t> run = Nibbles("1234f5aa6f");
  // The bytes are 12 34 f5 aa 6f. The third has 15 in its high half and belongs to the record it
  // ends, so the length is 3 and the next record would start at aa.
  EXPECT_EQ(jov::PackedRecordLength(run.data(), run.size()), 3u) << "the byte with a 15 in its high half ends it";
  // Neither aa nor 6f has a 15 in its high half, so the length stops at the 2 bytes handed in and
  // does not run past them.
  EXPECT_EQ(jov::PackedRecordLength(run.data() + 3, 2), 2u) << "unended: the rest";
}

TEST(JovPacked, CoordinateFields) {
  // Three digits of the high byte, then the low 16 bits as a number.
  const std::vector<uint8_t> coordinate = Nibbles("0180e0");  // high 0*196+1*14+8 = 22, low 0
  // 22 * 65536 steps of a 24-bit circle make 30.9375 degrees.
  EXPECT_NEAR(jov::PackedCoordinate(jov::SPacked{coordinate.data(), coordinate.size()}, 0), 22 * 65536 * 360.0 / 16777216,
              1e-12);
  // 257 * 65536 is 0x1010000. The bit above the 24 is dropped, which leaves 0x010000, or 1.40625
  // degrees.
  const std::vector<uint8_t> south = Nibbles("1450e0");  // 1*196+4*14+5 = 257: beyond a byte, kept to 24 bits
  EXPECT_NEAR(jov::PackedCoordinate(jov::SPacked{south.data(), south.size()}, 0), 0x010000 * 360.0 / 16777216, 1e-12);
  // The high byte 255 gives 0xFF0000. Read as a signed 24-bit number this is -65536, or -1.40625
  // degrees.
  const std::vector<uint8_t> west = Nibbles("1430e0");  // 255 * 65536 + 0: the sign bit set
  EXPECT_NEAR(jov::PackedCoordinate(jov::SPacked{west.data(), west.size()}, 0), -65536 * 360.0 / 16777216, 1e-12);
}

// A one-fix image: the summary, the records, the fix, no waypoints.
std::string IgcOfOneFix(const std::string& fixHex, int units, size_t extraBytes = 0) {
  // Builds the smallest image the IGC writer accepts here and returns the text it makes.
  // extraBytes lengthens the record area with zeros, so a test can change the image's length
  // without touching the fix.
  const std::vector<uint8_t> fix = Nibbles(fixHex);
  jov::SJovLayout layout;
  layout.size = static_cast<uint32_t>(fix.size() + extraBytes);
  // The length follows from layout.size, so the size must be set before this line. All that is not
  // filled in below stays zero.
  std::vector<uint8_t> image(layout.Length(), 0);
  // The records begin at byte 164, straight after the summary.
  std::copy(fix.begin(), fix.end(), image.begin() + 164);
  // The first byte of the configuration block holds the units code.
  image[layout.Config()] = static_cast<uint8_t>(units);
  CStrmHeap out;
  EXPECT_TRUE(jov::WriteJovIgc(image.data(), image.size(), layout, out));
  uint8_t* data = nullptr;
  uint32_t size = 0;
  out.GetBuffer(&data, &size);
  // The text is copied into the string while the stream still exists, as the stream goes away on
  // return.
  return std::string(reinterpret_cast<char*>(data), out.GetSize());
}

// Date 10-10-28 (0,10 | 0,10 | 2,0), time 01:14:58 (0,1 | 1,0 | 4,2), then
// latitude, longitude, GNSS 1000+500 (7*196 + 9*14 + 2), pressure 1000+480
// (7*196 + 7*14 + 10), FXA 2, REX 1, status 0x84 (132 = 9*14 + 6), ENL 7.
constexpr char kEventFix[] = "0a0a200110" "42" "e0000e0000e" "792" "e" "77a" "e2e1e96e7f";

// The fix carries status 0x84. It must give an event line with the fix's own time, followed at
// once by the B record with validity V.
TEST(JovImage, APilotEventComesBeforeItsFixMarkedInvalid) {
  const std::string igc = IgcOfOneFix(kEventFix, 1);
  const size_t event = igc.find("E011458PEV\r\n");
  ASSERT_NE(event, std::string::npos) << igc;
  // The event line is 12 characters with its line end, so the B record starts at event + 12. The
  // altitudes are stored with 1000 added: 1480 gives 00480 and 1500 gives 00500, with pressure
  // written first although GNSS is packed first. After them come FXA 2 * 15 = 030, ENL 007, REX 1
  // * 15 = 015 and the status 132.
  EXPECT_EQ(igc.substr(event + 12, 47), "B0114580000000N00000000EV0048000500030007015132") << igc;
  EXPECT_NE(igc.find("HFDTE281010\r\n"), std::string::npos);
}

TEST(JovImage, UnitsLinesByCode) {
  const char* lines[] = {"HFUNTUnits: nmi,ft,kt", "HFUNTUnits: km,m,m/s", "HFUNTUnits: km,ft,kt", "HFUNTUnits: mi,ft,kt", nullptr};
  // Codes 0 to 3 each have their text. Code 4 is past the last one and must leave the line out
  // altogether.
  for (int code = 0; code < 5; ++code) {
    const std::string igc = IgcOfOneFix(kEventFix, code);
    if (lines[code]) EXPECT_NE(igc.find(std::string(lines[code]) + "\r\n"), std::string::npos) << code;
    else EXPECT_EQ(igc.find("HFUNT"), std::string::npos) << code;
  }
}

TEST(JovImage, TheImageTravelsInPaddedLbinLines) {
  // Three lengths in a row cover all the remainders of a division by 3, and with them zero, one
  // and two Base64 padding signs.
  for (size_t extra = 0; extra < 3; ++extra) {
    const std::string igc = IgcOfOneFix(kEventFix, 1, extra);
    const size_t last = igc.rfind("LBIN");
    ASSERT_NE(last, std::string::npos);
    const std::string line = igc.substr(last, igc.find("\r\n", last) - last);
    EXPECT_EQ(line.size(), 76u) << "padded to 72 characters";
    // The same layout is built again from the size used above, to learn how long the encoded image
    // was.
    const jov::SJovLayout layout{static_cast<uint32_t>(Nibbles(kEventFix).size() + extra)};
    const size_t length = layout.Length();
    const std::string text = line.substr(0, line.find_last_not_of(' ') + 1);
    // A remainder of 1 needs two signs and a remainder of 2 needs one. The outer remainder turns
    // the 3 of an even division into 0.
    const size_t pad = (3 - length % 3) % 3;
    // The substring starts at the last character before the padding, so the first '=' must be at
    // index 1, or nowhere when the length divides by 3. The count below rules out signs anywhere
    // else in the line.
    EXPECT_EQ(text.substr(text.size() - pad - 1).find_first_of('='), pad ? 1u : std::string::npos) << length;
    EXPECT_EQ(std::count(text.begin(), text.end(), '='), static_cast<long>(pad)) << length;
  }
}

TEST(JovTables, SerialTextAndDirectoryEntriesTooShort) {
  const std::pair<unsigned, const char*> serials[] = {{0, "C000"}, {35, "C00Z"}, {46655, "CZZZ"}, {46656, "1000"}, {65535, "1EKF"}};
  // The number is written in base 36 with digits 0-9 and A-Z. Up to 46655, which is 36 * 36 * 36 -
  // 1, three digits are enough and a C goes in front. From 46656 on the fourth digit takes its
  // place: 65535 is 1, 14 (E), 20 (K), 15 (F).
  for (const auto& [value, text] : serials) EXPECT_EQ(jov::SerialText(value), text) << value;
  const std::vector<uint8_t> shortEntry = Nibbles("0a0a2001104e1e2e3e4ef0");
  jov::SJovDirectoryEntry entry;
  // The entry is 11 bytes long, but 10 are handed over, so its closing f0 is missing and decoding
  // must report failure.
  EXPECT_FALSE(jov::DecodeDirectoryEntry(jov::SPacked{shortEntry.data(), 10}, entry));
}

TEST(JovTables, ConfigurationValuesKeepTheirCodes) {
  // The pairs sit at the edges where the step changes: codes up to 30 stand for themselves, up to
  // 60 they go in fives (30 + 30 * 5 = 180), and above that in thirties (180 + 195 * 30 = 6030).
  // Both directions are checked, so a value read and written back keeps its code.
  const std::pair<int, int> codes[] = {{0, 0}, {30, 30}, {31, 35}, {60, 180}, {61, 210}, {255, 6030}};
  for (const auto& [code, value] : codes) {
    EXPECT_EQ(jov::DecodeConfigValue(code), value) << code;
    EXPECT_EQ(jov::EncodeConfigValue(value), code) << value;
  }
}

}  // namespace
}  // namespace mvtest
