/*
 * Decodes BMP and PNG files into one heap record with a separate pixel block. `load_image` picks
 * the decoder by extension; the BMP decoder parses the headers itself, while both PNG entry points
 * start libpng and share `finish_png`. Each route checks the size limits before `new_image`
 * allocates, and a failure after that releases the partial image and returns null. The caller owns
 * a returned image and gives it back through `free_image`.
 */
#include "ui/image.h"

#include <png.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "klvr/game_file.h"
#include "klvr/le.h"
#include "ui/image_decode.h"

namespace {

constexpr u32 bmp_file_header_size = 14;
constexpr u32 bmp_info_fields = 16;  // the information block up to the depth field

// Lets a unique_ptr close the file on every way out of a decoder, early returns included.
struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Allocates a record with room for stride x height bytes; null when it
// cannot be had.
image_data* new_image(i32 width, i32 height, i32 mode, u64 stride) {
  // The size product below cannot wrap, because both callers pass `within_limits` first. A new
  // caller must do the same.
  auto* img = static_cast<image_data*>(std::calloc(1, sizeof(image_data)));
  if (!img) return nullptr;
  // Zeroed: a BMP row may hold more bytes than its pixels fill.
  img->pixels = static_cast<u8*>(std::calloc(1, stride * static_cast<u64>(height)));
  if (!img->pixels) {
    std::free(img);
    return nullptr;
  }
  img->width = width;
  img->height = height;
  img->format = mode;
  img->stride = stride;
  return img;
}

bool valid_mode(i32 mode) { return mode == image_rgba || mode == image_bgra; }

// The sides are tested first, so the product is formed only for a height of 1 to 16384. Passing
// the side test is not enough: 8192 x 8192 at 4 bytes per pixel is exactly 256 MiB and passes,
// while 16384 x 16384 needs 1 GiB and is refused.
bool within_limits(i64 width, i64 height, u64 stride) {
  return width >= 1 && width <= image_max_side && height >= 1 && height <= image_max_side &&
         stride * static_cast<u64>(height) <= image_max_bytes;
}

// The file stores blue first, so file bytes 10, 20, 30 become 30, 20, 10 in RGBA mode. There is no
// alpha in the file; each pixel is made opaque.
void convert_row_24(const u8* src, u8* dst, i32 width, i32 mode) {
  for (i32 x = 0; x < width; ++x, src += 3, dst += 4) {
    if (mode == image_rgba) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    } else {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
    dst[3] = 255;
  }
}

// The file's byte order already is BGRA, so that mode is a plain copy. The fourth byte is kept as
// alpha in both modes.
void convert_row_32(const u8* src, u8* dst, i32 width, i32 mode) {
  if (mode == image_bgra) {
    std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
    return;
  }
  for (i32 x = 0; x < width; ++x, src += 4, dst += 4) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
    dst[3] = src[3];
  }
}

// Everything after png_image_begin_read_*: bounds, allocation, finish.
image_data* finish_png(png_image& png, i32 mode) {
  // Widened to 64 bits before multiplying, so a huge width in the file cannot wrap to a small
  // stride.
  const u64 stride = u64{png.width} * 4;
  if (!within_limits(png.width, png.height, stride)) {
    png_image_free(&png);
    return nullptr;
  }
  // Must be set before the finishing call: libpng converts whatever the file holds to this format,
  // which makes every pixel 4 bytes.
  png.format = mode == image_rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_BGRA;
  image_data* img = new_image(static_cast<i32>(png.width), static_cast<i32>(png.height), mode, stride);
  if (!img) {
    png_image_free(&png);
    return nullptr;
  }
  // A row stride of 0 tells libpng that the rows are packed without padding, which matches the
  // width x 4 allocated above.
  const int ok = png_image_finish_read(&png, nullptr, img->pixels, 0, nullptr);
  png_image_free(&png);
  if (!ok) {
    free_image(img);
    return nullptr;
  }
  return img;
}

}  // namespace

image_data* decode_bmp(std::FILE* file, i32 mode) {
  if (!valid_mode(mode)) return nullptr;
  // The file size is needed later to prove that all rows are present before memory is taken for
  // them.
  if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
  const u64 file_size = static_cast<u64>(end);

  u8 head[bmp_file_header_size];
  if (std::fread(head, 1, sizeof head, file) != sizeof head) return nullptr;
  // 0x4D42 is the letters "BM" read as a little-endian number; the two reserved words after the
  // size must be zero.
  if (klvr::load_le16(head) != 0x4D42 || klvr::load_le16(head + 6) != 0 || klvr::load_le16(head + 8) != 0)
    return nullptr;
  const u64 pixel_offset = klvr::load_le32(head + 10);
  // The information block runs up to the pixel offset; only its width,
  // height, planes and depth are read, so it must hold those.
  if (pixel_offset < bmp_file_header_size + bmp_info_fields || pixel_offset > file_size) return nullptr;

  u8 info[bmp_info_fields];
  if (std::fread(info, 1, sizeof info, file) != sizeof info) return nullptr;
  const i64 width = static_cast<i32>(klvr::load_le32(info + 4));
  const i64 stored_height = static_cast<i32>(klvr::load_le32(info + 8));
  const u16 planes = klvr::load_le16(info + 12);
  const u16 bpp = klvr::load_le16(info + 14);
  if (bpp != 1 && bpp != 24 && bpp != 32) return nullptr;
  // A negative height marks rows stored from top to bottom. It is negated in 64 bits, so even
  // -2147483648 has a positive counterpart, which the limits then refuse.
  const bool top_down = stored_height < 0;
  const i64 height = top_down ? -stored_height : stored_height;

  // All sizes in 64 bits: the width is checked below, but the products are
  // formed first. The planes count multiplies the file row; a row too
  // short for its pixels (planes 0) cannot be converted.
  const u64 columns = static_cast<u64>(width < 0 ? 0 : width);
  // Rounds the row up to a multiple of 4 bytes. Five 24-bit pixels in one plane are 120 bits: (120
  // + 31) / 8 = 18, cut to 16, which holds their 15 bytes.
  const u64 row_size = ((columns * bpp * planes + 31) / 8) & ~u64{3};
  // Only 24-bit rows grow, to 4 bytes per pixel; the other depths keep the size of the file row.
  const u64 stride = bpp == 24 ? columns * 4 : row_size;
  if (!within_limits(width, height, stride)) return nullptr;
  if (row_size < (columns * bpp + 7) / 8) return nullptr;
  // The subtraction cannot wrap, since the offset was checked against the file size above. A
  // truncated file is refused here, before any allocation.
  if (row_size * static_cast<u64>(height) > file_size - pixel_offset) return nullptr;

  image_data* img = new_image(static_cast<i32>(width), static_cast<i32>(height), mode, stride);
  if (!img) return nullptr;
  std::unique_ptr<u8, decltype(&std::free)> row(static_cast<u8*>(std::malloc(row_size)), &std::free);
  // The information block may be longer than the 16 bytes read, so the rows are reached by seeking
  // and not by reading on.
  if (!row || std::fseek(file, static_cast<long>(pixel_offset), SEEK_SET) != 0) {
    free_image(img);
    return nullptr;
  }
  for (i64 i = 0; i < height; ++i) {
    if (std::fread(row.get(), 1, row_size, file) != row_size) {
      free_image(img);
      return nullptr;
    }
    // Bottom-up files are flipped: with height 3 the first row read goes to output row 2.
    const i64 out_row = top_down ? i : height - 1 - i;
    u8* dst = img->pixels + static_cast<u64>(out_row) * stride;
    switch (bpp) {
      // The bits are copied unchanged whatever the mode; the stride equals `row_size` at this
      // depth, so the whole row fits.
      case 1: std::memcpy(dst, row.get(), row_size); break;
      case 24: convert_row_24(row.get(), dst, img->width, mode); break;
      default: convert_row_32(row.get(), dst, img->width, mode); break;
    }
  }
  return img;
}

image_data* decode_png_file(const char* path, i32 mode) {
  if (!valid_mode(mode)) return nullptr;
  png_image png;
  // libpng requires a cleared record with its version set before reading begins. This also makes
  // the free on the failure path valid when the file did not open.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  std::unique_ptr<std::FILE, file_closer> file(open_game_file(path));
  if (!file || !png_image_begin_read_from_stdio(&png, file.get())) {
    png_image_free(&png);
    return nullptr;
  }
  // libpng reads the pixel data from the file during this call, so the file must stay open until
  // it returns.
  return finish_png(png, mode);
}

image_data* decode_png_memory(const void* data, std::size_t size, i32 mode) {
  if (!valid_mode(mode)) return nullptr;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    png_image_free(&png);
    return nullptr;
  }
  return finish_png(png, mode);
}

image_data* load_image(const char* path, i32 mode) {
  if (!path) return nullptr;
  // Only the text from the last dot counts, so "a.b.PNG" is a PNG. A dot in a folder name alone
  // yields something like ".d/file", which matches neither extension.
  const char* dot = std::strrchr(path, '.');
  if (!dot) return nullptr;
  if (strcasecmp(dot, ".bmp") == 0) {
    std::unique_ptr<std::FILE, file_closer> file(open_game_file(path));
    if (!file) return nullptr;
    return decode_bmp(file.get(), mode);
  }
  if (strcasecmp(dot, ".png") == 0) return decode_png_file(path, mode);
  return nullptr;
}

void free_image(image_data* img) {
  if (!img) return;
  // The pixels go first, because their pointer is stored in the record.
  std::free(img->pixels);
  std::free(img);
}
