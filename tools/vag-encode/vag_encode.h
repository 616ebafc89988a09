#pragma once
// VAG ADPCM encoder: mono signed 16-bit samples into 16-byte blocks (byte 0
// predictor in the high nibble and shift in the low nibble, byte 1 flags,
// then 28 four-bit samples, low nibble first), as the voice synthesizer
// decodes them:
//   s = ((nibble << 12) >> shift) + ((c0 * h1 - c1 * h2) >> 6), limited to
//   16 bits, with (c0, c1) = (0, 0), (60, 0), (115, 52), (98, 55), (122, 60).
// Block flags: 6 loop start, 3 loop end, 7 end of data (does not play).
#include <cstddef>
#include <vector>

#include "klvr/types.h"

inline constexpr u8 VAG_FLAG_LOOP_END = 3;
inline constexpr u8 VAG_FLAG_LOOP_START = 6;
inline constexpr u8 VAG_FLAG_END = 7;
inline constexpr size_t VAG_BLOCK_BYTES = 16;
inline constexpr size_t VAG_BLOCK_SAMPLES = 28;
inline constexpr size_t VAG_HEADER_BYTES = 48;

struct vag_encode_options {
  // Sample index where the loop starts (the loop starts at the beginning of
  // the block that holds it and ends after the last block); -1: no loop.
  long loop_start = -1;
  // Append a silent end block (flags 7) to a sample that does not loop.
  bool end_block = true;
};

// Appends the blocks of the samples to out (the last data block padded with
// zeros). False (and nothing appended) when the loop start lies outside the
// samples, or in the last block of a sample of several blocks (one block
// cannot carry both loop flags).
bool vag_encode(const i16* samples, size_t count, const vag_encode_options& options, std::vector<u8>& out);

// Encodes one block of 28 samples with the best predictor and shift for the
// two history samples, which it updates. Returns the block with flags 0.
void vag_encode_block(const i16* samples28, i32& hist1, i32& hist2, u8* block16);

// Appends the 48-byte header: big-endian data size at +12 and sample rate
// at +16, the rest zero. The sample data follows it.
void vag_append_header(std::vector<u8>& out, u32 data_size, u32 sample_rate);
