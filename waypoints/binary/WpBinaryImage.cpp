// What both image kinds share: making a point from its record fields and
// framing a route.
#include "waypoints/binary/WpBinaryImage.h"

#include <cmath>
#include <cstdio>

#include "core/geo/Geodesy.h"
#include "core/text/FormatText.h"
#include "waypoints/binary/WpBinaryPoint.h"
#include "waypoints/binary/WpBinaryFields.h"
#include "waypoints/point/WpItem.h"

CWpBinaryImage::~CWpBinaryImage() {
  for (CWpItem* wp : points) wp->Release();
}

namespace wpbin {

namespace {

constexpr double kFeetToMetres = 0.3048;

std::wstring FrequencyText(float frequency) {
  if (frequency == 0.0f || !std::isfinite(frequency)) return {};
  return FormattedText(L"%.3f", double(frequency));
}

}  // namespace

int32_t AddPoint(CWpBinaryImage& image, const CPointFields& fields, int32_t fileIndex) {
  // A position no place on earth has would only mislead the searches and the
  // map: such a record counts as empty.
  if (!IsPlausiblePosition(fields.latitude, fields.longitude)) return -1;
  auto* wp = new CWpItem();
  wp->SetName(fields.name);
  wp->SetCode(fields.code);
  wp->style = fields.style;
  wp->latitude = double(fields.latitude) * geo::kDegToRad;
  wp->longitude = double(fields.longitude) * geo::kDegToRad;
  if (fields.hasElevation) wp->elevation = fields.elevationFeet * kFeetToMetres;
  if (fields.hasRunway) wp->SetRunwayDirection(fields.runwayTens * 10 * geo::kDegToRad);
  wp->SetFrequency(FrequencyText(fields.frequency));
  wp->fileIndex = fileIndex;
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  image.points.push_back(wp);
  return int32_t(image.points.size() - 1);
}

void AddRoute(CWpBinaryImage& image, const std::vector<int32_t>& present) {
  if (present.size() <= 1) return;
  std::vector<int32_t> route;
  route.reserve(present.size() + 2);
  route.push_back(-1);  // take-off, not stored in the image
  route.insert(route.end(), present.begin(), present.end());
  route.push_back(-1);  // landing
  image.routes.push_back(std::move(route));
}

}  // namespace wpbin
