#pragma once
// A small painter for the fixture pictures: RGBA pictures with
// alpha-blended, supersampled shapes (rectangles, rounded rectangles,
// circles, rings, polygons, thick lines), gradients, PNG output, and the
// pictograms that stand for items, relics, familiars, weapons and armour.
// Header-only: used by ui-assets and hud-sheets.
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace paint {

struct rgba {
  int r, g, b, a;
};

inline rgba mix(rgba p, rgba q, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return {m(p.r, q.r), m(p.g, q.g), m(p.b, q.b), m(p.a, q.a)};
}
inline rgba shade(rgba c, double f) {
  auto s = [f](int x) { return std::clamp(static_cast<int>(std::lround(x * f)), 0, 255); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}
// A saturated colour of hue `h` (0-1).
inline rgba hue(double h, double light = 1.0) {
  h = h - std::floor(h);
  const double r = std::clamp(std::fabs(h * 6 - 3) - 1, 0.0, 1.0);
  const double g = std::clamp(2 - std::fabs(h * 6 - 2), 0.0, 1.0);
  const double b = std::clamp(2 - std::fabs(h * 6 - 4), 0.0, 1.0);
  auto c = [light](double v) { return std::clamp(static_cast<int>(std::lround((60 + 170 * v) * light)), 0, 255); };
  return {c(r), c(g), c(b), 255};
}

struct picture {
  int w, h;
  std::vector<uint8_t> px;
  picture(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0) {}

  // Blends `c` over texel (x, y) with coverage `cover` (0-1).
  void blend(int x, int y, rgba c, double cover = 1.0) {
    if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    const double sa = c.a / 255.0 * std::min(cover, 1.0), da = p[3] / 255.0;
    const double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    const int cc[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround((cc[k] * sa + p[k] * da * (1 - sa)) / oa));
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
  }
  void set(int x, int y, rgba c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b);
    p[3] = static_cast<uint8_t>(c.a);
  }
  rgba get(int x, int y) const {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  // Paints every texel of the box (x0, y0, w, h) whose area the predicate
  // covers (4 x 4 samples per texel), in the colour the shader gives.
  void shape(double x0, double y0, double bw, double bh, const std::function<bool(double, double)>& inside,
             const std::function<rgba(double, double)>& colour) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w, static_cast<int>(std::ceil(x0 + bw))), iy1 = std::min(h, static_cast<int>(std::ceil(y0 + bh)));
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        int n = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) n += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
        if (n) blend(x, y, colour(x + 0.5, y + 0.5), n / 16.0);
      }
  }
  void shape(double x0, double y0, double bw, double bh, const std::function<bool(double, double)>& inside, rgba c) {
    shape(x0, y0, bw, bh, inside, [c](double, double) { return c; });
  }

  void fill(int x0, int y0, int fw, int fh, rgba c) {
    for (int y = y0; y < y0 + fh; ++y)
      for (int x = x0; x < x0 + fw; ++x) blend(x, y, c);
  }
  void round_rect(double x0, double y0, double rw, double rh, double r, rgba c) {
    shape(x0, y0, rw, rh, [=](double x, double y) { return in_round_rect(x, y, x0, y0, rw, rh, r); }, c);
  }
  static bool in_round_rect(double x, double y, double x0, double y0, double rw, double rh, double r) {
    if (x < x0 || y < y0 || x > x0 + rw || y > y0 + rh) return false;
    const double cx = std::clamp(x, x0 + r, x0 + rw - r), cy = std::clamp(y, y0 + r, y0 + rh - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  }
  void circle(double cx, double cy, double r, rgba c) {
    shape(cx - r, cy - r, 2 * r, 2 * r, [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
  }
  void ring(double cx, double cy, double r, double t, rgba c) {
    shape(cx - r, cy - r, 2 * r, 2 * r, [=](double x, double y) {
      const double d = std::hypot(x - cx, y - cy);
      return d <= r && d >= r - t;
    }, c);
  }
  void polygon(const std::vector<std::pair<double, double>>& p, rgba c) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto& q : p) x0 = std::min(x0, q.first), y0 = std::min(y0, q.second), x1 = std::max(x1, q.first), y1 = std::max(y1, q.second);
    shape(x0, y0, x1 - x0, y1 - y0, [&p](double x, double y) {
      bool in = false;
      for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].second > y) != (p[j].second > y) &&
            x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
          in = !in;
      return in;
    }, c);
  }
  void line(double ax, double ay, double bx, double by, double t, rgba c) {
    const double x0 = std::min(ax, bx) - t, y0 = std::min(ay, by) - t;
    shape(x0, y0, std::fabs(bx - ax) + 2 * t, std::fabs(by - ay) + 2 * t, [=](double x, double y) {
      const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
      const double u = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0;
      return std::hypot(x - ax - u * dx, y - ay - u * dy) <= t / 2;
    }, c);
  }
  // Top-to-bottom gradient over the box, opaque or not as the colours are.
  void vgradient(int x0, int y0, int gw, int gh, rgba top, rgba bottom) {
    for (int y = 0; y < gh; ++y) {
      const rgba c = mix(top, bottom, gh > 1 ? y / static_cast<double>(gh - 1) : 0);
      for (int x = 0; x < gw; ++x) set(x0 + x, y0 + y, c);
    }
  }
  // Copies `src` into this picture at (x, y), blending.
  void draw(const picture& src, int x0, int y0) {
    for (int y = 0; y < src.h; ++y)
      for (int x = 0; x < src.w; ++x) {
        const rgba c = src.get(x, y);
        if (c.a) blend(x0 + x, y0 + y, {c.r, c.g, c.b, 255}, c.a / 255.0);
      }
  }
  picture mirrored_x() const {
    picture m(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m.set(w - 1 - x, y, get(x, y));
    return m;
  }
  picture mirrored_y() const {
    picture m(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m.set(x, h - 1 - y, get(x, y));
    return m;
  }
};

inline bool make_dirs(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') {
      const std::string d = path.substr(0, i);
      if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  return true;
}

inline bool write_png(const std::string& path, const picture& pic) {
  if (!make_dirs(path)) return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(pic.w);
  img.height = static_cast<png_uint_32>(pic.h);
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, pic.px.data(), 0, nullptr)) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), img.message);
    return false;
  }
  return true;
}

// The outline a pictogram is drawn with: dark, so a picture stands out
// from the glow and the fills under it.
constexpr rgba k_outline = {24, 16, 20, 255};

enum family { fam_weapon, fam_armour, fam_relic, fam_familiar, fam_icon };

// What the picture of one of the fixture game's named items shows: the
// item's own kind, each in its own material, so that a Cap looks like a
// cap and a Ring like a ring wherever the item is shown. The `empty_`
// pictures stand for a slot with nothing in it: a faint outline of what
// the slot takes.
enum item_shape {
  shape_short_sword,
  shape_long_sword,
  shape_dagger,
  shape_great_sword,
  shape_leather_armour,
  shape_chain_mail,
  shape_robe,
  shape_cap,
  shape_helm,
  shape_cloak,
  shape_ring,
  shape_gauntlet,
  shape_empty_hand,
  shape_empty_head,
  shape_empty_body,
  shape_empty_cloak,
  shape_empty_other,
};

struct item_picture_row {
  family table;  // fam_weapon: the hand items, fam_armour: the equipment
  int id;        // the picture number: the index in its table
  item_shape shape;
};

// The fixture game's items and equipment that have names (its texts and
// item tables, fixtures/game), and the entries that stand for nothing
// held or worn; every other picture number keeps a pictogram of its own.
inline const std::vector<item_picture_row>& item_picture_table() {
  static const std::vector<item_picture_row> rows = {
      {fam_weapon, 0, shape_empty_hand},        {fam_weapon, 12, shape_short_sword},
      {fam_weapon, 13, shape_long_sword},       {fam_weapon, 41, shape_dagger},
      {fam_weapon, 50, shape_great_sword},      {fam_weapon, 60, shape_great_sword},
      {fam_armour, 0, shape_empty_body},        {fam_armour, 5, shape_leather_armour},
      {fam_armour, 6, shape_chain_mail},        {fam_armour, 25, shape_robe},
      {fam_armour, 26, shape_empty_head},       {fam_armour, 30, shape_cap},
      {fam_armour, 31, shape_helm},             {fam_armour, 48, shape_empty_cloak},
      {fam_armour, 50, shape_cloak},            {fam_armour, 57, shape_empty_other},
      {fam_armour, 60, shape_ring},             {fam_armour, 61, shape_gauntlet},
  };
  return rows;
}

// The outline a pictogram is drawn with: dark, so a picture stands out
// from the glow and the fills under it.
constexpr rgba k_item_outline = {24, 16, 20, 255};

// Item picture `shape` into the square (x0, y0, s), on a transparent
// ground with a margin of s / 10, drawn on a 16-unit grid.
inline void item_picture(picture& p, double x0, double y0, double s, item_shape shape) {
  const double m = s / 10, u = (s - 2 * m) / 16;
  auto X = [&](double v) { return x0 + m + v * u; };
  auto Y = [&](double v) { return y0 + m + v * u; };
  auto poly = [&](std::vector<std::pair<double, double>> pts, rgba c) {
    for (auto& q : pts) q = {X(q.first), Y(q.second)};
    p.polygon(pts, c);
  };
  auto line = [&](double a, double b, double c, double d, double t, rgba col) { p.line(X(a), Y(b), X(c), Y(d), t * u, col); };
  auto disc = [&](double cx, double cy, double r, rgba col) { p.circle(X(cx), Y(cy), r * u, col); };
  const rgba ol = k_item_outline;
  const rgba steel = {214, 220, 232, 255}, steel_dark = {120, 128, 146, 255}, gold = {226, 182, 72, 255};
  const rgba grip = {112, 70, 40, 255}, leather = {150, 96, 52, 255}, leather_dark = {96, 58, 30, 255};
  // A blade from the hilt (hx, hy) to the point (tx, ty), `w` wide, with
  // its guard across the hilt end `g` long and the grip behind it.
  auto blade = [&](double hx, double hy, double tx, double ty, double w, double g, double gl) {
    const double dx = tx - hx, dy = ty - hy, l = std::hypot(dx, dy), ux = dx / l, uy = dy / l;
    const double px = -uy, py = ux;  // across the blade
    line(hx, hy, tx, ty, w + 1.4, ol), line(hx, hy, tx - ux * 0.6, ty - uy * 0.6, w, steel);
    line(hx + ux * 1.2, hy + uy * 1.2, tx - ux * 1.5, ty - uy * 1.5, std::max(0.5, w * 0.3), steel_dark);
    line(hx, hy, hx - ux * gl, hy - uy * gl, 2.4, ol), line(hx, hy, hx - ux * gl, hy - uy * gl, 1.1, grip);
    line(hx - px * g, hy - py * g, hx + px * g, hy + py * g, 2.4, ol);
    line(hx - px * g, hy - py * g, hx + px * g, hy + py * g, 1.1, gold);
    disc(hx - ux * (gl + 0.4), hy - uy * (gl + 0.4), 1.3, ol), disc(hx - ux * (gl + 0.4), hy - uy * (gl + 0.4), 0.7, gold);
  };
  // The faint outline of what an empty slot takes.
  auto ghost = [&](item_shape full) {
    picture g(p.w, p.h);
    item_picture(g, x0, y0, s, full);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        const rgba c = g.get(x, y);
        if (c.a) p.blend(x, y, {200, 190, 180, 255}, c.a / 255.0 * 0.28);
      }
  };
  switch (shape) {
    case shape_short_sword: blade(5, 11, 12.5, 3.5, 1.8, 2.4, 2.6); break;
    case shape_long_sword: blade(4, 12, 14.5, 1.5, 1.8, 2.8, 2.4); break;
    case shape_dagger:  // a short, broad throwing knife with a ring pommel
      line(7, 9, 12.5, 3.5, 3.2, ol), line(7, 9, 12.2, 3.8, 2.0, steel);
      line(7, 9, 4, 12, 2.4, ol), line(7, 9, 4, 12, 1.1, grip);
      line(5.6, 7.6, 8.4, 10.4, 2.2, ol), line(5.6, 7.6, 8.4, 10.4, 0.9, steel_dark);
      p.ring(X(3.2), Y(12.8), 1.8 * u, 1.0 * u, ol);
      break;
    case shape_great_sword: blade(4.5, 11.5, 15, 1, 2.8, 3.6, 3.6); break;
    case shape_leather_armour:
    case shape_chain_mail: {
      const bool chain = shape == shape_chain_mail;
      poly({{2, 3}, {6, 2}, {8, 4}, {10, 2}, {14, 3}, {13, 14}, {3, 14}}, ol);
      poly({{3.3, 4}, {6, 3.3}, {8, 5.5}, {10, 3.3}, {12.7, 4}, {11.9, 12.8}, {4.1, 12.8}}, chain ? steel_dark : leather);
      if (chain)
        for (int yy = 0; yy < 4; ++yy)
          for (int xx = 0; xx < 3; ++xx) p.ring(X(5.5 + xx * 2.5 + (yy % 2) * 0.6), Y(6 + yy * 2), 1.1 * u, 0.45 * u, steel);
      else
        line(4.2, 9, 11.8, 9, 0.9, leather_dark), line(8, 6, 8, 12.5, 0.8, leather_dark);
      break;
    }
    case shape_robe:
      poly({{5, 1}, {11, 1}, {15, 6}, {12, 7}, {13, 15}, {3, 15}, {4, 7}, {1, 6}}, ol);
      poly({{5.5, 2}, {10.5, 2}, {13.5, 5.5}, {11, 6.3}, {11.8, 14}, {4.2, 14}, {5, 6.3}, {2.5, 5.5}}, {112, 64, 150, 255});
      line(8, 2.5, 8, 14, 0.8, {220, 200, 120, 255});
      break;
    case shape_cap:  // a soft cap with a brim and a tassel
      poly({{2.5, 11}, {3.5, 6.5}, {8, 4}, {12.5, 6.5}, {13.5, 11}}, ol);
      poly({{3.6, 10.2}, {4.4, 7}, {8, 5.1}, {11.6, 7}, {12.4, 10.2}}, {64, 120, 84, 255});
      poly({{1, 10.5}, {15, 10.5}, {14, 13}, {2, 13}}, ol), poly({{2.2, 11.3}, {13.8, 11.3}, {13.1, 12.2}, {2.9, 12.2}}, {40, 84, 56, 255});
      disc(8, 3.8, 1.6, ol), disc(8, 3.8, 1.0, gold);
      break;
    case shape_helm:  // a closed steel helm with a visor slit and a crest
      poly({{3, 14}, {3, 6}, {8, 2}, {13, 6}, {13, 14}}, ol);
      poly({{4.2, 13}, {4.2, 6.5}, {8, 3.4}, {11.8, 6.5}, {11.8, 13}}, steel);
      p.fill(static_cast<int>(std::lround(X(4.2))), static_cast<int>(std::lround(Y(8))),
             std::max(1, static_cast<int>(std::lround(7.6 * u))), std::max(1, static_cast<int>(std::lround(1.2 * u))), ol);
      line(8, 9.8, 8, 13, 0.8, steel_dark), line(8, 1.5, 8, 4, 1.2, {180, 40, 40, 255});
      break;
    case shape_cloak:
      poly({{6, 1}, {10, 1}, {14, 15}, {2, 15}}, ol), poly({{6.6, 2}, {9.4, 2}, {12.7, 14}, {3.3, 14}}, {150, 32, 40, 255});
      line(8, 3, 8, 14, 1, {90, 16, 22, 255}), disc(8, 2.2, 1.2, gold);
      break;
    case shape_ring:
      p.ring(X(8), Y(9.5), 5.5 * u, 2.4 * u, ol), p.ring(X(8), Y(9.5), 4.8 * u, 1.2 * u, gold);
      disc(8, 3.5, 2.4, ol), disc(8, 3.5, 1.6, {80, 170, 230, 255});
      break;
    case shape_gauntlet:
      p.round_rect(X(3), Y(5), 10 * u, 10 * u, 2 * u, ol), p.round_rect(X(4), Y(6), 8 * u, 8 * u, 1.5 * u, steel_dark);
      for (int f = 0; f < 4; ++f)
        line(4.5 + f * 2.3, 1.8, 4.5 + f * 2.3, 6, 1.9, ol), line(4.5 + f * 2.3, 2.3, 4.5 + f * 2.3, 6, 0.8, steel);
      break;
    case shape_empty_hand: ghost(shape_long_sword); break;
    case shape_empty_head: ghost(shape_helm); break;
    case shape_empty_body: ghost(shape_leather_armour); break;
    case shape_empty_cloak: ghost(shape_cloak); break;
    case shape_empty_other: ghost(shape_ring); break;
  }
}

// The item picture row of picture number `id` of a table, or null.
inline const item_picture_row* find_item_picture(family table, int id) {
  for (const item_picture_row& r : item_picture_table())
    if (r.table == table && r.id == id) return &r;
  return nullptr;
}

// Pictogram `index` of family `family` into the square (x0, y0, s): for
// the items of item_picture_table their own picture; otherwise a shape
// chosen by the index (eight per family) in a colour chosen by the
// index's eighth (so neighbours differ in shape and runs of eight in
// colour), on a transparent ground with a margin of s / 10.
inline void pictogram(picture& p, double x0, double y0, double s, family fam, int index) {
  const int shape = index % 8, tone = index / 8;
  const rgba base = hue(0.08 + 0.37 * tone + 0.13 * static_cast<int>(fam));
  const rgba light = mix(base, {255, 255, 255, 255}, 0.45), dark = shade(base, 0.55);
  const double m = s / 10, u = (s - 2 * m) / 16;  // a 16-unit grid inside the margin
  auto X = [&](double v) { return x0 + m + v * u; };
  auto Y = [&](double v) { return y0 + m + v * u; };
  auto poly = [&](std::vector<std::pair<double, double>> pts, rgba c) {
    for (auto& q : pts) q = {X(q.first), Y(q.second)};
    p.polygon(pts, c);
  };
  auto line = [&](double a, double b, double c, double d, double t, rgba col) { p.line(X(a), Y(b), X(c), Y(d), t * u, col); };
  auto disc = [&](double cx, double cy, double r, rgba col) { p.circle(X(cx), Y(cy), r * u, col); };
  const double o = std::max(1.0, u * 0.9);  // outline width
  if (fam == fam_weapon || fam == fam_armour)
    if (const item_picture_row* row = find_item_picture(fam, index)) {
      item_picture(p, x0, y0, s, row->shape);
      return;
    }
  switch (fam) {
    case fam_weapon:
      switch (shape) {
        case 0:  // sword
          line(3, 13, 13, 3, 3.2, k_outline), line(3, 13, 13, 3, 1.8, light);
          line(3, 9, 7, 13, 2.6, k_outline), line(3, 9, 7, 13, 1.2, dark);
          break;
        case 1:  // axe
          line(4, 14, 11, 3, 2.6, k_outline), line(4, 14, 11, 3, 1.2, {150, 100, 60, 255});
          poly({{9, 1}, {15, 4}, {14, 9}, {11, 5}}, k_outline), poly({{9.8, 2}, {14, 4.5}, {13.3, 7.5}, {11, 4.5}}, light);
          break;
        case 2:  // dagger
          line(5, 11, 12, 4, 2.8, k_outline), line(5, 11, 12, 4, 1.4, light);
          line(2, 14, 5, 11, 2.8, k_outline), line(2, 14, 5, 11, 1.4, dark);
          line(3, 9, 7, 13, 2.2, k_outline);
          break;
        case 3:  // mace
          line(3, 14, 10, 6, 2.4, k_outline), line(3, 14, 10, 6, 1.1, dark);
          disc(11, 5, 4, k_outline), disc(11, 5, 3, light);
          break;
        case 4:  // spear
          line(2, 14, 12, 4, 2.2, k_outline), line(2, 14, 12, 4, 1.0, {150, 100, 60, 255});
          poly({{10, 3}, {15, 1}, {13, 6}}, k_outline), poly({{11, 3.3}, {14, 2}, {12.8, 5}}, light);
          break;
        case 5:  // bow
          p.shape(X(2), Y(1), 14 * u, 14 * u, [&](double x, double y) {
            const double d = std::hypot(x - X(2), y - Y(15)) / u;
            return d > 10.5 && d < 13 && x > X(2) && y < Y(15);
          }, k_outline);
          line(3, 3, 14, 14, 0.8, light);
          p.shape(X(2), Y(1), 14 * u, 14 * u, [&](double x, double y) {
            const double d = std::hypot(x - X(2), y - Y(15)) / u;
            return d > 11.2 && d < 12.3 && x > X(2) && y < Y(15);
          }, base);
          break;
        case 6:  // shield
          poly({{3, 2}, {13, 2}, {13, 8}, {8, 15}, {3, 8}}, k_outline);
          poly({{4.3, 3.2}, {11.7, 3.2}, {11.7, 7.7}, {8, 13.3}, {4.3, 7.7}}, base);
          line(8, 3.5, 8, 12, 1.4, light);
          break;
        default:  // throwing star
          poly({{8, 1}, {10, 6}, {15, 8}, {10, 10}, {8, 15}, {6, 10}, {1, 8}, {6, 6}}, k_outline);
          poly({{8, 3}, {9.2, 6.8}, {13, 8}, {9.2, 9.2}, {8, 13}, {6.8, 9.2}, {3, 8}, {6.8, 6.8}}, light);
          break;
      }
      return;
    case fam_armour:
      switch (shape) {
        case 0:  // helmet
          poly({{3, 13}, {3, 6}, {8, 2}, {13, 6}, {13, 13}, {10, 13}, {10, 8}, {6, 8}, {6, 13}}, k_outline);
          poly({{4.2, 12}, {4.2, 6.5}, {8, 3.4}, {11.8, 6.5}, {11.8, 12}, {11, 12}, {11, 7}, {5, 7}, {5, 12}}, light);
          break;
        case 1:  // breastplate
          poly({{2, 3}, {6, 2}, {8, 4}, {10, 2}, {14, 3}, {13, 14}, {3, 14}}, k_outline);
          poly({{3.3, 4}, {6, 3.3}, {8, 5.5}, {10, 3.3}, {12.7, 4}, {11.9, 12.8}, {4.1, 12.8}}, base);
          line(8, 6, 8, 12, 1, light);
          break;
        case 2:  // cloak
          poly({{6, 1}, {10, 1}, {14, 15}, {2, 15}}, k_outline), poly({{6.6, 2}, {9.4, 2}, {12.7, 14}, {3.3, 14}}, base);
          line(8, 3, 8, 14, 1, dark);
          break;
        case 3:  // ring
          p.ring(X(8), Y(9.5), 5.5 * u, 2.4 * u, k_outline), p.ring(X(8), Y(9.5), 4.8 * u, 1.2 * u, light);
          disc(8, 3.5, 2.4, k_outline), disc(8, 3.5, 1.6, hue(0.55 + tone * 0.2));
          break;
        case 4:  // boots
          poly({{4, 2}, {9, 2}, {9, 10}, {14, 11}, {14, 14}, {4, 14}}, k_outline);
          poly({{5, 3}, {8, 3}, {8, 10.8}, {13, 11.8}, {13, 13}, {5, 13}}, base);
          break;
        case 5:  // gauntlet
          p.round_rect(X(3), Y(5), 10 * u, 10 * u, 2 * u, k_outline), p.round_rect(X(4), Y(6), 8 * u, 8 * u, 1.5 * u, base);
          for (int f = 0; f < 4; ++f) line(4.5 + f * 2.3, 1.8, 4.5 + f * 2.3, 6, 1.9, k_outline), line(4.5 + f * 2.3, 2.3, 4.5 + f * 2.3, 6, 0.8, light);
          break;
        case 6:  // amulet
          line(3, 1, 8, 8, 0.9, k_outline), line(13, 1, 8, 8, 0.9, k_outline);
          poly({{8, 6}, {13, 10.5}, {8, 15}, {3, 10.5}}, k_outline), poly({{8, 7.5}, {11.4, 10.5}, {8, 13.5}, {4.6, 10.5}}, light);
          break;
        default:  // robe
          poly({{5, 1}, {11, 1}, {15, 6}, {12, 7}, {13, 15}, {3, 15}, {4, 7}, {1, 6}}, k_outline);
          poly({{5.5, 2}, {10.5, 2}, {13.5, 5.5}, {11, 6.3}, {11.8, 14}, {4.2, 14}, {5, 6.3}, {2.5, 5.5}}, base);
          break;
      }
      return;
    case fam_relic:
      switch (shape) {
        case 0:  // gem
          poly({{4, 3}, {12, 3}, {15, 7}, {8, 15}, {1, 7}}, k_outline), poly({{4.7, 4}, {11.3, 4}, {13.6, 7}, {8, 13.4}, {2.4, 7}}, base);
          poly({{5, 4.5}, {8, 4.5}, {6, 7}}, light);
          break;
        case 1:  // orb
          disc(8, 8, 7, k_outline), disc(8, 8, 5.9, base), disc(6, 6, 2, light);
          break;
        case 2:  // key
          p.ring(X(5), Y(5), 4 * u, 2.3 * u, k_outline), line(7.5, 7.5, 14, 14, 2.6, k_outline);
          p.ring(X(5), Y(5), 3.4 * u, 1.1 * u, light), line(7.5, 7.5, 13.5, 13.5, 1.2, light), line(11, 14, 13, 12, 1.2, light);
          break;
        case 3:  // crown
          poly({{1, 13}, {1, 4}, {5, 8}, {8, 2}, {11, 8}, {15, 4}, {15, 13}}, k_outline);
          poly({{2.2, 12}, {2.2, 6.5}, {5.3, 9.6}, {8, 4.5}, {10.7, 9.6}, {13.8, 6.5}, {13.8, 12}}, light);
          break;
        case 4:  // star
          poly({{8, 0.5}, {10, 6}, {15.5, 6}, {11, 9.5}, {13, 15}, {8, 11.5}, {3, 15}, {5, 9.5}, {0.5, 6}, {6, 6}}, k_outline);
          poly({{8, 2.8}, {9.3, 7}, {13, 7}, {10, 9.2}, {11.3, 13}, {8, 10.5}, {4.7, 13}, {6, 9.2}, {3, 7}, {6.7, 7}}, base);
          break;
        case 5:  // feather
          poly({{13, 1}, {15, 3}, {6, 13}, {3, 13}, {3, 10}}, k_outline), poly({{13, 2.4}, {13.8, 3.2}, {5.5, 12}, {4.2, 12}, {4.2, 10.6}}, light);
          line(2, 14, 9, 7, 0.7, dark);
          break;
        case 6:  // scroll
          p.round_rect(X(3), Y(2), 10 * u, 12 * u, 1 * u, k_outline), p.round_rect(X(4), Y(3), 8 * u, 10 * u, 0.8 * u, light);
          for (int l = 0; l < 4; ++l) line(5.5, 5 + l * 2, 10.5, 5 + l * 2, 0.6, dark);
          break;
        default:  // chalice
          poly({{3, 2}, {13, 2}, {11, 8}, {9, 9}, {9, 12}, {12, 14}, {4, 14}, {7, 12}, {7, 9}, {5, 8}}, k_outline);
          poly({{4.4, 3}, {11.6, 3}, {10.2, 7.2}, {8, 8}, {5.8, 7.2}}, base);
          break;
      }
      return;
    case fam_familiar:
    default: {
      // A small creature: a round body, eyes, and ears, wings, horns or a
      // tail by its shape.
      const rgba body = hue(fam == fam_icon ? 0.1 * index : 0.05 + 0.14 * index);
      switch (shape % 4) {
        case 0: poly({{2, 6}, {0.5, 1}, {6, 4}}, k_outline), poly({{14, 6}, {15.5, 1}, {10, 4}}, k_outline); break;
        case 1: poly({{4, 8}, {0, 3}, {1, 11}}, k_outline), poly({{12, 8}, {16, 3}, {15, 11}}, k_outline); break;
        case 2: line(8, 4, 8, 0.8, 1.3, k_outline), disc(8, 1.2, 1.3, light); break;
        default: line(12, 12, 15.5, 15, 1.4, k_outline); break;
      }
      disc(8, 9, 6.3, k_outline), disc(8, 9, 6.3 - o / u, body);
      disc(5.8, 8, 1.5, {250, 250, 250, 255}), disc(10.2, 8, 1.5, {250, 250, 250, 255});
      disc(6, 8.2, 0.7, k_outline), disc(10.4, 8.2, 0.7, k_outline);
      if (shape >= 4) line(6, 12, 10, 12, 0.7, k_outline);
      return;
    }
  }
}

}  // namespace paint
