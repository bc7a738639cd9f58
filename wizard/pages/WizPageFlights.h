#pragma once
// The flight list page: the recorder's flights as a sortable table, the
// target folder and the two options; Next checks the folder and the files
// already there before the progress page downloads the selected flights.
#include <vector>

#include "drivers/host/flights/FlightRows.h"
#include "wizard/pages/WizardPage.h"

class CWizPageFlights : public CWizardPage {
 public:
  explicit CWizPageFlights(CWizard& wizard);

  void OnInitPage() override;
  void OnSetActive(bool again) override;
  void OnKillActive() override;
  void OnJobDone(int result, int job) override;
  void OnProgress(int percent, int code) override;
  void OnNextPage(int& index) override;

  const std::vector<CFlightRow>& Rows() const { return m_rows; }
  int SortKey() const { return m_sortKey; }

 private:
  void AddColumns();
  void FillList();
  void ShowReading(bool show);
  std::vector<CFlightRow> SelectedRows() const;
  bool ConfirmReplacing(const std::wstring& folder, const std::vector<CFlightRow>& rows);
  void OnColumnClick(plat::NMHDR* header, plat::LRESULT* result);
  void OnPickFolder();
  DECLARE_MESSAGE_MAP()

  std::vector<CFlightRow> m_rows;  // in the list's order
  int m_sortKey = -1;
};
