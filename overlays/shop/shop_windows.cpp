// The shop and library windows' state: the hooks at the game's window
// functions, the post calls that decide what is shown, and the touch
// geometry of the menu entries, the lists and the quantity arrows.
#include <cmath>
#include <cstdio>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/hle/hooks.h"
#include "emu/hle/syscalls.h"
#include "emu/services/text_calls.h"
#include "klvr/log.h"
#include "overlays/overlays.h"
#include "overlays/root/overlay_root.h"
#include "overlays/shop/shop.h"
#include "shell/controls/input.h"
#include "shell/language_setting.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "text/text_layout.h"
#include "ui/texture_bucket.h"

namespace {

// Module passed with the window hooks. The monster and achievements hooks pass 0 instead.
constexpr i32 k_stage_overlay = module_lib;
// The field at 134 is 16 bits wide, hence 134 + 2 = 136. record_arg checks this many bytes, so
// reading a field further on means raising it.
constexpr u32 k_record_size = 136;  // the fields read reach offset 134
constexpr i32 k_chain_limit = 64;   // a chain longer than this is taken as broken
constexpr const char* k_bucket = "librarian_bucket";

// One window's fixed data, found by window number. A hook address of 0 means the edition has no
// such window, and the syscall must be the one that leads to the same window's post function.
struct window_row {
  edition_addr hook;
  u32 syscall;
  i32 kind;  // window kind set by the hook (0: none)
  i32 effect;
  u32 states;  // bit n: shown in state n
};
// Both ends are included: bits(2, 4) sets bits 2, 3 and 4, which is 28. hi must stay below 32 for
// the shift to be defined.
constexpr u32 bits(i32 lo, i32 hi) {
  u32 m = 0;
  for (i32 i = lo; i <= hi; ++i) m |= 1u << i;
  return m;
}
// The rows must keep the order of the window numbers and of k_window_hooks. The kinds follow
// another order and are turned back into window numbers by the switch in book_window_sub.
const window_row k_windows[oyaji_window_count] = {
    {{.jp = 0x091E4150u, .other = 0x0925F068u}, 231, 0, oyaji_effect_morph, bits(3, 12)},
    {{.jp = 0x091E5968u, .other = 0x09261718u}, 234, 1, oyaji_effect_book, bits(1, 8)},
    {{.jp = 0x091E7658u, .other = 0x092644E0u}, 232, 2, oyaji_effect_book, bits(2, 4) | bits(8, 8)},
    {{.jp = 0x091E8088u, .other = 0x09265608u}, 233, 3, oyaji_effect_card, bits(3, 4) | bits(7, 7)},
    {{.jp = 0x091E95C8u, .other = 0x09267400u}, 235, 5, oyaji_effect_book, bits(2, 4) | bits(7, 8)},
    {{.jp = 0x091EA1D0u, .other = 0x09268528u}, 239, 6, oyaji_effect_book, bits(2, 5) | bits(7, 8)},
    {{.jp = 0x091EB5E8u, .other = 0x0926A238u}, 236, 7, oyaji_effect_book, bits(1, 5) | bits(7, 8)},
    {{.jp = 0x091EBF20u, .other = 0}, 237, 4, oyaji_effect_book, bits(1, 9)},
    {{.jp = 0x091ECA60u, .other = 0x0926BE68u}, 238, 8, oyaji_effect_book, bits(1, 9)},
};

// Main-menu entry rows of touch elements 23-29 (-1: none).
const edition_pair<i32> k_entry_rows[7] = {
    {.jp = 0, .other = 0},  {.jp = 1, .other = 1}, {.jp = 2, .other = 2}, {.jp = 3, .other = 3},
    {.jp = 4, .other = -1}, {.jp = 5, .other = 4}, {.jp = 6, .other = 5}};

// Shared by the hooks, the post calls and the touch functions; other code reaches it through
// oyaji().
oyaji_state g_state;

// Reads a signed 16-bit field. Without a record it gives 0, so callers may read first and test the
// record afterwards.
i16 rec16(guest_addr r, u32 off) { return r ? static_cast<i16>(guest_read16(r + off)) : 0; }

// The shop's menu word and achievements word are the game's name flag and
// first touch-layout word.
guest_addr menu_word() { return game_addr(game::name_flag); }
guest_addr pad_block() { return game_addr(game::shop_pad_block); }
guest_addr confirm_value() { return game_addr(game::shop_confirm_value); }
guest_addr achievements_word() { return game_addr(game::layout_a); }
guest_addr quantity_table() { return game_addr(game::shop_quantity_table); }
guest_addr limit_table() { return game_addr(game::shop_limit_table); }

// Scales and game rectangle of a window, from the viewport now.
void capture_scales(oyaji_window& w) {
  // Without a game rectangle everything becomes 0, and so do the scales; code that divides by them
  // must check first, as oyaji_list_scroll does.
  const i32* g = get_game_rect();
  for (int i = 0; i < 4; ++i) w.game_rect[i] = g ? g[i] : 0;
  // The game rectangle stands for 256 by 207 game units, so 512 by 414 pixels gives a scale of 2
  // both ways.
  w.sx = static_cast<f32>(w.game_rect[2] - w.game_rect[0]) / 256.0f;
  w.sy = static_cast<f32>(w.game_rect[3] - w.game_rect[1]) / 207.0f;
}

// The hooked function's record: a0 when the fields read lie in memory.
guest_addr record_arg() {
  // A0 holds the first argument only while the hook runs, so the address is kept in the window for
  // the post call.
  const guest_addr a = mips_get_reg(MIPS_A0);
  return guest_range_ok(a, k_record_size) ? a : 0;
}

void capture(oyaji_window& w, i32 effect) {
  w.record = record_arg();
  w.effect = effect;
  // The state at hook time is kept apart from w.state, which the post call reads again from the
  // same record. post_oyaji_menu needs both.
  w.hook_state = rec16(w.record, shop_record::state);
  capture_scales(w);
}

// Moves the phase back and forth between 0 and 256. With step 16 it climbs to 256; the next sum,
// 272, turns the step to -16 and sets 240. At the lower end -16 turns it back and sets 16, so
// neither end is held for two calls.
void step_pulse(oyaji_pulse& p) {
  const i32 old = p.step;
  p.phase += p.step;
  if (p.phase > 256) {
    p.step = -old;
    p.phase = 256 - old;
  } else if (p.phase < 0) {
    p.step = -old;
    p.phase = -old;
  }
}

bool shown_in(i32 window, i16 state) {
  // The range test comes first because a shift by a negative count or by 32 and more is undefined.
  return state >= 0 && state < 32 && (k_windows[window].states >> state) & 1;
}

// Hooks and post calls take no argument, so the window number is built into a function of its own
// for each window.
template <i32 W>
int on_window() {
  return oyaji_on_window_hook(W);
}
template <i32 W>
void post_window() {
  post_oyaji_window(W);
}

// The service keeps a pointer to this table, so it must have static lifetime.
constexpr shop_window_service k_service = {
    .post_oyaji_menu = post_oyaji_menu,
    .post_oyaji_win1 = post_window<oyaji_purchase>,
    .post_oyaji_win2 = post_window<oyaji_card>,
    .post_oyaji_menu2 = post_window<oyaji_item_list>,
    .post_oyaji_winb = post_window<oyaji_list_b>,
    .post_oyaji_wine = post_window<oyaji_enemy_page>,
    .post_oyaji_winf = post_window<oyaji_voice_list>,
    .post_oyaji_wing = post_window<oyaji_list_g>,
    .post_oyaji_winm = post_window<oyaji_list_m>,
    .post_read_monster = post_read_monster,
};
// A member left out of the named initialisers would be a null function pointer; this stops the
// build instead.
static_assert(every_field_set(k_service));

// Same order as k_windows, since oyaji_install_hooks reads both with one index. The menu has its
// own hook because it also handles touches and the menu word.
const hook_callback k_window_hooks[oyaji_window_count] = {
    oyaji_on_menu,
    on_window<oyaji_item_list>,
    on_window<oyaji_purchase>,
    on_window<oyaji_card>,
    on_window<oyaji_list_b>,
    on_window<oyaji_list_m>,
    on_window<oyaji_enemy_page>,
    on_window<oyaji_voice_list>,
    on_window<oyaji_list_g>,
};

// The window whose list the list kind names.
i32 list_window(i32 list_kind) {
  // Items and gems share one window. Kinds without a list give -1, which oyaji_list_scroll
  // refuses.
  switch (list_kind) {
    case oyaji_list_items:
    case oyaji_list_gems: return oyaji_item_list;
    case oyaji_list_b_kind: return oyaji_list_b;
    case oyaji_list_m_kind: return oyaji_list_m;
    case oyaji_list_voice: return oyaji_voice_list;
    case oyaji_list_g_kind: return oyaji_list_g;
    default: return -1;
  }
}

}  // namespace

void install_shop_window_service() { set_shop_window_service(&k_service); }

oyaji_state& oyaji() { return g_state; }

// Game y 20 is the top edge of the game rectangle, so 20 is taken off before scaling: with a scale
// of 2, y 112 lies 184 pixels below the top. oyaji_list_scroll does the reverse.
struct nk_vec2 oyaji_to_px(const oyaji_window& w, f32 x, f32 y) {
  return {static_cast<f32>(w.game_rect[0]) + x * w.sx, static_cast<f32>(w.game_rect[1]) + (y - 20.0f) * w.sy};
}

i32 oyaji_language() { return language_or_english(get_language()); }

bool oyaji_select_font() { return font_select(is_jp_edition ? "HeiSei" : "EnGothic", text_units_game) != 0; }

guest_addr oyaji_game_window(i32 number) {
  const guest_addr a = game_window_record(number);
  return game_window_ok(a) ? a : 0;
}

// Follows the next links from the given window and checks each address before use. The limit also
// ends a chain that links back to itself.
void oyaji_hide_game_windows(i32 number, i32 limit) {
  guest_addr w = oyaji_game_window(number);
  for (i32 n = 0; w && n < limit; ++n) {
    hide_game_window(w);
    const guest_addr next = guest_read32(w + game_window_layout::next);
    w = game_window_ok(next) ? next : 0;
  }
}

// Element 28 is row 5 in the Japanese edition and row 4 in the other; element 27 has no row there
// and gives -1.
i32 oyaji_entry_row(i32 element) {
  if (element < 23 || element > 29) return -1;
  return by_edition(k_entry_rows[element - 23]);
}

// row_count is the number of the last row, as the comparisons in oyaji_list_scroll show: seven
// rows are visible, so 37 + 6 = 43. The output pointers may be null, and a kind without a list
// leaves them untouched.
bool oyaji_list_table(i32 list_kind, i32* max_scroll, i32* row_count, bool* two_columns) {
  i32 m = 0, n = 0;
  bool two = false;
  switch (list_kind) {
    case oyaji_list_items: m = 37, n = 43; break;
    case oyaji_list_gems: m = 0, n = 6; break;
    case oyaji_list_b_kind: {
      // This list's length varies, so it is read from the window's record; without one both
      // numbers are 0.
      const guest_addr r = g_state.windows[oyaji_list_b].record;
      m = rec16(r, shop_record::max_scroll);
      n = m + rec16(r, shop_record::column);
      break;
    }
    case oyaji_list_m_kind: m = 67, n = 73, two = true; break;
    case oyaji_list_voice: m = 0, n = 3, two = true; break;
    case oyaji_list_g_kind: m = 22, n = 28; break;
    default: return false;
  }
  if (max_scroll) *max_scroll = m;
  if (row_count) *row_count = n;
  if (two_columns) *two_columns = two;
  return true;
}

// ---- Lifecycle ----

void oyaji_install_hooks() {
  // The bucket must exist before a slot can be added to it.
  bucket_create_default(k_bucket);
  g_state.picture_slot = bucket_add_slot(k_bucket);
  for (i32 w = 0; w < oyaji_window_count; ++w) {
    const guest_addr a = by_edition(k_windows[w].hook);
    // The language is looked at once, when the hooks are installed; a later change doesn't add or
    // remove this hook.
    if (w == oyaji_voice_list && get_language() != language_japanese) continue;
    if (a) mips_add_hook(a, k_window_hooks[w], k_stage_overlay);
  }
  mips_add_hook(game_addr(game::shop_book_window_hook), book_window_sub, k_stage_overlay);
  mips_add_hook(game_addr(game::shop_read_monster_hook), oyaji_on_read_monster, 0);
  mips_add_hook(game_addr(game::shop_achievements_off_hook), achievements_off_hook, 0);
  mips_add_hook(game_addr(game::shop_achievements_on_hook), achievements_on_hook, 0);
}

// -1 stands for no waiting touch. The windows' records, scales and visibility are left as they
// are.
void oyaji_reset() {
  g_state.window_kind = 0;
  g_state.list_kind = oyaji_list_none;
  g_state.pending_touch = -1;
  g_state.achievements_suspended = 0;
}

void oyaji_shutdown() {
  bucket_free(k_bucket);
  g_state.picture_slot = 0;
}

// ---- Hooks ----

int oyaji_on_menu() {
  oyaji_state& s = g_state;
  oyaji_window& w = s.windows[oyaji_menu];
  step_pulse(s.highlight);
  // The word is 1 only until post_oyaji_menu puts the saved value back, so this hook must always
  // queue its post call.
  s.saved_menu_word = guest_read32(menu_word());
  guest_write32(menu_word(), 1);

  // Taken out at once, so one press acts in one call only.
  const i32 touch = s.pending_touch;
  s.pending_touch = -1;
  const guest_addr r = record_arg();
  // Element 33 confirms the row the cursor is already on.
  bool press = touch == 33;
  if (touch >= 23 && touch <= 29) {
    // An element without an entry row in this edition moves nothing and
    // confirms nothing.
    const i32 row = oyaji_entry_row(touch);
    // The touch confirms only if the cursor could be written, otherwise it would choose the old
    // row.
    if (row >= 0 && r) press = guest_write16(r + shop_record::cursor, static_cast<u16>(row));
  }
  if (press) {
    guest_write16(pad_block() + 6, 0);
    // Copies the game's own confirm value into the pad block instead of a fixed button.
    guest_write16(pad_block() + 4, guest_read16(confirm_value()));
  }

  capture(w, oyaji_effect_morph);
  add_post_syscall(231);
  return 0;
}

// The menu is refused here because oyaji_on_menu does its work.
int oyaji_on_window_hook(i32 window) {
  if (window <= oyaji_menu || window >= oyaji_window_count) return 0;
  capture(g_state.windows[window], k_windows[window].effect);
  // Tells book_window_sub which window is being drawn, until post_oyaji_window clears it.
  g_state.window_kind = k_windows[window].kind;
  add_post_syscall(k_windows[window].syscall);
  return 0;
}

// Gives the page geometry to the window whose hook ran last. The hooked function's arguments don't
// name the window, so window_kind has to.
int book_window_sub() {
  i32 window = -1;
  switch (g_state.window_kind) {
    case 1: window = oyaji_item_list; break;
    case 2: window = oyaji_purchase; break;
    // The card isn't drawn as a book page; post_oyaji_window works out its shape from the corners.
    case 3: return 0;
    case 4: window = oyaji_voice_list; break;
    case 5: window = oyaji_list_b; break;
    case 6: window = oyaji_list_m; break;
    case 7: window = oyaji_enemy_page; break;
    case 8: window = oyaji_list_g; break;
    default: log_warning_once("book_window_sub(): unhandled menu (%d)", g_state.window_kind); return 0;
  }
  const guest_addr page = mips_get_reg(MIPS_A0);
  // The last field read is the 16-bit one at 386, hence 388 bytes.
  if (!guest_range_ok(page, 388)) return 0;
  oyaji_window& w = g_state.windows[window];
  capture_scales(w);
  w.visible = 1;
  // A3 is a width in game units, scaled here to pixels.
  w.width = w.sx * static_cast<f32>(static_cast<i32>(mips_get_reg(MIPS_A3)));
  const f32 cx = static_cast<i16>(guest_read16(page + 360));
  const f32 top = static_cast<i16>(guest_read16(page + 362));
  const f32 bottom = static_cast<i16>(guest_read16(page + 386));
  w.centre_x = static_cast<f32>(w.game_rect[0]) + w.sx * cx;
  // Both edges go through oyaji_to_px, so the offset of 20 is already in the mean.
  w.centre_y = (oyaji_to_px(w, 0, top).y + oyaji_to_px(w, 0, bottom).y) / 2.0f;
  // 1024 stands for fully open: 512 gives 0.5. The cast to signed keeps negative values negative.
  w.opening = static_cast<f32>(static_cast<i32>(mips_get_reg(MIPS_A1))) / 1024.0f;
  w.turning = 1;
  return 0;
}

int achievements_off_hook() {
  log_info_once("achievements disabled.");
  g_state.achievements_suspended = 1;
  return 0;
}

int achievements_on_hook() {
  // The suspension ends only when the word is 0 again; with another value this call changes
  // nothing and a later one can still lift it.
  if (g_state.achievements_suspended == 1 && guest_read32(achievements_word()) == 0) {
    log_info_once("achievements enabled.");
    g_state.achievements_suspended = 0;
  }
  return 0;
}

// ---- Post calls ----

void post_oyaji_menu() {
  oyaji_state& s = g_state;
  oyaji_window& w = s.windows[oyaji_menu];
  w.state = rec16(w.record, shop_record::state);
  w.visible = 0;
  // Put back before any test, so the game gets its word even when there is no record or the menu
  // isn't shown.
  guest_write32(menu_word(), s.saved_menu_word);
  // The same states as the menu's row in k_windows; change both together.
  if (w.record && w.state >= 3 && w.state <= 12) {
    set_touch_layout(8);
    oyaji_hide_game_windows(static_cast<i32>(guest_read32(w.record + shop_record::number)), k_chain_limit);
    w.visible = 1;
    w.opening = 1.0f;
  } else if (w.state == 1) {
    // State 1 restarts the highlight at phase 0, rising by 16 a call.
    s.highlight = {0, 16};
  }
  // Uses the state from hook time, not the one just read, so the list kind changes one call after
  // the record enters the state.
  if (w.hook_state == 4) s.list_kind = oyaji_list_menu;
  if (w.hook_state == 5 || w.hook_state == 6) s.list_kind = oyaji_list_none;
}

void post_oyaji_window(i32 window) {
  if (window <= oyaji_menu || window >= oyaji_window_count) return;
  oyaji_state& s = g_state;
  oyaji_window& w = s.windows[window];
  w.state = rec16(w.record, shop_record::state);
  // Cleared before the early return, so a later page isn't credited to this window even when it
  // isn't shown.
  s.window_kind = 0;
  // Updated whether or not the list is shown in this state.
  if (window == oyaji_item_list && w.record) {
    s.gem_selling = rec16(w.record, shop_record::mode) != 0;
    s.absolute_row = rec16(w.record, shop_record::cursor) + rec16(w.record, shop_record::scroll);
  }
  if (!w.record || !shown_in(window, w.state)) return;
  const i32 number = static_cast<i32>(guest_read32(w.record + shop_record::number));
  // The card hides at most six windows of the chain, the others up to the chain limit.
  oyaji_hide_game_windows(number, window == oyaji_card ? 6 : k_chain_limit);
  // Overrides the opening that book_window_sub took from the page.
  if (window == oyaji_list_b && w.state == 4) w.opening = 0.0f;
  if (window == oyaji_card) {
    w.turning = w.state != 4;
    if (w.state == 4) {
      w.opening = 1.0f;
    } else {
      // Maps the angle so that 1024 gives 0, 2048 gives 1 and 0 gives -1.
      w.opening = static_cast<f32>(rec16(w.record, shop_record::card_angle)) / 1024.0f - 1.0f;
      const guest_addr g = oyaji_game_window(number + 4);
      // With a turning card but no valid window, the geometry of the previous call is kept.
      if (w.opening != 0.0f && g) {
        const auto corner = [&](u32 off) {
          return static_cast<f32>(static_cast<i16>(guest_read16(g + off)));
        };
        const struct nk_vec2 p0 = oyaji_to_px(w, corner(12), corner(14));
        const struct nk_vec2 p2 = oyaji_to_px(w, corner(36), corner(38));
        const f32 x1 = oyaji_to_px(w, corner(24), 0).x;
        // The first corner and the x of the second give centre and width, the third gives height
        // and slant. With corners at (100, 50), x 180 and (110, 150), the centre is (140, 100),
        // the width 80, the spine 10 and the half height 50.
        w.centre_x = (p0.x + x1) / 2.0f;
        w.centre_y = (p0.y + p2.y) / 2.0f;
        w.width = x1 - p0.x;
        w.spine = p2.x - p0.x;
        w.half_height = (p2.y - p0.y) / 2.0f;
      } else if (w.opening == 0.0f) {
        // An angle of exactly 1024 is shown as a flat, fully open card, not as one of no width.
        w.turning = 0;
        w.opening = 1.0f;
      }
    }
  }
  w.visible = 1;
}

// ---- Touch ----

i32 oyaji_list_kind() { return g_state.list_kind; }
// The stored index counts only while the enemy list is up; otherwise the result is -1.
i32 oyaji_monster_index() { return g_state.list_kind == oyaji_list_enemy ? g_state.monster_index : -1; }
i32 achievements_suspended() { return g_state.achievements_suspended; }

void oyaji_touch_rect(i32 element, i32 out[4]) {
  // Works on a copy, so scales captured here, before the menu hook has run, don't change the
  // stored window.
  oyaji_window w = g_state.windows[oyaji_menu];
  if (w.sx == 0.0f && w.sy == 0.0f) capture_scales(w);
  // An element without a place keeps four equal values, which gives a rectangle of no area.
  f32 u[4] = {-1, -1, -1, -1};
  if (element >= 23 && element <= 29) {
    const i32 row = oyaji_entry_row(element);
    if (row >= 0) {
      const f32 left = by_edition(160.0f, 148.0f), top = by_edition(36.0f, 44.0f),
                right = by_edition(224.0f, 236.0f);
      u[0] = left + 4, u[2] = right - 4;
      // Rows are 16 units high. Row 2 in the Japanese edition runs from 36 + 32 + 4 = 72 to 88.
      u[1] = top + 16.0f * static_cast<f32>(row) + 4.0f, u[3] = u[1] + 16.0f;
    }
  } else if (element == 32) {
    u[0] = 16, u[1] = 30, u[2] = 240, u[3] = 110;
  } else if (element == 33) {
    const i32 k = g_state.list_kind;
    // Element 33 has its place by list kind; for kinds not named here it stays empty.
    if (k == 3 || k == 4 || k == 6 || k == 7) {
      u[0] = by_edition(164.0f, 152.0f), u[2] = by_edition(220.0f, 232.0f), u[1] = 164, u[3] = 179;
    } else if (k == 1 || k == 2) {
      u[0] = by_edition(12.0f, 16.0f), u[2] = by_edition(68.0f, 96.0f), u[1] = 124, u[3] = 139;
    }
  }
  for (int i = 0; i < 4; i += 2) {
    out[i] = w.game_rect[0] + static_cast<i32>(std::trunc(w.sx * u[i]));
    out[i + 1] = w.game_rect[1] + static_cast<i32>(std::trunc(w.sy * (u[i + 1] - 20.0f)));
  }
}

void oyaji_touch_press(i32 element) {
  // Only remembered here; the next oyaji_on_menu uses it, and a second press before that replaces
  // the first.
  if ((element >= 23 && element <= 29) || element == 33) g_state.pending_touch = element;
}

// Phase 0 starts a touch, 1 moves it and 2 ends it. The list's kind, window and limits are fixed
// at the start, so a drag stays with the list it began on.
u32 oyaji_list_touch(i32 phase, i32 x, i32 y) {
  oyaji_tracking& t = g_state.tracking;
  if (phase == 2) {
    t.active = false;
    t.window = -1;
    return 0;
  }
  if (phase == 0) {
    const i32 kind = g_state.list_kind;
    if (!oyaji_list_table(kind, &t.max_scroll, &t.row_count, &t.two_columns)) return 0;
    t.list_kind = kind;
    t.window = list_window(kind);
    t.active = true;
    t.start_x = x, t.start_y = y;
  }
  if (phase != 0 && phase != 1) return 0;
  // Kept in the tracking state, so oyaji_list_scroll can run again for a finger that is held
  // still.
  t.x = x, t.y = y;
  return oyaji_list_scroll();
}

// Turns the held position into flags: 0x10 for a row above the cursor, 0x40 for one below, 0x20
// and 0x80 for the right and left column. It also writes the cursor to the row next to the target
// and leaves the last step to the flag.
u32 oyaji_list_scroll() {
  const oyaji_tracking& t = g_state.tracking;
  if (!t.active || t.window < 0) return 0;
  const oyaji_window& w = g_state.windows[t.window];
  const guest_addr r = w.record;
  // The scales are divisors below, so a window not yet measured is refused.
  if (!r || w.sx <= 0.0f || w.sy <= 0.0f) return 0;
  u32 flags = 0;
  const i16 column = rec16(r, shop_record::column);
  if (t.two_columns) {
    const f32 u = static_cast<f32>(t.x - w.game_rect[0]) / w.sx;
    // 128 is half the width of 256. A touch in the column the cursor is already in adds no flag.
    if (u >= 128.0f && column == 0) flags |= 0x20;
    if (u < 128.0f && column == 1) flags |= 0x80;
  }
  const f32 v = static_cast<f32>(t.y - w.game_rect[1]) / w.sy + 20.0f;
  // Rows are 12 units high, so from 28 to 112 there are seven. The voice list starts at 64 and has
  // room for four.
  const f32 top = t.list_kind == oyaji_list_voice ? 64.0f : 28.0f;
  const i32 cursor = rec16(r, shop_record::cursor), scroll = rec16(r, shop_record::scroll);
  const auto set_cursor = [&](i32 c) { guest_write16(r + shop_record::cursor, static_cast<u16>(c)); };
  if (v < top) {
    set_cursor(0);
    // Above the list the cursor goes to the top row, and the flag is given only while there is
    // something to scroll back to.
    if (scroll != 0) flags |= 0x10;
  } else if (v >= 112.0f) {
    if (cursor + scroll < t.row_count) {
      // A scrolling list puts the cursor on its lowest visible row, 6, so the step down scrolls. A
      // short one stops one before its end: for the voice list that is row 2, and the flag leads
      // to 3.
      set_cursor(t.max_scroll != 0 ? 6 : t.row_count - 1);
      flags |= 0x40;
    }
  } else {
    // With top 28, a touch at 60 gives 32 / 12 = 2. When that is the cursor's row, nothing is
    // written and no flag is set.
    const i32 l = static_cast<i32>(std::trunc(v - top)) / 12;
    if (l < cursor) {
      set_cursor(l + 1);
      flags |= 0x10;
    } else if (l > cursor && l + scroll <= t.row_count) {
      set_cursor(l - 1);
      flags |= 0x40;
    }
  }
  return flags;
}

// Tells whether an arrow is to be shown and, if both pointers are given, where. Null pointers just
// ask the question.
bool oyaji_quantity_arrow(i32 element, i32* x, i32* y) {
  const i32 kind = g_state.list_kind;
  if (kind != oyaji_list_items && kind != oyaji_list_gems) return false;
  if (element != 30 && element != 31) return false;
  const oyaji_window& w = g_state.windows[oyaji_item_list];
  const i32 cursor = rec16(w.record, shop_record::cursor), scroll = rec16(w.record, shop_record::scroll);
  const i32 row = cursor + scroll;
  // Tested before the tables are read, because a negative row would turn into a huge unsigned
  // offset.
  if (!w.record || row < 0) return false;
  bool ok_q = false, ok_l = false;
  // Entries are 4 bytes each, so row 3 is at offset 12. A failed read hides the arrow.
  const i32 q = static_cast<i32>(guest_read32(quantity_table() + 4u * static_cast<u32>(row), &ok_q));
  const i32 limit = static_cast<i32>(guest_read32(limit_table() + 4u * static_cast<u32>(row), &ok_l));
  if (!ok_q || !ok_l) return false;
  // Element 30 goes away at a quantity of 1 or less, element 31 once the limit is reached.
  if (element == 30 ? q <= 1 : q >= limit) return false;
  if (x && y) {
    const i32* win = get_window_rect();
    const i32* scr = get_screen_rect();
    const f32 wx = win ? static_cast<f32>(win[0]) : 0.0f, wy = win ? static_cast<f32>(win[1]) : 0.0f;
    const f32 ox = scr ? static_cast<f32>(scr[0]) : 0.0f, oy = scr ? static_cast<f32>(scr[1]) : 0.0f;
    // Element 30 sits near the left edge, 31 near the right. The height uses the visible cursor
    // row, not the list row: 14 is 28 - 20 + 6, the middle of the first row, and each further row
    // adds 12.
    const f32 ux = element == 30 ? 11.0f : 246.0f;
    *x = static_cast<i32>(std::trunc(w.sx * ux + static_cast<f32>(w.game_rect[0]) + wx - ox));
    *y = static_cast<i32>(std::trunc(w.sy * (12.0f * static_cast<f32>(cursor) + 14.0f) +
                                     static_cast<f32>(w.game_rect[1]) + wy - oy));
  }
  return true;
}

u32 oyaji_pulse_color() {
  const i32 phase = g_state.highlight.phase;
  // Phase 0 gives 255, 128 gives 127 and 256 gives 0. The subtraction can't go negative because
  // step_pulse keeps the phase between 0 and 256.
  const u32 red = static_cast<u32>((65280 - 255 * phase) >> 8) & 0xFFu;
  return red | 0u << 8 | 255u << 16 | 255u << 24;
}
