/*
 * Gives the overlays their common ground and ties them to the rest of the program. Its helpers add
 * hooks, snapshot the record a hooked function works on, and read or hide the game's window
 * records, with the address or number checked before use. The sprite reader empties a glyph chain
 * into text, so one chain yields its text once. Four constant service tables pass the overlays'
 * functions to the core, the HUD and the touch controls; they must be installed before those can
 * reach an overlay. Each frame one draw call then visits the overlays in a fixed order.
 */
#include "overlays/root/overlay_root.h"

#include <string>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_states.h"
#include "emu/gpu/vram.h"
#include "emu/hle/hooks.h"
#include "emu/services/text_calls.h"
#include "emu/services/text_capture.h"
#include "overlays/captions/captions.h"
#include "overlays/credits/credits.h"
#include "overlays/dialogue/dialogue.h"
#include "overlays/overlays.h"
#include "overlays/save_prompt/save_prompt.h"
#include "shell/controls/overlay_touch.h"
#include "shell/hud/hud.h"
#include "shell/viewport.h"
#include "text/text_codes.h"
#include "text/text_layout.h"

u32 install_hook_sites(const overlay_hook_site* sites, std::size_t count, hook_callback callback) {
  u32 added = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const guest_addr a = hook_site_address(sites[i]);
    if (a == 0) continue;
    if (mips_add_hook(a, callback, sites[i].overlay)) ++added;
  }
  return added;
}

hooked_record capture_hooked_record() {
  hooked_record r;
  const guest_addr a = mips_get_reg(MIPS_A0);
  bool ok = false;
  const u16 state = guest_read16(a + game::object_state, &ok);
  // Address 0 is refused even if reading near it succeeds, so a null a0 comes back as the default
  // record, which record_state_now later rejects.
  if (!ok || a == 0) return r;
  r.address = a;
  r.state = static_cast<i16>(state);
  return r;
}

bool record_state_now(const hooked_record& r, i16& state) {
  if (r.address == 0) return false;
  bool ok = false;
  // A failed read still assigns state, so callers must test the result before using it.
  state = static_cast<i16>(guest_read16(r.address + game::object_state, &ok));
  return ok;
}

const char* overlay_font_name() { return is_jp_edition ? "HeiSei" : "EnGothic"; }

bool select_overlay_font(f32 scale) {
  if (!font_select(overlay_font_name(), text_units_game)) return false;
  font_set_scale(scale);
  return true;
}

guest_addr game_window_record(i32 number) {
  if (number < 0 || static_cast<u32>(number) >= game_window_count) return 0;
  return game_addr(game::sprite_entries) + game_window_size * static_cast<u32>(number);
}

i16 game_window_s16(guest_addr record, u32 offset) {
  if (!game_window_ok(record)) return 0;
  return static_cast<i16>(guest_read16(record + offset));
}

bool hide_game_window(guest_addr record) {
  if (!game_window_ok(record)) return false;
  // The check covers all 56 bytes, so the mark at offset 54 lies inside the range.
  return guest_write16(record + game_window_layout::mark, static_cast<u16>(window_mark_hidden));
}

void take_sprite_text(guest_addr first, std::string& out) {
  std::vector<u32> cps;
  bool pending = false;
  u32 pending_cp = 0;
  i32 previous_x = 0;
  guest_addr a = first;
  for (u32 n = 0; a != 0 && n < max_glyph_chain; ++n) {
    u8* g = guest_span(a, game_glyph_layout::size);
    if (!g) break;
    const u32 u = g[game_glyph_layout::u], v = g[game_glyph_layout::v];
    // Glyph cells are 8 pixels wide with 32 to a texture row, and v counts in steps of 16: u 24, v
    // 32 gives 64 + 3 = cell 67.
    u32 c = uv_to_unicode(v * 2 + u / 8, true);
    if (c == 0xFFFFFFFFu) c = missing_glyph_char;
    const bool had_pending = pending;
    // One character is always held back, because a voicing mark arrives as its own glyph after the
    // kana it belongs to and has to be merged before that kana is written out.
    if (c == 0x309B || c == 0x309C) {
      pending_cp = combine_kana_mark(pending ? pending_cp : 0, c);
      pending = true;
    } else {
      if (pending) cps.push_back(pending_cp);
      pending_cp = c;
      pending = true;
    }
    const i32 x = static_cast<i16>(klvr::load_le16(g + game_glyph_layout::x));
    if (had_pending) {
      const i32 dx = x - previous_x;
      // The game skips blanks instead of drawing them, so they are rebuilt from the distance: 8
      // pixels is the normal step and adds none, 16 adds one space, 24 adds two.
      if (dx >= 16)
        for (i32 k = 0; k < dx / 8 - 1; ++k) cps.push_back(0x20);
    }
    previous_x = x;
    // The link at offset 0 is untouched by this, so the chain can still be followed after the
    // texture bytes are cleared.
    g[game_glyph_layout::u] = 0;
    g[game_glyph_layout::v] = 0;
    a = klvr::load_le32(g + game_glyph_layout::next);
  }
  if (pending) cps.push_back(pending_cp);
  codepoints_to_utf8(cps, out, false);
}

void blank_vram_rows(i32 y0, i32 y1) {
  for (i32 y = y0; y <= y1; ++y) vram_fill_row({0, y}, 0, 64);
}

namespace {

std::string g_info_text;

// The HUD places the prompt's buttons in window pixels.
void hud_save_prompt_rect(i32 element, i32 out[4]) {
  // The prompt answers relative to the screen rectangle's corner, and adding that corner gives
  // window pixels: 20 with a corner at 100 becomes 120.
  i32 r[4] = {out[0], out[1], out[2], out[3]};
  if (element != 14 && element != 15) return;
  save_prompt_button_rect(element, r);
  const i32* s = get_screen_rect();
  out[0] = r[0] + s[0], out[1] = r[1] + s[1], out[2] = r[2] + s[0], out[3] = r[3] + s[1];
}

constexpr text_overlay_service k_text_overlays = {KLVR_TEXT_OVERLAY_CALLS(KLVR_CALL_ENTRY)};
static_assert(every_field_set(k_text_overlays));
const text_capture_service k_text_capture = {
    .corner_message_capture = corner_message_capture,
    .corner_message_check = corner_message_check,
};
const hud_overlay_service k_hud_overlay = {
    .save_prompt_kind = save_prompt_kind,
    .save_prompt_button_rect = hud_save_prompt_rect,
    .oyaji_list_kind = oyaji_list_kind,
    .oyaji_monster_index = oyaji_monster_index,
    .oyaji_touch_rect = oyaji_touch_rect,
    .oyaji_quantity_arrow = oyaji_quantity_arrow,
    .oyaji_pulse_color = oyaji_pulse_color,
};
const overlay_touch_service k_overlay_touch = {
    .save_prompt_choose = save_prompt_choose,
    .oyaji_list_touch = oyaji_list_touch,
    .oyaji_touch_press = oyaji_touch_press,
};

}  // namespace

void install_overlay_services() {
  set_text_overlay_service(&k_text_overlays);
  set_text_capture_service(&k_text_capture);
  set_hud_overlay_service(&k_hud_overlay);
  set_overlay_touch_service(&k_overlay_touch);
}

void draw_game_overlays(ui_widget* parent, const i32 source[4]) {
  (void)source;
  // Before the guest is booted there is no game and nothing to show.
  if (guest_bases[0] == 0) return;
  bool ok = false;
  const u32 mode = guest_read32(game_addr(game::game_state), &ok);
  // Only a mode that was read and equals play end holds the overlays back; an unreadable mode
  // still draws them.
  if (!ok || mode != static_cast<u32>(game_state_play_end)) {
    draw_corner_message(parent);
    draw_caption(parent);
    draw_item_popup(parent);
    draw_dialogue(parent);
    draw_oyaji_menus(parent);
    draw_credits(parent);
    draw_save_prompt(parent);
  }
  // The info line is kept for diagnostics and not drawn.
  if (font_select(overlay_font_name(), text_units_mm)) font_set_size(4.0f);
}

// Null stores an empty text. The pointer from get_info_text is good only until the next call here.
void set_info_text(const char* text) { g_info_text = text ? text : ""; }
const char* get_info_text() { return g_info_text.c_str(); }
