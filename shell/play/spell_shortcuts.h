#pragma once
// Spell shortcuts: the touch controls' spell macros request a spell here
// once the player's state allows it; a native hook on the spell's guest
// routine sees the request and writes the command value and pad bits with
// which the game casts it as if its command had been entered. Spell
// indices 1 to 8 are the main character's, 9 the second character's.
#include "klvr/types.h"

void reset_spell_requests();
void install_spell_hooks();
// The request bits (bit n: spell n).
u32 spell_requests();

// True when relic n (0 to 17) is switched on in the guest.
bool relic_active(i32 n);
bool spell_known(i32 n);
bool spell_usable(i32 n);
// Sets the request of spell n when it is usable and the touch layout of
// this frame is 4 (normal play).
bool request_spell(i32 n);
// Transformation t (1 haze, 2 hound, 3 crow) can be taken now.
bool form_available(i32 t);
bool player_state_blocks_form();
