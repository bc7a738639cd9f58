#pragma once
// The cursor-info sheet: what lies where the pilot tapped the map, on up to
// four pages (waypoints, traffic, the task's area point, airspaces), the page
// of what lies under the tap first. The page buttons switch pages; only the
// shown page follows the fixes. OK hands the shown page's object to the map
// view as the new navigation target.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/dialogs/VtxPropSheet.h"

class CCIPage;
class CCIPageAirspace;
class CCIPageRadar;
class CCIPageTask;
class CCIPageWaypoints;
class CTargetPoint;

inline constexpr int32_t kCursorInfoCommand = 30112;
inline constexpr int32_t kRadarPointsCommand = 30123;

class CCursorInfoSheet : public CVtxPropSheet {
 public:
  // flags: the page kinds to show (1 waypoints, 2 airspaces, 4 task, 8 traffic).
  CCursorInfoSheet(const std::wstring& caption, CWnd* parent, int32_t flags);
  ~CCursorInfoSheet() override;

  // After OK: the shown page's object with a reference (the caller releases
  // it), share-locked, or null.
  CTargetPoint* GetSelection();
  // The kind of the shown page (0 before the first).
  int32_t GetPageKind() const { return m_kind; }
  CCIPage* PageOfKind(int32_t kind) const;
  void OnUpdateTitle(CVtxPropPage* page) override;

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void OnPageActivated(CCIPage* page);
  void MarkTabs(CCIPage* page);
  int32_t StartKind(int32_t flags) const;

  std::unique_ptr<CCIPageAirspace> m_airspace;
  std::unique_ptr<CCIPageTask> m_task;
  std::unique_ptr<CCIPageWaypoints> m_waypoints;
  std::unique_ptr<CCIPageRadar> m_radar;
  plat::HFONT m_bold = nullptr;
  int32_t m_kind = 0;
};

// The frame's 30112 (pages of the tap's objects, parameter the kinds) and
// 30123 (the traffic page alone): OK makes the choice the navigation target.
// apply: the pending changes the pages collected, after OK.
void RunCursorInfoCommand(CWnd* parent, int32_t command, int32_t parameter,
                          const std::function<void(uint32_t)>& apply);

void RegisterCursorInfoTemplates();
