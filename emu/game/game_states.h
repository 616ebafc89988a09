#pragma once
// The values of the game's state word (game::game_state) that native code
// acts on. The word has other values; only these are named.
#include "klvr/types.h"

enum game_state_k : i32 {
  game_state_play = 2,        // a stage is being played
  game_state_play_end = 3,    // a play ends: no text is drawn over the picture
  game_state_title_menu = 8,  // the title's menus (a load steps through them)
};
