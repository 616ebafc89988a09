// The game's sprite-list and tile-layer render routines, native.
#include "emu/game/render_replace.h"

#include <cstdio>
#include <cstring>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/gpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/hle/hooks.h"
#include "emu/services/text_capture.h"
#include "klvr/log.h"

namespace {

using E = sprite_entry_layout;

// The largest record an entry becomes; the build area is cleared to it.
constexpr u32 k_largest_record = poly_gt4_layout::size;

// The full-screen fill request: 4 x i32.
struct fill_request_layout {
  // Each field is a whole i32 in guest memory, but full_screen_fill takes only the low byte of r,
  // g and b.
  static constexpr u32 r = 0, g = 4, b = 8;
  static constexpr u32 frames = 12;  // frames still to fill
  static constexpr u32 size = 16;
};

// Coordinates and scroll values are signed halfwords, so 0xFFF0 reads as -16.
i16 s16_at(const u8* p, u32 off) { return static_cast<i16>(klvr::load_le16(p + off)); }
// Keeps the low 16 bits of v, so a coordinate sum that leaves the 16-bit range wraps.
void put16(u8* p, u32 off, i32 v) { klvr::store_le16(p + off, static_cast<u16>(v)); }

// The packet buffer, its counters and ordering table, checked once.
struct packet_view {
  // base is the guest's address of the buffer and goes into links the guest follows; host is the
  // same memory as this code reaches it.
  guest_addr base = 0;
  u8* host = nullptr;
  u8* counters = nullptr;

  // One check of packet_buffer_size bytes covers the ordering table and the pools, since the last
  // pool ends there: 0x1911C + 512 * 24 = 0x1C11C. The accessors below therefore check nothing and
  // must not be used when this returned false.
  bool open(const render_data_addrs& a, const char* who) {
    bool ok = true;
    base = guest_read32(a.packet_buffer_ptr, &ok);
    host = ok ? guest_span(base, packet_buffer_size) : nullptr;
    counters = guest_span(a.counters, 4 * render_counter_count);
    if (!host || !counters) {
      log_warning_once("%s: packet buffer 0x%08X or its counters outside guest memory", who, base);
      return false;
    }
    return true;
  }
  // The count is read from guest memory at each call and never cached, so copies of this view and
  // the guest's own code see the same fill level.
  u32 count(const render_pool& p) const { return klvr::load_le32(counters + 4 * p.counter); }
  bool has_room(const render_pool& p) const { return count(p) < p.capacity; }
  // Points at a free record only while has_room holds. With 3 tiles in use the next is at base +
  // 0x17D1C + 60.
  guest_addr next(const render_pool& p) const { return base + p.offset + count(p) * p.size; }
  // Clamps the count, so a full pool gives the address just past its last record: for tiles
  // 0x17D1C + 256 * 20 = 0x1911C, where the sprite pool starts.
  guest_addr next_or_end(const render_pool& p) const {
    const u32 n = count(p) < p.capacity ? count(p) : p.capacity;
    return base + p.offset + n * p.size;
  }
  // The address must lie inside the buffer that open checked; the subtraction tests nothing.
  u8* host_of(guest_addr a) const { return host + (a - base); }
  const u8* draw_env() const { return host + packet_draw_env_offset; }

  // Copies a built record into the pool's next free place, links it to
  // node n and counts it. The caller has checked room; a node past the
  // table links nothing.
  void link(const render_pool& p, const u8* rec, u32 node) {
    // Tested again here because both writes below trust it: the node indexes the table and the
    // count selects the record.
    if (node >= ordering_table_nodes || !has_room(p)) return;
    const guest_addr at = next(p);
    u8* dst = host_of(at);
    std::memcpy(dst, rec, p.size);
    u8* n = host + packet_ot_offset + ot_node_size * node;
    // The new record takes over the node's old successor before the node is pointed at it; the
    // other way round the chain behind the node would be lost. Records go in at the front, so
    // after linking A and then B the node leads to B, then A: what is linked last in a node is
    // drawn first. The callers order their calls by this.
    klvr::store_le32(dst + prim_header_layout::next, klvr::load_le32(n + prim_header_layout::next));
    klvr::store_le32(n + prim_header_layout::next, at);
    // Counted last, because next(p) above derives the record's place from the count.
    klvr::store_le32(counters + 4 * p.counter, count(p) + 1);
  }
};

// The routines' texture window: the whole page.
void store_window(guest_addr at) { store_vram_rect(guest_ptr(at), {0, 0, 255, 255}); }

// Builds in the caller's scratch record and clears it, so a primitive built there must already
// have been linked, or not yet begun. With a full pool the draw mode is dropped without a sign and
// the primitive still stands.
void link_draw_mode(packet_view& pv, u8* rec, const u8* window, u32 dtd, u32 tpage, u32 node) {
  if (!pv.has_room(pool_draw_mode) || node >= ordering_table_nodes) return;
  std::memset(rec, 0, draw_mode_layout::size);
  set_draw_mode(rec, 0, dtd, tpage, window);
  pv.link(pool_draw_mode, rec, node);
}

// Colour index 5 reads the halfword at table + 10. On failure out is left untouched, and the
// callers then pass the item over.
bool clut_word(guest_addr table, u32 index, u16& out) {
  const u8* p = guest_span(table + 2 * index, 2);
  if (!p) return false;
  out = klvr::load_le16(p);
  return true;
}

// len counts the 32-bit words after the record's first 8 bytes: a 20-byte tile has 3, a 56-byte
// textured quad 12. The whole code byte is written, so this comes before the semi-transparency and
// shading calls.
void header(u8* rec, u32 len, u32 kind) {
  klvr::store_le32(rec + prim_header_layout::len, len);
  rec[prim_header_layout::code] = static_cast<u8>(kind);
}

// ---- Sprite entries -----------------------------------------------------------

// One entry being turned into a record: the entry, where the record is
// built, and the entry's node, flags and screen offset.
struct entry_job {
  // Points straight into the guest's entry array; the builders only read it.
  const u8* e;
  u8* rec;
  // Below ordering_table_nodes: convert_entry turns away larger nodes before it makes a job.
  u32 node;
  u32 flags;
  // Both are 0 for an entry that is fixed or unscrolled.
  i32 dx, dy;
};

// Colour c of the entry into the record at off; a colour after the header
// gets a zero fourth byte.
void put_colour(const entry_job& j, u32 off, u32 c) {
  // Three bytes, not four: after corner 0's colour the entry holds its kind (byte 11), and after
  // the header's colour the record holds the code that header() has just written.
  std::memcpy(j.rec + off, j.e + E::colour_of(c), 3);
  if (off != prim_header_layout::colour) j.rec[off + 3] = 0;
}
// Point c of the entry, moved by the screen offset.
void put_point(const entry_job& j, u32 x_off, u32 y_off, u32 c) {
  // The sum is made in 32 bits and then cut to 16: x 100 with a screen offset of -16 gives 84.
  put16(j.rec, x_off, s16_at(j.e, E::x_of(c)) + j.dx);
  put16(j.rec, y_off, s16_at(j.e, E::y_of(c)) + j.dy);
}
// Texels are not moved by the screen offset. Corner 1's pair lies at bytes 28 and 29, which a
// sprite entry uses for its width and height, so build_sprite asks for corner 0 only.
void put_uv(const entry_job& j, u32 u_off, u32 v_off, u32 c) {
  j.rec[u_off] = j.e[E::u_of(c)];
  j.rec[v_off] = j.e[E::v_of(c)];
}

void semi_and_shade(const entry_job& j) {
  set_semi_trans(j.rec, j.flags & sprite_flag_semi_trans);
  // The sense is inverted: the entry's flag asks for shading, while the record's setting of 1
  // turns it off.
  set_shade_tex(j.rec, (j.flags & sprite_flag_shade) ? 0 : 1);
}

// Like the other builders, tests the room before it writes anything and returns false when the
// entry is to be passed over. Width and height are single bytes in the entry, so a tile is at most
// 255 x 255.
bool build_tile(packet_view& pv, const entry_job& j) {
  using L = tile_layout;
  if (!pv.has_room(pool_tile)) return false;
  header(j.rec, 3, prim_tile);
  set_semi_trans(j.rec, j.flags & sprite_flag_semi_trans);
  put_colour(j, L::colour, 0);
  put_point(j, L::x, L::y, 0);
  put16(j.rec, L::w, j.e[E::tile_w]);
  put16(j.rec, L::h, j.e[E::tile_h]);
  pv.link(pool_tile, j.rec, j.node);
  return true;
}

bool build_line(packet_view& pv, const entry_job& j) {
  using L = line_g2_layout;
  if (!pv.has_room(pool_line_g)) return false;
  header(j.rec, 4, prim_line_g);
  put_colour(j, L::colour, 0);
  put_point(j, L::x0, L::y0, 0);
  put_colour(j, L::colour1, 1);
  put_point(j, L::x1, L::y1, 1);
  semi_and_shade(j);
  pv.link(pool_line_g, j.rec, j.node);
  return true;
}

bool build_shaded_quad(packet_view& pv, const entry_job& j) {
  using L = poly_g4_layout;
  if (!pv.has_room(pool_poly_g4)) return false;
  header(j.rec, 8, prim_poly_g4);
  // Corners are 12 bytes apart in the entry, so the four colours come from bytes 8, 20, 32 and 44.
  for (u32 c = 0; c < 4; ++c) {
    put_colour(j, L::colour_of(c), c);
    put_point(j, L::x_of(c), L::y_of(c), c);
  }
  semi_and_shade(j);
  pv.link(pool_poly_g4, j.rec, j.node);
  return true;
}

// A textured quad (4 corners) or triangle (3) on the entry's page.
bool build_textured(packet_view& pv, const render_data_addrs& a, const entry_job& j, u32 corners, u32 page) {
  using L = poly_gt_layout;
  const bool quad = corners == 4;
  const render_pool& pool = quad ? pool_poly_gt4 : pool_poly_gt3;
  u16 clut = 0;
  // Both conditions are settled before the build, so a quad with an unreadable colour word takes
  // no place in the pool.
  if (!pv.has_room(pool) || !clut_word(a.clut_words, klvr::load_le16(j.e + E::colour_index), clut))
    return false;
  header(j.rec, quad ? 12 : 9, quad ? prim_poly_gt4 : prim_poly_gt3);
  for (u32 c = 0; c < corners; ++c) {
    put_colour(j, L::colour_of(c), c);
    put_point(j, L::x_of(c), L::y_of(c), c);
    put_uv(j, L::u_of(c), L::v_of(c), c);
  }
  put16(j.rec, L::clut, clut);
  // The blend rate sits at the same bits (0x60) in the flags and in the page word, so it needs no
  // shift: page 0x0A with rate 0x20 gives 0x2A.
  put16(j.rec, L::tpage, static_cast<i32>((j.flags & sprite_flag_rate) + page));
  semi_and_shade(j);
  pv.link(pool, j.rec, j.node);
  return true;
}

// A sprite record has no page word. Its page and blend rate come from the draw mode that
// convert_entry links after it, or, for the keep-mode kind, from the mode already in force.
bool build_sprite(packet_view& pv, const render_data_addrs& a, const entry_job& j) {
  using L = sprt_layout;
  u16 clut = 0;
  if (!pv.has_room(pool_sprt) || !clut_word(a.clut_words, klvr::load_le16(j.e + E::colour_index), clut))
    return false;
  header(j.rec, 4, prim_sprt);
  put_colour(j, L::colour, 0);
  put_point(j, L::x, L::y, 0);
  put_uv(j, L::u, L::v, 0);
  put16(j.rec, L::clut, clut);
  put16(j.rec, L::w, j.e[E::sprite_w]);
  put16(j.rec, L::h, j.e[E::sprite_h]);
  semi_and_shade(j);
  pv.link(pool_sprt, j.rec, j.node);
  return true;
}

// A copy of the draw-environment record the entry points at, its x offset
// or the whole environment taken from the packet buffer's own when the
// flags ask.
bool build_draw_env(packet_view& pv, const entry_job& j) {
  using L = draw_env_rec_layout;
  if (!pv.has_room(pool_draw_env)) return false;
  const u8* src = guest_span(klvr::load_le32(j.e + E::draw_env_record), L::size);
  if (!src) return false;
  std::memcpy(j.rec, src, L::size);
  // The buffer's x offset goes into both the clip and the drawing offset, so the two stay aligned;
  // y is left as the source record has it.
  if (j.flags & sprite_flag_buffer_env_x) {
    const i16 x = s16_at(pv.draw_env(), draw_env_layout::offset_x);
    put16(j.rec, L::clip_x, x);
    put16(j.rec, L::offset_x, x);
  }
  // Runs after the x-offset case, so what set_draw_env writes wins when both flags are set. The
  // change to isbg is made in a local copy, which leaves the packet buffer's own environment as it
  // was; with isbg 0 the record does not ask for a background clear.
  if (j.flags & sprite_flag_buffer_env) {
    u8 env[draw_env_size];
    std::memcpy(env, pv.draw_env(), draw_env_size);
    env[draw_env_layout::isbg] = 0;
    set_draw_env(j.rec, env);
  }
  pv.link(pool_draw_env, j.rec, j.node);
  return true;
}

// Where the sprite routine builds each record, and its texture window.
struct sprite_scratch {
  u8* rec;
  const u8* window;
};

// Converts one entry; false when it was passed over.
bool convert_entry(packet_view& pv, const render_data_addrs& a, const sprite_scratch& sc, const u8* e,
                   u32 prev, i32 ox, i32 oy) {
  const u32 kind = e[E::kind];
  const u32 flags = klvr::load_le16(e + E::flags);
  const u32 node = klvr::load_le16(e + E::ot_node);
  const u32 page = klvr::load_le16(e + E::tpage);
  const u32 rate = flags & sprite_flag_rate;
  const bool dither = (flags & sprite_flag_dither) != 0;
  // Comes before any link, so an entry with a bad node leaves no draw mode behind.
  if (node >= ordering_table_nodes) return false;
  const bool unscrolled = (flags & (sprite_flag_unscrolled | sprite_flag_fixed)) != 0;
  const entry_job j{e, sc.rec, node, flags, unscrolled ? 0 : ox, unscrolled ? 0 : oy};

  // Linked before the primitive and so drawn after it: this mode turns dithering off again for
  // what follows in the node. The drawing order becomes dithered mode, primitive, plain mode. It
  // stays linked even if the build below fails.
  if (dither && prev == 0) link_draw_mode(pv, sc.rec, sc.window, 0, 0, node);

  // Has to follow the call above, which builds its draw mode in the same scratch record. Bytes
  // that a builder does not set are then zero.
  std::memset(sc.rec, 0, k_largest_record);
  constexpr u32 keep = sprite_entry_keep_mode;
  bool built = true;
  // Kinds with no case, such as 20 and 21, link nothing yet still count as converted, so the
  // caller's prev follows their keep-mode bit.
  switch (kind) {
    case sprite_entry_tile:
    case sprite_entry_tile | keep: built = build_tile(pv, j); break;
    case sprite_entry_line:
    case sprite_entry_line | keep: built = build_line(pv, j); break;
    case sprite_entry_shaded_quad:
    case sprite_entry_shaded_quad | keep: built = build_shaded_quad(pv, j); break;
    case sprite_entry_textured_quad: built = build_textured(pv, a, j, 4, page); break;
    case sprite_entry_textured_triangle: built = build_textured(pv, a, j, 3, page); break;
    case sprite_entry_sprite:
    case sprite_entry_sprite | keep: built = build_sprite(pv, a, j); break;
    case sprite_entry_draw_env: built = build_draw_env(pv, j); break;
    default: break;
  }
  if (!built) return false;

  // The draw mode after the primitive (linked first, so drawn before it);
  // the keep-mode kinds have none.
  switch (kind) {
    // These records have no page word either, so the blend rate has to reach the GPU through a
    // draw mode.
    case sprite_entry_tile:
    case sprite_entry_line:
    case sprite_entry_shaded_quad: link_draw_mode(pv, sc.rec, sc.window, dither, rate, node); break;
    case sprite_entry_sprite: link_draw_mode(pv, sc.rec, sc.window, dither, rate + page, node); break;
    case sprite_entry_textured_quad:
    case sprite_entry_textured_triangle:
      // Textured polygons carry page and rate in their own page word; only dithering, which that
      // word cannot express, needs a draw mode.
      if (dither) link_draw_mode(pv, sc.rec, sc.window, 1, 0, node);
      break;
    default: break;
  }
  return true;
}

// Sets the scratchpad words of the sprite routine: the ordering table and
// the next free record of each pool.
void store_sprite_cursors(const packet_view& pv) {
  // The order is that of the guest's words: entry i goes to the word at 4 + 4 * i, so the tile
  // pool (i = 4) is at byte 20.
  static constexpr const render_pool* k_order[] = {&pool_poly_gt4, &pool_poly_g4, &pool_poly_gt3,
                                                   &pool_line_g,   &pool_tile,    &pool_draw_mode,
                                                   &pool_sprt,     &pool_draw_env};
  const guest_addr at = game_addr(game::sprite_ot_word);
  guest_write32(at, pv.base + packet_ot_offset);
  // Written once, before anything is linked, so the words show the pools as they were on entry and
  // do not advance with the links.
  for (u32 i = 0; i < 8; ++i) guest_write32(at + 4 + 4 * i, pv.next_or_end(*k_order[i]));
}

// Step 3 of the sprite routine: true when the frame is a fill frame.
bool full_screen_fill(packet_view& pv, const render_data_addrs& a, u8* rec) {
  using F = fill_request_layout;
  using L = tile_layout;
  u8* req = guest_span(a.fill_request, F::size);
  if (!req) return false;
  const i32 frames = static_cast<i32>(klvr::load_le32(req + F::frames));
  // Any other value fills, a negative one too.
  if (frames == 0) return false;
  // With no free tile nothing is drawn and the frame count stays, but the result is still true, so
  // the sprites are skipped on this call as well.
  if (pv.has_room(pool_tile)) {
    // Length and code stay as the pool's record holds them.
    std::memcpy(rec, pv.host_of(pv.next(pool_tile)), pool_tile.size);
    set_semi_trans(rec, 0);
    rec[L::colour] = req[F::r];
    rec[L::colour + 1] = req[F::g];
    rec[L::colour + 2] = req[F::b];
    put16(rec, L::x, 0);
    put16(rec, L::y, 0);
    put16(rec, L::w, 256);
    put16(rec, L::h, 240);
    pv.link(pool_tile, rec, 0);
    // A count of 3 fills on three calls; on the fourth the sprites are converted again.
    klvr::store_le32(req + F::frames, static_cast<u32>(frames) - 1u);  // the guest's count, wrapping
  }
  return true;
}

// ---- Tile layers ----------------------------------------------------------------

// What the tile-layer routine keeps across its layers.
struct tile_job {
  packet_view& pv;
  guest_addr clut_words;
  u8* spr;  // the 16 x 16 sprite record, built in place
  const u8* window;
  i32 ox, oy;  // screen offset
};

// The three tables of one layer.
struct layer_tables {
  // Taken from guest memory unchecked; link_cell checks the single byte it reads from each.
  guest_addr pages, positions, colours;
};

// Links the sprite of cell value `tile` at (x, y); a cell whose table
// entries or colour word lie outside guest memory is passed over.
void link_cell(tile_job& t, const layer_tables& tb, u32 tile, u32 flags, u32 first, i32 x, i32 y) {
  using L = sprt16_layout;
  const u8* pg = guest_span(tb.pages + tile, 1);
  const u8* ps = guest_span(tb.positions + tile, 1);
  const u8* ci = guest_span(tb.colours + tile, 1);
  u16 clut = 0;
  // The second bank adds 256 to the colour byte: colour 5 becomes index 261, the halfword at
  // clut_words + 522.
  if (!pg || !ps || !ci ||
      !clut_word(t.clut_words, *ci + ((flags & tile_flag_second_bank) ? 256u : 0u), clut))
    return;
  put16(t.spr, L::x, x);
  put16(t.spr, L::y, y);
  // The position byte holds the row in its high half and the column in its low half: 0x37 gives u
  // = 7 * 16 = 112 and v = 0x30 = 48.
  t.spr[L::u] = static_cast<u8>((*ps & 15) * 16);
  t.spr[L::v] = static_cast<u8>(*ps & 0xF0);
  put16(t.spr, L::clut, clut);
  // The page picks the node, first + page, where render_layer puts the matching draw mode; sprites
  // carry no page of their own.
  t.pv.link(pool_sprt16, t.spr, first + *pg);
}

// One layer: its 16 x 17 cells on screen, then a draw mode at each of its
// 24 nodes.
void render_layer(tile_job& t, u8* layer) {
  using T = tile_layer_layout;
  const i32 delay = static_cast<i32>(klvr::load_le32(layer + T::delay));
  // The countdown runs even while the layer is switched off, because the on flag is tested after
  // it.
  if (delay != 0) {
    klvr::store_le32(layer + T::delay, static_cast<u32>(delay) - 1u);  // the guest's count, wrapping
    return;
  }
  const u32 flags = klvr::load_le32(layer + T::flags);
  if (!(flags & tile_flag_on)) return;
  const u8* tables = guest_span(klvr::load_le32(layer + T::tables), tile_tables_layout::size);
  if (!tables) return;
  const guest_addr map = klvr::load_le32(layer + T::map);
  const layer_tables tb{klvr::load_le32(tables + tile_tables_layout::pages),
                        klvr::load_le32(tables + tile_tables_layout::positions),
                        klvr::load_le32(tables + tile_tables_layout::colours)};
  const bool wrap = (flags & tile_flag_wrap) != 0;
  // Without semi-transparency the rate bits are ignored and the draw modes carry rate 0.
  const u32 rate = (flags & tile_flag_semi_trans) ? (flags & tile_flag_rate) : 0;
  // Turned from blocks into cells in 64 bits, so a large guest value cannot overflow.
  const i64 width = static_cast<i64>(static_cast<i32>(klvr::load_le32(layer + T::width))) * 16;
  const i64 height = static_cast<i64>(static_cast<i32>(klvr::load_le32(layer + T::height))) * 16;
  const i32 sx = s16_at(layer, T::scroll_x), sy = s16_at(layer, T::scroll_y);
  const u32 first = klvr::load_le16(layer + T::first_node);
  // The arithmetic shift rounds down, so negative scrolls work too: sx = -20 gives c0 = -2 and sx
  // & 15 = 12, and column 0 (j = 2) lands at ox - 12 + 32 = ox + 20. With wrap, c0 becomes 14.
  const i32 c0 = wrap ? (sx >> 4) & 15 : sx >> 4;
  const i32 r0 = wrap ? (sy >> 4) & 15 : sy >> 4;
  // Set in both cases, since the same record served the layer before.
  set_semi_trans(t.spr, (flags & tile_flag_semi_trans) ? 1 : 0);
  set_shade_tex(t.spr, 1);
  // 16 rows cover 256 lines, enough for a 240-line screen shifted by up to 15; a 256-pixel width
  // with the same shift needs the 17th column below.
  for (i32 i = 0; i < 16; ++i) {
    const i32 row = wrap ? (r0 + i) & 15 : r0 + i;
    // Rows above the map are skipped, since later ones may be inside it, while a row past the end
    // stops the loop. With wrap, row is at most 15, so a height of one block or more never stops
    // it.
    if (row < 0) continue;
    if (row >= height) break;
    const i32 y = t.oy - (sy & 15) + 16 * i;
    for (i32 j = 0; j < 17; ++j) {
      const i32 col = wrap ? (c0 + j) & 15 : c0 + j;
      if (col < 0) continue;
      if (col >= width) break;
      const i64 cell = static_cast<i64>(row) * width + col;
      // Keeps the doubled index below within 32 bits.
      if (cell > 0x7FFFFFFF) continue;
      const u8* c = guest_span(map + 2 * static_cast<u32>(cell), 2);
      // An unreadable cell counts as 0, the value of an empty cell.
      const u32 tile = c ? klvr::load_le16(c) : 0;
      if (tile == 0 || !t.pv.has_room(pool_sprt16)) continue;
      link_cell(t, tb, tile, flags, first, t.ox - (sx & 15) + 16 * j, y);
    }
  }
  // A separate buffer, because t.spr must keep its header for the layers still to come.
  u8 mode[draw_mode_layout::size];
  const u32 depth = (flags & tile_flag_8bit) ? 0x80u : 0u;
  // Node first + k gets page word k + 8, so the nodes serve pages 8 to 31. Example: k = 3, rate
  // 0x20 and 8-bit texels give 0xAB. Linked after the cells, each mode is drawn before the sprites
  // of its node.
  for (u32 k = 0; k < 24; ++k) link_draw_mode(t.pv, mode, t.window, 0, rate + k + 8 + depth, first + k);
}

}  // namespace

render_data_addrs render_data() {
  // Positional: the order must match the fields of render_data_addrs.
  return {game_addr(game::sprite_entries),  game_addr(game::packet_buffer_ptr),
          game_addr(game::render_counters), game_addr(game::clut_words),
          game_addr(game::restricted_mode), game_addr(game::screen_x),
          game_addr(game::screen_y),        game_addr(game::fill_request),
          game_addr(game::tile_layers),     game_addr(game::tile_layer_17)};
}

// A zeroed entry has kind sprite_entry_none, which render_sprite_entries skips.
void clear_sprite_entries() {
  if (u8* p = guest_span(render_data().sprite_entries, sprite_entry_count * sprite_entry_size))
    std::memset(p, 0, sprite_entry_count * sprite_entry_size);
}

void render_sprite_entries(u32 hook_record) {
  const render_data_addrs a = render_data();
  // Runs before the buffer checks, so the capture happens even when nothing is rendered; the
  // matching check at the end is not reached on a fill frame or after a failed open.
  if (const text_capture_service* text = installed_text_capture_service())
    text->corner_message_capture(hook_record);
  packet_view pv;
  const u8* entries = guest_span(a.sprite_entries, sprite_entry_count * sprite_entry_size);
  if (!entries || !pv.open(a, "render_sprite_entries")) return;
  store_sprite_cursors(pv);
  store_window(game_addr(game::sprite_window));
  const sprite_scratch sc{guest_ptr(game_addr(game::sprite_record)),
                          guest_ptr(game_addr(game::sprite_window))};
  // The cursors and the window are already stored at this point, so a fill frame updates them too.
  if (full_screen_fill(pv, a, sc.rec)) return;

  const bool restricted = guest_read32(a.restricted_mode) != 0;
  // Only the low halfword counts, taken as signed.
  const i32 ox = static_cast<i16>(guest_read32(a.screen_x));
  const i32 oy = static_cast<i16>(guest_read32(a.screen_y));
  u32 prev = 0;
  // Within one node a later entry is drawn before an earlier one, so entry 0 ends up on top.
  for (u32 i = 0; i < sprite_entry_count; ++i) {
    const u8* e = entries + i * sprite_entry_size;
    const u32 kind = e[E::kind];
    const u32 flags = klvr::load_le16(e + E::flags);
    const i32 x0 = s16_at(e, E::x_of(0)), y0 = s16_at(e, E::y_of(0));
    if (kind == sprite_entry_none || (flags & sprite_flag_hidden) ||
        (restricted && !(flags & sprite_flag_fixed)))
      continue;
    // Tests corner 0 as stored, before the screen offset is added; -512 and 512 themselves still
    // pass.
    if (x0 < -512 || x0 > 512 || y0 < -512 || y0 > 512) continue;
    // Entries passed over leave prev alone: after a kind 17, a hidden entry and then a dithered
    // tile, the tile still sees prev = 1.
    if (convert_entry(pv, a, sc, e, prev, ox, oy)) prev = (kind & sprite_entry_keep_mode) ? 1 : 0;
  }
  if (const text_capture_service* text = installed_text_capture_service())
    text->corner_message_check(hook_record);
}

void render_tile_layer() {
  const render_data_addrs a = render_data();
  packet_view pv;
  u8* layers = guest_span(a.tile_layers, tile_layer_count * tile_layer_record_size);
  if (!layers || !pv.open(a, "render_tile_layer")) return;
  // As in the sprite routine, these three words hold the state on entry and are not moved on by
  // the links.
  guest_write32(game_addr(game::tile_ot_word), pv.base + packet_ot_offset);
  guest_write32(game_addr(game::tile_next_sprt16), pv.next_or_end(pool_sprt16));
  guest_write32(game_addr(game::tile_next_draw_mode), pv.next_or_end(pool_draw_mode));
  store_window(game_addr(game::tile_window));
  tile_job t{pv,
             a.clut_words,
             guest_ptr(game_addr(game::tile_sprite)),
             guest_ptr(game_addr(game::tile_window)),
             static_cast<i16>(guest_read32(a.screen_x)),
             static_cast<i16>(guest_read32(a.screen_y))};
  // The record is prepared once for the 17 layers: a cell changes only its position, texel and
  // colour word, and the colour bytes stay zero, with shading switched off for each layer.
  std::memset(t.spr, 0, pool_sprt16.size);
  header(t.spr, 3, prim_sprt16);
  // The 17th record first, then the 16 in order.
  for (u32 n = 0; n < tile_layer_count; ++n)
    render_layer(t, layers + (n == 0 ? tile_layer_count - 1 : n - 1) * tile_layer_record_size);
}

// Hooks: run the routine, then return to the guest caller.
int hook_clear_sprite_entries() {
  clear_sprite_entries();
  // Continues at the return address of the guest's call, so the body of the guest's routine is not
  // run.
  mips_cpu.pc = mips_cpu.gpr[MIPS_RA];
  return 1;
}
int hook_render_sprite_entries() {
  // A0 holds the first argument of the guest's call and is read before pc is changed.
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
