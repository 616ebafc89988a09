/*
 * Each call empties the caller's string, then passes the room left at the guest address as the
 * decoder's limit; zero room ends it early.
 */
#include "shell/menu_model/model_text.h"

#include "text/text_codes.h"

bool model_uv_text(guest_addr a, std::string& out) {
  out.clear();
  const u32 room = guest_room(a);
  if (room == 0) return false;
  uv_string_to_utf8(guest_ptr(a), room, out);
  return true;
}

bool model_game_text(guest_addr a, std::string& out, bool substitute) {
  out.clear();
  const u32 room = guest_room(a);
  if (room == 0) return false;
  game_text_to_utf8(guest_ptr(a), room, out, substitute);
  return true;
}
