#include "ui/mnemonic.h"

#include <string>

namespace cc::win {

Str StripMnemonic(const Str& text) {
  if (text.IsNull()) return text;
  std::u16string_view in = text.View();
  std::u16string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != u'&') {
      out += in[i];
      continue;
    }
    // "&&" is a literal "&"; a single one only marks the next letter.
    if (i + 1 < in.size() && in[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return Str(out);
}

}  // namespace cc::win
