/*
 * Decodes a directory record on demand: nothing is cached, and the accessors read fixed offsets in
 * the raw bytes. Numbers are big-endian; texts end at the first zero or at the field's end. The
 * short name draws on the date digits, the family prefix, the serial number and the flight of the
 * day.
 */
#include "drivers/norvik/flights/FlightDirectory.h"

#include <cstdlib>
#include <cstring>

#include "core/io/PathText.h"
#include "core/text/BinaryText.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/norvik/link/NorvikProtocol.h"

namespace {

// A zero-terminated text inside a fixed field of the record.
std::string FieldText(const uint8_t* bytes, size_t from, size_t length) {
  // strnlen stops at the field's width, so a text that fills its field without a zero does not run
  // into the next one.
  const char* start = reinterpret_cast<const char*>(bytes + from);
  return std::string(start, strnlen(start, length));
}

int TwoDigits(const uint8_t* bytes, size_t at) {
  char digits[3] = {static_cast<char>(bytes[at]), static_cast<char>(bytes[at + 1]), 0};
  // atoi stops at the first character that is no digit: "7." gives 7, and two letters give 0.
  return std::atoi(digits);
}

// Numbers beyond the alphabet wrap (serial) or show '_' (flight of the day)
// instead of reading past it.
wchar_t Digit(int value) { return static_cast<wchar_t>(Base36Digit(value)); }

}  // namespace

uint32_t CNvkDirectoryRecord::StartAddress() const {
  // Page 2 with offset 16 gives 2 * 32768 + 16 = 65552.
  return ReadBe16(bytes + 3) * nvk::kPageSize + ReadBe16(bytes + 1);
}
uint32_t CNvkDirectoryRecord::EndAddress() const { return ReadBe16(bytes + 7) * nvk::kPageSize + ReadBe16(bytes + 5); }
std::wstring CNvkDirectoryRecord::DateText() const { return Cp1252ToWide(FieldText(bytes, 9, 9)); }
std::wstring CNvkDirectoryRecord::TakeoffText() const { return Cp1252ToWide(FieldText(bytes, 18, 9)); }
std::wstring CNvkDirectoryRecord::LandingText() const { return Cp1252ToWide(FieldText(bytes, 27, 9)); }
std::wstring CNvkDirectoryRecord::Family() const { return Cp1252ToWide(FieldText(bytes, 59, 32)); }
uint16_t CNvkDirectoryRecord::Serial() const { return ReadBe16(bytes + 91); }
uint16_t CNvkDirectoryRecord::FlightOfDay() const { return ReadBe16(bytes + 93); }

std::wstring CNvkDirectoryRecord::Pilot() const {
  std::wstring pilot = Cp1252ToWide(FieldText(bytes, 40, 19));
  TrimString(pilot);
  return pilot;
}

std::wstring CNvkDirectoryRecord::ShortName() const {
  const std::wstring family = Family();
  wchar_t letter = L'F';
  const wchar_t* extension = L".FIL";
  // rfind from position 0 tests for a prefix only; a family with neither prefix keeps 'F' and
  // ".FIL".
  if (family.rfind(L"NORVIK", 0) == 0) {
    letter = L'L';
    extension = L".NVK";
  } else if (family.rfind(L"SDI", 0) == 0) {
    letter = L'S';
    extension = L".SDI";
  }
  const int serial = Serial();
  std::wstring name;
  // The date "05.11.13" gives 3, B and 5, so the name starts "3B5".
  name += Digit(TwoDigits(bytes, 15) % 10);
  name += Digit(TwoDigits(bytes, 12));
  name += Digit(TwoDigits(bytes, 9));
  name += letter;
  // Three base-36 digits, 1296 being 36 * 36: serial 1297 gives "101". Three digits end at 46655,
  // so serial 46656 starts again at "000".
  name += Digit((serial / 1296) % 36);
  name += Digit((serial % 1296) / 36);
  name += Digit(serial % 36);
  name += Digit(FlightOfDay());
  return name + extension;
}
