#pragma once
// Spell shortcuts: what the boot and the player queries use.
#include "klvr/types.h"

void reset_spell_requests();
void install_spell_hooks();
// True when relic n is switched on in the guest.
bool relic_active(i32 n);
// True when the character played knows spell n (1 to 8).
bool spell_known(i32 n);
