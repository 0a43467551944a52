// SHA-256 (FIPS 180-4): the fingerprint that ties an uninstall record to
// the installed-programs entry written beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cc {

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace cc
