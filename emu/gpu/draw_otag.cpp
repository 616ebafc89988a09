// Ordering-table walk, draw and display environments.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "emu/cpu/mips_cpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/raster/raster.h"
#include "emu/gpu/vram.h"
#include "emu/hle/syscall_args.h"
#include "klvr/log.h"

gpu_state_t gpu_state;

namespace {
void walk_gt3(const u8* rec, const clip_rect& clip, draw_point) { draw_poly_gt3(rec, clip); }
void walk_g4(const u8* rec, const clip_rect& clip, draw_point) { draw_poly_g4(rec, clip); }

constexpr u16 k_row_mask = 0x8000u;

// Step 2: the previous frame (current half of target 2) into vram at (x, y)
// with bit 15 set; rows and columns outside vram are left out.
void screenshot_copy(i32 x, i32 y) {
  // The position is the guest's: the edges are taken in 64 bits.
  const u16* src = render_target(2) + gpu_state.draw_half * 512;
  const i64 c0 = std::max<i64>(x, 0), c1 = std::min<i64>(i64{x} + 256, vram_width);
  if (c0 >= c1) return;
  gpu_state.pixels_drawn += static_cast<u64>(c1 - c0) * 240;
  for (i64 i = 0; i < 240; ++i) {
    const i64 vy = i64{y} + i;
    if (vy < 0 || vy >= vram_height) continue;
    const u16* s = src + i * render_target_stride + (c0 - x);
    u16* d = vram_pixel_ptr(static_cast<i32>(c0), static_cast<i32>(vy));
    for (i64 c = 0; c < c1 - c0; ++c) d[c] = s[c] | k_row_mask;
  }
}

void warn_walk(const char* what, guest_addr a) {
  log_warning_once("DrawOTag: %s at 0x%08X; walk stopped", what, a);
}

// The pixels drawn so far counted as the guest's work toward its step
// limit (mips_charge), one instruction each: a pixel of a span, a row or a
// copy takes the rasterizer about the time the interpreter takes for one
// instruction, so a guest that loops on drawing meets the limit about as
// soon as one that loops on its own code.
void charge_pixels() {
  mips_charge(gpu_state.pixels_drawn);
  gpu_state.pixels_drawn = 0;
}
}  // namespace

u32 gpu_prim_size(u32 kind) {
  switch (kind) {
    case prim_sprt: return sprt_layout::size;
    case prim_sprt16: return sprt16_layout::size;
    case prim_poly_gt3: return poly_gt3_layout::size;
    case prim_poly_gt4: return poly_gt4_layout::size;
    case prim_poly_g4: return poly_g4_layout::size;
    case prim_line: return line_f2_layout::size;
    case prim_line_g: return line_g2_layout::size;
    case prim_tile: return tile_layout::size;
    case prim_draw_mode: return draw_mode_layout::size;
    case prim_draw_env: return draw_env_rec_layout::size;
    default: return prim_header_layout::size;
  }
}

clip_rect clip_to_current_target(clip_rect c) {
  target_extent e = current_target_extent();
  clip_rect r{std::max(c.x0, 0), std::max(c.y0, 0), std::min(c.x1, e.w), std::min(c.y1, e.h)};
  if (r.x1 < r.x0) r.x1 = r.x0;
  if (r.y1 < r.y0) r.y1 = r.y0;
  return r;
}

prim_walker* otag_walkers() {
  if (!gpu_state.walkers[prim_sprt]) otag_walkers_reset();
  return gpu_state.walkers;
}

void otag_walkers_reset() {
  std::fill(std::begin(gpu_state.walkers), std::end(gpu_state.walkers), nullptr);
  gpu_state.walkers[prim_sprt] = draw_sprt;
  gpu_state.walkers[prim_sprt16] = draw_sprt16;
  gpu_state.walkers[prim_poly_gt3] = walk_gt3;
  gpu_state.walkers[prim_poly_gt4] = draw_poly_gt4;
  gpu_state.walkers[prim_poly_g4] = walk_g4;
  gpu_state.walkers[prim_line] = draw_line;
  gpu_state.walkers[prim_line_g] = draw_line_g;
  gpu_state.walkers[prim_tile] = draw_tile;
}

void set_draw_env(u8* rec, const u8* env) {
  using R = draw_env_rec_layout;
  using E = draw_env_layout;
  klvr::store_le32(rec + R::len, 8);
  rec[R::code] = prim_draw_env;
  if (!env) return;
  std::memcpy(rec + R::bg_colour, env + E::bg_colour, 3);
  std::memcpy(rec + R::clip, env + E::clip, rect_layout::size);
  std::memcpy(rec + R::offset_x, env + E::offset_x, 4);  // x and y
  std::memcpy(rec + R::tex_window, env + E::tex_window, rect_layout::size);
  std::memcpy(rec + R::tpage, env + E::tpage, 2);
  rec[R::dtd] = env[E::dtd];
  rec[R::dfe] = env[E::dfe];
  rec[R::isbg] = env[E::isbg];
}

void put_draw_env(const u8* env) {
  std::memmove(gpu_state.draw_env, env, draw_env_size);
  set_draw_env(draw_env_prim(), gpu_state.draw_env);
  gpu_state.draw_offset = {static_cast<i16>(klvr::load_le16(gpu_state.draw_env + draw_env_layout::offset_x)),
                           static_cast<i16>(klvr::load_le16(gpu_state.draw_env + draw_env_layout::offset_y))};
  gpu_state.cur_tpage = klvr::load_le16(gpu_state.draw_env + draw_env_layout::tpage);
}

void put_disp_env(const u8* env) { std::memmove(gpu_state.disp_env, env, disp_env_size); }

void apply_draw_env(const u8* rec, clip_rect& out) {
  using R = draw_env_rec_layout;
  u8* p = draw_env_prim();
  if (rec != p) std::memmove(p, rec, R::size);
  i32 cx = prim_s16(p, R::clip_x), cy = prim_s16(p, R::clip_y);
  i32 cw = prim_s16(p, R::clip_w), ch = prim_s16(p, R::clip_h);
  u16 ox = prim_u16(p, R::offset_x), oy = prim_u16(p, R::offset_y);
  gpu_state.draw_offset = {cx == 64 && ox == 64 ? 64 : 0, 0};
  clip_rect r{cx, cy, cx + cw, cy + ch};
  if (oy == 256) {
    gpu_state.current_target = 1;
    r.y0 -= 256;
    r.y1 -= 256;
  } else if (oy == 448 && ox == 512) {
    gpu_state.current_target = 3;
    r = {0, 0, r.x1 - r.x0, r.y1 - r.y0};
  } else {
    gpu_state.current_target = 2;
  }
  r = clip_to_current_target(r);
  out = r;
  if (p[R::isbg] == 1 && r.x1 > r.x0 && r.y1 > r.y0) {
    const u8* bg = p + R::bg_colour;
    u16 c = rgb_to_555(bg[0], bg[1], bg[2]);
    u16* t = current_render_target();
    gpu_state.pixels_drawn += static_cast<u64>(r.y1 - r.y0) * static_cast<u64>(r.x1 - r.x0);
    for (i32 y = r.y0; y < r.y1; ++y)
      std::fill(t + y * render_target_stride + r.x0, t + y * render_target_stride + r.x1, c);
  }
}

namespace {

// Step 1: a pending screen-shot request. (0, 256) clears the top-left
// 256 x 256 of target 1; any other position copies the previous frame
// there.
void serve_screenshot_request() {
  if (!gpu_state.screenshot_request.pending) return;
  gpu_state.screenshot_request.pending = 0;
  if (gpu_state.screenshot_request.x == 0 && gpu_state.screenshot_request.y == 256) {
    u16* t = render_target(1);
    gpu_state.pixels_drawn += 256 * 256;
    for (i32 y = 0; y < 256; ++y) std::memset(t + y * render_target_stride, 0, 256 * 2);
  } else {
    screenshot_copy(gpu_state.screenshot_request.x, gpu_state.screenshot_request.y);
  }
}

// The game's off-screen copy word: when set, the first 64 columns of target
// 1 go into vram rows 256-511 and the word is cleared.
void serve_offscreen_copy() {
  if (!gpu_state.offscreen_copy_flag || klvr::load_le32(gpu_state.offscreen_copy_flag) == 0) return;
  klvr::store_le32(gpu_state.offscreen_copy_flag, 0);
  const u16* t = render_target(1);
  gpu_state.pixels_drawn += 64 * 256;
  for (i32 y = 0; y < 256; ++y) vram_write_row({0, 256 + y}, t + y * render_target_stride, 64);
}

// The clip of the current draw environment's own rectangle.
clip_rect draw_env_clip() {
  const u8* env_clip = gpu_state.draw_env + draw_env_layout::clip;
  const i32 cx = prim_s16(env_clip, rect_layout::x);
  const i32 cy = prim_s16(env_clip, rect_layout::y);
  const i32 cw = prim_s16(env_clip, rect_layout::w);
  const i32 ch = prim_s16(env_clip, rect_layout::h);
  return clip_to_current_target({cx, cy, cx + cw, cy + ch});
}

// Hands every record from first on to its walker; draw modes and draw
// environments change the state of the records after them. Each record
// counts as the guest's work, its bytes as a system call counts the memory
// it reads and its pixels (charge_pixels); the walk stops where that work
// brings the watch over the guest to end the run (the step limit, a quit
// request), as a guest looping on its own code would be stopped there, and
// returns true.
bool walk_list(guest_addr first, clip_rect clip, draw_point offset) {
  prim_walker* walkers = otag_walkers();
  guest_addr cur = first;
  // A list that comes back to a record is cut there (Brent's cycle test: the
  // record met at each power of two of steps is kept, and meeting it again
  // is a cycle), so a record that points to itself costs two records' work,
  // not a million.
  guest_addr kept = first;
  u32 power = 1, since_kept = 0;
  for (u32 n = 0;; ++n) {
    if (n == otag_walk_cap) {
      warn_walk("too many records", cur);
      break;
    }
    const u8* head = guest_span(cur, prim_header_layout::size);
    const u32 size = head ? gpu_prim_size(prim_kind(head)) : 0;
    const u8* rec = head ? guest_span(cur, size) : nullptr;
    if (!rec) {
      warn_walk("record outside guest memory", cur);
      break;
    }
    u32 kind = prim_kind(rec);
    if (kind < prim_walker_count && walkers[kind]) {
      walkers[kind](rec, clip, offset);
    } else if (kind == prim_draw_mode) {
      gpu_state.cur_tpage = klvr::load_le32(rec + draw_mode_layout::mode);
    } else if (kind == prim_draw_env) {
      apply_draw_env(rec, clip);
      offset = gpu_state.draw_offset;
    }
    charge_bytes(size);
    charge_pixels();
    if (mips_watch_ends_run(mips_cpu)) return true;
    guest_addr next = klvr::load_le32(rec + prim_header_layout::next);
    if (next == 0xFFFFFFFFu) break;
    if (next == kept) {
      warn_walk("list comes back to the record", next);
      break;
    }
    if (++since_kept == power) {
      kept = next;
      power *= 2;
      since_kept = 0;
    }
    cur = next;
  }
  return false;
}

// A frame drawn into target 2 becomes the display image: its 240 rows, as
// wide as the display, at most to the end of the rows from the current
// half's first column.
void show_draw_area() {
  if (gpu_state.current_target != 2) return;
  i32 w = std::min<i32>(disp_width(), current_target_extent().w);
  const u16* src = current_render_target();
  u16* dst = render_target(0);
  if (w <= 0) return;
  gpu_state.pixels_drawn += static_cast<u64>(w) * 240;
  for (i32 y = 0; y < 240; ++y)
    std::memcpy(dst + y * render_target_stride, src + y * render_target_stride, static_cast<size_t>(w) * 2);
}

}  // namespace

void DrawOTag(guest_addr first) {
  if (first == 0xFFFFFFFFu) return;
  gpu_state.pixels_drawn = 0;
  serve_screenshot_request();
  serve_offscreen_copy();
  gpu_state.draw_half = 1 - gpu_state.draw_half;

  clip_rect clip;
  apply_draw_env(draw_env_prim(), clip);
  clip = draw_env_clip();
  // A run the walk ended gives its frame up: no display copy.
  if (!walk_list(first, clip, gpu_state.draw_offset)) {
    show_draw_area();
    charge_pixels();
  }
  gpu_state.current_target = 0;
}
