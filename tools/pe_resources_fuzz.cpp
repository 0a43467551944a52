// Feeds arbitrary bytes to the resource reader and writer. Besides not
// crashing, a successful rewrite must read back what was written, and
// rewriting its own output with the same data must change nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pe_resources.h"
#include "tools/pe_seed_images.h"

#include <sys/stat.h>

#include <fstream>

// Seeds, written into an empty corpus folder (the last argument) before
// libFuzzer reads it: a small valid image of each flavour, and each with a
// payload resource, so the run starts past the header checks.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (*argc < 2) return 0;
  const std::string corpus = (*argv)[*argc - 1];
  struct stat info;
  if (corpus.empty() || corpus[0] == '-' || stat(corpus.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  static const std::vector<uint8_t> payload = {'P', 'K', 3, 4, 0, 1, 2, 3, 4, 5, 6};
  for (int bits : {32, 64}) {
    const std::vector<uint8_t> image = pe::MakeSeedImage(bits);
    std::vector<uint8_t> packed;
    std::string error;
    SetResource(image, u"BIN", 2, payload, &packed, &error);
    const std::pair<const char*, const std::vector<uint8_t>*> seeds[] = {{"plain", &image}, {"payload", &packed}};
    for (const auto& [kind, bytes] : seeds) {
      const std::string path = corpus + "/seed-pe" + std::to_string(bits) + "-" + kind;
      if (bytes->empty() || stat(path.c_str(), &info) == 0) continue;
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                  static_cast<std::streamsize>(bytes->size()));
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> image(data, data + size);
  static const std::vector<uint8_t> payload = {'P', 'K', 3, 4, 0, 1, 2, 3, 4, 5, 6};
  std::string error;
  PeImageBits(image);
  std::vector<uint8_t> found;
  GetResource(image, u"BIN", 7, &found, &error);
  std::vector<uint8_t> packed;
  if (!SetResource(image, u"BIN", 2, payload, &packed, &error)) return 0;
  std::vector<uint8_t> back;
  if (!GetResource(packed, u"BIN", 2, &back, &error) || back != payload) __builtin_trap();
  std::vector<uint8_t> again;
  if (!SetResource(packed, u"BIN", 2, payload, &again, &error) || again != packed)
    __builtin_trap();
  return 0;
}
