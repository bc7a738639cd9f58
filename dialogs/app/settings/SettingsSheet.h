#pragma once
// The settings sheet: the pages of the one page list that make sense now
// (the map-page pages only while a map page is current, the device pages
// only for their instrument), opened on a page by its number, with the page
// menu ("Page" soft key) to jump to any of them. It edits the live settings;
// its opener keeps the undo copy (SettingsCommand.h).
#include "settings/misc/MapPageCopy.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxPropSheet.h"
#include "dialogs/app/settings/SettingsPageList.h"
#include "platform/ui/message/msgmap.h"

class CSettings;

// Whether the sheet offers the page: built, and its condition holds
// (instrumentSlot: the device manager's current instrument, -1 none).
bool SettingsPageOffered(int32_t number, const CSettings& settings, int32_t instrumentSlot);

// The page menu over the page list, current row preselected and the pages not
// offered disabled; the chosen page number, -1 when the pilot cancels.
int32_t ChooseSettingsPage(CWnd* parent, int32_t current, const CSettings& settings, int32_t instrumentSlot);

class CSettingsSheet : public CVtxPropSheet, public IMapPageCopy {
 public:
  static constexpr int32_t kMenuBar = 187;

  CSettingsSheet(const std::wstring& caption, CWnd* parent, int32_t startNumber, const SSettingsPageContext& context,
                 int32_t instrumentSlot);
  ~CSettingsSheet() override;

  // The added page of that number; null when it is not in the sheet.
  CVtxPropPage* GetPageByNumber(int32_t number) const;
  // Position among the added pages; 0 when not added.
  int PageIndexFromNumber(int32_t number) const;
  // The number of the added page at a position; -1 when none.
  int32_t PageNumberFromIndex(int index) const;

  bool OnInitDialogBody() override;
  // Noted, and the sheet closes as with OK (a refusal keeps it open).
  void RequestMapPageCopy(int32_t from, int32_t to) override;
  // The copy of one map page onto the other asked for; false when none.
  bool MapPageCopy(int32_t& from, int32_t& to) const {
    from = m_copyFrom;
    to = m_copyTo;
    return from >= 0;
  }

 protected:
  // Two steps: every opened page stores (a refusal keeps the sheet and acts
  // on nothing), then every page acts outside the settings object.
  void OnOK() override;
  plat::LRESULT OnPageMenu(plat::WPARAM, plat::LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct Added {
    int32_t number;
    std::unique_ptr<CVtxPropPage> page;
  };
  std::vector<Added> m_added;
  CSettings& m_settings;
  int32_t m_instrumentSlot;
  int32_t m_mapPageIndex = -1;
  int32_t m_copyFrom = -1;
  int32_t m_copyTo = -1;
};

// The sheet's soft keys: OK, Cancel, Page, Keyb; once at start-up.
void RegisterSettingsSheetMenu();
