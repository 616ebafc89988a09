/*
 * Replaces three short game texts with overlay text. The caption and the item popup start in a
 * hook that saves the game's record and requests a post syscall; their post functions compare the
 * state saved by the hook with the state the record has now, take the text in one state and the
 * window position in another, and the draw functions wait for both flags. The corner message has
 * no hook here: its check and capture functions look at game memory on each call, and drawing uses
 * up the visible flag, so a capture must come before each draw. All three keep their state in
 * g_captions.
 */
#include "overlays/captions/captions.h"

#include <algorithm>

#include "emu/cpu/mips_cpu.h"
#include "emu/hle/hooks.h"
#include "emu/hle/syscalls.h"
#include "klvr/saturate.h"
#include "klvr/string_format.h"
#include "overlays/overlays.h"
#include "shell/controls/input.h"
#include "shell/hud/hud_draw.h"
#include "shell/language_setting.h"
#include "text/text_codes.h"
#include "text/text_layout.h"

namespace {

// Fields of the hooked functions' records.
constexpr u32 k_window_number = 100, k_caption_text = 124, k_item_id = 48;
// The longest caption text that is read.
constexpr u32 k_caption_max = 512;

// The result means something only when ok comes back true, so callers test ok before they use the
// number.
i32 record_s32(guest_addr record, u32 offset, bool* ok) {
  return static_cast<i32>(guest_read32(record + offset, ok));
}

// --- Caption ----------------------------------------------------------------

struct caption_state_t {
  // The hook sets captured; shown follows once post_t_moji has read the window position. Drawing
  // needs both.
  bool captured = false, shown = false;
  hooked_record record;
  f32 x = 0, y = 0;
  std::string lines[2];
};

// --- Corner message ----------------------------------------------------------

struct corner_state_t {
  i32 side = 0;
  std::string text;
  bool visible = false;
  // Width of the text area without the frame's margins, how far the text overruns, and how far it
  // is scrolled now, from 0 to scroll_range.
  f32 box_width = 0, scroll_range = 0, offset = 0;
  // Counted in draw calls: the scroll rests until it reaches 0.
  i32 pause = 0;
  bool forward = true;
};

// --- Item popup ---------------------------------------------------------------

struct item_state_t {
  bool visible = false, shown = false;
  hooked_record record;
  f32 x = 128, y = 0;
  std::string text;
};

// The file's state: one part per boot unit, each cleared by its own reset
// (caption_reset, corner_message_reset, item_popup_reset).
struct captions_state {
  caption_state_t caption;
  corner_state_t corner;
  item_state_t item;
};
captions_state g_captions;

// Indexed by language number, so the order matters; the assertion below checks only the count.
// Each entry needs exactly one %s, which takes the item's name.
const char* const k_item_messages[] = {"%sを入手した", "Obtained %s", "Obtenu %s",
                                       "Tienes %s",    "Erhalten %s", "Ottenuto %s"};
static_assert(std::size(k_item_messages) == language_count);

}  // namespace

// --- Caption ----------------------------------------------------------------

caption_view caption_state() {
  const caption_state_t& s = g_captions.caption;
  // The flags and coordinates are copies, but lines points into g_captions and shows later
  // changes.
  return {s.captured, s.shown, s.x, s.y, s.lines};
}

void caption_install_hooks() { install_hook_sites(game::caption_hook_sites, caption_on_show); }

void caption_reset() { g_captions.caption = caption_state_t{}; }

// Unlike caption_reset, this keeps the lines and the record; clearing the flags is enough to stop
// draw_caption.
void caption_hide() { g_captions.caption.captured = g_captions.caption.shown = false; }

int caption_on_show() {
  g_captions.caption.captured = true;
  g_captions.caption.record = capture_hooked_record();
  add_post_syscall(227);
  return 0;
}

// Works on the state saved by the hook, with now as the state after it. If the record cannot be
// read, everything stays as it was.
void post_t_moji() {
  i16 now = 0;
  if (!record_state_now(g_captions.caption.record, now)) return;
  const guest_addr rec = g_captions.caption.record.address;
  switch (g_captions.caption.record.state) {
    case 4:
      // The shown flag lets the position be read and the VRAM rows be blanked once per caption,
      // not on every call.
      if (now != 0 && !g_captions.caption.shown) {
        bool ok = false;
        const guest_addr w = game_window_record(record_s32(rec, k_window_number, &ok));
        if (!ok || !game_window_ok(w)) return;
        g_captions.caption.x = game_window_s16(w, game_window_layout::x_of(0));
        g_captions.caption.y = game_window_s16(w, game_window_layout::y_of(0));
        blank_vram_rows(384, 415);
        g_captions.caption.shown = true;
      } else if (now == 0) {
        // A record that went from state 4 to 0 has finished, so the caption ends until the hook
        // runs again.
        g_captions.caption.captured = g_captions.caption.shown = false;
      }
      break;
    case 2: {
      // Cleared before the reads below, so a failed read leaves an empty caption and not the
      // previous one.
      g_captions.caption.lines[0].clear();
      g_captions.caption.lines[1].clear();
      bool ok = false;
      const guest_addr text = guest_read32(rec + k_caption_text, &ok);
      if (!ok) return;
      // Bounds the loop for a text without a closing zero byte: at most 512 bytes are looked at.
      const u32 room = std::min(guest_room(text), k_caption_max);
      const u8* s = guest_span(text, room);
      if (!s) return;
      // A second line break would need a third line: the rest goes on in
      // line 1.
      i32 line = 0;
      for (u32 p = 0; p < room && s[p] != 0;) {
        // Byte 1 is the line break and is not drawn. The bytes A 1 B 1 C give the lines "A" and
        // "BC".
        if (s[p] == 1) {
          line = 1;
          ++p;
          continue;
        }
        u32 cp = 0;
        const size_t used = tessaly_code_to_unicode(s + p, room - p, &cp, true);
        g_captions.caption.lines[line] += unicode_to_utf8(cp, false);
        // A code the decoder cannot use still moves on by one byte; otherwise the loop would never
        // end.
        p += used ? static_cast<u32>(used) : 1;
      }
      break;
    }
    default: break;
  }
}

void draw_caption(ui_widget* target) {
  if (!g_captions.caption.captured || !g_captions.caption.shown) return;
  if (!select_overlay_font(1.1f)) return;
  const nk_color c = overlay_text_colour;
  const caption_state_t& s = g_captions.caption;
  // Two lines sit 18 units apart around the window's y, a single line in between: with y 100 they
  // are drawn at 94 and 112, a lone line at 96.
  if (!s.lines[1].empty()) {
    text_draw_utf8(target, s.lines[0].c_str(), c, text_align_left, nullptr, s.x, s.y - 6);
    text_draw_utf8(target, s.lines[1].c_str(), c, text_align_left, nullptr, s.x, s.y + 12);
  } else {
    text_draw_utf8(target, s.lines[0].c_str(), c, text_align_left, nullptr, s.x, s.y - 4);
  }
}

// --- Corner message ----------------------------------------------------------

corner_view corner_message_state() {
  const corner_state_t& s = g_captions.corner;
  return {s.side, &s.text, s.visible, s.box_width, s.scroll_range, s.offset, s.pause, s.forward};
}

// The widths and the scroll offset keep their values here; the next full capture sets them again.
void corner_message_reset() {
  g_captions.corner.side = 0;
  g_captions.corner.text.clear();
  g_captions.corner.visible = false;
}

void corner_message_init() {}

void corner_message_check() {
  if (guest_read32(game_addr(game::corner_close_word)) == 1) {
    g_captions.corner.side = 0;
    g_captions.corner.visible = false;
  }
}

// Takes over the game's window when its type, mark and corners all match, and otherwise leaves it
// to the game. The text is read and measured once, at the takeover; later calls that find the
// hidden mark only renew the visible flag.
void corner_message_capture() {
  const i32 number = static_cast<i32>(guest_read32(game_addr(game::corner_window_number)));
  if (number < 0) return;
  const guest_addr r = game_window_record(number);
  if (!game_window_ok(r)) return;
  if (guest_read8(r + game_window_layout::type) != 3) return;
  const i16 mark = game_window_s16(r, game_window_layout::mark);
  // draw_corner_message clears visible after each draw, so it is set again here. Text and scroll
  // position stay, which lets a long message go on scrolling from where it was.
  if (mark == window_mark_hidden) {
    g_captions.corner.visible = true;
    return;
  }
  if (mark != 17) return;
  using L = game_window_layout;
  // Corners 0 and 1 are the top edge and 2 and 3 the bottom, so only a box from y 208 to 223
  // passes.
  if (game_window_s16(r, L::y_of(0)) != 208 || game_window_s16(r, L::y_of(1)) != 208 ||
      game_window_s16(r, L::y_of(2)) != 223 || game_window_s16(r, L::y_of(3)) != 223)
    return;
  // A left edge at 7 means the left box, a right edge at 244 the right one. Any other box returns
  // before hide_game_window and stays on the picture.
  if (game_window_s16(r, L::x_of(0)) == 7) {
    g_captions.corner.side = 3;
  } else if (game_window_s16(r, L::x_of(1)) == 244) {
    g_captions.corner.side = 2;
  } else {
    g_captions.corner.side = 0;
    return;
  }
  hide_game_window(r);
  // The text's glyphs hang four records down the chain.
  guest_addr a = r;
  // A failed read sets a to 0, which ends the walk and leaves the text empty.
  for (i32 k = 0; k < 4 && a != 0; ++k) {
    bool ok = false;
    a = guest_read32(a + game_window_layout::next, &ok);
    if (!ok) a = 0;
  }
  g_captions.corner.text.clear();
  if (a != 0) take_sprite_text(a, g_captions.corner.text);
  // Stays 0 when the font cannot be selected, which leads to the smallest box and no scrolling.
  f32 w = 0;
  if (select_overlay_font(0.75f)) w = text_width_utf8(g_captions.corner.text.c_str());
  // Text up to 98 units wide fits and gets a box of its own width, but at least 20. Wider text
  // scrolls in a box of 86: a width of 130 gives a range of 32 and a rest of 30 draws before it
  // moves.
  if (w > 98) {
    g_captions.corner.scroll_range = w - 98;
    g_captions.corner.forward = true;
    g_captions.corner.pause = 30;
    g_captions.corner.box_width = 86;
  } else {
    g_captions.corner.scroll_range = 0;
    g_captions.corner.box_width = std::max(w, 20.0f);
  }
  g_captions.corner.offset = 0;
  g_captions.corner.visible = true;
}

u32 corner_message_check(u32 value) {
  corner_message_check();
  return value;
}

u32 corner_message_capture(u32 value) {
  corner_message_capture();
  return value;
}

// The box is always the text width plus 12. With a width of 60 in joystick mode the left box runs
// from x 10 to 82 and the right one from 174 to 246; in the other mode the side is ignored and the
// box sits at the top right.
void corner_message_box(i32 out[4]) {
  const i32 w = klvr::saturate_cast<i32>(g_captions.corner.box_width);
  if (joystick_mode()) {
    out[1] = 206, out[3] = 222;
    if (g_captions.corner.side == 3) {
      out[0] = 10, out[2] = w + 22;
    } else {
      out[0] = 234 - w, out[2] = 246;
    }
  } else {
    out[0] = 234 - w, out[1] = 26, out[2] = 246, out[3] = 42;
  }
}

// Besides drawing, each call moves the scroll one step and uses up the visible flag, so a second
// call without a new capture draws nothing.
void draw_corner_message(ui_widget* target) {
  corner_state_t& s = g_captions.corner;
  if (!s.visible) return;
  if (select_overlay_font(0.75f)) {
    i32 box[4];
    corner_message_box(box);
    const i32 style = s.side == 3 ? 3 : 4;
    draw_dialog_frame(target, box, style);
    const f32 y = static_cast<f32>(box[1]) + (is_jp_edition ? 2.5f : 0.5f);
    const nk_color c = overlay_text_colour;
    // Scrolling text starts at the box's left edge and is clipped to the box, since it is wider
    // than the box; text that fits is centred without a clip.
    if (s.scroll_range > 0) {
      const f32 clip[4] = {static_cast<f32>(box[0]), static_cast<f32>(box[1]), static_cast<f32>(box[2]),
                           static_cast<f32>(box[3])};
      text_draw_utf8(target, s.text.c_str(), c, text_align_left, clip, static_cast<f32>(box[0]) - s.offset,
                     y);
    } else {
      text_draw_utf8(target, s.text.c_str(), c, text_align_centre, nullptr,
                     static_cast<f32>(box[0] + box[2]) / 2.0f - s.offset, y);
    }
  }
  // Moves 0.25 units per draw. With a range of 32 the offset reaches 32 after 128 steps; the next
  // step overshoots, is set back to 32, and starts a rest of 20 draws before the way back.
  if (s.scroll_range > 0) {
    if (s.pause != 0) {
      --s.pause;
    } else {
      s.offset += s.forward ? 0.25f : -0.25f;
      if (s.offset > s.scroll_range) {
        s.offset = s.scroll_range, s.pause = 20, s.forward = false;
      } else if (s.offset < 0) {
        s.offset = 0, s.pause = 20, s.forward = true;
      }
    }
  }
  s.visible = false;
}

// --- Item popup ---------------------------------------------------------------

item_popup_view item_popup_state() {
  const item_state_t& s = g_captions.item;
  return {s.visible, s.shown, s.x, s.y, &s.text};
}

// The entry "Obtained %s" with the name "Potion" gives "Obtained Potion".
std::string item_popup_message(i32 language, const std::string& name) {
  return string_format(k_item_messages[language_or_english(language)], name.c_str());
}

void item_popup_install_hooks() { install_hook_sites(game::item_popup_hook_sites, item_popup_on_show); }

void item_popup_reset() { g_captions.item.visible = g_captions.item.shown = false; }
void item_popup_shutdown() {}
void item_popup_hide() { g_captions.item.visible = g_captions.item.shown = false; }

// The visible flag plays the part that captured has for the caption: by itself it draws nothing
// until post_item_m3 sets shown.
int item_popup_on_show() {
  g_captions.item.visible = true;
  g_captions.item.record = capture_hooked_record();
  add_post_syscall(228);
  return 0;
}

void post_item_m3() {
  i16 now = 0;
  if (!record_state_now(g_captions.item.record, now)) return;
  const guest_addr rec = g_captions.item.record.address;
  switch (g_captions.item.record.state) {
    case 9:
      // Here the record must still be in state 9; any other state ends the popup, whereas the
      // caption ends only at 0.
      if (now == 9 && !g_captions.item.shown) {
        bool ok = false;
        const guest_addr w = game_window_record(record_s32(rec, k_window_number, &ok));
        if (!ok || !game_window_ok(w)) return;
        g_captions.item.x = 128;
        g_captions.item.y = game_window_s16(w, game_window_layout::y_of(0)) - (is_jp_edition ? 0 : 5);
        blank_vram_rows(256, 271);
        g_captions.item.shown = true;
      } else if (now != 9) {
        g_captions.item.visible = g_captions.item.shown = false;
      }
      break;
    case 6: {
      // The top bit is not part of the id: 0x8012 becomes 0x12, which is 18, and its entry lies
      // 288 bytes into the table because entries are 16 bytes apart. The entry's first word points
      // to the name.
      const u32 id = guest_read16(rec + k_item_id) & 0x7FFFu;
      bool ok = false;
      const guest_addr table = guest_read32(game_addr(game::item_entries_pointer), &ok);
      if (!ok) return;
      const guest_addr name_at = guest_read32(table + 16 * id, &ok);
      if (!ok) return;
      const u32 room = std::min(guest_room(name_at), 512u);
      const u8* s = guest_span(name_at, room);
      if (!s) return;
      std::vector<u32> cps;
      game_text_to_codepoints(s, room, cps);
      std::string name;
      codepoints_to_utf8(cps, name, false);
      // The language is read at this moment, so a later change of language does not alter a popup
      // already built.
      g_captions.item.text = item_popup_message(get_language(), name);
      break;
    }
    default: break;
  }
}

void draw_item_popup(ui_widget* target) {
  if (!g_captions.item.visible || !g_captions.item.shown) return;
  if (!select_overlay_font(1.1f)) return;
  text_draw_utf8(target, g_captions.item.text.c_str(), overlay_text_colour, text_align_centre, nullptr, 128,
                 g_captions.item.y);
}
