// ui-assets ASSETS_DIR LATIN_FONT JAPANESE_FONT: writes ASSETS_DIR/ui/...
// for every row of the sprite tables: the single images as PNG files and
// each atlas as a PNG with its ".txt" index. Each picture is drawn for its
// role at the size the widgets that show it assume:
// - frame pieces (corners and edges of the windows, the menu buttons and
//   the confirm buttons) sized so that, at the offsets of the frame-style
//   tables, corners and edges meet edge to edge (the sizes below say which
//   offsets fix them); the frame line has one profile, so pieces join
//   without a seam;
// - fills and edges that tile along their repeat axis;
// - the slot glow as tall as the picture height the slot buttons scale
//   into it, so pictures stay inside the slot;
// - sliders, check boxes, pad-button glyphs, tab candles, cursor frames,
//   stat arrows, pictograms for items, relics, familiars, weapons and
//   armour; quiet backgrounds; logos and splash with the title set in the
//   fixture fonts.
// Fills are dark where white labels lie on them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/ui-assets/paint.h"
#include "ui/sprite_table.h"

using namespace paint;

namespace {

const char* g_latin_font = nullptr;
const char* g_japanese_font = nullptr;

// ---- text ------------------------------------------------------------

std::vector<unsigned> utf8_points(const std::string& s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

// Draws `text` centred on (cx, cy) at a pixel height of `size`, filled
// with a top-to-bottom gradient and ringed by `outline` texels of `edge`.
bool draw_text(picture& pic, const char* font, const std::string& text, int size, double cx, double cy, rgba top,
               rgba bottom, rgba edge, int outline) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face;
  if (FT_New_Face(lib, font, 0, &face)) {
    std::fprintf(stderr, "ui-assets: cannot read font %s\n", font);
    FT_Done_FreeType(lib);
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  const auto points = utf8_points(text);
  // Coverage of the whole line, then placed.
  int pen = 0;
  const int asc = static_cast<int>(face->size->metrics.ascender >> 6);
  const int desc = static_cast<int>(-face->size->metrics.descender >> 6);
  const int lw = size * static_cast<int>(points.size()) + 2 * outline + 4, lh = asc + desc + 2 * outline + 4;
  std::vector<double> cov(static_cast<size_t>(lw) * lh, 0.0);
  for (unsigned cp : points) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    for (unsigned y = 0; y < g->bitmap.rows; ++y)
      for (unsigned x = 0; x < g->bitmap.width; ++x) {
        const int px = outline + 2 + pen + g->bitmap_left + static_cast<int>(x);
        const int py = outline + 2 + asc - g->bitmap_top + static_cast<int>(y);
        if (px >= 0 && py >= 0 && px < lw && py < lh)
          cov[static_cast<size_t>(py) * lw + px] =
              std::max(cov[static_cast<size_t>(py) * lw + px], g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0);
      }
    pen += static_cast<int>(g->advance.x >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  const int used_w = pen + 2 * outline + 4;
  const int ox = static_cast<int>(std::lround(cx - used_w / 2.0)), oy = static_cast<int>(std::lround(cy - lh / 2.0));
  if (outline > 0)
    for (int y = 0; y < lh; ++y)
      for (int x = 0; x < used_w && x < lw; ++x) {
        double m = 0;
        for (int dy = -outline; dy <= outline; ++dy)
          for (int dx = -outline; dx <= outline; ++dx) {
            if (dx * dx + dy * dy > outline * outline) continue;
            const int sx = x + dx, sy = y + dy;
            if (sx >= 0 && sy >= 0 && sx < lw && sy < lh) m = std::max(m, cov[static_cast<size_t>(sy) * lw + sx]);
          }
        pic.blend(ox + x, oy + y, edge, m);
      }
  for (int y = 0; y < lh; ++y)
    for (int x = 0; x < used_w && x < lw; ++x)
      pic.blend(ox + x, oy + y, mix(top, bottom, y / static_cast<double>(lh)), cov[static_cast<size_t>(y) * lw + x]);
  return true;
}

// ---- the frame line -----------------------------------------------------

// The frame line across its width, t = 0 at the outer side, 1 at the
// inner: dark rim, bright bevel, metal, shadow, dark rim.
rgba frame_profile(double t, bool silver) {
  const rgba rim = {28, 18, 14, 255};
  const rgba bright = silver ? rgba{230, 235, 245, 255} : rgba{240, 204, 120, 255};
  const rgba metal = silver ? rgba{150, 160, 180, 255} : rgba{184, 132, 58, 255};
  const rgba shadow = silver ? rgba{80, 88, 104, 255} : rgba{110, 72, 30, 255};
  if (t < 0.12) return rim;
  if (t < 0.32) return mix(bright, metal, (t - 0.12) / 0.2 * 0.5);
  if (t < 0.72) return mix(metal, shadow, (t - 0.32) / 0.4 * 0.6);
  if (t < 0.88) return shadow;
  return rim;
}

// A frame line in the orientation of a top-left corner: the line's outer
// top at row `top`, its outer left at column `left`, `tt` rows and `tl`
// columns thick, mitred at the corner. With `stub` the left line also
// runs up through the rows above `top` (a joint where a side line of
// another box comes in).
void corner_line(picture& p, int left, int top, int tt, int tl, bool silver, bool stub) {
  for (int y = 0; y < p.h; ++y)
    for (int x = left; x < p.w; ++x) {
      const int dx = x - left, dy = y - top;
      double t = -1;
      if (dy >= 0) {
        const double a = (dy + 0.5) / tt, b = (dx + 0.5) / tl;
        if (dy < tt || dx < tl) t = std::min(a, b);
      } else if (stub && dx < tl) {
        t = (dx + 0.5) / tl;
      }
      if (t >= 0 && t < 1) p.set(x, y, frame_profile(t, silver));
    }
}

void stud(picture& p, double cx, double cy, double r, rgba c) {
  p.circle(cx, cy, r + 1.2, {28, 18, 14, 255});
  p.circle(cx, cy, r, c);
  p.circle(cx - r * 0.35, cy - r * 0.35, r * 0.35, mix(c, {255, 255, 255, 255}, 0.6));
}

// An edge of `len` along its repeat axis and 16 across (repeated
// pictures keep power-of-two sizes both ways), its line `thick` texels
// from the outer side, the rest clear; `horizontal` edges repeat along x.
// The line is the same all along, so the tiling is seamless.
picture edge(int len, int thick, bool horizontal, bool outer_first, bool silver) {
  constexpr int across_size = 16;
  picture p(horizontal ? len : across_size, horizontal ? across_size : len);
  for (int a = 0; a < len; ++a)
    for (int d = 0; d < thick; ++d) {
      const int across = outer_first ? d : across_size - 1 - d;
      const rgba c = frame_profile((d + 0.5) / thick, silver);
      if (horizontal) p.set(a, across, c);
      else p.set(across, a, c);
    }
  return p;
}

// ---- single images ------------------------------------------------------

picture dark_fill(rgba top, rgba bottom) {
  // 64 wide (a power of two: the fills repeat along x), stretched along y.
  picture p(64, 64);
  p.vgradient(0, 0, 64, 64, top, bottom);
  for (int x = 0; x < 64; x += 16) p.fill(x, 0, 1, 64, shade(top, 1.05));  // a faint rib every 16
  return p;
}

// Hills along the whole width and a castle centred on column `cx`: a
// keep and `half` towers on each side, `step` apart and each lower than
// the one inside it, joined by a curtain wall.
void castle_silhouette(picture& p, int cx, int ground, double scale, rgba c, unsigned seed, int half = 2,
                       int step = 46) {
  const int w = p.w;
  for (int x = 0; x < w; ++x) {
    const double hill = 18 * scale * (1 + std::sin(x * 0.011 + seed) * 0.6 + std::sin(x * 0.037 + seed * 2) * 0.25);
    p.fill(x, ground - static_cast<int>(hill), 1, p.h - ground + static_cast<int>(hill), c);
  }
  const int tw = static_cast<int>(30 * scale), th = static_cast<int>(120 * scale);
  const int drop = static_cast<int>(std::lround(56.0 / half * scale));
  for (int k = -half; k <= half; ++k) {
    const int x = cx + k * static_cast<int>(step * scale), h = th - std::abs(k) * drop;
    p.fill(x - tw / 2, ground - h, tw, h, c);
    p.polygon({{x - tw / 2.0 - 4, static_cast<double>(ground - h)}, {x + tw / 2.0 + 4, static_cast<double>(ground - h)},
               {static_cast<double>(x), static_cast<double>(ground - h) - 36 * scale}},
              c);
  }
  const int wall = static_cast<int>(half * step * scale) + tw;
  p.fill(cx - wall, ground - static_cast<int>(50 * scale), 2 * wall, static_cast<int>(50 * scale), c);
  // Battlements along the wall.
  for (int x = cx - wall; x + static_cast<int>(8 * scale) <= cx + wall; x += static_cast<int>(16 * scale))
    p.fill(x, ground - static_cast<int>(58 * scale), static_cast<int>(8 * scale), static_cast<int>(8 * scale), c);
}

// The start and main-menu backgrounds are scaled to the viewport's height
// alone (the start one from the left edge, the main menu's centred), so
// they are drawn 5:2 (1280 x 512): they reach the window's edges up to
// 2.5 times as wide as high, beyond the 20:9 and 21:9 of phones. What a
// 16:9 window shows of them (the left 910 texels of the start picture, the
// middle 910 of the main menu's) is laid out as in a 1024 x 512 picture:
// features stand at fixed texel positions, not at fractions of the width.
// The start screen puts its logo and Start button at the window's right
// edge (926 units wide, 40 in from the edge, on the middle row), so on the
// picture they stand further right the wider the window is: centred on
// texel 672 at 16:9, 901 at 20:9 and 975 at 2560 x 1080. The castle lies
// under all of them: its keep at 823 and its wall from about 460 to 1190;
// the moon keeps the sky at the left, which the logo never covers.
picture background(int w, int h, rgba top, rgba bottom, int kind) {
  picture p(w, h);
  p.vgradient(0, 0, w, h, top, bottom);
  const double u = h / 512.0;  // texels per unit of the 1024 x 512 layout
  if (kind == 0) {  // start screen: a night sky over a castle
    const int stars = 90 * w / (2 * h);
    for (int k = 0; k < stars; ++k) {
      const unsigned v = static_cast<unsigned>(k) * 2654435761u;
      p.circle(v % static_cast<unsigned>(w), (v >> 12) % static_cast<unsigned>(h / 2), 0.6 + (v >> 28) % 3 * 0.4,
               {220, 220, 255, 90 + static_cast<int>((v >> 20) % 100)});
    }
    p.circle(184 * u, h * 0.22, h * 0.08, {235, 230, 210, 200});
    castle_silhouette(p, static_cast<int>(std::lround(823 * u)), h - h / 8, u, {12, 8, 18, 255}, 1, 4, 84);
  } else if (kind == 1) {  // a quiet pattern of arches, two meeting in the middle
    for (int x = (w / 2) % 64 - 64; x < w; x += 64)
      p.shape(x, h * 0.35, 64, h * 0.65, [&](double px, double py) {
        const double cx = x + 32, d = std::hypot(px - cx, py - h * 0.45);
        return (py > h * 0.45 ? std::fabs(px - cx) > 24 && std::fabs(px - cx) < 28 : d > 24 && d < 28);
      }, {255, 255, 255, 10});
  } else if (kind == 2) {  // faint diagonal lines
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x + y) % 48 == 0) p.blend(x, y, {255, 255, 255, 8});
  }
  return p;
}

// The largest pixel height up to `size` at which `text` is at most `width`
// texels wide (its outline included); at least 8.
int fitting_size(const char* font, const std::string& text, int size, int width, int outline) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return size;
  FT_Face face;
  if (FT_New_Face(lib, font, 0, &face)) {
    FT_Done_FreeType(lib);
    return size;
  }
  const auto points = utf8_points(text);
  for (; size > 8; --size) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    int pen = 0;
    for (unsigned cp : points)
      if (!FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) pen += static_cast<int>(face->glyph->advance.x >> 6);
    if (pen + 2 * outline + 4 <= width) break;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return size;
}

// The logo is drawn at the size the main menu and the save slots show it
// at the 1920 x 1080 reference: 400 units wide (their scale is 400 over
// the picture's width), 100 high; the start screen shows it at 926. A
// crescent on the left, the title in gold with a dark rim over the
// subtitle, both as large as the picture allows.
picture logo(const char* font, const std::string& subtitle) {
  picture p(400, 100);
  // The crescent: a disc less a disc shifted up and right, edges smoothed.
  p.shape(
      8, 14, 72, 72,
      [](double x, double y) { return std::hypot(x - 44, y - 50) <= 36 && std::hypot(x - 58, y - 40) >= 32; },
      {240, 210, 130, 255});
  const std::string title = "Umbravale KLVR";
  const int text_w = 400 - 92, title_size = fitting_size(g_latin_font, title, 40, text_w, 2);
  const int sub_size = fitting_size(font, subtitle, 24, text_w, 2);
  draw_text(p, g_latin_font, title, title_size, 92 + text_w / 2.0, 36, {255, 236, 170, 255},
            {200, 130, 50, 255}, {30, 12, 10, 255}, 2);
  draw_text(p, font, subtitle, sub_size, 92 + text_w / 2.0, 76, {240, 240, 250, 255}, {190, 190, 210, 255},
            {20, 10, 12, 255}, 2);
  return p;
}

picture splash() {
  picture p(1024, 512);
  p.round_rect(112, 96, 800, 320, 28, {28, 8, 12, 235});
  p.shape(112, 96, 800, 320, [](double x, double y) {
    return picture::in_round_rect(x, y, 112, 96, 800, 320, 28) && !picture::in_round_rect(x, y, 122, 106, 780, 300, 20);
  }, {220, 170, 80, 255});
  p.circle(512, 180, 46, {240, 210, 130, 255});
  p.circle(530, 166, 42, {28, 8, 12, 255});
  draw_text(p, g_latin_font, "Umbravale KLVR", 96, 512, 285, {255, 236, 170, 255}, {210, 140, 60, 255},
            {10, 4, 4, 255}, 4);
  draw_text(p, g_latin_font, "native core", 30, 512, 362, {230, 220, 220, 255}, {200, 190, 190, 255},
            {10, 4, 4, 255}, 2);
  return p;
}

// A cloaked figure in `w` x `h`: the character picture of the equipment tab.
picture figure(int w, int h) {
  picture p(w, h);
  auto X = [w](double v) { return v * w; };
  auto Y = [h](double v) { return v * h; };
  p.polygon({{X(0.5), Y(0.16)}, {X(0.82), Y(0.96)}, {X(0.18), Y(0.96)}}, {24, 16, 20, 255});
  p.polygon({{X(0.5), Y(0.19)}, {X(0.78), Y(0.94)}, {X(0.22), Y(0.94)}}, {120, 28, 36, 255});
  p.polygon({{X(0.5), Y(0.25)}, {X(0.6), Y(0.9)}, {X(0.4), Y(0.9)}}, {56, 48, 72, 255});
  p.circle(X(0.5), Y(0.13), X(0.1) + 2, {24, 16, 20, 255});
  p.circle(X(0.5), Y(0.13), X(0.1), {230, 200, 170, 255});
  p.polygon({{X(0.39), Y(0.1)}, {X(0.5), Y(0.02)}, {X(0.61), Y(0.1)}, {X(0.5), Y(0.07)}}, {200, 200, 210, 255});
  p.line(X(0.7), Y(0.5), X(0.95), Y(0.18), X(0.03), {24, 16, 20, 255});
  p.line(X(0.7), Y(0.5), X(0.95), Y(0.18), X(0.015), {220, 225, 235, 255});
  return p;
}

picture portrait(int w, int h) {
  picture p(w, h);
  p.shape(0, 0, w, h, [w, h](double x, double y) {
    const double a = (x - w / 2.0) / (w / 2.0), b = (y - h / 2.0) / (h / 2.0);
    return a * a + b * b <= 1;
  }, [h](double, double y) { return mix({60, 40, 70, 255}, {20, 12, 24, 255}, y / h); });
  p.polygon({{w * 0.15, h * 0.95}, {w * 0.3, h * 0.66}, {w * 0.7, h * 0.66}, {w * 0.85, h * 0.95}}, {120, 28, 36, 255});
  p.circle(w * 0.5, h * 0.42, w * 0.2, {230, 200, 170, 255});
  p.polygon({{w * 0.28, h * 0.4}, {w * 0.5, h * 0.16}, {w * 0.72, h * 0.4}, {w * 0.5, h * 0.28}}, {200, 200, 215, 255});
  p.circle(w * 0.43, h * 0.44, w * 0.02, {30, 30, 40, 255});
  p.circle(w * 0.57, h * 0.44, w * 0.02, {30, 30, 40, 255});
  return p;
}

picture single_image(int id) {
  switch (id) {
    case 0: {  // pause header: 256 x 128 (repeats along x), a band under the 92-unit tab cells
      picture p(256, 128);
      p.vgradient(0, 0, 256, 92, {52, 16, 22, 255}, {22, 8, 12, 255});
      for (int y = 0; y < 12; ++y) p.fill(0, 92 + y, 256, 1, frame_profile((y + 0.5) / 12, false));
      p.vgradient(0, 104, 256, 10, {0, 0, 0, 110}, {0, 0, 0, 0});
      return p;
    }
    case 1: return splash();
    // The Equip tab's character: its height sets the slot area's, which
    // the seven-slot grid (six slot heights, from half a slot above the
    // area) must share with the 750-unit frame; five slot heights, 600,
    // centre the grid in the frame.
    case 2: return figure(300, 600);
    case 3: return portrait(256, 320);
    case 4: return background(1280, 512, {14, 16, 48, 255}, {52, 20, 44, 255}, 0);
    case 5: return background(1280, 512, {44, 30, 100, 255}, {14, 10, 66, 255}, 1);
    case 6: return background(1024, 512, {34, 28, 80, 255}, {12, 10, 58, 255}, 2);
    // The pause menus' bottom band: scaled by the cover scale of the 1920
    // reference width alone, so it spans the window only when it is at
    // least that wide; 2048 keeps it a power of two for its tiling.
    case 7: return background(2048, 128, {16, 16, 24, 255}, {4, 4, 8, 255}, 3);
    case 8: {
      picture p(16, 16);
      p.fill(0, 0, 16, 16, {0, 0, 0, 255});
      return p;
    }
    case 9: return logo(g_latin_font, "native core");
    case 10: return logo(g_japanese_font, "ネイティブコア");
    case 11: {  // scroll track: 16 wide, 64 high, repeats along y
      picture p(16, 64);
      p.fill(3, 0, 10, 64, {20, 16, 24, 220});
      p.fill(3, 0, 1, 64, {150, 130, 110, 255});
      p.fill(12, 0, 1, 64, {150, 130, 110, 255});
      return p;
    }
    case 12: {  // scroll knob
      picture p(16, 32);
      p.round_rect(1, 1, 14, 30, 5, {28, 18, 14, 255});
      p.round_rect(2.5, 2.5, 11, 27, 4, {220, 180, 100, 255});
      return p;
    }
    case 35: return dark_fill({84, 24, 30, 255}, {34, 10, 14, 255});   // header and footer fill
    case 44: return dark_fill({52, 40, 72, 255}, {20, 14, 30, 255});   // menu button fill
    case 53: return dark_fill({30, 64, 74, 255}, {12, 28, 34, 255});   // confirm button fill
    // The menu-button and window edges: the line 14 thick. The offsets
    // put the top edge at dy -14 and the left edge at dx -14 (the bottom
    // and right ones at 14), against corners reaching 18 into the content
    // (36 at (-14, -14) with the top edge at dx 18): the line is the 14
    // texels outside the content, and the 2 clear texels of the 16-texel
    // picture lie over the content's border.
    case 40: return edge(32, 14, true, true, false);
    case 41: return edge(32, 14, false, false, false);
    case 42: return edge(32, 14, true, false, false);
    case 43: return edge(32, 14, false, true, false);
    // The confirm-button edges: top and bottom at dy -12 / 12 (a line 12
    // thick), left and right at dx -10 / 10 (10 thick); the rest of the
    // 16 texels is clear.
    case 49: return edge(32, 12, true, true, true);
    case 50: return edge(32, 10, false, false, true);
    case 51: return edge(32, 12, true, false, true);
    case 52: return edge(32, 10, false, true, true);
    default: return picture(16, 16);
  }
}

// ---- atlas sprites -------------------------------------------------------

// Frame corners in the top-left orientation, then mirrored.
picture window_corner_big() {
  // box_corner_top_left: 112 x 81. Style W puts it at (-30, -14) with the
  // top edge at dx 82 (so 82 = -30 + width: 112) and the left edge at
  // dy 67 (67 = -14 + height: 81). The line starts 16 texels in (dx -14
  // of the left edge); the 16 columns left of it hold an ornament.
  picture p(112, 81);
  corner_line(p, 16, 0, 14, 14, false, false);
  p.polygon({{16, 0}, {5, 6}, {0, 18}, {6, 34}, {2, 50}, {16, 66}}, {28, 18, 14, 255});
  p.polygon({{15, 3}, {7, 8}, {3, 18}, {8.5, 34}, {5, 49}, {15, 60}}, {184, 132, 58, 255});
  stud(p, 22, 7, 5, {200, 40, 50, 255});
  stud(p, 7, 34, 3.5, {200, 40, 50, 255});
  return p;
}

picture window_corner_small() {
  // box_corner_bottom_right (and its mirror bottom_left): 48 x 32.
  // Styles W and F put it at (30, 14); only its position is fixed by the
  // offsets (the edges end at the corner's extent whatever its size), so
  // it takes the menu-button corner's 18 inward reach (48 = 30 + 18 wide,
  // 32 = 14 + 18 high) and stays small enough for a short footer. The
  // line starts 16 texels in (the right edge at dx 14), an ornament
  // outside it.
  picture p(48, 32);
  corner_line(p, 16, 0, 14, 14, false, false);
  p.polygon({{16, 0}, {6, 3}, {0, 14}, {5, 26}, {16, 32}}, {28, 18, 14, 255});
  p.polygon({{15, 3}, {7.5, 5}, {3, 14}, {7, 24}, {15, 28}}, {184, 132, 58, 255});
  stud(p, 8, 14, 3.5, {200, 40, 50, 255});
  return p;
}

picture joint_corner() {
  // box_over_corner_*: 32 x 41. Styles F and S put the top corners at
  // (-14, -23) / (14, -23) with the top edge at dx 18 (18 = -14 + width:
  // 32) and the side edges at dy 18 (18 = -23 + height: 41); style H the
  // bottom ones at (-14, 23) / (14, 23) against the bottom edge at dy 14.
  // The 9 rows beyond the line carry the side line on: the joint where
  // the middle box's side edges come in.
  picture p(32, 41);
  corner_line(p, 0, 9, 14, 14, false, true);
  stud(p, 7, 16, 3.5, {200, 40, 50, 255});
  return p;
}

picture button_corner() {
  // main_btn_corner_*: 32 x 32. The menu-button offsets (-14, -14) with
  // the top edge at dx 18 and the left edge at dy 18 fix 32 = -14 + 32 =
  // 18 both ways; the same pieces close styles W, H and F at the top
  // right (37 at (14, -14), right edge at dy 18) and bottom left (39 at
  // (-14, 14), bottom edge at dx 18).
  picture p(32, 32);
  corner_line(p, 0, 0, 14, 14, false, false);
  stud(p, 7, 7, 3.5, {200, 40, 50, 255});
  return p;
}

picture confirm_corner() {
  // valid_btn_corner_*: 30 x 28. The confirm-button offsets (-12, -12)
  // with the top edge at dx 18 (18 = -12 + width: 30) and the left edge
  // at dy 16 (16 = -12 + height: 28). The line is 12 thick at the top and
  // 10 at the side, whose edge starts at dx -10: the corner's two
  // outermost columns hold a rounded cap.
  picture p(30, 28);
  corner_line(p, 2, 0, 12, 10, true, false);
  p.round_rect(0, 0, 6, 14, 2.5, {28, 18, 14, 255});
  p.round_rect(1, 1, 4, 12, 1.5, {150, 160, 180, 255});
  stud(p, 7, 6, 3, {60, 170, 220, 255});
  return p;
}

picture bracket(int size, double stroke) {
  // Selector brackets: white (the boxes tint them) with a grey rim so
  // they show on white fills too.
  picture p(size, size);
  const double arm = size;
  p.fill(0, 0, static_cast<int>(arm), static_cast<int>(stroke + 2), {60, 60, 70, 200});
  p.fill(0, 0, static_cast<int>(stroke + 2), static_cast<int>(arm), {60, 60, 70, 200});
  p.fill(1, 1, static_cast<int>(arm) - 2, static_cast<int>(stroke), {255, 255, 255, 255});
  p.fill(1, 1, static_cast<int>(stroke), static_cast<int>(arm) - 2, {255, 255, 255, 255});
  return p;
}

picture mirror(picture p, bool x, bool y) {
  if (x) p = p.mirrored_x();
  if (y) p = p.mirrored_y();
  return p;
}

picture pad_glyph(const std::string& letter, rgba ring, bool shoulder) {
  // Pad-button glyphs: a round button (48 x 48) or, for the shoulder
  // buttons, a rounded bar (64 x 40), its letter in white.
  picture p(shoulder ? 64 : 48, shoulder ? 40 : 48);
  if (shoulder) {
    p.round_rect(1, 1, 62, 38, 12, {20, 16, 20, 255});
    p.round_rect(4, 4, 56, 32, 9, shade(ring, 0.7));
  } else {
    p.circle(24, 24, 23, {20, 16, 20, 255});
    p.circle(24, 24, 20, ring);
    p.circle(24, 24, 16, shade(ring, 0.55));
  }
  draw_text(p, g_latin_font, letter, shoulder ? 28 : 30, p.w / 2.0, p.h / 2.0, {255, 255, 255, 255},
            {235, 235, 235, 255}, {20, 16, 20, 255}, 2);
  return p;
}

picture check_box(bool ticked) {
  picture p(48, 48);
  p.round_rect(2, 2, 44, 44, 7, {28, 18, 14, 255});
  p.round_rect(5, 5, 38, 38, 5, {220, 180, 100, 255});
  p.round_rect(8, 8, 32, 32, 3, {30, 22, 36, 255});
  if (ticked) {
    p.line(13, 24, 21, 33, 6, {255, 240, 200, 255});
    p.line(21, 33, 36, 13, 6, {255, 240, 200, 255});
  }
  return p;
}

picture tick_mark() {
  // check_btn_checker: a white tick (the relic marker tints it red).
  picture p(40, 40);
  p.line(7, 21, 16, 31, 8, {40, 20, 20, 255});
  p.line(16, 31, 34, 8, 8, {40, 20, 20, 255});
  p.line(7, 21, 16, 31, 5, {255, 255, 255, 255});
  p.line(16, 31, 34, 8, 5, {255, 255, 255, 255});
  return p;
}

picture back_arrow(int w, int h, bool over) {
  // The back arrow the resume button shows in controller mode, whole in
  // the middle of the bottom band: a dark plate with a gold rim and a
  // white arrow; brighter while hovered.
  picture p(w, h);
  const rgba rim = over ? rgba{255, 220, 140, 255} : rgba{184, 132, 58, 255};
  p.round_rect(0, 0, w, h, h / 2.5, {28, 18, 14, 255});
  p.round_rect(3, 3, w - 6, h - 6, h / 2.5 - 3, rim);
  p.round_rect(7, 7, w - 14, h - 14, h / 2.5 - 7, over ? rgba{110, 30, 40, 255} : rgba{60, 18, 26, 255});
  const double cx = w / 2.0, cy = h / 2.0, s = h * 0.28;
  p.polygon({{cx - s * 1.6, cy},
             {cx - s * 0.2, cy - s},
             {cx - s * 0.2, cy - s * 0.4},
             {cx + s * 1.6, cy - s * 0.4},
             {cx + s * 1.6, cy + s * 0.4},
             {cx - s * 0.2, cy + s * 0.4},
             {cx - s * 0.2, cy + s}},
            {255, 255, 255, 255});
  return p;
}

picture resume_tab(int w, int h, bool over) {
  // The pause menu's resume button: a tab that rises from the window's
  // lower edge, where a quarter of the bottom band (30 to 40 units) of it
  // stays below the edge. Its rim, open at the bottom, and its arrow lie
  // in the top 32 rows, so that the whole control shows on every window
  // shape; the rest is the tab's body.
  picture p(w, h);
  const double r = 16, arrow_y = 19;
  const rgba rim = over ? rgba{255, 220, 140, 255} : rgba{184, 132, 58, 255};
  const rgba top = over ? rgba{130, 36, 48, 255} : rgba{86, 26, 36, 255};
  const rgba low = over ? rgba{70, 20, 28, 255} : rgba{40, 12, 18, 255};
  p.round_rect(0, 0, w, h + r, r, {28, 18, 14, 255});
  p.round_rect(3, 3, w - 6, h + r, r - 3, rim);
  p.shape(
      7, 7, w - 14, h - 7,
      [=](double x, double y) { return picture::in_round_rect(x, y, 7, 7, w - 14, h + r, r - 7); },
      [=](double, double y) { return mix(top, low, std::clamp((y - 7) / 28.0, 0.0, 1.0)); });
  // Gold studs at the ends and the arrow between them, on the arrow's line.
  for (double x : {22.0, w - 22.0}) {
    p.circle(x, arrow_y, 5, {28, 18, 14, 255});
    p.circle(x, arrow_y, 3.5, rim);
  }
  const double cx = w / 2.0 + 2;
  p.polygon({{cx - 12.5, arrow_y - 13.5}, {cx + 15, arrow_y}, {cx - 12.5, arrow_y + 13.5}},
            {28, 18, 14, 255});
  p.polygon({{cx - 10, arrow_y - 11}, {cx + 11.5, arrow_y}, {cx - 10, arrow_y + 11}}, {255, 255, 255, 255});
  return p;
}

picture slider_track(int kind) {
  // 512 x 32: the slider widget takes the track's size, so the caption
  // above it (as wide as the slider) stays legible; the bar is 12 high in
  // the middle, the 48-high knob stands 16 above the track picture.
  picture p(512, 32);
  p.round_rect(2, 9, 508, 14, 7, {210, 200, 190, 255});
  const rgba to = kind == 1 ? rgba{255, 40, 40, 255} : kind == 2 ? rgba{40, 230, 60, 255} : rgba{60, 90, 255, 255};
  p.shape(4, 11, 504, 10, [](double x, double y) { return picture::in_round_rect(x, y, 4, 11, 504, 10, 5); },
          [&](double x, double) { return kind == 0 ? rgba{24, 20, 30, 230} : mix({0, 0, 0, 255}, to, (x - 4) / 504); });
  return p;
}

picture slider_knob() {
  picture p(32, 48);
  p.round_rect(1, 1, 30, 46, 8, {28, 18, 14, 255});
  p.round_rect(4, 4, 24, 40, 6, {230, 190, 110, 255});
  for (int k = 0; k < 3; ++k) p.fill(11, 17 + k * 6, 10, 2, {110, 72, 30, 255});
  return p;
}

picture cloak_piece(int part, bool back) {
  // 128 x 192: the lining and the outside of the cloak in grey (the
  // preview tints them with the chosen colours) and the figure itself.
  picture p(128, 192);
  const double sway = back ? -6 : 6;
  if (part == 0) {
    p.polygon({{56, 40}, {72, 40}, {100 + sway, 184}, {28 + sway, 184}}, {200, 200, 200, 255});
  } else if (part == 1) {
    p.polygon({{48, 34}, {80, 34}, {120 + sway, 186}, {84 + sway, 186}, {64, 60}, {44 + sway, 186}, {8 + sway, 186}},
              {245, 245, 245, 255});
  } else {
    p.circle(64, 24, 16, {24, 16, 20, 255});
    p.circle(64, 24, 14, back ? rgba{200, 200, 215, 255} : rgba{230, 200, 170, 255});
    p.fill(54, 40, 20, 100, {56, 48, 72, 255});
    p.fill(52, 140, 9, 44, {40, 30, 30, 255});
    p.fill(67, 140, 9, 44, {40, 30, 30, 255});
  }
  return p;
}

picture candle_flame(int frame) {
  // 16 x 32, each frame its own height and lean.
  picture p(16, 32);
  const double lean = (frame % 3 - 1) * 1.5, top = 4 + (frame * 3) % 7;
  p.polygon({{8 + lean, top}, {14, 24}, {8, 31}, {2, 24}}, {255, 150, 40, 255});
  p.polygon({{8 + lean * 0.6, top + 8}, {11, 25}, {8, 30}, {5, 25}}, {255, 240, 160, 255});
  return p;
}

picture candle_base() {
  picture p(20, 48);
  p.fill(6, 0, 8, 36, {235, 225, 200, 255});
  p.fill(6, 0, 2, 36, {255, 250, 235, 255});
  p.fill(9, 0, 2, 3, {40, 30, 20, 255});
  p.round_rect(0, 36, 20, 6, 2, {184, 132, 58, 255});
  p.fill(8, 42, 4, 6, {140, 100, 40, 255});
  return p;
}

picture tab_cursor(int frame) {
  // 64 x 24: an upward chevron under the chosen tab, each frame lit a
  // little differently.
  picture p(64, 24);
  const double lift = (frame % 3);
  const rgba c = mix({200, 140, 60, 255}, {255, 240, 180, 255}, frame / 5.0);
  p.polygon({{32, 2 + lift}, {60, 22}, {4, 22}}, {28, 18, 14, 255});
  p.polygon({{32, 6 + lift}, {54, 20}, {10, 20}}, c);
  return p;
}

picture gargoyle() {
  // 96 x 104: the pause header's corner figure (stone grey), facing right.
  picture p(96, 104);
  const rgba stone = {120, 116, 124, 255}, dark = {40, 36, 44, 255};
  p.polygon({{4, 100}, {10, 40}, {40, 6}, {46, 30}, {70, 20}, {60, 46}, {88, 60}, {70, 70}, {80, 100}}, dark);
  p.polygon({{8, 96}, {14, 42}, {38, 12}, {43, 34}, {64, 26}, {56, 48}, {80, 60}, {66, 68}, {75, 96}}, stone);
  p.circle(60, 40, 4, {255, 60, 40, 255});
  return p;
}

picture stat_arrow(int dir) {
  // 32 x 32, white (the panels tint them): up, down, or level.
  picture p(32, 32);
  const rgba rim = {30, 20, 20, 255}, c = {255, 255, 255, 255};
  if (dir > 0) p.polygon({{16, 3}, {29, 18}, {21, 18}, {21, 29}, {11, 29}, {11, 18}, {3, 18}}, rim),
               p.polygon({{16, 6.5}, {26, 16.5}, {19.5, 16.5}, {19.5, 27.5}, {12.5, 27.5}, {12.5, 16.5}, {6, 16.5}}, c);
  else if (dir < 0) p.polygon({{16, 29}, {29, 14}, {21, 14}, {21, 3}, {11, 3}, {11, 14}, {3, 14}}, rim),
                    p.polygon({{16, 25.5}, {26, 15.5}, {19.5, 15.5}, {19.5, 4.5}, {12.5, 4.5}, {12.5, 15.5}, {6, 15.5}}, c);
  else p.round_rect(3, 11, 26, 10, 3, rim), p.round_rect(5, 13, 22, 6, 2, c);
  return p;
}

picture area_scene(int area, int frame) {
  // 96 x 72 per area picture (the save slot scales them to 80 units in
  // the glow): a sky in the area's colour, its own skyline, and a light
  // that moves from frame to frame.
  picture p(96, 72);
  const rgba sky = hue(area / 16.0, 0.45);
  p.vgradient(0, 0, 96, 72, shade(sky, 0.6), sky);
  p.circle(20 + frame * 24, 16 + (frame % 2) * 4, 6, {250, 240, 200, 230});
  const rgba ground = {20, 14, 22, 255};
  for (int x = 0; x < 96; ++x) {
    const double h = 14 + 8 * std::sin(x * (0.05 + area * 0.01) + area);
    p.fill(x, 72 - static_cast<int>(h), 1, static_cast<int>(h), ground);
  }
  const int kind = area % 4;
  if (kind == 0) p.fill(60, 24, 14, 40, ground), p.polygon({{58, 24}, {76, 24}, {67, 12}}, ground);
  if (kind == 1) for (int k = 0; k < 4; ++k) p.polygon({{10.0 + k * 22, 60}, {20.0 + k * 22, 30}, {30.0 + k * 22, 60}}, ground);
  if (kind == 2) p.fill(20, 36, 56, 28, ground), p.fill(24, 28, 8, 8, ground), p.fill(64, 28, 8, 8, ground);
  if (kind == 3) p.shape(30, 30, 36, 36, [](double x, double y) { return std::hypot(x - 48, y - 66) < 24; }, ground);
  p.fill(0, 0, 96, 2, {28, 18, 14, 255}), p.fill(0, 70, 96, 2, {28, 18, 14, 255});
  p.fill(0, 0, 2, 72, {28, 18, 14, 255}), p.fill(94, 0, 2, 72, {28, 18, 14, 255});
  return p;
}

picture glow() {
  // slot_btn_glow: 176 x 176. The slot buttons scale the glow to the
  // content's height and their pictures to 150 (items), 80 (areas) or the
  // glow's own height (familiars, drawn with a margin) in the glow's
  // units: at 176 a 150-unit item picture fills 85 % of the slot's height.
  picture p(176, 176);
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 176; ++x) {
      const double d = std::hypot(x + 0.5 - 88, y + 0.5 - 88) / 88;
      if (d < 1) p.set(x, y, {255, 214, 150, static_cast<int>(std::lround(120 * (1 - d) * (1 - d)))});
    }
  return p;
}

picture pictogram_picture(int size, family fam, int index) {
  picture p(size, size);
  pictogram(p, 0, 0, size, fam, index);
  return p;
}

picture atlas_sprite(int id) {
  switch (id) {
    case 13: return resume_tab(240, 72, false);
    case 14: return resume_tab(240, 72, true);
    case 15: return back_arrow(96, 64, false);
    case 16: return back_arrow(96, 64, true);
    case 17: return pad_glyph("A", {60, 180, 80, 255}, false);
    case 18: return pad_glyph("B", {210, 60, 60, 255}, false);
    case 19: return pad_glyph("X", {70, 110, 220, 255}, false);
    case 20: return pad_glyph("Y", {220, 190, 50, 255}, false);
    case 21: return pad_glyph("L", {150, 150, 170, 255}, true);
    case 22: return pad_glyph("R", {150, 150, 170, 255}, true);
    case 23: return tick_mark();
    case 24: return check_box(true);
    case 25: return check_box(false);
    case 26: return glow();
    case 27: return window_corner_big();
    case 28: return mirror(window_corner_big(), true, false);
    case 29: return mirror(window_corner_small(), true, true);
    case 30: return mirror(window_corner_small(), false, true);
    case 31: return joint_corner();
    case 32: return mirror(joint_corner(), true, false);
    case 33: return mirror(joint_corner(), true, true);
    case 34: return mirror(joint_corner(), false, true);
    case 36: return button_corner();
    case 37: return mirror(button_corner(), true, false);
    case 38: return mirror(button_corner(), true, true);
    case 39: return mirror(button_corner(), false, true);
    case 45: return confirm_corner();
    case 46: return mirror(confirm_corner(), true, false);
    case 47: return mirror(confirm_corner(), true, true);
    case 48: return mirror(confirm_corner(), false, true);
    // Selector brackets: no edges join them, so their size is free; small
    // 16, large 28, each reaching 8 out of the framed rectangle.
    case 54: return bracket(16, 3);
    case 55: return mirror(bracket(16, 3), false, true);
    case 56: return mirror(bracket(16, 3), true, false);
    case 57: return mirror(bracket(16, 3), true, true);
    case 58: return bracket(28, 5);
    case 59: return mirror(bracket(28, 5), false, true);
    case 60: return mirror(bracket(28, 5), true, false);
    case 61: return mirror(bracket(28, 5), true, true);
    case 62: case 63: case 64: case 65: return slider_track(id - 62);
    case 66: return slider_knob();
    case 67: case 68: case 69: return cloak_piece(id - 67, false);
    case 70: case 71: case 72: return cloak_piece(id - 70, true);
    case 78: return candle_base();
    case 85: return gargoyle();
    case 86: return mirror(gargoyle(), true, false);
    case 87: return stat_arrow(-1);
    case 88: return stat_arrow(0);
    case 89: return stat_arrow(1);
    default: break;
  }
  if (id >= 73 && id <= 77) return candle_flame(id - 73);
  if (id >= 79 && id <= 84) return tab_cursor(id - 79);
  if (id >= 90 && id <= 137) return area_scene((id - 90) % 16, (id - 90) / 16);
  if (id >= 138 && id <= 167) return pictogram_picture(64, fam_relic, id - 138);
  if (id >= 168 && id <= 174) return pictogram_picture(96, fam_familiar, id - 168);
  if (id >= 175 && id <= 348) return pictogram_picture(16, fam_weapon, id - 175);
  if (id >= 349 && id <= 438) return pictogram_picture(64, fam_armour, id - 349);
  return picture(16, 16);
}

int pow2_at_least(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

bool write_text(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "ui-assets: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ui-assets ASSETS_DIR LATIN_FONT JAPANESE_FONT\n");
    return 2;
  }
  g_latin_font = argv[2];
  g_japanese_font = argv[3];
  const std::string ui = std::string(argv[1]) + "/ui/";
  for (const sprite_image_row& row : sprite_image_table())
    if (!write_png(ui + row.file, single_image(row.id))) return 1;
  for (const sprite_atlas_row& atlas : atlas_dir_table()) {
    std::vector<const sprite_name_row*> rows;
    for (const sprite_name_row& r : sprite_name_table())
      if (r.atlas == atlas.index) rows.push_back(&r);
    std::vector<picture> pics;
    for (const sprite_name_row* r : rows) pics.push_back(atlas_sprite(r->id));
    // Shelf packing with a 2-texel gap. The weapons atlas is also the
    // HUD's item sheet, which reads icon n at 16 x (n % 16, n / 16): its
    // 16 x 16 pictures keep that grid.
    const bool grid = atlas.index == 7;
    int width = grid ? 256 : 256;
    if (!grid) {
      long area = 0;
      int widest = 0;
      for (const picture& p : pics) area += static_cast<long>(p.w + 2) * (p.h + 2), widest = std::max(widest, p.w + 2);
      while (width < widest || static_cast<long>(width) * width < area) width <<= 1;
    }
    std::vector<std::pair<int, int>> at;
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < pics.size(); ++i) {
      if (grid) {
        at.push_back({static_cast<int>(i % 16) * 16, static_cast<int>(i / 16) * 16});
        shelf = std::max(shelf, static_cast<int>(i / 16) * 16 + 16);
        continue;
      }
      if (x + pics[i].w > width) x = 0, y += shelf + 2, shelf = 0;
      at.push_back({x, y});
      x += pics[i].w + 2;
      shelf = std::max(shelf, pics[i].h);
    }
    const int height = grid ? shelf : pow2_at_least(y + shelf);
    picture sheet(width, height);
    std::string index;
    for (size_t i = 0; i < pics.size(); ++i) {
      sheet.draw(pics[i], at[i].first, at[i].second);
      index += rows[i]->name + " = " + std::to_string(at[i].first) + " " + std::to_string(at[i].second) + " " +
               std::to_string(pics[i].w) + " " + std::to_string(pics[i].h) + "\n";
    }
    const std::string base = ui + atlas.name;
    if (!write_png(base + ".png", sheet) || !write_text(base + ".txt", index)) return 1;
  }
  return 0;
}
