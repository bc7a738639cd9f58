#include "platform/os/text/char_case.h"

#include <locale.h>
#include <wctype.h>

namespace plat {
namespace {

// The process locale may be "C", whose case tables stop at ASCII. Freed at
// exit, and when a driver library that carries this code is unloaded.
struct UnicodeCaseLocale {
  locale_t locale;
  UnicodeCaseLocale() {
    locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!locale) locale = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  }
  ~UnicodeCaseLocale() {
    if (locale) freelocale(locale);
  }
};

locale_t UnicodeLocale() {
  static const UnicodeCaseLocale holder;
  return holder.locale;
}

}  // namespace

wchar_t CharLower(wchar_t c) { return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), UnicodeLocale())); }
wchar_t CharUpper(wchar_t c) { return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), UnicodeLocale())); }

}  // namespace plat
