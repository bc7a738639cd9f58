#pragma once
// The thermal assistant's step on the "Target" thread: every fix once the
// soaring start is known; its wish for the thermal view goes to the thread's
// windows (the map view's, message 0x479).
#include "flight/target/TargetThread.h"

class CThermalAssistant;

class CThermalAssistantCheck : public CTargetCheck {
 public:
  CThermalAssistantCheck(CThermalAssistant& assistant, CTargetThread& thread)
      : m_assistant(assistant), m_thread(thread) {}
  void OnTargetFix(const CGpsFix& fix) override;

 private:
  CThermalAssistant& m_assistant;
  CTargetThread& m_thread;
};
