// Linked as an object by the programs that run the emulation core without
// the audio output (its tools and tests): its one reference takes the
// sound-effect calls, and with them their service table, out of the
// library, so that the game's sound calls are answered there too.
#include "audio/sfx/se_calls.h"

extern void (*const klvr_sound_effect_calls_link)();
void (*const klvr_sound_effect_calls_link)() = se_init;
