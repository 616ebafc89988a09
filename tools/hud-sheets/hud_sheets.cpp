// Makes the in-game UI sheets of the fixture data folder:
//   hud-sheets OUT_DIR
// writes OUT_DIR/ctrl_sheet.png, weapons.png, icons.png, dialogs.png and
// mask_sheet.bmp.
// - ctrl_sheet.png (528 x 480): the touch controls drawn as controls at
//   the source rectangles of the HUD's element table: a d-pad cross and
//   its four arrow keys, round action buttons with a symbol, the map and
//   pause buttons, the form and spell icons (plain and lit), the radial
//   choice backgrounds, the page and quantity arrows and the two mode
//   icons; each pressed variant lies directly above its sprite, darker.
// - weapons.png (256 x 176): 16 x 16 item pictograms, icon n at
//   16 x (n % 16, n / 16) (the UI's weapons atlas is the same picture).
// - icons.png (256 x 256): 32 x 32 pictograms.
// - dialogs.png (192 x 48): a white inside piece at (16, 16) and three
//   styles of 3 x 3 frame pieces (16 x 16) at x 48, 96 and 144.
// - mask_sheet.bmp: one bit per texel of the controls sheet, set where a
//   control is drawn, so touches count on the controls' shapes only.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/ui-assets/paint.h"

using namespace paint;

namespace {

constexpr rgba k_rim = {20, 16, 22, 255};
constexpr rgba k_white = {250, 250, 250, 255};

// A round button in the box (x, y, s, s) with `symbol` drawn on it.
void round_button(picture& p, double x, double y, double s, rgba face, bool pressed, int symbol) {
  const double cx = x + s / 2, cy = y + s / 2, r = s / 2 - 1;
  const rgba f = pressed ? shade(face, 0.6) : face;
  p.circle(cx, cy, r, k_rim);
  p.circle(cx, cy, r - 3, f);
  p.circle(cx, cy - r * 0.15, r * 0.6, mix(f, k_white, 0.15));
  const double q = r * 0.45;
  switch (symbol) {
    case 0:  // jump: an up chevron
      p.polygon({{cx, cy - q}, {cx + q, cy + q * 0.4}, {cx + q * 0.5, cy + q * 0.4}, {cx, cy - q * 0.2},
                 {cx - q * 0.5, cy + q * 0.4}, {cx - q, cy + q * 0.4}},
                k_white);
      p.polygon({{cx, cy}, {cx + q, cy + q * 1.2}, {cx - q, cy + q * 1.2}}, k_white);
      break;
    case 1:  // attack: a blade
      p.line(cx - q, cy + q, cx + q, cy - q, q * 0.45, k_white);
      p.line(cx - q * 0.9, cy + q * 0.2, cx - q * 0.2, cy + q * 0.9, q * 0.35, k_white);
      break;
    case 2:  // sub-weapon: a diamond
      p.polygon({{cx, cy - q}, {cx + q, cy}, {cx, cy + q}, {cx - q, cy}}, k_white);
      break;
    case 3:  // backdash: a double left arrow
      p.polygon({{cx - q, cy}, {cx, cy - q}, {cx, cy + q}}, k_white);
      p.polygon({{cx, cy}, {cx + q, cy - q}, {cx + q, cy + q}}, k_white);
      break;
    default:  // a dot
      p.circle(cx, cy, q * 0.6, k_white);
      break;
  }
}

// An arrow key of the d-pad pointing `dir` (0 up, 1 right, 2 down, 3 left).
void arrow_key(picture& p, double x, double y, double s, int dir, bool pressed) {
  const rgba face = pressed ? rgba{70, 70, 84, 255} : rgba{130, 130, 150, 255};
  p.round_rect(x + 2, y + 2, s - 4, s - 4, 8, k_rim);
  p.round_rect(x + 5, y + 5, s - 10, s - 10, 6, face);
  const double cx = x + s / 2, cy = y + s / 2, q = s * 0.22;
  std::vector<std::pair<double, double>> t = {{0, -q}, {q, q * 0.6}, {-q, q * 0.6}};
  for (auto& v : t) {
    const double a = v.first, b = v.second;
    if (dir == 1) v = {-b, a};
    if (dir == 2) v = {-a, -b};
    if (dir == 3) v = {b, -a};
    v.first += cx, v.second += cy;
  }
  p.polygon(t, k_white);
}

void dpad_base(picture& p, double x, double y, double s) {
  const double a = s / 3;
  p.round_rect(x + a - 2, y, a + 4, s, 10, k_rim);
  p.round_rect(x, y + a - 2, s, a + 4, 10, k_rim);
  p.round_rect(x + a + 1, y + 3, a - 2, s - 6, 8, {90, 90, 108, 255});
  p.round_rect(x + 3, y + a + 1, s - 6, a - 2, 8, {90, 90, 108, 255});
  p.circle(x + s / 2, y + s / 2, a * 0.3, {60, 60, 72, 255});
}

void small_button(picture& p, double x, double y, double w, double h, bool pressed, int symbol) {
  p.round_rect(x + 1, y + 1, w - 2, h - 2, h / 3, k_rim);
  p.round_rect(x + 3, y + 3, w - 6, h - 6, h / 3 - 2, pressed ? rgba{60, 60, 76, 255} : rgba{120, 120, 140, 255});
  const double cx = x + w / 2, cy = y + h / 2;
  if (symbol == 0) {  // pause: two bars
    p.fill(static_cast<int>(cx - 7), static_cast<int>(cy - 7), 5, 14, k_white);
    p.fill(static_cast<int>(cx + 2), static_cast<int>(cy - 7), 5, 14, k_white);
  } else if (symbol == 1) {  // map: a folded sheet
    p.polygon({{cx - 9, cy - 6}, {cx - 3, cy - 8}, {cx + 3, cy - 6}, {cx + 9, cy - 8}, {cx + 9, cy + 6},
               {cx + 3, cy + 8}, {cx - 3, cy + 6}, {cx - 9, cy + 8}},
              k_white);
  } else {  // minus / plus
    p.fill(static_cast<int>(cx - 8), static_cast<int>(cy - 2), 16, 4, k_white);
    if (symbol == 3) p.fill(static_cast<int>(cx - 2), static_cast<int>(cy - 8), 4, 16, k_white);
  }
}

void page_arrow(picture& p, double x, double y, double w, double h, bool right, bool pressed) {
  p.round_rect(x + 2, y + 2, w - 4, h - 4, 10, k_rim);
  p.round_rect(x + 5, y + 5, w - 10, h - 10, 8, pressed ? rgba{60, 60, 76, 255} : rgba{120, 120, 140, 255});
  const double cx = x + w / 2, cy = y + h / 2, q = w * 0.28;
  if (right) p.polygon({{cx + q, cy}, {cx - q, cy - q * 1.6}, {cx - q, cy + q * 1.6}}, k_white);
  else p.polygon({{cx - q, cy}, {cx + q, cy - q * 1.6}, {cx + q, cy + q * 1.6}}, k_white);
}

void ring_background(picture& p, double x, double y, double s) {
  p.circle(x + s / 2, y + s / 2, s / 2 - 1, {20, 16, 22, 160});
  p.ring(x + s / 2, y + s / 2, s / 2 - 1, 3, {200, 200, 220, 220});
}

picture controls_sheet() {
  picture p(528, 480);
  // The d-pad: arrow keys at y 48 (pressed at y 0), the cross at
  // (198, 102), 116 square.
  for (int d = 0; d < 4; ++d) {
    arrow_key(p, d * 48, 48, 48, d, false);
    arrow_key(p, d * 48, 0, 48, d, true);
  }
  dpad_base(p, 198, 102, 116);
  // Attack, sub-weapon and backdash (48 x 48 at y 48, pressed at y 0) and
  // the connector between the attack buttons.
  const rgba attack = {200, 60, 60, 255}, sub = {70, 110, 220, 255}, dash = {220, 170, 50, 255};
  round_button(p, 192, 48, 48, attack, false, 1), round_button(p, 192, 0, 48, attack, true, 1);
  round_button(p, 240, 48, 48, sub, false, 2), round_button(p, 240, 0, 48, sub, true, 2);
  round_button(p, 288, 48, 48, dash, false, 3), round_button(p, 288, 0, 48, dash, true, 3);
  for (int k = 0; k < 2; ++k) p.round_rect(340, 14 + k * 48, 24, 20, 8, {90, 90, 108, 255 - k * 40});
  // Jump (64 x 64 at (0, 160), pressed at (0, 96)).
  round_button(p, 0, 160, 64, {60, 180, 80, 255}, false, 0);
  round_button(p, 0, 96, 64, {60, 180, 80, 255}, true, 0);
  // Map (32 x 32 at (64, 128)) and pause (48 x 32 at (96, 128)), pressed above.
  small_button(p, 64, 128, 32, 32, false, 1), small_button(p, 64, 96, 32, 32, true, 1);
  small_button(p, 96, 128, 48, 32, false, 0), small_button(p, 96, 96, 48, 32, true, 0);
  // The highlight rings drawn over a chosen form (64, 160) and spell (0, 224).
  p.ring(80, 176, 15, 3, {255, 240, 160, 255});
  p.ring(16, 240, 15, 3, {255, 240, 160, 255});
  // The form and spell buttons with no form or spell chosen (f 0 at (64,
  // 192), s 0 at (0, 256)): an empty button; the touch hit test reads
  // these cells for both buttons, so they must not be blank.
  p.circle(80, 208, 15, {30, 30, 40, 200});
  p.ring(80, 208, 15, 2, {200, 200, 215, 255});
  p.circle(16, 272, 15, {30, 30, 40, 200});
  p.ring(16, 272, 15, 2, {200, 200, 215, 255});
  // Form icons: x = f x 32 + 64 (f 1-3), y 192, lit at y 160.
  for (int f = 1; f <= 3; ++f) {
    picture icon(32, 32), lit(32, 32);
    pictogram(icon, 0, 0, 32, fam_icon, 8 + f);
    pictogram(lit, 0, 0, 32, fam_icon, 8 + f);
    p.circle(f * 32 + 64 + 16, 208, 15, {30, 30, 40, 200});
    p.draw(icon, f * 32 + 64, 192);
    p.circle(f * 32 + 64 + 16, 176, 15, {250, 220, 120, 230});
    p.draw(lit, f * 32 + 64, 160);
  }
  // Choice backgrounds: forms (320, 202) 69 square, spells (320, 96) 106.
  ring_background(p, 320, 96, 106);
  ring_background(p, 320, 202, 69);
  // Spell icons: x = s x 32, y 256, lit at y 224, for spells 1-9 (at 0
  // lies the spell highlight ring; from 10 on the cells would cover the
  // form choice background and the quantity buttons).
  for (int s = 1; s <= 9; ++s) {
    picture icon(32, 32);
    pictogram(icon, 0, 0, 32, fam_relic, s);
    p.circle(s * 32 + 16, 272, 15, {30, 30, 40, 200});
    p.draw(icon, s * 32, 256);
    p.circle(s * 32 + 16, 240, 15, {250, 220, 120, 230});
    p.draw(icon, s * 32, 224);
  }
  // Quantity minus and plus (32 x 32 at (426, 224) and (458, 224), pressed above).
  small_button(p, 426, 224, 32, 32, false, 2), small_button(p, 426, 192, 32, 32, true, 2);
  small_button(p, 458, 224, 32, 32, false, 3), small_button(p, 458, 192, 32, 32, true, 3);
  // Enemy list pages (48 x 96 at (426, 96) and (474, 96), pressed at y 0).
  page_arrow(p, 426, 96, 48, 96, false, false), page_arrow(p, 426, 0, 48, 96, false, true);
  page_arrow(p, 474, 96, 48, 96, true, false), page_arrow(p, 474, 0, 48, 96, true, true);
  // Mode icons (192 square at (0, 288) controller and (192, 288) touch).
  p.circle(96, 384, 94, {20, 16, 22, 200});
  p.round_rect(26, 344, 140, 76, 34, {200, 200, 215, 255});
  p.circle(62, 382, 12, {40, 40, 50, 255}), p.circle(130, 374, 8, {200, 60, 60, 255}), p.circle(146, 390, 8, {60, 180, 80, 255});
  p.circle(288, 384, 94, {20, 16, 22, 200});
  p.round_rect(258, 326, 60, 110, 10, {200, 200, 215, 255});
  p.round_rect(264, 336, 48, 86, 4, {40, 40, 50, 255});
  p.circle(300, 392, 14, {255, 230, 160, 200});
  return p;
}

picture pictogram_sheet(int w, int h, int cell, family fam) {
  picture p(w, h);
  int n = 0;
  for (int y = 0; y + cell <= h; y += cell)
    for (int x = 0; x + cell <= w; x += cell) pictogram(p, x, y, cell, fam, n++);
  return p;
}

picture dialog_sheet() {
  // Column 0: a white inside piece at (16, 16) (the frames tint it).
  // Columns 48, 96, 144: three frame styles as 3 x 3 pieces of 16; the
  // corners round off the line, the edges carry it, the centre is empty.
  picture p(192, 48);
  p.fill(16, 16, 16, 16, {255, 255, 255, 255});
  const rgba lines[3] = {{230, 230, 240, 255}, {240, 200, 120, 255}, {160, 220, 170, 255}};
  for (int s = 0; s < 3; ++s) {
    const int x0 = 48 + s * 48;
    p.shape(x0, 0, 48, 48, [x0](double x, double y) {
      return picture::in_round_rect(x, y, x0 + 1, 1, 46, 46, 10) && !picture::in_round_rect(x, y, x0 + 5, 5, 38, 38, 7);
    }, lines[s]);
    p.shape(x0, 0, 48, 48, [x0](double x, double y) {
      return picture::in_round_rect(x, y, x0, 0, 48, 48, 11) && !picture::in_round_rect(x, y, x0 + 1, 1, 46, 46, 10);
    }, k_rim);
  }
  return p;
}

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A bottom-up one-bit BMP with a black/white palette; bit set = white:
// the texels of `sheet` that are at least half opaque.
bool write_mask(const std::string& path, const picture& sheet) {
  const int width = sheet.w, height = sheet.h;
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
    for (int x = 0; x < width; ++x)
      if (sheet.get(x, row).a >= 128) line[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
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
  const picture controls = controls_sheet();
  const struct {
    const char* name;
    picture pic;
  } sheets[] = {
      {"ctrl_sheet.png", controls},
      {"weapons.png", pictogram_sheet(256, 176, 16, fam_weapon)},
      {"icons.png", pictogram_sheet(256, 256, 32, fam_icon)},
      {"dialogs.png", dialog_sheet()},
  };
  for (const auto& s : sheets)
    if (!write_png(dir + s.name, s.pic)) {
      std::fprintf(stderr, "hud-sheets: cannot write %s\n", s.name);
      return 1;
    }
  if (!write_mask(dir + "mask_sheet.bmp", controls)) {
    std::fprintf(stderr, "hud-sheets: cannot write mask_sheet.bmp\n");
    return 1;
  }
  return 0;
}
