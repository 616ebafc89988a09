// Makes the in-game UI sheets of the fixture data folder:
//   hud-sheets OUT_DIR
// writes OUT_DIR/ctrl_sheet.png, weapons.png, icons.png, dialogs.png and
// mask_sheet.bmp. Every sheet is divided into cells (16 x 16 texels; 32 x
// 32 in the icons sheet) and each cell has a colour of its own that also
// differs from sheet to sheet: a picture drawn from the wrong cell or the
// wrong sheet shows the wrong colour. The mask is one bit per texel of the
// controls sheet, set everywhere except the hole below.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct sheet {
  const char* name;
  int width, height, cell;
};

// The sheets, in the order of their indices in the HUD's texture set.
constexpr sheet k_sheets[4] = {
    {"ctrl_sheet.png", 528, 480, 16},
    {"weapons.png", 256, 176, 16},
    {"icons.png", 256, 256, 32},
    {"dialogs.png", 192, 48, 16},
};

// The hole of the mask: texels x 0-15, y 160-175 (the top-left corner of
// the jump button's sprite) do not count as touches.
constexpr int k_hole_x0 = 0, k_hole_y0 = 160, k_hole_x1 = 16, k_hole_y1 = 176;

// The colour of cell (cx, cy) of sheet s: red from the column, green from
// the row, blue from the sheet; every channel at least 32 so that no cell
// is black.
void cell_colour(int s, int cx, int cy, uint8_t out[4]) {
  out[0] = static_cast<uint8_t>(32 + (cx * 6) % 224);
  out[1] = static_cast<uint8_t>(32 + (cy * 6) % 224);
  out[2] = static_cast<uint8_t>(40 + s * 60);
  out[3] = 255;
}

bool write_png(const std::string& path, const sheet& sh, int index) {
  std::vector<uint8_t> rgba(static_cast<size_t>(sh.width) * sh.height * 4);
  for (int y = 0; y < sh.height; ++y)
    for (int x = 0; x < sh.width; ++x)
      cell_colour(index, x / sh.cell, y / sh.cell, &rgba[(static_cast<size_t>(y) * sh.width + x) * 4]);
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(sh.width);
  img.height = static_cast<png_uint_32>(sh.height);
  img.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A bottom-up one-bit BMP with a black/white palette; bit set = white.
bool write_mask(const std::string& path, int width, int height) {
  const uint32_t stride = ((static_cast<uint32_t>(width) + 31) / 32) * 4;
  const uint32_t data_size = stride * static_cast<uint32_t>(height);
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  put32(b, 14 + 40 + 8 + data_size);
  put32(b, 0);
  put32(b, 14 + 40 + 8);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(width));
  put32(b, static_cast<uint32_t>(height));
  put16(b, 1);
  put16(b, 1);
  put32(b, 0);
  put32(b, data_size);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 2);
  put32(b, 2);
  put32(b, 0x00000000);
  put32(b, 0x00FFFFFF);
  for (int row = height - 1; row >= 0; --row) {
    std::vector<uint8_t> line(stride, 0);
    for (int x = 0; x < width; ++x) {
      const bool hole = x >= k_hole_x0 && x < k_hole_x1 && row >= k_hole_y0 && row < k_hole_y1;
      if (!hole) line[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hud-sheets OUT_DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  for (int i = 0; i < 4; ++i) {
    if (!write_png(dir + k_sheets[i].name, k_sheets[i], i)) {
      std::fprintf(stderr, "hud-sheets: cannot write %s\n", k_sheets[i].name);
      return 1;
    }
  }
  if (!write_mask(dir + "mask_sheet.bmp", k_sheets[0].width, k_sheets[0].height)) {
    std::fprintf(stderr, "hud-sheets: cannot write mask_sheet.bmp\n");
    return 1;
  }
  return 0;
}
