#pragma once
// The families of ".wpt" files, each reading the lines after the first one
// through the reader the ".wpt" entry opened.
#include <string>

class CTextWpReader;

void ReadGeoLines(CTextWpReader& reader);
void ReadUtmLines(CTextWpReader& reader);
void ReadOziLines(CTextWpReader& reader);
// False when the datum line names neither degrees ('1') nor UTM ('0').
bool ReadCompeGpsLines(CTextWpReader& reader, const std::wstring& firstLine);
