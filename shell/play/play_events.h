#pragma once
// The game-event hooks that carry the menus' play commands into the
// guest's frame.
void install_game_event_hooks();
