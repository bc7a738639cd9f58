/*
 * Tests how one received NMEA line is split, checked and read. Set parses the text into fields,
 * and the tests then ask the same object for its type, its checksum verdict and typed values by
 * field index, where field 0 is the sentence name. Table cases go through Accepts, which needs
 * both the split and the checksum to succeed. Checksum leniency comes from the program-wide input
 * settings, so the test that changes them runs in a fixture that restores the defaults.
 */
#include "input/nmea/NmeaSentence.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/DayNumber.h"
#include "input/InputSettings.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "tests/input/support/nmea_player.h"

using mvtest::WithChecksum;

namespace {
constexpr const char* kRmc = "$GPRMC,011458.00,A,3600.027,S,14620.712,E,0.0,38.0,281010,,*13\r\n";

// True only when both stages pass, so a false result does not tell whether the split or the
// checksum refused the line. The length is passed explicitly here, while other tests let Set find
// the terminating zero.
bool Accepts(const std::string& line) {
  CNmeaSentence s;
  return s.Set(line.c_str(), static_cast<int>(line.size())) && s.CheckChecksum();
}

// A GGA padded in its last field to exactly `length` characters, CR LF included.
std::string GgaOfLength(size_t length) {
  // These 64 characters are the shortest body, so `length` must be at least 69; below that the
  // unsigned subtraction on the next line wraps round.
  std::string body = "$GPGGA,011458.00,3600.027,S,14620.712,E,1,08,1.0,137.0,M,0.0,M,,";
  // The 5 leaves room for '*', two hex digits, CR and LF. For 255 characters that means 255 - 64 -
  // 5 = 186 zeros.
  body += std::string(length - body.size() - 5, '0');
  return WithChecksum(body);
}

class WithInputSettings : public ::testing::Test {
 protected:
  // The settings are global, so a test that leaves checksums ignored would change the outcome of
  // those run after it in the same process.
  void TearDown() override { SetInputSettings(SInputSettings{}); }
  void IgnoreChecksums() {
    SInputSettings s;
    s.ignoreNmeaChecksum = true;
    SetInputSettings(s);
  }
};
}  // namespace

TEST(CNmeaSentence, SplitsARealLineIntoFieldsAndChecksum) {
  CNmeaSentence s;
  ASSERT_TRUE(s.Set(kRmc));
  EXPECT_EQ(s.GetType(), nmea::kRmc);
  // Twelve comma-separated fields, 0 to 11, plus the checksum, which counts as a field of its own
  // at index 12.
  EXPECT_EQ(s.GetFieldCount(), 13);
  EXPECT_EQ(s.GetChecksumField(), 12);
  EXPECT_EQ(s.GetFieldText(0), "$GPRMC");
  EXPECT_EQ(s.GetFieldText(3), "3600.027");
  EXPECT_EQ(s.GetFieldText(10), "");
  EXPECT_EQ(s.GetFieldText(12), "") << "the checksum is no data field";
  double number = 0;
  EXPECT_FALSE(s.GetDouble(12, number));
  EXPECT_EQ(s.GetSentenceText(), kRmc);
  EXPECT_TRUE(s.CheckChecksum());
  int start = -1, length = -1;
  EXPECT_FALSE(s.GetField(11, start, length)) << "empty field";
  EXPECT_FALSE(s.GetField(13, start, length)) << "past the last field";
  EXPECT_FALSE(s.GetField(-1, start, length));
}

TEST(CNmeaSentence, LengthAndFieldLimits) {
  // 37 commas after the name make 38 fields, and the checksum is the 39th; one more comma reaches
  // the refused 40.
  const std::string thirtyNineFields = WithChecksum("$PFLAA" + std::string(37, ','));
  const std::string fortyFields = WithChecksum("$PFLAA" + std::string(38, ','));
  const struct {
    const char* what;
    std::string line;
    bool accepted;
  } cases[] = {
      {"255 characters", GgaOfLength(255), true},
      {"256 characters", GgaOfLength(256), false},
      {"39 fields", thirtyNineFields, true},
      {"40 fields", fortyFields, false},
      {"a second '*'", "$GPRMC,011458.00,A*3600.027,S*13\r\n", false},
      {"truncated before its checksum", "$GPRMC,011458.00,A,3600.027,S,146", false},
      {"truncated in its checksum", std::string(kRmc).substr(0, std::string(kRmc).size() - 3), false},
      {"name not in the table", WithChecksum("$GPXYZ,1,2"), false},
      {"no name", WithChecksum("$,1,2"), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Accepts(c.line), c.accepted) << c.what;
  CNmeaSentence s;
  EXPECT_FALSE(s.Set(nullptr));
  EXPECT_FALSE(s.Set(GgaOfLength(300).c_str())) << "zero-terminated, too long";
}

// Known talkers share one type per sentence and case does not matter, but an unknown talker
// ("$XXRMC") or a longer name ("$GPRMCX") gives 0, the value for no match.
TEST(CNmeaSentence, TalkersOfEverySatelliteSystemReadAsTheReceiversOwn) {
  const struct {
    const char* name;
    int type;
  } cases[] = {
      {"$GPRMC", nmea::kRmc}, {"$GNRMC", nmea::kRmc}, {"$GLGSA", nmea::kGsa},  {"$GAGGA", nmea::kGga},
      {"$GBGSV", nmea::kGsv}, {"$BDVTG", nmea::kVtg}, {"$gpgll", nmea::kGll},  {"$GNGLL", nmea::kGll},
      {"$XXRMC", 0},          {"$GPRMCX", 0},         {"$PGRMZ", nmea::kPgrmz}, {"!w", 18},
      {"$PFLAE", 48},         {"Auto", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nmea::LookUpSentenceType(c.name), c.type) << c.name;

  // The checksum is over the text as received, with its own talker.
  CNmeaSentence s;
  const std::string gn = WithChecksum("$GNRMC,011458.00,A,3600.027,S,14620.712,E,0.0,38.0,281010,,");
  ASSERT_TRUE(s.Set(gn.c_str()));
  EXPECT_EQ(s.GetType(), nmea::kRmc);
  EXPECT_TRUE(s.CheckChecksum());
  EXPECT_EQ(s.GetFieldText(0), "$GNRMC");
}

// Three groups behave differently: ordinary sentences need a correct checksum unless the setting
// is on, the PFLAA and PFLAU traffic sentences need it even then, and the PCAIB and PCAIC device
// sentences pass with a wrong one or none.
TEST_F(WithInputSettings, ChecksumRules) {
  const std::string goodFlaa = "$PFLAA,0,2941,0,0,2,123456,180,,50,0.0,8*57\r\n";
  const struct {
    const char* what;
    std::string line;
    bool checked;  // with the setting off
    bool ignored;  // with "IgnoreNmeaChecksum" on
  } cases[] = {
      {"correct", kRmc, true, true},
      {"lower-case hex", "$PGRMZ,325,f,3*1f\r\n", true, true},
      {"one bit wrong", "$GPRMC,011458.00,A,3600.027,S,14620.712,E,0.0,38.0,281010,,*12\r\n", false, true},
      {"no '*'", "$GPGGA,011458.00,3600.027,S,14620.712,E,1,08,1.0,137.0,M,0.0,M,,\r\n", false, true},
      {"'*' without digits", "$GPGGA,011458.00,3600.027,S,14620.712,E,1,08,1.0,137.0,M,0.0,M,,*\r\n", false, true},
      {"traffic sentence, correct", goodFlaa, true, true},
      {"traffic sentence, wrong", "$PFLAA,0,2941,0,0,2,123456,180,,50,0.0,8*58\r\n", false, false},
      {"alarm sentence, missing", "$PFLAU,3,1,2,1,0,,0,,\r\n", false, false},
      {"device sentence with any checksum", "$PCAIB,1,2*00\r\n", true, true},
      {"device sentence without one", "$PCAIC,1,2\r\n", true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Accepts(c.line), c.checked) << c.what;
  // Must stay between the two loops: the first needs the default settings, the second the changed
  // ones.
  IgnoreChecksums();
  for (const auto& c : cases) EXPECT_EQ(Accepts(c.line), c.ignored) << c.what << " (ignored)";
}

TEST(CNmeaSentence, ChecksumWidensBytesWithTheirSign) {
  // One byte above 127 makes the sum's high byte 0xFF: no two-digit checksum matches.
  std::string body = "$PGRMZ,325,f,3";
  body[8] = static_cast<char>(0xB3);
  EXPECT_FALSE(Accepts(WithChecksum(body)));
  // Sign-extended to 16 bits the two bytes are 0xFFB3 and 0xFFB5; their XOR is 0x0006, so the high
  // byte is zero again and two digits can match.
  body[9] = static_cast<char>(0xB5);
  EXPECT_TRUE(Accepts(WithChecksum(body))) << "two such bytes cancel";
}

TEST(CNmeaSentence, TypedFieldReaders) {
  CNmeaSentence s;
  // Has no '*', so it also shows that Set alone does not demand a checksum.
  ASSERT_TRUE(s.Set("$PFLAA,n,NE,-12.5,+3,1.,.5,1.2.3,12 ,1e5, 7,2.5,-2.5,zz,1aZ,0x1F\r\n"));
  wchar_t c = L'?';
  EXPECT_TRUE(s.GetChar(1, c));
  EXPECT_EQ(c, L'N');
  // More than one character in the field is a failure, and the output is cleared rather than left
  // at the earlier 'N'.
  EXPECT_FALSE(s.GetChar(2, c));
  EXPECT_EQ(c, 0);

  // A refused field must leave the 99 untouched. A trailing space is tolerated ("12 "), but a
  // leading space, an exponent or a second point is not; field 20 lies past the end.
  const struct {
    int field;
    bool ok;
    double value;
  } doubles[] = {{3, true, -12.5}, {4, true, 3},     {5, true, 1},      {6, true, 0.5},  {7, false, 99},
                 {8, true, 12},    {9, false, 99},   {10, false, 99},   {13, false, 99}, {20, false, 99}};
  for (const auto& d : doubles) {
    double value = 99;
    EXPECT_EQ(s.GetDouble(d.field, value), d.ok) << "field " << d.field;
    EXPECT_DOUBLE_EQ(value, d.value) << "field " << d.field;
  }
  int32_t i = 0;
  EXPECT_TRUE(s.GetInt(11, i));
  EXPECT_EQ(i, 3) << "halves away from zero";
  EXPECT_TRUE(s.GetInt(12, i));
  EXPECT_EQ(i, -3);

  // On failure GetHex keeps the caller's 7, whereas GetHexOrZero overwrites it with 0.
  uint16_t hex = 7;
  EXPECT_FALSE(s.GetHex(13, hex));
  EXPECT_EQ(hex, 7);
  EXPECT_FALSE(s.GetHexOrZero(13, hex));
  EXPECT_EQ(hex, 0);
  EXPECT_TRUE(s.GetHex(14, hex));
  EXPECT_EQ(hex, 0x1A) << "stops at the first other character";
  // "0x1F" has no prefix handling: reading stops at the 'x', so the result is a successful 0.
  EXPECT_TRUE(s.GetHex(15, hex));
  EXPECT_EQ(hex, 0);
}

TEST(CNmeaSentence, CopiedTextsHaveNoControlCharactersAndABound) {
  // The literal is split after \x07 and \x7f because a hex escape would otherwise swallow the
  // following C or D as another digit.
  std::string line = "$PFLAA,0,1,2,3,4,AB\x07" "C\x1b[2J\x7f" "D,";
  line += std::string(200, 'X') + "\r\n";
  CNmeaSentence s;
  ASSERT_TRUE(s.Set(line.c_str()));
  std::wstring text;
  EXPECT_TRUE(s.GetString(6, text));
  EXPECT_EQ(text, L"ABC[2JD");
  EXPECT_TRUE(s.GetString(7, text));
  EXPECT_EQ(text.size(), CNmeaSentence::kMaxCopiedText);
  EXPECT_TRUE(s.GetString(7, text, 5));
  EXPECT_EQ(text, L"XXXXX");
  // Field 8 does not exist; the text from the previous call is cleared, not kept.
  EXPECT_FALSE(s.GetString(8, text));
  EXPECT_TRUE(text.empty());
}

// Results are day numbers with the time as a fraction: 01:14:58 is 4498 s, divided by 86400.
// Fractions are cut to milliseconds, so .123456 counts as 123 ms; the 1e-9 day tolerance, under
// 0.1 ms, is tight enough to tell.
TEST(CNmeaSentence, DateAndTime) {
  const double kDay = 40479.0;  // 2010-10-28
  const struct {
    const char* what;
    const char* date;
    const char* time;
    bool ok;
    double expected;  // days
  } cases[] = {
      {"plain", "281010", "011458", true, kDay + (1 * 3600 + 14 * 60 + 58) / 86400.0},
      {"fraction .25", "281010", "011458.25", true, kDay + (4498 * 1000 + 250) / 86400000.0},
      {"fraction .250", "281010", "011458.250", true, kDay + (4498 * 1000 + 250) / 86400000.0},
      {"fraction .5", "281010", "011458.5", true, kDay + (4498 * 1000 + 500) / 86400000.0},
      {"fraction of 6 digits", "281010", "011458.123456", true, kDay + (4498 * 1000 + 123) / 86400000.0},
      {"last second of the day", "281010", "235959", true, kDay + 86399 / 86400.0},
      {"year 71 is 2071", "010171", "000000", true, MakeDate(2071, 1, 1)},
      {"year 72 is 1972", "010172", "000000", true, MakeDate(1972, 1, 1)},
      {"four digits", "281010", "0114", false, 0},
      {"letters", "281010", "01a458", false, 0},
      {"hour 24", "281010", "240000", false, 0},
      {"minute 60", "281010", "016000", false, 0},
      {"day 32", "321010", "011458", false, 0},
      {"month 13", "281310", "011458", false, 0},
      {"29 February 2011", "290211", "011458", false, 0},
      {"empty date", "", "011458", false, 0},
  };
  for (const auto& c : cases) {
    // Puts the time in field 1 and the date in field 9, the indexes handed to GetDateTime below.
    const std::string line = std::string("$GPRMC,") + c.time + ",A,,,,,,," + c.date + ",,\r\n";
    CNmeaSentence s;
    ASSERT_TRUE(s.Set(line.c_str())) << c.what;
    // A sentinel no case expects, which shows that a refused date or time leaves the caller's
    // value alone.
    double value = 12345.5;
    EXPECT_EQ(s.GetDateTime(9, 1, value), c.ok) << c.what;
    EXPECT_NEAR(value, c.ok ? c.expected : 12345.5, 1e-9) << c.what;
  }
}

TEST(CNmeaSentence, TimeWithoutDateKeepsTheDayPassedIn) {
  CNmeaSentence s;
  ASSERT_TRUE(s.Set("$GPGGA,120000,,,,,1,,,,,,,,\r\n"));
  double value = 40479.9;
  // A date index of -1 means no date field: the whole day 40479 is kept, and its old fraction .9
  // is replaced by noon, .5.
  EXPECT_TRUE(s.GetDateTime(-1, 1, value));
  EXPECT_DOUBLE_EQ(value, 40479.5);
}
