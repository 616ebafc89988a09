// Image files: BMP of 1, 24 and 32 bits, PNG, the extension rule, and
// damaged files that must come back as nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "support/scratch_dir.h"
#include "support/test_images.h"
#include "ui/image.h"
#include "ui/image_decode.h"

using namespace test_images;

namespace {

// Pictures are generated from a pattern function, written to a scratch folder and loaded again;
// the pixels must equal those computed directly from the same function. A refused file comes back
// as a null pointer. The tests for damage start from a file that loads and change a field, its
// length or random bytes, so the change is what decides the result. Loaded images are held by a
// smart pointer that hands them to free_image.
struct image_deleter {
  void operator()(image_data* img) const { free_image(img); }
};
using image_ptr = std::unique_ptr<image_data, image_deleter>;

// Mode 0 asks for RGBA and 1 for BGRA. A null result becomes an empty pointer, for which
// unique_ptr does not call the deleter.
image_ptr load(const std::string& path, int mode) { return image_ptr(load_image(path.c_str(), mode)); }

std::vector<u8> pixels_of(const image_data& img) {
  // Whole strides are copied, padding included, so a wrong stride shows up as a difference in size
  // or content.
  return {img.pixels, img.pixels + img.stride * static_cast<u64>(img.height)};
}

class image_files : public ::testing::Test {
 protected:
  test_files::scratch_dir dir{"ui"};
};

TEST_F(image_files, bmp_colour_depths_in_both_modes) {
  struct row {
    const char* name;
    int bpp, mode;
  };
  const row rows[] = {
      {"24 bits rgba: alpha forced to 255", 24, 0},
      {"24 bits bgra: alpha forced to 255", 24, 1},
      {"32 bits rgba: the file's alpha kept", 32, 0},
      {"32 bits bgra: bytes as stored", 32, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // At 24 bits a row is 13 * 3 = 39 bytes, padded to 40 in the file.
    const i32 w = 13, h = 7;  // odd width: 24-bit rows carry padding
    auto img = load(dir.file("p.bmp", make_bmp(w, h, r.bpp, false, pattern)), r.mode);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, w);
    EXPECT_EQ(img->height, h);
    EXPECT_EQ(img->format, r.mode);
    // The padding must not reach the image: its rows are 13 * 4 = 52 bytes at both depths.
    EXPECT_EQ(img->stride, u64{w} * 4);
    // The last argument asks for alpha 255 throughout, as a 24-bit file has no alpha of its own.
    EXPECT_EQ(pixels_of(*img), expected_pixels(w, h, pattern, r.mode, r.bpp == 24));
  }
}

TEST_F(image_files, bmp_top_down_equals_bottom_up) {
  for (int bpp : {1, 24, 32}) {
    SCOPED_TRACE(bpp);
    auto up = load(dir.file("up.bmp", make_bmp(21, 9, bpp, false, pattern)), 0);
    auto down = load(dir.file("down.bmp", make_bmp(21, 9, bpp, true, pattern)), 0);
    ASSERT_TRUE(up && down);
    // A top-down file stores its height as a negative number; the image must report it as
    // positive.
    EXPECT_EQ(down->height, 9);
    EXPECT_EQ(pixels_of(*up), pixels_of(*down));
  }
}

TEST_F(image_files, bmp_1_bit_keeps_padded_rows_of_bits) {
  const i32 w = 100, h = 5;
  auto bit = [](i32 x, i32 y) { return u32((x * 3 + y) % 5 == 0); };
  // The mode makes no difference at 1 bit: the bits are handed over as they are, not turned into
  // colours.
  for (int mode : {0, 1}) {
    auto img = load(dir.file("mask.bmp", make_bmp(w, h, 1, false, bit)), mode);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->stride, 16u);  // 100 bits padded to a multiple of 4 bytes
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x) {
        const u8 byte = img->pixels[y * img->stride + x / 8];
        // The leftmost pixel is the highest bit of its byte. Pixel 10 is in byte 10 / 8 = 1, at
        // bit 7 - 10 % 8 = 5.
        ASSERT_EQ((byte >> (7 - x % 8)) & 1, bit(x, y)) << x << "," << y;
      }
  }
}

TEST_F(image_files, png_in_both_modes) {
  const i32 w = 17, h = 11;
  const std::string path = dir.file("p.png", make_png(w, h, pattern));
  for (int mode : {0, 1}) {
    auto img = load(path, mode);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, w);
    EXPECT_EQ(img->height, h);
    EXPECT_EQ(img->stride, u64{w} * 4);
    EXPECT_EQ(pixels_of(*img), expected_pixels(w, h, pattern, mode, false));
  }
  // This PNG is written without an alpha channel, so every pixel must come back with alpha 255.
  auto rgb = load(dir.file("rgb.png", make_png(w, h, pattern, false)), 0);
  ASSERT_TRUE(rgb);
  EXPECT_EQ(pixels_of(*rgb), expected_pixels(w, h, pattern, 0, true));
}

TEST_F(image_files, extension_chooses_the_decoder_in_any_case) {
  // The pictures themselves are sound, so where one of them is refused the cause is its name. PNG
  // bytes behind .bmp show that the content is not used to pick the decoder.
  const auto bmp = make_bmp(4, 4, 32, false, pattern);
  const auto png = make_png(4, 4, pattern);
  struct row {
    const char* name;
    std::string path;
    bool loads;
  };
  const row rows[] = {
      {"upper-case .BMP", dir.file("a.BMP", bmp), true},
      {"mixed-case .Png", dir.file("a.Png", png), true},
      {"png bytes behind .bmp", dir.file("b.bmp", png), false},
      {".jpg", dir.file("a.jpg", png), false},
      {"no dot at all", dir.file("apng", png), false},
      {"dot only in a folder name", dir.dir() + "/x.png/a", false},
      {"missing file", dir.dir() + "/none.png", false},
  };
  for (const row& r : rows) EXPECT_EQ(load(r.path, 0) != nullptr, r.loads) << r.name;
  EXPECT_EQ(load_image(nullptr, 0), nullptr);
}

TEST_F(image_files, other_depths_and_modes_give_nothing) {
  for (int bpp : {0, 2, 4, 8, 16, 48}) {
    auto f = make_bmp(8, 8, 32, false, pattern);
    // Only the depth field changes. The 256 bytes of pixels would be more than enough for 8 x 8 at
    // 16 bits or less, so those depths are refused for themselves and not for missing data.
    klvr::store_le16(&f[bmp_bpp], static_cast<u16>(bpp));
    EXPECT_EQ(load(dir.file("d.bmp", f), 0), nullptr) << bpp;
  }
  const std::string bmp = dir.file("m.bmp", make_bmp(8, 8, 32, false, pattern));
  const std::string png = dir.file("m.png", make_png(8, 8, pattern));
  // Both decoders must turn down any mode but 0 and 1, even for a sound file.
  for (int mode : {-1, 2, 3}) {
    EXPECT_EQ(load(bmp, mode), nullptr) << mode;
    EXPECT_EQ(load(png, mode), nullptr) << mode;
  }
}

TEST_F(image_files, damaged_bmp_headers_are_refused) {
  struct row {
    const char* name;
    std::size_t field;
    u32 value;
    int bytes;
  };
  // The sound file is 54 bytes of headers and 8 * 8 * 4 = 256 of pixels. Height 9 would need 9 *
  // 32 = 288 bytes, width 9 needs 8 * 36 = 288, and two planes need 8 * 64 = 512. The depth field
  // ends at byte 30, so a pixel offset of 29 would start inside it.
  const row rows[] = {
      {"wrong magic", bmp_magic, 0x4D43, 2},
      {"first reserved word set", bmp_reserved1, 1, 2},
      {"second reserved word set", bmp_reserved2, 0x8000, 2},
      {"pixel offset inside the file header", bmp_pixel_offset, 0, 4},
      {"pixel offset before the end of the depth field", bmp_pixel_offset, 29, 4},
      {"pixel offset past the end of the file", bmp_pixel_offset, 1u << 20, 4},
      {"pixel offset near 4 GiB", bmp_pixel_offset, 0xFFFFFFF0u, 4},
      {"width 0", bmp_width, 0, 4},
      {"negative width", bmp_width, static_cast<u32>(-8), 4},
      {"width beyond the limit", bmp_width, image_max_side + 1, 4},
      {"width 2^31 - 1", bmp_width, 0x7FFFFFFFu, 4},
      {"height 0", bmp_height, 0, 4},
      {"height -2^31", bmp_height, 0x80000000u, 4},
      {"height beyond the limit", bmp_height, image_max_side + 1, 4},
      {"rows beyond the file", bmp_height, 9, 4},
      {"top-down rows beyond the file", bmp_height, static_cast<u32>(-9), 4},
      {"wider than the file", bmp_width, 9, 4},
      {"planes 0: rows too short for their pixels", bmp_planes, 0, 2},
      {"planes 2: rows twice as long as the file holds", bmp_planes, 2, 2},
  };
  const auto good = make_bmp(8, 8, 32, false, pattern);
  // The unchanged file must load first; otherwise every refusal below would prove nothing about
  // its field.
  ASSERT_TRUE(load(dir.file("good.bmp", good), 0));
  for (const row& r : rows) {
    auto f = good;
    // A two-byte field is stored as two bytes because a wider write would spill into its
    // neighbour, for planes into the depth.
    if (r.bytes == 2)
      klvr::store_le16(&f[r.field], static_cast<u16>(r.value));
    else
      klvr::store_le32(&f[r.field], r.value);
    EXPECT_EQ(load(dir.file("bad.bmp", f), 0), nullptr) << r.name;
  }
}

// Only width, height, planes and depth are read from the information
// block: its size field says nothing, and a block of 16 bytes holds all.
TEST_F(image_files, bmp_information_header_size_is_not_read) {
  const auto good = make_bmp(8, 8, 32, false, pattern);
  const auto want = expected_pixels(8, 8, pattern, 0, false);
  struct row {
    const char* name;
    u32 header_size;
    std::size_t cut;  // bytes of the block dropped before the pixels
  };
  const row rows[] = {
      {"core header size (12)", 12, 0},
      {"header size 0", 0, 0},
      {"header reaching past the pixel offset", 41, 0},
      {"header size near 4 GiB", 0xFFFFFFFFu, 0},
      {"a block of 16 bytes", 40, 24},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto f = good;
    klvr::store_le32(&f[bmp_header_size], r.header_size);
    // Bytes 0 to 29 are the 14-byte file header and the 16 bytes of the block that are read.
    // Dropping the 24 after them moves the pixels from 54 to 30, and the pixel offset is lowered
    // to match.
    f.erase(f.begin() + 30, f.begin() + 30 + static_cast<long>(r.cut));
    klvr::store_le32(&f[bmp_pixel_offset], static_cast<u32>(54 - r.cut));
    auto img = load(dir.file("h.bmp", f), 0);
    ASSERT_TRUE(img);
    EXPECT_EQ(pixels_of(*img), want);
  }
}

// The planes count multiplies the file row: a picture of width w with two
// planes has the rows of one of width 2 w. The 1- and 32-bit strides are
// those rows; the pixels beyond w are not converted and stay 0.
TEST_F(image_files, bmp_planes_widen_the_file_rows) {
  const i32 w = 5, h = 3;
  for (int bpp : {1, 24, 32}) {
    SCOPED_TRACE(bpp);
    // The file is made 10 pixels wide and only then relabelled as 5 wide with two planes, so it
    // really holds the long rows that the header now describes.
    auto f = make_bmp(2 * w, h, bpp, false, pattern);
    klvr::store_le32(&f[bmp_width], static_cast<u32>(w));
    klvr::store_le16(&f[bmp_planes], 2);
    auto img = load(dir.file("p.bmp", f), 0);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, w);
    const u64 file_row = bmp_row_size(2 * w, bpp);
    // The rows in the file are 4, 32 and 40 bytes for 1, 24 and 32 bits. The 24-bit image gets 5 *
    // 4 = 20 instead, since its pixels are converted to four bytes each.
    EXPECT_EQ(img->stride, bpp == 24 ? u64{w} * 4 : file_row);
    if (bpp == 1) {
      // Rows of 1 bit are taken over whole, so the bits beyond the width are kept and the result
      // equals that of the picture 10 wide.
      auto wide = load(dir.file("wide.bmp", make_bmp(2 * w, h, 1, false, pattern)), 0);
      ASSERT_TRUE(wide);
      EXPECT_EQ(pixels_of(*img), pixels_of(*wide));
      continue;
    }
    std::vector<u8> want;
    const auto rows = expected_pixels(w, h, pattern, 0, bpp == 24);
    for (i32 y = 0; y < h; ++y) {
      want.insert(want.end(), rows.begin() + y * w * 4, rows.begin() + (y + 1) * w * 4);
      // At 32 bits, 20 bytes of pixels are followed by 40 - 20 = 20 zeros; at 24 bits nothing is
      // added.
      want.resize(want.size() + (img->stride - u64{w} * 4), 0);
    }
    EXPECT_EQ(pixels_of(*img), want);
  }
}

TEST_F(image_files, truncated_files_give_nothing) {
  const auto bmp = make_bmp(9, 6, 24, false, pattern);
  const auto png = make_png(9, 6, pattern);
  // Every shorter length is tried, from empty to one byte missing. A row is 9 * 3 = 27 bytes
  // padded to 28, so losing just the last padding byte is already enough for a refusal.
  for (std::size_t n = 0; n < bmp.size(); ++n) {
    std::vector<u8> cut(bmp.begin(), bmp.begin() + static_cast<long>(n));
    ASSERT_EQ(load(dir.file("cut.bmp", cut), 0), nullptr) << n;
  }
  // Cut anywhere before the closing chunk: once the image data is whole
  // libpng does not read further.
  for (std::size_t n = 0; n + 12 < png.size(); ++n) {
    // The closing chunk is 12 bytes long: length, type and checksum of 4 each. The loop stops at
    // 13 bytes short, so at least one byte before that chunk is always missing.
    std::vector<u8> cut(png.begin(), png.begin() + static_cast<long>(n));
    ASSERT_EQ(load(dir.file("cut.png", cut), 0), nullptr) << n;
  }
}

TEST_F(image_files, png_sizes_are_bounded_before_allocation) {
  struct row {
    const char* name;
    u32 w, h;
  };
  const row rows[] = {
      {"side beyond the limit", image_max_side + 1, 1},
      {"both sides at the limit (1 GiB of pixels)", image_max_side, image_max_side},
      {"a million rows", 1, 1000000},
      {"2^31 - 1 columns", 0x7FFFFFFFu, 1},
  };
  for (const row& r : rows) {
    auto png = make_png(4, 4, pattern);
    // Only the stated size changes and the data stays that of a 4 x 4 picture, so the file is tiny
    // while its header asks for a huge image.
    set_png_size(png, r.w, r.h);
    EXPECT_EQ(load(dir.file("huge.png", png), 0), nullptr) << r.name;
    // The decoder for bytes in memory has to refuse the same sizes without going through a file.
    EXPECT_EQ(image_ptr(decode_png_memory(png.data(), png.size(), 0)), nullptr) << r.name;
  }
}

// Random damage to valid files of every kind: whatever comes back must be a
// consistent image (the sanitizer build watches the reads and writes).
TEST_F(image_files, randomly_damaged_files_never_misbehave) {
  // The fixed seed makes each run damage the files in the same way, so a failure can be repeated.
  // The standard fixes the output of mt19937, and plain remainders keep the results the same
  // across libraries.
  std::mt19937 rng(1234);
  const std::vector<std::pair<std::string, std::vector<u8>>> seeds = {
      {"s.bmp", make_bmp(11, 5, 1, false, pattern)},  {"s.bmp", make_bmp(11, 5, 24, true, pattern)},
      {"s.bmp", make_bmp(11, 5, 32, false, pattern)}, {"s.png", make_png(11, 5, pattern)},
      {"s.png", make_png(11, 5, pattern, false)},
  };
  int decoded = 0;
  for (const auto& [name, seed] : seeds) {
    for (int round = 0; round < 300; ++round) {
      auto f = seed;
      const int flips = 1 + static_cast<int>(rng() % 4);
      // The value is 1 to 255 and never 0, so each step really changes the byte it hits.
      for (int k = 0; k < flips; ++k) f[rng() % f.size()] ^= static_cast<u8>(1 + rng() % 255);
      // About one file in four is also cut, to anything from empty to one byte short.
      if (rng() % 4 == 0) f.resize(rng() % f.size());
      auto img = load(dir.file(name, f), static_cast<int>(rng() % 2));
      // A refusal is a good outcome here; the checks below are for the files that still decode.
      if (!img) continue;
      ++decoded;
      ASSERT_GE(img->width, 1);
      ASSERT_GE(img->height, 1);
      ASSERT_LE(img->stride * static_cast<u64>(img->height), image_max_bytes);
      // Every byte the image claims to have is read, so a stride or height larger than the buffer
      // is caught by the sanitizer. The volatile sink keeps the compiler from dropping these
      // reads.
      volatile u8 sink = 0;
      for (u64 i = 0; i < img->stride * static_cast<u64>(img->height); ++i) sink = sink ^ img->pixels[i];
    }
  }
  EXPECT_GT(decoded, 0);  // the damage leaves some files readable, so both paths ran
}

}  // namespace
