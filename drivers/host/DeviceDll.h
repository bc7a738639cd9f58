#pragma once
// One loaded driver library: its exports bound by name, the result buffer
// through which its answers come back, and the texts of its Version answer.
// The library calls, the result buffer and the text converter belong to the
// one thread that calls the library (a dialog, or its "Dev" worker while the
// job slot holds a job). Each answer is converted on that thread and kept as a
// snapshot under a lock: any thread may read the last answer.
#include <cstdint>
#include <memory>
#include <string>

#include "drivers/host/DllText.h"
#include "platform/os/system/library.h"

class CByteBuffer;
class CDllCache;
class CRteContainerBase;
class CWpContainerBase;

// The limits a library gives for waypoint uploads; INT32_MAX means none.
struct SDeviceLimits {
  std::wstring allowedChars;
  bool upperCaseNames = false;
  int32_t maxWaypoints, maxNameLength, maxRoutes, maxRoutePoints;
};

class CDeviceDll {
 public:
  static constexpr int kNoEntry = -10;
  static constexpr int kIdleBuffer = 2000;
  using ProgressCallback = int (*)(int percent, int code, int code2);

  CDeviceDll();
  ~CDeviceDll();
  CDeviceDll(const CDeviceDll&) = delete;
  CDeviceDll& operator=(const CDeviceDll&) = delete;

  // True when the library loads and its Version text names desc and intf.
  bool Load(CDllCache* cache, const std::wstring& path);
  void Unload();
  bool IsLoaded() const { return m_module != nullptr; }
  const std::wstring& GetPath() const { return m_path; }

  std::wstring ReadVersion();
  std::wstring GetStringCaps();
  int GetCaps(int code);
  int SetProgress(ProgressCallback callback);
  // DevOpen with the parameter text; on success the buffer grows for transfers.
  int Open(const std::wstring& parameter);
  // DevClose, only for a library that was opened.
  int Close();
  bool IsOpen() const { return m_open; }
  int GetStatus();
  int Reset();
  int ShutDown();
  // A firmware file programmed into the devices on the port ("COM5:115200"):
  // only the library that exports Flash does it.
  bool OffersFlash() const;
  int Flash(const std::wstring& file, const std::wstring& port);
  int ReadInfo();
  // The info answer, or "dev" and "sn" both "Unknown" when it names no device.
  std::wstring GetInfoText() const;
  int ReadFlightList();
  int ReadFlight(const std::wstring& request);
  int ReadDecl();
  int WriteDecl(const std::wstring& declaration);
  // The recorder's waypoints (with their routes) or routes as CUP text into
  // the result buffer, and CUP text to the recorder.
  int ReadWaypointText(bool routes);
  int WriteWaypointText(bool routes, const std::wstring& text);
  // The same through the containers (both emptied before a read): 0, the
  // library's code, -6 no text, -1004 a text the CUP reader refuses, -1005 no
  // waypoint (no route) in it, -1003 no CUP text written. A read that fails
  // with -1004 or -1005 leaves both empty.
  int ReadWaypoints();
  int ReadRoutes();
  int WriteWaypoints();
  int WriteRoutes();
  // Linked to each other; the waypoints' name format holds the library's limits.
  CWpContainerBase& Waypoints();
  CRteContainerBase& Routes();

  // The last answer the library gave, as text: a copy of the snapshot.
  std::wstring GetResultText() const;
  int32_t GetBufferCapacity() const;
  uint32_t GetOperations() const { return m_operations; }
  bool Offers(int operation) const { return (m_operations >> operation) & 1u; }
  const SDeviceLimits& GetLimits() const { return m_limits; }
  const std::wstring& GetDescription() const { return m_desc; }
  const std::wstring& GetInterfaces() const { return m_intf; }
  const std::wstring& GetParameters() const { return m_param; }
  const std::wstring& GetDefaultInterface() const { return m_defIntf; }
  const std::wstring& GetDefaultParameter() const { return m_defParam; }
  CDllText& Text() { return m_text; }

 private:
  struct SEntries;
  struct SContainers;
  struct SAnswer;
  int ReadIntoContainers(bool routes);
  int WriteFromContainers(bool routes);
  using AnswerFn = int (*)(char*, int, int*);
  using WriteFn = int (*)(const char*, int);
  int CallWithText(WriteFn fn, const std::wstring& text);
  // The grow rule: on -6 the buffer grows to what the library needs and the
  // call is made once more.
  int CallForAnswer(AnswerFn fn);
  std::wstring AnswerText(AnswerFn fn);
  // The result buffer's text into the snapshot; the calling thread's.
  void KeepAnswer();
  void BindEntries();
  void ReadLimits();
  void GrowForTransfers();
  void ShrinkAfterTransfers();

  plat::HMODULE m_module = nullptr;
  CDllCache* m_cache = nullptr;
  std::wstring m_path;
  std::unique_ptr<SEntries> m_entries;
  std::unique_ptr<SContainers> m_containers;
  std::unique_ptr<CByteBuffer> m_buffer;
  std::unique_ptr<SAnswer> m_answer;
  uint32_t m_operations = 0;
  bool m_open = false;
  std::wstring m_desc, m_intf, m_param, m_defIntf, m_defParam;
  SDeviceLimits m_limits{};
  CDllText m_text;
};
