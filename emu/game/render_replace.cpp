// The game's sprite-list and tile-layer render routines, native.
#include "emu/game/render_replace.h"

#include <cstdio>
#include <cstring>

#include "emu/game/game_addresses.h"
#include "emu/gpu/gpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/cpu/hooks.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/services/text_capture.h"

namespace {

constexpr u32 k_counter_count = 9;

i16 s16_at(const u8* p, u32 off) { return static_cast<i16>(klvr::load_le16(p + off)); }
void put16(u8* p, u32 off, i32 v) { klvr::store_le16(p + off, static_cast<u16>(v)); }

// The packet buffer, its counters and ordering table, checked once.
struct packet_view {
  guest_addr base = 0;
  u8* host = nullptr;
  u8* counters = nullptr;

  bool open(const render_data_addrs& a, const char* who) {
    bool ok = true;
    base = guest_read32(a.packet_buffer_ptr, &ok);
    host = ok ? guest_span(base, packet_buffer_size) : nullptr;
    counters = guest_span(a.counters, 4 * k_counter_count);
    if (!host || !counters) {
      std::printf("WARNING: %s: packet buffer 0x%08X or its counters outside guest memory\n", who, base);
      return false;
    }
    return true;
  }
  u32 count(const render_pool& p) const { return klvr::load_le32(counters + 4 * p.counter); }
  bool has_room(const render_pool& p) const { return count(p) < p.capacity; }
  guest_addr next(const render_pool& p) const { return base + p.offset + count(p) * p.size; }
  guest_addr next_or_end(const render_pool& p) const {
    const u32 n = count(p) < p.capacity ? count(p) : p.capacity;
    return base + p.offset + n * p.size;
  }
  u8* host_of(guest_addr a) const { return host + (a - base); }

  // Copies a built record into the pool's next free place, links it to
  // node n and counts it. The caller has checked room; a node past the
  // table links nothing.
  void link(const render_pool& p, const u8* rec, u32 node) {
    if (node >= ordering_table_nodes || !has_room(p)) return;
    const guest_addr at = next(p);
    u8* dst = host_of(at);
    std::memcpy(dst, rec, p.size);
    u8* n = host + packet_ot_offset + 12 * node;
    klvr::store_le32(dst, klvr::load_le32(n));
    klvr::store_le32(n, at);
    klvr::store_le32(counters + 4 * p.counter, count(p) + 1);
  }
};

void store_window(guest_addr at) {
  u8* w = guest_ptr(at);
  put16(w, 0, 0);
  put16(w, 2, 0);
  put16(w, 4, 255);
  put16(w, 6, 255);
}

void link_draw_mode(packet_view& pv, u8* rec, const u8* window, u32 dtd, u32 tpage, u32 node) {
  if (!pv.has_room(pool_draw_mode) || node >= ordering_table_nodes) return;
  std::memset(rec, 0, 16);
  set_draw_mode(rec, 0, dtd, tpage, window);
  pv.link(pool_draw_mode, rec, node);
}

bool clut_word(guest_addr table, u32 index, u16& out) {
  const u8* p = guest_span(table + 2 * index, 2);
  if (!p) return false;
  out = klvr::load_le16(p);
  return true;
}

// Colour triple c (0 to 3) and point c of an entry into the record at the
// given offsets, the point moved by the screen offset.
void put_colour(u8* rec, u32 off, const u8* e, u32 c) {
  static constexpr u32 k_colour[4] = {8, 20, 32, 44};
  std::memcpy(rec + off, e + k_colour[c], 3);
  if (off != 8) rec[off + 3] = 0;
}
void put_point(u8* rec, u32 off, const u8* e, u32 c, i32 dx, i32 dy) {
  static constexpr u32 k_point[4] = {12, 24, 36, 48};
  put16(rec, off, s16_at(e, k_point[c]) + dx);
  put16(rec, off + 2, s16_at(e, k_point[c] + 2) + dy);
}
void put_uv(u8* rec, u32 off, const u8* e, u32 c) {
  static constexpr u32 k_uv[4] = {16, 28, 40, 52};
  rec[off] = e[k_uv[c]];
  rec[off + 1] = e[k_uv[c] + 1];
}

void header(u8* rec, u32 len, u32 kind) {
  klvr::store_le32(rec + 4, len);
  rec[11] = static_cast<u8>(kind);
}

void semi_and_shade(u8* rec, u32 flags) {
  set_semi_trans(rec, flags & 1);
  set_shade_tex(rec, (flags & 4) ? 0 : 1);
}

// Converts one entry; false when it was passed over.
bool convert_entry(packet_view& pv, const render_data_addrs& a, const u8* e, u32 prev, i32 ox, i32 oy) {
  const u32 kind = e[11];
  const u32 flags = klvr::load_le16(e + 54);
  const u32 node = klvr::load_le16(e + 42);
  const u32 page = klvr::load_le16(e + 30);
  const u32 rate = flags & 0x60;
  const u8* window = guest_ptr(game_addr(game::sprite_window));
  u8* rec = guest_ptr(game_addr(game::sprite_record));
  if (node >= ordering_table_nodes) return false;
  const i32 dx = (flags & 0x2080) ? 0 : ox;
  const i32 dy = (flags & 0x2080) ? 0 : oy;

  if ((flags & 0x400) && prev == 0) link_draw_mode(pv, rec, window, 0, 0, node);

  std::memset(rec, 0, 56);
  u16 clut = 0;
  switch (kind) {
    case 1:
    case 17:
      if (!pv.has_room(pool_tile)) return false;
      header(rec, 3, prim_tile);
      set_semi_trans(rec, flags & 1);
      put_colour(rec, 8, e, 0);
      put_point(rec, 12, e, 0, dx, dy);
      put16(rec, 16, e[16]);
      put16(rec, 18, e[17]);
      pv.link(pool_tile, rec, node);
      break;
    case 2:
    case 18:
      if (!pv.has_room(pool_line_g)) return false;
      header(rec, 4, prim_line_g);
      put_colour(rec, 8, e, 0);
      put_point(rec, 12, e, 0, dx, dy);
      put_colour(rec, 16, e, 1);
      put_point(rec, 20, e, 1, dx, dy);
      semi_and_shade(rec, flags);
      pv.link(pool_line_g, rec, node);
      break;
    case 3:
    case 19:
      if (!pv.has_room(pool_poly_g4)) return false;
      header(rec, 8, prim_poly_g4);
      for (u32 c = 0; c < 4; ++c) {
        put_colour(rec, 8 + 8 * c, e, c);
        put_point(rec, 12 + 8 * c, e, c, dx, dy);
      }
      semi_and_shade(rec, flags);
      pv.link(pool_poly_g4, rec, node);
      break;
    case 4:
    case 5: {
      const render_pool& pool = kind == 4 ? pool_poly_gt4 : pool_poly_gt3;
      if (!pv.has_room(pool) || !clut_word(a.clut_words, klvr::load_le16(e + 18), clut)) return false;
      header(rec, kind == 4 ? 12 : 9, kind == 4 ? prim_poly_gt4 : prim_poly_gt3);
      for (u32 c = 0; c < (kind == 4 ? 4u : 3u); ++c) {
        put_colour(rec, 8 + 12 * c, e, c);
        put_point(rec, 12 + 12 * c, e, c, dx, dy);
        put_uv(rec, 16 + 12 * c, e, c);
      }
      put16(rec, 18, clut);
      put16(rec, 30, static_cast<i32>(rate + page));
      semi_and_shade(rec, flags);
      pv.link(pool, rec, node);
      break;
    }
    case 6:
    case 22:
      if (!pv.has_room(pool_sprt) || !clut_word(a.clut_words, klvr::load_le16(e + 18), clut)) return false;
      header(rec, 4, prim_sprt);
      put_colour(rec, 8, e, 0);
      put_point(rec, 12, e, 0, dx, dy);
      put_uv(rec, 16, e, 0);
      put16(rec, 18, clut);
      put16(rec, 20, e[28]);
      put16(rec, 22, e[29]);
      semi_and_shade(rec, flags);
      pv.link(pool_sprt, rec, node);
      break;
    case 7: {
      if (!pv.has_room(pool_draw_env)) return false;
      const u8* src = guest_span(klvr::load_le32(e + 20), 40);
      if (!src) return false;
      std::memcpy(rec, src, 40);
      if (flags & 0x1000) {
        // The x offset of the packet buffer's own draw environment.
        const i16 x = s16_at(pv.host, packet_draw_env_offset + 8);
        put16(rec, 12, x);
        put16(rec, 20, x);
      }
      if (flags & 0x800) {
        u8 env[draw_env_size];
        std::memcpy(env, pv.host + packet_draw_env_offset, draw_env_size);
        env[24] = 0;  // isbg
        set_draw_env(rec, env);
      }
      pv.link(pool_draw_env, rec, node);
      break;
    }
    default:
      break;
  }

  if (kind >= 1 && kind <= 3) {
    link_draw_mode(pv, rec, window, (flags & 0x400) != 0, rate, node);
  } else if (kind == 6) {
    link_draw_mode(pv, rec, window, (flags & 0x400) != 0, rate + page, node);
  } else if ((kind == 4 || kind == 5) && (flags & 0x400)) {
    link_draw_mode(pv, rec, window, 1, 0, node);
  }
  return true;
}

// Sets the scratchpad words of the sprite routine: the ordering table and
// the next free record of each pool.
void store_sprite_cursors(const packet_view& pv) {
  static constexpr const render_pool* k_order[] = {&pool_poly_gt4, &pool_poly_g4, &pool_poly_gt3,
                                                   &pool_line_g,   &pool_tile,    &pool_draw_mode,
                                                   &pool_sprt,     &pool_draw_env};
  guest_write32(game_addr(game::sprite_ot_word), pv.base + packet_ot_offset);
  for (u32 i = 0; i < 8; ++i) guest_write32(game_addr(game::sprite_ot_word) + 4 + 4 * i, pv.next_or_end(*k_order[i]));
}

// Step 3 of the sprite routine: true when the frame is a fill frame.
bool full_screen_fill(packet_view& pv, const render_data_addrs& a) {
  u8* req = guest_span(a.fill_request, 16);
  if (!req) return false;
  const i32 frames = static_cast<i32>(klvr::load_le32(req + 12));
  if (frames == 0) return false;
  if (pv.has_room(pool_tile)) {
    u8* rec = guest_ptr(game_addr(game::sprite_record));
    // Length and code stay as the pool's record holds them.
    std::memcpy(rec, pv.host_of(pv.next(pool_tile)), pool_tile.size);
    set_semi_trans(rec, 0);
    rec[8] = req[0];
    rec[9] = req[4];
    rec[10] = req[8];
    put16(rec, 12, 0);
    put16(rec, 14, 0);
    put16(rec, 16, 256);
    put16(rec, 18, 240);
    pv.link(pool_tile, rec, 0);
    klvr::store_le32(req + 12, static_cast<u32>(frames - 1));
  }
  return true;
}

}  // namespace

render_data_addrs render_data() {
  return {game_addr(game::sprite_entries),  game_addr(game::packet_buffer_ptr), game_addr(game::render_counters),
          game_addr(game::clut_words),      game_addr(game::restricted_mode),   game_addr(game::screen_x),
          game_addr(game::screen_y),        game_addr(game::fill_request),      game_addr(game::tile_layers),
          game_addr(game::tile_layer_17)};
}

void clear_sprite_entries() {
  if (u8* p = guest_span(render_data().sprite_entries, sprite_entry_count * sprite_entry_size))
    std::memset(p, 0, sprite_entry_count * sprite_entry_size);
}

void render_sprite_entries(u32 hook_record) {
  const render_data_addrs a = render_data();
  corner_message_capture(hook_record);
  packet_view pv;
  const u8* entries = guest_span(a.sprite_entries, sprite_entry_count * sprite_entry_size);
  if (!entries || !pv.open(a, "render_sprite_entries")) return;
  store_sprite_cursors(pv);
  store_window(game_addr(game::sprite_window));
  if (full_screen_fill(pv, a)) return;

  const bool restricted = guest_read32(a.restricted_mode) != 0;
  const i32 ox = static_cast<i16>(guest_read32(a.screen_x));
  const i32 oy = static_cast<i16>(guest_read32(a.screen_y));
  u32 prev = 0;
  for (u32 i = 0; i < sprite_entry_count; ++i) {
    const u8* e = entries + i * sprite_entry_size;
    const u32 kind = e[11];
    const u32 flags = klvr::load_le16(e + 54);
    const i32 x0 = s16_at(e, 12), y0 = s16_at(e, 14);
    if (kind == 0 || (flags & 0x8) || (restricted && !(flags & 0x80))) continue;
    if (x0 < -512 || x0 > 512 || y0 < -512 || y0 > 512) continue;
    if (convert_entry(pv, a, e, prev, ox, oy)) prev = (kind >> 4) & 1;
  }
  corner_message_check(hook_record);
}

void render_tile_layer() {
  const render_data_addrs a = render_data();
  packet_view pv;
  u8* layers = guest_span(a.tile_layers, tile_layer_count * tile_layer_record_size);
  if (!layers || !pv.open(a, "render_tile_layer")) return;
  guest_write32(game_addr(game::tile_ot_word), pv.base + packet_ot_offset);
  guest_write32(game_addr(game::tile_next_sprt16), pv.next_or_end(pool_sprt16));
  guest_write32(game_addr(game::tile_next_draw_mode), pv.next_or_end(pool_draw_mode));
  store_window(game_addr(game::tile_window));
  const u8* window = guest_ptr(game_addr(game::tile_window));
  u8* spr = guest_ptr(game_addr(game::tile_sprite));
  std::memset(spr, 0, pool_sprt16.size);
  header(spr, 3, prim_sprt16);
  u8 mode[16];
  const i32 ox = static_cast<i16>(guest_read32(a.screen_x));
  const i32 oy = static_cast<i16>(guest_read32(a.screen_y));

  for (u32 n = 0; n < tile_layer_count; ++n) {
    u8* L = layers + (n == 0 ? 16 : n - 1) * tile_layer_record_size;
    const i32 delay = static_cast<i32>(klvr::load_le32(L + 40));
    if (delay != 0) {
      klvr::store_le32(L + 40, static_cast<u32>(delay - 1));
      continue;
    }
    const u32 flags = klvr::load_le32(L + 28);
    if (!(flags & 1)) continue;
    const u8* tables = guest_span(klvr::load_le32(L + 4), 12);
    if (!tables) continue;
    const guest_addr map = klvr::load_le32(L);
    const guest_addr pages = klvr::load_le32(tables), positions = klvr::load_le32(tables + 4),
                     colours = klvr::load_le32(tables + 8);
    const bool wrap = (flags & 0x1000) != 0;
    const u32 rate = (flags & 0x80) ? (flags & 0x60) : 0;
    const i64 width = static_cast<i64>(static_cast<i32>(klvr::load_le32(L + 32))) * 16;
    const i64 height = static_cast<i64>(static_cast<i32>(klvr::load_le32(L + 36))) * 16;
    const i32 sx = s16_at(L, 10), sy = s16_at(L, 14);
    const u32 first = klvr::load_le16(L + 24);
    const i32 c0 = wrap ? (sx >> 4) & 15 : sx >> 4;
    const i32 r0 = wrap ? (sy >> 4) & 15 : sy >> 4;
    set_semi_trans(spr, (flags & 0x80) ? 1 : 0);
    set_shade_tex(spr, 1);
    for (i32 i = 0; i < 16; ++i) {
      const i32 row = wrap ? (r0 + i) & 15 : r0 + i;
      if (row < 0) continue;
      if (row >= height) break;
      const i32 y = oy - (sy & 15) + 16 * i;
      for (i32 j = 0; j < 17; ++j) {
        const i32 col = wrap ? (c0 + j) & 15 : c0 + j;
        if (col < 0) continue;
        if (col >= width) break;
        const i64 cell = static_cast<i64>(row) * width + col;
        if (cell > 0x7FFFFFFF) continue;
        const u8* t = guest_span(map + 2 * static_cast<u32>(cell), 2);
        const u32 tile = t ? klvr::load_le16(t) : 0;
        if (tile == 0 || !pv.has_room(pool_sprt16)) continue;
        const u8* pg = guest_span(pages + tile, 1);
        const u8* ps = guest_span(positions + tile, 1);
        const u8* ci = guest_span(colours + tile, 1);
        u16 clut = 0;
        if (!pg || !ps || !ci || !clut_word(a.clut_words, *ci + ((flags & 0x200) ? 256u : 0u), clut)) continue;
        put16(spr, 12, ox - (sx & 15) + 16 * j);
        put16(spr, 14, y);
        spr[16] = static_cast<u8>((*ps & 15) * 16);
        spr[17] = static_cast<u8>(*ps & 0xF0);
        put16(spr, 18, clut);
        pv.link(pool_sprt16, spr, first + *pg);
      }
    }
    for (u32 k = 0; k < 24; ++k)
      link_draw_mode(pv, mode, window, 0, rate + k + 8 + ((flags & 0x100) ? 0x80u : 0u), first + k);
  }
}

// Hooks: run the routine, then return to the guest caller.
int hook_clear_sprite_entries() {
  clear_sprite_entries();
  mips_cpu.pc = mips_cpu.gpr[MIPS_RA];
  return 1;
}
int hook_render_sprite_entries() {
  render_sprite_entries(mips_cpu.gpr[MIPS_A0]);
  mips_cpu.pc = mips_cpu.gpr[MIPS_RA];
  return 1;
}
int hook_render_tile_layer() {
  render_tile_layer();
  mips_cpu.pc = mips_cpu.gpr[MIPS_RA];
  return 1;
}

guest_addr clear_sprite_entries_addr() { return game_addr(game::clear_sprite_entries_fn); }
guest_addr render_sprite_entries_addr() { return game_addr(game::render_sprite_entries_fn); }
guest_addr render_tile_layer_addr() { return game_addr(game::render_tile_layer_fn); }

void render_replace_install_hooks() {
  mips_add_hook(clear_sprite_entries_addr(), hook_clear_sprite_entries, 0);
  mips_add_hook(render_sprite_entries_addr(), hook_render_sprite_entries, 0);
  mips_add_hook(render_tile_layer_addr(), hook_render_tile_layer, 0);
}
