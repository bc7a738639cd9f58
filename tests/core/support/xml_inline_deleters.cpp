/*
 * Tries the TinyXML kind casts in turn, so that each delete names the concrete class; other kinds,
 * such as elements, reach the plain delete.
 */
#include "tests/core/support/xml_inline_deleters.h"

#include <tinyxml.h>

void DeleteXmlNodeByKind(TiXmlNode* node) {
  if (TiXmlDocument* d = node->ToDocument()) delete d;
  else if (TiXmlDeclaration* d = node->ToDeclaration()) delete d;
  else if (TiXmlComment* c = node->ToComment()) delete c;
  else if (TiXmlText* t = node->ToText()) delete t;
  else if (TiXmlUnknown* u = node->ToUnknown()) delete u;
  else delete node;
}
