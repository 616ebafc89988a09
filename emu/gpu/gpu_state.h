#pragma once
// The graphics side's state between calls: the drawing state of the
// ordering-table walk, the render-target selection, the two environments,
// the colour-table cache and the walker table. Its one instance is
// gpu_state. gpu_reset (every boot of the guest) puts back the fields of the
// first group and leaves the others as they are. The four render-target
// buffers are storage of their own (emu/gpu/vram.cpp), as guest memory is
// the CPU's.
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/raster/clut_cache.h"

struct gpu_state_t {
  // ---- Put back by gpu_reset (with the render-target pixels) ----
  u32 cur_tpage = 0;                // texture page of sprites, tiles, shaded quads
  draw_point draw_offset = {0, 0};  // added to every vertex
  screenshot_request_t screenshot_request = {0, 0, 0};
  // Host pointer of the game's off-screen copy word (the reset looks it up
  // for the edition); null skips the copy.
  u8* offscreen_copy_flag = nullptr;
  u32 current_target = 0;  // 0-3: the target drawing goes to
  u32 draw_half = 0;       // 0 or 1: the current half of target 2
  u8 game_over_cache = 0;  // page 0x104 names vram instead of the draw half
  // Last colour-table word looked up and the table returned for it.
  clut_memo_t clut_memo = {0, nullptr};

  // ---- Kept across boots ----
  // The environments in the console library's layouts, as last put.
  u8 draw_env[draw_env_size] = {};
  u8 disp_env[disp_env_size] = {};
  // Emptied by Init256ClutTable, which every boot calls.
  clut_cache_t clut_cache{};
  // A converted table handed out once when the cache is full; never
  // memoised.
  u16 clut_spare[256] = {};
  // Per-kind walkers of DrawOTag, filled on first use (otag_walkers).
  prim_walker walkers[prim_walker_count] = {};

  // Pixels written (and polygon rows and line points stepped through) since
  // DrawOTag last counted them as the guest's work: each primitive, row or
  // copy adds its count once, never per pixel.
  u64 pixels_drawn = 0;
};
extern gpu_state_t gpu_state;

inline u8* draw_env_prim() { return gpu_state.draw_env + draw_env_layout::prim; }
inline u16 disp_width() {
  return klvr::load_le16(gpu_state.disp_env + disp_env_layout::disp + rect_layout::w);
}
inline i16 disp_height() {
  return static_cast<i16>(klvr::load_le16(gpu_state.disp_env + disp_env_layout::disp + rect_layout::h));
}
// The display size the guest last set, both sides read as signed 16-bit
// values.
inline void disp_size(i32& w, i32& h) {
  w = static_cast<i16>(disp_width());
  h = disp_height();
}
