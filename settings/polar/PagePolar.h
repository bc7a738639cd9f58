#pragma once
// The "Polar" page of the settings sheet: the glider's name, class, polar
// coefficients and masses in the pilot's units, with the built-in glider list,
// the calculation from three measured points, the linked wing area, reference
// load and reference mass, and (in the tall template) the polar's figures.
// It works on the settings' polar directly: a picked glider, a calculation and
// the completion of the linked values change it at once; the other fields are
// stored when the sheet is confirmed.
#include <array>
#include <string>

#include "app/ui/dialogs/VtxPropSheet.h"
#include "platform/ui/message/msgmap.h"

class CSettings;
class CUnitConverter;
struct SPolarValues;

class CPagePolar : public CVtxPropPage {
 public:
  // The fields with a number, in the order of the page's texts.
  enum Field { kStall, kLoad, kArea, kRefWeight, kMaxWeight, kEmptyWeight, kA, kB, kC, kPilot, kCopilot, kFieldCount };

  CPagePolar(CSettings& settings, CUnitConverter& units);
  ~CPagePolar() override;

  bool OnInitDialogBody() override;
  // The sheet's confirmation: stores the page into the settings' polar and
  // marks the polar for recalculation; false (the page stays) on a bad entry.
  bool OnApply() override { return OnValidate(); }
  bool OnValidate();

  // Speeds (m/s) the info lines and the calculation start from.
  const std::array<double, 3>& SampleSpeeds() const { return m_samples; }
  const std::wstring& FieldText(Field field) const { return m_texts[field]; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSelectGlider();
  void OnCalculate();
  void OnAreaChanged();
  void OnLoadChanged();
  void OnMassChanged();
  void OnCoefficientChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void FillControls(bool coefficientsOnly);
  void CompleteLinkedValues();
  void FillClass();
  void SetFieldText(Field field, double value);
  // "0" with the field's unit.
  void SetZeroText(Field field);
  // The values of the texts; failed when one does not parse.
  bool ParseControls(SPolarValues& values, int* failed = nullptr);
  // The bad entry's message; the field takes the focus. Always false.
  bool Refuse(int id, const wchar_t* field, const std::wstring& accepts);
  void StorePolar(const SPolarValues& values);
  // The linked fields after one of wing area, reference load and reference mass was left.
  void Link(Field edited);
  void UpdatePolarInfo();

  CSettings& m_settings;
  CUnitConverter& m_units;
  std::wstring m_name;
  int m_classIndex = -1;
  std::array<std::wstring, kFieldCount> m_texts;
  std::array<double, 3> m_samples{};
};
