// VAG ADPCM decoding of a voice's sample, block by block, with the loop and
// end flags of the blocks.
#include <algorithm>
#include <cstring>

#include "audio/sas.h"
#include "audio/sas_private.h"

namespace {

constexpr i32 kCoef[5][2] = {{0, 0}, {60, 0}, {115, 52}, {98, 55}, {122, 60}};

constexpr u8 kFlagLoopEnd = 3;
constexpr u8 kFlagLoopStart = 6;
constexpr u8 kFlagEnd = 7;

// One sample: the shifted nibble plus the prediction from the two samples
// before, kept within 16 bits. Computed as (c0 * h1 + rest) >> 6 with rest =
// nibble * 64 - c1 * h2, the same value as nibble + ((c0 * h1 - c1 * h2) >> 6)
// because nibble * 64 is a multiple of 64; so only the product with h1 and
// one addition wait for the sample before, and the clamp is a branch that
// ordinary audio does not take.
inline i32 vag_sample(i32 c0, i32 h1, i32 rest) {
  const i32 s = (c0 * h1 + rest) >> 6;
  if (__builtin_expect(static_cast<u32>(s + 32768) > 0xFFFFu, 0)) return s < 0 ? -32768 : 32767;
  return s;
}

}  // namespace

void vag_decode_block(const u8* block, i16* out, i32& hist1, i32& hist2) {
  const u32 predictor = block[0] >> 4;
  const u32 shift = block[0] & 0xF;
  const i32 c0 = predictor < 5 ? kCoef[predictor][0] : 0;
  const i32 c1 = predictor < 5 ? kCoef[predictor][1] : 0;
  i32 h1 = hist1;
  i32 h2 = hist2;
  for (i32 i = 0; i < 14; ++i) {
    const u32 byte = block[2 + i];
    // Low nibble first; each sign-extended into the top bits of 16.
    const i32 lo = (static_cast<i32>(byte << 28) >> 16) >> shift;
    const i32 hi = (static_cast<i32>((byte >> 4) << 28) >> 16) >> shift;
    i32 s = vag_sample(c0, h1, lo * 64 - c1 * h2);
    h2 = h1;
    h1 = s;
    out[2 * i] = static_cast<i16>(s);
    s = vag_sample(c0, h1, hi * 64 - c1 * h2);
    h2 = h1;
    h1 = s;
    out[2 * i + 1] = static_cast<i16>(s);
  }
  hist1 = h1;
  hist2 = h2;
}

void VagDecoder::start(const u8* data, u32 size, bool loop) {
  m_pStart = data;
  m_pBlock = data;
  m_nSample_Curr = SCE_SAS_DECODER_VAG_BLOCK_SAMPLES;
  m_nBlock = -1;
  m_nHist1 = 0;
  m_nHist2 = 0;
  m_nLoopStart = -1;
  m_nBlockCount = data ? static_cast<i32>(size / SCE_SAS_VAG_BLOCK_BYTES) : 0;
  m_bLoop = loop;
  m_bEnd = false;
  m_bLoopPending = false;
}

// Moves to the next block and decodes it into target (m_samples, or the
// caller's buffer when the whole block goes there). False when the data has
// ended (block count reached, or an end block, which does not play).
bool VagDecoder::next_block(i16* target) {
  if (m_bLoopPending) {
    // A loop end without a recorded loop start goes back to the first block.
    const i32 loop_block = m_nLoopStart >= 0 ? m_nLoopStart : 0;
    m_pBlock = m_pStart + static_cast<size_t>(loop_block) * SCE_SAS_VAG_BLOCK_BYTES;
    m_nBlock = loop_block;
    m_bLoopPending = false;
  } else {
    m_nBlock += 1;
  }
  if (m_nBlock >= m_nBlockCount) {
    m_nBlock = m_nBlockCount - 1;
    m_bEnd = true;
    return false;
  }
  const u8 flags = m_pBlock[1];
  if (flags == kFlagLoopEnd && m_bLoop) m_bLoopPending = true;
  if (flags == kFlagLoopStart) m_nLoopStart = m_nBlock;
  if (flags == kFlagEnd) {
    m_bEnd = true;
    return false;
  }
  vag_decode_block(m_pBlock, target, m_nHist1, m_nHist2);
  m_nSample_Curr = target == m_samples ? 0 : SCE_SAS_DECODER_VAG_BLOCK_SAMPLES;
  m_pBlock += SCE_SAS_VAG_BLOCK_BYTES;
  return true;
}

void VagDecoder::decode(i16* dst, i32 n) {
  if (m_nSample_Curr > SCE_SAS_DECODER_VAG_BLOCK_SAMPLES || m_nSample_Curr < 0) {
    sas_assert_fail("m_nSample_Curr <= SCE_SAS_DECODER_VAG_BLOCK_SAMPLES", "Invalid current Sample.");
    m_nSample_Curr = SCE_SAS_DECODER_VAG_BLOCK_SAMPLES;
  }
  i32 written = 0;
  while (written < n) {
    if (m_nSample_Curr < SCE_SAS_DECODER_VAG_BLOCK_SAMPLES) {
      const i32 c = std::min(SCE_SAS_DECODER_VAG_BLOCK_SAMPLES - m_nSample_Curr, n - written);
      std::memcpy(dst + written, m_samples + m_nSample_Curr, static_cast<size_t>(c) * sizeof(i16));
      m_nSample_Curr += c;
      written += c;
      continue;
    }
    if (m_bEnd) break;
    // A whole block that goes to dst is decoded there directly.
    const bool whole = n - written >= SCE_SAS_DECODER_VAG_BLOCK_SAMPLES;
    if (!next_block(whole ? dst + written : m_samples)) break;
    if (whole) written += SCE_SAS_DECODER_VAG_BLOCK_SAMPLES;
  }
  if (written < n) std::memset(dst + written, 0, static_cast<size_t>(n - written) * sizeof(i16));
}
