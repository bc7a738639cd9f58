/*
 * Makes two square NOTAM areas, writes them as a binary airspace file under a device root, and
 * edits a profile text so that it lists that file. The two public functions are independent, but
 * the file name must stay the same in both, or the profile would name a file that does not exist.
 * Failures are thrown as exceptions.
 */
#include "tests/programs/support/sample_notams.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "airspace/binary/BinaryAirspaceWriter.h"
#include "airspace/item/AirspaceItem.h"
#include "core/text/DayNumber.h"
#include "platform/os/fs/device_root.h"

namespace mvtest {

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

// A NOTAM square of side km round a place (degrees).
CAirspaceItem* Notam(const wchar_t* id, double lon, double lat, double km, const wchar_t* text) {
  auto* notam = new CAirspaceItem();
  // Half the side as an angle on a sphere of 6371 km: 4 km gives 2 / 6371 = 0.000314 rad.
  // Meridians draw together away from the equator, so the longitude half is divided by the cosine
  // of the latitude, about 0.000388 at 35.983 degrees south.
  const double dy = km / 2 / 6371.0, dx = dy / std::cos(lat * kDeg);
  const double x = lon * kDeg, y = lat * kDeg;
  // The fifth point repeats the first, which closes the ring.
  const CGeoPoint ring[] = {{x - dx, y - dy}, {x + dx, y - dy}, {x + dx, y + dy}, {x - dx, y + dy}, {x - dx, y - dy}};
  notam->SetPoints(ring, 5);
  notam->type = airspace::kTypeNotam;
  notam->name = id;
  notam->EditNotam().id = id;
  std::memcpy(notam->EditNotam().location, "YCOR", 4);
  std::memcpy(notam->EditNotam().code, "WPLW", 4);
  notam->EditNotam().text = text;
  notam->EditNotam().start = MakeDate(2010, 10, 20);
  notam->EditNotam().end = MakeDate(2010, 11, 5);
  notam->EditNotam().issued = MakeDate(2010, 10, 19);
  notam->lowerRef = airspace::kRefAgl;
  notam->lower = 0;
  notam->upperRef = airspace::kRefMsl;
  notam->upper = 2500;
  return notam;
}

void Replace(std::string& text, const std::string& part, const std::string& by) {
  const size_t at = text.find(part);
  // Throwing here stops a test whose sample profile has changed, instead of letting it run on
  // without NOTAMs.
  if (at == std::string::npos) throw std::runtime_error("the sample profile has no " + part);
  text.replace(at, part.size(), by);
}

}  // namespace

void WriteSampleNotams(const std::string& root) {
  if (plat::SetDeviceRoot(root) != 0) throw std::runtime_error("no device root " + root);
  CAirspaceItem* notams[] = {
      Notam(L"YMMMC041010", 146.346, -35.983, 4, L"PARACHUTE JUMPING EXER WI 2NM RADIUS COROWA AD"),
      Notam(L"YMMMC042010", 146.958, -36.078, 4, L"PARACHUTE JUMPING EXER WI 2NM RADIUS ALBURY AD")};
  const int written = WriteBinaryAirspaceFile(L"\\My Documents\\mVentora\\Sample-notams.qvb", notams, 2, {});
  for (CAirspaceItem* n : notams) {
    // The items are released before the result is checked, so the exception for a failed write
    // does not skip it.
    n->Unlock(ITF_LOCK_EXCLUSIVE);
    n->Release();
  }
  if (written != 0) throw std::runtime_error("the NOTAM file was not written under " + root);
}

std::string WithSampleNotams(std::string profile) {
  const std::string list = R"(,"\My Documents\mVentora\Sample-restricted.txt")";
  Replace(profile, list, list + R"(,"\My Documents\mVentora\Sample-notams.qvb")");
  const std::string system = "<SYSTEM>";
  Replace(profile, system, system + "\n        <LUMAFILENOTAMS>1</LUMAFILENOTAMS>");
  return profile;
}

}  // namespace mvtest
