#pragma once
// Native forms of three of the game's per-frame render routines: clearing
// the sprite-entry array, turning the sprite entries into primitives, and
// turning the tile layers into 16 x 16 sprites. They read the game's data
// in guest memory, write gpu_prim records into the pools of the game's
// packet buffer and link them into its ordering table as the game's own
// routines do, so that the game's DrawOTag draws them.
//
// Every guest address they read from the game's data is checked first: a
// packet buffer, counter block or record outside guest memory makes the
// routine do nothing (a "WARNING: " line); a table read, map cell or
// draw-environment record outside it passes that item over. Ordering-table
// nodes past the 512-node table and full pools link nothing.
#include "emu/cpu/guest_memory.h"

inline constexpr u32 sprite_entry_count = 1280;
inline constexpr u32 sprite_entry_size = 56;
inline constexpr u32 tile_layer_count = 17;  // 16 records, then the 17th
inline constexpr u32 tile_layer_record_size = 48;
inline constexpr u32 ordering_table_nodes = 512;

// Counter index, offset from the packet buffer, record size and capacity
// of each pool.
struct render_pool {
  u32 counter;
  u32 offset;
  u32 size;
  u32 capacity;
};
inline constexpr render_pool pool_draw_mode{0, 0x1ADC, 16, 1024};
inline constexpr render_pool pool_poly_gt4{1, 0x5ADC, 56, 768};
inline constexpr render_pool pool_poly_g4{2, 0x102DC, 40, 256};
inline constexpr render_pool pool_poly_gt3{3, 0x12ADC, 44, 48};
inline constexpr render_pool pool_line_g{4, 0x1331C, 24, 256};
inline constexpr render_pool pool_sprt16{5, 0x14B1C, 20, 640};
inline constexpr render_pool pool_tile{6, 0x17D1C, 20, 256};
inline constexpr render_pool pool_sprt{7, 0x1911C, 24, 512};
inline constexpr render_pool pool_draw_env{8, 0x5C, 40, 16};
inline constexpr u32 packet_ot_offset = 0x2DC;
inline constexpr u32 packet_buffer_size = 0x1C11C;  // up to the end of the sprite pool
inline constexpr u32 packet_draw_env_offset = 4;    // the buffer's own draw environment

// The game's data, for the edition in use.
struct render_data_addrs {
  guest_addr sprite_entries;
  guest_addr packet_buffer_ptr;  // u32: the current packet buffer
  guest_addr counters;           // 9 x u32
  guest_addr clut_words;         // u16 per colour index
  guest_addr restricted_mode;    // i32
  guest_addr screen_x, screen_y; // i32 each, used as 16-bit values
  guest_addr fill_request;       // 4 x i32: r, g, b, frames
  guest_addr tile_layers;        // 16 records
  guest_addr tile_layer_17;      // the record drawn first
};
render_data_addrs render_data();

// Zeroes the 1280 sprite entries.
void clear_sprite_entries();
// Converts the sprite entries; hook_record is handed to the corner-message
// calls.
void render_sprite_entries(u32 hook_record);
// Converts the tile layers.
void render_tile_layer();

// Hooks at the game's own routines (required overlay 0): each runs the
// native routine and returns to the guest caller.
int hook_clear_sprite_entries();
int hook_render_sprite_entries();
int hook_render_tile_layer();
guest_addr clear_sprite_entries_addr();
guest_addr render_sprite_entries_addr();
guest_addr render_tile_layer_addr();
void render_replace_install_hooks();
