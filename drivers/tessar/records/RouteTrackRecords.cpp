// Route headers, route links, track headers and track points; times; the
// split of one received track at its time gaps.
#include <cmath>
#include <cstring>
#include <cwchar>

#include "core/text/DayNumber.h"
#include "drivers/tessar/records/RecordBytes.h"
#include "drivers/tessar/records/TessarRecords.h"

namespace tessar {

namespace {

// The day number from which both time conversions count their seconds.
double Epoch() { return MakeDate(1989, 12, 31); }

// The marker is compared as bits, since it is one exact pattern; infinities and NaN also become
// kNone, so no caller computes with them.
double Altitude(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits == kNoFloatBits || !std::isfinite(value) ? kNone : static_cast<double>(value);
}

// The low byte of a text read as a decimal number; the number n when that is 0.
uint8_t NumberByte(const std::wstring& text, int n) {
  // "12A" gives 12 and "300" gives 44, its low byte; "256" or a text without leading digits gives
  // 0 and so falls back to n.
  const uint8_t byte = static_cast<uint8_t>(std::wcstol(text.c_str(), nullptr, 10));
  return byte ? byte : static_cast<uint8_t>(n);
}

}  // namespace

double TimeFromSeconds(uint32_t seconds) {
  if (seconds == 0 || seconds == 0x7FFFFFFF || seconds == 0xFFFFFFFF) return kNone;
  // The first division is whole days, the second the fraction of a day: 129600 seconds give the
  // epoch plus 1 plus 0.5.
  return Epoch() + seconds / 86400 + (seconds % 86400) / 86400.0;
}

uint32_t SecondsFromTime(double days) {
  if (days == kNone || !std::isfinite(days) || days < Epoch()) return 0xFFFFFFFF;
  // A second is no exact fraction of a day in binary, so the product may land just below a whole
  // number; truncating would then lose a second.
  const double seconds = std::round((days - Epoch()) * 86400);
  // The bound comes before the cast because converting a double beyond the 32-bit range is
  // undefined.
  return seconds >= 4294967295.0 ? 0xFFFFFFFF : static_cast<uint32_t>(seconds);
}

std::unique_ptr<CTessarRoute> DecodeRouteHeaderRecord(int type, const uint8_t* data, size_t length) {
  const CRecordReader r(data, length);
  auto route = std::make_unique<CTessarRoute>();
  route->type = type;
  route->raw.assign(data, data + length);
  // This type carries just a number, so its digits become the name; the encoder reads them back
  // from the name, not from number.
  if (type == 200 && length >= 1) {
    route->name = std::to_wstring(r.U8(0));
  } else if (type == 201 && length > 20) {
    route->number = std::to_wstring(r.U8(0));
    route->name = r.Fixed(1, 20);
    if (route->name.empty()) route->name = route->number;
  } else if (type == 202 && length >= 1) {
    route->name = r.Terminated(0, 0);
  } else {
    return nullptr;
  }
  return route;
}

bool EncodeRouteHeaderRecord(const CTessarRoute& route, int type, int number, std::vector<uint8_t>& out) {
  // A raw copy ignores number and any field changed since decoding. A route built from fields
  // keeps type -1 and so is always encoded below.
  if (route.type == type) {
    out = route.raw;
    return true;
  }
  const std::wstring name =
      FilterDeviceText(route.name.empty() ? L"ROUTE" + std::to_wstring(number) : route.name, true, true);
  if (type == 200) {
    CRecordWriter w(out, 1);
    w.U8(0, NumberByte(route.name, number));
  } else if (type == 201) {
    CRecordWriter w(out, 21);
    w.U8(0, NumberByte(route.number, number));
    w.Fixed(1, 20, name);
  } else if (type == 202) {
    // Starting from length 0 is enough, as the writer grows the record with each character and the
    // closing zero.
    CRecordWriter w(out, 0);
    w.Terminated(0, name);
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<CTessarRouteLink> DecodeRouteLinkRecord(int type, const uint8_t* data, size_t length) {
  // The name starts at offset 20, so at least one byte of it, if only its zero, must be there.
  if (type != 210 || length <= 20) return nullptr;
  auto link = std::make_unique<CTessarRouteLink>();
  link->type = type;
  link->raw.assign(data, data + length);
  link->name = CRecordReader(data, length).Terminated(20, 0);
  return link;
}

bool EncodeRouteLinkRecord(const CTessarRouteLink* link, int type, int number, std::vector<uint8_t>& out) {
  if (link && link->type == type) {
    out = link->raw;
    return true;
  }
  if (type != 210) return false;
  const std::wstring name =
      FilterDeviceText(link && !link->name.empty() ? link->name : std::to_wstring(number), false, false);
  // 20 bytes before the name, the name, and its zero.
  CRecordWriter w(out, 21 + name.size());
  w.U16(0, 3);
  for (size_t i = 0; i < 18; ++i) w.U8(2 + i, i < 6 ? 0x00 : 0xFF);
  w.Terminated(20, name);
  return true;
}

// On false the caller's name stays as it was.
bool DecodeTrackHeaderRecord(int type, const uint8_t* data, size_t length, std::wstring& name) {
  const CRecordReader r(data, length);
  if ((type == 310 || type == 312) && length > 2) name = r.Terminated(2, 0);
  else if (type == 311 && length >= 2) name = std::to_wstring(r.U16(0));
  else return false;
  return true;
}

std::unique_ptr<CTessarTrackPoint> DecodeTrackPointRecord(int type, const uint8_t* data, size_t length,
                                                          bool& newTrack) {
  // Each minimum is one more than the offset of the new-track flag read below (12, 20, 24), so the
  // flag is always inside the record.
  static const size_t kMinimum[3] = {13, 21, 25};
  if (type < 300 || type > 302 || length < kMinimum[type - 300]) return nullptr;
  const CRecordReader r(data, length);
  auto point = std::make_unique<CTessarTrackPoint>();
  point->type = type;
  point->raw.assign(data, data + length);
  point->latitude = RadiansFromSemicircles(r.S32(0));
  point->longitude = RadiansFromSemicircles(r.S32(4));
  point->time = TimeFromSeconds(r.U32(8));
  // Type 300 has no altitude field; its byte 12 is already the flag, and the altitude stays kNone.
  if (type != 300) point->altitude = Altitude(r.F32(12));
  newTrack = r.U8(type == 300 ? 12 : type == 301 ? 20 : 24) != 0;
  return point;
}

bool SplitTrackByTime(TrackList& tracks, int seconds, void (*tick)(void*), void* context) {
  if (tracks.size() != 1) return false;
  // This reference survives the push_back calls below: the list may move its pointers, but the
  // track they own stays in place.
  CTessarTrack& first = *tracks[0];
  CTessarTrack* current = &first;
  size_t splitAt = 0;
  // A point without a time counts as day 0, so going from timed to untimed points or back makes a
  // huge gap and cuts, while neighbouring untimed points stay together.
  const auto timeOf = [](const CTessarTrackPoint& p) { return p.time == kNone ? 0.0 : p.time; };
  double previous = first.points.empty() ? 0.0 : timeOf(*first.points[0]);
  for (size_t i = 1; i < first.points.size(); ++i) {
    if (tick) tick(context);
    const double time = timeOf(*first.points[i]);
    // The absolute value makes a jump back in time cut just like a jump forward.
    const double gap = std::fabs(time - previous) * 86400;
    previous = time;
    if (gap > seconds) {
      tracks.push_back(std::make_unique<CTessarTrack>());
      current = tracks.back().get();
      // 0 can mean "no cut yet" because the loop starts at 1. With points at 0, 10, 100 and 110
      // seconds and a limit of 60, the cut is at 2: points 2 and 3 move on, and the first track
      // keeps two.
      if (!splitAt) splitAt = i;
    }
    if (splitAt) current->points.push_back(std::move(first.points[i]));
  }
  // Every point from the first cut on was moved out and left a null pointer; the resize drops
  // these.
  if (splitAt) first.points.resize(splitAt);
  return true;
}

}  // namespace tessar
