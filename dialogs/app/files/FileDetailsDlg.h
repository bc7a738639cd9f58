#pragma once
// "File details": the summary of one flight (FlightStatsLines) drawn into a
// control that the pilot scrolls by dragging, with a thin indicator at the
// right edge. Opened by the file tools' "Statistics" for an IGC file, and by
// the frame for the flight in progress (records filled by the logger).
#include <memory>
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "dialogs/app/files/FlightStatsText.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"

inline constexpr int kFileDetailsTextId = 1083;

// A static control whose content is drawn by Render and scrolled by dragging.
class CScrollTextStatic : public CWnd {
 public:
  // Measures the content (dc's font set by Render) and keeps its size.
  void Prepare();
  int GetScrollOffset() const { return m_offset; }
  int GetContentHeight() const { return m_contentHeight; }
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  // Draws at the top-left of rect (measure only when draw is false); the content's height.
  virtual int Render(plat::HDC dc, const plat::RECT& rect, bool draw) = 0;

 private:
  void OnPaint();
  void OnMove(int x, int y);
  int m_contentHeight = 0;
  int m_offset = 0;
  plat::POINT m_press{};
  bool m_dragging = false;
};

class CFlightStatsStatic : public CScrollTextStatic {
 public:
  CFlightStatsStatic();
  ~CFlightStatsStatic() override;
  // Reads the file's summary into the records (unless the path is empty), then Prepare.
  void SetFile(const std::wstring& path);
  CFlightInfo& Info() { return m_info; }
  CFlightStats& Stats() { return m_stats; }
  // The lines as they are drawn.
  std::vector<SStatLine> Lines();

 protected:
  int Render(plat::HDC dc, const plat::RECT& rect, bool draw) override;

 private:
  CFlightInfo m_info;
  CFlightStats m_stats;
  std::wstring m_path;
  plat::HFONT m_font = nullptr;
  plat::HFONT m_bold = nullptr;
};

class CFileDetailsDlg : public CVtxDialog {
 public:
  explicit CFileDetailsDlg(CWnd* parent);
  ~CFileDetailsDlg() override;
  bool OnInitDialogBody() override;
  CFlightInfo& GetFlightInfo() { return Static().Info(); }
  CFlightStats& GetFlightStats() { return Static().Stats(); }
  CFlightStatsStatic& Static();

 private:
  std::unique_ptr<CFlightStatsStatic> m_static;
};

class CFileDetailsPathDlg : public CFileDetailsDlg {
 public:
  CFileDetailsPathDlg(CWnd* parent, const std::wstring& path);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  std::wstring m_path;
};

void RegisterFileDetailsTemplates();
