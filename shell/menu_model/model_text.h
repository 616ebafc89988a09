#pragma once
// The guest texts of the model's tables, decoded to UTF-8. The address
// comes from a guest table, so it is checked: an address outside guest
// memory gives the empty text and false, and a text never reads past the
// end of its memory region.
#include <string>

#include "emu/cpu/guest_memory.h"

// A uv-code string (item, equipment and boss names, spell commands), ended
// by the byte pair 0xFF 0x00.
bool model_uv_text(guest_addr a, std::string& out);
// A zero-terminated dialogue-code string; spell descriptions are decoded
// with the glyph substitution applied once more (substitute).
bool model_game_text(guest_addr a, std::string& out, bool substitute);
