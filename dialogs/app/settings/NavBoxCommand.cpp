/*
 * Opens the properties of one navbox on the current map page and applies them on OK. The box is
 * looked up under the read lock, the dialog runs after that lock is released, and the write lock
 * is held just for applying the result.
 */
#include "dialogs/app/settings/NavBoxCommand.h"

#include <vector>

#include "app/frame/FrameApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "settings/navboxes/NavBoxPropDlg.h"
#include "settings/symbols/SymbolPreview.h"

namespace {
constexpr uint32_t kNavBoxDisplay = 0x800;
}  // namespace

void RunNavBoxProperties(CMainFrame& frame, CFrameApp& app, int32_t itemIndex) {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page) || !page) return;
  CNavBox* box = nullptr;
  {
    auto lock = g_settings->ReadLock();
    // An index out of range, or an item of another kind, leaves box null and no dialog opens.
    if (itemIndex >= 0 && itemIndex < static_cast<int32_t>(page->items.size()))
      box = dynamic_cast<CNavBox*>(page->items[static_cast<size_t>(itemIndex)]);
  }
  if (!box) return;
  CNavBoxPropDlg dialog(&frame.MapPane(), std::vector<CNavBox*>{box});
  if (dialog.DoModal() != plat::IDOK) return;
  {
    auto lock = g_settings->WriteLock();
    dialog.ApplyToSelection();
  }
  // Its size follows the new lines, size and width.
  LayoutInMapView(*page, *box);
  app.ApplyChanges(kNavBoxDisplay);
  frame.Relayout();
}
