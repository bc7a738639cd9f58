/*
 * Runs a driver library loaded at run time: it binds the exports to a table of pointers, calls
 * them with 8-bit text and keeps the last answer as wide text. Load comes first and learns what
 * the library offers; Open then enlarges the buffer for transfers, and Close shrinks it again. An
 * export the library lacks stays a null pointer, which is tested before use. Answers travel
 * through m_buffer into m_answer. Only m_answer has a lock, so calls that use the buffer must not
 * overlap.
 */
#include "drivers/host/DeviceDll.h"

#include <climits>
#include <cstring>
#include <mutex>

#include "config/settings/Settings.h"
#include "core/io/LibraryLoad.h"
#include "core/lists/KeyValueList.h"
#include "core/locale/Localization.h"
#include "core/memory/ByteBuffer.h"
#include "drivers/host/DeviceContainers.h"
#include "drivers/host/DeviceOperations.h"
#include "drivers/host/DllCache.h"

namespace {
constexpr int kBufferTooSmall = -6;
constexpr int32_t kTransferSizes[] = {250000, 125000, 64000};
constexpr int32_t kKeptBuffer = 3000;

// A negative answer means no limit: -1 gives INT32_MAX, while 0 stays a limit of 0.
int32_t NoLimit(int answer) { return answer < 0 ? INT32_MAX : answer; }
}  // namespace

// Null means that the library does not export the function. Unload assigns a fresh set, so no
// pointer into a released module remains.
struct CDeviceDll::SEntries {
  AnswerFn version = nullptr;
  int (*open)(const char*, int) = nullptr;
  int (*close)() = nullptr;
  int (*status)() = nullptr;
  int (*getCaps)(int) = nullptr;
  AnswerFn getStringCaps = nullptr;
  AnswerFn info = nullptr;
  AnswerFn readFlightList = nullptr;
  AnswerFn readFlight = nullptr;
  AnswerFn readDecl = nullptr;
  int (*writeDecl)(const char*, int) = nullptr;
  AnswerFn readWaypoints = nullptr;
  int (*writeWaypoints)(const char*, int) = nullptr;
  AnswerFn readRoutes = nullptr;
  int (*writeRoutes)(const char*, int) = nullptr;
  int (*setProgress)(ProgressCallback) = nullptr;
  int (*shutDown)() = nullptr;
  int (*reset)() = nullptr;
  int (*flash)(const char*, const char*) = nullptr;
};

// The last answer: written by the thread that called the library, read by any.
struct CDeviceDll::SAnswer {
  mutable std::mutex lock;
  std::wstring text;
};

CDeviceDll::CDeviceDll()
    : m_entries(std::make_unique<SEntries>()),
      m_containers(std::make_unique<SContainers>()),
      m_buffer(std::make_unique<CByteBuffer>(BYTEBUF_VIRTUAL)),
      m_answer(std::make_unique<SAnswer>()) {
  // The version and capability texts are fetched during Load, before Open enlarges the buffer, so
  // some room must be there from the start.
  m_buffer->Reserve(kIdleBuffer);
}

CDeviceDll::~CDeviceDll() { Unload(); }

// GetProcAddress gives null for a missing name, and the entry takes that over. The cast checks
// nothing, so the type in SEntries must match the library's function.
template <typename Fn>
static void Bind(plat::HMODULE module, const char* name, Fn& entry) {
  entry = reinterpret_cast<Fn>(plat::GetProcAddress(module, name));
}

void CDeviceDll::BindEntries() {
  SEntries& e = *m_entries;
  Bind(m_module, "Version", e.version);
  Bind(m_module, "DevOpen", e.open);
  Bind(m_module, "DevClose", e.close);
  Bind(m_module, "DevStatus", e.status);
  Bind(m_module, "DevGetCaps", e.getCaps);
  Bind(m_module, "DevGetStringCaps", e.getStringCaps);
  Bind(m_module, "DevInfo", e.info);
  Bind(m_module, "DevReadFlightList", e.readFlightList);
  Bind(m_module, "DevReadFlight", e.readFlight);
  Bind(m_module, "DevReadDecl", e.readDecl);
  Bind(m_module, "DevWriteDecl", e.writeDecl);
  Bind(m_module, "DevReadWaypoints", e.readWaypoints);
  Bind(m_module, "DevWriteWaypoints", e.writeWaypoints);
  Bind(m_module, "DevReadRoutes", e.readRoutes);
  Bind(m_module, "DevWriteRoutes", e.writeRoutes);
  Bind(m_module, "SetProgress", e.setProgress);
  Bind(m_module, "DevShutDown", e.shutDown);
  Bind(m_module, "DevReset", e.reset);
  Bind(m_module, "Flash", e.flash);
}

// Returns at once when the same path is already loaded; otherwise the old library goes first. A
// version text without desc or intf refuses the library. m_path is set only at the very end, so a
// load that stopped halfway is not taken for a finished one and the next call starts afresh.
bool CDeviceDll::Load(CDllCache* cache, const std::wstring& path) {
  if (m_module && SameDriverPath(path, m_path)) return true;
  Unload();
  m_cache = cache;
  m_module = cache ? cache->Take(path) : nullptr;
  if (!m_module) {
    // m_cache stays set only for a module that came from the cache, because Unload passes both to
    // ReleaseDriverModule.
    m_cache = nullptr;
    m_module = LoadLibraryWithAlloc(path);
  }
  if (!m_module) return false;
  BindEntries();
  // The operations are worked out further down from this library's own exports and capabilities;
  // until then none is offered.
  m_operations = 0;
  SetProgress(nullptr);
  const CKeyValueList version(ReadVersion().c_str());
  m_desc = version.Get(L"desc", L"");
  m_intf = version.Get(L"intf", L"");
  if (m_desc.empty() || m_intf.empty()) return false;
  m_param = version.Get(L"param", L"");
  m_defIntf = version.Get(L"defintf", L"");
  m_defParam = version.Get(L"defparam", L"");
  const SEntries& e = *m_entries;
  // Filled by position, so the order here must follow the members of SDllExports.
  const SDllExports exports{e.readFlight != nullptr,  e.readWaypoints != nullptr, e.writeWaypoints != nullptr,
                            e.readRoutes != nullptr,  e.writeRoutes != nullptr,   e.readDecl != nullptr,
                            e.writeDecl != nullptr,   e.reset != nullptr,         e.shutDown != nullptr};
  // The lambda captures nothing, so the object travels as the void pointer and is cast back
  // inside.
  m_operations = BuildOperationSet(
      exports, [](void* self, int code) { return static_cast<CDeviceDll*>(self)->GetCaps(code); }, this);
  ReadLimits();
  m_path = path;
  return true;
}

void CDeviceDll::Unload() {
  if (m_module) {
    // Close calls into the library and must run while the module is still loaded and its entries
    // are bound.
    Close();
    ReleaseDriverModule(m_cache, m_module);
  }
  m_module = nullptr;
  m_cache = nullptr;
  m_path.clear();
  *m_entries = SEntries{};
}

// Hands the buffer to the library and keeps the text it leaves there. If the library reports the
// buffer too small and names a larger size, the buffer grows and the call is made once more: a
// capacity of 3000 with 5000 needed leads to Reserve(5000) and a second try. The text is kept
// after a failed call too, so callers must look at the result first.
int CDeviceDll::CallForAnswer(AnswerFn fn) {
  if (!m_module || !fn) return kNoEntry;
  int result = kBufferTooSmall;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Fetched anew in each round, since Reserve may have moved the buffer.
    uint8_t* data = m_buffer->GetData();
    const int32_t capacity = m_buffer->GetCapacity();
    if (!data || capacity < 2) break;
    // Clears the previous answer, so a library that writes nothing leaves an empty text. The two
    // bytes are why a capacity below 2 is refused.
    data[0] = data[1] = 0;
    int needed = 0;
    result = fn(reinterpret_cast<char*>(data), capacity, &needed);
    if (result == 0) {
      // Terminated by the host: the library may fill the buffer to its end.
      if (needed >= 0 && needed < capacity) data[needed] = 0;
      // The second zero is written only if it fits: with a capacity of 100 and 99 needed, just
      // data[99] is set.
      if (needed >= 0 && needed + 1 < capacity) data[needed + 1] = 0;
    }
    if (result != kBufferTooSmall || needed <= capacity || attempt > 0) break;
    m_buffer->Reserve(needed);
  }
  KeepAnswer();
  return result;
}

void CDeviceDll::KeepAnswer() {
  const uint8_t* data = m_buffer->GetData();
  const int32_t capacity = m_buffer->GetCapacity();
  const char* bytes = reinterpret_cast<const char*>(data);
  std::wstring text;
  // strnlen stops at the capacity, so a text without a terminator is not read past the buffer's
  // end.
  if (data && capacity > 0) text = m_text.FromLibrary(bytes, static_cast<int>(strnlen(bytes, static_cast<size_t>(capacity))));
  std::lock_guard lock(m_answer->lock);
  // The conversion is done before the lock is taken and the old text is freed after its release,
  // so readers wait only for the swap.
  m_answer->text.swap(text);
}

// A failed call gives an empty text, even if the library left something in the buffer.
std::wstring CDeviceDll::AnswerText(AnswerFn fn) { return CallForAnswer(fn) == 0 ? GetResultText() : std::wstring(); }

std::wstring CDeviceDll::GetResultText() const {
  // The text is copied under the lock, so the caller's copy stays valid when a later call replaces
  // the answer.
  std::lock_guard lock(m_answer->lock);
  return m_answer->text;
}

int32_t CDeviceDll::GetBufferCapacity() const { return m_buffer->GetCapacity(); }

std::wstring CDeviceDll::ReadVersion() { return AnswerText(m_entries->version); }
std::wstring CDeviceDll::GetStringCaps() { return AnswerText(m_entries->getStringCaps); }

int CDeviceDll::GetCaps(int code) { return m_module && m_entries->getCaps ? m_entries->getCaps(code) : kNoEntry; }

int CDeviceDll::SetProgress(ProgressCallback callback) {
  return m_module && m_entries->setProgress ? m_entries->setProgress(callback) : kNoEntry;
}

// Asks the library for its limits and also copies them into the name format of the waypoint
// container. It needs the entries bound, which is why Load calls it late.
void CDeviceDll::ReadLimits() {
  const CKeyValueList caps(GetStringCaps().c_str());
  m_limits.allowedChars = caps.Get(L"allch", L"");
  // Only a positive answer counts as yes; zero and negative codes mean no.
  m_limits.upperCaseNames = GetCaps(3006) > 0;
  m_limits.maxWaypoints = NoLimit(GetCaps(3002));
  m_limits.maxNameLength = NoLimit(GetCaps(3003));
  m_limits.maxRoutes = NoLimit(GetCaps(3004));
  m_limits.maxRoutePoints = NoLimit(GetCaps(3005));
  CWpNameFormat& format = m_containers->waypoints.GetNameFormat();
  format.allowedChars = m_limits.allowedChars;
  format.upperCase = m_limits.upperCaseNames;
  format.maxWaypoints = m_limits.maxWaypoints, format.maxNameLength = m_limits.maxNameLength;
  format.maxRoutes = m_limits.maxRoutes, format.maxRoutePoints = m_limits.maxRoutePoints;
}

int CDeviceDll::Open(const std::wstring& parameter) {
  if (!m_module || !m_entries->open) return kNoEntry;
  // Passed with its length in bytes: in a multi-byte code page that exceeds the characters.
  const std::string text = m_text.ToLibrary(parameter);
  const int result = m_entries->open(text.c_str(), static_cast<int>(text.size()));
  if (result == 0) {
    m_open = true;
    GrowForTransfers();
  }
  return result;
}

// Tries the sizes from the largest down. If 250000 could be reserved, the next round finds the
// capacity sufficient and returns; if not, 125000 and then 64000 are tried.
void CDeviceDll::GrowForTransfers() {
  for (const int32_t size : kTransferSizes) {
    if (m_buffer->GetCapacity() >= size) return;
    m_buffer->Reserve(size);
  }
}

// The library's own result is not passed on. A second call does not reach the library, as m_open
// is false by then.
int CDeviceDll::Close() {
  // A library that was never opened is not closed: it may hold nothing to close.
  if (m_open && m_module && m_entries->close) m_entries->close();
  m_open = false;
  ShrinkAfterTransfers();
  return 0;
}

void CDeviceDll::ShrinkAfterTransfers() {
  const int32_t capacity = m_buffer->GetCapacity();
  // Buffers up to this size are kept, which saves giving them up and reserving again.
  if (capacity <= kKeptBuffer) return;
  if (g_settings) {
    // A record of the largest buffer a transfer used.
    auto lock = g_settings->WriteLock();
    if (g_settings->hardware.devBufSize < capacity) g_settings->hardware.devBufSize = capacity;
  }
  // The large block is given back first; the buffer then starts again at its idle size.
  m_buffer->Free();
  m_buffer->Reserve(kIdleBuffer);
}

int CDeviceDll::GetStatus() { return m_module && m_entries->status ? m_entries->status() : kNoEntry; }
int CDeviceDll::Reset() { return m_module && m_entries->reset ? m_entries->reset() : kNoEntry; }
bool CDeviceDll::OffersFlash() const { return m_module && m_entries->flash; }
int CDeviceDll::Flash(const std::wstring& file, const std::wstring& port) {
  if (!OffersFlash()) return kNoEntry;
  const std::string fileBytes = m_text.ToLibrary(file), portBytes = m_text.ToLibrary(port);
  return m_entries->flash(fileBytes.c_str(), portBytes.c_str());
}
int CDeviceDll::ShutDown() { return m_module && m_entries->shutDown ? m_entries->shutDown() : kNoEntry; }
// A library without DevInfo tells no device name or number: its open stands,
// and the pages show them unknown.
int CDeviceDll::ReadInfo() {
  // Without a module this path is taken as well, and CallForAnswer returns kNoEntry.
  if (!m_module || m_entries->info) return CallForAnswer(m_entries->info);
  uint8_t* data = m_buffer->GetData();
  // Emptied so that KeepAnswer stores an empty text; otherwise the previous answer could pass for
  // this device's data.
  if (data && m_buffer->GetCapacity() >= 2) data[0] = data[1] = 0;
  KeepAnswer();
  return 0;
}
int CDeviceDll::ReadFlightList() { return CallForAnswer(m_entries->readFlightList); }
int CDeviceDll::ReadDecl() { return CallForAnswer(m_entries->readDecl); }

int CDeviceDll::ReadWaypointText(bool routes) {
  return CallForAnswer(routes ? m_entries->readRoutes : m_entries->readWaypoints);
}

int CDeviceDll::WriteWaypointText(bool routes, const std::wstring& text) {
  if (!m_module) return kNoEntry;
  return CallWithText(routes ? m_entries->writeRoutes : m_entries->writeWaypoints, text);
}

// Passes the length in bytes after conversion. No answer is taken, so GetResultText still returns
// the text of an earlier call.
int CDeviceDll::CallWithText(WriteFn fn, const std::wstring& text) {
  if (!m_module || !fn) return kNoEntry;
  const std::string bytes = m_text.ToLibrary(text);
  return fn(bytes.c_str(), static_cast<int>(bytes.size()));
}

// Works on the last answer, so it belongs directly after ReadInfo, before another call replaces
// the text. An answer without a "dev" key gives way to a pair list that shows device and number as
// unknown.
std::wstring CDeviceDll::GetInfoText() const {
  const std::wstring text = GetResultText();
  if (!text.empty() && CKeyValueList(text.c_str()).Find(L"dev") >= 0) return text;
  std::wstring unknown;
  Translate(unknown, 45039, L"Unknown");
  CKeyValueList pairs;
  pairs.Set(L"dev", unknown);
  pairs.Set(L"sn", unknown);
  return pairs.Format(true);
}

// The same two-round scheme as CallForAnswer, but the buffer carries the request in and the answer
// out, so it is not cleared beforehand. If the library fails without writing, the text kept is the
// request itself; the result must be checked before the text is used.
int CDeviceDll::ReadFlight(const std::wstring& request) {
  if (!m_module || !m_entries->readFlight) return kNoEntry;
  const std::string text = m_text.ToLibrary(request);
  // The request travels in the buffer; a larger answer needs it copied in again.
  int result = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Room for the request and its terminator; the library is then told the whole capacity, which
    // may be larger.
    uint8_t* data = m_buffer->Reserve(static_cast<int32_t>(text.size()) + 1);
    if (!data) {
      result = kBufferTooSmall;
      break;
    }
    std::memcpy(data, text.c_str(), text.size() + 1);
    int needed = 0;
    result = m_entries->readFlight(reinterpret_cast<char*>(data), m_buffer->GetCapacity(), &needed);
    if (result != kBufferTooSmall || needed <= m_buffer->GetCapacity()) break;
    m_buffer->Reserve(needed);
  }
  KeepAnswer();
  return result;
}

int CDeviceDll::WriteDecl(const std::wstring& declaration) {
  if (!m_module) return kNoEntry;
  return CallWithText(m_entries->writeDecl, declaration);
}
