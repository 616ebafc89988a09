// The 32-bit name hash: MurmurHash3 (x86_32) of a private copy of the key.
#include "gui/nk_internal.h"

#include <stdlib.h>

// Hashes a key in four-byte blocks, then the one to three bytes left over, then a final mix that
// includes the length; a null or empty key and a failed allocation all give 0.
static nk_uint nk_rotl32(nk_uint x, int r) { return (x << r) | (x >> (32 - r)); }

nk_hash nk_murmur_hash(const void* key, int len, nk_hash seed) {
  if (!key || len <= 0) return 0;
  unsigned char* data = (unsigned char*)malloc((size_t)len);
  if (!data) return 0;
  memcpy(data, key, (size_t)len);

  const nk_uint c1 = 0xcc9e2d51u, c2 = 0x1b873593u;
  nk_uint h = seed;
  const int nblocks = len / 4;
  for (int i = 0; i < nblocks; ++i) {
    const unsigned char* p = data + 4 * i;
    // Built byte by byte, low byte first, so the hash is the same on every byte order.
    nk_uint k = (nk_uint)p[0] | ((nk_uint)p[1] << 8) | ((nk_uint)p[2] << 16) | ((nk_uint)p[3] << 24);
    k *= c1;
    k = nk_rotl32(k, 15);
    k *= c2;
    h ^= k;
    h = nk_rotl32(h, 13);
    h = h * 5 + 0xe6546b64u;
  }
  const unsigned char* tail = data + 4 * nblocks;
  nk_uint k = 0;
  // For length 7 the tail is bytes 4 to 6.
  switch (len & 3) {
    case 3: k ^= (nk_uint)tail[2] << 16; [[fallthrough]];
    case 2: k ^= (nk_uint)tail[1] << 8; [[fallthrough]];
    case 1:
      k ^= tail[0];
      k *= c1;
      k = nk_rotl32(k, 15);
      k *= c2;
      h ^= k;
  }
  free(data);

  h ^= (nk_uint)len;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}
