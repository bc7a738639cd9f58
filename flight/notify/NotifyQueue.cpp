/*
 * Keeps the sorted message list and passes sounds and tone values on to the Sound thread. Post
 * puts a message in its place; OnTimer drops expired ones from the front and hands over the sounds
 * of the first that stays. OnValue and OnFix share m_lastVario and m_stfSounding to decide whether
 * the vario or the speed drives the tone. Tone frequencies, silence limits and mute are dropped
 * while there is no Sound thread, so they must be set after StartSound.
 */
#include "flight/notify/NotifyQueue.h"

#include <atomic>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/sound/SoundThread.h"
#include "flight/sound/WaveOut.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"

namespace {
// Holds the pointer without owning it; nothing here deletes the queue.
std::atomic<CNotifyQueue*> g_queue{nullptr};
constexpr double kNotifyQueueUnset = -16384.0;
}  // namespace

void SetNotifyQueue(CNotifyQueue* queue) { g_queue = queue; }
CNotifyQueue* GetNotifyQueue() { return g_queue.load(); }

bool PostNotification(int kind, int priority, uint32_t displayMs, const std::wstring& title, const std::wstring& body) {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return false;
  CNotifyMsg* message = new CNotifyMsg(kind, priority, displayMs, title, body);
  if (!message) return false;
  queue->Post(message);
  return true;
}

CNotifyQueue::CNotifyQueue() = default;

CNotifyQueue::~CNotifyQueue() {
  // Comes before the guard, because StopSound waits for the Sound thread with the queue's lock
  // released.
  StopSound();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (CNotifyMsg* message : m_messages) delete message;
  m_messages.clear();
}

void CNotifyQueue::RemoveAt(size_t index) {
  delete m_messages[index];
  m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(index));
}

// Returns the place the message took, 0 being the first. A message of the same kind is deleted
// first, so a repost gets a new tick and starts its sounds again.
int CNotifyQueue::Post(CNotifyMsg* message) {
  if (!message) return -1;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // Runs from the back, so an erase does not shift the places still to be looked at.
  for (size_t i = m_messages.size(); i-- > 0;)
    if (m_messages[i]->kind == message->kind) RemoveAt(i);
  // Stops at the first priority that is not higher: a new 100 among 200, 100, 100, 0 goes to place
  // 1, before its equals.
  size_t at = 0;
  while (at < m_messages.size() && m_messages[at]->priority > message->priority) ++at;
  m_messages.insert(m_messages.begin() + static_cast<std::ptrdiff_t>(at), message);
  // Display time counts from posting, not from reaching the front, so a message can use it up
  // while waiting behind others.
  message->postTick = plat::GetTickCount();
  ++m_postCount;
  m_keptPosts.push_back(message->title + L" " + message->body);
  if (m_keptPosts.size() > kKeptPostings) m_keptPosts.pop_front();
  return static_cast<int>(at);
}

uint64_t CNotifyQueue::GetPostCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_postCount;
}

bool CNotifyQueue::PostedSince(uint64_t after, const std::wstring& text) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The number before the oldest kept text: after 100 postings 64 are kept, so this is 36 and the
  // first text checked is number 37.
  uint64_t number = m_postCount - m_keptPosts.size();
  for (const std::wstring& kept : m_keptPosts)
    if (++number > after && kept.find(text) != std::wstring::npos) return true;
  return false;
}

template <class Match>
void CNotifyQueue::RemoveWhere(const Match& match, bool stopSound) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (size_t i = m_messages.size(); i-- > 0;) {
    if (!match(*m_messages[i])) continue;
    // Only the first message's sounds are handed over by OnTimer, so removing one further back
    // leaves the sound alone. Going backwards, place 0 still holds the original first message
    // here.
    if (stopSound && i == 0 && m_sound) m_sound->PlayList(nullptr, -1);
    RemoveAt(i);
  }
}

void CNotifyQueue::RemoveKind(int kind, bool stopSound) {
  RemoveWhere([kind](const CNotifyMsg& m) { return m.kind == kind; }, stopSound);
}

void CNotifyQueue::RemoveKindWithExtra(int kind, int extra, bool stopSound) {
  RemoveWhere([kind, extra](const CNotifyMsg& m) { return m.kind == kind && m.extra == extra; }, stopSound);
}

// Empties the list without telling the Sound thread, so ids already handed to it stay in its play
// list.
void CNotifyQueue::RemoveAll() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  while (!m_messages.empty()) RemoveAt(m_messages.size() - 1);
}

int CNotifyQueue::GetTopKind() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_messages.empty() ? -1 : m_messages.front()->kind;
}

// Reads the three values under one lock, so they belong to the same message; an empty queue gives
// -1, 0, 0.
void CNotifyQueue::GetTop(int& kind, int& priority, int& extra) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  kind = -1;
  priority = extra = 0;
  if (m_messages.empty()) return;
  kind = m_messages.front()->kind;
  priority = m_messages.front()->priority;
  extra = m_messages.front()->extra;
}

int CNotifyQueue::GetCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return static_cast<int>(m_messages.size());
}

// Messages that only carry sounds are passed over, so this need not be the first in the queue. The
// pointer may dangle once the lock is released.
const CNotifyMsg* CNotifyQueue::GetShownLocked() const {
  for (const CNotifyMsg* message : m_messages)
    if (message->HasText()) return message;
  return nullptr;
}

void CNotifyQueue::OnTimer() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const uint32_t now = plat::GetTickCount();
  while (!m_messages.empty()) {
    const CNotifyMsg* first = m_messages.front();
    // A display time of 0 never expires. The unsigned difference stays right when the tick counter
    // wraps: posted at 0xFFFFFFF0 and looked at on 0x10, the age is 32 ms. Messages behind one
    // that stays are not checked until they reach the front.
    if (first->displayMs == 0 || now - first->postTick <= first->displayMs) break;
    if (m_sound) m_sound->PlayList(nullptr, -1);
    RemoveAt(0);
  }
  // Without a Sound thread soundsStarted stays false, so a message still first when StartSound
  // comes gets its sounds then.
  if (m_messages.empty() || !m_sound) return;
  CNotifyMsg* first = m_messages.front();
  // A message pushed back by a more important one does not sound again when it returns to the
  // front.
  if (first->soundsStarted) return;
  // For a kind of 0 or more the ids queue behind those still playing. Even nullptr matters: it
  // ends a repeating list left by an earlier message.
  m_sound->PlayList(first->GetSounds().empty() ? nullptr : &first->GetSounds(), first->kind);
  first->soundsStarted = true;
}

void CNotifyQueue::StartSound(std::unique_ptr<CWaveOut> output) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // A second start keeps the running thread; the output passed in is destroyed.
  if (m_sound) return;
  m_sound = std::make_unique<CSoundThread>(std::move(output));
  m_sound->Start();
}

void CNotifyQueue::StopSound() {
  std::unique_ptr<CSoundThread> sound;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Taken out under the lock but stopped outside it, so other threads can go on posting
    // meanwhile and find no Sound thread.
    sound = std::move(m_sound);
  }
  if (sound) sound->Stop();
}

void CNotifyQueue::OnValue(double fastVario) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_testMode || !m_sound) return;
  // Remembered even while the speed drives the tone, so that OnFix can go back to it.
  m_lastVario = fastVario;
  if (!m_stfSounding) m_sound->SetVarioValue(fastVario, false);
}

void CNotifyQueue::OnFix(const CGpsFix& fix) {
  // The settings' lock before (never inside) the queue's: the toggle "STF
  // audio" counts from the next fix.
  bool stfAudio = false;
  if (g_settings) {
    auto lock = g_settings->ReadLock();
    stfAudio = g_settings->hardware.audioStf;
  }
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_testMode || !m_sound) return;
  // Gliding with the speed-to-fly audio on, the tone tells the true airspeed
  // against the polar's speed to fly at this altitude; circling, the vario.
  const bool gliding = (fix.flags & fix::kFlying) && !fix.IsCircling();
  const bool known = fix.airspeed != kNotifyQueueUnset && m_stfReference != kNotifyQueueUnset && fix.navigationAltitude != kNotifyQueueUnset;
  const bool stf = stfAudio && gliding && known;
  if (stf) {
    // Above zero when flying faster than the speed to fly. The reference is an indicated speed, so
    // it is first converted to true airspeed at this altitude.
    m_sound->SetStfValue(fix.airspeed - IasToTas(m_stfReference, fix.navigationAltitude));
  } else if (m_stfSounding || m_lastVario == kNotifyQueueUnset) {
    // Without an instrument's vario the tone stays silent: a climb from GPS
    // altitudes is never sounded.
    m_sound->SetVarioValue(m_lastVario, false);
  }
  m_stfSounding = stf;
}

void CNotifyQueue::SetStfTone(double min, double zero, double max, double lower, double upper, bool use) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_sound) return;
  m_sound->SetStfFrequencies(min, zero, max);
  m_sound->SetStfSilence(lower, upper, use);
}

void CNotifyQueue::SetTestMode(bool on) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The unset value silences the last test tone; otherwise it would sound on until a new value or
  // the timeout came.
  if (m_testMode) PlayTestValue(kNotifyQueueUnset);
  m_testMode = on;
}

void CNotifyQueue::PlayTestValue(double climb) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_sound) m_sound->SetVarioValue(climb, true);
}

void CNotifyQueue::SetVarioFrequencies(double min, double zero, double max) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_sound) m_sound->SetVarioFrequencies(min, zero, max);
}

void CNotifyQueue::SetVarioSilence(double lower, double upper, double upperGround, bool use) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_sound) m_sound->SetVarioSilence(lower, upper, upperGround, use);
}

void CNotifyQueue::SetVarioMute(bool mute) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_sound) m_sound->SetVarioMute(mute);
}

bool CNotifyQueue::GetVarioSettings(SVarioToneSettings& settings) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // Leaves settings as the caller passed it.
  if (!m_sound) return false;
  settings = m_sound->GetVarioSettings();
  return true;
}

void CNotifyQueue::SetStfReference(double speed) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_stfReference = speed;
}

void CNotifyQueue::PostIgcSecurityFailure() {
  // No check for nullptr is needed, since Post ignores it. The notice stays for one hour.
  CNotifyMsg* message = new CNotifyMsg(notify::kIgcSecurity, notify::kInformation, 3600000, L"IGC Security failed!",
                                       L"Please contact the support of your flight recorder.");
  Post(message);
}
