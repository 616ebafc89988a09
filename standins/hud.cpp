// Stand-in for the in-game HUD until it lands: no sheet is loaded and no
// mask; the elements that need only the shell's own state get their place
// and their visibility per layout, the ones that need the overlays (save
// prompt, shop and library windows) have none.
#include <cmath>

#include "emu/hle/overlay.h"
#include "klvr/saturate.h"
#include "shell/controls/input.h"
#include "shell/hud/hud.h"
#include "shell/player.h"
#include "shell/viewport.h"

namespace {

struct sprite {
  i32 x, y, w, h;
};

sprite element_sprite(i32 e, i32 flags) {
  switch (e) {
    case 0:
      switch (flags & 15) {
        case 0: return {198, 102, 116, 116};
        case 1: return {0, 48, 48, 48};
        case 2: return {48, 48, 48, 48};
        case 4: return {96, 48, 48, 48};
        case 8: return {144, 48, 48, 48};
        default: return {0, 0, 0, 0};
      }
    case 1: return {64, 128, 32, 32};
    case 2: return {96, 128, 48, 32};
    case 3: return {0, 160, 64, 64};
    case 5:
    case 12: return {192, 48, 48, 48};
    case 6:
    case 13: return {240, 48, 48, 48};
    case 7: return {288, 48, 48, 48};
    case 8: return {(flags & 3) * 32 + 64, 192, 32, 32};
    case 9: return {(flags & 15) * 32, 256, 32, 32};
    default: return {0, 0, 0, 0};
  }
}

i32 trunc(double v) { return klvr::saturate_cast<i32>(v); }
i32 floor_div3(i32 n) { return n >= 0 ? n / 3 : -((-n + 2) / 3); }
i32 q(i32 n) { return (floor_div3(2 * n - 1) - 2 * n) / 2; }

// Position relative to the screen rectangle.
void place(i32 e, i32 flags, i32& x, i32& y, i32& w, i32& h) {
  const f32 k = get_controls_scale();
  const i32* s = get_screen_rect();
  const i32 sw = s[2] - s[0], sh = s[3] - s[1];
  const sprite sp = element_sprite(e, flags);
  w = trunc(sp.w * k);
  h = trunc(sp.h * k);
  const i32 d = trunc(116.0f * k);
  const i32 k64 = trunc(64.0f * k);
  x = y = 0;
  switch (e) {
    case 0:
      switch (flags & 15) {
        case 0: y = sh - h; break;
        case 1: x = d / 2 - w / 2, y = sh - d; break;
        case 2: x = d - w, y = (2 * sh - d) / 2 - h / 2; break;
        case 4: x = d / 2 - w / 2, y = sh - h; break;
        case 8: y = (2 * sh - d) / 2 - h / 2; break;
        default: break;
      }
      break;
    case 1: x = trunc(116.0f * k) + trunc(0.5 * w), y = sh - trunc(1.125 * h); break;
    case 2: x = trunc((sw - w) * 0.5), y = 0; break;
    case 3: x = sw - w, y = sh - h; break;
    case 5: x = sw - w - k64, y = sh - h; break;
    case 6: x = sw + q(w) - k64, y = sh + q(h) - k64; break;
    case 7: x = sw - w, y = sh - h - k64; break;
    case 12:
    case 13: {
      i32 x7, y7, w7, h7;
      place(7, 0, x7, y7, w7, h7);
      x = e == 12 ? 0 : x7;
      y = y7 - h;
      break;
    }
    case 8:
    case 9: {
      const double pi = 3.14159265358979323846;
      const double bx = e == 8 ? sw - 1.166 * w + 0.5 : 0.166 * w + 0.5;
      x = trunc(bx);
      y = trunc(sh - d - 1.166 * h + 0.5);
      if (!(flags & 0x40)) break;
      double angle, radius;
      if (e == 8) {
        i32 i = (flags & 3) - get_active_form();
        if (i < 0) i += 3;
        if (i < 0 || i > 2) i = 0;
        const double a[3] = {0, pi / 2, 5 * pi / 6}, r[3] = {0, 1.2, 1.2};
        angle = a[i] + pi / 12, radius = r[i];
      } else {
        i32 i = (flags & 15) - 1;
        if (i > 5 || i < 0) i = 0;
        const double a[6] = {0, pi / 2, pi / 2, pi / 3, pi / 6, pi / 6}, r[6] = {0, 1.2, 2.4, 2.4, 2.4, 1.2};
        angle = a[i] - pi / 12, radius = r[i];
      }
      x = trunc(x + std::cos(angle) * radius * w + 0.5);
      y = trunc(y - std::sin(angle) * radius * h + 0.5);
      break;
    }
    case 16:
    case 19:
    case 20:
    case 36: x = 0, y = 0, w = sw, h = sh; break;
    default: w = h = 0; break;
  }
}

// Visibility rows by layout: 1 show, 3 ask the predicate, 2 hide.
constexpr u8 k_visibility[7][10] = {
    {2, 2, 2, 2, 1, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 3, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 3, 2, 2, 2},
    {2, 2, 2, 1, 2, 1, 2, 1, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {2, 2, 2, 2, 2, 2, 2, 2, 3, 2},
    {2, 2, 1, 2, 1, 2, 2, 2, 2, 2},
};

struct record {
  i32 element;
  i32 row;
  bool fades;
  f32 fade;
  bool visible;
};

record g_records[] = {
    {0, 0, true, 0, false},   {1, 1, true, 0, false},   {2, 6, true, 0, false},   {3, 0, true, 0, false},
    {5, 0, true, 0, false},   {6, 0, true, 0, false},   {7, 0, true, 0, false},   {8, 1, true, 0, false},
    {9, 1, true, 0, false},   {12, 1, true, 0, false},  {13, 1, true, 0, false},  {14, 2, true, 0, false},
    {15, 2, true, 0, false},  {16, 2, false, 0, false}, {19, 3, false, 0, false}, {20, 4, false, 0, false},
    {23, 5, false, 0, false}, {24, 5, false, 0, false}, {25, 5, false, 0, false}, {26, 5, false, 0, false},
    {27, 5, false, 0, false}, {28, 5, false, 0, false}, {29, 5, false, 0, false}, {30, 5, true, 0, false},
    {31, 5, true, 0, false},  {32, 5, false, 0, false}, {33, 5, false, 0, false}, {34, 5, true, 0, false},
    {35, 5, true, 0, false},  {36, 5, false, 0, false},
};

// The predicates that need only the shell; the overlays' ones say no.
bool predicate(i32 e) {
  const i32 c = get_player_character();
  switch (e) {
    case 1: return get_slot_overlay(2) != 2;
    case 8: return c == 0;
    case 9: {
      const i32 f = player_form_value();
      return c == 0 && (f == 0 || f == 2 || f == 3);
    }
    case 12:
    case 13: return c == 2;
    case 29: return joystick_mode();
    case 36: return true;
    default: return false;
  }
}

}  // namespace

void game_ui_assets(i32) {}

void hud_element_rect(i32 element, i32 flags, bool relative, i32 out[4]) {
  i32 x, y, w, h;
  place(element, flags, x, y, w, h);
  if (w == 0 && h == 0) x = y = 0;
  const i32* s = get_screen_rect();
  const i32 ox = relative ? 0 : s[0], oy = relative ? 0 : s[1];
  out[0] = ox + x, out[1] = oy + y, out[2] = ox + x + w, out[3] = oy + y + h;
}

void hud_element_sprite(i32 element, i32 flags, i32 out[4]) {
  const sprite sp = element_sprite(element, flags);
  out[0] = sp.x, out[1] = sp.y, out[2] = sp.x + sp.w, out[3] = sp.y + sp.h;
}

bool hud_mask_hit(i32, i32) { return true; }

void hud_update_visibility(i32 layout, std::vector<i32>& visible) {
  for (record& r : g_records) {
    const u8 v = layout >= 0 && layout <= 9 ? k_visibility[r.row][layout] : 2;
    const bool shown = v == 3 ? predicate(r.element) : v == 1;
    r.visible = shown;
    if (r.fades)
      r.fade = shown ? (r.fade + 0.05f > 1 ? 1 : r.fade + 0.05f) : (r.fade - 0.05f < 0 ? 0 : r.fade - 0.05f);
    if (shown) visible.push_back(r.element);
  }
}

void hud_reset_elements() {
  for (record& r : g_records) r.fade = 0, r.visible = false;
}

void hud_start_mode_indicator() {}
