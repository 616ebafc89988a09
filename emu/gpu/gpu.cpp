// Graphics-library calls 28 to 68 and the game's palette calls 95 to 97.
#include "emu/gpu/gpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "emu/cpu/mips_cpu.h"
#include "emu/gpu/gpu_calls.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/raster/clut_cache.h"
#include "emu/gpu/vram.h"
#include "emu/hle/syscall_args.h"

namespace {

// Callers pass coordinates already clipped to vram, so narrowing them from 64 bits loses nothing.
inline u8* vram_bytes_at(i64 x, i64 y) {
  return reinterpret_cast<u8*>(vram_pixel_ptr(static_cast<i32>(x), static_cast<i32>(y)));
}

// The columns [c0, c1) and rows [r0, r1) of a rectangle that lie inside
// vram; empty when c0 >= c1 or r0 >= r1.
struct vram_clip {
  // Both ranges are half open, and a negative width or height gives an end before its start, which
  // also counts as empty.
  i64 c0, c1, r0, r1;
  bool empty() const { return c0 >= c1 || r0 >= r1; }
};
// The sums are taken in 64 bits so that a guest position near the 32-bit limit cannot wrap back
// into vram. With x = -8 and w = 32 the columns are [0, 24).
vram_clip clip_to_vram(i64 x, i64 y, i64 w, i64 h) {
  return {std::max<i64>(x, 0), std::min<i64>(x + w, vram_width), std::max<i64>(y, 0),
          std::min<i64>(y + h, vram_height)};
}

// Two bytes per pixel. A zero or negative side gives 0; without the test a negative one would turn
// into a huge unsigned size.
inline u64 rect_bytes(i64 w, i64 h) {
  return w > 0 && h > 0 ? static_cast<u64>(w) * static_cast<u64>(h) * 2 : 0;
}

// Copies the w x h area at (sx, sy) to (dx, dy): the pixels whose source and
// destination both lie inside vram. The rows go top first, each through one
// row buffer: a row moved sideways within itself arrives whole, while a move
// down over its own source reads rows it has already written.
void move_image(i64 sx, i64 sy, i64 w, i64 h, i64 dx, i64 dy) {
  if (w <= 0 || h <= 0) return;
  // j and i are offsets inside the rectangle, so one range serves both source and destination.
  // With sx = -4 and dx = 10, j0 is 4: the copy starts at source column 0 and destination column
  // 14.
  const i64 j0 = std::max({i64{0}, -sx, -dx}), j1 = std::min({w, vram_width - sx, vram_width - dx});
  const i64 i0 = std::max({i64{0}, -sy, -dy}), i1 = std::min({h, vram_height - sy, vram_height - dy});
  if (j0 >= j1 || i0 >= i1) return;
  const i32 n = static_cast<i32>(j1 - j0);
  // Only the pixels that will really be copied are charged, so a huge rectangle lying mostly
  // outside vram costs little.
  charge_bytes(rect_bytes(n, i1 - i0));
  // One vram row is enough: j0 is at least -sx and j1 at most vram_width - sx, so n never exceeds
  // vram_width.
  u16 row[vram_width];
  for (i64 i = i0; i < i1; ++i) {
    vram_read_row({static_cast<i32>(sx + j0), static_cast<i32>(sy + i)}, row, n);
    vram_write_row({static_cast<i32>(dx + j0), static_cast<i32>(dy + i)}, row, n);
  }
}

void clear_image(const vram_rect& r, u16 c) {
  const vram_clip v = clip_to_vram(r.x, r.y, r.w, r.h);
  if (v.empty()) return;
  charge_bytes(rect_bytes(v.c1 - v.c0, v.r1 - v.r0));
  for (i64 y = v.r0; y < v.r1; ++y)
    vram_fill_row({static_cast<i32>(v.c0), static_cast<i32>(y)}, c, static_cast<i32>(v.c1 - v.c0));
}

// Changes only pixels that are exactly 0x8000, black with bit 15 set, to 0x8001. A pixel of 0 and
// pixels with any colour bit stay as they are.
void frame_image_most_bit_on(i64 x, i64 y, i64 w, i64 h) {
  if (w < 1 || h < 1) return;
  const vram_clip v = clip_to_vram(x, y, w, h);
  if (v.empty()) return;
  charge_bytes(rect_bytes(v.c1 - v.c0, v.r1 - v.r0));
  for (i64 yy = v.r0; yy < v.r1; ++yy) {
    u16* p = vram_pixel_ptr(static_cast<i32>(v.c0), static_cast<i32>(yy));
    for (i64 i = 0; i < v.c1 - v.c0; ++i)
      if (p[i] == 0x8000u) p[i] = 0x8001u;
  }
}

// Writes w pixels of one row straight into vram (clipped), no cache entry.
void write_row_clipped(i64 x, i64 y, i64 w, const u8* src) {
  // A row above or below vram comes out empty here. When the left edge is cut, the source skips
  // the same pixels: x = -3 starts 6 bytes into src.
  const vram_clip v = clip_to_vram(x, y, w, 1);
  if (v.empty()) return;
  std::memmove(vram_bytes_at(v.c0, y), src + (v.c0 - x) * 2, static_cast<size_t>(v.c1 - v.c0) * 2);
}

// Rectangle on the guest stack for the calls that pass one to the upload.
struct stack_rect {
  // The constructor takes 8 bytes of guest stack and the destructor gives them back, so every
  // return path leaves the stack pointer balanced. at must be declared before host, whose
  // initialiser reads it; copying is deleted because a copy would free the bytes twice.
  guest_addr at;
  u8* host;
  stack_rect() : at(mips_stack_alloc(8)), host(guest_span(at, 8)) {}
  ~stack_rect() { mips_stack_free(8); }
  stack_rect(const stack_rect&) = delete;
  stack_rect& operator=(const stack_rect&) = delete;
  void store(const vram_rect& r) {
    // host is null when the stack address is outside guest memory; the store is then dropped and
    // the call goes on.
    if (host) store_vram_rect(host, r);
  }
};

// Calls 95 to 97.
void game_palette(u32 n) {
  stack_rect sr;
  const u32 id = arg(0);
  // Bits 8 and 9 pick the table and the low 8 bits the 16-colour entry in it. For id 0x123 that is
  // table 1, entry 0x23: vram column 0 + 16 * 3 = 48, row 240 + 2 = 242, mirror offset 0x23 * 32 =
  // 1120. Table 3 does not exist, hence the limit of 768.
  const u32 sel = id & 0x3FF;
  if (sel >= 768) return;
  static constexpr i32 k_base[3] = {512, 0, 256};
  const u32 table = sel >> 8;
  const i32 w = n == 95 ? 256 : 16;
  const u32 bytes = static_cast<u32>(w) * 2;

  arg_check chk{n};
  u8* src = chk(arg(1), bytes);
  if (!src) return;  // nothing done: the mirror is not looked at
  const u32 entry = (id & 0xFF) * 32;
  // The mirror copy stops at its table's end.
  const u32 mirror_len = std::min(bytes, palette_mirror_table_bytes - entry);
  // The mirror address is checked before anything is written, so a bad one leaves the source, vram
  // and the mirror unchanged.
  u8* mirror = chk(gpu_palette_mirror_addr() + table * palette_mirror_table_bytes + entry, mirror_len);
  if (!chk.ok()) return;

  // This clears the first colour in the guest's own source data. It has to come before the upload
  // and the mirror copy so that both receive the cleared colour.
  if (n == 95 && arg(2) != 0) klvr::store_le16(src, 0);
  vram_rect r{static_cast<i16>(k_base[table] + 16 * (id & 15)), static_cast<i16>(240 + ((id >> 4) & 15)),
              static_cast<i16>(w), 1};
  sr.store(r);
  // Call 97 writes vram only. The other two go through vram_load_image, where the 256-colour row
  // of call 95 also enters the colour-table cache.
  if (n == 97) {
    write_row_clipped(r.x, r.y, r.w, src);
  } else {
    vram_load_image(r, src);
    sr.store(r);
  }
  // memmove, because the guest chooses the source address and it may overlap the mirror.
  std::memmove(mirror, src, mirror_len);
}

// The Set calls that fix a kind: len word and code byte.
u32 set_kind(u32 call, u32 len, u8 code) {
  // Writes only the len word and the code byte; the link and the fields behind the header keep
  // what the guest put there. The call number serves the argument check alone.
  arg_check chk{call};
  u8* p = chk(arg(0), prim_header_layout::size);
  if (!p) return 0;
  klvr::store_le32(p + prim_header_layout::len, len);
  p[prim_header_layout::code] = code;
  return 0;
}

// A RECT from four s16 arguments starting at argument i.
vram_rect rect_args(u32 i) {
  // Each argument is cut to its low 16 bits and read as signed, so 0xFFFF is -1.
  return {static_cast<i16>(arg(i)), static_cast<i16>(arg(i + 1)), static_cast<i16>(arg(i + 2)),
          static_cast<i16>(arg(i + 3))};
}

}  // namespace

// A position at or past column 1024 is folded to the left edge, 256 rows lower: (1100, 0) becomes
// (76, 256). The rectangle is changed in place, and callers that hold one in guest memory store it
// back afterwards. The caller must have checked that pixels covers the whole unclipped rectangle.
void vram_load_image(vram_rect& rect, const u8* pixels) {
  if (rect.x >= 1024) {
    rect.x = static_cast<i16>(rect.x - 1024);
    rect.y = static_cast<i16>(rect.y + 256);
  }
  // A full 256-colour row is also kept in the colour-table cache, under its folded position. This
  // precedes the clipping, so the cache gets all 256 colours even where vram takes only part of
  // the row.
  if (rect.h == 1 && rect.w == 256) {
    u16 staging[256];
    std::memcpy(staging, pixels, sizeof staging);
    clut_cache_store(rect.x, rect.y, staging);
  }
  if (rect.w < 1 || rect.h < 1) return;
  const vram_clip v = clip_to_vram(rect.x, rect.y, rect.w, rect.h);
  if (v.empty()) return;
  for (i64 y = v.r0; y < v.r1; ++y) {
    // Source rows are rect.w pixels apart, not the clipped width, so the cut columns and rows are
    // stepped over.
    const u8* src = pixels + ((y - rect.y) * rect.w + (v.c0 - rect.x)) * 2;
    std::memmove(vram_bytes_at(v.c0, y), src, static_cast<size_t>(v.c1 - v.c0) * 2);
  }
}

void vram_store_image(const vram_rect& rect, u8* buffer) {
  // A 256 x 1 read is answered from the colour-table cache when it holds that position, and vram
  // is then not read at all. The position is not folded here as it is in vram_load_image.
  if (rect.w == 256 && rect.h == 1) {
    if (const u16* cached = clut_cache_find(rect.x, rect.y)) {
      std::memcpy(buffer, cached, 512);
      return;
    }
  }
  if (rect.w < 1 || rect.h < 1) return;
  // Pixels of the rectangle outside vram read as 0, since the copy below fills only the part
  // inside.
  std::memset(buffer, 0, rect_bytes(rect.w, rect.h));
  const vram_clip v = clip_to_vram(rect.x, rect.y, rect.w, rect.h);
  if (v.empty()) return;
  for (i64 y = v.r0; y < v.r1; ++y) {
    u8* dst = buffer + ((y - rect.y) * rect.w + (v.c0 - rect.x)) * 2;
    std::memmove(dst, vram_bytes_at(v.c0, y), static_cast<size_t>(v.c1 - v.c0) * 2);
  }
}

u32 load_tpage(guest_addr pixels, i32 tp, i32 abr, i32 x, i32 y, i32 w, i32 h) {
  // Packs x / 64 into bits 0-3, bit 8 of y into bit 4, abr into bits 5-6, tp into bits 7-8 and bit
  // 9 of y into bit 11. For tp 1, abr 0, x 640, y 256 this is 0x80 + 0x10 + 10 = 0x9A. It is
  // worked out first because it is returned even when nothing is uploaded.
  const u32 result = static_cast<u32>((tp & 3) << 7 | (abr & 3) << 5 | ((x >> 6) & 15) | ((y >> 8) & 1) << 4 |
                                      ((y >> 9) & 1) << 11);
  stack_rect sr;
  // Depth 3 has no width rule (its shift would be negative): no upload.
  if (tp < 0 || tp > 2) return result;
  // The width arrives in texels and vram counts 16-bit pixels: 128 texels are 32 pixels at tp 0,
  // 64 at tp 1 and 128 at tp 2.
  vram_rect r{static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(w >> (2 - tp)), static_cast<i16>(h)};
  sr.store(r);
  arg_check chk{44};
  u8* src = chk(pixels, rect_bytes(r.w, r.h));
  if (!src) return result;
  // Game patch: one 4-bit upload loses its colour-15 texels.
  if (r.w == 32 && r.h == 128 && r.y == 0 && (r.x == 512 || r.x == 544) &&
      guest_read32(gpu_tpage_patch_word_addr()) == 10) {
    // 32 x 128 pixels of two bytes are 8192 bytes, two texels in each. The halves are tested
    // separately, so 0xF3 becomes 0x03 and 0xFF becomes 0. The guest's own copy of the texture is
    // altered, not just vram.
    for (u32 i = 0; i < 8192; ++i) {
      u8 b = src[i];
      if ((b & 0x0F) == 0x0F) b &= 0xF0;
      if ((b & 0xF0) == 0xF0) b &= 0x0F;
      src[i] = b;
    }
  }
  vram_load_image(r, src);
  // Stored again because the upload may have folded the position.
  sr.store(r);
  return result;
}

void gpu_reset() {
  reset_render_targets();
  // The flag word's host address is looked up once here and polled by DrawOTag, which accepts
  // null.
  gpu_state.offscreen_copy_flag = guest_span(gpu_offscreen_flag_addr(), 4);
  gpu_state.cur_tpage = 0;
  gpu_state.draw_offset = {0, 0};
  clut_memo_reset();
}

void set_semi_trans(u8* rec, u32 flag) {
  u8& code = rec[prim_header_layout::code];
  code = static_cast<u8>((flag & 1) ? code | prim_code_semi_trans : code & ~prim_code_semi_trans);
}

// The sense is reversed against set_semi_trans: a set flag clears the code bit.
void set_shade_tex(u8* rec, u32 flag) {
  u8& code = rec[prim_header_layout::code];
  code = static_cast<u8>((flag & 1) ? code & ~prim_code_shade_texture : code | prim_code_shade_texture);
}

void set_draw_mode(u8* rec, u32 dfe, u32 dtd, u32 tpage, const u8* window) {
  klvr::store_le32(rec + draw_mode_layout::len, 2);
  // The mask 0x9FF drops bits 9 and 10 of tpage, so that dtd and dfe alone decide them. When the
  // list is walked, this whole word becomes the current texture page.
  klvr::store_le32(rec + draw_mode_layout::mode,
                   0x0C000000u | (dtd != 0 ? 1u : 0u) << 9 | (dfe != 0 ? 1u : 0u) << 10 | (tpage & 0x9FF));
  u32 win = 0;
  if (window) {
    const vram_rect r = load_vram_rect(window);
    // Position and size go in as 5-bit counts of 8 texels, the size negated: a width of 64 gives
    // -8 & 31 = 24, and 256 gives 0. Without a window the word stays 0.
    win = 0xE2000000u | static_cast<u32>((r.y >> 3) & 31) << 15 | static_cast<u32>((r.x >> 3) & 31) << 10 |
          static_cast<u32>((-r.h >> 3) & 31) << 5 | static_cast<u32>((-r.w >> 3) & 31);
  }
  klvr::store_le32(rec + draw_mode_layout::window, win);
}

// ---- The calls ----------------------------------------------------------------

namespace gpu_call {

u32 StartGameOverTextureCache() {
  gpu_state.game_over_cache = 1;
  return 0;
}

u32 EndGameOverTextureCache() {
  gpu_state.game_over_cache = 0;
  return 0;
}

u32 EnableTransColor() { return 0; }

u32 MakeScreenShotOnFrameBuffer() {
  // Only notes the request; the next DrawOTag that has a list serves it before drawing. A second
  // request before then replaces the first.
  gpu_state.screenshot_request = {1, iarg(0), iarg(1)};
  return 0;
}

u32 DrawSync() {
  // DrawOTag finishes its drawing before it returns, so there is nothing to wait for.
  set_v0(0);
  return 0;
}

u32 VSync() {
  set_v0(0);
  return 0;
}

u32 ResetGraph() {
  set_v0(0);
  return 0;
}

u32 Init256ClutTable() {
  clut_cache_empty();
  return 0;
}

u32 LoadImage() {
  set_v0(0);
  arg_check chk{36};
  u8* rp = chk(arg(0), rect_layout::size);
  if (!rp) return 0;
  vram_rect r = load_vram_rect(rp);
  const u8* src = chk(arg(1), rect_bytes(r.w, r.h));
  if (!src) return 0;
  vram_load_image(r, src);
  // The guest's rectangle is written back because the upload may have folded its position.
  store_vram_rect(rp, r);
  return 0;
}

u32 StoreImage() {
  set_v0(0);
  arg_check chk{37};
  const u8* rp = chk(arg(0), rect_layout::size);
  if (!rp) return 0;
  const vram_rect r = load_vram_rect(rp);
  u8* dst = chk(arg(1), r.w == 256 && r.h == 1 ? 512 : rect_bytes(r.w, r.h));
  if (!dst) return 0;
  vram_store_image(r, dst);
  return 0;
}

u32 ClearImage() {
  set_v0(0);
  arg_check chk{38};
  const u8* rp = chk(arg(0), rect_layout::size);
  if (!rp) return 0;
  u16 c = rgb_to_555(static_cast<u8>(arg(1)), static_cast<u8>(arg(2)), static_cast<u8>(arg(3)));
  // Black stays 0; every other colour gets bit 15 set.
  if (c) c |= 0x8000;
  clear_image(load_vram_rect(rp), c);
  return 0;
}

u32 MoveImage() {
  set_v0(0);
  arg_check chk{39};
  const u8* rp = chk(arg(0), rect_layout::size);
  if (!rp) return 0;
  const vram_rect r = load_vram_rect(rp);
  move_image(r.x, r.y, r.w, r.h, iarg(1), iarg(2));
  return 0;
}

u32 MoveImageXYWH() {
  set_v0(0);
  const vram_rect r = rect_args(0);
  move_image(r.x, r.y, r.w, r.h, iarg(4), iarg(5));
  return 0;
}

namespace {
// LoadClut and LoadClut16colors: one row of w colours; v0 is the colour-table
// word of (x, y).
u32 load_clut(u32 call, i16 w) {
  const i32 x = iarg(1), y = iarg(2);
  // Set before the address check, so the guest gets the word even if the upload is refused. For x
  // = 32, y = 240 it is 240 * 64 + 2 = 0x3C02.
  set_v0(static_cast<u32>(((y & 0x3FF) << 6) | ((x >> 4) & 0x3F)));
  arg_check chk{call};
  const u8* src = chk(arg(0), static_cast<u64>(w) * 2);
  if (!src) return 0;
  vram_rect r{static_cast<i16>(x), static_cast<i16>(y), w, 1};
  vram_load_image(r, src);
  return 0;
}
}  // namespace

u32 LoadClut() { return load_clut(41, 256); }
u32 LoadClut16colors() { return load_clut(42, 16); }

u32 ForceEntryClut256() {
  ::ForceEntryClut256(iarg(0), iarg(1));
  return 0;
}

u32 LoadTPage() {
  set_v0(load_tpage(arg(0), iarg(1), iarg(2), iarg(3), iarg(4), iarg(5), iarg(6)) & 0xFFFF);
  return 0;
}

u32 AddPrim() {
  arg_check chk{45};
  u8* node = chk(arg(0), 4);
  u8* prim = chk(arg(1), 4);
  if (!chk.ok()) return 0;
  // The new record must take over the node's old link before the node is pointed at it; the other
  // way round it would link to itself. Records added to one node are therefore walked last added
  // first.
  klvr::store_le32(prim + prim_header_layout::next, klvr::load_le32(node + prim_header_layout::next));
  klvr::store_le32(node + prim_header_layout::next, arg(1));
  return 0;
}

u32 VSyncCallback() { return 0; }

u32 ClearOTag() {
  const guest_addr ot = arg(0);
  const i32 count = iarg(1);
  set_v0(ot);
  if (count < 1) return 0;
  constexpr u32 node_size = prim_header_layout::size;
  arg_check chk{47};
  u8* p = chk(ot, static_cast<u64>(count) * node_size);
  if (!p) return 0;
  for (i32 i = 0; i < count; ++i, p += node_size) {
    // Each node links to the one after it in memory, and the last holds 0xFFFFFFFF, the value at
    // which DrawOTag's walk ends.
    klvr::store_le32(p + prim_header_layout::next,
                     i + 1 == count ? 0xFFFFFFFFu : ot + node_size * static_cast<u32>(i + 1));
    klvr::store_le32(p + prim_header_layout::len, 0);
    p[prim_header_layout::code] = 0;
  }
  return 0;
}

u32 SetSemiTrans() {
  arg_check chk{48};
  // Any nonzero argument counts as on. The comparison matters because set_semi_trans looks at bit
  // 0 alone and would take 2 as off.
  if (u8* p = chk(arg(0), prim_header_layout::size)) set_semi_trans(p, arg(1) != 0);
  return 0;
}

u32 SetShadeTex() {
  arg_check chk{49};
  if (u8* p = chk(arg(0), prim_header_layout::size)) set_shade_tex(p, arg(1) != 0);
  return 0;
}

u32 SetDrawMode() {
  arg_check chk{50};
  u8* p = chk(arg(0), draw_mode_layout::size);
  // Address 0 is no window.
  const u8* win = arg(4) ? chk(arg(4), rect_layout::size) : nullptr;
  if (!chk.ok()) return 0;
  set_draw_mode(p, arg(1), arg(2), arg(3), win);
  return 0;
}

u32 SetDrawEnv() {
  arg_check chk{51};
  u8* p = chk(arg(0), draw_env_rec_layout::size);
  // Address 0 is allowed and means no environment: set_draw_env then writes only the len and code.
  const u8* env = arg(1) ? chk(arg(1), draw_env_layout::fields_size) : nullptr;
  if (!chk.ok()) return 0;
  set_draw_env(p, env);
  return 0;
}

u32 PutDrawEnv() {
  set_v0(arg(0));
  arg_check chk{52};
  if (const u8* env = chk(arg(0), draw_env_size)) put_draw_env(env);
  return 0;
}

u32 PutDispEnv() {
  set_v0(arg(0));
  arg_check chk{53};
  if (const u8* env = chk(arg(0), disp_env_size)) put_disp_env(env);
  return 0;
}

u32 SetDefDrawEnv() {
  set_v0(arg(0));
  arg_check chk{54};
  u8* env = chk(arg(0), draw_env_layout::fields_size);
  if (!env) return 0;
  using L = draw_env_layout;
  const vram_rect r = rect_args(1);
  store_vram_rect(env + L::clip, r);
  // The drawing offset starts at the clip's corner. apply_draw_env later picks the render target
  // from this offset, so a rectangle at y = 256 draws into target 1.
  klvr::store_le16(env + L::offset_x, static_cast<u16>(r.x));
  klvr::store_le16(env + L::offset_y, static_cast<u16>(r.y));
  // This and the clear below span several fields at once and rely on their order in
  // draw_env_layout.
  std::memset(env + L::tex_window, 0, L::dtd - L::tex_window);  // texture window, tpage
  env[L::dtd] = 1;
  env[L::dfe] = 1;
  std::memset(env + L::isbg, 0, L::fields_size - L::isbg);  // isbg, background colour
  return 0;
}

u32 SetDefDispEnv() {
  set_v0(arg(0));
  arg_check chk{55};
  u8* env = chk(arg(0), disp_env_layout::fields_size);
  if (!env) return 0;
  using L = disp_env_layout;
  store_vram_rect(env + L::disp, rect_args(1));
  std::memset(env + L::screen, 0, L::fields_size - L::screen);  // screen, isinter, isrgb24
  return 0;
}

u32 DrawOTag() {
  ::DrawOTag(arg(0));
  return 0;
}

u32 SetDispMask() { return 0; }

u32 SetLineG2() { return set_kind(58, 4, prim_line_g); }
u32 SetPolyG4() { return set_kind(59, 8, prim_poly_g4); }
u32 SetPolyGT3() { return set_kind(60, 9, prim_poly_gt3); }
u32 SetPolyGT4() { return set_kind(61, 12, prim_poly_gt4); }
u32 SetSprt() { return set_kind(62, 4, prim_sprt); }
u32 SetSprt16() { return set_kind(63, 3, prim_sprt16); }
u32 SetTile() { return set_kind(64, 3, prim_tile); }

u32 FntPrint() { return 0; }

u32 FrameImageMostBitOn() {
  frame_image_most_bit_on(iarg(0), iarg(1), iarg(2), iarg(3));
  return 0;
}

u32 _Sin() {
  // The angle is in radians, and the result goes to the float register f0, not v0.
  set_f0(sinf(farg()));
  return 0;
}

u32 _Cos() {
  set_f0(cosf(farg()));
  return 0;
}

u32 LoadGamePalette256() {
  game_palette(95);
  return 0;
}

u32 LoadGamePalette() {
  game_palette(96);
  return 0;
}

u32 LoadGamePaletteDirect() {
  game_palette(97);
  return 0;
}

}  // namespace gpu_call

// Calls 28 to 68 are the table's first rows, 95 to 97 its last three.
namespace {
constexpr u32 k_library_rows = 68 - 28 + 1;
}  // namespace
static_assert(gpu_call_handler_count == k_library_rows + 3);
static_assert([] {
  // Checked at compile time because gpu_library_call indexes the table by position: row 0 must be
  // call 28, row 40 call 68 and row 41 call 95. A row inserted or moved would otherwise send calls
  // to the wrong handler.
  for (u32 i = 0; i < gpu_call_handler_count; ++i)
    if (gpu_call_handlers[i].number != (i < k_library_rows ? 28 + i : 95 + (i - k_library_rows)))
      return false;
  return true;
}());

// A number outside both ranges returns 0 without touching a guest register.
int gpu_library_call(u32 n) {
  if (n >= 28 && n <= 68) return static_cast<int>(gpu_call_handlers[n - 28].handler());
  if (n >= 95 && n <= 97) return static_cast<int>(gpu_call_handlers[k_library_rows + (n - 95)].handler());
  return 0;
}
