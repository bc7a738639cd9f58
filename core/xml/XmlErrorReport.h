#pragma once
// Where the XML layer shows its save errors. The application installs the
// message-box sink at start-up; without one the text goes to the error stream.
#include <string>

using XmlErrorSink = void (*)(const wchar_t* text);

void SetXmlErrorSink(XmlErrorSink sink);
void ReportXmlError(const wchar_t* text);

// Called after a save that failed, with the document's path: the driver
// libraries log it and test whether the folder takes files at all.
using XmlSaveFailedHook = void (*)(const std::wstring& path);
void SetXmlSaveFailedHook(XmlSaveFailedHook hook);
void ReportXmlSaveFailed(const std::wstring& path);
