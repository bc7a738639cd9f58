#pragma once
// The waypoint filter on three pages: "Alphabetical" (a name prefix typed on
// large keys; only keys that continue some name are lit, and once six or
// fewer points are left the sheet closes by itself with "Enable"), "By type"
// (styles shown) and "By file" (loaded files shown). "Enable" puts the filter
// in force, "Disable" keeps its criteria but switches it off, "Cancel" leaves
// it. The sheet works on a copy that goes back into the caller's record.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/dialogs/VtxPropSheet.h"

class CWpFilter;
class CWPFPageName;
class CWPFPageTypes;
class CWPFPageFiles;

inline constexpr int32_t kWpFilterMenuBar = 185;
inline constexpr int kWpFilterEnable = 1;
inline constexpr int kWpFilterCancel = 2;
inline constexpr int kWpFilterDisable = 7;
inline constexpr int kWpFilterPageButtons[3] = {1285, 1286, 1287};  // "Names", "Types", "Files"
inline constexpr int kWpFilterPrefixId = 1068;
inline constexpr int kWpFilterBackspaceId = 1069;
inline constexpr int kWpFilterFirstKeyId = 1070;
inline constexpr int kWpFilterStylesId = 1061;
inline constexpr int kWpFilterAllId = 1083;
inline constexpr int kWpFilterNoneId = 1084;
inline constexpr int kWpFilterLandableId = 1085;
inline constexpr int kWpFilterFilesId = 1265;
// A typed prefix that leaves this many points or fewer ends the search.
inline constexpr int32_t kWpFilterFewPoints = 6;

class CWpFilterSheet : public CVtxPropSheet {
 public:
  // filter: the caller's record, or null (nothing to edit).
  CWpFilterSheet(const std::wstring& caption, CWpFilter* filter, CWnd* parent);
  ~CWpFilterSheet() override;

  // 1 Enable, 2 Cancel, 7 Disable; the working copy goes back in every case.
  intptr_t DoModal() override;
  // A page's "Names", "Types" or "Files" button.
  void ShowPage(int button);
  CWpFilter* Working() { return m_working.get(); }
  // The page's buttons enabled, its own in bold.
  void MarkPageButton(CVtxPropPage* page);

 private:
  CWpFilter* m_filter;
  std::unique_ptr<CWpFilter> m_working;
  std::unique_ptr<CWPFPageName> m_names;
  std::unique_ptr<CWPFPageTypes> m_types;
  std::unique_ptr<CWPFPageFiles> m_files;
  plat::HFONT m_bold = nullptr;
};

void RegisterWpFilterTemplates();
