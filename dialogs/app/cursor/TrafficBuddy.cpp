/*
 * Opens the buddy dialog for a traffic target, either one the caller has already locked or the map
 * view's navigation target, which is referenced and locked here first.
 */
#include "dialogs/app/cursor/TrafficBuddy.h"

#include <string>

#include "core/locale/Localization.h"
#include "core/objects/ItfArray.h"
#include "flight/traffic/Rp.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/dialog/message_box.h"
#include "settings/buddies/BuddyDlg.h"

using namespace plat;

namespace {
constexpr uint32_t kTargetLockMs = 1000;
}

intptr_t RunTrafficBuddy(CWnd* parent, CRp* target) {
  // Class, id and type are copied while the shared lock is held, because the dialog works from
  // them after the unlock.
  const wchar_t idClass = target->idClass;
  const std::wstring id = target->GetIdText();
  const wchar_t idType = target->idType;
  target->Unlock(ITF_LOCK_SHARED);
  if (idClass != L'N') {
    AfxMessageBox(TranslatedText(46136, L"This target does not have a stable ID."), MB_ICONINFORMATION);
    return 0;
  }
  CBuddyDlg buddy(parent, id, idType, true);
  return buddy.DoModal();
}

bool RunTargetBuddyCommand(CWnd* parent) {
  CMapView* view = GetMapView();
  // No view, or a navigation target that is not a CRp, ends as null here.
  auto* target = view ? dynamic_cast<CRp*>(view->GetTarget().GetSource()) : nullptr;
  if (!target) return false;
  target->AddRef();
  if (ItfLockReferenced(target, ITF_LOCK_SHARED, kTargetLockMs)) {
    RunTrafficBuddy(parent, target);
    target->Release();
  }
  return true;
}
