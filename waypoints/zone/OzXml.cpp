// The zone's XML form: one child element per parameter, angles in degrees.
#include "core/geo/Geodesy.h"
#include "core/xml/VtxXmlDoc.h"
#include "waypoints/zone/OzBase.h"

namespace {

// Builds the child element, then a text node in it, then sets that node's value. The chain stops
// at the first failure, so child and text are used only once they have been created.
bool AddValue(CVtxXmlDoc& doc, TiXmlElement* parent, const wchar_t* name, const CXmlVariant& value) {
  TiXmlElement* child = nullptr;
  TiXmlNode* text = nullptr;
  return doc.AddElement(parent, name, &child) && doc.AddNode(child, CVtxXmlDoc::kTextNode, L"", &text) &&
         doc.SetNodeValue(text, value, false);
}

// The present angle goes in as the default in degrees and the result is turned back to radians, so
// a missing element keeps the angle.
double ReadDegrees(CVtxXmlDoc& doc, TiXmlElement* element, const wchar_t* name, double radians) {
  return doc.GetChildDouble(element, name, radians * geo::kRadToDeg) * geo::kDegToRad;
}

// A centre coordinate stays unset unless the element holds a value.
double ReadCoordinate(CVtxXmlDoc& doc, TiXmlElement* element, const wchar_t* name, double radians) {
  // The unset mark must not be scaled in either direction, or later comparisons with kUnset would
  // fail and the zone would seem to have a centre.
  const double current = radians == COzBase::kUnset ? radians : radians * geo::kRadToDeg;
  const double read = doc.GetChildDouble(element, name, current);
  return read == COzBase::kUnset ? read : read * geo::kDegToRad;
}

}  // namespace

// Null arguments leave the zone untouched. Otherwise the virtual Clear runs, so a COzTrack loses
// its progress as well, and each element that is missing keeps its cleared value. Missing elements
// are no error: the result is still true.
bool COzBase::ReadXml(CVtxXmlDoc* doc, TiXmlElement* element) {
  if (!doc || !element) return false;
  Clear();
  // The style is stored by name, not by number. A name that OzStyleFromName answers with a
  // negative number leaves the cleared style in place.
  const int32_t named = OzStyleFromName(doc->GetChildString(element, L"style", OzStyleName(style)));
  if (named >= 0) style = named;
  speedStyle = doc->GetChildInt(element, L"speedStyle", speedStyle);
  lineOnly = doc->GetChildBool(element, L"lineOnly", lineOnly != 0);
  assignedArea = doc->GetChildBool(element, L"assignedArea", assignedArea != 0);
  autoNext = doc->GetChildBool(element, L"autonext", autoNext != 0);
  latitude = ReadCoordinate(*doc, element, L"lat", latitude);
  longitude = ReadCoordinate(*doc, element, L"lon", longitude);
  r1 = doc->GetChildInt(element, L"r1", r1);
  r2 = doc->GetChildInt(element, L"r2", r2);
  a1 = ReadDegrees(*doc, element, L"a1", a1);
  a2 = ReadDegrees(*doc, element, L"a2", a2);
  a12 = ReadDegrees(*doc, element, L"a12", a12);
  // An altitude, not an angle, so it passes through without conversion.
  maxAltitude = doc->GetChildDouble(element, L"maxalt", maxAltitude);
  return true;
}

// Element names must match those in ReadXml, which takes a misspelt one for missing. Because of
// &=, a failed value does not stop the later ones from being written; it only makes the result
// false.
bool COzBase::WriteXml(CVtxXmlDoc* doc, TiXmlElement* element) const {
  if (!doc || !element) return false;
  bool ok = AddValue(*doc, element, L"style", CXmlVariant::FromString(OzStyleName(style)));
  ok &= AddValue(*doc, element, L"speedStyle", CXmlVariant::FromInt(speedStyle));
  ok &= AddValue(*doc, element, L"lineOnly", CXmlVariant::FromBool(lineOnly != 0));
  ok &= AddValue(*doc, element, L"assignedArea", CXmlVariant::FromBool(assignedArea != 0));
  ok &= AddValue(*doc, element, L"autonext", CXmlVariant::FromBool(autoNext != 0));
  // Unset coordinates get no element, which ReadCoordinate then takes as unset.
  if (latitude != kUnset) ok &= AddValue(*doc, element, L"lat", CXmlVariant::FromDouble(latitude * geo::kRadToDeg));
  if (longitude != kUnset) ok &= AddValue(*doc, element, L"lon", CXmlVariant::FromDouble(longitude * geo::kRadToDeg));
  ok &= AddValue(*doc, element, L"r1", CXmlVariant::FromInt(r1));
  // Radii are written as whole numbers, angles converted from radians: a1 of pi / 4 is written as
  // 45.
  ok &= AddValue(*doc, element, L"r2", CXmlVariant::FromInt(r2));
  ok &= AddValue(*doc, element, L"a1", CXmlVariant::FromDouble(a1 * geo::kRadToDeg));
  ok &= AddValue(*doc, element, L"a2", CXmlVariant::FromDouble(a2 * geo::kRadToDeg));
  ok &= AddValue(*doc, element, L"a12", CXmlVariant::FromDouble(a12 * geo::kRadToDeg));
  ok &= AddValue(*doc, element, L"maxalt", CXmlVariant::FromDouble(maxAltitude));
  return ok;
}
