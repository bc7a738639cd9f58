/*
 * Words the two message boxes for a flight that did not come whole: a warning when the part
 * received was kept, an error when nothing was saved.
 */
#include "drivers/framework/flights/FlightOutcome.h"

#include "drivers/framework/app/DrvMessageBox.h"

namespace {

// Each byte becomes one wide character without decoding, so the reason should be plain ASCII.
std::wstring WidenReason(const std::string& why) { return std::wstring(why.begin(), why.end()); }

}  // namespace

void TellFlightCutOff(const std::wstring& flight, const std::string& why) {
  DrvMessageBox(L"The flight " + flight + L" is cut off: " + WidenReason(why) +
                    L". What came was saved, marked as cut off.",
                L"", kDrvBoxOk | kDrvBoxIconWarning);
}

void TellFlightDamaged(const std::wstring& flight, const std::string& why) {
  DrvMessageBox(L"The flight " + flight + L" is damaged in the recorder's memory: " + WidenReason(why) +
                    L". It was not saved.",
                L"", kDrvBoxOk | kDrvBoxIconError);
}
