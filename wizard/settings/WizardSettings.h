#pragma once
// The wizard's settings: every key of its settings file with its default,
// loaded at start and saved at exit.
#include <cstdint>
#include <string>
#include <vector>

class CSettingsStore;

struct CWizardSettings {
  // General
  bool registerToday = true;
  bool enumPortsFast = true;
  int32_t enumPortsLast = 9;
  int32_t fileFontHeight = 0;
  std::wstring fileWaypoints, fileDecl;
  int32_t devBufSize = 0x8000;
  int32_t hwKeys[4] = {193, 194, 195, 196};
  std::wstring dlgFont, pageFont;
  int32_t dlgFontSize = -1, pageFontSize = -1;
  bool propSheetCursors = true;
  // PageOne
  std::wstring defaultDevice;
  int32_t actions = 1026;  // downloading flights and uploading the declaration
  bool vario = false;
  // Flights
  std::vector<std::wstring> folders;
  int32_t sort = -1;
  std::vector<uint8_t> listOrder, listWidths;
  bool delAll = false;
  bool secure = true;
  // Pilot
  std::wstring pilot, cn, gliderType, registration, competitionClass;
  // Select
  std::vector<std::wstring> cupUpload, cupDownload;
  bool codeAsName = false;
  // Units
  int32_t lcid = 0;  // the regional format of dates and times; 0 automatic
  // Not stored: the serial ports found at start ("COM1:" ...).
  std::vector<std::wstring> ports;

  static constexpr int kListLimit = 10;  // entries of a text list read back
  static constexpr int kLastPortLimit = 255;  // COM255: is the highest port name there is

  void Load(CSettingsStore& store);
  void Save(CSettingsStore& store) const;
  // The ports COM1: to COMn: (n = enumPortsLast, at most kLastPortLimit); with
  // enumPortsFast off only those that open or are in use. exists(name) opens one.
  template <class Probe>
  void EnumPorts(Probe exists) {
    ports.clear();
    for (int n = 1; n <= enumPortsLast && n <= kLastPortLimit; ++n) {
      const std::wstring name = L"COM" + std::to_wstring(n) + L":";
      if (enumPortsFast || exists(name)) ports.push_back(name);
    }
  }
  // A folder put at the front of the list (an equal one moved; empty ignored).
  void PushFolder(const std::wstring& folder);
};
