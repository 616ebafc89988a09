// Spell shortcuts: availability, requests and the hooks that cast.
#include "shell/play/spell_shortcuts.h"

#include <cstdio>

#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/game/pad_bits.h"
#include "emu/hle/hooks.h"
#include "klvr/log.h"
#include "shell/controls/touch_controls.h"
#include "shell/player.h"

namespace {

// Bit n stands for a request of shortcut n. request_spell sets it, and the hook whose row carries
// that bit takes it at its next run.
u32 g_requests = 0;

// Row n of k_rules belongs to shortcut n. The cost counts only while character and form both match
// the current ones; otherwise spell_usable skips the MP test.
struct spell_rule {
  i32 character, form, entry;  // entry -1: no MP cost
};
constexpr spell_rule k_rules[10] = {{-1, 0, -1}, {0, 0, 0}, {0, 0, 3}, {0, 0, 1}, {0, 0, 5},
                                    {0, 0, 7},   {0, 0, 2}, {0, 2, 4}, {0, 3, 6}, {1, 0, -1}};
// The byte a learned spell leaves among the player record's bytes 30 to 37.
constexpr u8 k_spell_codes[9] = {0, 128, 131, 129, 133, 135, 130, 132, 134};
// Indexed by form, 1 to 3. The -1 at index 0 is a filler that form_available rejects before the
// lookup.
constexpr i32 k_form_relics[4] = {-1, 7, 4, 0};

guest_addr player() { return game_addr(game::player_record); }
u16 player_state() { return guest_read16(game_addr(game::player_state)); }

// The MP cost of a spell table entry.
i32 mp_cost(i32 entry) {
  const guest_addr table =
      is_jp_edition ? game::spell_table_jp : guest_read32(game::spell_table_pointer_other);
  // Entries are 28 bytes long with the cost at byte 12, so entry 4 has its cost at offset 4 * 28 +
  // 12 = 124.
  return guest_read8(table + 28u * static_cast<u32>(entry) + 12);
}

// One hook: the request bit, the line, and what it writes.
enum class cast { command, blade_twins };
struct spell_hook {
  u32 bit;
  const char* line;
  game::spell_hook_addr addr;
  u32 command;
  u32 pad_bits;
  bool glide;  // the pad bits go to the glide word
  i32 overlay;
  cast kind;
};

// The bit is 1 shifted by the shortcut number, so 0x40 answers request_spell(6). Rows need not
// follow bit order, but their position must match k_callbacks.
constexpr spell_hook k_hooks[9] = {
    {0x40, "cast ember-burst", game::spell_hook_ember_burst, 0x140004, pad_square, false, module_qor,
     cast::command},
    {0x20, "cast blade-twins", game::spell_hook_blade_twins, 0x140008, pad_square, false, module_qor,
     cast::blade_twins},
    {0x10, "cast life-siphon", game::spell_hook_life_siphon, 0x180007, pad_square, false, module_qor,
     cast::command},
    {0x4, "cast quad-wisp", game::spell_hook_quad_wisp, 0x140007, pad_square, false, module_qor,
     cast::command},
    {0x8, "cast call-wisp", game::spell_hook_call_wisp, 0x140004, pad_square, false, module_qor,
     cast::command},
    {0x2, "cast shade-drain", game::spell_hook_shade_drain, 0x140005, pad_square, false, module_qor,
     cast::command},
    {0x80, "cast beast-thrust", game::spell_hook_beast_rush, 0x100FF, pad_square | pad_circle, false,
     module_qor, cast::command},
    {0x100, "cast glide-strike", game::spell_hook_glide_strike, 7, pad_cross, true, module_qor,
     cast::command},
    {0x200, "cast ring-dash", game::spell_hook_ring_dash, 0x50003, pad_square, false, module_vyk,
     cast::command},
};

void or_word(guest_addr a, u32 bits) { guest_write32(a, guest_read32(a) | bits); }

template <int I>
int spell_hook_fired() {
  const spell_hook& h = k_hooks[I];
  const bool requested = g_requests & h.bit;
  // Cleared before any return below, so one request casts at most once, even when the cast is then
  // dropped.
  g_requests &= ~h.bit;
  if (!requested) return 0;
  log_line("%s", h.line);
  const guest_addr command = game_addr(h.addr.command);
  // A halfword of 255 already in the command drops this cast, and the request is not kept for a
  // later run.
  if (h.kind == cast::blade_twins && guest_read16(command) == 255) return 0;
  guest_write32(command, h.command);
  // The pad bits are ORed in, so buttons already held in that word stay set.
  or_word(game_addr(h.glide ? game::command_pad_glide : game::command_pad), h.pad_bits);
  return 0;
}

constexpr hook_callback k_callbacks[9] = {spell_hook_fired<0>, spell_hook_fired<1>, spell_hook_fired<2>,
                                          spell_hook_fired<3>, spell_hook_fired<4>, spell_hook_fired<5>,
                                          spell_hook_fired<6>, spell_hook_fired<7>, spell_hook_fired<8>};

}  // namespace

void reset_spell_requests() { g_requests = 0; }
u32 spell_requests() { return g_requests; }

void install_spell_hooks() {
  for (int i = 0; i < 9; ++i)
    mips_add_hook(game_addr(k_hooks[i].addr.hook), k_callbacks[i], k_hooks[i].overlay);
}

// Reads byte n of the player record and tests the bit of value 2: a byte of 3 counts as on, a byte
// of 1 does not.
bool relic_active(i32 n) {
  if (n < 0 || n > 17) return false;
  return guest_read8(player() + static_cast<u32>(n)) & 2;
}

// Character 1 knows every n, even outside 1 to 8. For character 0 the spell's code may sit in any
// of the eight bytes. n = 0 has to be refused first, as its code 0 would match a zero byte.
bool spell_known(i32 n) {
  const i32 c = get_player_character();
  if (c == 1) return true;
  if (c != 0 || n < 1 || n > 8) return false;
  for (u32 b = 30; b <= 37; ++b)
    if (guest_read8(player() + b) == k_spell_codes[n]) return true;
  return false;
}

bool spell_usable(i32 n) {
  const i32 c = get_player_character();
  if (c != 0 && c != 1) return false;
  if (c == 0 && (n < 1 || n > 8 || !spell_known(n))) return false;
  // Either condition accepts the spell at once, so the MP cost and the extra demands of spells 5
  // and 7 below are not looked at.
  if ((guest_read16(game_addr(game::player_flags)) & 0x40CC) || macro_kinds_queued(3)) return true;
  if (n >= 0 && n <= 9) {
    const spell_rule& r = k_rules[n];
    if (r.character == c && r.form == player_form_value() && r.entry >= 0) {
      const i32 mp = static_cast<i32>(guest_read32(player() + game::record_mp));
      // MP equal to the cost is enough.
      if (mp < mp_cost(r.entry)) return false;
    }
  }
  if (n == 7) return relic_active(6);
  if (n == 5) return guest_read32(game_addr(game::active_familiar)) == 5;
  return true;
}

// The upper bound keeps the shift inside 32 bits. The layout is read without computing it, so
// while it is still -1 the request is refused.
bool request_spell(i32 n) {
  if (n < 0 || n > 31 || !spell_usable(n) || get_touch_layout(false) != 4) return false;
  g_requests |= 1u << n;
  return true;
}

// Form t needs its own relic switched on, for example relic 4 for form 2, and is refused while the
// player state is 32 to 39.
bool form_available(i32 t) {
  if (get_player_character() != 0 || player_state_blocks_form() || t < 1 || t > 3) return false;
  return relic_active(k_form_relics[t]);
}

bool player_state_blocks_form() {
  const u16 s = player_state();
  return s >= 32 && s <= 39;
}
