#pragma once
// Where the XML layer shows its save errors. The application installs the
// message-box sink at start-up; without one the text goes to the error stream.
using XmlErrorSink = void (*)(const wchar_t* text);

void SetXmlErrorSink(XmlErrorSink sink);
void ReportXmlError(const wchar_t* text);
