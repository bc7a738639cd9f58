// The zone's record in the task state file.
#include "core/io/StateArchive.h"
#include "waypoints/zone/OzTrack.h"

namespace {
// The assertion beside OzSample fixes this at 32 bytes, so the block is 32 * 100 = 3200 bytes.
// Both numbers go into the record ahead of the samples, and ReadState compares them before it
// reads a single sample.
constexpr int32_t kSampleSize = static_cast<int32_t>(sizeof(OzSample));
constexpr int32_t kSampleBytes = kSampleSize * COzTrack::kMaxSamples;

// The fields go out one by one in the order of the struct. Only the last write's result is
// returned; WriteState asks the archive itself at the end.
bool WriteSample(CStateArchive& archive, const OzSample& s) {
  archive.WriteDouble(s.time);
  archive.WriteDouble(s.previousTime);
  archive.WriteFloat(s.lon);
  archive.WriteFloat(s.lat);
  archive.WriteFloat(s.score);
  return archive.WriteInt(static_cast<int32_t>(s.reserved));
}

// Must read in exactly the order WriteSample writes, since nothing in the record names a field.
bool ReadSample(CStateArchive& archive, OzSample& s) {
  int32_t reserved = 0;
  archive.ReadDouble(s.time);
  archive.ReadDouble(s.previousTime);
  archive.ReadFloat(s.lon);
  archive.ReadFloat(s.lat);
  archive.ReadFloat(s.score);
  const bool ok = archive.ReadInt(reserved);
  s.reserved = static_cast<uint32_t>(reserved);
  return ok;
}
}  // namespace

// The order and width of these writes are the file format. A field added, dropped or moved here
// needs the same change in ReadState, or each later value is read from the wrong place.
bool COzTrack::WriteState(CStateArchive& archive) const {
  archive.WriteInt(style);
  archive.WriteInt(speedStyle);
  archive.WriteByte(lineOnly);
  archive.WriteByte(defaultZone);
  archive.WriteByte(assignedArea);
  archive.WriteByte(autoNext);
  for (double value : {latitude, longitude, legDistance, legBearing}) archive.WriteDouble(value);
  archive.WriteInt(r1);
  archive.WriteInt(r2);
  archive.WriteInt(radiusInUse);
  for (double value : {a1, a2, a12, maxAltitude}) archive.WriteDouble(value);
  archive.WriteDouble(entryTime);
  archive.WriteDouble(exitTime);
  archive.WriteInt(kSampleSize);
  archive.WriteInt(m_sampleCount);
  // The samples travel as one counted block of all 100 places.
  archive.WriteInt(kSampleBytes);
  // Places beyond m_sampleCount are written too, which gives the block the same number of samples
  // whatever the count.
  for (const OzSample& sample : m_samples) WriteSample(archive, sample);
  return archive.IsOk();
}

// After Clear the sample count is 0 and stays so until the whole record has been read.
bool COzTrack::ReadState(CStateArchive& archive) {
  Clear();
  archive.ReadInt(style);
  archive.ReadInt(speedStyle);
  archive.ReadByte(lineOnly);
  archive.ReadByte(defaultZone);
  archive.ReadByte(assignedArea);
  archive.ReadByte(autoNext);
  for (double* value : {&latitude, &longitude, &legDistance, &legBearing}) archive.ReadDouble(*value);
  archive.ReadInt(r1);
  archive.ReadInt(r2);
  archive.ReadInt(radiusInUse);
  for (double* value : {&a1, &a2, &a12, &maxAltitude}) archive.ReadDouble(*value);
  archive.ReadDouble(entryTime);
  archive.ReadDouble(exitTime);
  int32_t sampleSize = 0;
  if (!archive.ReadInt(sampleSize)) return false;
  if (sampleSize != kSampleSize) {
    archive.SetFailed();
    return false;
  }
  int32_t count = 0;
  int32_t bytes = 0;
  archive.ReadInt(count);
  archive.ReadInt(bytes);
  // A count beyond the 100 places, or a block of another size, is a damaged record.
  if (!archive.IsOk() || count < 0 || count > kMaxSamples || bytes != kSampleBytes) {
    archive.SetFailed();
    ResetProgress();
    return false;
  }
  for (OzSample& sample : m_samples) ReadSample(archive, sample);
  if (!archive.IsOk()) {
    ResetProgress();
    return false;
  }
  // Set last, so that a failed read never leaves a count that covers half-read samples.
  m_sampleCount = count;
  return true;
}
