#pragma once
// Shades painters derive from caller colours 0xTTBBGGRR.
#include <cstdint>

uint32_t InvertColor(uint32_t color);
// Transparency times factor, at most 255; colour kept.
uint32_t ScaleTransparency(uint32_t color, double factor);
// Each channel minus amount, clamped at 0; transparency kept.
uint32_t DarkenColor(uint32_t color, int amount);
// percent (low byte) of the first, the rest of the second; opaque.
uint32_t BlendColors(uint32_t first, uint32_t second, uint32_t percent);
