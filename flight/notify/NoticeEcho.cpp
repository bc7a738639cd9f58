#include "flight/notify/NoticeEcho.h"

#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"

std::wstring CNoticeEcho::Poll() {
  m_queue.OnTimer();
  m_queue.Lock();
  const CNotifyMsg* shown = m_queue.GetShownLocked();
  std::wstring text;
  // A reposted notice of the same kind is a new posting: the tick tells it apart.
  if (shown && (shown != m_shown || shown->postTick != m_shownTick)) {
    text = shown->title;
    if (!shown->body.empty()) text += (text.empty() ? L"" : L" ") + shown->body;
    m_shownTick = shown->postTick;
  }
  m_shown = shown;
  m_queue.Unlock();
  return text;
}
