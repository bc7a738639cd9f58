/*
 * Makes and checks the G record that signs an IGC file. An MD5 digest runs over the lines that
 * count, its 16 bytes are stretched to 64, encrypted with RC5 and written as hex words.
 * Verification repeats this from the file's text and compares the lines, so both sides must agree
 * on which lines count and on their line ends. A separate key serves the mirror, which holds the
 * digest in plain and encrypted form.
 */
#include "igc/security/IgcSecurity.h"

#include <cstdio>
#include <cstring>

#include "core/text/FormatText.h"
#include "igc/security/Rc5.h"

namespace {
// The keys and addends of the scheme. They stay in this file, are never
// logged, and the record key is put together only while G lines are made.
constexpr uint8_t kMirrorKey[16] = {0x4D, 0x51, 0x56, 0x2D, 0x6D, 0x69, 0x72, 0x72,
                                    0x6F, 0x72, 0x17, 0xA3, 0x5C, 0xE1, 0x08, 0x9B};
constexpr uint8_t kRecordKeyHalves[2][8] = {{0x3B, 0x91, 0xC4, 0x27, 0x6E, 0xD0, 0x15, 0x88},
                                            {0xA2, 0x4F, 0x73, 0x19, 0xE6, 0x5D, 0xB0, 0x0C}};
constexpr uint8_t kAddends[3] = {0x35, 0x6B, 0xC1};

// One half pairs the bytes in opposite order with XOR, the other adds them modulo 256. Any change
// here gives another key, and files signed before no longer verify.
void BuildRecordKey(uint8_t key[16]) {
  for (int i = 0; i < 8; ++i) {
    key[i] = uint8_t(kRecordKeyHalves[0][i] ^ kRecordKeyHalves[1][7 - i]);
    key[8 + i] = uint8_t(kRecordKeyHalves[1][i] + kRecordKeyHalves[0][i]);
  }
}

// The lowest byte comes first whatever the machine's byte order: 01 02 03 04 gives 0x04030201.
uint32_t LoadWord(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
}  // namespace

// G lines cannot cover themselves. Of the L lines only those starting with LXQW count, so the LMQV
// take-off records can be rewritten without breaking the signature.
bool IsIgcDigestLine(std::string_view line) {
  if (line.empty()) return true;
  if (line[0] == 'G') return false;
  return line[0] != 'L' || line.substr(0, 4) == "LXQW";
}

void CIgcDigest::Update(std::string_view bytes) {
  MD5Update(&m_context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void CIgcDigest::Current(uint8_t out[kIgcDigestSize]) const {
  // MD5Final changes its context, so a copy is finished and Update can go on afterwards.
  MD5_CTX copy = m_context;
  MD5Final(out, &copy);
}

// The mirror needs room for 32 bytes: the digest, then the same 16 bytes encrypted as two 8-byte
// blocks.
void MakeIgcMirror(const uint8_t digest[kIgcDigestSize], uint8_t mirror[kIgcMirrorSize]) {
  SRc5Keys keys;
  Rc5SetKey(keys, kMirrorKey);
  std::memcpy(mirror, digest, kIgcDigestSize);
  Rc5EncryptBytes(keys, digest, mirror + kIgcDigestSize, 2);
}

std::vector<std::string> MakeIgcSecurityLines(const uint8_t digest[kIgcDigestSize]) {
  uint8_t blocks[64];
  std::memcpy(blocks, digest, kIgcDigestSize);
  // Each 16-byte group is the one before plus its addend, modulo 256, so the addends accumulate.
  for (int k = 1; k < 4; ++k)
    for (int i = 0; i < kIgcDigestSize; ++i)
      blocks[16 * k + i] = uint8_t(blocks[16 * (k - 1) + i] + kAddends[k - 1]);
  uint8_t key[16];
  BuildRecordKey(key);
  SRc5Keys keys;
  Rc5SetKey(keys, key);
  std::memset(key, 0, sizeof key);
  Rc5EncryptBytes(keys, blocks, blocks, 8);
  std::vector<std::string> lines{"G00"};
  for (int w = 0; w < 16; ++w) {
    lines.back() += FormattedText("%8.8X", LoadWord(blocks + 4 * w));
    // The first line breaks after nine words (3 + 72 = 75 characters) and the second takes the
    // other seven. The test on w prevents a bare G at the end.
    if (lines.back().size() > 70 && w < 15) lines.emplace_back("G");
  }
  return lines;
}

bool VerifyIgcSecurityRecord(std::string_view file) {
  CIgcDigest digest;
  std::vector<std::string_view> gLines;
  while (!file.empty()) {
    const size_t end = file.find("\r\n");
    // Every line, the last included, must end in CR LF.
    if (end == std::string_view::npos) return false;
    const std::string_view line = file.substr(0, end);
    file.remove_prefix(end + 2);
    if (!line.empty() && line[0] == 'G') {
      gLines.push_back(line);
    } else {
      if (!gLines.empty()) return false;  // only G lines follow the first
      // The view is widened by two to take in the CR LF, which is still there in the caller's
      // text.
      if (IsIgcDigestLine(line)) digest.Update(std::string_view(line.data(), end + 2));
    }
  }
  uint8_t final[kIgcDigestSize];
  digest.Current(final);
  const std::vector<std::string> expected = MakeIgcSecurityLines(final);
  // A file without G lines fails here.
  if (gLines.size() != expected.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i)
    if (gLines[i] != expected[i]) return false;
  return true;
}
