#pragma once
// Play commands and the game-event hooks. The native menus queue a command
// (a new game, loading a card save, continuing the suspend snapshot); the
// game's next frame carries it out inside the per-frame game hook, which
// reboots the guest and steers the game's own title and menu code to the
// requested start. The same hooks watch the game for the moments the shell
// acts on (asking for a snapshot, back to the main menu, the pause screen,
// the music) and keep the skip-frames counter the frame step consults.
#include <string>

#include "emu/cpu/guest_memory.h"

struct play_command {
  i32 kind;      // play_command_kind
  i32 argument;  // new game: the character; load: the card save index; continue: 0
  char* name;    // new game only: a heap copy of the entered name (else null)
};

enum play_command_kind : i32 {
  play_new_game = 0,
  play_load_game = 1,
  play_continue = 2,
};

// What the play commands need of the layers above: the boot and leave of
// the guest and the per-play resets (the application's boot), and four
// services of the text overlays. The layers above fill the table and
// install it at start-up; while none is installed a command reboots
// nothing, and the overlay services do nothing (no text, achievements not
// suspended). Every field must be set.
struct play_host_service {
  void (*leave_game)();
  void (*init_game)();
  void (*reset_play_state)();
  void (*caption_hide)();
  void (*item_popup_hide)();
  void (*set_info_text)(const char* text);
  // 1 while the game mode that suspends achievements is active.
  int (*achievements_suspended)();
};
void set_play_host_service(const play_host_service* service);
const play_host_service* installed_play_host_service();

// The menus' commands: each appends to the queue, then resets the per-play
// state.
void queue_new_game(i32 character, const char* name);
void queue_load_game(i32 slot);
void queue_continue();
// 0 when the queue is empty, else 1 (the guest was rebooted and its PC
// set). Only the first queued command runs; the others are dropped.
int run_play_commands();
// Commands waiting for the next guest frame.
size_t queued_play_commands();
// The queued command k (0 runs next), null past the end.
const play_command* queued_play_command(size_t k);

// The player name of the last new game.
const std::string& entered_name();

// Set by post_game, taken by the per-frame game hook.
extern u8 snapshot_requested;

// The most guest calls a load command makes to reach play before it gives
// up and goes back to the main menu.
inline constexpr u32 load_step_limit = 4096;
// Installs the skip-frames counter and post calls 229 and 230 for the
// emulation core (emu/services/play_hooks.h). Start-up calls it.
void install_play_hooks();

// The fourteen hooks (and post_game_entry_state := -1). Called by init_game.
void install_game_event_hooks();
// Forgets what the hooks remember of the last play (the player object's
// state the palette shift last saw). The boot's per-play resets call it;
// the command queue, the entered name, the skip-frames counter (which the
// switch to the game screen raises before a command reboots) and a
// snapshot request (taken before the queued command runs) are not touched.
void reset_game_events();

// Hook callbacks and post calls, for tests.
int game_frame_hook();
int hook_return_zero();
int hook_set_s1_minus1();
int hook_set_s0_minus1();
int hook_player_palette_shift();
int hook_add_post_filter_man();
int hook_skip_routine();
int hook_pause_state();
int hook_skip_routine2();
int hook_touch_layout_object();
int hook_add_post_game();
int hook_apply_saved_shortcuts();
void post_game();
void post_filter_man();

// The 8192-byte colour block a new game places in video memory: 64 rows of
// 64 entries at x 768, rows 256 to 319.
inline constexpr u32 new_game_colour_rows = 64, new_game_colour_columns = 64;
inline constexpr i32 new_game_colour_x = 768, new_game_colour_y = 256;
u16 new_game_colour(u32 row, u32 column);

// True when the stage overlay takes no snapshot at a post-game pass
// (overlays 36 to 52).
bool no_snapshot_stage(i32 overlay);
