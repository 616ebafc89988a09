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

// A sprite entry: up to four corners every 12 bytes, each a colour (r, g,
// b), a point (s16 x, y) and a texel (u8 u, v), laid over by the fields
// that only some kinds use.
struct sprite_entry_layout {
  static constexpr u32 corner_stride = 12;
  static constexpr u32 colour_of(u32 c) { return 8 + corner_stride * c; }
  static constexpr u32 x_of(u32 c) { return 12 + corner_stride * c; }
  static constexpr u32 y_of(u32 c) { return 14 + corner_stride * c; }
  static constexpr u32 u_of(u32 c) { return 16 + corner_stride * c; }
  static constexpr u32 v_of(u32 c) { return 17 + corner_stride * c; }
  static constexpr u32 kind = 11;                     // u8, one of sprite_entry_kind
  static constexpr u32 tile_w = 16, tile_h = 17;      // u8, tiles
  static constexpr u32 colour_index = 18;             // u16 index into the clut words
  static constexpr u32 draw_env_record = 20;          // u32 guest address, kind 7
  static constexpr u32 sprite_w = 28, sprite_h = 29;  // u8, sprites
  static constexpr u32 tpage = 30;                    // u16
  static constexpr u32 ot_node = 42;                  // u16 ordering-table node
  static constexpr u32 flags = 54;                    // u16, sprite_entry_flag bits
  static constexpr u32 size = sprite_entry_size;
};

// Kinds of sprite entries. Kinds 17, 18, 19 and 22 (the bit
// sprite_entry_keep_mode set) draw as 1, 2, 3 and 6 but keep the draw mode
// in force: they link none of their own, and a dithered entry right after
// one of them links no plain draw mode before its primitive.
enum sprite_entry_kind : u8 {
  sprite_entry_none = 0,
  sprite_entry_tile = 1,
  sprite_entry_line = 2,
  sprite_entry_shaded_quad = 3,
  sprite_entry_textured_quad = 4,
  sprite_entry_textured_triangle = 5,
  sprite_entry_sprite = 6,
  sprite_entry_draw_env = 7,
  sprite_entry_keep_mode = 16,
};

enum sprite_entry_flag : u16 {
  sprite_flag_semi_trans = 0x0001,
  sprite_flag_shade = 0x0004,  // texture shaded by the colours
  sprite_flag_hidden = 0x0008,
  sprite_flag_rate = 0x0060,   // blend rate, as in the page word
  sprite_flag_fixed = 0x0080,  // kept in restricted mode, not moved by the screen offset
  sprite_flag_dither = 0x0400,
  sprite_flag_buffer_env = 0x0800,    // draw environment: the packet buffer's own
  sprite_flag_buffer_env_x = 0x1000,  // draw environment: the packet buffer's x offset
  sprite_flag_unscrolled = 0x2000,    // not moved by the screen offset
};

// A tile-layer record: a map of 16 x 16 cells and three tables indexed by
// cell value.
struct tile_layer_layout {
  static constexpr u32 map = 0;          // u32 guest address of the u16 cells, row after row
  static constexpr u32 tables = 4;       // u32 guest address of tile_tables_layout
  static constexpr u32 scroll_x = 10;    // s16 pixels
  static constexpr u32 scroll_y = 14;    // s16 pixels
  static constexpr u32 first_node = 24;  // u16 ordering-table node of page 0
  static constexpr u32 flags = 28;       // u32, tile_layer_flag bits
  static constexpr u32 width = 32;       // i32 map width in blocks of 16 cells
  static constexpr u32 height = 36;      // i32 map height in blocks of 16 cells
  static constexpr u32 delay = 40;       // i32 frames before the layer shows
  static constexpr u32 size = tile_layer_record_size;
};
struct tile_tables_layout {
  static constexpr u32 pages = 0;      // u32 guest address: u8 page per cell value
  static constexpr u32 positions = 4;  // u32 guest address: u8 row << 4 | column in the page
  static constexpr u32 colours = 8;    // u32 guest address: u8 colour index
  static constexpr u32 size = 12;
};
enum tile_layer_flag : u32 {
  tile_flag_on = 0x0001,
  tile_flag_rate = 0x0060,
  tile_flag_semi_trans = 0x0080,
  tile_flag_8bit = 0x0100,         // 8-bit texels: 0x80 in every page word
  tile_flag_second_bank = 0x0200,  // colour indexes from 256
  tile_flag_wrap = 0x1000,         // the map repeats every 16 cells
};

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
inline constexpr u32 packet_ot_offset = 0x2DC;      // 512 nodes of ot_node_size bytes
inline constexpr u32 packet_buffer_size = 0x1C11C;  // up to the end of the sprite pool
inline constexpr u32 packet_draw_env_offset = 4;    // the buffer's own draw environment (68 bytes)
inline constexpr u32 ot_node_size = 12;
inline constexpr u32 render_counter_count = 9;  // u32 each, by render_pool::counter

// The game's data, for the edition in use.
struct render_data_addrs {
  guest_addr sprite_entries;
  guest_addr packet_buffer_ptr;   // u32: the current packet buffer
  guest_addr counters;            // 9 x u32
  guest_addr clut_words;          // u16 per colour index
  guest_addr restricted_mode;     // i32
  guest_addr screen_x, screen_y;  // i32 each, used as 16-bit values
  guest_addr fill_request;        // 4 x i32: r, g, b, frames
  guest_addr tile_layers;         // 16 records
  guest_addr tile_layer_17;       // the record drawn first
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
