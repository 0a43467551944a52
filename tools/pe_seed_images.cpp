/*
 * Builds a minimal PE32 or PE32+ image in memory, byte by byte. It writes a DOS header that points
 * at the PE signature at 0x80, then the COFF and optional headers, then three sections. Each
 * section gets one file-alignment block of file data after 0x400 bytes of headers, and one
 * section-alignment page of address space. The resource and base-relocation directory entries are
 * pointed at the second and third sections as they are laid out, so the result parses and can take
 * a resource rewrite.
 */
#include "tools/pe_seed_images.h"

#include <cstring>
#include <string>

#include "tools/pe_image.h"

namespace pe {
namespace {

constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kHeadersSize = 0x400;
constexpr uint32_t kPeOffset = 0x80;
constexpr int kDirectoryCount = 16;

struct SeedSection {
  const char* name;
  uint32_t characteristics;
  std::vector<uint8_t> data;
};

}  // namespace

std::vector<uint8_t> MakeSeedImage(int bits) {
  const bool wide = bits == 64;
  // The fixed part of the optional header is 96 bytes for PE32 and 112 for PE32+, plus 8 bytes for
  // each data directory: 96 + 128 = 224 or 112 + 128 = 240.
  const uint16_t optionalSize = static_cast<uint16_t>((wide ? 112 : 96) + 8 * kDirectoryCount);
  // ".text": "ret"; ".rsrc": a directory of no types; ".reloc": one block
  // for the page of ".text" with one padding entry.
  std::vector<uint8_t> reloc(12, 0);
  // Block header: the page RVA is that of ".text" (0x1000), and the block size of 12 covers the
  // 8-byte header and the zero bytes after it.
  Put32(&reloc[0], kSectionAlignment);
  Put32(&reloc[4], 12);
  SeedSection sections[] = {
      {".text", kScnCode | kScnExecute | kScnRead, {0xC3}},
      {".rsrc", kScnInitializedData | kScnRead, std::vector<uint8_t>(16, 0)},
      {".reloc", kScnInitializedData | kScnRead | 0x02000000u, reloc},
  };
  const int count = static_cast<int>(std::size(sections));

  std::vector<uint8_t> image(kHeadersSize, 0);
  image[0] = 'M';
  image[1] = 'Z';
  Put32(&image[0x3C], kPeOffset);
  std::memcpy(&image[kPeOffset], "PE\0\0", 4);
  uint8_t* coff = &image[kPeOffset + 4];
  Put16(coff, wide ? 0x8664 : 0x14C);
  Put16(coff + 2, static_cast<uint16_t>(count));
  Put16(coff + 16, optionalSize);
  Put16(coff + 18, static_cast<uint16_t>(wide ? 0x22 : 0x102));  // executable (large-address / 32-bit)
  uint8_t* opt = coff + 20;
  Put16(opt, wide ? 0x20B : 0x10B);
  Put32(opt + 16, kSectionAlignment);  // entry point: the start of ".text"
  Put32(opt + 20, kSectionAlignment);  // base of code
  if (wide) {
    Put32(opt + 24, 0x40000000);  // image base (low half)
  } else {
    Put32(opt + 28, 0x400000);
  }
  Put32(opt + 32, kSectionAlignment);
  Put32(opt + 36, kFileAlignment);
  Put16(opt + 40, 6);  // operating system version
  Put16(opt + 48, 6);  // subsystem version
  // The headers take page 0 and section i takes page i + 1, so three sections give 0x1000 * 4 =
  // 0x4000.
  Put32(opt + 56, kSectionAlignment * (count + 1));  // size of image
  Put32(opt + 60, kHeadersSize);
  Put16(opt + 68, 2);       // GUI subsystem
  Put16(opt + 70, 0x8140);  // terminal-server aware, NX, dynamic base
  uint8_t* directories = opt + (wide ? 112 : 96);
  // The count of data directories sits in the 4 bytes just before the directory array.
  Put32(directories - 4, kDirectoryCount);

  uint8_t* table = opt + optionalSize;
  for (int i = 0; i < count; ++i) {
    const SeedSection& s = sections[i];
    const uint32_t rva = kSectionAlignment * (i + 1);
    // Each section's file data starts at the current end of the image: 0x400 for the first
    // section, then 0x600 and 0x800.
    const uint32_t raw = static_cast<uint32_t>(image.size());
    uint8_t* header = table + kSectionHeaderSize * i;
    std::memcpy(header, s.name, std::strlen(s.name));
    Put32(header + 8, static_cast<uint32_t>(s.data.size()));
    Put32(header + 12, rva);
    Put32(header + 16, kFileAlignment);
    Put32(header + 20, raw);
    Put32(header + 36, s.characteristics);
    // Growing the vector may reallocate it, which is why the header and directory pointers are
    // taken again after this step.
    image.resize(raw + kFileAlignment, 0);
    std::memcpy(&image[raw], s.data.data(), s.data.size());
    table = &image[kPeOffset + 4 + 20 + optionalSize];  // the vector may have moved
    directories = &image[kPeOffset + 4 + 20 + (wide ? 112 : 96)];
    // Index 1 is ".rsrc" and index 2 is ".reloc", so their RVAs and data sizes fill the resource
    // and base-relocation directory entries.
    if (i == 1) {
      Put32(directories + 8 * kDirResource, rva);
      Put32(directories + 8 * kDirResource + 4, static_cast<uint32_t>(s.data.size()));
    } else if (i == 2) {
      Put32(directories + 8 * kDirBaseReloc, rva);
      Put32(directories + 8 * kDirBaseReloc + 4, static_cast<uint32_t>(s.data.size()));
    }
  }
  return image;
}

}  // namespace pe
