// VAG ADPCM blocks against samples worked out by hand, and the decoder's
// walk over loop and end flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "audio/sas.h"
#include "audio_test_util.h"
#include "tools/vag-encode/vag_encode.h"

namespace {

struct BlockCase {
  const char* name;
  int predictor, shift;
  i32 h1, h2;
  std::vector<int> nibbles;
  std::vector<i16> expected;  // the first samples of the block
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// s = ((nibble << 12) >> shift) + ((c0 * h1 - c1 * h2) >> 6), limited.
const BlockCase kBlockCases[] = {
    {"shift12_is_the_nibble", 0, 12, 0, 0, {0, 1, 7, -8, -1}, {0, 1, 7, -8, -1}},
    {"shift0_scales_by_4096", 0, 0, 0, 0, {1, 7, -8, -1}, {4096, 28672, -32768, -4096}},
    // 60 * 1000 / 64 = 937.5 -> 937; 60 * 937 / 64 = 878.4 -> 878; -> 823.
    {"predictor1", 1, 12, 1000, 0, {0, 0, 0}, {937, 878, 823}},
    // The shift floors: -60000 / 64 = -937.5 -> -938.
    {"predictor1_negative_floors", 1, 12, -1000, 0, {0, 0}, {-938, -880}},
    // (115 * 1000 - 52 * 500) / 64 = 1390.6; (115 * 1390 - 52 * 1000) / 64 = 1685.2.
    {"predictor2", 2, 12, 1000, 500, {0, 0}, {1390, 1685}},
    // (98 * 1000 - 55 * 500) / 64 = 1101.6; (98 * 1101 - 55 * 1000) / 64 = 826.4.
    {"predictor3", 3, 12, 1000, 500, {0, 0}, {1101, 826}},
    // (122 * 1000 - 60 * 500) / 64 = 1437.5; (122 * 1437 - 60 * 1000) / 64 = 1801.8.
    {"predictor4", 4, 12, 1000, 500, {0, 0}, {1437, 1801}},
    // 768 + (115 * 100 + 52 * 50) / 64 = 768 + 220; -512 + (113620 - 5200) / 64 = -512 + 1694.
    {"predictor2_shift4", 2, 4, 100, -50, {3, -2}, {988, 1182}},
    // 28672 + 122 * 32767 / 64 is far above the range.
    {"clamps_high", 4, 0, 32767, 0, {7}, {32767}},
    {"clamps_low", 1, 0, -32768, 0, {-8}, {-32768}},
    // No coefficients for predictor 5 and up: plain nibbles.
    {"predictor_above_4_has_no_prediction", 5, 12, 1000, 500, {3}, {3}},
};

class VagBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(VagBlock, DecodesAsWorkedByHand) {
  const BlockCase& c = GetParam();
  std::array<u8, 16> b = vag_block(c.predictor, c.shift, 0);
  for (size_t i = 0; i < c.nibbles.size(); ++i) {
    const u8 v = static_cast<u8>(c.nibbles[i] & 0xF);
    b[2 + i / 2] |= static_cast<u8>((i & 1) ? (v << 4) : v);
  }
  i16 out[28];
  i32 h1 = c.h1, h2 = c.h2;
  vag_decode_block(b.data(), out, h1, h2);
  for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(out[i], c.expected[i]) << "sample " << i;
  // The histories are the last two samples of the block.
  EXPECT_EQ(h1, out[27]);
  EXPECT_EQ(h2, out[26]);
}

INSTANTIATE_TEST_SUITE_P(Cases, VagBlock, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The decoder against the formula as written, sample by sample, over random
// blocks of every predictor and shift byte, from histories that include the
// extremes (where the clamp is taken).
TEST(VagBlockFormula, MatchesOnRandomBlocks) {
  static constexpr i32 kCoef[5][2] = {{0, 0}, {60, 0}, {115, 52}, {98, 55}, {122, 60}};
  u32 seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  const i32 starts[] = {0, 1, -1, 32767, -32768, 20000, -20000};
  for (int n = 0; n < 20000; ++n) {
    u8 b[16];
    for (u8& x : b) x = static_cast<u8>(next());
    i32 h1 = starts[n % 7], h2 = starts[(n / 7) % 7];
    i32 r1 = h1, r2 = h2;
    i16 out[28];
    vag_decode_block(b, out, h1, h2);
    const u32 p = b[0] >> 4, shift = b[0] & 15;
    const i32 c0 = p < 5 ? kCoef[p][0] : 0, c1 = p < 5 ? kCoef[p][1] : 0;
    for (int i = 0; i < 28; ++i) {
      const i32 nibble = (b[2 + i / 2] >> (4 * (i & 1))) & 15;
      const i32 v = ((nibble >= 8 ? nibble - 16 : nibble) * 4096) >> shift;
      const i32 s = std::clamp(v + ((c0 * r1 - c1 * r2) >> 6), -32768, 32767);
      r2 = r1;
      r1 = s;
      ASSERT_EQ(out[i], s) << "block " << n << " sample " << i;
    }
    EXPECT_EQ(h1, r1);
    EXPECT_EQ(h2, r2);
  }
}

// Blocks of constant samples equal to their number (shift 12) make the walk
// visible: decode and list which block each group of 28 came from.
std::vector<int> walk(const std::vector<u8>& data, bool loop, int samples, VagDecoder& d) {
  d.start(data.data(), static_cast<u32>(data.size()), loop);
  std::vector<i16> out(static_cast<size_t>(samples));
  d.decode(out.data(), samples);
  std::vector<int> blocks;
  for (int i = 0; i < samples; i += 28) blocks.push_back(out[static_cast<size_t>(i)]);
  return blocks;
}

struct WalkCase {
  const char* name;
  std::vector<int> flags;  // per block; block n holds samples of value n + 1
  bool loop;
  std::vector<int> played;  // value of each group of 28 (0 = silence)
  bool ended;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

const WalkCase kWalkCases[] = {
    {"loop_plays_start_to_end_then_repeats", {0, 6, 0, 3}, true, {1, 2, 3, 4, 2, 3, 4, 2}, false},
    {"loop_flag_clear_ignores_loop_end", {0, 6, 0, 3}, false, {1, 2, 3, 4, 0, 0, 0, 0}, true},
    {"end_block_does_not_play", {0, 0, 7, 0}, false, {1, 2, 0, 0, 0, 0, 0, 0}, true},
    {"end_in_first_block_is_silent", {7, 0}, false, {0, 0, 0, 0, 0, 0, 0, 0}, true},
    {"loop_end_without_start_goes_to_block_0", {0, 0, 3}, true, {1, 2, 3, 1, 2, 3, 1, 2}, false},
    {"loop_start_in_block_0", {6, 0, 3}, true, {1, 2, 3, 1, 2, 3, 1, 2}, false},
};

class VagWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(VagWalk, FollowsTheFlags) {
  const WalkCase& c = GetParam();
  std::vector<u8> data;
  for (size_t i = 0; i < c.flags.size(); ++i) {
    auto b = vag_const_block(static_cast<int>(i) + 1, 12, c.flags[i]);
    data.insert(data.end(), b.begin(), b.end());
  }
  VagDecoder d;
  EXPECT_EQ(walk(data, c.loop, 28 * 8, d), c.played);
  EXPECT_EQ(d.m_bEnd, c.ended);
  if (c.ended) {
    EXPECT_TRUE(d.used_up());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, VagWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VagDecoder, DecodesAcrossBlocksInPieces) {
  // Partial reads continue inside a block and across the block boundary.
  const std::vector<u8> data = vag_join({vag_const_block(1, 12, 0), vag_const_block(2, 12, 0)});
  VagDecoder d;
  d.start(data.data(), static_cast<u32>(data.size()), false);
  i16 a[20], b[20], c[30];
  d.decode(a, 20);
  d.decode(b, 20);
  d.decode(c, 30);
  EXPECT_EQ(a[19], 1);
  EXPECT_EQ(b[7], 1);
  EXPECT_EQ(b[8], 2);
  EXPECT_EQ(c[15], 2);
  EXPECT_EQ(c[16], 0);
  EXPECT_TRUE(d.m_bEnd);
}

TEST(VagEncoder, RoundTripsThroughTheDecoder) {
  // A sine and a loud square: the encoder's best choice per block decodes
  // close to the input.
  std::vector<i16> in(28 * 40);
  for (size_t i = 0; i < in.size(); ++i) {
    const double t = static_cast<double>(i);
    in[i] = i < 28 * 20 ? static_cast<i16>(12000.0 * std::sin(t * 0.07))
                        : static_cast<i16>(((i / 50) & 1) ? 30000 : -30000);
  }
  std::vector<u8> vag;
  ASSERT_TRUE(vag_encode(in.data(), in.size(), {}, vag));
  ASSERT_EQ(vag.size(), (40u + 1u) * 16u);  // data blocks and the end block
  EXPECT_EQ(vag[40 * 16 + 1], VAG_FLAG_END);

  VagDecoder d;
  d.start(vag.data(), static_cast<u32>(vag.size()), false);
  std::vector<i16> out(in.size() + 28);
  d.decode(out.data(), static_cast<i32>(out.size()));
  double err = 0, sig = 0;
  for (size_t i = 0; i < 28 * 20; ++i) {
    err += (out[i] - in[i]) * double(out[i] - in[i]);
    sig += in[i] * double(in[i]);
  }
  EXPECT_LT(err / sig, 1e-4) << "sine signal-to-noise below 40 dB";
  for (size_t i = 28 * 20; i < in.size(); ++i) EXPECT_NEAR(out[i], in[i], 6000) << i;
  for (size_t i = in.size(); i < out.size(); ++i) EXPECT_EQ(out[i], 0);
  EXPECT_TRUE(d.m_bEnd);
}

TEST(VagEncoder, MarksLoopsAndRefusesLoopsThatDoNotFit) {
  std::vector<i16> in(28 * 4, 100);
  std::vector<u8> vag;
  vag_encode_options loop;
  loop.loop_start = 30;  // inside block 1
  ASSERT_TRUE(vag_encode(in.data(), in.size(), loop, vag));
  ASSERT_EQ(vag.size(), 4u * 16u);  // no end block on a loop
  EXPECT_EQ(vag[0 * 16 + 1], 0);
  EXPECT_EQ(vag[1 * 16 + 1], VAG_FLAG_LOOP_START);
  EXPECT_EQ(vag[3 * 16 + 1], VAG_FLAG_LOOP_END);

  std::vector<u8> none;
  loop.loop_start = 28 * 3;  // the last block
  EXPECT_FALSE(vag_encode(in.data(), in.size(), loop, none));
  loop.loop_start = 28 * 4;  // past the end
  EXPECT_FALSE(vag_encode(in.data(), in.size(), loop, none));
  EXPECT_TRUE(none.empty());

  std::vector<u8> header;
  vag_append_header(header, 0x01020304, 48000);
  ASSERT_EQ(header.size(), 48u);
  EXPECT_EQ(header[12], 0x01);
  EXPECT_EQ(header[15], 0x04);
  EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 48000);
}

}  // namespace
