// The text-code tables from the game-tables file, and the conversions of
// strings in guest memory.
#include <cstdio>

#include "emu/cpu/guest_memory.h"
#include "emu/hle/game_tables.h"
#include "klvr/log.h"
#include "text/text_codes.h"

// Fills a fresh set of text-code tables from the game-tables rows and installs it in one step,
// then offers the converters for strings at guest addresses. Rows that are not found keep their
// empty defaults. The guest converters clear `out` before they check the address, so a failed call
// never leaves old text behind.
void text_codes_load_game_tables() {
  text_code_tables t = text_codes_empty_tables();
  size_t uv = 0;
  for (u32 code = 0; code < 256; ++code) {
    if (const game_table_row* r = game_table_find("uv_code", code)) {
      t.uv_code[0][code] = static_cast<i32>(r->values[0]);
      t.uv_code[1][code] = static_cast<i32>(r->values[1]);
      ++uv;
    }
    // A value above 255 becomes class 0, as a plain cast would wrap it: 259 would turn into the
    // control length 3.
    if (const game_table_row* r = game_table_find("dialogue_class", code))
      t.dialogue_class[code] = static_cast<u8>(r->values[0] > 255 ? 0 : r->values[0]);
    if (const game_table_row* r = game_table_find("tessaly_code", code)) {
      // Stored unsubstituted, since substitution is applied when a code is decoded; the
      // std::string copies the shared buffer.
      std::string text = unicode_to_utf8(r->values[0], false);
      if (!text.empty()) t.tessaly_code_map.push_back({static_cast<u8>(code), text});
    }
  }
  for (u32 n = 0; n < 88; ++n)
    if (const game_table_row* r = game_table_find("glyph_substitution", n))
      t.substitution.push_back({r->values[0], r->values[1]});
  text_codes_set_tables(t);
  log_info("Text codes: %zu menu codes, %zu dialogue codes, %zu substitutions", uv, t.tessaly_code_map.size(),
           t.substitution.size());
}

bool guest_uv_string_to_utf8(u32 guest_address, std::string& out) {
  const u32 room = guest_room(guest_address);
  out.clear();
  if (!room) return false;
  uv_string_to_utf8(guest_ptr(guest_address), room, out);
  return true;
}

bool guest_game_text_to_utf8(u32 guest_address, std::string& out, bool substitute) {
  const u32 room = guest_room(guest_address);
  out.clear();
  if (!room) return false;
  game_text_to_utf8(guest_ptr(guest_address), room, out, substitute);
  return true;
}
