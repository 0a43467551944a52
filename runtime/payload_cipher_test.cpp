#include "runtime/payload_cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Deciphering rearranges the key updates for speed: it must still give the
// bytes of the format's own algorithm, here those of another implementation
// (Python's zipfile) for a fixed password and cipher text.
TEST(PayloadCipherTest, DeciphersAsTheFormatDefines) {
  const unsigned char expected[] = {
      0x4e, 0x15, 0x37, 0x03, 0x9c, 0xba, 0xf8, 0x47, 0x3d, 0xf1, 0xba, 0x4e, 0x6b, 0x0b,
      0x7d, 0xc6, 0xa8, 0xdc, 0x0a, 0x5c, 0x3d, 0xe8, 0x10, 0xe1, 0x48, 0x9c, 0x52, 0x64,
      0x8d, 0xb9, 0x51, 0x13, 0xb1, 0x3f, 0xd7, 0x91, 0x10, 0xe4, 0x8a, 0x3f};
  std::vector<unsigned char> cipher(std::size(expected));
  for (size_t i = 0; i < cipher.size(); ++i) cipher[i] = static_cast<unsigned char>(i * 37 + 11);
  std::vector<unsigned char> plain(cipher.size());
  PayloadCipher(std::string_view("Velmora-7")).Decipher(cipher.data(), plain.data(), plain.size());
  EXPECT_EQ(plain, std::vector<unsigned char>(std::begin(expected), std::end(expected)));
}

// The keys carry over from one call to the next: any split of the text, in
// place or into another buffer, deciphers to what was enciphered in one piece.
TEST(PayloadCipherTest, PiecesOfAnyLengthDecipherLikeTheWhole) {
  std::mt19937 random(7);
  std::vector<unsigned char> plain(5000);
  for (unsigned char& b : plain) b = static_cast<unsigned char>(random());
  std::vector<unsigned char> cipher = plain;
  PayloadCipher("password").Encipher(cipher.data(), cipher.size());

  const std::vector<std::vector<size_t>> splits = {{5000}, {1, 1, 1, 4997}, {3, 64, 1000, 3933}, {0, 2500, 0, 2500}};
  for (bool inPlace : {false, true}) {
    for (const std::vector<size_t>& split : splits) {
      PayloadCipher decipher("password");
      std::vector<unsigned char> in = cipher;
      std::vector<unsigned char> out(in.size());
      unsigned char* target = inPlace ? in.data() : out.data();
      size_t at = 0;
      for (size_t n : split) {
        decipher.Decipher(in.data() + at, target + at, n);
        at += n;
      }
      EXPECT_EQ(inPlace ? in : out, plain) << "in place " << inPlace << ", first piece " << split[0];
    }
  }
}

}  // namespace
