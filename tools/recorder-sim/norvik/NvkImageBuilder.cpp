/*
 * Writes flight images byte by byte: records of a tag and a body, followed by a 256-byte table of
 * body lengths indexed by tag. The record methods go through Raw and return the builder, so calls
 * chain in the order the records shall have, and Finish appends the table. The methods do not
 * check that order or the lengths; the caller places definitions before the values that need them.
 * BuildSampleFlight uses the builder to make a complete, repeatable flight.
 */
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

// Only the low 16 bits are kept, high byte first: 2024 becomes 0x07 0xE8.
void PutBe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  PutBe16(out, v >> 16);
  PutBe16(out, v & 0xFFFF);
}

// A text in a fixed field, zero-filled.
void PutField(std::vector<uint8_t>& out, const std::string& text, size_t length) {
  // A text as long as the field fills it without a closing zero, so a reader has to limit its
  // length, as Scan does for the pilot.
  for (size_t i = 0; i < length; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

}  // namespace

CNvkImageBuilder::CNvkImageBuilder() {}

// The length of the body is not written. A reader takes it from the trailer, so a body of another
// length makes it misplace the records that follow.
CNvkImageBuilder& CNvkImageBuilder::Raw(uint8_t tag, const std::vector<uint8_t>& body) {
  m_bytes.push_back(tag);
  m_bytes.insert(m_bytes.end(), body.begin(), body.end());
  return *this;
}

// Readers skip these bytes as filler between records. The count must not be negative, as the cast
// would make it huge.
CNvkImageBuilder& CNvkImageBuilder::Zeros(int count) {
  m_bytes.insert(m_bytes.end(), static_cast<size_t>(count), 0);
  return *this;
}

CNvkImageBuilder& CNvkImageBuilder::Text(const std::string& text) {
  std::vector<uint8_t> body(text.begin(), text.end());
  // The tag of a text is its length: 5 characters give tag 5. An empty text is a single filler
  // byte, and 64 characters would give 0x40, the tag End writes.
  return Raw(static_cast<uint8_t>(body.size()), body);
}

CNvkImageBuilder& CNvkImageBuilder::Start(int flightNumber) {
  std::vector<uint8_t> body(9, 0);
  // Only the low byte of the number is stored, so 300 would be read as 44.
  body[8] = static_cast<uint8_t>(flightNumber);
  return Raw(0x80, body);
}

CNvkImageBuilder& CNvkImageBuilder::Date(int day, int month, int year) {
  std::vector<uint8_t> body{static_cast<uint8_t>(day), static_cast<uint8_t>(month)};
  PutBe16(body, static_cast<uint32_t>(year));
  return Raw(0xFB, body);
}

CNvkImageBuilder& CNvkImageBuilder::Serial(const std::string& text) {
  std::vector<uint8_t> body;
  PutField(body, text, 9);
  return Raw(0xF6, body);
}

CNvkImageBuilder& CNvkImageBuilder::Versions(int hardwareTenths, int firmwareTenths) {
  return Raw(0x7F, {static_cast<uint8_t>(hardwareTenths), static_cast<uint8_t>(firmwareTenths)});
}

CNvkImageBuilder& CNvkImageBuilder::FlightInfo(const Info& info) {
  std::vector<uint8_t> body(3, 0);
  PutField(body, info.pilot, 19);
  PutField(body, info.gliderType, 12);
  PutField(body, info.gliderId, 8);
  PutField(body, info.competitionId, 4);
  body.push_back(static_cast<uint8_t>(info.classIndex));
  // The fields so far end at byte 47; zeros fill up to 57, where the datum and accuracy bytes
  // stand. With the 60 bytes of gps the body is 119 bytes long.
  body.resize(57, 0);
  body.push_back(static_cast<uint8_t>(info.datumIndex));
  body.push_back(static_cast<uint8_t>(info.fixAccuracy));
  PutField(body, info.gps, 60);
  return Raw(0xFD, body);
}

CNvkImageBuilder& CNvkImageBuilder::ClassText(const std::string& text) {
  std::vector<uint8_t> body;
  PutField(body, text, 9);
  return Raw(0xF1, body);
}

// The base for the fixes that follow: their time and position are offsets from the latest origin,
// so one has to precede the first fix.
CNvkImageBuilder& CNvkImageBuilder::Origin(uint32_t time, int32_t latitude, int32_t longitude) {
  std::vector<uint8_t> body;
  PutBe32(body, time);
  PutBe32(body, static_cast<uint32_t>(latitude));
  PutBe32(body, static_cast<uint32_t>(longitude));
  return Raw(0xA0, body);
}

CNvkImageBuilder& CNvkImageBuilder::Fix(bool valid, uint16_t timeOffset, int16_t dLat, int16_t dLon,
                                        int16_t pressureAlt, int16_t gpsAlt) {
  std::vector<uint8_t> body;
  // The cast keeps the two's complement form of negative values: -17 is stored as 0xFFEF. The body
  // is 10 bytes, valid or not; the tag alone carries validity.
  for (int v : {int(timeOffset), int(dLat), int(dLon), int(pressureAlt), int(gpsAlt)})
    PutBe16(body, static_cast<uint16_t>(v));
  return Raw(valid ? 0xBF : 0xC3, body);
}

// The mask decides how many values later records hold, one for each bit set. With 0x2001 each
// BValues call needs two values.
CNvkImageBuilder& CNvkImageBuilder::BDefinition(uint16_t mask) {
  std::vector<uint8_t> body{0, 0};
  PutBe16(body, mask);
  return Raw(0xFF, body);
}

CNvkImageBuilder& CNvkImageBuilder::KDefinition(uint16_t mask) {
  std::vector<uint8_t> body{0, 0};
  PutBe16(body, mask);
  return Raw(0xFE, body);
}

CNvkImageBuilder& CNvkImageBuilder::BValues(const std::vector<uint16_t>& values) {
  std::vector<uint8_t> body;
  for (uint16_t v : values) PutBe16(body, v);
  return Raw(0xF9, body);
}

CNvkImageBuilder& CNvkImageBuilder::KRecord(uint8_t timeOffset, const std::vector<uint16_t>& values) {
  std::vector<uint8_t> body{timeOffset};
  for (uint16_t v : values) PutBe16(body, v);
  return Raw(0xFA, body);
}

CNvkImageBuilder& CNvkImageBuilder::Event(const std::string& text) {
  std::vector<uint8_t> body;
  PutField(body, text, 9);
  return Raw(0xF4, body);
}

// Stores the points as columns of 12 slots: kinds, longitudes, latitudes, then names, with zeros
// in unused slots. Pass at most 12 points, since further ones have no slot.
CNvkImageBuilder& CNvkImageBuilder::Task(uint32_t declTime, const int declDate[3], const int flightDate[3],
                                         int taskNumber, const std::vector<TaskPoint>& points) {
  std::vector<uint8_t> body;
  PutBe32(body, declTime);
  for (int i = 0; i < 3; ++i) body.push_back(static_cast<uint8_t>(declDate[i]));
  for (int i = 0; i < 3; ++i) body.push_back(static_cast<uint8_t>(flightDate[i]));
  PutBe16(body, static_cast<uint32_t>(taskNumber));
  // The count leaves out two of the points: 5 points are stored as 3.
  body.push_back(static_cast<uint8_t>(static_cast<int>(points.size()) - 2));  // signed: no points is -2
  auto slot = [&](size_t i) { return i < points.size() ? &points[i] : nullptr; };
  for (size_t i = 0; i < 12; ++i) body.push_back(static_cast<uint8_t>(slot(i) ? slot(i)->kind : 0));
  for (size_t i = 0; i < 12; ++i) PutBe32(body, static_cast<uint32_t>(slot(i) ? slot(i)->longitude : 0));
  for (size_t i = 0; i < 12; ++i) PutBe32(body, static_cast<uint32_t>(slot(i) ? slot(i)->latitude : 0));
  for (size_t i = 0; i < 12; ++i) PutField(body, slot(i) ? slot(i)->name : "", 9);
  return Raw(0xF7, body);
}

// A negative lengthByte means the length is derived from the bytes, here less 2: 60 bytes give 58.
// Another value lets a test write a length that does not match. The body is always 131 bytes,
// filled with zeros or cut.
CNvkImageBuilder& CNvkImageBuilder::Security3(const std::vector<uint8_t>& bytes, int lengthByte) {
  std::vector<uint8_t> body{static_cast<uint8_t>(lengthByte >= 0 ? lengthByte : int(bytes.size()) - 2)};
  body.insert(body.end(), bytes.begin(), bytes.end());
  body.resize(131, 0);
  return Raw(0xEF, body);
}

CNvkImageBuilder& CNvkImageBuilder::Security(int kind, const std::vector<uint8_t>& bytes, int lengthByte) {
  // Unlike in Security3, the derived length is the full count, so 40 bytes give 40; the kind
  // follows it.
  std::vector<uint8_t> body{static_cast<uint8_t>(lengthByte >= 0 ? lengthByte : int(bytes.size())),
                            static_cast<uint8_t>(kind)};
  body.insert(body.end(), bytes.begin(), bytes.end());
  body.resize(66, 0);
  return Raw(0xF0, body);
}

CNvkImageBuilder& CNvkImageBuilder::SecurityText(const std::string& text) {
  std::vector<uint8_t> body;
  PutField(body, text, 22);
  return Raw(0xF5, body);
}

CNvkImageBuilder& CNvkImageBuilder::End() { return Raw(0x40, std::vector<uint8_t>(9, 0)); }

// Changes only the table, not the records already written, so it may be called at any point before
// Finish.
CNvkImageBuilder& CNvkImageBuilder::SetTrailer(uint8_t tag, uint8_t length) {
  m_trailer[tag] = length;
  return *this;
}

std::vector<uint8_t> CNvkImageBuilder::Finish() const {
  // Works on a copy, so the builder can be extended and finished again.
  std::vector<uint8_t> image = m_bytes;
  image.insert(image.end(), m_trailer, m_trailer + 256);
  return image;
}

std::vector<uint8_t> BuildSampleFlight(const SampleFlightPlan& plan) {
  CNvkImageBuilder b;
  // The declaration is dated the day before the flight, but on the 1st it stays on the 1st, so no
  // month has to be crossed.
  const int declDate[3] = {plan.day - 1 > 0 ? plan.day - 1 : 1, plan.month, plan.year % 100};
  const int flightDate[3] = {plan.day, plan.month, plan.year % 100};
  b.Start(plan.flightNumber).Date(plan.day, plan.month, plan.year).Serial(plan.serial).Versions(20, 53);
  b.FlightInfo({plan.pilot, "LS8", "D-1234", "XY", "uBlox LEA-4P,16,max9000m", 1, 100, 35});
  b.Task(18 * 3600 + 30 * 60, declDate, flightDate, 7,
         {{1, 2880000, 690000, "TAKEOFF"}, {2, 2886000, 702000, "START"}, {3, 2910000, 720000, "TP1"},
          {4, 2886000, 702000, "FINISH"}, {5, 2880000, 690000, "LANDING"}});
  b.BDefinition(0x2001);  // FXA, ENL
  b.KDefinition(0x0008);  // GSP
  int32_t lat = 2880000 + 1234, lon = 690000 - 777;  // 48 N, 11.5 E
  for (int i = 0; i < plan.fixes; ++i) {
    // A new origin every 100 fixes starts the offsets at 0 again, which keeps them well inside 16
    // bits.
    if (i % 100 == 0) b.Origin(plan.takeoff + uint32_t(i * plan.interval), lat, lon);
    const int step = i % 100;
    if (i == plan.fixes / 2) b.Event("PEV");
    const int16_t dLat = static_cast<int16_t>(step * 25), dLon = static_cast<int16_t>(-step * 17);
    const int16_t alt = static_cast<int16_t>(500 + (i * 7) % 900);
    // Fixes 5, 42, 79 and so on are invalid, so both kinds of fix record occur in a flight of some
    // length.
    b.Fix(i % 37 != 5, static_cast<uint16_t>(step * plan.interval), dLat, dLon, alt, static_cast<int16_t>(alt + 40));
    // Two values, matching the two bits of the B definition above.
    b.BValues({static_cast<uint16_t>(20 + i % 30), static_cast<uint16_t>(i % 999)});
    // Moves the base by the offsets of the last fix, 2475 and -1683, so the next origin continues
    // from that position without a jump.
    if (step == 99) {
      lat += 99 * 25;
      lon -= 99 * 17;
    }
    if (i % 60 == 30) b.KRecord(2, {static_cast<uint16_t>(80 + i % 50)});
  }
  // A recorder that lost power leaves neither security records nor an end record, but the image
  // still gets its trailer, which readers need for the lengths.
  if (plan.powerLost) return b.Finish();
  b.Zeros(3);
  b.SecurityText("ABCDEFGHIJKLMNOPQRSTUV");
  std::vector<uint8_t> key(40);
  // A computed pattern that varies with the flight number, so the same plan gives the same image
  // each time.
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 37 + plan.flightNumber);
  b.Security(13, key).Security(14, key);
  std::vector<uint8_t> g3(60);
  for (size_t i = 0; i < g3.size(); ++i) g3[i] = static_cast<uint8_t>(255 - i);
  b.Security3(g3);
  return b.End().Finish();
}
