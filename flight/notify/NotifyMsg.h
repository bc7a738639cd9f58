#pragma once
// One notification for the pilot: a kind (the queue keeps one per kind), a
// priority (0 information, 100 warning, 200 alarm), how long it stays first,
// texts and the sounds it starts. From the fixed-block pool: `new` gives
// nullptr when there is no memory, and then nothing is posted.
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/PoolObject.h"

class CItfBase;

namespace notify {
inline constexpr uint16_t kSoundSeparator = 10000;  // plays nothing
inline constexpr uint16_t kSoundRepeat = 10003;     // the list again from its start
inline constexpr int kInformation = 0;
inline constexpr int kWarning = 100;
inline constexpr int kAlarm = 200;
}  // namespace notify

class CNotifyMsg : public CPoolObject<CNotifyMsg> {
 public:
  CNotifyMsg(int kind, int priority, uint32_t displayMs, const std::wstring& title, const std::wstring& body,
             int titleSize = 100, int bodySize = 100, int extra = 0, CItfBase* related = nullptr);
  virtual ~CNotifyMsg();
  CNotifyMsg(const CNotifyMsg&) = delete;
  CNotifyMsg& operator=(const CNotifyMsg&) = delete;

  void AddSound(uint16_t id) { m_sounds.push_back(id); }
  // The sound ids that speak n (n >= 0): 1205 is "one thousand two hundred five".
  void AddSpokenNumber(int n);
  // value in metres rounded to step, spoken in the user's altitude unit.
  void AddSpokenAltitude(double metres, int step, bool withUnit);
  void AddSpokenDistance(double metres, int step, bool withUnit);

  int kind;
  int priority;
  uint32_t postTick = 0;
  uint32_t displayMs;
  std::wstring title;
  std::wstring body;
  int titleSize;
  int bodySize;
  int extra;
  CItfBase* related;  // one reference held, so a data reload cannot free it under the message
  bool soundsStarted = false;

  const std::vector<uint16_t>& GetSounds() const { return m_sounds; }
  bool HasText() const { return !title.empty() || !body.empty(); }

 private:
  void AddSpoken(double metres, int step, bool withUnit, double factor, bool metric, uint16_t metricId,
                 uint16_t otherId);
  std::vector<uint16_t> m_sounds;
};

// The unit factors of the spoken values (metres to the user's unit); 1.0 and
// 0.001 (metres, kilometres) until the units are set.
void SetSpokenUnitFactors(double altitudeFactor, double distanceFactor);
