// Small valid program images of both flavours, made in memory: the seeds
// from which the PE reader's fuzz target starts (so its time goes past the
// header checks), and fixtures where a test needs no real program.
#pragma once

#include <cstdint>
#include <vector>

namespace pe {

// A PE32 (`bits` 32, i386) or PE32+ (64, x86-64) image with a code section
// holding the entry point, an empty resource directory in ".rsrc" and a
// relocation block in ".reloc", in the layout the linker gives.
std::vector<uint8_t> MakeSeedImage(int bits);

}  // namespace pe
