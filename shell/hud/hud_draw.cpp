// The HUD pass: each shown element drawn by its callback from the in-game
// sheets, the mode indicator, and the dialog frames.
#include "shell/hud/hud_draw.h"

#include <cstdio>

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "klvr/log.h"
#include "klvr/saturate.h"
#include "klvr/scoped_value.h"
#include "shell/controls/input.h"
#include "shell/controls/touch_controls.h"
#include "shell/hud/hud.h"
#include "shell/play/spell_shortcuts.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "text/text_layout.h"
#include "ui/hud_sprites.h"
#include "ui/texture_bucket.h"

namespace {

// Sheet numbers as game_sheet_index takes them, in the order of game_sheet_names.
constexpr i32 sheet_controls = 0, sheet_items = 1, sheet_icons = 2, sheet_dialogs = 3;

// Set to 1 by hud_start_mode_indicator and advanced by step_mode_indicator, once per draw_game_hud
// call. The alpha below is kept apart from it, so a restart in the middle of a fade carries on
// from the current alpha.
i32 g_indicator_state = 0;
f32 g_indicator_alpha = 0.0f;

i32 trunc(double v) { return klvr::saturate_cast<i32>(v); }

void add(hud_draw_context& c, i32 sheet, const i32 src[4], const i32 dst[4], f32 alpha) {
  const f32 d[4] = {static_cast<f32>(dst[0]), static_cast<f32>(dst[1]), static_cast<f32>(dst[2]),
                    static_cast<f32>(dst[3])};
  hud_add_image_alpha(c.target, game_sheet_index(sheet), src, d, alpha);
}

// The element's sprite for `flags` at its place for `flags`; the place is
// left in the context's screen rectangle.
void draw_sprite(hud_draw_context& c, i32 element, i32 flags) {
  hud_element_sprite(element, flags, c.sprite);
  hud_element_rect(element, flags, false, c.screen);
  add(c, sheet_controls, c.sprite, c.screen, c.alpha);
}

// A 32 x 32 piece of `sheet` at (sx, sy) drawn over `dst`.
void draw_piece(hud_draw_context& c, i32 sheet, i32 sx, i32 sy, i32 w, i32 h, const i32 dst[4]) {
  const i32 src[4] = {sx, sy, sx + w, sy + h};
  add(c, sheet, src, dst, c.alpha);
}

// A 32k square centred on the context's screen rectangle, moved by k
// while the element is touched.
void centred_icon(hud_draw_context& c, i32 sx, i32 sy, bool touched) {
  const f32 k = get_controls_scale();
  // With k = 1.5 the square is 48 pixels wide and a touch moves it by 1. The far edges are built
  // as near edge plus side, not centre plus half, so an odd side keeps its full width: 49 gives 24
  // before the centre and 25 after.
  const i32 side = trunc(32.0f * k), move = touched ? trunc(k) : 0;
  const i32 cx = (c.screen[0] + c.screen[2]) / 2, cy = (c.screen[1] + c.screen[3]) / 2;
  const i32 dst[4] = {cx - side / 2 + move, cy - side / 2 + move, cx - side / 2 + side + move,
                      cy - side / 2 + side + move};
  draw_piece(c, sheet_icons, sx, sy, 32, 32, dst);
}

u16 backdash_word() { return guest_read16(game_addr(game::backdash_word)); }
i32 player_mp() { return static_cast<i32>(guest_read32(game_addr(game::player_record) + game::record_mp)); }
i32 sub_weapon_index() {
  return static_cast<i32>(guest_read32(game_addr(game::player_record) + game::record_sub_weapon));
}

bool ordinary_item(i32 id) { return id >= 0 && id < 169; }

u8 item_kind(i32 id) {
  // 0xFF equals neither kind the callers test for (5 and 9), so an id outside the table counts as
  // a plain item and no guest memory is read for it.
  if (!ordinary_item(id)) return 0xFF;
  // The table has a fixed address in the Japanese edition; in the other one the address is read
  // from a guest word. Rows are 52 bytes with the kind at byte 14.
  const guest_addr table = is_jp_edition ? game::item_table.jp : guest_read32(game::item_table.other);
  return guest_read8(table + 52u * static_cast<u32>(id) + 14);
}

// Id 171 lies beyond the range item_kind accepts, so it needs its own test.
bool two_handed(i32 id) { return (ordinary_item(id) && item_kind(id) == 5) || id == 171; }

// The icons of an attack button (hand 0: element 5, hand 1: element 6)
// once its sprite is drawn.
void attack_icons(hud_draw_context& c, i32 hand, i32 item, i32 combo, bool pressed) {
  // Kind 9 shows its own icon in any form. While a combo is active a second icon goes on top,
  // moved right and down by an eighth of the button (8 pixels on a 64 pixel one). The rectangle in
  // the context is shifted for that call because draw_item_icon takes its place from there, and is
  // put back afterwards.
  if (ordinary_item(item) && item_kind(item) == 9) {
    draw_item_icon(c, pressed, item, 2);
    if (combo != 0) {
      const i32 dx = (c.screen[2] - c.screen[0]) / 8, dy = (c.screen[3] - c.screen[1]) / 8;
      const i32 saved[4] = {c.screen[0], c.screen[1], c.screen[2], c.screen[3]};
      c.screen[0] += dx, c.screen[2] += dx, c.screen[1] += dy, c.screen[3] += dy;
      draw_item_icon(c, pressed, hand_item_icon(hand, true), combo);
      for (int i = 0; i < 4; ++i) c.screen[i] = saved[i];
    }
    return;
  }
  // Outside form 0 the icon depends on relics, and low MP dims it: usable 1 gives half alpha, 2
  // full alpha. In form 3 the limit is 10 MP, in form 2 it is 8, and there hand 0 needs no relic
  // while hand 1 needs relic 5.
  switch (player_form_value()) {
    case 3:
      if (relic_active(0) && relic_active(1))
        draw_item_icon(c, pressed, hand_item_icon(hand, false), player_mp() < 10 ? 1 : 2);
      break;
    case 2:
      if (hand == 0 || relic_active(5))
        draw_item_icon(c, pressed, hand_item_icon(hand, false), player_mp() < 8 ? 1 : 2);
      break;
    case 0:
      // Hand 1 is drawn at full alpha with or without a combo. Hand 0 passes the combo state on as
      // `usable`, so a combo state other than 2 dims the icon, but just when the sub-weapon index
      // is above 0.
      if (hand == 1) {
        draw_item_icon(c, pressed, hand_item_icon(1, combo != 0), 2);
      } else if (combo != 0) {
        draw_item_icon(c, pressed, hand_item_icon(0, true), sub_weapon_index() <= 0 ? 2 : combo);
      } else {
        draw_item_icon(c, pressed, hand_item_icon(0, false), 2);
      }
      break;
    default: break;
  }
}

void hud_draw_dpad(hud_draw_context& c) {
  const i32 s = touch_element_state(0);
  draw_sprite(c, 0, 0);
  // The whole pad is drawn first and the four arms over it. A held direction adds 0x10 to its
  // flags: state 5 gives 0x11, 2, 0x14 and 8, so directions 1 and 4 appear pressed.
  for (i32 d : {1, 2, 4, 8}) draw_sprite(c, 0, (s & d) ? d | 0x10 : d);
}

void hud_draw_button(hud_draw_context& c) { draw_sprite(c, c.element, touch_element_state(c.element)); }

// With a two-handed item the two attack buttons act as one: the combo and touch queries cover both
// hands, and the connector piece between the buttons is drawn here as well. hud_draw_arm_button
// makes the matching queries for its side but leaves the connector to this callback.
void hud_draw_weapon_button(hud_draw_context& c) {
  const i32 item = hand_item_icon(0, false);
  i32 combo;
  bool pressed;
  if (two_handed(item)) {
    combo = subweapon_combo_state(true, true);
    pressed = attack_touch_active(true, true);
    i32 r5[4], r6[4], r4[4];
    hud_element_rect(hud_right_attack, 0, false, r5);
    hud_element_rect(hud_left_attack, 0, false, r6);
    hud_element_rect(hud_attack_connector, 0, false, r4);
    const i32 w4 = r4[2] - r4[0], h4 = r4[3] - r4[1];
    const i32 w5 = r5[2] - r5[0], w6 = r6[2] - r6[0], h5 = r5[3] - r5[1], h6 = r6[3] - r6[1];
    // The mean of the two button centres, kept in integers by adding before the shift. For x
    // ranges 100 to 164 and 40 to 104 this is (2 * 140 + 128) >> 2 = 102, halfway between 132 and
    // 72. The y line starts from the bottom of element 5 and the top of element 6, hence h6 - h5.
    const i32 mx = (2 * (r5[0] + r6[0]) + w5 + w6) >> 2, my = (2 * (r5[3] + r6[1]) + h6 - h5) >> 2;
    hud_element_sprite(hud_attack_connector, pressed ? 2 : 0, c.sprite);
    const i32 dst[4] = {mx - (w4 >> 1), my - (h4 >> 1), mx - (w4 >> 1) + w4, my - (h4 >> 1) + h4};
    add(c, sheet_controls, c.sprite, dst, c.alpha);
  } else {
    combo = subweapon_combo_state(false, true);
    pressed = attack_touch_active(false, true);
  }
  // This must follow the connector, so that the button lies over it, and must come before
  // attack_icons, which places its icons in the rectangle draw_sprite leaves in the context.
  draw_sprite(c, 5, pressed ? 2 : 0);
  attack_icons(c, 0, item, combo, pressed);
}

void hud_draw_arm_button(hud_draw_context& c) {
  const i32 s = touch_element_state(6);
  const i32 who = get_player_character();
  // Characters 1 and 2 have a fixed icon while no combo is active, 270 and 265. With a combo they
  // show the hand's combo icon; if that is -1, character 1 falls back to 286, while character 2
  // gets no icon because draw_item_icon skips negative ids.
  if (who == 2 || who == 1) {
    draw_sprite(c, 6, s);
    const i32 combo = subweapon_combo_state(true, false);
    i32 icon;
    if (who == 2) {
      icon = combo != 0 ? hand_item_icon(1, true) : 265;
    } else if (combo == 0) {
      icon = 270;
    } else {
      icon = hand_item_icon(1, true);
      if (icon == -1) icon = 286;
    }
    draw_item_icon(c, (s & 2) != 0, icon, combo != 0 ? combo : 2);
    return;
  }
  if (who != 0) {
    draw_sprite(c, 6, s);
    return;
  }
  // Character 0 is handled as in hud_draw_weapon_button, with hand 1 as the side that is always
  // asked about and hand 0 added for a two-handed item.
  const i32 item = hand_item_icon(1, false);
  const bool both = two_handed(item);
  const i32 combo = subweapon_combo_state(true, both);
  const bool pressed = attack_touch_active(true, both);
  draw_sprite(c, 6, pressed ? 2 : 0);
  attack_icons(c, 1, item, combo, pressed);
}

void hud_draw_backdash_button(hud_draw_context& c) {
  const i32 s = touch_element_state(7);
  draw_sprite(c, 7, s);
  const i32 who = get_player_character();
  const i32 form = player_form_value();
  // The icon column follows the character (x = 0, 32 or 64) and the row follows the backdash word:
  // y = 160 when it is set, else 128. Character 0 has this icon in form 0; in form 3 an item icon
  // replaces it, given relics 0 and 2, and relic 3 selects which one. Other forms leave the button
  // bare.
  if (who == 1 || who == 2 || (who == 0 && form == 0)) {
    centred_icon(c, 32 * who, backdash_word() != 0 ? 160 : 128, touch_on_element(hud_backdash));
  } else if (who == 0 && form == 3 && relic_active(0) && relic_active(2)) {
    draw_item_icon(c, (s & 2) != 0, relic_active(3) ? 287 : 271, 2);
  }
}

// Bit 0x40 of the touch state means the radial choice is open. Without it, or without a touch, the
// button shows the active form alone; 0x80 in the sprite flags marks a form that is available.
void hud_draw_form_button(hud_draw_context& c) {
  const i32 a = get_active_form();
  const i32 s = touch_element_state(8);
  const auto lit = [](i32 f) { return form_available(f) ? 0x80 : 0; };
  if (!touch_on_element(hud_transform) || !(s & 0x40)) {
    draw_sprite(c, 8, a | lit(a));
    return;
  }
  draw_sprite(c, 10, 0);
  for (i32 j = 0; j < 3; ++j) {
    // Walks the three forms starting from the active one: a = 2 gives 2, 3, 1. Sprite and place
    // both depend on f, so a form keeps its spot in the ring and the starting point changes
    // nothing but the drawing order.
    const i32 f = (a - 1 + j) % 3 + 1;
    hud_element_sprite(hud_transform, f | lit(f), c.sprite);
    hud_element_rect(hud_transform, 0x40 | f, false, c.screen);
    add(c, sheet_controls, c.sprite, c.screen, c.alpha);
    // The low two bits of the state name the form being pointed at; its highlight goes over the
    // sprite just drawn, in the same rectangle.
    if (f == (s & 3)) draw_piece(c, sheet_controls, 64, 160, 32, 32, c.screen);
  }
}

void hud_draw_select_button(hud_draw_context& c) {
  const i32 spell = get_active_spell(player_form_value());
  const i32 s = touch_element_state(9);
  // An unknown spell gives flags 0, so its number never reaches the sprite lookup; a known one
  // gives its number, with 0x80 added when it is usable.
  const auto icon_flags = [](i32 n) {
    if (!spell_known(n)) return 0;
    return n | (spell_usable(n) ? 0x80 : 0);
  };
  if (!touch_on_element(hud_spell)) {
    hud_element_sprite(hud_spell, icon_flags(spell), c.sprite);
    hud_element_rect(hud_spell, 0, false, c.screen);
    add(c, sheet_controls, c.sprite, c.screen, c.alpha);
    return;
  }
  const bool radial = (s & 0x40) != 0;
  if (radial) draw_sprite(c, 11, 0);
  // The same loop serves the held button (one slot at the normal place) and the open ring (six
  // slots at places 0x41 to 0x46).
  const i32 slots = radial ? 6 : 1;
  for (i32 i = 0; i < slots; ++i) {
    i32 n = spell + i;
    // Wraps past spell 6: with spell 5 active the slots show 5, 6, 1, 2, 3, 4. Unlike the forms, a
    // spell's place depends on its distance from the active one, so slot 0 holds the active spell.
    if (n > 6 && i != 0) n -= 6;
    hud_element_sprite(hud_spell, icon_flags(n), c.sprite);
    hud_element_rect(hud_spell, radial ? 0x41 + i : 0, false, c.screen);
    add(c, sheet_controls, c.sprite, c.screen, c.alpha);
    // In the ring the low four bits of the state are the slot number counted from 1, not the spell
    // number. Outside it bit 2 is the ordinary pressed flag.
    const bool highlight = radial ? (s & 15) == i + 1 : (s & 2) != 0;
    if (highlight) draw_piece(c, sheet_controls, 0, 224, 32, 32, c.screen);
  }
}

void hud_draw_shoulder_button(hud_draw_context& c) {
  draw_sprite(c, c.element, touch_element_state(c.element));
  const bool left = c.element == hud_left_shoulder;
  // A nonzero backdash word moves both icons to the row at y = 160 and swaps their columns: left
  // goes from x = 96 to 128, right from 128 to 96.
  if (backdash_word() != 0)
    centred_icon(c, left ? 128 : 96, 160, touch_on_element(c.element));
  else
    centred_icon(c, left ? 96 : 128, 128, touch_on_element(c.element));
}

void hud_draw_page_button(hud_draw_context& c) {
  // The sprite is drawn even when the arrow is not available; the sign over it needs the overlay
  // service to be installed and to report the arrow as available.
  draw_sprite(c, c.element, touch_element_state(c.element));
  const hud_overlay_service* o = installed_hud_overlay_service();
  i32 px = 0, py = 0;
  if (!o || !o->oyaji_quantity_arrow || !o->oyaji_quantity_arrow(c.element, &px, &py)) return;
  if (!font_select("HeiSei", text_units_pixels)) return;
  const f32 k = get_controls_scale();
  font_set_scale(2.0f * k);
  const bool minus = c.element == hud_quantity_minus;
  const char* sign = minus ? "\xEF\xBC\x8D" : "\xEF\xBC\x8B";  // fullwidth minus and plus
  const text_rect m = text_measure_utf8(sign);
  const f32 touch = touch_on_element(c.element) ? k : 0.0f;
  const f32 x = (c.screen[0] + c.screen[2]) * 0.5f + (minus ? -3.0f * k : k) + touch;
  const f32 y = (c.screen[1] + c.screen[3]) * 0.5f + m.top + 3.0f * k + touch;
  // Opaque white when the service has no pulse colour. The bytes are unpacked from the lowest up
  // as red, green, blue, alpha: 0x80FF4020 becomes red 0x20, green 0x40, blue 0xFF, alpha 0x80.
  const u32 v = o->oyaji_pulse_color ? o->oyaji_pulse_color() : 0xFFFFFFFFu;
  const nk_color colour = {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16),
                           static_cast<u8>(v >> 24)};
  text_draw_utf8(c.target, sign, colour, text_align_centre, nullptr, x, y);
}

struct draw_row {
  i32 element;
  void (*draw)(hud_draw_context&);
};

// An element without a row here is skipped by draw_hud_elements even when its fade is above 0. The
// attack connector and the two radial choice backgrounds are left out because the weapon, form and
// spell callbacks draw them.
constexpr draw_row k_draw_table[] = {
    {hud_dpad, hud_draw_dpad},
    {hud_map, hud_draw_button},
    {hud_pause, hud_draw_button},
    {hud_jump, hud_draw_button},
    {hud_right_attack, hud_draw_weapon_button},
    {hud_left_attack, hud_draw_arm_button},
    {hud_backdash, hud_draw_backdash_button},
    {hud_transform, hud_draw_form_button},
    {hud_spell, hud_draw_select_button},
    {hud_left_shoulder, hud_draw_shoulder_button},
    {hud_right_shoulder, hud_draw_shoulder_button},
    {hud_quantity_minus, hud_draw_page_button},
    {hud_quantity_plus, hud_draw_page_button},
    {hud_enemy_page_previous, hud_draw_button},
    {hud_enemy_page_next, hud_draw_button},
};

void (*draw_callback(i32 element))(hud_draw_context&) {
  for (const draw_row& r : k_draw_table)
    if (r.element == element) return r.draw;
  return nullptr;
}

// One frame of the indicator. From alpha 0 it takes 3 steps to fade in, 29 to count states 2 to 30
// through, and 45 to fade out. The 1e-5 margins absorb the rounding of repeated thirds and
// forty-fifths, which need not sum to exactly 1 or 0.
void step_mode_indicator() {
  if (g_indicator_state == 1) {
    g_indicator_alpha += 1.0f / 3.0f;
    if (g_indicator_alpha >= 1.0f - 1e-5f) g_indicator_alpha = 1.0f, g_indicator_state = 2;
  } else if (g_indicator_state >= 2 && g_indicator_state <= 29) {
    ++g_indicator_state;
  } else if (g_indicator_state == 30) {
    g_indicator_state = -1;
  } else if (g_indicator_state == -1) {
    g_indicator_alpha -= 1.0f / 45.0f;
    if (g_indicator_alpha <= 1e-5f) g_indicator_alpha = 0.0f, g_indicator_state = 0;
  }
}

}  // namespace

// Also valid while the indicator is already up: at full alpha the next step clamps back to 1 and
// enters state 2, so the hold begins again without a flicker.
void hud_start_mode_indicator() { g_indicator_state = 1; }
i32 hud_mode_indicator_state() { return g_indicator_state; }
f32 hud_mode_indicator_alpha() { return g_indicator_alpha; }

void draw_item_icon(hud_draw_context& c, bool pressed, i32 id, i32 usable) {
  if (id < 0) return;
  const f32 w = static_cast<f32>(c.screen[2] - c.screen[0]), h = static_cast<f32>(c.screen[3] - c.screen[1]);
  i32 src[4];
  i32 sheet;
  f32 inset;
  // The icons sheet has 8 icons to a row: id 271 is column 7, row 1, so its source starts at (224,
  // 32). From 512 on the row is counted from 496, so id 520 is row 3. Below 256 the sheet has 16
  // to a row: id 169 starts at (144, 160).
  if (id >= 256) {
    const i32 col = id & 7, row = id < 512 ? (id - 256) / 8 : (id - 496) / 8;
    src[0] = col * 32, src[1] = row * 32, src[2] = src[0] + 32, src[3] = src[1] + 32;
    sheet = sheet_icons, inset = 0.1f;
  } else {
    const i32 col = id & 15, row = id / 16;
    src[0] = col * 16, src[1] = row * 16, src[2] = src[0] + 16, src[3] = src[1] + 16;
    sheet = sheet_items, inset = 0.3f;
  }
  // The inset is a share of the button's size and 0.5 rounds to the nearest pixel. A button from x
  // = 100 to 164 with inset 0.1 gives 106 to 158; a press shifts all four edges alike, so the icon
  // keeps its size apart from rounding.
  const f32 move = pressed ? get_controls_scale() : 0.0f;
  const f32 d[4] = {
      static_cast<f32>(trunc(c.screen[0] + inset * w + move + 0.5f)),
      static_cast<f32>(trunc(c.screen[1] + inset * h + move + 0.5f)),
      static_cast<f32>(trunc(c.screen[2] - inset * w + move + 0.5f)),
      static_cast<f32>(trunc(c.screen[3] - inset * h + move + 0.5f)),
  };
  hud_add_image_alpha(c.target, game_sheet_index(sheet), src, d, usable == 2 ? c.alpha : c.alpha * 0.5f);
}

void draw_hud_elements(ui_widget* parent) {
  if (joystick_mode()) return;
  bucket_push("game_bucket");
  for (i32 id = 0; id <= 37; ++id) {
    const f32 a = hud_element_fade(id);
    auto* draw = draw_callback(id);
    // Each callback gets a fresh context, so scratch rectangles don't carry over from one element
    // to the next. The element's fade becomes the alpha of all its pieces.
    if (a <= 0.0f || !draw) continue;
    hud_draw_context c{id, parent, sheet_controls, a, {0, 0, 0, 0}, {0, 0, 0, 0}};
    draw(c);
  }
  bucket_pop();
}

void draw_game_hud(ui_widget* parent) {
  {
    const klvr::scoped_value throwaway(hud_retain_children, u8{0});
    draw_hud_elements(parent);
  }

  // Stepped in controller mode too, where draw_hud_elements returns at once. Stepping comes before
  // the idle test, so the frame that ends the fade draws nothing.
  step_mode_indicator();
  if (g_indicator_state == 0) return;
  // Chosen anew each frame, so a change of input mode while the indicator is up swaps the icon.
  const i32 element = joystick_mode() ? hud_controller_icon : hud_touch_icon;
  hud_draw_context c{element, parent, sheet_controls, g_indicator_alpha, {0, 0, 0, 0}, {0, 0, 0, 0}};
  const klvr::scoped_value throwaway(hud_retain_children, u8{0});
  bucket_push("game_bucket");
  draw_sprite(c, element, 0);
  bucket_pop();
}

void draw_dialog_frame(ui_widget* target, const i32 r[4], i32 style) {
  if (style < 0 || style > 4) {
    log_warning_once("No dialog frame style %d", style);
    return;
  }
  const i32* g = get_game_rect();
  // The game rectangle is taken as 256 by 207 units, and y is moved up by 20 units throughout.
  // With a game rectangle of 1024 by 828 at the origin, a unit is 4 pixels and r = {64, 60, 192,
  // 100} fills x 256 to 768 and y 160 to 320.
  const f32 ex = static_cast<f32>(g[2] - g[0]) / 256.0f, ey = static_cast<f32>(g[3] - g[1]) / 207.0f;
  const f32 gx = static_cast<f32>(g[0]), gy = static_cast<f32>(g[1]);
  const u32 sheet = game_sheet_index(sheet_dialogs);
  bucket_push("game_bucket");

  static constexpr u8 k_inside[5][4] = {
      {0, 128, 128, 128}, {0, 128, 128, 128}, {128, 0, 0, 128}, {0, 128, 0, 128}, {0, 128, 128, 128}};
  const i32 inside_src[4] = {16, 16, 32, 32};
  const f32 inside[4] = {gx + ex * r[0], gy + ey * (r[1] - 20), gx + ex * r[2], gy + ey * (r[3] - 20)};
  hud_add_image_rgba(target, sheet, inside_src, inside, k_inside[style]);

  // Frames lie side by side in the sheet, 48 pixels apart, so this number selects a column block:
  // style 0 starts at x = 48. Styles 1 and 2 share a frame and differ in the tint of the inside; 3
  // and 4 do the same.
  static constexpr i32 k_style_row[5] = {1, 2, 2, 3, 3};
  static constexpr i32 k_pieces[8][2] = {{0, 2}, {2, 2}, {0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 2}, {1, 0}};
  static constexpr u8 k_white[4] = {255, 255, 255, 255};
  for (int p = 0; p < 8; ++p) {
    // Pieces 4 and 5 are the left and right sides, which styles 3 and 4 do without.
    if (style >= 3 && (p == 4 || p == 5)) continue;
    const i32 col = k_pieces[p][0], row = k_pieces[p][1];
    const i32 sx = k_style_row[style] * 48 + col * 16, sy = row * 16;
    const i32 src[4] = {sx, sy, sx + 16, sy + 16};
    f32 x0, x1, y0, y1;
    // A corner is 16 units wide and straddles the window edge, 8 units to each side. The pieces
    // between stretch from corner to corner, r[0] + 8 to r[2] - 8. The rows below do the same with
    // the 20 unit shift included: -28 is -8 - 20 and -12 is 8 - 20.
    if (col == 0) {
      x0 = ex * (r[0] - 8), x1 = x0 + 16 * ex;
    } else if (col == 2) {
      x1 = ex * (r[2] + 8), x0 = x1 - 16 * ex;
    } else {
      x0 = ex * (r[0] + 8), x1 = ex * (r[2] - 8);
    }
    if (row == 0) {
      y0 = ey * (r[1] - 28), y1 = y0 + 16 * ey;
    } else if (row == 2) {
      y1 = ey * (r[3] - 12), y0 = y1 - 16 * ey;
    } else {
      y0 = ey * (r[1] - 12), y1 = ey * (r[3] - 28);
    }
    const f32 dst[4] = {gx + x0, gy + y0, gx + x1, gy + y1};
    hud_add_image_rgba(target, sheet, src, dst, k_white);
  }
  bucket_pop();
}
