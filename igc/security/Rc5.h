#pragma once
// RC5-32/12 with a 16-byte key: blocks of two little-endian 32-bit words. The
// program's key schedule mixes once more than the published one (79 steps
// instead of 78); files already written depend on it.
#include <cstdint>

inline constexpr int kRc5RoundKeys = 26;
inline constexpr int kRc5ProgramMixSteps = 79;
inline constexpr int kRc5PublishedMixSteps = 78;

struct SRc5Keys {
  uint32_t s[kRc5RoundKeys];
};

// Fills and returns the round keys.
SRc5Keys& Rc5SetKey(SRc5Keys& keys, const uint8_t key[16], int mixSteps = kRc5ProgramMixSteps);
// in and out may be the same block.
void Rc5EncryptBlock(const SRc5Keys& keys, const uint32_t in[2], uint32_t out[2]);
void Rc5DecryptBlock(const SRc5Keys& keys, const uint32_t in[2], uint32_t out[2]);
// Bytes in, bytes out: each 8-byte block as two little-endian words.
void Rc5EncryptBytes(const SRc5Keys& keys, const uint8_t* in, uint8_t* out, int blocks);
