#pragma once
// The link to an EW microRecorder: its user text read from the recorder's
// folder or dumped over the serial line, its identity, and the declaration
// read from and written into that text. A keep-awake thread holds the serial
// connection open between operations.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/text/LinkProgress.h"
#include "drivers/marlo/text/EwUserText.h"

class CDrvPort;
class CMarloAwakeThread;

class CMarloLink : public CLinkProgress {
 public:
  // A text longer than any recorder holds ends the reading.
  static constexpr size_t kMaxLines = 2000;

  CMarloLink();
  ~CMarloLink();
  CMarloLink(const CMarloLink&) = delete;
  CMarloLink& operator=(const CMarloLink&) = delete;

  int OpenFolder(const std::wstring& folder);
  int OpenSerial(const std::wstring& portText);
  int Close();
  bool IsConnected() const;

  // 1 a line, -1 a time-out, -2 the stop character.
  int ReadLine(std::string& out, char stop);
  int ReadDeclaration();
  int WriteDeclaration();

  const std::wstring& Model() const { return m_model; }
  std::wstring SerialText() const;
  CEwUserText& Text() { return m_text; }
  CDrvDeclaration& Declaration() { return m_declaration; }  // take-off, task, landing

  // One step of the "Awake" thread.
  void KeepAwakeStep();

 private:
  int ReadDump();
  int Identify();
  void StartAwake();
  void StopAwake();
  int Send(const std::string& bytes);

  std::unique_ptr<CDrvPort> m_port;
  std::unique_ptr<CMarloAwakeThread> m_awake;
  bool m_folderMode = false;
  std::wstring m_folder, m_portText;
  int m_pending = -1;
  CEwUserText m_text;
  std::wstring m_serial, m_model, m_firmware, m_hardware;
  CDrvDeclaration m_declaration;
  bool m_declarationRead = false;
  uint32_t m_lastAwake = 0;
};
