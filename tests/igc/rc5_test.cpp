/*
 * Round-trips RC5 through the byte and block calls. Hex vectors are turned into bytes, a key
 * schedule is built from the key, and one 8-byte block is encrypted in place and compared as hex
 * text. The same vectors then run through the default schedule to pin down where it departs from
 * the published one, and a last test checks that decryption inverts encryption.
 */
#include "igc/security/Rc5.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Digits are upper case because the result is compared as text with the vectors: 0xA9 gives index
// 10 and then 9, so "A9".
std::string Hex(const uint8_t* bytes, int n) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < n; ++i) text += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
  return text;
}

// The length comes from the text, so the buffer must hold half as many bytes as there are digits:
// 32 digits fill a 16-byte key, 16 digits an 8-byte block.
void FromHex(const std::string& hex, uint8_t* bytes) {
  for (size_t i = 0; i < hex.size() / 2; ++i) bytes[i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
}

// The published RC5-32/12/16 examples: key, plaintext, ciphertext (bytes).
struct SVector {
  const char* key;
  const char* plain;
  const char* cipher;
};
constexpr SVector kPublished[] = {
    {"00000000000000000000000000000000", "0000000000000000", "21A5DBEE154B8F6D"},
    {"915F4619BE41B2516355A50110A9CE91", "21A5DBEE154B8F6D", "F7C013AC5B2B8952"},
    {"783348E75AEB0F2FD7B169BB8DC16787", "F7C013AC5B2B8952", "2F42B3B70369FC92"},
    {"DC49DB1375A5584F6485B413B5F12BAF", "2F42B3B70369FC92", "65C178B284D197CC"},
    {"5269F149D41BA0152497574D7F153125", "65C178B284D197CC", "EB44E415DA319824"},
};
}  // namespace

TEST(Rc5, PublishedVectorsWithThePublishedKeySchedule) {
  for (const SVector& v : kPublished) {
    uint8_t key[16], block[8];
    FromHex(v.key, key);
    FromHex(v.plain, block);
    SRc5Keys keys;
    Rc5SetKey(keys, key, kRc5PublishedMixSteps);
    Rc5EncryptBytes(keys, block, block, 1);
    EXPECT_EQ(Hex(block, 8), v.cipher) << v.key;
  }
}

// The program's schedule mixes S[0] once more; every other round key is the
// published one, so its ciphertexts differ from the published vectors.
TEST(Rc5, ProgramScheduleDiffersOnlyInTheFirstRoundKey) {
  for (const SVector& v : kPublished) {
    uint8_t key[16], block[8];
    FromHex(v.key, key);
    SRc5Keys published, program;
    Rc5SetKey(published, key, kRc5PublishedMixSteps);
    Rc5SetKey(program, key);
    EXPECT_NE(program.s[0], published.s[0]);
    for (int i = 1; i < kRc5RoundKeys; ++i) EXPECT_EQ(program.s[i], published.s[i]) << i;
    FromHex(v.plain, block);
    Rc5EncryptBytes(program, block, block, 1);
    EXPECT_NE(Hex(block, 8), v.cipher);
  }
}

TEST(Rc5, DecryptionUndoesEncryption) {
  uint8_t key[16];
  // The cast wraps modulo 256: i = 7 gives 264, stored as 8. The factor is odd, so the 16 key
  // bytes all differ.
  for (int i = 0; i < 16; ++i) key[i] = uint8_t(i * 37 + 5);
  SRc5Keys keys;
  Rc5SetKey(keys, key);
  for (uint32_t seed = 1; seed < 200; ++seed) {
    // Unsigned products wrap modulo 2^32, which is well defined and spreads small seeds over all
    // 32 bits.
    const uint32_t plain[2] = {seed * 2654435761u, ~seed * 40503u};
    uint32_t cipher[2], back[2];
    Rc5EncryptBlock(keys, plain, cipher);
    Rc5DecryptBlock(keys, cipher, back);
    EXPECT_EQ(back[0], plain[0]);
    EXPECT_EQ(back[1], plain[1]);
    // Without this check, a pair of functions that merely copied the block would pass the round
    // trip.
    EXPECT_FALSE(cipher[0] == plain[0] && cipher[1] == plain[1]);
  }
}
