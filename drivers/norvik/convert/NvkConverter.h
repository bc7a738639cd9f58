#pragma once
// The recorders' flight memory image ("NVK" format: tagged records, fixes as
// small differences to an origin record, a 256-byte table of record lengths at
// the end) to IGC text. Nothing is computed that the image does not hold; one
// L record names the converter and the security data are copied as G records.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CStrm;

// The converter's own date in its L record: fixed, so a flight converts to
// the same bytes whichever build converts it.
inline constexpr const char* kNvkConverterDate = "Nov 15 2024";

inline constexpr int kNvkShortImage = -1;   // shorter than its trailer
inline constexpr int kNvkTruncated = -2;    // a record runs past the image before any fix
inline constexpr int kNvkNoEnd = -3;        // no end-of-flight record and no fix
// A record whose content cannot be the recorder's (damaged memory): a time
// running back, a position off the globe, a text of control bytes. Nothing
// of such an image is taken as a flight.
inline constexpr int kNvkDamaged = -4;
// No end-of-flight record (power lost in flight, the memory may end inside
// a record), but fixes: they are converted and an L record marks the file as
// cut off.
inline constexpr int kNvkCutOff = 1;
inline constexpr const char* kNvkCutOffRecord = "LQVFLIGHT CUT OFF: NO END-OF-FLIGHT RECORD IN THE RECORDER'S MEMORY";

// The body length of a record with the tag: fixed by the tag, by the numbers
// of B and K extensions defined so far, or (unknown tags) by the trailer.
size_t NvkBodyLength(uint8_t tag, int bCount, int kCount, const uint8_t* trailer);

inline constexpr uint8_t kNvkLastTextTag = 0x3F;  // tags 0x01.. are texts of that length
inline constexpr uint8_t kNvkTagEnd = 0x40;
inline constexpr uint8_t kNvkTagStart = 0x80;
inline constexpr uint8_t kNvkTagOrigin = 0xA0;
inline constexpr uint8_t kNvkTagFixValid = 0xBF;
inline constexpr uint8_t kNvkTagFixInvalid = 0xC3;
inline constexpr uint8_t kNvkTagSerial = 0xF6;
inline constexpr uint8_t kNvkTagDate = 0xFB;
inline constexpr uint8_t kNvkTagFlightInfo = 0xFD;
inline constexpr uint8_t kNvkTagKDefinition = 0xFE;
inline constexpr uint8_t kNvkTagBDefinition = 0xFF;
// The number of extensions an I or J definition body declares.
int NvkExtensionCount(const uint8_t* body);

class CNvkConverter {
 public:
  // Called with the position in the image and its size.
  using ProgressFn = std::function<void(int64_t position, int64_t size)>;

  // 0, kNvkCutOff, or a negative code with the text written so far left in out.
  int Convert(const uint8_t* image, size_t size, CStrm& out, const ProgressFn& progress = nullptr);
  // After a negative answer or kNvkCutOff: what is wrong with the image, or
  // where it ends, and at which byte.
  const std::string& Damage() const { return m_damage; }

 private:
  struct FlightInfo {
    std::string pilot, gliderType, gliderId, competitionId, gps;
    int classIndex = 0, datumIndex = 0, fixAccuracy = 0;
  };

  void Reset();
  // False (and m_damage set) when the record cannot be the recorder's.
  bool Plausible(uint8_t tag, const uint8_t* body, size_t length);
  bool TimeRunsForward(int64_t time);
  void Dispatch(uint8_t tag, const uint8_t* body, size_t length);
  void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendLatitude(int32_t v);
  void AppendLongitude(int32_t v);
  void AppendTime(int64_t t);
  void AppendValues(const uint8_t* values, int count, const int* widths, const bool* isSigned);
  void Fix(const uint8_t* body, char validity);
  void Origin(const uint8_t* body);
  void Extensions(const uint8_t* body, char letter, int firstColumn, int& count, int* widths, bool* isSigned);
  void Serial(const uint8_t* body);
  void ReadFlightInfo(const uint8_t* body);
  void WriteHeader(const std::string& className);
  void Task(const uint8_t* body);
  void Security(const uint8_t* bytes, int count, const char* prefix);
  void Unknown(uint8_t tag, const uint8_t* body, size_t length);
  void Flush(CStrm& out);
  int EndCut(CStrm& out, int withoutFixes);

  const uint8_t* m_trailer = nullptr;
  std::string m_out;
  std::string m_manufacturer;
  int m_flightNumber = 0;
  int m_day = 0, m_month = 0, m_year = 0;
  int64_t m_originTime = 0;
  int32_t m_originLat = 0, m_originLon = 0;
  int64_t m_lastFixTime = 0;
  bool m_eventPending = false;
  std::string m_event;
  int m_bCount = 0, m_kCount = 0;
  int m_bWidths[16] = {}, m_kWidths[16] = {};
  bool m_bSigned[16] = {}, m_kSigned[16] = {};
  FlightInfo m_info;
  bool m_headerWaits = false;
  bool m_converterLine = false;
  int64_t m_lastTimeOfDay = -1;
  std::string m_damage;
};
