/*
 * Maps a navigation target to and from the keys of one profile section. Saving writes the current
 * view's target and does nothing without a view. Loading reads into a scratch target, adds it to
 * the recent traffic or the recent points if it is valid, and then clears the view's own target
 * whether or not the section held one.
 */
#include "mapscreen/view/ProfileTargetStore.h"

#include "core/settings/ProfileArchive.h"
#include "mapscreen/view/MapView.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetData.h"

namespace {
constexpr const wchar_t* kSection = L"Target";
}  // namespace

void CProfileTargetStore::WriteTarget(CProfileArchive& archive, const CTargetDataBase& target) {
  archive.SetInt(kSection, L"Source", target.kind);
  archive.SetString(kSection, L"Name", target.name.c_str());
  archive.SetString(kSection, L"Code", target.code.c_str());
  archive.SetString(kSection, L"Desc", target.description.c_str());
  archive.SetAngle(kSection, L"Lat", target.latitude);
  archive.SetAngle(kSection, L"Lon", target.longitude);
  archive.SetDouble(kSection, L"Elev", target.elevation);
  archive.SetString(kSection, L"LaLoUnit", L"deg");
}

bool CProfileTargetStore::ReadTarget(CProfileArchive& archive, CTargetDataBase& target) {
  // The caller's target is overwritten even when the result is false, so its content counts only
  // after true.
  target.Clear();
  target.kind = archive.GetInt(kSection, L"Source", kTargetNone);
  archive.GetString(target.name, kSection, L"Name", L"");
  archive.GetString(target.code, kSection, L"Code", L"");
  archive.GetString(target.description, kSection, L"Desc", L"");
  // A missing angle comes back as kUnset, which the last test turns into a refusal.
  target.latitude = archive.GetAngle(kSection, L"Lat", CTargetDataBase::kUnset);
  target.longitude = archive.GetAngle(kSection, L"Lon", CTargetDataBase::kUnset);
  target.elevation = archive.GetDouble(kSection, L"Elev", CTargetDataBase::kUnset);
  // The kind comes from the profile and may be any number, so both ends of the range are checked.
  // The elevation is not tested: a target without one is still accepted.
  const bool known = target.kind > kTargetNone && target.kind <= kTargetTraffic;
  return known && target.latitude != CTargetDataBase::kUnset && target.longitude != CTargetDataBase::kUnset;
}

void CProfileTargetStore::SaveTarget(CProfileArchive& archive) {
  if (CMapView* view = GetMapView()) WriteTarget(archive, view->GetTarget());
}

void CProfileTargetStore::LoadTarget(CProfileArchive& archive) {
  CTargetDataBase stored;
  if (ReadTarget(archive, stored))
    (stored.kind == kTargetTraffic ? GetRecentTraffic() : GetRecentPoints()).AddEarlier(stored);
  // The view is made after the profile is read, with no target; one made
  // before loses its target here.
  if (CMapView* view = GetMapView()) {
    view->GetTarget().Clear();
    view->GetTarget().kind = kLoadedKind;
  }
}
