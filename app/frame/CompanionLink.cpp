/*
 * Lets the link's answer for the path decide: a refusal is told and returns false, acceptance
 * removes the queued notices; either callback may be empty.
 */
#include "app/frame/CompanionLink.h"

bool SendFileToCompanion(const CCompanionLink& link, int32_t kind, const std::wstring& path,
                         const std::function<void(int32_t noticeKind)>& removeNotices,
                         const std::function<void(const std::wstring& text)>& tell) {
  if (!link.CanTakeFile(path)) {
    if (tell) tell(kCompanionNotConnected);
    return false;
  }
  if (removeNotices) removeNotices(kind == 0 ? 34 : 36);
  return true;
}
