#pragma once
// Conversion of typed values to and from the texts stored in XML files.
#include <string>

#include "core/xml/XmlVariant.h"

// False for a null or empty variant; the text is empty then.
bool XmlValueToText(const CXmlVariant& value, std::wstring& text);
// False for an empty text or one that does not convert to the type.
bool XmlTextToValue(const std::wstring& text, uint16_t type, CXmlVariant& value);
