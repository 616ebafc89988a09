#pragma once
// The one comparison of a picture with its golden PNG in tests/golden/.
// KLVR_REGEN_GOLDEN=1 writes the picture as the new golden file instead
// (look at it before committing). On a mismatch the picture is written
// beside the build as NAME.actual.png.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "klvr/types.h"

namespace golden {

// How far a picture may be from its golden one: a channel may differ by
// `channel`, and for every thousand pixels `per_thousand` channels may
// differ by more.
// `channels` 3 leaves alpha out (a read-back window's alpha means
// nothing; the golden file then gets opaque pixels).
struct tolerance {
  int channel = 0;
  u64 per_thousand = 0;
  int channels = 4;
};
constexpr tolerance k_exact{0, 0, 4};
constexpr tolerance k_window{3, 0, 3};      // a GL window read back in-process
constexpr tolerance k_screenshot{8, 1, 4};  // a run's screenshot file

inline std::string golden_path(const std::string& name) {
  return std::string(KLVR_SOURCE_DIR) + "/tests/golden/" + name;
}

// RGBA rows from the top, w x h, as a PNG file.
inline bool write_png(const std::string& path, const std::vector<u8>& rgba, int w, int h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  png_image_free(&img);
  return ok;
}

// A PNG file as RGBA rows from the top; false when it cannot be read.
inline bool read_png(const std::string& path, std::vector<u8>& rgba, int& w, int& h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  w = static_cast<int>(img.width);
  h = static_cast<int>(img.height);
  return true;
}

// rgba: w x h RGBA rows from the top, against tests/golden/NAME.
inline void expect_matches(const std::string& name, std::vector<u8> rgba, int w, int h, tolerance tol) {
  ASSERT_EQ(rgba.size(), static_cast<size_t>(w) * h * 4) << name;
  if (tol.channels < 4)
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  const std::string path = golden_path(name);
  if (const char* regen = std::getenv("KLVR_REGEN_GOLDEN"); regen && std::string(regen) == "1") {
    ASSERT_TRUE(write_png(path, rgba, w, h)) << path;
    return;
  }
  std::vector<u8> want;
  int gw = 0, gh = 0;
  ASSERT_TRUE(read_png(path, want, gw, gh)) << "missing golden " << path << " (KLVR_REGEN_GOLDEN=1 makes it)";
  ASSERT_EQ(gw, w) << name;
  ASSERT_EQ(gh, h) << name;
  u64 off = 0;
  int worst = 0;
  size_t first = 0;
  for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p)
    for (int k = 0; k < tol.channels; ++k) {
      const int d = std::abs(int{rgba[p * 4 + k]} - int{want[p * 4 + k]});
      worst = std::max(worst, d);
      if (d > tol.channel && off++ == 0) first = p;
    }
  if (off > static_cast<u64>(w) * h * tol.per_thousand / 1000) {
    const std::string actual = std::string(KLVR_BINARY_DIR) + "/" + name + ".actual.png";
    write_png(actual, rgba, w, h);
    ADD_FAILURE() << name << ": " << off << " channels off by more than " << tol.channel << " (worst "
                  << worst << ", first at (" << first % w << ", " << first / w << ")); the picture is in "
                  << actual;
  }
}

// A PNG file (a run's screenshot) against tests/golden/NAME.
inline void expect_file_matches(const std::string& file, const std::string& name, tolerance tol) {
  std::vector<u8> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(read_png(file, rgba, w, h)) << file;
  expect_matches(name, std::move(rgba), w, h, tol);
}

}  // namespace golden
