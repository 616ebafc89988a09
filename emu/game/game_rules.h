#pragma once
// The game's rules that turn on which stage module is loaded, for the units
// that must not know module numbers themselves: the rasterizer, the music,
// the HUD, the player queries and the text overlays ask here.
#include "klvr/types.h"

// The stage module in the stage slot, module_none when it is empty.
i32 current_stage_module();

// A quad whose corners 0, 2 and 3 lie on one row, which would be drawn as
// one polygon, is drawn as two triangles in three of the stages.
bool stage_splits_flat_quads();
// The music call the stage's own code makes that is ignored: the title
// module's call of its name-entry track.
bool stage_ignores_music(const char* name);
// The HUD's map button is there in every stage but the opening one.
bool stage_shows_map();

// The text the credits overlay scrolls in the stage: the credits roll in
// the title module, the opening text in the opening stage, none elsewhere.
enum class credits_text { none, roll, opening };
credits_text stage_credits_text();
// The stage whose dialogue, at its first command, copies the texture block
// of its portraits.
bool stage_copies_dialogue_texture();

// The touch layout (0 to 9) that the game's state asks for while no menu
// is open: by the stage module and its words, else by the two layout
// words. `st0_done` is the player queries' flag of the opening stage.
i32 game_touch_layout(bool st0_done);
// The game's state, sub-state and game-mode words say that it goes back
// to its title (the end of a play).
bool game_returns_to_title();
