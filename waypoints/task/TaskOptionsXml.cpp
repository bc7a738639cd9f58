// The XML element form of the task options.
#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlWriter.h"
#include "waypoints/task/TaskOptions.h"

// Reads and writes the rules as child elements, one per field, under names both methods must spell
// alike. ReadXml clears the record and then hands each getter the cleared value as its fallback,
// so the defaults stay defined in ClearFields alone. WriteXml hands unset fields to the writer as
// -16384 instead of leaving them out.
bool CTaskOptions::ReadXml(CVtxXmlDoc* doc, TiXmlElement* element) {
  // Tested before Clear, so a null argument leaves the record as it was.
  if (!doc || !element) return false;
  // Also resets deadline and essCone, which no element below sets again.
  Clear();
  taskTime = doc->GetChildInt(element, L"time", taskTime);
  assignedArea = doc->GetChildBool(element, L"isAAT", assignedArea);
  firstGateTime = doc->GetChildDouble(element, L"gatetime", firstGateTime);
  gateInterval = doc->GetChildInt(element, L"gateinterval", gateInterval);
  gateCount = doc->GetChildInt(element, L"gatecount", gateCount);
  gracePeriod = doc->GetChildInt(element, L"graceperiod", gracePeriod);
  pevBefore = doc->GetChildInt(element, L"pes_startbefore", pevBefore);
  pevValidStart = doc->GetChildInt(element, L"pes_validstart", pevValidStart);
  pevAfter = doc->GetChildInt(element, L"pes_waitafter", pevAfter);
  maxStartGroundSpeed = doc->GetChildDouble(element, L"startgsp", maxStartGroundSpeed);
  maxStartAltitude = doc->GetChildDouble(element, L"startalt", maxStartAltitude);
  belowAltitude = doc->GetChildDouble(element, L"belowalt", belowAltitude);
  belowTime = doc->GetChildInt(element, L"belowtime", belowTime);
  finish1000m = doc->GetChildBool(element, L"finish1000m", finish1000m);
  nearFinish = doc->GetChildBool(element, L"near", nearFinish);
  startTop = doc->GetChildBool(element, L"startTop", startTop);
  startOnEntry = doc->GetChildBool(element, L"startOnEntry", startOnEntry);
  shortTask = doc->GetChildBool(element, L"short", shortTask);
  // True says only that both arguments were given, not that any element was found.
  return true;
}

bool CTaskOptions::WriteXml(CXmlWriter& w) const {
  bool ok = w.WriteIntElement(L"time", taskTime);
  // The write stands left of && so that it runs even after an earlier one failed; with ok first,
  // one failure would skip every later element.
  ok = w.WriteBoolElement(L"isAAT", assignedArea) && ok;
  ok = w.WriteDoubleElement(L"gatetime", firstGateTime) && ok;
  ok = w.WriteIntElement(L"gateinterval", gateInterval) && ok;
  ok = w.WriteIntElement(L"gatecount", gateCount) && ok;
  ok = w.WriteIntElement(L"graceperiod", gracePeriod) && ok;
  ok = w.WriteIntElement(L"pes_startbefore", pevBefore) && ok;
  ok = w.WriteIntElement(L"pes_validstart", pevValidStart) && ok;
  ok = w.WriteIntElement(L"pes_waitafter", pevAfter) && ok;
  ok = w.WriteDoubleElement(L"startgsp", maxStartGroundSpeed) && ok;
  ok = w.WriteDoubleElement(L"startalt", maxStartAltitude) && ok;
  ok = w.WriteDoubleElement(L"belowalt", belowAltitude) && ok;
  ok = w.WriteIntElement(L"belowtime", belowTime) && ok;
  ok = w.WriteBoolElement(L"finish1000m", finish1000m) && ok;
  ok = w.WriteBoolElement(L"near", nearFinish) && ok;
  ok = w.WriteBoolElement(L"startTop", startTop) && ok;
  ok = w.WriteBoolElement(L"startOnEntry", startOnEntry) && ok;
  // True only when this write and all those before it succeeded.
  return w.WriteBoolElement(L"short", shortTask) && ok;
}
