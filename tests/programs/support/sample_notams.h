#pragma once
// Two NOTAMs round the sample flight, as a NOTAM service delivers them in a
// binary airspace file: one at Corowa where the flight starts, one at
// Albury, 55 km away, both valid over the sample's days.
#include <string>

namespace mvtest {

// The file "Sample-notams.qvb" written into the data folder of the device root.
void WriteSampleNotams(const std::string& root);
// The profile with that file listed and the NOTAMs of listed files switched on.
std::string WithSampleNotams(std::string profile);

}  // namespace mvtest
