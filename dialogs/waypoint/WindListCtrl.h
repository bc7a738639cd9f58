#pragma once
// The wind dialog's list of the profile's altitude bands, highest first: each
// row shows the band's wind as text (direction and speed in bold, the band's
// altitude below) and as an arrow scaled to the strongest band, calm bands
// with the calm mark. A press or a drag selecting rows tells the parent the
// selected band range (kWindRangeMessage).
#include <string>

#include "app/ui/lists/VtxListCtrl.h"

class CWindProfile;

// wParam the lowest selected band, lParam one above the highest; both -1
// without a selection.
inline constexpr plat::UINT kWindRangeMessage = 1141;

class CWindListCtrl : public CVtxListCtrl {
 public:
  explicit CWindListCtrl(CWindProfile& profile) : m_profile(profile) {}
  ~CWindListCtrl() override;

  // The bands 0 up to the highest the profile touched.
  int ShownBands() const;
  int BandOfRow(int row) const { return ShownBands() - 1 - row; }
  // One row per shown band; rows keep their selection.
  void Refill();
  // The texts of a row: "250°/36" (speed in the wind unit) and its altitude.
  void RowTexts(int row, std::wstring& wind, std::wstring& altitude) const;
  // The arrow's square at the right of a row.
  static plat::RECT ArrowSquare(const plat::RECT& row);
  // The selected bands: lowest and one above the highest; false without a selection.
  bool SelectedBands(int& low, int& high);

 protected:
  void PreSubclassWindow() override;
  void DrawItem(plat::DRAWITEMSTRUCT* item) override;
  void MeasureItem(plat::MEASUREITEMSTRUCT* item) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void DrawArrow(plat::HDC dc, const plat::RECT& square, int band, plat::COLORREF background);
  void TellRange();

  CWindProfile& m_profile;
  plat::HFONT m_font = nullptr;
  plat::HFONT m_boldFont = nullptr;
  int m_rowHeight = 0;
};
