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

// Pictogram `index` of family `family` into the square (x0, y0, s): a
// shape chosen by the index (eight per family) in a colour chosen by the
// index's eighth (so neighbours differ in shape and runs of eight in
// colour), on a transparent ground with a margin of s / 10.
enum family { fam_weapon, fam_armour, fam_relic, fam_familiar, fam_icon };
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
