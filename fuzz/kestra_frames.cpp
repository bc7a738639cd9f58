// What the traffic device may send: any bytes received as frames, each
// frame's payload read as record information and as an IGC block, and the
// bytes read as a configuration file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/framework/data/DrvData.h"
#include "drivers/kestra/frame/KestraFrame.h"
#include "drivers/kestra/frame/KestraFrameReader.h"
#include "drivers/kestra/link/KestraConfigFile.h"
#include "drivers/kestra/link/KestraFlightRec.h"

namespace {

class CBufferSource : public IKestraByteSource {
 public:
  CBufferSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  int ReadRaw(uint8_t& byte, uint32_t) override {
    if (m_at >= m_size) return 0;
    byte = m_data[m_at++];
    return 1;
  }
  bool AtEnd() const { return m_at >= m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBufferSource source(data, size);
  CKestraFrameReader reader(source);
  while (!source.AtEnd()) {
    CKestraFrame frame;
    if (!reader.Receive(frame, 0)) continue;
    const std::string text(frame.payload.begin() + (frame.payload.size() > 2 ? 2 : 0), frame.payload.end());
    CKestraFlightRec record;
    if (record.Parse(0, text.c_str()) == 0) {
      record.TakeoffTime();
      record.LandingTime();
    }
    // The frame the library would send with the same contents decodes to itself.
    const std::vector<uint8_t> again = MakeKestraFrame(frame.type, frame.sequence, frame.payload).Stuffed();
    CBufferSource echo(again.data(), again.size());
    CKestraFrameReader echoReader(echo);
    CKestraFrame back;
    if (!echoReader.Receive(back, 0) || back.payload != frame.payload) __builtin_trap();
  }
  CDrvDeclaration declaration;
  ReadKestraDeclaration(SplitKestraConfig(std::string(reinterpret_cast<const char*>(data), size)), declaration);
  return 0;
}
