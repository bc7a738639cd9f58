#pragma once
// The page on which every action runs: it starts the worker's job for the
// current action, shows its progress and finishes it on the program's side
// (the selected flights one after another, the delete question, the received
// declaration and waypoints written to their files).
#include <string>

#include "drivers/host/DllText.h"
#include "drivers/host/flights/FlightTally.h"
#include "wizard/pages/WizardPage.h"

struct CWizardSettings;

class CWizPageProgress : public CWizardPage {
 public:
  explicit CWizPageProgress(CWizard& wizard);

  void OnInitPage() override;
  void OnSetActive(bool again) override;
  void OnJobDone(int result, int job) override;
  void OnProgress(int percent, int code) override;
  void OnRetry(int tryNumber, int tries) override;

 private:
  void StartAction(int action);
  // Starts the next selected flight or the deletion; false when nothing started.
  bool NextFlight();
  // The declaration's request; false (and told) when there is no text.
  bool StartUpload(int job, const std::wstring& text);
  // A declaration of fewer than two points is not sent: the pilot is told why.
  void TaskTooShort();
  std::wstring DeclarationText(const CWizardSettings& settings);
  void TakeDeclaration();
  int FinishJob(int result, int job, std::wstring& status);
  int SaveAnswer(const std::wstring& file);
  void SetStatus(const std::wstring& text);

  size_t m_nextFlight = 0;
  // The flight whose download runs, and what became of those before it.
  std::wstring m_currentFlight;
  CFlightTally m_tally;
  // The action's status without the retry note, and whether the note shows.
  std::wstring m_status;
  bool m_retryShown = false;
  CDllText m_text;
};
