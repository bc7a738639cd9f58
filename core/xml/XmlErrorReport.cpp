/*
 * Keeps two process-wide callbacks in atomics. Each report loads its pointer once, so the null
 * check and the call use the same value even if another thread replaces it.
 */
#include "core/xml/XmlErrorReport.h"

#include <atomic>
#include <cstdio>

#include "platform/os/text/text.h"

static std::atomic<XmlErrorSink> g_sink{nullptr};

void SetXmlErrorSink(XmlErrorSink sink) { g_sink = sink; }

void ReportXmlError(const wchar_t* text) {
  if (XmlErrorSink sink = g_sink.load()) {
    sink(text);
    return;
  }
  std::fprintf(stderr, "%s\n", plat::WideToUtf8(text).c_str());
}

static std::atomic<XmlSaveFailedHook> g_saveFailed{nullptr};

void SetXmlSaveFailedHook(XmlSaveFailedHook hook) { g_saveFailed = hook; }

void ReportXmlSaveFailed(const std::wstring& path) {
  if (XmlSaveFailedHook hook = g_saveFailed.load()) hook(path);
}
