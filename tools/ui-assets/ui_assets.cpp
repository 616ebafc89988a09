// ui-assets ASSETS_DIR: writes ASSETS_DIR/ui/... for every row of the sprite
// tables: the single images as PNG files and each atlas as a PNG with its
// ".txt" index. Every sprite is a flat colour of its own (from its id) with
// a one-texel dark border and its id in digits, so a picture on screen
// tells which sprite it is. Atlas cells are 32 x 32 texels, so corners,
// borders and fills of one frame join; pictures drawn with a repeat wrap
// have power-of-two sizes.
#include <png.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/sprite_table.h"

namespace {

struct picture {
  int w, h;
  std::vector<unsigned char> rgba;
  picture(int w_, int h_) : w(w_), h(h_), rgba(static_cast<std::size_t>(w_) * h_ * 4, 0) {}
  void put(int x, int y, unsigned r, unsigned g, unsigned b) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    p[0] = static_cast<unsigned char>(r);
    p[1] = static_cast<unsigned char>(g);
    p[2] = static_cast<unsigned char>(b);
    p[3] = 255;
  }
};

// 3 x 5 digits, one row of three bits per line, top first.
const unsigned char digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// A colour of its own for each id: the id's bits spread over the channels.
void colour_of(int id, unsigned* r, unsigned* g, unsigned* b) {
  const unsigned h = static_cast<unsigned>(id + 1) * 2654435761u;
  *r = 64 + (h >> 24) % 160;
  *g = 64 + (h >> 16) % 160;
  *b = 64 + (h >> 8) % 160;
}

// Draws sprite `id` into the cell (x, y, w, h) of `pic`.
void draw_sprite(picture& pic, int id, int x0, int y0, int w, int h) {
  unsigned r, g, b;
  colour_of(id, &r, &g, &b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (edge)
        pic.put(x0 + x, y0 + y, r / 3, g / 3, b / 3);
      else
        pic.put(x0 + x, y0 + y, r, g, b);
    }
  const std::string text = std::to_string(id);
  const int n = static_cast<int>(text.size());
  int scale = 1;
  while ((scale + 1) * (4 * n - 1) <= w - 4 && (scale + 1) * 5 <= h - 4) ++scale;
  const int tw = scale * (4 * n - 1), th = scale * 5;
  const int tx = x0 + (w - tw) / 2, ty = y0 + (h - th) / 2;
  for (int i = 0; i < n; ++i)
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (digits[text[i] - '0'][row] & (4 >> col))
          for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx)
              pic.put(tx + (i * 4 + col) * scale + sx, ty + row * scale + sy, 255, 255, 255);
}

bool make_dirs(const std::string& path) {
  for (std::size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') {
      const std::string d = path.substr(0, i);
      if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  return true;
}

bool write_png(const std::string& path, const picture& pic) {
  if (!make_dirs(path)) return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(pic.w);
  img.height = static_cast<png_uint_32>(pic.h);
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, pic.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "ui-assets: cannot write %s: %s\n", path.c_str(), img.message);
    return false;
  }
  return true;
}

// The size of each single image.
void image_size(int id, int* w, int* h) {
  switch (id) {
    case 0: *w = 256, *h = 64; return;  // repeat along x
    case 1:
    case 4:
    case 5:
    case 6: *w = 512, *h = 256; return;  // splash and backgrounds
    case 7: *w = 512, *h = 128; return;
    case 2:
    case 3: *w = 128, *h = 128; return;
    case 9:
    case 10: *w = 256, *h = 128; return;
    case 11: *w = 16, *h = 64; return;  // repeat along y
    case 12: *w = 16, *h = 32; return;
    default: *w = 32, *h = 32; return;  // fills and borders: one frame cell
  }
}

int pow2_at_least(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui-assets ASSETS_DIR\n");
    return 2;
  }
  const std::string ui = std::string(argv[1]) + "/ui/";
  for (const sprite_image_row& row : sprite_image_table()) {
    int w, h;
    image_size(row.id, &w, &h);
    picture pic(w, h);
    draw_sprite(pic, row.id, 0, 0, w, h);
    if (!write_png(ui + row.file, pic)) return 1;
  }
  constexpr int cell = 32, columns = 16;
  for (const sprite_atlas_row& atlas : atlas_dir_table()) {
    std::vector<const sprite_name_row*> rows;
    for (const sprite_name_row& r : sprite_name_table())
      if (r.atlas == atlas.index) rows.push_back(&r);
    const int n = static_cast<int>(rows.size());
    const int cols = n < columns ? n : columns;
    const int lines = (n + columns - 1) / columns;
    picture pic(pow2_at_least(cols * cell), pow2_at_least(lines * cell));
    std::string index;
    for (int i = 0; i < n; ++i) {
      const int x = (i % columns) * cell, y = (i / columns) * cell;
      draw_sprite(pic, rows[i]->id, x, y, cell, cell);
      index += rows[i]->name + " = " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(cell) + " " + std::to_string(cell) + "\n";
    }
    const std::string base = ui + atlas.name;
    if (!write_png(base + ".png", pic)) return 1;
    std::FILE* f = std::fopen((base + ".txt").c_str(), "wb");
    if (!f || std::fwrite(index.data(), 1, index.size(), f) != index.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "ui-assets: cannot write %s.txt\n", base.c_str());
      return 1;
    }
  }
  return 0;
}
