/*
 * Turns the traffic device's sentences into a set of live targets and a connection state. A report
 * reaches UpdateTarget, which finds or creates the target, stores the raw values and marks them
 * pending; UpdateTargets later turns pending values into positions for a fix and removes targets
 * that stayed silent too long. Names come from the alias database through ApplyAlias, which does
 * its work once per target until the alias state goes back to '?'. Status sentences open the
 * connection and drive the queries sent to the device, and CheckConnections closes it once they
 * stop.
 */
#include "flight/traffic/RadarContainer.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/locale/Localization.h"
#include "core/objects/ItfArray.h"
#include "core/text/CheckedInt.h"
#include "core/text/DayNumber.h"
#include "core/thread/TickCount.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/Rp.h"
#include "flight/traffic/RpIds.h"
#include "flight/traffic/TrafficNotice.h"
#include "flight/traffic/TrafficSettings.h"
#include "config/settings/Settings.h"
#include "input/device/InstrumentOutput.h"
#include "input/fix/GpsFix.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/CycleEndRequest.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"
#include "polar/PolarFigures.h"

namespace {
constexpr int kConnectedKind = 50;
constexpr int kDisconnectedKind = 51;
constexpr int kDeviceErrorKind = 40;
constexpr int kStartupNoticeKind = 4;
constexpr uint32_t kNoticeMs = 5000;
constexpr uint32_t kTargetLockMs = 1000;

std::wstring Wide(std::string_view text) { return plat::Utf8ToWide(std::string(text)); }

// The bodies are given without the leading '$' and the checksum of an NMEA sentence.
void Send(const char* body) {
  std::string sentence = body;
  SendNmeaSentence(sentence);
}

// A tick of 0 means "none": a stamp taken at tick 0 is stored as 1.
uint32_t Stamp(uint32_t now) { return now == 0 ? 1 : now; }

void PostConnectionNotice(int kind, int priority, const std::wstring& title, const wchar_t* device) {
  PostNotification(kind, priority, kNoticeMs, title, device);
}

CPolarFigures LivePolarFigures() { return g_settings ? g_settings->polar.Figures() : CPolarFigures(); }

// Walks the targets from the last to the first, each referenced and
// exclusively locked; one that stays locked for a second is skipped.
template <class F>
void ForEachTarget(CItfContainer& c, F&& fn) {
  std::vector<CItfBase*> items;
  c.CopyReferences(&items);
  for (size_t i = items.size(); i-- > 0;) {
    // The copied references keep the targets alive without the array lock. A failed lock has
    // already dropped its reference, so skipping must not release it again.
    if (!ItfLockReferenced(items[i], ITF_LOCK_EXCLUSIVE, kTargetLockMs)) continue;
    fn(*static_cast<CRp*>(items[i]));
    items[i]->Unlock(ITF_LOCK_EXCLUSIVE);
    items[i]->Release();
  }
}
}  // namespace

CRadarContainer::~CRadarContainer() { RemoveAll(); }

// Without a queue nothing can be shown; without settings the notices are on. Otherwise a notice of
// kind 4 on top of the queue holds them back, as does the pilot's setting.
bool CRadarContainer::ConnectNoticesAllowed() const {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return false;
  const STrafficSettings s = ReadTrafficSettings();
  if (!s.haveSettings) return true;
  return queue->GetTopKind() != kStartupNoticeKind && s.radarShowConnectMsg;
}

bool CRadarContainer::MayConfigureDevice() { return ReadTrafficSettings().configureDevice; }

void CRadarContainer::OnStatusSentence() {
  const int32_t count = ++m_statusCount;
  // The first four sentences only count, so the fifth one makes the connection.
  if (count <= 4) return;
  const uint32_t now = plat::GetTickCount();
  // Stamped before the connected flag is set: CheckConnections could otherwise see a new
  // connection with an old tick and close it at once.
  m_lastStatusTick = now;
  RequestCycleEnd(nmea::kPflau);
  // The exchange returns the old flag, so this block runs once per connection.
  if (!m_connected.exchange(true)) {
    m_followUpTick = 0;
    // Dated back 301 s, past the 300 s interval, so that the first burst goes out with this very
    // sentence.
    m_lastBurstTick = now - (kBurstMs + 1000);
    if (ConnectNoticesAllowed())
      PostConnectionNotice(kConnectedKind, notify::kInformation, TranslatedText(45360, L"Radar connected"),
                           m_trxConnected ? L"KESTRA/TRX" : L"KESTRA");
  }
  if (TickDiff(m_lastBurstTick, now) >= kBurstMs) SendBurst(now);
  // Right after a burst the stamp is fresh, so the follow-up waits for a status sentence at least
  // 5 s later. Zero means that none is due.
  const uint32_t followUp = m_followUpTick;
  if (followUp != 0 && TickDiff(followUp, now) >= kFollowUpMs) SendFollowUp();
}

void CRadarContainer::SendBurst(uint32_t now) {
  // The two settings change what the device stores: only with the pilot's consent.
  if (MayConfigureDevice()) {
    Send("PFLAC,S,NMEAOUT,81");
    Send("PFLAC,S,RANGE,25000");
  }
  // These only ask for values and need no consent.
  Send("PFLAE,R");
  Send("PFLAC,R,CFLAGS");
  Send("PFLAC,R,PRIV");
  m_lastBurstTick = Stamp(now);
  m_followUpTick = Stamp(now);
}

void CRadarContainer::SendFollowUp() {
  for (const char* body : {"PFLAC,R,NOTRACK", "PFLAC,R,HWVER", "PFLAC,R,SWVER", "PFLAC,R,RADIOID", "PFLAC,R,SWEXP"})
    Send(body);
  // Disarmed until the next burst sets the stamp again.
  m_followUpTick = 0;
}

void CRadarContainer::OnTransceiverSentence() {
  // The third sentence makes the transceiver count as connected; CheckConnections sets the count
  // back to zero after a loss.
  if (++m_trxCount <= 2) return;
  m_trxConnected = true;
  m_trxTick = plat::GetTickCount();
}

void CRadarContainer::ResetDeviceFields() {
  // -1 stands for "not reported". Resetting the severity also lets an error that persists over a
  // reconnection raise its notice again, since OnDeviceError compares with the last one.
  m_cflags = m_priv = m_noTrack = m_errorSeverity = m_errorCode = -1;
  std::lock_guard<std::mutex> lock(m_textLock);
  m_radioIdType = L'?';
  m_radioId.clear();
}

void CRadarContainer::CheckConnections() {
  const uint32_t now = plat::GetTickCount();
  if (m_connected && TickDiff(m_lastStatusTick, now) > kConnectionLostMs) {
    m_connected = false;
    RequestCycleEnd(nmea::kRmc);
    // A new connection needs five sentences again, not just one stray sentence.
    m_statusCount = 0;
    ResetDeviceFields();
    if (ConnectNoticesAllowed())
      PostConnectionNotice(kDisconnectedKind, notify::kWarning, TranslatedText(45361, L"Radar disconnected"), L"KESTRA");
  }
  if (m_trxConnected && TickDiff(m_trxTick, now) > kConnectionLostMs) {
    m_trxConnected = false;
    m_trxCount = 0;
  }
}

void CRadarContainer::SetHwVersion(std::string_view text) {
  std::lock_guard<std::mutex> lock(m_textLock);
  m_hwVersion = Wide(text);
}

void CRadarContainer::SetSwVersion(std::string_view text) {
  std::lock_guard<std::mutex> lock(m_textLock);
  m_swVersion = Wide(text);
}

void CRadarContainer::SetSwExpiry(std::string_view text) {
  std::lock_guard<std::mutex> lock(m_textLock);
  m_swExpiry = Wide(text);
}

void CRadarContainer::SetRadioId(int32_t type, std::string_view text) {
  std::lock_guard<std::mutex> lock(m_textLock);
  m_radioIdType = type == 1 ? L'I' : type == 2 ? L'G' : L'?';
  m_radioId = Wide(text);
}

void CRadarContainer::GetRadioId(wchar_t& type, std::wstring& text) {
  std::lock_guard<std::mutex> lock(m_textLock);
  type = m_radioIdType;
  text = m_radioId;
}

void CRadarContainer::GetVersions(std::wstring& hardware, std::wstring& software) {
  std::lock_guard<std::mutex> lock(m_textLock);
  hardware = m_hwVersion;
  software = m_swVersion;
}

// Copies the text under the lock and parses the copy. The extra %lc catches trailing characters:
// "31.10.2026" converts three fields and passes, "31.10.2026x" converts four and is refused, as is
// "31.10" with two.
double CRadarContainer::GetSwExpiryDate() {
  std::wstring text;
  {
    std::lock_guard<std::mutex> lock(m_textLock);
    text = m_swExpiry;
  }
  int day = 0, month = 0, year = 0;
  wchar_t tail = 0;
  if (std::swscanf(text.c_str(), L"%d.%d.%d%lc", &day, &month, &year, &tail) != 3) return rp::kUnset;
  if (day < 1 || day > 31 || month < 1 || month > 12 || year <= 2000) return rp::kUnset;
  double days = rp::kUnset;
  return DateFromYmd(year, month, day, days) ? days : rp::kUnset;
}

// Posts only when the severity is above 1 and higher than the last one stored. The sequence 2, 2,
// 3 gives a warning, nothing, then an alarm; a drop to 0 arms the notice again. The fields are
// therefore stored after the comparison.
void CRadarContainer::OnDeviceError(int32_t severity, int32_t code) {
  if (severity > 1 && severity > m_errorSeverity && GetNotifyQueue()) {
    wchar_t body[96];
    // A translation of this text must keep both %X, severity first, because it serves as the
    // format string.
    std::swprintf(body, 96, TranslatedText(45362, L"Kestra has a problem: severity %X, code %X").c_str(),
                  static_cast<unsigned>(severity), static_cast<unsigned>(code));
    auto* msg = new CNotifyMsg(kDeviceErrorKind, severity == 2 ? notify::kWarning : notify::kAlarm, kNoticeMs,
                               TranslatedText(45363, L"WARNING"), body);
    if (msg) {
      msg->AddSound(4);
      GetNotifyQueue()->Post(msg);
    }
  }
  m_errorSeverity = severity;
  m_errorCode = code;
}

void CRadarContainer::ShowTrafficNotice(const STrafficNotice& notice) {
  if (!GetNotifyQueue()) return;
  std::unique_ptr<CNotifyMsg> msg = traffic::MakeTrafficNotice(notice, ReadTrafficSettings());
  if (!msg) return;
  m_lastNoticeTick = plat::GetTickCount();
  // The message is released only when there is a queue to take it; otherwise the unique_ptr
  // deletes it.
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->Post(msg.release());
}

// Null has two meanings for a caller that passes create: no target could be added, or the existing
// one stayed locked for a second. In the second case no duplicate is made.
CRp* CRadarContainer::FindOrCreate(wchar_t idType, std::wstring_view id, bool create) {
  LockArray();
  CItfBase** items = GetData();
  const int32_t count = GetCount();
  CRp* found = nullptr;
  for (int32_t i = 0; i < count && !found; ++i) {
    auto* target = static_cast<CRp*>(items[i]);
    if (target->idType == idType && rp::SameId(target->GetCode(), id)) found = target;
  }
  // Referenced while the array lock still holds the membership, so the target survives until its
  // own lock is obtained. That wait comes after UnlockArray and so does not block other users of
  // the array.
  if (found) found->AddRef();
  UnlockArray();
  if (found) return static_cast<CRp*>(ItfLockReferenced(found, ITF_LOCK_EXCLUSIVE, kTargetLockMs));
  if (!create) return nullptr;
  auto* target = new CRp();  // born exclusively locked
  if (!target) return nullptr;
  // The identity is complete before Add makes the target visible to other threads.
  target->idType = idType;
  target->SetCode(id);
  target->style = CRp::kDeviceTargetType;
  // The reference it is born with is the caller's; the container takes its own.
  if (Add(target) < 0) {
    target->Unlock(ITF_LOCK_EXCLUSIVE);
    target->Release();
    return nullptr;
  }
  return target;
}

// Returns the alarm level before this report, or -1 when the target could not be had. Only raw
// values are stored here; the position waits for the next UpdateTargets.
int32_t CRadarContainer::UpdateTarget(const STrafficTarget& t) {
  CRp* target = FindOrCreate(t.idTypeLetter, Wide(t.id), true);
  if (!target) return -1;
  const int32_t previous = target->alarm;
  target->relativeEast = CRp::kUnsetInt;
  target->source = L'F';
  target->previousAlarm = target->alarm;
  target->alarm = static_cast<uint8_t>(t.alarmLevel < 0 ? 0 : t.alarmLevel > 3 ? 3 : t.alarmLevel);
  // Unset values and those beyond the integer range both become kUnsetInt. For the east value this
  // means that the direction is unknown.
  auto metres = [](double v) {
    int32_t whole = CRp::kUnsetInt;
    return v != rp::kUnset && ToIntChecked(v, whole) ? whole : CRp::kUnsetInt;
  };
  target->relativeNorth = metres(t.relativeNorth);
  target->relativeEast = metres(t.relativeEast);
  target->relativeVertical = metres(t.relativeVertical);
  // The report is logged with the next B record, whenever the "Target"
  // thread gets to its position: a late pass would lose reports otherwise.
  target->positionUpdated[1] = 1;
  target->track = t.track;
  target->turnRate = t.turnRate;
  target->groundSpeed = t.groundSpeed;
  target->climbRate = t.climbRate;
  uint16_t type = t.aircraftType;
  // The replaced type also decides the age limit below.
  if (type == 4 && m_trxConnected) type = 3;
  target->aircraftType = static_cast<uint8_t>(type);
  target->updatePending = true;
  target->ageLimit = rp::GetRpAgeLimit(type);
  // The class decides whether an alias name may be shown at all, so a change calls for a new
  // lookup. This must precede ApplyAlias, which returns at once unless the state is '?'.
  if (target->idClass != t.idClass) target->aliasState = L'?';
  target->idClass = t.idClass;
  target->noTrack = t.noTrack ? L'Y' : L'N';
  ApplyAlias(*target);
  target->Unlock(ITF_LOCK_EXCLUSIVE);
  target->Release();
  return previous;
}

// The caller holds the target exclusively locked. While the database is not loaded the state stays
// '?', so a later report tries again.
void CRadarContainer::ApplyAlias(CRp& target) {
  if (target.aliasState != L'?') return;
  if (target.idClass == L'?') {
    target.aliasState = L'A';
    target.SetName(L"N/A");
    return;
  }
  if (!m_aliases || !m_aliases->IsLoaded()) return;
  // Set before SetFromAlias, which replaces it with the alias's source on a hit. On a miss 'A'
  // remains, with an empty name, and the lookup is not repeated.
  target.aliasState = L'A';
  CRadarAliasItem* alias = m_aliases->Find(target.GetCode(), target.idType);
  target.SetFromAlias(alias);
  // A hit comes back referenced and share-locked; both are given up here.
  if (alias) {
    alias->Unlock(ITF_LOCK_SHARED);
    alias->Release();
  }
}

void CRadarContainer::UpdateTargets(const CGpsFix& fix) {
  if (m_aliases) m_userAliases.Renew(*m_aliases, false);
  const STrafficSettings settings = ReadTrafficSettings();
  // In seconds, to the millisecond: day numbers do not hold whole seconds exactly.
  const double lost = settings.targetLostSecs + 0.0005;
  const CPolarFigures polar = LivePolarFigures();
  std::vector<CItfBase*> gone;
  ForEachTarget(*this, [&](CRp& target) {
    // Looked up once; RefreshBuddyFlags brings back the '?' when the aliases are unloaded.
    if (target.buddy == L'?') target.buddy = m_userAliases.Holds(target.GetCode(), target.idType) ? L'Y' : L'N';
    // A target with a pending report is positioned and not tested for age. One that never had a
    // position has no update time and is not removed here.
    if (target.updatePending) target.UpdatePosition(fix, settings.trackSecs, polar);
    else if (target.lastUpdateTime != rp::kUnset && (fix.time - target.lastUpdateTime) * rp::kSecondsPerDay > lost) {
      gone.push_back(&target);
    }
  });
  // Removal waits until the walk has given up its locks and references. Each index is looked up
  // anew because an earlier removal may have shifted it, and a target that is already gone is
  // passed over.
  for (CItfBase* target : gone) {
    LockArray();
    const int32_t at = Find(target);
    UnlockArray();
    if (at >= 0) RemoveAt(at);
  }
}

void CRadarContainer::RefreshBuddyFlags(bool loaded) {
  if (loaded && m_aliases) m_userAliases.Renew(*m_aliases, true);
  ForEachTarget(*this, [&](CRp& target) {
    target.buddy = !loaded ? L'?' : m_userAliases.Holds(target.GetCode(), target.idType) ? L'Y' : L'N';
    // The next report then applies the alias again, which picks up changed names.
    if (loaded) target.aliasState = L'?';
  });
}

bool CRadarContainer::Matches(const CRp& target, std::wstring_view id, wchar_t letter) const {
  // Aliases store an 'I' type as 'G', so an 'I' target also matches 'G'. The reverse does not
  // hold.
  const bool letters = target.idType == letter || (target.idType == L'I' && letter == L'G');
  return letters && rp::SameId(target.GetCode(), id);
}

void CRadarContainer::OnAliasRemoved(std::wstring_view id, wchar_t letter) {
  ForEachTarget(*this, [&](CRp& target) {
    if (!Matches(target, id, letter)) return;
    target.buddy = L'N';
    // Without this reset ApplyAlias would return at once and keep the removed name. The new lookup
    // takes what the database still holds for the id, or clears the name.
    target.aliasState = L'?';
    ApplyAlias(target);
  });
}

void CRadarContainer::ApplyAliasToTargets(const CRadarAliasItem& alias) {
  ForEachTarget(*this, [&](CRp& target) {
    // Skips the lookup and sets name and alias state directly; the buddy flag stays as it is.
    if (Matches(target, alias.id, alias.idType)) target.SetFromAlias(&alias);
  });
}

CRadarAlias& GetRadarAlias() {
  static CRadarAlias aliases;
  return aliases;
}

CRadarContainer& GetRadarContainer() {
  // Building the container first completes the alias database, so the database is also destroyed
  // after it and the stored pointer stays valid throughout.
  static CRadarContainer container(&GetRadarAlias());
  return container;
}

std::vector<std::wstring> CurrentTrafficCodes() {
  std::vector<std::wstring> codes;
  std::vector<CItfBase*> items;
  GetRadarContainer().CopyReferences(&items);
  for (CItfBase* item : items) {
    // A target that stays exclusively locked for a second is missing from the result.
    if (ItfLockReferenced(item, ITF_LOCK_SHARED, kTargetLockMs)) {
      codes.push_back(static_cast<CRp*>(item)->GetIdText());
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
    }
  }
  return codes;
}
