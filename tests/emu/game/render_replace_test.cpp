// The native sprite-list and tile-layer routines: records, counters and
// node order in the game's packet buffer, the skip rules, full pools and
// nodes past the table, the fill frames and the tile-layer rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "emu/cpu_fixture.h"
#include "emu/game/render_replace.h"
#include "emu/game/text_capture_recorder.h"
#include "emu/gpu/gpu_prim.h"
#include "support/stdout_capture.h"

namespace {

// Drives the sprite-list and tile-layer routines against a hand-built guest machine and reads back
// what they wrote. A test calls fresh(), fills sprite entries or a layer record in guest memory,
// runs one routine, then follows an ordering-table node's links to the records and compares their
// bytes and the pool counters. The state is shared guest memory at the four fixed addresses below,
// so each scenario has to start from fresh(), while new_frame() alone moves to the next frame and
// keeps entries, layers and request words. Helpers that set single fields must come after
// make_entry or make_layer, which overwrite them.
constexpr guest_addr k_packet = 0x08C00000u;
constexpr guest_addr k_env_src = 0x08BF0000u;
constexpr guest_addr k_map = 0x08BE0000u;
constexpr guest_addr k_tables = 0x08BD0000u;

void put16_le(u8* p, i32 v) { klvr::store_le16(p, static_cast<u16>(v)); }
void w16(guest_addr a, i32 v) { guest_write16(a, static_cast<u16>(v)); }
using xy_pair = std::pair<i16, i16>;
// A node takes 12 bytes and its first word is the link, so node 3 lies 36 bytes into the table.
// Nothing checks n: 512 gives the address just past the table.
guest_addr node_addr(u32 n) { return k_packet + packet_ot_offset + 12 * n; }
u32 counter(const render_pool& p) { return guest_read32(render_data().counters + 4 * p.counter); }
void set_counter(const render_pool& p, u32 v) { guest_write32(render_data().counters + 4 * p.counter, v); }

// A fresh frame: empty ordering table and counters, the buffer pointer.
void new_frame() {
  const render_data_addrs a = render_data();
  guest_write32(a.packet_buffer_ptr, k_packet);
  for (u32 i = 0; i < 9; ++i) guest_write32(a.counters + 4 * i, 0);
  // Links ascend, and the last node gets the end mark 0xFFFFFFFF. An empty node therefore points
  // straight at its successor, which is how node_list recognises it.
  for (u32 n = 0; n < ordering_table_nodes; ++n)
    guest_write32(node_addr(n), n + 1 < ordering_table_nodes ? node_addr(n + 1) : 0xFFFFFFFFu);
}

void fresh() {
  fresh_cpu();
  is_jp_edition = 0;
  const render_data_addrs a = render_data();
  // Clears the records of the previous scenario, so a byte found in a pool later was written by
  // the routine under test or by the test itself.
  std::memset(guest_ptr(k_packet), 0, packet_buffer_size);
  clear_sprite_entries();
  // Each colour word names its own index: entry colour 5 must come out as 0x7005, tile colour 0x25
  // as 0x7025. The 512 words cover two banks of 256, the second reached by layer flag 0x200.
  for (u32 i = 0; i < 512; ++i) w16(a.clut_words + 2 * i, static_cast<i32>(0x7000 + i));
  guest_write32(a.screen_x, 0);
  guest_write32(a.screen_y, 0);
  guest_write32(a.restricted_mode, 0);
  for (u32 i = 0; i < 4; ++i) guest_write32(a.fill_request + 4 * i, 0);
  std::memset(guest_ptr(a.tile_layers), 0, tile_layer_count * tile_layer_record_size);
  // Besides emptying the record, the first call installs the recorder in front of the current
  // capture table, so it has to come before the first render call.
  text_capture_log().clear();
  new_frame();
}

// The records linked to node n, in drawing order.
std::vector<guest_addr> node_list(u32 n) {
  std::vector<guest_addr> out;
  guest_addr a = guest_read32(node_addr(n));
  // The walk ends at the end mark or at the next node, which means the node has no more records.
  // The 4096 limit keeps a list that loops from hanging the test.
  while (a != 0xFFFFFFFFu && a != node_addr(n + 1) && out.size() < 4096) {
    out.push_back(a);
    a = guest_read32(a);
  }
  return out;
}
std::vector<u32> node_kinds(u32 n) {
  std::vector<u32> k;
  // Byte 11 holds the kind in its low six bits. Masking drops bits 0x40 and 0x80, so a line with
  // code 9 | 0xC0 still counts as kind 9.
  for (guest_addr a : node_list(n)) k.push_back(guest_read8(a + 11) & 0x3F);
  return k;
}

guest_addr entry(u32 i) { return render_data().sprite_entries + sprite_entry_size * i; }

// An entry with colours c*10+{1,2,3}, points (10c+1, 10c+2), uv (c+1, c+2).
void make_entry(u32 i, u32 kind, u32 flags, u32 node = 3) {
  // Corner c starts at 8 + 12c: three colour bytes, then x at +4, y at +6, u at +8 and v at +9.
  // The corner loop skips bytes +3, +10 and +11, and the kind and the four 16-bit fields below go
  // into those gaps: 18, 30, 42 and 54 are each +10 of one corner.
  const guest_addr e = entry(i);
  for (u32 c = 0; c < 4; ++c) {
    const guest_addr base = e + 8 + 12 * c;
    for (u32 k = 0; k < 3; ++k) guest_write8(base + k, static_cast<u8>(10 * c + k + 1));
    w16(base + 4, static_cast<i32>(10 * c + 1));
    w16(base + 6, static_cast<i32>(10 * c + 2));
    guest_write8(base + 8, static_cast<u8>(c + 1));
    guest_write8(base + 9, static_cast<u8>(c + 2));
  }
  guest_write8(e + 11, static_cast<u8>(kind));
  w16(e + 18, 5);     // colour index
  w16(e + 30, 0x13);  // texture page
  w16(e + 42, static_cast<i32>(node));
  w16(e + 54, static_cast<i32>(flags));
}

// The mask keeps bits 0 to 8 and bit 11. Bit 9 is left out because mode_dtd reads it separately.
u32 mode_tpage(guest_addr rec) { return guest_read32(rec + 8) & 0x9FF; }
u32 mode_dtd(guest_addr rec) { return (guest_read32(rec + 8) >> 9) & 1; }

struct entry_case {
  const char* name;
  u32 kind, flags;
  std::vector<u32> kinds;  // node 3 in drawing order
  u32 code;                // of the primitive
  u32 len;
  u32 mode_tpage;  // of the trailing (step e) draw mode, if any
  u32 mode_dtd;
};

TEST(RenderSpriteEntries, EachKindAndFlags) {
  // Flags combine per row. 0x421 is 0x400 (a second draw mode, and dtd 1), 0x20 (rate, seen in the
  // draw mode) and 0x1 (code bit 0x40). Flag 0x4 sets code bit 0x80. Textured quads and triangles
  // get no draw mode without 0x400, and a sprite adds its texture page: 0x60 + 0x13 = 0x73.
  const entry_case cases[] = {
      {"tile", 1, 0, {12, 11}, 11, 3, 0, 0},
      {"tile semi, own mode", 1, 0x421, {12, 11, 12}, 11 | 0x40, 3, 0x20, 1},
      {"shaded line semi shaded", 2, 0x5, {12, 9}, 9 | 0xC0, 4, 0, 0},
      {"shaded quad rate 0x40", 3, 0x40, {12, 6}, 6, 8, 0x40, 0},
      {"textured quad", 4, 0x4, {5}, 5 | 0x80, 12, 0, 0},
      {"textured quad own mode", 4, 0x400, {12, 5, 12}, 5, 12, 0, 1},
      {"textured triangle semi", 5, 0x21, {4}, 4 | 0x40, 9, 0, 0},
      {"sprite", 6, 0x60, {12, 1}, 1, 4, 0x60 + 0x13, 0},
      {"sprite own mode shaded", 6, 0x404, {12, 1, 12}, 1 | 0x80, 4, 0x13, 1},
  };
  for (const entry_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    make_entry(0, c.kind, c.flags);
    render_sprite_entries(0);
    ASSERT_EQ(node_kinds(3), c.kinds);
    const std::vector<guest_addr> l = node_list(3);
    // The primitive is second in the list when a draw mode precedes it, and first for the textured
    // polygons that have none.
    const guest_addr prim = l[c.kinds[0] == 12 ? 1 : 0];
    EXPECT_EQ(guest_read8(prim + 11), c.code);
    EXPECT_EQ(guest_read32(prim + 4), c.len);
    if (c.kinds.front() == 12) {
      EXPECT_EQ(mode_tpage(l[0]), c.mode_tpage);
      EXPECT_EQ(mode_dtd(l[0]), c.mode_dtd);
      EXPECT_EQ(guest_read32(l[0] + 12), 0xE2000000u) << "window {0, 0, 255, 255}";
    }
    // A record linked later is drawn earlier, so the leading draw mode, linked first, is the last
    // of the three in the list.
    if (c.kinds.size() == 3) {
      EXPECT_EQ(guest_read32(l[2] + 8), 0x0C000000u) << "leading mode: tpage 0, dtd 0";
    }
    // The pool counter must match the draw modes linked, so a record taken from the pool but never
    // linked would show up here.
    u32 modes = 0;
    for (u32 k : c.kinds) modes += k == 12;
    EXPECT_EQ(counter(pool_draw_mode), modes);
  }
}

TEST(RenderSpriteEntries, RecordBytesFollowTheEntry) {
  fresh();
  guest_write32(render_data().screen_x, 100);
  guest_write32(render_data().screen_y, 0x10000 + 50);  // used as 16 bits
  // Entry k - 1 gets kind k and node k, so each record can be found through a node of its own.
  for (u32 k = 1; k <= 6; ++k) make_entry(k - 1, k, 0, k);
  // A tile takes its size from the bytes that hold corner 0's u and v in the textured kinds. A
  // sprite needs those for its texture position, so its size sits in corner 1's pair at 28 and 29.
  guest_write8(entry(0) + 16, 33);  // tile width, height
  guest_write8(entry(0) + 17, 44);
  guest_write8(entry(5) + 28, 24);  // sprite width, height
  guest_write8(entry(5) + 29, 32);
  render_sprite_entries(0);
  // Index 1 steps over the draw mode in front of the untextured kinds and the sprite. The textured
  // polygons below have none and use index 0.
  const guest_addr tile = node_list(1)[1], line = node_list(2)[1], g4 = node_list(3)[1];
  const guest_addr gt4 = node_list(4)[0], gt3 = node_list(5)[0], spr = node_list(6)[1];
  EXPECT_EQ(tile, k_packet + pool_tile.offset);
  EXPECT_EQ(spr, k_packet + pool_sprt.offset);
  auto xy = [](guest_addr a) {
    return (xy_pair(static_cast<i16>(guest_read16(a)), static_cast<i16>(guest_read16(a + 2))));
  };
  auto rgb = [](guest_addr a) { return guest_read32(a) & 0xFFFFFF; };
  EXPECT_EQ(rgb(tile + 8), 0x030201u);
  // Corner 0 is (1, 2) and the screen offset (100, 50). A y of 52 also shows that the upper half
  // of the screen_y word was dropped.
  EXPECT_EQ(xy(tile + 12), (xy_pair(101, 52)));
  EXPECT_EQ(xy(tile + 16), (xy_pair(33, 44)));
  EXPECT_EQ(rgb(line + 16), 0x0D0C0Bu);
  EXPECT_EQ(xy(line + 20), (xy_pair(111, 62)));
  // Corner 3 has colours 31, 32 and 33, which read as a little-endian word give 0x21201F. Its
  // point (31, 32) becomes (131, 82) on the next line.
  EXPECT_EQ(rgb(g4 + 32), 0x21201Fu);
  EXPECT_EQ(xy(g4 + 36), (xy_pair(131, 82)));
  for (guest_addr t : {gt4, gt3}) {
    EXPECT_EQ(guest_read16(t + 18), 0x7005) << "colour-table word of index 5";
    EXPECT_EQ(guest_read16(t + 30), 0x13);
    EXPECT_EQ(xy(t + 24), (xy_pair(111, 62)));
    // Corner 2 has u 3 and v 4, with u in the low byte.
    EXPECT_EQ(guest_read16(t + 40), 0x0403) << "u2 v2";
  }
  EXPECT_EQ(xy(gt4 + 48), (xy_pair(131, 82)));
  EXPECT_EQ(guest_read16(gt4 + 52), 0x0504);
  EXPECT_EQ(guest_read16(spr + 16), 0x0201);
  EXPECT_EQ(guest_read16(spr + 18), 0x7005);
  EXPECT_EQ(xy(spr + 20), (xy_pair(24, 32)));
  // Pool counters and the scratchpad cursors of the routine.
  for (const render_pool* p :
       {&pool_tile, &pool_line_g, &pool_poly_g4, &pool_poly_gt4, &pool_poly_gt3, &pool_sprt})
    EXPECT_EQ(counter(*p), 1u);
  // One draw mode each for the tile, line, shaded quad and sprite; the two textured polygons add
  // none.
  EXPECT_EQ(counter(pool_draw_mode), 4u);
  // These words hold the start of the table and of the pools, not the next free record: the
  // draw-mode one still equals the pool's offset after four records were taken.
  EXPECT_EQ(guest_read32(0x10000), k_packet + packet_ot_offset);
  EXPECT_EQ(guest_read32(0x10004), k_packet + pool_poly_gt4.offset);
  EXPECT_EQ(guest_read32(0x10018), k_packet + pool_draw_mode.offset);
}

// The leading draw mode is left out after an entry of a continuing kind;
// a continuing kind itself links no trailing draw mode.
TEST(RenderSpriteEntries, ContinuingKinds) {
  fresh();
  make_entry(0, 17, 0x400);
  make_entry(1, 1, 0x400);
  render_sprite_entries(0);
  // Kind 17 draws the same tile code as kind 1. Its own leading mode and the second tile's
  // trailing mode remain; the two between the tiles are gone, compared with the six records below.
  EXPECT_EQ(node_kinds(3), (std::vector<u32>{12, 11, 11, 12}));
  fresh();
  make_entry(0, 1, 0x400);
  make_entry(1, 1, 0x400);
  render_sprite_entries(0);
  EXPECT_EQ(node_kinds(3), (std::vector<u32>{12, 11, 12, 12, 11, 12}));
}

TEST(RenderSpriteEntries, DrawEnvironmentEntry) {
  struct row {
    const char* name;
    u32 flags;
    i16 clip_x, ofs_x, clip_w;
  };
  // The buffer's environment has clip x 1 but offset x 256, so the rows tell the sources apart.
  // Flag 0x1000 puts 256 in both x fields and keeps the entry's width 7, while 0x800 takes clip x
  // 1 and width 250 from the buffer's clip.
  const row rows[] = {
      {"copied as it is", 0, 5, 6, 7},
      {"x from the buffer's environment", 0x1000, 256, 256, 7},
      {"rebuilt from the buffer's environment", 0x800, 1, 256, 250},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    u8* src = guest_ptr(k_env_src);
    std::memset(src, 0, 40);
    put16_le(src + 12, 5), put16_le(src + 16, 7), put16_le(src + 20, 6);
    src[11] = 16;
    // The packet buffer's draw environment at +4: clip (1, 2, 250, 240),
    // offset (256, 0), isbg 1.
    u8* env = guest_ptr(k_packet + 4);
    put16_le(env, 1), put16_le(env + 2, 2), put16_le(env + 4, 250), put16_le(env + 6, 240),
        put16_le(env + 8, 256);
    // Set so that the rebuilt row can fail: a plain copy of the buffer's environment would carry
    // this 1 into byte 36 of the record, which must be 0.
    env[24] = 1;
    make_entry(0, 7, r.flags);
    // For kind 7 the word at 20 is a guest pointer to the source record. It overwrites corner 1's
    // colour bytes, so it must be stored after make_entry.
    guest_write32(entry(0) + 20, k_env_src);
    render_sprite_entries(0);
    ASSERT_EQ(node_list(3).size(), 1u);
    const guest_addr rec = node_list(3)[0];
    EXPECT_EQ(rec, k_packet + pool_draw_env.offset);
    EXPECT_EQ(static_cast<i16>(guest_read16(rec + 12)), r.clip_x);
    EXPECT_EQ(static_cast<i16>(guest_read16(rec + 16)), r.clip_w);
    EXPECT_EQ(static_cast<i16>(guest_read16(rec + 20)), r.ofs_x);
    EXPECT_EQ(guest_read8(rec + 36), 0) << "isbg";
    EXPECT_EQ(counter(pool_draw_env), 1u);
    EXPECT_EQ(guest_read16(k_env_src + 12), 5) << "the game's record is left alone";
  }
  fresh();
  make_entry(0, 7, 0);
  guest_write32(entry(0) + 20, 0x12345678u);  // outside guest memory
  render_sprite_entries(0);
  // A source pointer that does not resolve drops the entry without linking a record.
  EXPECT_TRUE(node_list(3).empty());
}

TEST(RenderSpriteEntries, SkipRules) {
  struct row {
    const char* name;
    i32 x0, y0;
    u32 flags;
    bool restricted, drawn;
    i32 screen_x;  // x of the tile record
  };
  // The first four rows probe one limit each: 513 and -513 are skipped, -512 and 512 are still
  // drawn. The last column is the entry's x plus the screen offset 40, so -512 gives -472. Flags
  // 0x80 and 0x2000 leave the offset out, and 0x80 also lets an entry through in restricted mode.
  const row rows[] = {
      {"x0 513", 513, 0, 0, false, false, 0},
      {"x0 -512", -512, 0, 0, false, true, -512 + 40},
      {"y0 -513", 0, -513, 0, false, false, 0},
      {"y0 512", 0, 512, 0, false, true, 40},
      {"hidden", 0, 0, 0x8, false, false, 0},
      {"restricted mode", 0, 0, 0, true, false, 0},
      {"restricted mode, flag 0x80", 0, 0, 0x80, true, true, 0},
      {"screen coordinates 0x2000", 7, 0, 0x2000, false, true, 7},
      {"screen coordinates 0x80", 7, 0, 0x80, false, true, 7},
      {"screen offset added", 7, 0, 0, false, true, 47},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    guest_write32(render_data().screen_x, 40);
    guest_write32(render_data().restricted_mode, r.restricted ? 1 : 0);
    make_entry(0, 1, r.flags);
    // Replaces the point (1, 2) from make_entry. The other corners keep their small values, so the
    // result hangs on corner 0.
    w16(entry(0) + 12, r.x0);
    w16(entry(0) + 14, r.y0);
    render_sprite_entries(0);
    ASSERT_EQ(counter(pool_tile), r.drawn ? 1u : 0u);
    if (r.drawn) {
      EXPECT_EQ(static_cast<i16>(guest_read16(k_packet + pool_tile.offset + 12)), r.screen_x);
    }
  }
}

TEST(RenderSpriteEntries, FullPoolsAndNodesPastTheTable) {
  fresh();
  set_counter(pool_tile, pool_tile.capacity);
  // As a signed number this is -16 and would pass a "less than capacity" test; it has to be
  // compared unsigned to count as full.
  set_counter(pool_sprt, 0xFFFFFFF0u);  // a damaged counter
  make_entry(0, 1, 0x400);
  make_entry(1, 6, 0);
  // 512 is the first number past the table, and 0xFFFF the largest the 16-bit field can hold.
  make_entry(2, 3, 0, 512);  // node past the table
  make_entry(3, 3, 0, 0xFFFF);
  render_sprite_entries(0);
  EXPECT_EQ(node_kinds(3), (std::vector<u32>{12})) << "only the leading draw mode of the 0x400 tile";
  EXPECT_EQ(counter(pool_tile), pool_tile.capacity);
  // An entry with a bad node must not use up a pool record, and the table's end mark must stay as
  // it was.
  EXPECT_EQ(counter(pool_poly_g4), 0u);
  EXPECT_EQ(guest_read32(node_addr(511)), 0xFFFFFFFFu);
  // Full draw-mode pool: the primitive alone.
  fresh();
  set_counter(pool_draw_mode, pool_draw_mode.capacity);
  make_entry(0, 1, 0x400);
  render_sprite_entries(0);
  EXPECT_EQ(node_kinds(3), (std::vector<u32>{11}));
  EXPECT_EQ(counter(pool_draw_mode), pool_draw_mode.capacity);
  // A packet buffer outside guest memory: nothing at all.
  fresh();
  // The buffer's start lies 0x100 bytes below the limit and its end far beyond, so the whole
  // extent has to be checked, not just the first address.
  guest_write32(render_data().packet_buffer_ptr, 0x09300000u - 0x100);
  make_entry(0, 1, 0);
  // The capture must begin before the render call, or the warning goes to the real output and the
  // search below finds nothing.
  test_output::stdout_capture printed;
  render_sprite_entries(0);
  EXPECT_NE(printed.take().find("WARNING: "), std::string::npos);
}

TEST(RenderSpriteEntries, ThreeFillFramesThenEntries) {
  fresh();
  const render_data_addrs a = render_data();
  guest_write32(a.fill_request, 10);
  guest_write32(a.fill_request + 4, 20);
  guest_write32(a.fill_request + 8, 30);
  guest_write32(a.fill_request + 12, 3);
  // The game's pool holds tile records: length 3, code 11 with bit 6 set.
  guest_write32(k_packet + pool_tile.offset + 4, 3);
  // Bit 6 is set on purpose: the fill must clear it, since the code byte is expected back as plain
  // 11 in the colour word.
  guest_write8(k_packet + pool_tile.offset + 11, 11 | 0x40);
  make_entry(0, 3, 0);
  for (u32 f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    // Resets counters and links but leaves the request words and entry 0 alone, so the count runs
    // on and the entry is still there to draw in the fourth frame.
    new_frame();
    text_capture_log().clear();
    render_sprite_entries(0);
    if (f < 3) {
      ASSERT_EQ(node_kinds(0), (std::vector<u32>{11}));
      const guest_addr t = node_list(0)[0];
      // From the top byte down: code 0x0B (11), then 0x1E, 0x14 and 0x0A, which are the requested
      // 30, 20 and 10.
      EXPECT_EQ(guest_read32(t + 8), 0x0B1E140Au);
      EXPECT_EQ(guest_read32(t + 12), 0u);
      EXPECT_EQ(guest_read32(t + 16), 240u << 16 | 256u);
      EXPECT_EQ(guest_read32(t + 4), 3u);
      EXPECT_TRUE(node_list(3).empty());
      // The count goes 3, 2, 1, 0 and the fill is drawn on the way down, so a request of 3 gives
      // exactly three fill frames.
      EXPECT_EQ(guest_read32(a.fill_request + 12), 2 - f);
      EXPECT_EQ(text_capture_log(), std::vector<char>{'c'}) << "no check in a fill frame";
    } else {
      EXPECT_TRUE(node_list(0).empty());
      EXPECT_EQ(node_kinds(3), (std::vector<u32>{12, 6}));
      EXPECT_EQ(text_capture_log(), (std::vector<char>{'c', 'k'}));
    }
  }
}

TEST(RenderSpriteEntries, CornerBoxCapturedBeforeConversion) {
  fresh();
  // Builds what hide_corner_box looks for: kind 3, flags 17, y 208 for corners 0 and 1, y 223 for
  // corners 2 and 3, and x 7 at corner 0. The word stored below must name this same entry, 4.
  make_entry(4, 3, 17);
  for (guest_addr o : {14u, 26u}) w16(entry(4) + o, 208);
  for (guest_addr o : {38u, 50u}) w16(entry(4) + o, 223);
  w16(entry(4) + 12, 7);
  guest_write32(0x091CE614u, 4);
  render_sprite_entries(0);
  // The capture swaps the flags for the hidden flag 8. With node 3 empty as well, this shows that
  // it ran before the entries were turned into records.
  EXPECT_EQ(guest_read16(entry(4) + 54), 8);
  EXPECT_TRUE(node_list(3).empty());
}

// Called twice a frame for as long as the game runs, the stand-in's record
// of the calls stays bounded and keeps the newest.
TEST(RenderSpriteEntries, CallRecordStaysBounded) {
  fresh();
  // Each call notes a 'c' and a 'k', so 4096 calls make 8192 notes, twice the limit. The older
  // half is dropped whenever the record is full, which keeps its size between the two bounds
  // below.
  for (size_t i = 0; i < text_capture_log_max; ++i) render_sprite_entries(0);
  const std::vector<char>& log = text_capture_log();
  EXPECT_LE(log.size(), text_capture_log_max);
  EXPECT_GE(log.size(), text_capture_log_max / 2);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], 'c');
  EXPECT_EQ(log.back(), 'k');
}

TEST(ClearSpriteEntries, ZeroesTheArray) {
  fresh();
  std::memset(guest_ptr(entry(0)), 0xAB, sprite_entry_count * sprite_entry_size);
  // A guard byte just past the last entry; it must survive, or the clear ran too far.
  guest_write8(entry(0) + sprite_entry_count * sprite_entry_size, 0xCD);
  clear_sprite_entries();
  const u8* p = guest_ptr(entry(0));
  EXPECT_TRUE(std::all_of(p, p + sprite_entry_count * sprite_entry_size, [](u8 b) { return b == 0; }));
  EXPECT_EQ(guest_read8(entry(0) + sprite_entry_count * sprite_entry_size), 0xCD);
}

// Tile layers: layer n (16 = the 17th record) with a map of width x height
// units of 16 tiles; tile t has page byte t & 31, position byte t, colour
// index t.
guest_addr layer(u32 n) { return render_data().tile_layers + tile_layer_record_size * n; }
void make_layer(u32 n, u32 flags, i32 sx, i32 sy, u32 first, u32 w = 1, u32 h = 1) {
  const guest_addr L = layer(n);
  guest_write32(L, k_map);
  guest_write32(L + 4, k_tables);
  // The layer points at a block of three pointers: page bytes at 0x100, position bytes at 0x200
  // and colour indices at 0x300, each indexed by tile number.
  guest_write32(k_tables, k_tables + 0x100);
  guest_write32(k_tables + 4, k_tables + 0x200);
  guest_write32(k_tables + 8, k_tables + 0x300);
  for (u32 t = 0; t < 256; ++t) {
    guest_write8(k_tables + 0x100 + t, static_cast<u8>(t & 31));
    guest_write8(k_tables + 0x200 + t, static_cast<u8>(t));
    guest_write8(k_tables + 0x300 + t, static_cast<u8>(t));
  }
  w16(L + 10, sx);
  w16(L + 14, sy);
  w16(L + 24, static_cast<i32>(first));
  guest_write32(L + 28, flags);
  guest_write32(L + 32, w);
  guest_write32(L + 36, h);
  guest_write32(L + 40, 0);
  // Clears the map, 256 two-byte tiles per unit, so set_tile calls must follow make_layer. Tile
  // number 0 draws nothing, which lets a test count just the tiles it placed.
  std::memset(guest_ptr(k_map), 0, 2 * 256 * w * h);
}
void set_tile(u32 row, u32 col, u32 width_tiles, u32 t) {
  // width_tiles is the width of the whole map in tiles, 16 for each unit. A wrong value would put
  // tiles of later rows in the wrong column.
  w16(k_map + 2 * (row * width_tiles + col), static_cast<i32>(t));
}

// The 16 x 16 sprites of a node (draw modes left out).
std::vector<guest_addr> node_sprites(u32 n) {
  std::vector<guest_addr> out;
  for (guest_addr a : node_list(n))
    if ((guest_read8(a + 11) & 0x3F) == 2) out.push_back(a);
  return out;
}
std::pair<i16, i16> sprite_xy(guest_addr a) {
  return {static_cast<i16>(guest_read16(a + 12)), static_cast<i16>(guest_read16(a + 14))};
}

TEST(RenderTileLayer, PageByteGivesNodeAndTexturePage) {
  fresh();
  guest_write32(render_data().screen_x, 8);
  guest_write32(render_data().screen_y, 4);
  make_layer(0, 0x1, 0, 0, 100);
  // Page 5 selects node 100 + 5 = 105 and texture page 8 + 5 = 13. Row 1, column 2 lands at (32,
  // 16) before the screen offset. Position 0x25 splits into u = 5 * 16 = 80 and v = 2 * 16 = 32.
  set_tile(1, 2, 16, 0x25);  // page byte 5, position 0x25, colour 0x25
  render_tile_layer();
  EXPECT_EQ(counter(pool_sprt16), 1u);
  ASSERT_EQ(node_kinds(105), (std::vector<u32>{12, 2}));
  const guest_addr m = node_list(105)[0], s = node_list(105)[1];
  EXPECT_EQ(mode_tpage(m), 13u);
  EXPECT_EQ(sprite_xy(s), (xy_pair(8 + 32, 4 + 16)));
  EXPECT_EQ(guest_read8(s + 16), 5 * 16);
  EXPECT_EQ(guest_read8(s + 17), 0x20);
  EXPECT_EQ(guest_read16(s + 18), 0x7025);
  EXPECT_EQ(guest_read8(s + 11), 2) << "opaque, raw texture";
  EXPECT_EQ(guest_read32(s + 4), 3u);
  // One draw mode for each of 24 pages, on nodes 100 to 123, though just one page has a sprite.
  EXPECT_EQ(counter(pool_draw_mode), 24u);
  for (u32 k = 0; k < 24; ++k) EXPECT_EQ(mode_tpage(node_list(100 + k)[0]), 8 + k);
  EXPECT_EQ(guest_read32(0x10038), k_packet + packet_ot_offset);
}

TEST(RenderTileLayer, FlagsAndScroll) {
  struct row {
    const char* name;
    u32 flags;
    i32 sx;
    u32 w;
    u32 col;  // map column of the tile
    i16 x;    // where it lands
    u16 clut;
    u32 mode_tpage;  // node first + 0
    u8 code;
  };
  // In the wrap row the scroll is 323 and the map 32 columns, 512 pixels, wide: column 0 would lie
  // at -323 and comes round to 189, which is -3 + 16 * 12. In the last two rows rate 0x40 reaches
  // the draw mode together with flag 0x80 and is ignored without it.
  const row rows[] = {
      {"negative scroll", 0x1, -20, 1, 0, 20 /* column 0 at j 2 */, 0x7001, 8, 2},
      {"0x1000 wrap", 0x1001, 16 * 20 + 3, 2, 0, -3 + 16 * 12, 0x7001, 8, 2},
      {"0x200 second bank", 0x201, 0, 1, 3, 48, 0x7101, 8, 2},
      {"0x100 8-bit pages", 0x101, 0, 1, 3, 48, 0x7001, 8 + 0x80, 2},
      {"0x80 semi rate 0x40", 0xC1, 0, 1, 3, 48, 0x7001, 8 + 0x40, 2 | 0x40},
      {"rate without 0x80", 0x41, 0, 1, 3, 48, 0x7001, 8, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    make_layer(16, r.flags, r.sx, 0, 10, r.w);
    // 0x20 & 31 is 0, so the tile is on page 0 and its sprite on the layer's first node, 10.
    set_tile(0, r.col, 16 * r.w, 0x20);  // page 0, position 0x20, colour 0x20
    w16(render_data().clut_words + 2 * 0x20, 0x7001);
    // The same colour index in the second bank gets a different word, so the clut check tells
    // which bank was read.
    w16(render_data().clut_words + 2 * (0x20 + 256), 0x7101);
    render_tile_layer();
    const std::vector<guest_addr> s = node_sprites(10);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(sprite_xy(s[0]).first, r.x);
    EXPECT_EQ(guest_read16(s[0] + 18), r.clut);
    EXPECT_EQ(guest_read8(s[0] + 11), r.code);
    EXPECT_EQ(mode_tpage(node_list(10)[0]), r.mode_tpage);
  }
}

// The fill frame count and a layer's delay are the guest's words: counting
// either down from the lowest value wraps (no overflow that the sanitizer
// build rejects).
TEST(RenderSpriteEntries, CountsDownFromTheLowestValueWrap) {
  fresh();
  const render_data_addrs a = render_data();
  // The lowest signed value is not zero, so it still counts as a pending fill and is stepped down
  // to 0x7FFFFFFF.
  guest_write32(a.fill_request + 12, 0x80000000u);
  guest_write32(k_packet + pool_tile.offset + 4, 3);
  guest_write8(k_packet + pool_tile.offset + 11, 11);
  new_frame();
  render_sprite_entries(0);
  EXPECT_EQ(guest_read32(a.fill_request + 12), 0x7FFFFFFFu);
  fresh();
  make_layer(3, 0x1, 0, 0, 0);
  guest_write32(layer(3) + 40, 0x80000000u);
  new_frame();
  render_tile_layer();
  EXPECT_EQ(guest_read32(layer(3) + 40), 0x7FFFFFFFu);
}

TEST(RenderTileLayer, DelayOrderAndLimits) {
  fresh();
  make_layer(3, 0x1, 0, 0, 0);
  // The delay goes 2, 1, 0 over two frames that draw nothing, and the tile appears in the third.
  guest_write32(layer(3) + 40, 2);
  set_tile(0, 0, 16, 1);
  for (u32 f = 0; f < 3; ++f) {
    new_frame();
    render_tile_layer();
    EXPECT_EQ(counter(pool_sprt16), f == 2 ? 1u : 0u) << "frame " << f + 1;
  }
  EXPECT_EQ(guest_read32(layer(3) + 40), 0u);
  // Without flag 0x1 nothing; nodes past the table link nothing; a full
  // pool takes no more.
  fresh();
  make_layer(0, 0x0, 0, 0, 0);
  set_tile(0, 0, 16, 1);
  render_tile_layer();
  EXPECT_EQ(counter(pool_sprt16) + counter(pool_draw_mode), 0u);
  fresh();
  // Nodes 500 to 511 exist, which leaves room for pages 0 to 11. The tile on page 20 neither links
  // nor uses up a sprite record.
  make_layer(0, 0x1, 0, 0, 500);
  set_tile(0, 0, 16, 20);  // page 20: node 520
  set_tile(0, 1, 16, 2);   // page 2: node 502
  render_tile_layer();
  EXPECT_EQ(counter(pool_sprt16), 1u);
  EXPECT_EQ(counter(pool_draw_mode), 12u) << "pages 0 to 11 only";
  EXPECT_EQ(node_sprites(502).size(), 1u);
  fresh();
  // Leaves room for one sprite, so of the four tiles one is drawn and the counter stops at
  // capacity.
  set_counter(pool_sprt16, pool_sprt16.capacity - 1);
  make_layer(0, 0x1, 0, 0, 0);
  for (u32 c = 0; c < 4; ++c) set_tile(0, c, 16, 1);
  render_tile_layer();
  EXPECT_EQ(counter(pool_sprt16), pool_sprt16.capacity);
  EXPECT_EQ(node_sprites(1).size(), 1u);
  // A map outside guest memory draws nothing.
  fresh();
  make_layer(0, 0x1, 0, 0, 0);
  // Just the first byte of the map is below the limit, so testing the start address alone would
  // not be enough.
  guest_write32(layer(0), 0x09300000u - 1);
  render_tile_layer();
  EXPECT_EQ(counter(pool_sprt16), 0u);
}

}  // namespace
