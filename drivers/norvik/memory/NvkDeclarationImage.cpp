/*
 * Translates a declaration to and from the recorder's fixed byte layout. Writing checks the number
 * of turn points first, then fills the pilot and glider fields, the class text and the task block;
 * reading takes the same offsets back. Both directions share the field table and the slot offsets,
 * so a change there moves the reading and the writing together. In the task block each slot is
 * spread over four parallel arrays: kind, longitude, latitude and name.
 */
#include "drivers/norvik/memory/NvkDeclarationImage.h"

#include <cmath>
#include <iterator>

#include "core/text/DayNumber.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/norvik/memory/NvkBytes.h"

namespace nvk {

namespace {

constexpr double kMinutesScale = 3437746.770784939;  // 60000 * 180 / pi
constexpr uint8_t kSlotEmpty = 0, kSlotTurn = 1, kSlotFinish = 2, kSlotStart = 3;
constexpr int kNvkDeclarationImageNameSize = 9;
// Offsets of the slot arrays for 12 slots: 14 + 12 = 26, 26 + 48 = 74, 74 + 48 = 122, and 122 + 12
// * 9 = 230, the end of the task block.
constexpr int kKinds = 14, kLongitudes = 26, kLatitudes = 74, kNames = 122;
// The position in this table is the class number stored in the image, so the order must not
// change.
constexpr const wchar_t* kNvkDeclarationImageClasses[] = {L"STANDARD", L"15-METER", L"OPEN",    L"18-METER",
                                       L"WORLD",    L"DOUBLE",   L"MOTOR_GL"};

struct SField {
  std::wstring CDrvDeclaration::*text;
  int offset, width;
};
// Widths include the closing zero, so a pilot's name keeps 18 characters. The fields adjoin and
// end at 46, where the class number lies.
constexpr SField kInfoFields[] = {{&CDrvDeclaration::pilot, 3, 19},
                                  {&CDrvDeclaration::gliderType, 22, 12},
                                  {&CDrvDeclaration::gliderId, 34, 8},
                                  {&CDrvDeclaration::competitionId, 42, 4}};

void PutDate(uint8_t* p, double days) {
  // A date that is not set is stored as three zeros, which ReadDate turns back into 0.
  int year = 0, month = 0, day = 0;
  if (days > 0) SplitDate(days, year, month, day);
  p[0] = static_cast<uint8_t>(day);
  p[1] = static_cast<uint8_t>(month);
  p[2] = static_cast<uint8_t>(year % 100);
}

double ReadDate(const uint8_t* p) {
  if (p[0] == 0 && p[1] == 0) return 0;
  return MakeDate(ExpandTwoDigitYear(p[2]), p[1], p[0]);
}

void PutSlot(uint8_t* task, int slot, uint8_t kind, const CDrvTaskPoint& point) {
  task[kKinds + slot] = kind;
  // Radians become thousandths of a minute: 10 degrees are stored as 600000. West and south wrap
  // to two's complement, and ReadSlot undoes this by casting through int32_t.
  PutBe32(task + kLongitudes + 4 * slot, static_cast<uint32_t>(std::lround(point.longitude * kMinutesScale)));
  PutBe32(task + kLatitudes + 4 * slot, static_cast<uint32_t>(std::lround(point.latitude * kMinutesScale)));
  PutPaddedText(task + kNames + kNvkDeclarationImageNameSize * slot, kNvkDeclarationImageNameSize, WideToCp1252(point.name.empty() ? L"NONAME" : point.name));
}

CDrvTaskPoint ReadSlot(const uint8_t* task, int slot) {
  CDrvTaskPoint point;
  point.name = FieldText(task + kNames + kNvkDeclarationImageNameSize * slot, kNvkDeclarationImageNameSize);
  point.longitude = static_cast<int32_t>(ReadBe32(task + kLongitudes + 4 * slot)) / kMinutesScale;
  point.latitude = static_cast<int32_t>(ReadBe32(task + kLatitudes + 4 * slot)) / kMinutesScale;
  return point;
}

}  // namespace

int DeclarationToImage(const CDrvDeclaration& d, CNvkDeclarationImage& image) {
  // The size is unsigned, so subtracting 2 from fewer than two points would wrap round.
  const size_t inner = d.points.size() < 2 ? 0 : d.points.size() - 2;
  if (inner > size_t(kTaskSlots - 2)) {
    DrvLog("A task of %d turn points does not fit the %d slots", int(inner), kTaskSlots - 2);
    return kDrvTooMany;
  }
  image = CNvkDeclarationImage();
  for (const SField& f : kInfoFields) PutPaddedText(image.info + f.offset, size_t(f.width), WideToCp1252(d.*f.text));
  // The class is written as text even when its name is in the table; the table serves only
  // reading.
  image.info[46] = kOwnClassIndex;
  PutPaddedText(image.classText, kClassTextSize, WideToCp1252(d.competitionClass));
  uint8_t* task = image.task;
  PutBe16(task + 11, static_cast<uint32_t>(d.taskNumber));
  int hours = 0, minutes = 0, seconds = 0;
  if (d.declarationTime > 0) SplitTimeRounded(d.declarationTime, hours, minutes, seconds);
  PutBe32(task + 1, static_cast<uint32_t>(hours * 3600 + minutes * 60 + seconds));
  PutDate(task + 5, d.declarationTime);
  PutDate(task + 8, d.flightDate);
  if (d.points.size() >= 2) {
    // Five points give the start in slot 0, turn points in slots 1 to 3, the finish in slot 4 and
    // a count of 3 in task[13]. With fewer than two points the slots stay empty.
    PutSlot(task, 0, kSlotStart, d.points.front());
    for (size_t i = 0; i < inner; ++i) PutSlot(task, int(i) + 1, kSlotTurn, d.points[i + 1]);
    PutSlot(task, int(inner) + 1, kSlotFinish, d.points.back());
  }
  task[13] = static_cast<uint8_t>(inner);
  return kDrvOk;
}

void ImageToDeclaration(const CNvkDeclarationImage& image, CDrvDeclaration& d) {
  d = CDrvDeclaration();
  for (const SField& f : kInfoFields) d.*f.text = TrimmedFieldText(image.info + f.offset, size_t(f.width));
  const uint8_t classIndex = image.info[46];
  // A number that is neither the own-class mark nor in the table leaves the class empty.
  if (classIndex == kOwnClassIndex) d.competitionClass = TrimmedFieldText(image.classText, kClassTextSize);
  else if (classIndex < std::size(kNvkDeclarationImageClasses)) d.competitionClass = kNvkDeclarationImageClasses[classIndex];
  const uint8_t* task = image.task;
  d.taskNumber = ReadBe16(task + 11);
  d.declarationTime = ReadDate(task + 5);
  // The seconds of the day count only with a valid date: 45000 adds 45000 / 86400, which is 12:30.
  if (d.declarationTime > 0) d.declarationTime += static_cast<int32_t>(ReadBe32(task + 1)) / 86400.0;
  d.flightDate = ReadDate(task + 8);
  CDrvTaskPoint takeoff, landing;
  std::vector<CDrvTaskPoint> inner;
  bool any = false;
  for (int slot = 0; slot < kTaskSlots; ++slot) {
    const uint8_t kind = task[kKinds + slot];
    if (kind == kSlotEmpty) continue;
    any = true;
    // Slots are sorted by their kind, not their position, and a kind other than start or finish is
    // taken as a turn point. The count in task[13] is not used.
    if (kind == kSlotStart) takeoff = ReadSlot(task, slot);
    else if (kind == kSlotFinish) landing = ReadSlot(task, slot);
    else inner.push_back(ReadSlot(task, slot));
  }
  if (!any) return;
  // Once a slot is used, start and finish are both added, default-constructed if the image has
  // none, so the inner points keep their place between them.
  d.points.push_back(takeoff);
  d.points.insert(d.points.end(), inner.begin(), inner.end());
  d.points.push_back(landing);
}

}  // namespace nvk
