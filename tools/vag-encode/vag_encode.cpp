// VAG ADPCM encoder: for each block, every predictor and shift is tried
// against the decoder's own arithmetic and the smallest squared error wins.
#include "tools/vag-encode/vag_encode.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr i32 kCoef[5][2] = {{0, 0}, {60, 0}, {115, 52}, {98, 55}, {122, 60}};

// Result of one predictor and shift pair: the summed squared error, the nibbles, and the decoded
// history to carry on if this pair wins.
struct trial {
  u64 error = 0;
  i32 h1 = 0;
  i32 h2 = 0;
  u8 nibbles[VAG_BLOCK_SAMPLES] = {};
};

// Predicts from decoded output, not from the input samples, so the history stays equal to the
// decoder's and rounding errors are counted as they build up.
trial try_block(const i16* x, i32 h1, i32 h2, i32 predictor, i32 shift) {
  trial t;
  const i32 c0 = kCoef[predictor][0];
  const i32 c1 = kCoef[predictor][1];
  // One nibble unit after the decoder's shift: 16 at shift 8, 1 at shift 12. A shift above 12
  // would make this shift count negative.
  const i32 step = 1 << (12 - shift);
  for (size_t i = 0; i < VAG_BLOCK_SAMPLES; ++i) {
    const i32 pred = (c0 * h1 - c1 * h2) >> 6;
    const i32 d = x[i] - pred;
    // Round to the nearest multiple of step.
    i32 q = d >= 0 ? (d + step / 2) / step : -((-d + step / 2) / step);
    // With step 16, a difference of 40 gives 48 / 16 = 3 and decodes to 48; -40 gives -3, stored
    // as 13. Differences beyond -8 to 7 steps saturate and show up as error.
    q = std::clamp(q, -8, 7);
    i32 s = ((q * 4096) >> shift) + pred;
    s = std::clamp(s, -32768, 32767);
    const i64 e = static_cast<i64>(s) - x[i];
    t.error += static_cast<u64>(e * e);
    t.nibbles[i] = static_cast<u8>(q & 0xF);
    h2 = h1;
    h1 = s;
  }
  t.h1 = h1;
  t.h2 = h2;
  return t;
}

void put_be32(u8* p, u32 v) {
  p[0] = static_cast<u8>(v >> 24);
  p[1] = static_cast<u8>(v >> 16);
  p[2] = static_cast<u8>(v >> 8);
  p[3] = static_cast<u8>(v);
}

}  // namespace

void vag_encode_block(const i16* x, i32& hist1, i32& hist2, u8* block) {
  trial best;
  best.error = std::numeric_limits<u64>::max();
  i32 best_p = 0;
  i32 best_s = 0;
  for (i32 p = 0; p < 5; ++p) {
    for (i32 s = 0; s <= 12; ++s) {
      trial t = try_block(x, hist1, hist2, p, s);
      // The strict comparison keeps the lowest predictor and shift on a tie, so silence with zero
      // history encodes as all zero bytes.
      if (t.error < best.error) {
        best = t;
        best_p = p;
        best_s = s;
      }
    }
  }
  block[0] = static_cast<u8>((best_p << 4) | best_s);
  block[1] = 0;
  for (size_t i = 0; i < VAG_BLOCK_SAMPLES / 2; ++i)
    block[2 + i] = static_cast<u8>(best.nibbles[2 * i] | (best.nibbles[2 * i + 1] << 4));
  hist1 = best.h1;
  hist2 = best.h2;
}

bool vag_encode(const i16* samples, size_t count, const vag_encode_options& options, std::vector<u8>& out) {
  // Rounds up, so 29 samples take two blocks; an empty input still gets one silent block.
  const size_t blocks = std::max<size_t>((count + VAG_BLOCK_SAMPLES - 1) / VAG_BLOCK_SAMPLES, 1);
  const bool loop = options.loop_start >= 0;
  size_t loop_block = 0;
  if (loop) {
    // Both loop checks run before out is resized, which keeps it unchanged on failure.
    if (static_cast<size_t>(options.loop_start) >= std::max<size_t>(count, 1)) return false;
    loop_block = static_cast<size_t>(options.loop_start) / VAG_BLOCK_SAMPLES;
    if (blocks > 1 && loop_block == blocks - 1) return false;
  }
  const size_t base = out.size();
  out.resize(base + (blocks + (!loop && options.end_block ? 1 : 0)) * VAG_BLOCK_BYTES, 0);
  i32 h1 = 0;
  i32 h2 = 0;
  for (size_t b = 0; b < blocks; ++b) {
    i16 x[VAG_BLOCK_SAMPLES] = {};
    const size_t first = b * VAG_BLOCK_SAMPLES;
    const size_t n = std::min(VAG_BLOCK_SAMPLES, count > first ? count - first : 0);
    // The guard avoids passing memcpy a null pointer when there are no samples.
    if (n) std::memcpy(x, samples + first, n * sizeof(i16));
    u8* block = out.data() + base + b * VAG_BLOCK_BYTES;
    // Blocks must be encoded in order, since h1 and h2 carry over. The flags are set afterwards
    // because this call clears byte 1.
    vag_encode_block(x, h1, h2, block);
    if (loop && b == blocks - 1)
      block[1] = VAG_FLAG_LOOP_END;
    else if (loop && b == loop_block)
      block[1] = VAG_FLAG_LOOP_START;
  }
  // The resize already zeroed this extra block, so only its flag byte is written.
  if (!loop && options.end_block) out[base + blocks * VAG_BLOCK_BYTES + 1] = VAG_FLAG_END;
  return true;
}

void vag_append_header(std::vector<u8>& out, u32 data_size, u32 sample_rate) {
  const size_t base = out.size();
  out.resize(base + VAG_HEADER_BYTES, 0);
  put_be32(out.data() + base + 12, data_size);
  put_be32(out.data() + base + 16, sample_rate);
}
