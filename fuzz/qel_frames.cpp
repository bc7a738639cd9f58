// What a Qel recorder or a bus device may send, and a firmware file: the
// first byte chooses the reader, the rest is its input. Answer lines are
// checked, split, stripped and read as logbook rows; loader frames go
// through the receiving state machine; a firmware file is checked and
// deciphered (its CRC made right half the time so the decipher runs).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/Checksum.h"
#include "drivers/qel/firmware/QelFirmwareFile.h"
#include "drivers/qel/firmware/QelFrame.h"
#include "drivers/qel/text/QelSentence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode == 0) {
    for (size_t pos = 0; pos <= input.size();) {
      const size_t end = std::min(input.find('\n', pos), input.size());
      const std::string line = input.substr(pos, end - pos);
      qel::NmeaChecksumOk(line);
      std::vector<std::string> fields;
      qel::SplitFields(line, fields, 18);
      int number = 0;
      qel::StripFields(line, 6, 4, number);
      qel::SQelLogbookRow row;
      qel::ParseLogbookRow(line, 1, row);
      pos = end + 1;
    }
  } else if (mode == 1 && input.size() >= 3) {
    qel::CQelFrameDecoder decoder{uint8_t(input[0]), uint8_t(input[1]), size_t(uint8_t(input[2]))};
    for (size_t i = 3; i < input.size(); ++i)
      if (decoder.Take(uint8_t(input[i])) <= 0) break;
  } else if (mode == 2) {
    if (input.size() > 512 && (data[0] & 4)) {
      const uint32_t crc = Crc32(input.data() + 512, input.size() - 512);
      for (int i = 0; i < 4; ++i) input[size_t(4 + i)] = char(crc >> (8 * i));
    }
    qel::SQelFirmware firmware;
    qel::ReadFirmware(input, firmware);
  }
  return 0;
}
