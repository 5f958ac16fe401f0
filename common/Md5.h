// MD5 digests (RFC 1321), for checking that a file arrived whole.
#pragma once

#include <cstddef>
#include <cstdint>

class TMd5 {
 public:
  TMd5();
  void Update(const void* data, size_t size);
  // The digest of everything given; the object is spent afterwards.
  void Final(uint8_t digest[16]);
  // 32 lower-case hexadecimal digits and a terminator.
  static void ToHex(const uint8_t digest[16], char hex[33]);

 private:
  void Transform(const uint8_t block[64]);

  uint32_t m_state[4];
  uint64_t m_bytes = 0;
  uint8_t m_buffer[64];
};
