#pragma once
// The download image of one flight: the summary text, the record of "b 128",
// the flight block, the configuration, declaration and version records and
// the waypoint block, one after the other in one buffer of fixed size. The
// IGC text is made from the image alone, and the image travels inside it.
#include <cstdint>
#include <string>
#include <vector>

class CStrm;

namespace jov {

inline constexpr size_t kImageCapacity = 250000;

struct SJovLayout {
  uint32_t size = 0;                      // flight block bytes
  uint32_t count = 0, record = 0, head = 0;  // stored waypoints, their record and head length
  static constexpr uint32_t kSummary = 0, kBlock128 = 100, kFlight = 164;
  uint32_t Config() const { return kFlight + size; }
  uint32_t Declaration() const { return Config() + 100; }
  uint32_t Version() const { return Declaration() + 69; }
  uint32_t Waypoints() const { return Version() + 32; }
  uint64_t WaypointBytes() const { return uint64_t(count) * record + head; }
  uint64_t Length() const { return Waypoints() + WaypointBytes(); }
  bool Fits() const { return size <= kImageCapacity && Length() <= kImageCapacity; }
};

class CJovImage {
 public:
  CJovImage() : m_bytes(kImageCapacity) {}
  // False (nothing changed) when the layout does not fit the buffer.
  bool Lay(const SJovLayout& layout);
  const SJovLayout& Layout() const { return m_layout; }
  uint8_t* At(uint32_t offset) { return m_bytes.data() + offset; }
  const uint8_t* Bytes() const { return m_bytes.data(); }
  size_t Length() const { return static_cast<size_t>(m_layout.Length()); }
  // The summary over the start: serial, competition ID, pilot, layout.
  void WriteSummary(const std::string& serial, const std::string& competitionId, const std::string& pilot);

 private:
  std::vector<uint8_t> m_bytes;
  SJovLayout m_layout;
};

// The IGC text of an image; a layout that does not fit writes nothing (false).
bool WriteJovIgc(const uint8_t* image, size_t length, const SJovLayout& layout, CStrm& out);

// "DDMMmmmN" and "DDDMMmmmE" of degrees (thousandths of a minute, truncated).
std::string JovLatitude(double degrees);
std::string JovLongitude(double degrees);
// The serial text of the recorder's 16-bit serial number: base 36 over "C000".
std::string SerialText(unsigned serial);

}  // namespace jov
