/*
 * Starts from an image of zero bytes and writes values at offsets worked out from a record's
 * index, so fields a test leaves out stay zero. The size given at construction also selects the
 * ".att" layout, so it has to be right from the start. Writing past the end throws, because every
 * byte goes through at().
 */
#pragma once
// Builders of the binary waypoint images for tests: records written field by
// field into an image of the exact size.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wptest {

class CImageBuilder {
 public:
  explicit CImageBuilder(size_t size) : m_bytes(size, 0) {}

  void Byte(size_t at, uint8_t value) { m_bytes.at(at) = value; }
  // Low byte first whatever the host: 1.0f is stored as 00 00 80 3F. The 16-bit numbers go the
  // other way, high byte first, so 300 becomes 01 2C.
  void Float(size_t at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) m_bytes.at(at + size_t(i)) = uint8_t(bits >> (8 * i));
  }
  void Be16(size_t at, int16_t value) {
    m_bytes.at(at) = uint8_t(uint16_t(value) >> 8);
    m_bytes.at(at + 1) = uint8_t(value);
  }
  // Writes neither a terminator nor padding and does not check the field's width. A point name has
  // nine bytes before the latitude at 10.
  void Text(size_t at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) m_bytes.at(at + i) = uint8_t(text[i]);
  }

  // A ".da4" point record (31 bytes) and route record (32 bytes).
  void Da4Point(int index, uint8_t kind, const std::string& name, float lat, float lon, int16_t feet = 0,
                float frequency = 0, uint8_t runwayTens = 0) {
    const size_t at = size_t(index) * 31;
    Byte(at, kind);
    Text(at + 1, name);
    Float(at + 10, lat);
    Float(at + 14, lon);
    Be16(at + 18, feet);
    Float(at + 20, frequency);
    Byte(at + 26, runwayTens);
  }
  // Each entry: a point number, or -1 for an absent slot.
  void Da4Route(int index, const std::vector<int16_t>& numbers) {
    // Routes follow 600 point records of 31 bytes, so route 1 starts at 18632. Ten flags from 2
    // and ten numbers from 12 fill the 32 bytes; more than ten entries would overlap. The flag is
    // what tells point 0 from an absent slot.
    const size_t at = 18600 + size_t(index) * 32;
    Byte(at, 1);
    for (size_t k = 0; k < numbers.size(); ++k) {
      Byte(at + 2 + k, numbers[k] >= 0 ? 1 : 0);
      Be16(at + 12 + 2 * k, numbers[k] >= 0 ? numbers[k] : 0);
    }
  }

  // ".att" records; the layout follows the image size.
  size_t TurnpointSize() const { return m_bytes.size() == 12000 ? 18 : 20; }
  size_t AirfieldSize() const { return m_bytes.size() == 12400 ? 35 : 34; }
  size_t AirfieldsAt() const { return 100 * TurnpointSize(); }
  size_t RoutesAt() const { return AirfieldsAt() + 100 * AirfieldSize(); }

  void AttTurnpoint(int index, const std::string& name, float lat, float lon, int16_t feet = 0) {
    const size_t at = size_t(index) * TurnpointSize();
    Byte(at, 1);
    Text(at + 1, name);
    Float(at + 10, lat);
    Float(at + 14, lon);
    if (TurnpointSize() == 20) Be16(at + 18, feet);
  }
  void AttAirfield(int index, const std::string& name, const std::string& code, float lat, float lon, int16_t feet,
                   float frequency, int8_t runwayTens, char surface) {
    // The 35-byte record has one extra byte after its leading flag, so the fields shift by one
    // while the flag stays put: in a 12400-byte image airfield 0 has its flag at 2000 and its name
    // at 2002.
    const size_t at = AirfieldsAt() + size_t(index) * AirfieldSize() + (AirfieldSize() == 35 ? 1 : 0);
    Byte(AirfieldsAt() + size_t(index) * AirfieldSize(), 1);
    Text(at + 1, name);
    Text(at + 10, code);
    Float(at + 15, lat);
    Float(at + 19, lon);
    Be16(at + 23, feet);
    Float(at + 25, frequency);
    Byte(at + 29, uint8_t(runwayTens));
    Byte(at + 30, uint8_t(surface));
  }
  // Each entry: {kind, number}.
  void AttRoute(int index, const std::vector<std::pair<uint8_t, int16_t>>& points) {
    const size_t routeSize = m_bytes.size() == 12000 ? 31 : 32;
    const size_t at = RoutesAt() + size_t(index) * routeSize;
    // The 31-byte record lacks the byte between flag and kinds. Either way ten kinds and ten
    // numbers fill it exactly.
    const size_t kinds = at + (routeSize == 32 ? 2 : 1);
    Byte(at, 1);
    for (size_t k = 0; k < points.size(); ++k) {
      Byte(kinds + k, points[k].first);
      Be16(kinds + 10 + 2 * k, points[k].second);
    }
  }

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  std::string Str() const { return std::string(m_bytes.begin(), m_bytes.end()); }

 private:
  std::vector<uint8_t> m_bytes;
};

}  // namespace wptest
