#pragma once
// An edit box that shows a date, a time or both in the user's form and reads
// back what the user typed. A subclassed edit box shows its value at once.
#include <cstdint>

#include "app/ui/controls/DateTimeText.h"
#include "platform/ui/controls/controls.h"

class CDateTimeEdit : public CEdit {
 public:
  CDateTimeEdit();
  void SetValue(double days);
  void SetMode(int32_t mode);
  int32_t GetMode() const { return m_mode; }
  void UpdateText();
  // Reads the text; in the time mode the stored date is kept. False (out
  // unchanged) when the text does not parse.
  bool GetValue(double& days) const;

 protected:
  void PreSubclassWindow() override { UpdateText(); }

 private:
  double m_value;
  int32_t m_mode = kTimeOnly;
};
