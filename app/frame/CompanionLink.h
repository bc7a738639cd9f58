#pragma once
// The link to the maker's companion device. There is no transport for it on
// this system: it reports nothing and is never connected, so sending a file
// tells the pilot to connect it.
#include <cstdint>
#include <functional>
#include <string>

class CCompanionLink {
 public:
  virtual ~CCompanionLink() = default;
  // The frame's 100 ms tick.
  virtual void OnTimer() {}
  virtual bool IsConnected() const { return false; }
  // Whether the device takes this file now.
  virtual bool CanTakeFile(const std::wstring& path) const {
    (void)path;
    return false;
  }
};

inline constexpr const wchar_t* kCompanionNotConnected =
    L"Trovan Live is not connected. Please connect to continue.";

// The file tools' "send" commands: kind 0 the first, 1 the second. With a
// link that takes the file the queued notices of its kind (34 or 36) go
// (removeNotices); otherwise the pilot is told (tell). True when sent.
bool SendFileToCompanion(const CCompanionLink& link, int32_t kind, const std::wstring& path,
                         const std::function<void(int32_t noticeKind)>& removeNotices,
                         const std::function<void(const std::wstring& text)>& tell);
