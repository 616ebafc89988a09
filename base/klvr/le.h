#pragma once
// Little-endian loads and stores of guest and file data through memcpy:
// never cast a byte pointer to a wider type.
#include <cstring>

#include "klvr/types.h"

namespace klvr {

inline u16 load_le16(const void* p) {
  u8 b[2];
  std::memcpy(b, p, 2);
  return static_cast<u16>(b[0] | (b[1] << 8));
}
inline u32 load_le32(const void* p) {
  u8 b[4];
  std::memcpy(b, p, 4);
  return static_cast<u32>(b[0]) | (static_cast<u32>(b[1]) << 8) | (static_cast<u32>(b[2]) << 16) |
         (static_cast<u32>(b[3]) << 24);
}
inline void store_le16(void* p, u16 v) {
  u8 b[2] = {static_cast<u8>(v), static_cast<u8>(v >> 8)};
  std::memcpy(p, b, 2);
}
inline void store_le32(void* p, u32 v) {
  u8 b[4] = {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16), static_cast<u8>(v >> 24)};
  std::memcpy(p, b, 4);
}

}  // namespace klvr
