#pragma once
// Graphics-library calls: image transfers into video memory, colour tables
// and texture pages, primitive set-up, draw and display environments,
// ordering tables and drawing, and the game's palette calls. The calls
// themselves are the named handlers of emu/gpu/gpu_calls.h; this header
// holds what they share with native code.
#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/gpu_prim.h"

// System call n (28 to 68, 95 to 97) through its named handler, for tests
// (the system-call table names each handler itself); other
// numbers do nothing. Returns 0 (no call yields).
int gpu_library_call(u32 n);

// The console library's RECT: four s16 x, y, w, h.
struct vram_rect {
  i16 x, y, w, h;
};
inline vram_rect load_vram_rect(const u8* p) {
  return {prim_s16(p, rect_layout::x), prim_s16(p, rect_layout::y), prim_s16(p, rect_layout::w),
          prim_s16(p, rect_layout::h)};
}
inline void store_vram_rect(u8* p, const vram_rect& r) {
  klvr::store_le16(p + rect_layout::x, static_cast<u16>(r.x));
  klvr::store_le16(p + rect_layout::y, static_cast<u16>(r.y));
  klvr::store_le16(p + rect_layout::w, static_cast<u16>(r.w));
  klvr::store_le16(p + rect_layout::h, static_cast<u16>(r.h));
}

// Uploads rect.w x rect.h pixels (little-endian u16, row after row) into
// vram. An x of 1024 or more names the lower half: rect becomes (x - 1024,
// y + 256), which the caller writes back. A 256 x 1 upload also enters the
// row, converted, into the colour-table cache under (x, y). The caller has
// checked that the source holds w x h pixels.
void vram_load_image(vram_rect& rect, const u8* pixels);
// Reads the rectangle row by row into buffer (w x h pixels; pixels outside
// vram read as 0); a 256 x 1 rectangle that is a cache key reads the cached,
// converted row.
void vram_store_image(const vram_rect& rect, u8* buffer);

// Uploads a texture page of depth tp (0 4-bit, 1 8-bit, 2 15-bit; 3 uploads
// nothing) with its width w in texels, through a rectangle on the guest
// stack; returns the texture-page word.
u32 load_tpage(guest_addr pixels, i32 tp, i32 abr, i32 x, i32 y, i32 w, i32 h);

// Start state of the graphics side at every boot of the guest (the
// colour-table cache and the two environments are left alone).
void gpu_reset();

// Host-pointer forms of four Set calls, for native render routines.
// set_semi_trans: code bit 6 := bit 0 of flag. set_shade_tex: code bit 7 :=
// not bit 0 of flag. set_draw_mode: a kind-12 record (16 bytes) from dfe,
// dtd, tpage and the window rectangle (8 bytes, or null for none).
// set_draw_env is declared with the environments (emu/gpu/gpu_prim.h).
void set_semi_trans(u8* rec, u32 flag);
void set_shade_tex(u8* rec, u32 flag);
void set_draw_mode(u8* rec, u32 dfe, u32 dtd, u32 tpage, const u8* window);

// Guest addresses the calls use, for the current edition.
inline guest_addr gpu_tpage_patch_word_addr() { return game_addr(game::tpage_patch_word); }
inline guest_addr gpu_palette_mirror_addr() { return game_addr(game::palette_mirror); }
inline guest_addr gpu_offscreen_flag_addr() { return game_addr(game::offscreen_copy_flag); }
inline constexpr u32 palette_mirror_table_bytes = 0x2000;
