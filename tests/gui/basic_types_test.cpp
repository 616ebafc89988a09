// Value types: UTF-8, the name hash, colours, images; null arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "gui/nk.h"

namespace {

// One row of the decode table. The bytes are a std::string so that a row can hold a NUL byte,
// provided it is built with an explicit length as "nul_byte_is_a_glyph" does; a plain literal
// would stop at the NUL.
struct DecodeCase {
  const char* name;
  std::string bytes;
  int len;  // -1: the whole string
  int consumed;
  nk_rune rune;
};

// Three kinds of bad input are told apart. A whole but illegal sequence is consumed entirely, a
// sequence broken by a wrong byte is consumed only up to that byte, and one cut by the length
// consumes 0. So F0 9F 41 gives 2, which leaves the 0x41 to be decoded as the next glyph.
TEST(Utf8, DecodeTable) {
  const DecodeCase cases[] = {
      {"ascii", "\x41", -1, 1, 0x41},
      {"del", "\x7F", -1, 1, 0x7F},
      {"nul_byte_is_a_glyph", std::string("\0", 1), -1, 1, 0},
      {"two_bytes", "\xC3\xA9", -1, 2, 0xE9},
      {"euro", "\xE2\x82\xAC", -1, 3, 0x20AC},
      {"emoji", "\xF0\x9F\x98\x80", -1, 4, 0x1F600},
      {"max_code_point", "\xF4\x8F\xBF\xBF", -1, 4, 0x10FFFF},
      {"above_max", "\xF4\x90\x80\x80", -1, 4, 0xFFFD},
      {"overlong_zero", "\xC0\x80", -1, 2, 0xFFFD},
      {"overlong_three", "\xE0\x80\xAF", -1, 3, 0xFFFD},
      {"surrogate", "\xED\xA0\x80", -1, 3, 0xFFFD},
      {"lone_continuation", "\x80", -1, 1, 0xFFFD},
      {"f8_lead", "\xF8\x88\x80\x80\x80", -1, 1, 0xFFFD},
      {"cut_by_len", "\xE2\x82\xAC", 2, 0, 0xFFFD},
      {"broken_by_ascii", "\xE2\x41", -1, 1, 0xFFFD},
      {"broken_after_two", "\xF0\x9F\x41", -1, 2, 0xFFFD},
  };
  for (const auto& c : cases) {
    // No row expects 12345, so a call that fails to write the rune is caught.
    nk_rune r = 12345;
    int len = c.len < 0 ? (int)c.bytes.size() : c.len;
    EXPECT_EQ(nk_utf_decode(c.bytes.data(), &r, len), c.consumed) << c.name;
    EXPECT_EQ(r, c.rune) << c.name;
  }
  nk_rune r = 7;
  EXPECT_EQ(nk_utf_decode("a", &r, 0), 0);
  EXPECT_EQ(r, 7u) << "len 0 leaves out untouched";
  EXPECT_EQ(nk_utf_decode(nullptr, &r, 4), 0);
  EXPECT_EQ(nk_utf_decode("a", nullptr, 1), 0);
}

// Values that UTF-8 may not carry, surrogates and those above 0x10FFFF, must come out as the three
// bytes of U+FFFD.
TEST(Utf8, EncodeTable) {
  struct Case {
    const char* name;
    nk_rune rune;
    int capacity;
    std::string bytes;
  } cases[] = {
      {"ascii", 0x41, 4, "\x41"},
      {"two", 0xE9, 4, "\xC3\xA9"},
      {"bmp_top", 0xFFFF, 4, "\xEF\xBF\xBF"},
      {"euro", 0x20AC, 3, "\xE2\x82\xAC"},
      {"emoji", 0x1F600, 4, "\xF0\x9F\x98\x80"},
      {"too_large_is_fffd", 0x110000, 4, "\xEF\xBF\xBD"},
      {"surrogate_is_fffd", 0xDC00, 4, "\xEF\xBF\xBD"},
      {"no_room", 0x20AC, 2, ""},
  };
  for (const auto& c : cases) {
    // The fill makes a write visible even when the call reports that it wrote nothing. The array
    // gets no terminator, so the comparison below builds its string from n rather than from a NUL.
    char out[4] = {'x', 'x', 'x', 'x'};
    int n = nk_utf_encode(c.rune, out, c.capacity);
    EXPECT_EQ(std::string(out, n), c.bytes) << c.name;
    if (n == 0) {
      EXPECT_EQ(out[0], 'x') << c.name << ": nothing written";
    }
  }
  // Every scalar value survives encode then decode.
  for (nk_rune u = 0; u <= 0x10FFFF; u += (u < 0x800 ? 1 : 97)) {
    // Surrogates are not scalar values and encode as U+FFFD, so they could not come back as
    // themselves. The loop takes each value below 0x800, the one and two byte forms, and then
    // steps by 97.
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    char buf[4];
    int n = nk_utf_encode(u, buf, 4);
    nk_rune back = 0;
    // ASSERT ends the test at the first mismatch; EXPECT could print thousands of failures from
    // this loop.
    ASSERT_EQ(nk_utf_decode(buf, &back, n), n);
    ASSERT_EQ(back, u);
  }
}

TEST(Utf8, LenAndAt) {
  const char text[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
  // The terminating NUL is left out because the decoder treats a NUL as a glyph and the count
  // would be one too high. The length is 1 + 2 + 3 + 4 = 10, and the glyphs start at offsets 0, 1,
  // 3 and 6.
  const int len = (int)sizeof(text) - 1;
  EXPECT_EQ(nk_utf_len(text, len), 4);
  EXPECT_EQ(nk_utf_len(text, 0), 0);
  EXPECT_EQ(nk_utf_len(nullptr, 5), 0);
  EXPECT_EQ(nk_utf_len("\x80\x80x", 3), 3) << "invalid bytes count as one-byte glyphs";
  EXPECT_EQ(nk_utf_len(text, len - 1), 3) << "a cut-off sequence is not counted";
  EXPECT_EQ(nk_utf_len("ab\xE2\x82", 4), 2) << "stops at a truncated tail";

  struct Case {
    int index;
    int offset;  // -1: null
    nk_rune rune;
    int glyph_len;
  } cases[] = {{0, 0, 'a', 1},     {1, 1, 0xE9, 2},    {2, 3, 0x20AC, 3},
               {3, 6, 0x1F600, 4}, {4, -1, 0xFFFD, 0}, {-1, -1, 0xFFFD, 0}};
  for (const auto& c : cases) {
    nk_rune r = 0;
    // 99 is no row's expected length, so the rows without a glyph prove that the length is really
    // set to 0 and not just left alone.
    int gl = 99;
    const char* p = nk_utf_at(text, len, c.index, &r, &gl);
    if (c.offset < 0) {
      EXPECT_EQ(p, nullptr) << c.index;
    } else {
      EXPECT_EQ(p, text + c.offset) << c.index;
      EXPECT_EQ(r, c.rune) << c.index;
    }
    EXPECT_EQ(gl, c.glyph_len) << c.index;
  }
  nk_rune r;
  int gl;
  EXPECT_EQ(nk_utf_at(nullptr, 3, 0, &r, &gl), nullptr);
  EXPECT_EQ(nk_utf_at(text, len, 0, nullptr, &gl), nullptr);
  EXPECT_EQ(nk_utf_at("ab\xE2\x82", 4, 2, &r, &gl), nullptr) << "truncated glyph is not there";
}

// MurmurHash3 x86_32 written independently from the published algorithm
// description (byte-wise, no block loop sharing with the library).
uint32_t reference_murmur3(const uint8_t* key, size_t len, uint32_t seed) {
  // Valid for r from 1 to 31; with 0 the right shift would be by 32, which is undefined. The
  // callers pass 15 and 13.
  auto rotl = [](uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
  // Used for the full four-byte blocks and for the tail, which differ only in what happens to h
  // afterwards: a block also rotates h and adds a constant, the tail does not.
  auto mix_k = [&](uint32_t k) {
    k *= 0xcc9e2d51u;
    k = rotl(k, 15);
    return k * 0x1b873593u;
  };
  uint32_t h = seed;
  size_t i = 0;
  for (; i + 4 <= len; i += 4) {
    uint32_t k = 0;
    // Starts with the highest byte so that the first key byte ends up lowest: 01 02 03 04 becomes
    // 0x04030201. Building the word by shifts gives the same result on any host byte order and
    // needs no aligned key.
    for (int b = 3; b >= 0; --b) k = (k << 8) | key[i + b];
    h ^= mix_k(k);
    h = rotl(h, 13) * 5 + 0xe6546b64u;
  }
  uint32_t k = 0;
  // Collects the 0 to 3 bytes left after the blocks in the same byte order. A key of 5 bytes
  // leaves i at 4, and k becomes key[4].
  for (size_t b = len - i; b > 0; --b) k = (k << 8) | key[i + b - 1];
  if (len - i) h ^= mix_k(k);
  // Without the length, keys that differ only in the number of zero bytes in the tail would hash
  // alike, since a tail of zeros leaves k at 0 and mix_k(0) is 0.
  h ^= (uint32_t)len;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  return h ^ (h >> 16);
}

// The reference is checked against known results first, so that it can then be trusted to judge
// the library on keys that have no published value.
TEST(MurmurHash, PublishedVectorsAndReference) {
  struct Case {
    const char* key;
    uint32_t seed;
    uint32_t expected;
  } published[] = {
      {"The quick brown fox jumps over the lazy dog", 0x9747b28cu, 0x2FA826CDu},
      {"Hello, world!", 0x9747b28cu, 0x24884CBAu},
      {"aaaa", 0x9747b28cu, 0x5A97808Au},
      {"a", 0x9747b28cu, 0x7FA09EA6u},
  };
  for (const auto& c : published) {
    int len = (int)strlen(c.key);
    EXPECT_EQ(reference_murmur3((const uint8_t*)c.key, len, c.seed), c.expected) << c.key;
    EXPECT_EQ(nk_murmur_hash(c.key, len, c.seed), c.expected) << c.key;
  }
  // Every tail length and a few seeds against the reference.
  uint8_t data[64];
  // The cast wraps at 256, giving 200, 237, 18 and so on. Bytes of 0x80 and above would expose a
  // library that reads the key as signed char and extends the sign.
  for (int i = 0; i < 64; ++i) data[i] = (uint8_t)(i * 37 + 200);  // high bytes too
  // Starts at 1 because the two differ at length 0: the library gives 0 for each seed, while the
  // reference still runs its final mix on the seed.
  for (int len = 1; len <= 64; ++len)
    for (uint32_t seed : {0u, 2u, 64u, 0xFFFFFFFFu})
      ASSERT_EQ(nk_murmur_hash(data, len, seed), reference_murmur3(data, len, seed)) << len << " " << seed;
}

TEST(MurmurHash, EmptyOrNullKeyIsZero) {
  for (uint32_t seed : {0u, 1u, 2u, 0x9747b28cu}) {
    EXPECT_EQ(nk_murmur_hash("abc", 0, seed), 0u);
    EXPECT_EQ(nk_murmur_hash(nullptr, 3, seed), 0u);
  }
}

bool same(nk_color a, nk_color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// For failure messages. std::to_string prints the channels as numbers, where streaming a byte type
// could print characters.
std::string str(nk_color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

// Floats are scaled by 255 and truncated, not rounded: 0.5 gives 127.5 and so 127. In the packed
// form red is the lowest byte, so 0x44332211 has red 0x11 and alpha 0x44.
TEST(Colour, ConstructorsClamp) {
  struct Case {
    const char* name;
    nk_color got, want;
  } cases[] = {
      {"ints clamp", nk_rgba(300, -5, 128, 255), {255, 0, 128, 255}},
      {"floats clamp and truncate", nk_rgba_f(1.5f, -0.1f, 0.5f, 1.0f), {255, 0, 127, 255}},
      {"nan is zero", nk_rgba_f(NAN, 1.0f, 1.0f, 1.0f), {0, 255, 255, 255}},
      {"rgb alpha 255", nk_rgb(1, 2, 3), {1, 2, 3, 255}},
      {"rgb_cf ignores alpha", nk_rgb_cf(nk_colorf{1, 0, 0, 0}), {255, 0, 0, 255}},
      {"u32 byte order", nk_rgba_u32(0x44332211u), {0x11, 0x22, 0x33, 0x44}},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.got, c.want)) << c.name << ": " << str(c.got);
  EXPECT_EQ(nk_color_u32(nk_color{0x11, 0x22, 0x33, 0x44}), 0x44332211u);
  // Every byte comes back through float and back.
  for (int b = 0; b < 256; ++b) {
    nk_colorf f = nk_color_cf(nk_color{(nk_byte)b, 0, 0, 0});
    // Equality is a strict demand here: a float product a hair under b would come back as b - 1 if
    // it were truncated.
    ASSERT_EQ(nk_rgba_cf(f).r, b);
  }
}

TEST(Colour, HexRoundTripAndShortText) {
  EXPECT_TRUE(same(nk_rgb_hex("#FF8000"), nk_color{255, 128, 0, 255}));
  EXPECT_TRUE(same(nk_rgb_hex("ff8000"), nk_color{255, 128, 0, 255}));
  EXPECT_TRUE(same(nk_rgba_hex("#10203040"), nk_color{16, 32, 48, 64}));
  // Eight digits and the terminator take 9 bytes, so the tenth is a guard that shows an overrun.
  char out[10];
  memset(out, 'x', sizeof out);
  nk_color_hex_rgba(out, nk_color{255, 128, 0, 255});
  EXPECT_STREQ(out, "FF8000FF");
  EXPECT_EQ(out[9], 'x') << "9 bytes written";
  // The alpha of 9 must not appear in the six digits; 171 is AB and 205 is CD.
  nk_color_hex_rgb(out, nk_color{1, 171, 205, 9});
  EXPECT_STREQ(out, "01ABCD");
  // 255 is a multiple of 15, so the steps include both ends of the byte range. The four channels
  // are derived differently so that swapped channels show.
  for (int v = 0; v < 256; v += 15) {
    nk_color c = {(nk_byte)v, (nk_byte)(255 - v), (nk_byte)(v ^ 0x5A), (nk_byte)(v / 2)};
    nk_color_hex_rgba(out, c);
    EXPECT_TRUE(same(nk_rgba_hex(out), c)) << out;
  }
  // A short text never reads past its end: missing digits are 0.
  char shorter[4] = {'#', 'F', 'F', '\0'};
  EXPECT_TRUE(same(nk_rgb_hex(shorter), nk_color{255, 0, 0, 255}));
  // A lone digit counts as the high half of its byte, so "1" reads as 0x10, which is 16. Alpha is
  // 0 here because nk_rgba_hex reads it from the text, whereas nk_rgb_hex above sets it to 255.
  EXPECT_TRUE(same(nk_rgba_hex("#1"), nk_color{16, 0, 0, 0}));
  EXPECT_TRUE(same(nk_rgba_hex(""), nk_color{0, 0, 0, 0}));
}

// The float calls take the hue as a fraction of the circle, so each sixth is a corner between two
// sectors. The integer call scales all its parts to 0..255.
TEST(Colour, HsvSectors) {
  struct Case {
    const char* name;
    float h;
    nk_color want;
  } cases[] = {
      {"0 red", 0.0f, {255, 0, 0, 255}},
      {"1/6 yellow", 1.0f / 6, {255, 255, 0, 255}},
      {"2/6 green", 2.0f / 6, {0, 255, 0, 255}},
      {"3/6 cyan", 3.0f / 6, {0, 255, 255, 255}},
      {"4/6 blue", 4.0f / 6, {0, 0, 255, 255}},
      {"5/6 magenta", 5.0f / 6, {255, 0, 255, 255}},
      {"full circle is red", 1.0f, {255, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    nk_color got = nk_hsv_f(c.h, 1, 1);
    // Sector boundaries may land one step either side.
    EXPECT_NEAR(got.r, c.want.r, 1) << c.name;
    EXPECT_NEAR(got.g, c.want.g, 1) << c.name;
    EXPECT_NEAR(got.b, c.want.b, 1) << c.name;
  }
  // With no saturation the hue has no effect, and the value alone gives a grey: 0.5 truncates to
  // 127.
  EXPECT_TRUE(same(nk_hsva_f(0, 0, 0.5f, 1), nk_color{127, 127, 127, 255}));
  EXPECT_TRUE(same(nk_hsv_f(1.0f, 1, 1), nk_hsv_f(0.0f, 1, 1)));
  EXPECT_TRUE(same(nk_hsv(0, 255, 255), nk_color{255, 0, 0, 255}));
  // Round trip through HSV keeps a colour within one step.
  for (nk_color c : {nk_color{200, 30, 90, 255}, nk_color{10, 250, 120, 40}, nk_color{5, 5, 200, 7}}) {
    float hsva[4];
    nk_color_hsva_fv(hsva, c);
    nk_color back = nk_hsva_fv(hsva);
    EXPECT_NEAR(back.r, c.r, 1) << str(c);
    EXPECT_NEAR(back.g, c.g, 1) << str(c);
    EXPECT_NEAR(back.b, c.b, 1) << str(c);
    // Alpha takes no part in the hue conversion, so unlike the other channels it must come back
    // exactly.
    EXPECT_EQ(back.a, c.a);
  }
  int hsv[3];
  nk_color_hsv_iv(hsv, nk_color{0, 0, 255, 255});
  // Blue lies at 4/6 of the circle, and 4/6 of 255 is 170. The tolerance allows for truncation.
  EXPECT_NEAR(hsv[0], 170, 1);
  EXPECT_EQ(hsv[1], 255);
  EXPECT_EQ(hsv[2], 255);
}

TEST(Image, SubImageAndHandles) {
  nk_image sub = nk_subimage_id(7, 256, 128, nk_rect(64, 32, 32, 32));
  EXPECT_TRUE(nk_image_is_subimage(&sub));
  EXPECT_EQ(sub.handle.id, 7);
  EXPECT_EQ(sub.handle.bits, 7u) << "high half of an id handle is 0";
  EXPECT_EQ(sub.region[0], 64.0f);
  EXPECT_EQ(sub.region[3], 32.0f);
  nk_image whole = nk_image_id(7);
  EXPECT_FALSE(nk_image_is_subimage(&whole));
  nk_image neg_zero = whole;
  // Negative zero equals zero but has its sign bit set, so a check of the raw bits would wrongly
  // see a width here.
  neg_zero.w = -0.0f;
  EXPECT_FALSE(nk_image_is_subimage(&neg_zero));
  nk_image nan_w = whole;
  // NaN compares unequal to zero, so it counts as a width that is set.
  nan_w.w = NAN;
  EXPECT_TRUE(nk_image_is_subimage(&nan_w));
  // The id must fill only the low 32 bits; a sign-extended -1 would set the high half as well.
  EXPECT_EQ(nk_handle_id(-1).bits, 0xFFFFFFFFu);
}

// These values pin the library's own approximations, not the exact functions: its cosine of 0 is
// 1.0023860. Swapping in the standard math functions would fail this test.
TEST(Math, TablesOfTheGeometry) {
  EXPECT_FLOAT_EQ(nk_cos(0), 1.0023860f);
  EXPECT_NEAR(nk_sin(0), 1.9e-31f, 1e-32f);
  EXPECT_NEAR(nk_sin(NK_PI / 2), 1.0008399f, 1e-6f);
  EXPECT_NEAR(nk_inv_sqrt(4.0f), 0.5f, 0.001f);
  EXPECT_NEAR(nk_inv_sqrt(100.0f), 0.1f, 0.0002f);
  struct nk_vec2 t[3];
  // Padding of 1 and 2 on each side leaves x from 1 to 9 and y from 2 to 18. The tip is at the
  // middle of the top edge, x = 1 + 8 / 2 = 5, and the second point is the bottom right corner.
  nk_triangle_from_direction(t, nk_rect(0, 0, 10, 20), 1, 2, NK_UP);
  EXPECT_EQ(t[0].x, 5.0f);
  EXPECT_EQ(t[0].y, 2.0f);
  EXPECT_EQ(t[1].x, 9.0f);
  EXPECT_EQ(t[1].y, 18.0f);
  nk_triangle_from_direction(t, nk_rect(0, 0, 1, 1), 4, 4, NK_LEFT);
  EXPECT_EQ(t[0].x, 4.0f) << "padding larger than the rectangle leaves a point";
  EXPECT_EQ(t[2].y, 4.0f);
}

TEST(NullArguments, PublicFunctionsDoNothingOrGiveZero) {
  // Each row calls one function with a null pointer where it needs one;
  // it must not touch memory, must leave what it was given as it was and
  // must give the all-zero result. Outputs start at -1 (or 0xEE) so that a
  // partial write shows.
  const struct nk_color zero = {0, 0, 0, 0}, red = {255, 0, 0, 255};
  // Hides the function of the same name above within this test and compares the raw bytes of the
  // whole struct.
  auto same = [](struct nk_color a, struct nk_color b) { return memcmp(&a, &b, sizeof a) == 0; };
  float f[4] = {-1, -1, -1, -1};
  double d[4] = {-1, -1, -1, -1};
  int i[4] = {-1, -1, -1, -1};
  nk_byte b[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  char text[10] = "untouched";
  auto f_kept = [&] { return f[0] == -1 && f[1] == -1 && f[2] == -1 && f[3] == -1; };
  auto d_kept = [&] { return d[0] == -1 && d[1] == -1 && d[2] == -1 && d[3] == -1; };
  auto i_kept = [&] { return i[0] == -1 && i[1] == -1 && i[2] == -1 && i[3] == -1; };
  auto b_kept = [&] { return b[0] == 0xEE && b[1] == 0xEE && b[2] == 0xEE && b[3] == 0xEE; };
  struct {
    const char* call;
    // Most rows use the comma operator to make the call and then yield a verdict. Where that
    // verdict is a plain true, the row proves only that the call returns. The lambdas share the
    // arrays above by reference, so a stray write in one row can also fail later rows; look at the
    // first failure.
    std::function<bool()> holds;
  } rows[] = {
      {"nk_rectv",
       [&] {
         struct nk_rect r = nk_rectv(nullptr);
         return r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0;
       }},
      {"nk_rectiv",
       [&] {
         struct nk_rect r = nk_rectiv(nullptr);
         return r.x == 0 && r.w == 0;
       }},
      {"nk_vec2v",
       [&] {
         struct nk_vec2 v = nk_vec2v(nullptr);
         return v.x == 0 && v.y == 0;
       }},
      {"nk_vec2iv",
       [&] {
         struct nk_vec2 v = nk_vec2iv(nullptr);
         return v.x == 0 && v.y == 0;
       }},
      {"nk_triangle_from_direction",
       [&] { return nk_triangle_from_direction(nullptr, nk_rect(0, 0, 9, 9), 1, 1, NK_UP), true; }},
      {"nk_rgba_iv", [&] { return same(nk_rgba_iv(nullptr), zero); }},
      {"nk_rgb_iv", [&] { return same(nk_rgb_iv(nullptr), zero); }},
      {"nk_rgba_bv", [&] { return same(nk_rgba_bv(nullptr), zero); }},
      {"nk_rgb_bv", [&] { return same(nk_rgb_bv(nullptr), zero); }},
      {"nk_rgba_fv", [&] { return same(nk_rgba_fv(nullptr), zero); }},
      {"nk_rgb_fv", [&] { return same(nk_rgb_fv(nullptr), zero); }},
      {"nk_hsva_iv", [&] { return same(nk_hsva_iv(nullptr), zero); }},
      {"nk_hsv_iv", [&] { return same(nk_hsv_iv(nullptr), zero); }},
      {"nk_hsva_bv", [&] { return same(nk_hsva_bv(nullptr), zero); }},
      {"nk_hsv_bv", [&] { return same(nk_hsv_bv(nullptr), zero); }},
      {"nk_hsva_fv", [&] { return same(nk_hsva_fv(nullptr), zero); }},
      {"nk_hsv_fv", [&] { return same(nk_hsv_fv(nullptr), zero); }},
      {"nk_hsva_colorfv",
       [&] {
         struct nk_colorf c = nk_hsva_colorfv(nullptr);
         return c.r == 0 && c.a == 0;
       }},
      {"nk_color_f", [&] { return nk_color_f(&f[0], &f[1], nullptr, &f[3], red), f_kept(); }},
      {"nk_color_fv", [&] { return nk_color_fv(nullptr, red), true; }},
      {"nk_color_d", [&] { return nk_color_d(&d[0], nullptr, &d[2], &d[3], red), d_kept(); }},
      {"nk_color_dv", [&] { return nk_color_dv(nullptr, red), true; }},
      {"nk_color_hex_rgb", [&] { return nk_color_hex_rgb(nullptr, red), true; }},
      {"nk_color_hex_rgba", [&] { return nk_color_hex_rgba(nullptr, red), strcmp(text, "untouched") == 0; }},
      {"nk_colorf_hsva_f",
       [&] {
         return nk_colorf_hsva_f(&f[0], &f[1], &f[2], nullptr, nk_colorf{1, 0, 0, 1}), f_kept();
       }},
      {"nk_colorf_hsva_fv",
       [&] {
         return nk_colorf_hsva_fv(nullptr, nk_colorf{1, 0, 0, 1}), true;
       }},
      {"nk_color_hsva_f", [&] { return nk_color_hsva_f(nullptr, &f[1], &f[2], &f[3], red), f_kept(); }},
      {"nk_color_hsva_fv", [&] { return nk_color_hsva_fv(nullptr, red), true; }},
      {"nk_color_hsv_f", [&] { return nk_color_hsv_f(&f[0], nullptr, &f[2], red), f_kept(); }},
      {"nk_color_hsv_fv", [&] { return nk_color_hsv_fv(nullptr, red), true; }},
      {"nk_color_hsva_i", [&] { return nk_color_hsva_i(&i[0], &i[1], &i[2], nullptr, red), i_kept(); }},
      {"nk_color_hsva_iv", [&] { return nk_color_hsva_iv(nullptr, red), true; }},
      {"nk_color_hsv_i", [&] { return nk_color_hsv_i(&i[0], &i[1], nullptr, red), i_kept(); }},
      {"nk_color_hsv_iv", [&] { return nk_color_hsv_iv(nullptr, red), true; }},
      {"nk_color_hsva_b", [&] { return nk_color_hsva_b(&b[0], nullptr, &b[2], &b[3], red), b_kept(); }},
      {"nk_color_hsva_bv", [&] { return nk_color_hsva_bv(nullptr, red), true; }},
      {"nk_color_hsv_b", [&] { return nk_color_hsv_b(nullptr, &b[1], &b[2], red), b_kept(); }},
      {"nk_color_hsv_bv", [&] { return nk_color_hsv_bv(nullptr, red), true; }},
      {"nk_image_is_subimage", [&] { return nk_image_is_subimage(nullptr) == 0; }},
      {"nk_memcopy to null", [&] { return nk_memcopy(nullptr, text, 4), true; }},
      {"nk_memcopy from null", [&] { return nk_memcopy(text, nullptr, 4), strcmp(text, "untouched") == 0; }},
      {"nk_buffer_push",
       [&] {
         nk_buffer buf;
         nk_buffer_init_default(&buf);
         nk_buffer_push(&buf, NK_BUFFER_FRONT, nullptr, 16, 4);
         // Read before the buffer is freed, so that the counters reflect the refused push of 16
         // bytes alone.
         const bool nothing = buf.allocated == 0 && buf.needed == 0 && buf.calls == 0;
         nk_buffer_free(&buf);
         return nothing;
       }},
      {"nk_draw_vertex",
       [&] { return nk_draw_vertex(f, nullptr, nk_vec2(1, 2), nk_vec2(0, 0), {}) == nullptr; }},
      {"nk_draw_vertex_element",
       [&] { return nk_draw_vertex_element(f, nullptr, 2, NK_FORMAT_FLOAT), f_kept(); }},
      {"nk_panel_get_padding",
       [&] {
         struct nk_vec2 p = nk_panel_get_padding(nullptr, NK_PANEL_WINDOW);
         return p.x == 0 && p.y == 0;
       }},
      {"nk_panel_get_border_color",
       [&] { return same(nk_panel_get_border_color(nullptr, NK_PANEL_GROUP), zero); }},
      {"nk_scrollbar_behavior",
       [&] {
         struct nk_rect r = nk_rect(0, 0, 10, 100);
         // The 7 passed in must come back unchanged; this is a row where the result for null is
         // not zero.
         return nk_scrollbar_behavior(nullptr, nullptr, 0, &r, &r, &r, &r, &r, 7, 100, 1, NK_VERTICAL) == 7;
       }},
      {"nk_draw_scrollbar", [&] { return nk_draw_scrollbar(nullptr, 0, nullptr, nullptr, nullptr), true; }},
      {"nk_draw_button", [&] { return nk_draw_button(nullptr, nullptr, 0, nullptr) == nullptr; }},
      {"nk_panel_layout, nk_panel_alloc_row and nk_layout_widget_space without a window",
       [&] {
         nk_context ctx;
         // A failed setup returns false and so fails the row instead of passing it unnoticed.
         if (!nk_init_default(&ctx, nullptr)) return false;
         // Four different nonzero values, so that a widget space call that cleared or replaced the
         // rectangle would show in the check below.
         struct nk_rect r = nk_rect(1, 2, 3, 4);
         nk_panel_layout(&ctx, nullptr, 20, 1);
         nk_panel_alloc_row(&ctx, nullptr);
         nk_layout_widget_space(&r, &ctx, nullptr, 0);
         nk_layout_widget_space(nullptr, &ctx, nullptr, 0);
         nk_free(&ctx);
         return r.x == 1 && r.w == 3;
       }},
  };
  for (auto& row : rows) {
    // Adds the row's name to a failure message, which would otherwise say only that row.holds()
    // was false.
    SCOPED_TRACE(row.call);
    EXPECT_TRUE(row.holds());
  }
}

}  // namespace
