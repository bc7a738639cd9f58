/*
 * Checks the security record of an IGC file: which lines enter the digest, the shape of the G
 * lines made from it, and how verification reacts to changed bytes. SignedFile builds a valid file
 * from plain text with the same calls the tests examine, and the verification test then damages
 * that file one byte at a time. A last test covers the mirror, a block made from the digest alone.
 */
#include "igc/security/IgcSecurity.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Feeds each covered line to the digest together with its CRLF, then appends the G lines, each
// closed by a CRLF. Text after the last CRLF of the body would be kept in the file but not
// digested.
std::string SignedFile(const std::string& body) {
  CIgcDigest digest;
  size_t start = 0;
  for (size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = body.substr(start, end + 2 - start);
    if (IsIgcDigestLine(line)) digest.Update(line);
  }
  uint8_t final[kIgcDigestSize];
  digest.Current(final);
  std::string file = body;
  for (const std::string& g : MakeIgcSecurityLines(final)) file += g + "\r\n";
  return file;
}

const std::string kBody =
    "AXQW5Q1\r\nHFDTEDATE:030524,01\r\nHFPLTPILOTINCHARGE:Ana\r\nI023638FXA3943GSP\r\n"
    "B1000003545000N01406000EA004000042001200900\r\nLXQWTAKEOFF,GSP\r\nLMQV::H1:1234\r\nLFLAsome text\r\n";
}  // namespace

// An L line counts only with the upper-case XQW after it. The last case holds two lines in one
// string: the leading LMQV decides, and the LXQW after the line break is not looked at.
TEST(IgcSecurity, DigestRule) {
  struct {
    const char* line;
    bool covered;
  } cases[] = {{"AXQW000", true}, {"HFDTEDATE:030524,01", true}, {"B100000", true}, {"E100000PEV", true},
               {"LXQWPOWERON", true}, {"LMQV::H1:5", false}, {"LFLAx", false}, {"Lxqwlower", false},
               {"G00ABCDEF", false}, {"LMQV::R:I1,P,3,040,5\r\nLXQWnot judged", false}};
  for (const auto& c : cases) EXPECT_EQ(IsIgcDigestLine(c.line), c.covered) << c.line;
}

TEST(IgcSecurity, TwoGLinesOfSixteenWords) {
  const uint8_t digest[kIgcDigestSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const std::vector<std::string> lines = MakeIgcSecurityLines(digest);
  ASSERT_EQ(lines.size(), 2u);
  // 75 + 57 = 132 characters, which is sixteen words of eight hex digits (128) plus "G00" on the
  // first line and "G" on the second.
  EXPECT_EQ(lines[0].size(), 75u);
  EXPECT_EQ(lines[0].substr(0, 3), "G00");
  EXPECT_EQ(lines[1].size(), 57u);
  EXPECT_EQ(lines[1].find_first_not_of("G0123456789ABCDEF"), std::string::npos);
  // Another digest, other lines.
  uint8_t other[kIgcDigestSize] = {};
  EXPECT_NE(MakeIgcSecurityLines(other), lines);
}

TEST(IgcSecurity, VerificationFailsOnAnyChangeOfACoveredByte) {
  const std::string file = SignedFile(kBody);
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  // The uncovered lines start at the first "LMQV"; their characters after
  // the first may change, nothing else may.
  const size_t firstUncovered = kBody.find("LMQV");
  for (size_t i = 0; i < file.size(); ++i) {
    std::string changed = file;
    changed[i] = char(changed[i] ^ 0x01);
    // A line end between two uncovered lines may go: they become one.
    const bool free = i > firstUncovered && i < kBody.size() - 2 && kBody[i - 1] != '\n';
    EXPECT_EQ(VerifyIgcSecurityRecord(changed), free) << "byte " << i;
  }
  // Lines the record does not cover may change.
  std::string uncovered = file;
  uncovered.replace(uncovered.find("LMQV::H1:1234"), 13, "LMQV::H1:9999");
  EXPECT_TRUE(VerifyIgcSecurityRecord(uncovered));
  // The two characters dropped are the closing CRLF, so even a record with all its hex digits
  // fails without its line end.
  EXPECT_FALSE(VerifyIgcSecurityRecord(file.substr(0, file.size() - 2)));  // a G line cut short
  EXPECT_FALSE(VerifyIgcSecurityRecord(kBody));
}

TEST(IgcSecurity, MirrorHoldsTheDigestAndItsCipher) {
  const uint8_t digest[kIgcDigestSize] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  uint8_t mirror[kIgcMirrorSize], again[kIgcMirrorSize];
  MakeIgcMirror(digest, mirror);
  MakeIgcMirror(digest, again);
  // The strings are built from pointer ranges because the digest contains a zero byte, at which a
  // C string would end.
  EXPECT_EQ(std::string(mirror, mirror + 16), std::string(digest, digest + 16));
  EXPECT_NE(std::string(mirror + 16, mirror + 32), std::string(digest, digest + 16));
  EXPECT_EQ(std::string(mirror, mirror + 32), std::string(again, again + 32));
}
