/*
 * Holds an upload against the container's name format in two stages: first the counts, where each
 * excess needs a Yes, then the names. CheckUploadLimits drives both. For routes it first marks the
 * waypoints their points refer to, and these marks later tell which waypoints travel when only
 * routes are sent. One answer value runs through the name checks, so a reply "to all" settles the
 * points that follow. A waypoint's lock is held while its name is read or written, not while the
 * pilot decides.
 */
#include "waypoints/save/UploadChecks.h"

#include <initializer_list>
#include <vector>

#include "core/lists/TextRecords.h"
#include "core/locale/Localization.h"
#include "core/objects/ItfArray.h"
#include "platform/os/text/char_case.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/save/WpQuestionBox.h"

namespace {

// The translated text with its "%d" and "%s" places filled in order; the
// catalogue's text is never used as a format string.
std::wstring Translated(const wchar_t* english, std::initializer_list<std::wstring> values) {
  std::wstring text;
  if (!Translate(text, 0, english) || text.empty()) text = english;
  std::wstring out;
  auto value = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // Inserted values are not scanned again, so a waypoint named "A%s" comes out unchanged. With
    // 120 and 100, "(%d, max=%d)" becomes "(120, max=100)"; places left over when the values run
    // out stay as written.
    if (text[i] == L'%' && i + 1 < text.size() && (text[i + 1] == L'd' || text[i + 1] == L's') &&
        value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "… exceeded (%d, max=%d). Continue?" put to the pilot; true only for Yes.
bool AskToGoOn(const wchar_t* english, int32_t count, int32_t maximum) {
  CWpQuestionBox* box = GetWpQuestionBox();
  if (!box) return false;
  return box->AskYesNo(Translated(english, {std::to_wstring(count), std::to_wstring(maximum)})) == kWpAnswerYes;
}

std::wstring DoubledAmpersands(std::wstring_view text) {
  std::wstring out;
  for (wchar_t c : text) {
    out += c;
    // By the Windows convention for dialog text a single '&' marks a shortcut key and "&&" shows
    // one '&'. Only the question gets the doubled text, never the stored name.
    if (c == L'&') out += L'&';
  }
  return out;
}

// Marks the waypoints of every route point; the first route with more points
// than allowed gives its count (0 when none has).
int32_t MarkRouteWaypoints(CRteContainerBase& routes, int32_t maxPoints) {
  int32_t tooLong = 0;
  std::vector<CItfBase*> items;
  routes.CopyReferences(&items);
  for (CItfBase* item : items) {
    auto* route = static_cast<CRteBase*>(item);
    const int32_t points = route->points.GetCount();
    // With a maximum of 10 and routes of 8, 14 and 20 points this reports 14. The marking still
    // goes on through the later routes, since the pilot may choose to continue.
    if (tooLong == 0 && points > maxPoints) tooLong = points;
    for (int32_t i = 0; i < points; ++i) {
      CWpOzBase* point = route->GetPoint(i);
      if (!point) continue;
      if (CWpItem* wp = point->GetWaypoint()) wp->SetMarks(kMarkUpload);
      point->Release();
    }
    route->Release();
  }
  return tooLong;
}

}  // namespace

bool ConsistsOfChars(std::wstring_view text, std::wstring_view set) {
  // An empty text passes with any set, while an empty set refuses every other text; the caller
  // therefore skips the test when the format names no characters.
  return text.find_first_not_of(set) == std::wstring_view::npos;
}

void CheckUploadName(CWpContainerBase& container, CWpItem& wp, int32_t& answer) {
  const CWpNameFormat& format = container.GetNameFormat();
  std::wstring current, candidate;
  if (!ItfLockReferenced(&wp, ITF_LOCK_SHARED, kWpItemTimeout)) return;
  current = format.useCode ? wp.GetCode() : wp.GetName();
  wp.Unlock(ITF_LOCK_SHARED);
  candidate = current;
  // Capitals come before the character test, so that "Lake" is not transliterated merely because
  // the set holds capitals only. The length is cut last, because transliteration can change it.
  if (format.upperCase)
    for (wchar_t& c : candidate) c = plat::CharUpper(c);
  if (!format.allowedChars.empty() && !ConsistsOfChars(candidate, format.allowedChars))
    candidate = TransliterateName(candidate);
  if (candidate.size() > size_t(format.maxNameLength)) candidate = TruncateWithEllipsis(candidate, format.maxNameLength);
  CWpQuestionBox* box = GetWpQuestionBox();
  // A change of case alone, such as "Lake" to "LAKE", raises no question and goes by the answer
  // already held.
  if (box && !WpTextEqualNoCase(candidate, current) && (answer == kWpAnswerYes || answer == kWpAnswerNo)) {
    answer = box->AskFiveButtons(
        Translated(L"Waypoint name '%s' doesn't meet required format.\rWould you like to change it to '%s' ?",
                   {DoubledAmpersands(current), DoubledAmpersands(candidate)}));
  }
  if ((answer == kWpAnswerYes || answer == kWpAnswerYesToAll) && candidate != current &&
      ItfLockReferenced(&wp, ITF_LOCK_EXCLUSIVE, kWpItemTimeout)) {
    if (format.useCode)
      wp.SetCode(candidate);
    else
      wp.SetName(candidate);
    wp.Unlock(ITF_LOCK_EXCLUSIVE);
  }
}

bool CheckUploadLimits(CWpContainerBase& container, bool checkWaypoints, bool checkRoutes) {
  const CWpNameFormat& format = container.GetNameFormat();
  const int32_t count = container.GetCount();
  if (checkWaypoints && count > format.maxWaypoints &&
      !AskToGoOn(L"Number of waypoints exceeded (%d, max=%d). Continue?", count, format.maxWaypoints))
    return false;
  // Marks left from an earlier upload would make waypoints outside the present routes count as
  // travelling.
  container.LockArray();
  container.ClearMarks(kMarkUpload);
  container.UnlockArray();
  CRteContainerBase* routes = checkRoutes ? container.GetRteContainer() : nullptr;
  if (routes) {
    const int32_t routeCount = routes->GetCount();
    if (routeCount > format.maxRoutes &&
        !AskToGoOn(L"Number of routes exceeded (%d, max=%d). Continue?", routeCount, format.maxRoutes))
      return false;
    const int32_t tooLong = MarkRouteWaypoints(*routes, format.maxRoutePoints);
    if (tooLong > 0 &&
        !AskToGoOn(L"Number of waypoints in route exceeded (%d, max=%d). Continue?", tooLong, format.maxRoutePoints))
      return false;
  }
  int32_t answer = kWpAnswerYes;
  std::vector<CItfBase*> items;
  container.CopyReferences(&items);
  bool goOn = true;
  // The loop runs to its end even after Cancel, because each copied reference has to be released.
  // "No to all" only skips the remaining names and still lets the upload go on.
  for (CItfBase* item : items) {
    auto* wp = static_cast<CWpItem*>(item);
    const bool travels = checkWaypoints || (checkRoutes && wp->HasMark(kMarkUpload));
    if (goOn && travels && answer != kWpAnswerNoToAll) {
      CheckUploadName(container, *wp, answer);
      goOn = answer != kWpAnswerCancel;
    }
    wp->Release();
  }
  return goOn;
}
