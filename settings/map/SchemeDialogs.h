#pragma once
// The map colour scheme dialogs. "Scheme properties" edits a table of the 18
// map-element styles in place, one object kind at a time (only the kinds the
// open terrain map holds); "Copy scheme" picks a built-in scheme whose
// defaults replace the whole table.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "core/style/ComboTableRow.h"

class CColourPicker;
class CThicknessPicker;
struct ZoomStyle;

class CSchemePropDlg : public CVtxDialog {
 public:
  // styles: 18 styles indexed by object kind, or null.
  CSchemePropDlg(CWnd* parent, ZoomStyle* styles);
  ~CSchemePropDlg() override;

  bool OnInitDialogBody() override;
  void OnOK() override;
  // The kinds the dialog lists, in its order.
  const std::vector<int32_t>& Kinds() const { return m_kinds; }

 protected:
  void OnObjectChanged();
  void OnCopyFromScheme();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowStyle();
  void StoreStyle(int row);
  int32_t KindAt(int row) const;

  ZoomStyle* m_styles;
  std::vector<int32_t> m_kinds;
  int m_row = -1;
  std::unique_ptr<CColourPicker> m_colour;
  std::unique_ptr<CThicknessPicker> m_width;
};

class CCopySchemeDlg : public CVtxDialog {
 public:
  static constexpr int32_t kNone = 256;
  explicit CCopySchemeDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  void OnOK() override;
  int32_t Chosen() const { return m_scheme; }

 private:
  int32_t m_scheme = kNone;
};

// Which object kinds the open terrain map holds; all absent without a source.
void SetTerrainKindSource(bool (*hasKind)(int32_t kind));
void RegisterSchemeTemplates();
