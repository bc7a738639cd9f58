/*
 * Encrypts and decrypts 8-byte blocks with RC5. Rc5SetKey must run first: it expands the 16-byte
 * key into the round key table, which the block functions then read without changing it.
 * Rc5EncryptBytes encrypts each block by itself, so equal input blocks give equal output blocks.
 */
#include "igc/security/Rc5.h"

#include <bit>

namespace {
constexpr uint32_t kP32 = 0xB7E15163u;
constexpr uint32_t kQ32 = 0x9E3779B9u;
constexpr int kRounds = 12;

uint32_t Rotl(uint32_t value, uint32_t amount) { return std::rotl(value, int(amount & 31)); }
uint32_t Rotr(uint32_t value, uint32_t amount) { return std::rotr(value, int(amount & 31)); }

uint32_t Rc5LoadWord(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void StoreWord(uint32_t word, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(word >> (8 * i));
}
}  // namespace

SRc5Keys& Rc5SetKey(SRc5Keys& keys, const uint8_t key[16], int mixSteps) {
  uint32_t l[4];
  for (int i = 0; i < 4; ++i) l[i] = Rc5LoadWord(key + 4 * i);
  uint32_t* s = keys.s;
  s[0] = kP32;
  for (int i = 1; i < kRc5RoundKeys; ++i) s[i] = s[i - 1] + kQ32;
  uint32_t a = 0, b = 0;
  // i walks the 26 round keys while j walks the 4 key words. 78 steps pass the table three times;
  // step 79 has i = 78 % 26 = 0, so it changes s[0] once more and leaves the other 25 keys as they
  // were.
  for (int step = 0, i = 0, j = 0; step < mixSteps; ++step, i = (i + 1) % kRc5RoundKeys, j = (j + 1) % 4) {
    a = s[i] = Rotl(s[i] + a + b, 3);
    b = l[j] = Rotl(l[j] + a + b, a + b);
  }
  return keys;
}

void Rc5EncryptBlock(const SRc5Keys& keys, const uint32_t in[2], uint32_t out[2]) {
  const uint32_t* s = keys.s;
  uint32_t a = in[0] + s[0], b = in[1] + s[1];
  for (int r = 1; r <= kRounds; ++r) {
    a = Rotl(a ^ b, b) + s[2 * r];
    b = Rotl(b ^ a, a) + s[2 * r + 1];
  }
  out[0] = a;
  out[1] = b;
}

void Rc5DecryptBlock(const SRc5Keys& keys, const uint32_t in[2], uint32_t out[2]) {
  const uint32_t* s = keys.s;
  uint32_t a = in[0], b = in[1];
  for (int r = kRounds; r >= 1; --r) {
    // Undoes a round backwards: b first, because its rotation amount was the a still at hand.
    b = Rotr(b - s[2 * r + 1], a) ^ a;
    a = Rotr(a - s[2 * r], b) ^ b;
  }
  out[0] = a - s[0];
  out[1] = b - s[1];
}

void Rc5EncryptBytes(const SRc5Keys& keys, const uint8_t* in, uint8_t* out, int blocks) {
  for (int k = 0; k < blocks; ++k) {
    uint32_t block[2] = {Rc5LoadWord(in + 8 * k), Rc5LoadWord(in + 8 * k + 4)};
    Rc5EncryptBlock(keys, block, block);
    StoreWord(block[0], out + 8 * k);
    StoreWord(block[1], out + 8 * k + 4);
  }
}
