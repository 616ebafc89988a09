#pragma once
// The values of the game's state word (game::game_state) that native code
// acts on. The word has other values; only these are named.
#include "klvr/types.h"

enum game_state_k : i32 {
  game_state_play = 2,        // a stage is being played
  game_state_play_end = 3,    // a play ends: no text is drawn over the picture
  game_state_title_menu = 8,  // the title's menus (a load steps through them)
};

// The values of the game-mode word (game::game_mode) that a new game
// writes and native code acts on.
enum game_mode_k : i32 {
  // The start mode of a new game of character 0: played as character 1
  // whatever the character word says; its play end does not go back to
  // the title.
  game_mode_start_character_0 = 31,
  game_mode_start_other = 65,  // the start mode of a new game of character 1 or 2
};
