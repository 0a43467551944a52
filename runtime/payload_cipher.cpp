#include "runtime/payload_cipher.h"

#include <array>

#include <zlib.h>

namespace {

// The key schedule's constants, fixed by the ZIP format.
constexpr uint32_t kInitialKey0 = 0x12345678u;
constexpr uint32_t kInitialKey1 = 0x23456789u;
constexpr uint32_t kInitialKey2 = 0x34567890u;
constexpr uint32_t kKey1Multiplier = 134775813u;

// zlib's CRC-32 table with bit 1 set in every entry: the stream byte's
// operand (k2 | 2) read straight from the table (see Decipher). Made once.
const uint32_t* CrcTableBit1() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> withBit1{};
    const z_crc_t* crc = get_crc_table();
    for (size_t n = 0; n < withBit1.size(); ++n) withBit1[n] = static_cast<uint32_t>(crc[n]) | 2;
    return withBit1;
  }();
  return table.data();
}

// Keeps the optimiser from folding a term computed beside the decipher's
// serial chain back into the chain.
inline void KeepApart(uint32_t& value) { asm("" : "+r"(value)); }

// The keys in locals, so the compiler keeps them in registers for a whole
// block: byte stores through `out` could otherwise alias members.
struct Keys {
  uint32_t k0, k1, k2;
  const z_crc_t* table;

  unsigned char StreamByte() const {
    uint32_t temp = (k2 & 0xFFFF) | 2;
    return static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
  }
  void Update(unsigned char plain) {
    k0 = static_cast<uint32_t>(table[(k0 ^ plain) & 0xFF]) ^ (k0 >> 8);
    k1 = (k1 + (k0 & 0xFF)) * kKey1Multiplier + 1;
    k2 = static_cast<uint32_t>(table[(k2 ^ (k1 >> 24)) & 0xFF]) ^ (k2 >> 8);
  }
};

}  // namespace

PayloadCipher::PayloadCipher(std::string_view password)
    : k0_(kInitialKey0), k1_(kInitialKey1), k2_(kInitialKey2) {
  Keys keys{k0_, k1_, k2_, get_crc_table()};
  for (char c : password) keys.Update(static_cast<unsigned char>(c));
  k0_ = keys.k0;
  k1_ = keys.k1;
  k2_ = keys.k2;
}

// Enciphering knows every plain byte beforehand, so the three key updates
// run ahead of each other and the plain loop is fast enough.
void PayloadCipher::Encipher(unsigned char* data, size_t n) {
  Keys keys{k0_, k1_, k2_, get_crc_table()};
  for (size_t i = 0; i < n; ++i) {
    unsigned char plain = data[i];
    data[i] = plain ^ keys.StreamByte();
    keys.Update(plain);
  }
  k0_ = keys.k0;
  k1_ = keys.k1;
  k2_ = keys.k2;
}

// The same steps as Keys, rearranged for the serial chain of deciphering:
// stream byte -> plain byte -> key 0 -> key 1 -> key 2 -> next stream byte.
// Every term that does not wait for the byte just deciphered is computed
// beside the chain:
// - key 0's index: (k0 ^ plain) & 0xFF is ((k0 ^ in) & 0xFF) ^ stream;
// - key 1: (k1 + b) * M + 1 is b * M + (k1 * M + 1);
// - key 2's index: (k2 ^ (k1 >> 24)) & 0xFF is (k1 >> 24) ^ (k2 & 0xFF);
// - the next stream byte's temp, k2 | 2, is (T[index] | 2) ^ ((k2_old >> 8) & ~2),
//   read from a second table instead of waiting for key 2; and bits 8..15 of
//   temp * (temp ^ 1) need only its low 16 bits, so the mask goes.
// About a quarter faster than the plain loop, the same bytes.
void PayloadCipher::Decipher(const unsigned char* in, unsigned char* out, size_t n) {
  const z_crc_t* crc = get_crc_table();
  const uint32_t* crcBit1 = CrcTableBit1();
  uint32_t k0 = k0_, k1 = k1_, k2 = k2_;
  uint32_t temp = k2 | 2;
  uint32_t tempFlipped = temp ^ 1;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t cipher = in[i];
    uint32_t k0Part = (k0 ^ cipher) & 0xFF;
    uint32_t k1Part = k1 * kKey1Multiplier + 1;
    uint32_t k2Low = k2 & 0xFF;
    uint32_t k2High = (k2 >> 8) & ~2u;
    uint32_t k2HighFlipped = k2High ^ 1;
    KeepApart(k0Part);
    KeepApart(k1Part);
    KeepApart(k2Low);
    KeepApart(k2High);
    KeepApart(k2HighFlipped);

    const uint32_t stream = ((temp * tempFlipped) >> 8) & 0xFF;
    out[i] = static_cast<unsigned char>(cipher ^ stream);
    k0 = static_cast<uint32_t>(crc[k0Part ^ stream]) ^ (k0 >> 8);
    k1 = (k0 & 0xFF) * kKey1Multiplier + k1Part;
    const uint32_t index = (k1 >> 24) ^ k2Low;
    k2 = static_cast<uint32_t>(crc[index]) ^ (k2 >> 8);
    temp = crcBit1[index] ^ k2High;
    tempFlipped = crcBit1[index] ^ k2HighFlipped;
  }
  k0_ = k0;
  k1_ = k1;
  k2_ = k2;
}
