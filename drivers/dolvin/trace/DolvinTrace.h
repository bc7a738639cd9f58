#pragma once
// A D recorder trace decoded into the EW flight record: the header with its
// declaration and pilot data, then delta-coded fix records and event records
// to the end record or the end of the data.
#include <functional>

#include "drivers/dolvin/trace/DolvinBytes.h"
#include "drivers/ew/EwFlightRecord.h"

// Called after each record with the position reached; false cancels.
using DolvinTraceStep = std::function<bool(size_t position, size_t size)>;

// 0; -20 an unknown event or a header cut short; -11 cancelled. What was
// decoded before an error stays in the record.
int DecodeDolvinTrace(const CDolvinBytes& data, CEwFlightRecord& record, const DolvinTraceStep& step);
