#pragma once
// The one traffic container: every target the traffic device reports and the
// device's own state (connection, identity, settings it answered). The
// sentence handlers feed it on the "Reader" thread, the "Target" thread runs
// its per-fix pass, the UI timer its connection watch.
//
// Shared state: the array lock guards the membership, the device texts and
// settings; each target is locked per access (exclusive to write). The
// connection flags and ticks are atomics written by one thread, read by any.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/objects/ItfContainer.h"
#include "flight/traffic/UserAliasSnapshot.h"
#include "input/instrument/TrafficSink.h"

class CGpsFix;
class CRp;
class CRadarAlias;
class CRadarAliasItem;

class CRadarContainer : public CItfContainer, public CTrafficSink {
 public:
  // Without a device message for this long the device counts as gone.
  static constexpr uint32_t kConnectionLostMs = 90000;
  static constexpr uint32_t kBurstMs = 300000;
  static constexpr uint32_t kFollowUpMs = 5000;

  // aliases: the database names and buddies come from; none for no names.
  explicit CRadarContainer(CRadarAlias* aliases = nullptr) : m_aliases(aliases) {}
  ~CRadarContainer() override;
  const wchar_t* GetClassName() const override { return L"CRadarContainer"; }

  // The sentence handlers ("Reader" thread).
  void OnStatusSentence() override;
  int32_t UpdateTarget(const STrafficTarget& target) override;
  void ShowTrafficNotice(const STrafficNotice& notice) override;
  void OnTransceiverSentence() override;
  void SetHwVersion(std::string_view text) override;
  void SetSwVersion(std::string_view text) override;
  void SetSwExpiry(std::string_view text) override;
  void SetCFlags(int32_t value) override { m_cflags = value; }
  void SetPriv(int32_t value) override { m_priv = value; }
  void SetNoTrack(int32_t value) override { m_noTrack = value; }
  void SetRadioId(int32_t type, std::string_view text) override;
  void OnDeviceError(int32_t severity, int32_t code) override;
  // "Radar"/"ConfigureDevice": the pilot's consent to change what the device stores.
  bool MayConfigureDevice() override;

  // The target with that id type and id (case-insensitive), referenced and
  // exclusively locked; a new one when create is set, else null.
  CRp* FindOrCreate(wchar_t idType, std::wstring_view id, bool create);

  // Per fix: positions of the updated targets, buddy flags, lost targets removed.
  void UpdateTargets(const CGpsFix& fix);
  // Every 100 ms on the UI timer.
  void CheckConnections();
  // With the aliases loaded: fresh buddy flags; else all '?' (looked up again).
  void RefreshBuddyFlags(bool loaded);
  void OnAliasRemoved(std::wstring_view id, wchar_t letter);
  void ApplyAliasToTargets(const CRadarAliasItem& alias);
  // Once per target until reset: its name from the alias database.
  void ApplyAlias(CRp& target);

  bool IsKestraConnected() const { return m_connected.load(); }
  bool IsTrxConnected() const { return m_trxConnected.load(); }
  // Any source of traffic: the device or its transceiver (no OGN or FANET input exists).
  bool IsTrafficSourceConnected() const { return IsKestraConnected() || IsTrxConnected(); }
  int32_t GetCFlags() const { return m_cflags; }
  int32_t GetPriv() const { return m_priv; }
  int32_t GetNoTrack() const { return m_noTrack; }
  void GetRadioId(wchar_t& type, std::wstring& text);
  void GetVersions(std::wstring& hardware, std::wstring& software);
  // The expiry "day.month.year" as a day number; -16384 when not a plausible date.
  double GetSwExpiryDate();
  uint32_t GetLastNoticeTick() const { return m_lastNoticeTick.load(); }
  int32_t GetErrorSeverity() const { return m_errorSeverity; }

 private:
  void SendBurst(uint32_t now);
  void SendFollowUp();
  void ResetDeviceFields();
  bool ConnectNoticesAllowed() const;
  bool Matches(const CRp& target, std::wstring_view id, wchar_t letter) const;

  CRadarAlias* m_aliases;
  CUserAliasSnapshot m_userAliases;
  std::atomic<bool> m_connected{false};
  std::atomic<uint32_t> m_lastStatusTick{0};
  std::atomic<uint32_t> m_lastBurstTick{0};
  std::atomic<uint32_t> m_followUpTick{0};
  std::atomic<uint32_t> m_lastNoticeTick{0};
  std::atomic<int32_t> m_statusCount{0};
  std::atomic<int32_t> m_cflags{-1};
  std::atomic<int32_t> m_priv{-1};
  std::atomic<int32_t> m_noTrack{-1};
  std::atomic<int32_t> m_errorSeverity{-1};
  std::atomic<int32_t> m_errorCode{-1};
  std::atomic<bool> m_trxConnected{false};
  std::atomic<uint32_t> m_trxTick{0};
  std::atomic<int32_t> m_trxCount{0};
  std::mutex m_textLock;  // the texts below
  wchar_t m_radioIdType = L'?';
  std::wstring m_radioId;
  std::wstring m_hwVersion;
  std::wstring m_swVersion;
  std::wstring m_swExpiry;
};

// The prefixed ids of the targets there are now (the recent-traffic list drops the others).
std::vector<std::wstring> CurrentTrafficCodes();

// The program's container and alias database (built on first use).
CRadarContainer& GetRadarContainer();
CRadarAlias& GetRadarAlias();
