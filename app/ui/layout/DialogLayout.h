#pragma once
// Stretches a dialog made for a small screen over a larger one: the anchor
// control (a list, as a rule) takes all the extra width and height, the
// controls beside it move right with its edge, those below it move down, and
// Apply scales the remaining ones. Lives for one dialog initialisation.
#include <cstdint>
#include <vector>

#include "platform/os/types.h"

// An excluded id with this bit stays right-aligned with the stretched anchor.
inline constexpr uint32_t kLayoutKeepRight = 0x10000;

// The screen row where the soft-key bar over the dialog (or over the sheet or
// dialog it is a page of) stands or will stand once shown; INT_MAX without one.
int SoftKeyBarTop(plat::HWND dialog);

// Controls reaching under the soft-key bar close up towards the dialog's top,
// rows and heights alike, until the lowest ends above the bar; nothing changes
// when all are clear of it. The last resort of a dialog without its own layout.
void FitAboveSoftKeys(plat::HWND dialog);

// A one-column template on a screen far wider than it (a tall screen): every
// control's left edge and width grow with the screen's width, heights and
// rows stay. Nothing changes when the template takes most of the width.
void StretchAcross(plat::HWND dialog);

class CDialogLayout {
 public:
  // Exclusions count only when useExclusions is set and the screen is landscape;
  // reserveTextLine keeps one line of the "ToolZoom" font free at the bottom.
  CDialogLayout(plat::HWND dialog, int32_t anchorId, bool useExclusions, bool reserveTextLine,
                std::vector<uint32_t> excludedIds = {});

  // Moves and resizes the controls outside the anchor's band.
  void Apply();
  void MoveControl(int32_t id, bool keepHorizontal);

  bool Rescales() const { return m_rescale; }
  double XFactor() const { return m_xFactor; }
  double YFactor() const { return m_yFactor; }

 private:
  void StretchAnchor(const plat::RECT& area, plat::RECT& dialog);
  bool IsExcluded(int id) const;
  void MoveChild(plat::HWND control, bool keepHorizontal);
  // The child moved to a screen rectangle, given in the dialog's client coordinates.
  void MoveTo(plat::HWND child, plat::RECT screen) const;

  plat::HWND m_dialog = nullptr;
  int32_t m_anchorId = 0;
  plat::RECT m_anchor{};
  plat::RECT m_newAnchor{};
  double m_xFactor = 1.0;
  double m_yFactor = 1.0;
  bool m_rescale = false;
  bool m_leavesRoom = false;
  std::vector<uint32_t> m_excluded;
};
