#pragma once
// The passes that derive what an IGC file does not state: positions of
// empty fixes, legs, tracks and ground speeds, the vario (with its unit
// checked), circling or straight flight per fix, take-offs and landings.
// They change the fixes in place and assume them in time order.
#include <cstdint>
#include <vector>

class CIgcFix;
class CStrList;

// Flag bits of a fix set here.
inline constexpr int kIgcFixCircling = 3;
inline constexpr int kIgcFixStraight = 4;
inline constexpr int kIgcFixCirclingLeft = 6;   // the track decreasing
inline constexpr int kIgcFixCirclingRight = 7;  // the track increasing

inline void SetBit(uint16_t& bits, int n) { bits = static_cast<uint16_t>(bits | (1u << n)); }
inline void ClearBit(uint16_t& bits, int n) { bits = static_cast<uint16_t>(bits & ~(1u << n)); }
inline void ClearMaskBits(uint16_t& bits, uint16_t mask) { bits = static_cast<uint16_t>(bits & ~mask); }
inline bool HasBit(uint16_t bits, int n) { return (bits >> n) & 1u; }

namespace postprocess {
void Clean(const std::vector<CIgcFix*>& fixes);
void LegsAndGroundSpeeds(const std::vector<CIgcFix*>& fixes);
void Vario(const std::vector<CIgcFix*>& fixes);
void Phases(const std::vector<CIgcFix*>& fixes);
// Take-off and landing stamps, two per flight found.
void TakeoffsAndLandings(const std::vector<CIgcFix*>& fixes, CStrList& stamps);
}  // namespace postprocess

// Every pass in order; the list gets the stamps (empty without fixes).
void PostProcessFixes(const std::vector<CIgcFix*>& fixes, CStrList& stamps);
