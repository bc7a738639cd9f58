#pragma once
// The thermal assistant's step on the "Target" thread: every fix once the
// soaring start is known; its wish for the thermal view goes to whoever shows
// it (the map view's window, message 0x479).
#include <functional>

#include "flight/target/TargetThread.h"

class CThermalAssistant;

class CThermalAssistantCheck : public CTargetCheck {
 public:
  CThermalAssistantCheck(CThermalAssistant& assistant, std::function<void()> openView)
      : m_assistant(assistant), m_openView(std::move(openView)) {}
  void OnTargetFix(const CGpsFix& fix) override;

 private:
  CThermalAssistant& m_assistant;
  std::function<void()> m_openView;
};
