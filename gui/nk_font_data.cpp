// The compressed and text-encoded form of the built-in font data: the
// Base85-style text decoder and the decompressor. Tokens after the 12-byte
// header: a tag below 0x80 is a run of tag + 1 literal bytes; any other tag
// copies (tag & 0x7F) + 3 bytes from distance d + 1 back, d in the next two
// bytes, low byte first. Every token is checked against both buffers.
#include "gui/nk_internal.h"

enum { NK_PACK_HEADER = 12 };

nk_size nk_decompress_length(const unsigned char* in, nk_size size) {
  if (!in || size < NK_PACK_HEADER) return 0;
  if (in[0] != 0x57 || in[1] != 0xBC || in[2] || in[3] || in[4] || in[5] || in[6] || in[7]) return 0;
  return ((nk_size)in[8] << 24) | ((nk_size)in[9] << 16) | ((nk_size)in[10] << 8) | (nk_size)in[11];
}

nk_size nk_decompress(unsigned char* out, nk_size out_size, const unsigned char* in, nk_size in_size) {
  nk_size want = nk_decompress_length(in, in_size);
  if (!out || !want || want > out_size) return 0;
  nk_size ip = NK_PACK_HEADER, op = 0;
  while (op < want) {
    if (ip >= in_size) return 0;
    unsigned tag = in[ip++];
    if (tag < 0x80) {
      nk_size n = (nk_size)tag + 1;
      if (n > in_size - ip || n > want - op) return 0;
      memcpy(out + op, in + ip, (size_t)n);
      ip += n;
      op += n;
    } else {
      nk_size n = (nk_size)(tag & 0x7F) + 3;
      if (in_size - ip < 2) return 0;
      nk_size d = ((nk_size)in[ip] | ((nk_size)in[ip + 1] << 8)) + 1;
      ip += 2;
      if (d > op || n > want - op) return 0;
      for (nk_size i = 0; i < n; ++i, ++op) out[op] = out[op - d];  // overlapping copies repeat
    }
  }
  // At most the three bytes that pad the text encoding to whole words follow.
  return in_size - ip <= 3 ? want : 0;
}

static unsigned nk_decode_85_byte(char c) {
  unsigned u = (unsigned char)c;
  return u >= '\\' ? u - 36 : u - 35;
}

nk_size nk_decode_85(unsigned char* dst, nk_size dst_size, const char* src) {
  if (!dst || !src) return 0;
  nk_size n = 0;
  while (src[0] && src[1] && src[2] && src[3] && src[4]) {
    for (int i = 0; i < 5; ++i)
      if ((unsigned char)src[i] < 35 || (unsigned char)src[i] == '\\' || (unsigned char)src[i] > 126)
        return 0;
    nk_uint tmp = nk_decode_85_byte(src[0]) +
                  85 * (nk_decode_85_byte(src[1]) +
                        85 * (nk_decode_85_byte(src[2]) +
                              85 * (nk_decode_85_byte(src[3]) + 85 * nk_decode_85_byte(src[4]))));
    if (n + 4 > dst_size) return 0;
    dst[n + 0] = (unsigned char)(tmp & 0xFF);
    dst[n + 1] = (unsigned char)((tmp >> 8) & 0xFF);
    dst[n + 2] = (unsigned char)((tmp >> 16) & 0xFF);
    dst[n + 3] = (unsigned char)((tmp >> 24) & 0xFF);
    src += 5;
    n += 4;
  }
  return n;
}
