#pragma once
// The instruments choose the sentence that ends an input cycle of their
// dialect. The request is taken by the NMEA source on the Reader thread and
// applies only while "SerialReader"/"Last_In_Block" is on "Auto".
#include <cstdint>

void RequestCycleEnd(int32_t type);
// The pending request, or -1; clears it.
int32_t TakeCycleEndRequest();
