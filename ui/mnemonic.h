// The keyboard mnemonic of a control text: the letter after a single "&"
// ("C&ustom" is reached with Alt+U); "&&" shows one "&". Windows flavour
// and native alike (pure text).
#pragma once

#include "core/str.h"

namespace cc::win {

// The text as a place without mnemonics must show it: every single "&"
// dropped, "&&" made one "&" ("C&ustom" -> "Custom", "R&&D" -> "R&D").
// A null text stays null.
Str StripMnemonic(const Str& text);

}  // namespace cc::win
