// What an NT Easy recorder may send: any bytes read as sentences, their
// fields cut, and each field decoded as a time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/framework/text/TextFields.h"
#include "drivers/quorra/text/NtSentence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorra::CNtSentenceReader reader(size ? 8 + data[0] : 64);
  for (size_t i = 0; i < size; ++i) {
    if (!reader.Take(char(data[i])) && i + 1 < size) continue;
    const std::string text = reader.Text();
    reader.ChecksumOk();
    for (int n = 1; n <= 7; ++n) {
      const std::string field = GetField(text, ',', 256, n).value_or(std::string());
      quorra::NtTimeToDays(uint32_t(std::strtoul(field.c_str(), nullptr, 10)));
    }
    reader = quorra::CNtSentenceReader(64);
  }
  return 0;
}
