// The HUD elements: their sprites in the controls sheet, their places on
// screen, their visibility per touch layout and fades, and the in-game UI
// sheets.
#include "shell/hud/hud.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "emu/game/game_rules.h"
#include "klvr/base_dir.h"
#include "klvr/saturate.h"
#include "shell/controls/input.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "ui/texture_bucket.h"

namespace {

struct sprite {
  i32 x, y, w, h;
};

// An element, its row of k_visibility and its fade.
struct record {
  i32 element;
  i32 row;
  bool fades;
  f32 fade;
  bool visible;
};

// Every element's record as a run starts: hidden and unfaded.
constexpr record k_records[] = {
    {hud_dpad, 0, true, 0, false},
    {hud_map, 1, true, 0, false},
    {hud_pause, 6, true, 0, false},
    {hud_jump, 0, true, 0, false},
    {hud_right_attack, 0, true, 0, false},
    {hud_left_attack, 0, true, 0, false},
    {hud_backdash, 0, true, 0, false},
    {hud_transform, 1, true, 0, false},
    {hud_spell, 1, true, 0, false},
    {hud_left_shoulder, 1, true, 0, false},
    {hud_right_shoulder, 1, true, 0, false},
    {hud_save_yes, 2, true, 0, false},
    {hud_save_no, 2, true, 0, false},
    {hud_save_tap_anywhere, 2, false, 0, false},
    {hud_screen_start, 3, false, 0, false},
    {hud_screen_select, 4, false, 0, false},
    {hud_shop_entry_first, 5, false, 0, false},
    {hud_shop_entry_first + 1, 5, false, 0, false},
    {hud_shop_entry_first + 2, 5, false, 0, false},
    {hud_shop_entry_first + 3, 5, false, 0, false},
    {hud_shop_entry_first + 4, 5, false, 0, false},
    {hud_shop_entry_first + 5, 5, false, 0, false},
    {hud_shop_entry_last, 5, false, 0, false},
    {hud_quantity_minus, 5, true, 0, false},
    {hud_quantity_plus, 5, true, 0, false},
    {hud_shop_list, 5, false, 0, false},
    {hud_shop_confirm, 5, false, 0, false},
    {hud_enemy_page_previous, 5, true, 0, false},
    {hud_enemy_page_next, 5, true, 0, false},
    {hud_screen_back, 5, false, 0, false},
};

// The unit's state. hud_reset_elements hides and unfades the elements
// (the rest of their records is fixed); the overlays' service, the mask
// query, the sheets and the display mode are kept.
struct hud_state {
  const hud_overlay_service* overlay = nullptr;
  bool (*mask_query)(i32, i32) = nullptr;
  u32 sheets[4] = {};
  bool sheets_loaded = false;
  i32 display_mode = 2;
  std::array<record, std::size(k_records)> records = std::to_array(k_records);
};
hud_state g_hud;

sprite base_sprite(i32 e, i32 flags) {
  switch (e) {
    case hud_dpad:
      switch (flags & 15) {
        case 0: return {198, 102, 116, 116};
        case 1: return {0, 48, 48, 48};
        case 2: return {48, 48, 48, 48};
        case 4: return {96, 48, 48, 48};
        case 8: return {144, 48, 48, 48};
        default: return {0, 0, 0, 0};
      }
    case hud_map: return {64, 128, 32, 32};
    case hud_pause: return {96, 128, 48, 32};
    case hud_jump: return {0, 160, 64, 64};
    case hud_attack_connector: return {336, 48, 32, 48};
    case hud_right_attack:
    case hud_left_shoulder: return {192, 48, 48, 48};
    case hud_left_attack:
    case hud_right_shoulder: return {240, 48, 48, 48};
    case hud_backdash: return {288, 48, 48, 48};
    case hud_transform: return {(flags & 3) * 32 + 64, 192, 32, 32};
    case hud_spell: return {(flags & 15) * 32, 256, 32, 32};
    case hud_transform_choices: return {320, 202, 69, 69};
    case hud_spell_choices: return {320, 96, 106, 106};
    case hud_controller_icon: return {0, 288, 192, 192};
    case hud_touch_icon: return {192, 288, 192, 192};
    case hud_quantity_minus: return {426, 224, 32, 32};
    case hud_quantity_plus: return {458, 224, 32, 32};
    case hud_enemy_page_previous: return {426, 96, 48, 96};
    case hud_enemy_page_next: return {474, 96, 48, 96};
    default: return {0, 0, 0, 0};
  }
}

// The sprite with its pressed or lit variant: the variant lies directly
// above in the sheet.
sprite element_sprite(i32 e, i32 flags) {
  sprite s = base_sprite(e, flags);
  if (e == hud_dpad) {
    if (flags & 0x10) s.y -= s.w;
  } else if (e == hud_transform || e == hud_spell) {
    if (flags & 0x80) s.y -= 32;
  } else if (flags & 2) {
    s.y -= s.h;
  }
  return s;
}

i32 trunc(double v) { return klvr::saturate_cast<i32>(v); }
i32 floor_div3(i32 n) { return n >= 0 ? n / 3 : -((-n + 2) / 3); }
i32 q(i32 n) { return (floor_div3(2 * n - 1) - 2 * n) / 2; }

struct box {
  i32 x, y, w, h;
};

box place(i32 e, i32 flags);

// An absolute rectangle from the overlays, made relative to the screen.
box from_window(const i32 r[4]) {
  const i32* s = get_screen_rect();
  return {r[0] - s[0], r[1] - s[1], r[2] - r[0], r[3] - r[1]};
}

// What every element's place is measured from: the screen's size, the
// element's sprite size at the controls scale, the d-pad's side and 64
// pixels at that scale.
struct measures {
  i32 e, flags;
  i32 sw, sh, w, h, d, k64;
};

box size_only(const measures& m) { return {0, 0, m.w, m.h}; }
box no_place(const measures&) { return {0, 0, 0, 0}; }
box whole_screen(const measures& m) { return {0, 0, m.sw, m.sh}; }

box place_dpad(const measures& m) {
  box b = size_only(m);
  switch (m.flags & 15) {
    case 0: b.y = m.sh - m.h; break;
    case 1: b.x = m.d / 2 - m.w / 2, b.y = m.sh - m.d; break;
    case 2: b.x = m.d - m.w, b.y = (2 * m.sh - m.d) / 2 - m.h / 2; break;
    case 4: b.x = m.d / 2 - m.w / 2, b.y = m.sh - m.h; break;
    case 8: b.y = (2 * m.sh - m.d) / 2 - m.h / 2; break;
    default: break;
  }
  return b;
}

box place_map(const measures& m) {
  const box pad = place(hud_dpad, 0);
  return {pad.x + pad.w + trunc(0.5 * m.w), m.sh - trunc(1.125 * m.h), m.w, m.h};
}

box place_pause(const measures& m) { return {trunc((m.sw - m.w) * 0.5), 0, m.w, m.h}; }
box place_jump(const measures& m) { return {m.sw - m.w, m.sh - m.h, m.w, m.h}; }
box place_connector(const measures& m) { return {m.w, m.h, m.w, m.h}; }
box place_right_attack(const measures& m) { return {m.sw - m.w - m.k64, m.sh - m.h, m.w, m.h}; }
box place_left_attack(const measures& m) { return {m.sw + q(m.w) - m.k64, m.sh + q(m.h) - m.k64, m.w, m.h}; }
box place_backdash(const measures& m) { return {m.sw - m.w, m.sh - m.h - m.k64, m.w, m.h}; }

// The transformation and spell buttons above the attack buttons and the
// d-pad; with 0x40 one of their radial choices around them.
box place_radial(const measures& m) {
  const double pi = 3.14159265358979323846;
  const i32 w = m.w, h = m.h;
  box b = size_only(m);
  double bx;
  if (m.e == hud_transform) {
    const box b7 = place(hud_backdash, 1);
    bx = (b7.x + b7.w) - 1.166 * w + 0.5;
  } else {
    bx = 0.166 * w + 0.5;
  }
  b.x = trunc(bx);
  b.y = trunc(m.sh - m.d - 1.166 * h + 0.5);
  if (!(m.flags & 0x40)) return b;
  double angle, radius;
  if (m.e == hud_transform) {
    i32 i = (m.flags & 3) - get_active_form();
    if (i < 0) i += 3;
    if (i < 0 || i > 2) i = 0;
    const double a[3] = {0, pi / 2, 5 * pi / 6}, r[3] = {0, 1.2, 1.2};
    angle = a[i] + pi / 12, radius = r[i];
  } else {
    i32 i = (m.flags & 15) - 1;
    if (i > 5 || i < 0) i = 0;
    const double a[6] = {0, pi / 2, pi / 2, pi / 3, pi / 6, pi / 6}, r[6] = {0, 1.2, 2.4, 2.4, 2.4, 1.2};
    angle = a[i] - pi / 12, radius = r[i];
  }
  b.x = trunc(b.x + std::cos(angle) * radius * w + 0.5);
  b.y = trunc(b.y - std::sin(angle) * radius * h + 0.5);
  return b;
}

box place_transform_choices(const measures& m) {
  const box f = place(hud_transform, 1);
  return {f.x + f.w - m.w, f.y + f.h - m.h, m.w, m.h};
}

box place_spell_choices(const measures& m) {
  const box f = place(hud_spell, 1);
  return {f.x, f.y + f.h - m.h, m.w, m.h};
}

box place_left_shoulder(const measures& m) { return {0, place(hud_right_shoulder, 0).y, m.w, m.h}; }

box place_right_shoulder(const measures& m) {
  const box b7 = place(hud_backdash, 0);
  return {b7.x, b7.y - m.h, m.w, m.h};
}

box place_save_prompt_button(const measures& m) {
  i32 r[4] = {0, 0, 0, 0};
  if (g_hud.overlay && g_hud.overlay->save_prompt_button_rect) g_hud.overlay->save_prompt_button_rect(m.e, r);
  return from_window(r);
}

box place_mode_icon(const measures& m) { return {(m.sw - m.w) / 2, (m.sh - m.h) / 2, m.w, m.h}; }

box place_shop_touch(const measures& m) {
  i32 r[4] = {0, 0, 0, 0};
  if (g_hud.overlay && g_hud.overlay->oyaji_touch_rect) g_hud.overlay->oyaji_touch_rect(m.e, r);
  return from_window(r);
}

box place_quantity_arrow(const measures& m) {
  i32 px = 0, py = 0;
  if (g_hud.overlay && g_hud.overlay->oyaji_quantity_arrow)
    g_hud.overlay->oyaji_quantity_arrow(m.e, &px, &py);
  return {px - m.w / 2, py - m.h / 2, m.w, m.h};
}

box place_enemy_page(const measures& m) {
  const box pad = place(hud_dpad, 0);
  return {m.e == hud_enemy_page_previous ? pad.x : m.sw - m.w, (pad.y + pad.y + pad.h - m.h) / 2, m.w, m.h};
}

// Each element's place, one row per element id.
box (*const k_places[hud_element_count])(const measures&) = {
    place_dpad,                // hud_dpad
    place_map,                 // hud_map
    place_pause,               // hud_pause
    place_jump,                // hud_jump
    place_connector,           // hud_attack_connector
    place_right_attack,        // hud_right_attack
    place_left_attack,         // hud_left_attack
    place_backdash,            // hud_backdash
    place_radial,              // hud_transform
    place_radial,              // hud_spell
    place_transform_choices,   // hud_transform_choices
    place_spell_choices,       // hud_spell_choices
    place_left_shoulder,       // hud_left_shoulder
    place_right_shoulder,      // hud_right_shoulder
    place_save_prompt_button,  // hud_save_yes
    place_save_prompt_button,  // hud_save_no
    whole_screen,              // hud_save_tap_anywhere
    place_mode_icon,           // hud_controller_icon
    place_mode_icon,           // hud_touch_icon
    whole_screen,              // hud_screen_start
    whole_screen,              // hud_screen_select
    no_place,                  // hud_unused_21
    no_place,                  // hud_unused_22
    place_shop_touch,          // hud_shop_entry_first
    place_shop_touch,          // 24
    place_shop_touch,          // 25
    place_shop_touch,          // 26
    place_shop_touch,          // 27
    place_shop_touch,          // 28
    place_shop_touch,          // hud_shop_entry_last
    place_quantity_arrow,      // hud_quantity_minus
    place_quantity_arrow,      // hud_quantity_plus
    place_shop_touch,          // hud_shop_list
    place_shop_touch,          // hud_shop_confirm
    place_enemy_page,          // hud_enemy_page_previous
    place_enemy_page,          // hud_enemy_page_next
    whole_screen,              // hud_screen_back
    no_place,                  // hud_controller_touch
};

box place(i32 e, i32 flags) {
  if (e < 0 || e >= hud_element_count) return {0, 0, 0, 0};
  const f32 k = get_controls_scale();
  const i32* s = get_screen_rect();
  const sprite sp = element_sprite(e, flags);
  const measures m{e,
                   flags,
                   s[2] - s[0],
                   s[3] - s[1],
                   trunc(sp.w * k),
                   trunc(sp.h * k),
                   trunc(116.0f * k),
                   trunc(64.0f * k)};
  return k_places[e](m);
}

// Visibility rows by layout: 1 show, 3 ask the predicate, 2 hide.
constexpr u8 k_visibility[7][10] = {
    {2, 2, 2, 2, 1, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 3, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 3, 2, 2, 2},
    {2, 2, 2, 1, 2, 1, 2, 1, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {2, 2, 2, 2, 2, 2, 2, 2, 3, 2},
    {2, 2, 1, 2, 1, 2, 2, 2, 2, 2},
};

const record* find_record(i32 element) {
  for (const record& r : g_hud.records)
    if (r.element == element) return &r;
  return nullptr;
}

i32 overlay_value(i32 (*f)(), i32 none) { return g_hud.overlay && f ? f() : none; }

bool predicate(i32 e) {
  const i32 c = get_player_character();
  const i32 prompt = overlay_value(g_hud.overlay ? g_hud.overlay->save_prompt_kind : nullptr, 0);
  const i32 list = overlay_value(g_hud.overlay ? g_hud.overlay->oyaji_list_kind : nullptr, -1);
  switch (e) {
    case hud_map: return stage_shows_map();
    case hud_transform: return c == 0;
    case hud_spell: {
      const i32 f = player_form_value();
      return c == 0 && (f == 0 || f == 2 || f == 3);
    }
    case hud_left_shoulder:
    case hud_right_shoulder: return c == 2;
    case hud_save_yes:
    case hud_save_no: return prompt == 1 || prompt == 2;
    case hud_save_tap_anywhere: return prompt == 3 || prompt == 5;
    case hud_shop_entry_first:
    case hud_shop_entry_first + 1:
    case hud_shop_entry_first + 2:
    case hud_shop_entry_first + 3:
    case hud_shop_entry_first + 4:
    case hud_shop_entry_first + 5: return list == 0;
    case hud_shop_entry_last: return joystick_mode();
    case hud_quantity_minus:
    case hud_quantity_plus: return list == 1 || list == 2;
    case hud_shop_list:
    case hud_shop_confirm: return list == 1 || list == 2 || list == 3 || list == 4 || list == 6 || list == 7;
    case hud_enemy_page_previous:
    case hud_enemy_page_next: {
      if (list != 5) return false;
      const i32 m = overlay_value(g_hud.overlay ? g_hud.overlay->oyaji_monster_index : nullptr, 0);
      return e == hud_enemy_page_previous ? m != 0 : m != 146;
    }
    case hud_screen_back: return true;
    default: return false;
  }
}

}  // namespace

void game_ui_assets(i32 phase) {
  if (phase == 0) {
    if (g_hud.sheets_loaded) game_ui_assets(1);
    bucket_create_default("game_bucket");
    for (int i = 0; i < 4; ++i) {
      const std::string path = asset_path(game_sheet_names[i]);
      g_hud.sheets[i] = static_cast<u32>(bucket_load("game_bucket", path));
    }
    g_hud.sheets_loaded = true;
  } else if (phase == 1) {
    if (!g_hud.sheets_loaded) return;
    bucket_free("game_bucket");
    for (u32& s : g_hud.sheets) s = 0;
    g_hud.sheets_loaded = false;
  }
}

u32 game_sheet_index(i32 sheet) { return sheet >= 0 && sheet < 4 ? g_hud.sheets[sheet] : 0; }

void hud_element_rect(i32 element, i32 flags, bool relative, i32 out[4]) {
  box b = place(element, flags);
  if (b.w == 0 && b.h == 0 && (element < hud_save_yes || element > hud_screen_back)) b.x = b.y = 0;
  const i32* s = get_screen_rect();
  const i32 ox = relative ? 0 : s[0], oy = relative ? 0 : s[1];
  out[0] = ox + b.x, out[1] = oy + b.y, out[2] = ox + b.x + b.w, out[3] = oy + b.y + b.h;
}

void hud_element_sprite(i32 element, i32 flags, i32 out[4]) {
  const sprite sp = element_sprite(element, flags);
  out[0] = sp.x, out[1] = sp.y, out[2] = sp.x + sp.w, out[3] = sp.y + sp.h;
}

bool hud_mask_hit(i32 x, i32 y) { return g_hud.mask_query ? g_hud.mask_query(x, y) : true; }
void hud_set_mask_query(bool (*hit)(i32, i32)) { g_hud.mask_query = hit; }

void hud_update_visibility(i32 layout, std::vector<i32>& visible) {
  for (record& r : g_hud.records) {
    const u8 v = layout >= 0 && layout <= 9 ? k_visibility[r.row][layout] : 2;
    const bool shown = v == 3 ? predicate(r.element) : v == 1;
    r.visible = shown;
    if (r.fades)
      r.fade = shown ? (r.fade + 0.05f > 1 ? 1 : r.fade + 0.05f) : (r.fade - 0.05f < 0 ? 0 : r.fade - 0.05f);
    if (shown) visible.push_back(r.element);
  }
}

void hud_reset_elements() {
  for (record& r : g_hud.records) r.fade = 0, r.visible = false;
}

f32 hud_element_fade(i32 element) {
  const record* r = find_record(element);
  return r && r->fades ? r->fade : 0.0f;
}

void set_hud_overlay_service(const hud_overlay_service* service) { g_hud.overlay = service; }
const hud_overlay_service* installed_hud_overlay_service() { return g_hud.overlay; }

i32 get_display_mode() { return g_hud.display_mode; }
void set_display_mode(i32 mode) {
  if (mode <= 3) g_hud.display_mode = mode;
}
