#pragma once
// Builds recorder flight memory images record by record, ending with the
// 256-byte table of record lengths: for the simulator's flights, the golden
// files and the tests' hand-built images.
#include <cstdint>
#include <string>
#include <vector>

class CNvkImageBuilder {
 public:
  CNvkImageBuilder();

  CNvkImageBuilder& Raw(uint8_t tag, const std::vector<uint8_t>& body);
  CNvkImageBuilder& Zeros(int count);
  CNvkImageBuilder& Text(const std::string& text);  // tag = length (1..63)
  CNvkImageBuilder& Start(int flightNumber);
  CNvkImageBuilder& Date(int day, int month, int year);
  CNvkImageBuilder& Serial(const std::string& text);
  CNvkImageBuilder& Versions(int hardwareTenths, int firmwareTenths);
  struct Info {
    std::string pilot, gliderType, gliderId, competitionId, gps;
    int classIndex = 0, datumIndex = 100, fixAccuracy = 50;
  };
  CNvkImageBuilder& FlightInfo(const Info& info);
  CNvkImageBuilder& ClassText(const std::string& text);
  CNvkImageBuilder& Origin(uint32_t time, int32_t latitude, int32_t longitude);
  CNvkImageBuilder& Fix(bool valid, uint16_t timeOffset, int16_t dLat, int16_t dLon, int16_t pressureAlt,
                        int16_t gpsAlt);
  CNvkImageBuilder& BDefinition(uint16_t mask);
  CNvkImageBuilder& KDefinition(uint16_t mask);
  CNvkImageBuilder& BValues(const std::vector<uint16_t>& values);
  CNvkImageBuilder& KRecord(uint8_t timeOffset, const std::vector<uint16_t>& values);
  CNvkImageBuilder& Event(const std::string& text);
  struct TaskPoint {
    int kind;
    int32_t latitude, longitude;
    std::string name;
  };
  CNvkImageBuilder& Task(uint32_t declTime, const int declDate[3], const int flightDate[3], int taskNumber,
                         const std::vector<TaskPoint>& points);
  CNvkImageBuilder& Security3(const std::vector<uint8_t>& bytes, int lengthByte = -1);
  CNvkImageBuilder& Security(int kind, const std::vector<uint8_t>& bytes, int lengthByte = -1);
  CNvkImageBuilder& SecurityText(const std::string& text);
  CNvkImageBuilder& End();
  CNvkImageBuilder& SetTrailer(uint8_t tag, uint8_t length);

  // The records and the trailer.
  std::vector<uint8_t> Finish() const;

 private:
  std::vector<uint8_t> m_bytes;
  uint8_t m_trailer[256] = {};
};

// A flight of fixes every `interval` seconds, an origin every 100 fixes, a
// B extension, an event, a task and security records.
struct SampleFlightPlan {
  std::string serial = "LXNSIM";
  int flightNumber = 1;
  int day = 5, month = 11, year = 2023;
  std::string pilot = "JOHN DOE";
  uint32_t takeoff = 10 * 3600;  // seconds after midnight
  int fixes = 120;
  int interval = 4;
  bool powerLost = false;  // the memory ends after the fixes: no security and no end-of-flight record
};
std::vector<uint8_t> BuildSampleFlight(const SampleFlightPlan& plan);
