#include "tools/pe_seed_images.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/pe_image.h"
#include "tools/pe_resources.h"

namespace {

// The fuzz target's seeds must get past every header check, and through a
// whole resource rewrite, or the fuzzer's time goes to the first few bytes.
TEST(PeSeedImagesTest, SeedsAreImagesThePackerAccepts) {
  for (int bits : {32, 64}) {
    SCOPED_TRACE(bits);
    const std::vector<uint8_t> image = pe::MakeSeedImage(bits);
    pe::Image parsed;
    std::string error;
    ASSERT_TRUE(pe::ParseImage(image, &parsed, &error)) << error;
    EXPECT_EQ(parsed.bits, bits);
    EXPECT_EQ(PeImageBits(image), bits);
    std::vector<uint8_t> packed;
    const std::vector<uint8_t> payload = {'P', 'K', 3, 4};
    ASSERT_TRUE(SetResource(image, u"BIN", 2, payload, &packed, &error)) << error;
    std::vector<uint8_t> back;
    ASSERT_TRUE(GetResource(packed, u"BIN", 2, &back, &error)) << error;
    EXPECT_EQ(back, payload);
  }
}

}  // namespace
