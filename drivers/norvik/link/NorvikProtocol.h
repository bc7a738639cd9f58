#pragma once
// Bytes and commands of the recorders' binary link: the host syncs with SYN
// until the recorder answers ACK, then sends STX and a command byte; read
// commands are answered with a fixed-length block and its CRC byte.
#include <cstdint>

namespace nvk {

inline constexpr uint8_t kSyn = 0x16;
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kStx = 0x02;

inline constexpr uint8_t kCmdInfo = 0xC4;
inline constexpr uint8_t kCmdReadDeclaration = 0xC9;
inline constexpr uint8_t kCmdWriteDeclaration = 0xCA;
inline constexpr uint8_t kCmdFlightTrailer = 0xCB;
inline constexpr uint8_t kCmdBlockSizes = 0xCC;
inline constexpr uint8_t kCmdFlightList = 0xCD;
inline constexpr uint8_t kCmdSelectMemory = 0xCE;
inline constexpr uint8_t kCmdReadClass = 0xCF;
inline constexpr uint8_t kCmdWriteClass = 0xD0;
inline constexpr uint8_t kCmdMemoryConfig = 0xD1;
inline constexpr uint8_t kCmdMemoryBlock0 = 0xE6;  // + block number 0..15
inline constexpr uint8_t kCmdReadWaypoints = 'R';
inline constexpr uint8_t kCmdWriteWaypoints = 'W';

inline constexpr int kDirectoryRecordSize = 95;
inline constexpr int kTrailerSize = 256;
inline constexpr int kBlockSizesSize = 32;
inline constexpr int kMemoryConfigSize = 6;
inline constexpr int kSelectionSize = 6;
inline constexpr int kMemoryBlocks = 16;
inline constexpr uint32_t kPageSize = 32768;
inline constexpr uint32_t kRangeChunk = 8192;

// Link results (besides the port's own).
inline constexpr int kErrNoPortObject = -3;
inline constexpr int kErrNoPort = -7;
inline constexpr int kErrWrite = -8;
inline constexpr int kErrNotConnected = -9;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrCrc = -12;
inline constexpr int kErrTimeoutPart = -13;
inline constexpr int kErrNoAnswer = -14;
inline constexpr int kErrInfo = -20;
inline constexpr int kErrWrongId = -1001;
inline constexpr int kErrNoBuffer = -1000;

}  // namespace nvk
