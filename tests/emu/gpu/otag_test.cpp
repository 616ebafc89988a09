// DrawOTag: the walk, environments and target choice, and the frame copies.
#include "emu/gfx_fixture.h"
#include "support/stdout_capture.h"

namespace {

constexpr guest_addr k_ot = 0x08A80000u;
constexpr guest_addr k_prims = 0x08A81000u;

struct walk_entry {
  u32 kind;
  u8 tag;  // the record's red byte
  clip_rect clip;
  draw_point offset;
  u32 target;
};
std::vector<walk_entry> g_walk;

void record_walk(const u8* rec, const clip_rect& clip, draw_point offset) {
  g_walk.push_back({prim_kind(rec), rec[8], clip, offset, gpu_state.current_target});
}

void clear_otag(guest_addr ot, u32 n) {
  for (u32 i = 0; i < n; ++i) {
    guest_write32(ot + 12 * i, i + 1 == n ? 0xFFFFFFFFu : ot + 12 * (i + 1));
    guest_write32(ot + 12 * i + 4, 0);
    guest_write32(ot + 12 * i + 8, 0);
  }
}
void add_prim(guest_addr node, guest_addr prim) {
  guest_write32(prim, guest_read32(node));
  guest_write32(node, prim);
}
// A record of the kind with the tag in its red byte.
guest_addr put_prim(u32 index, u32 kind, u8 tag, u8 code_bits = 0) {
  guest_addr a = k_prims + 64 * index;
  std::memset(guest_ptr(a), 0, 64);
  guest_write8(a + 8, tag);
  guest_write8(a + 11, static_cast<u8>(kind | code_bits));
  return a;
}

// A 68-byte draw environment.
std::vector<u8> env(i32 cx, i32 cy, i32 cw, i32 ch, i32 ox, i32 oy, u8 isbg = 0, u8 r = 0, u8 g = 0, u8 b = 0,
                    u16 tpage = 0) {
  std::vector<u8> e(68, 0);
  put16(e.data(), 0, cx);
  put16(e.data(), 2, cy);
  put16(e.data(), 4, cw);
  put16(e.data(), 6, ch);
  put16(e.data(), 8, ox);
  put16(e.data(), 10, oy);
  put16(e.data(), 20, tpage);
  e[24] = isbg;
  e[25] = r;
  e[26] = g;
  e[27] = b;
  return e;
}
// The kind-16 record of an environment, written into guest memory.
guest_addr put_env_prim(u32 index, const std::vector<u8>& e) {
  guest_addr a = k_prims + 64 * index;
  std::memset(guest_ptr(a), 0, 64);
  set_draw_env(guest_ptr(a), e.data());
  return a;
}

void set_disp_w(u16 w) {
  u8 d[20] = {};
  put16(d, 4, w);
  put16(d, 6, 240);
  put_disp_env(d);
}

class OtagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_reset();
    g_walk.clear();
    prim_walker* w = otag_walkers();
    for (u32 k : {1u, 2u, 4u, 5u, 6u, 7u, 9u, 11u}) w[k] = record_walk;
    put_draw_env(env(0, 0, 256, 240, 0, 0).data());
    set_disp_w(256);
  }
  void TearDown() override { otag_walkers_reset(); }
  std::vector<u8> tags() const {
    std::vector<u8> t;
    for (auto& e : g_walk) t.push_back(e.tag);
    return t;
  }
};

TEST_F(OtagTest, NodesInOrderAndLastAddedFirst) {
  clear_otag(k_ot, 3);
  add_prim(k_ot, put_prim(0, prim_sprt, 'A'));
  add_prim(k_ot, put_prim(1, prim_tile, 'B'));
  add_prim(k_ot + 24, put_prim(2, prim_poly_gt4, 'C'));
  add_prim(k_ot + 12, put_prim(3, prim_line_g, 'D'));
  put_prim(4, 3, 'X');  // a kind nobody draws, not linked
  add_prim(k_ot + 12, put_prim(5, 13, 'Y'));
  DrawOTag(k_ot);
  EXPECT_EQ(tags(), std::vector<u8>({'B', 'A', 'D', 'C'}));
  EXPECT_EQ(g_walk[0].kind, prim_tile);
  EXPECT_EQ(g_walk[3].kind, prim_poly_gt4);
}

TEST_F(OtagTest, EmptyListChangesNothing) {
  render_target(0)[5] = 77;
  gpu_state.current_target = 1;
  DrawOTag(0xFFFFFFFFu);
  EXPECT_EQ(gpu_state.draw_half, 0u);
  EXPECT_EQ(gpu_state.current_target, 1u);
  EXPECT_EQ(render_target(0)[5], 77);
}

struct env_case {
  const char* name;
  i32 cx, cy, cw, ch, ox, oy;
  u32 target;
  clip_rect clip;
  draw_point offset;
  u32 half = 0;  // of target 2
};

const env_case k_envs[] = {
    {"PlainIsTarget2", 0, 0, 256, 240, 0, 0, 2, {0, 0, 256, 240}, {0, 0}},
    {"OffsetY256IsTarget1", 0, 256, 256, 240, 0, 256, 1, {0, 0, 256, 240}, {0, 0}},
    {"Offset512x448IsTarget3", 512, 448, 64, 64, 512, 448, 3, {0, 0, 64, 64}, {0, 0}},
    {"ClipAndOffsetX64ShiftRight", 64, 0, 256, 240, 64, 0, 2, {64, 0, 320, 240}, {64, 0}},
    {"ClipX64AloneDoesNotShift", 64, 0, 256, 240, 0, 0, 2, {64, 0, 320, 240}, {0, 0}},
    {"ClipFromHalf0ReachesTheRowsEnd", 300, 10, 400, 400, 0, 0, 2, {300, 10, 700, 256}, {0, 0}},
    {"ClipPastTheRowsEndIsCutFromHalf0", 300, 10, 900, 400, 0, 0, 2, {300, 10, 1024, 256}, {0, 0}},
    {"ClipPastTheRowsEndIsCutFromHalf1", 300, 10, 400, 400, 0, 0, 2, {300, 10, 512, 256}, {0, 0}, 1},
    {"NegativeClipIsEmpty", 100, 100, -50, -20, 0, 0, 2, {100, 100, 100, 100}, {0, 0}},
};

TEST_F(OtagTest, ApplyDrawEnvChoosesTargetClipAndOffset) {
  for (const env_case& c : k_envs) {
    SCOPED_TRACE(c.name);
    gpu_state.draw_half = c.half;
    u8 rec[40] = {};
    set_draw_env(rec, env(c.cx, c.cy, c.cw, c.ch, c.ox, c.oy).data());
    clip_rect r{};
    apply_draw_env(rec, r);
    EXPECT_EQ(gpu_state.current_target, c.target);
    EXPECT_EQ(std::vector<i32>({r.x0, r.y0, r.x1, r.y1}),
              std::vector<i32>({c.clip.x0, c.clip.y0, c.clip.x1, c.clip.y1}));
    EXPECT_EQ(gpu_state.draw_offset.x, c.offset.x);
    EXPECT_EQ(std::memcmp(draw_env_prim(), rec, 40), 0);
  }
}

TEST_F(OtagTest, WalkEnvironmentsSwitchTargetClipAndOffset) {
  clear_otag(k_ot, 1);
  // Drawn in the order: A (first env), env to target 1, B, env to target 3, C.
  guest_addr c = put_prim(0, prim_sprt, 'C');
  guest_addr e3 = put_env_prim(1, env(512, 448, 32, 16, 512, 448));
  guest_addr b = put_prim(2, prim_sprt16, 'B');
  guest_addr e1 = put_env_prim(3, env(64, 300, 100, 50, 64, 256, 1, 255, 0, 0));
  guest_addr a = put_prim(4, prim_sprt, 'A');
  for (guest_addr p : {c, e3, b, e1, a}) add_prim(k_ot, p);
  put_draw_env(env(64, 0, 256, 240, 64, 0).data());
  DrawOTag(k_ot);
  ASSERT_EQ(g_walk.size(), 3u);
  EXPECT_EQ(g_walk[0].target, 2u);
  EXPECT_EQ(g_walk[0].offset.x, 64);
  EXPECT_EQ(g_walk[0].clip.x0, 64);
  EXPECT_EQ(g_walk[1].target, 1u);
  EXPECT_EQ(std::vector<i32>({g_walk[1].clip.x0, g_walk[1].clip.y0, g_walk[1].clip.x1, g_walk[1].clip.y1}),
            std::vector<i32>({64, 44, 164, 94}));
  EXPECT_EQ(g_walk[1].offset.x, 64);
  EXPECT_EQ(render_target(1)[44 * 1024 + 64], 0x001F);  // background fill in target 1
  EXPECT_EQ(render_target(1)[43 * 1024 + 64], 0);
  EXPECT_EQ(g_walk[2].target, 3u);
  EXPECT_EQ(g_walk[2].clip.x1, 32);
  EXPECT_EQ(g_walk[2].offset.x, 0);
  EXPECT_EQ(gpu_state.current_target, 0u);
  // The next frame starts from the last environment applied.
  g_walk.clear();
  DrawOTag(k_ot + 0);
  EXPECT_EQ(g_walk[0].target, 3u);
}

TEST_F(OtagTest, DrawModeSetsTexturePage) {
  clear_otag(k_ot, 1);
  guest_addr m = put_prim(0, prim_draw_mode, 0);
  guest_write32(m + 8, 0x0C000234u);
  add_prim(k_ot, m);
  DrawOTag(k_ot);
  EXPECT_EQ(gpu_state.cur_tpage, 0x0C000234u);
}

TEST_F(OtagTest, ScreenshotCopiesPreviousFrameWithBit15) {
  u16* half = render_target(2);  // gpu_state.draw_half 0: the previous frame
  for (i32 y = 0; y < 240; ++y)
    for (i32 x = 0; x < 256; ++x) half[y * 1024 + x] = static_cast<u16>((x + y) & 0x7FFF);
  half[2 * 1024 + 3] = 0x8005;
  gpu_state.screenshot_request = {1, 320, 100};
  clear_otag(k_ot, 1);
  DrawOTag(k_ot);
  EXPECT_EQ(gpu_state.screenshot_request.pending, 0u);
  EXPECT_EQ(*vram_pixel_ptr(320, 100), 0x8000);
  EXPECT_EQ(*vram_pixel_ptr(320 + 255, 100 + 239), 0x8000 | (255 + 239));
  EXPECT_EQ(*vram_pixel_ptr(323, 102), 0x8005);
  EXPECT_EQ(*vram_pixel_ptr(319, 100), 0);
  EXPECT_EQ(*vram_pixel_ptr(320 + 256, 100), 0);
  EXPECT_EQ(*vram_pixel_ptr(320, 100 + 240), 0);
}

TEST_F(OtagTest, ScreenshotAt0x256ClearsTarget1Only) {
  render_target(1)[255 * 1024 + 255] = 9;
  render_target(1)[255 * 1024 + 256] = 9;
  render_target(2)[0] = 0x1234;
  gpu_state.screenshot_request = {1, 0, 256};
  clear_otag(k_ot, 1);
  DrawOTag(k_ot);
  EXPECT_EQ(render_target(1)[255 * 1024 + 255], 0);
  EXPECT_EQ(render_target(1)[255 * 1024 + 256], 9);
  EXPECT_EQ(*vram_pixel_ptr(0, 256), 0);
}

TEST_F(OtagTest, ScreenshotNearVramEndStaysInside) {
  const u32 guard = vram_addr() + vram_bytes;
  guest_write32(guard, 0xCAFEF00Du);
  for (i32 x = 0; x < 256; ++x) render_target(2)[x] = 1;
  gpu_state.screenshot_request = {1, 900, 500};
  clear_otag(k_ot, 1);
  DrawOTag(k_ot);
  EXPECT_EQ(*vram_pixel_ptr(900, 500), 0x8001);
  EXPECT_EQ(*vram_pixel_ptr(1023, 511), 0x8000);
  EXPECT_EQ(guest_read32(guard), 0xCAFEF00Du);
}

// The screenshot position is the guest's: positions near the ends of the
// 32-bit range copy nothing and overflow nothing.
TEST_F(OtagTest, ScreenshotAtExtremePositionsCopiesNothing) {
  for (i32 x = 0; x < 256; ++x) render_target(2)[x] = 1;
  const u16 before = *vram_pixel_ptr(0, 0);
  for (const auto& [x, y] : {std::pair<i32, i32>{0x7FFFFFFF, 0},
                             {0x7FFFFF80, 0},
                             {0, 0x7FFFFFFF},
                             {INT32_MIN, 0},
                             {0, INT32_MIN + 10}}) {
    gpu_state.screenshot_request = {1, x, y};
    clear_otag(k_ot, 1);
    DrawOTag(k_ot);
    EXPECT_EQ(*vram_pixel_ptr(0, 0), before) << x << ", " << y;
  }
}

TEST_F(OtagTest, OffscreenCopyWhenTheGameAsks) {
  for (i32 y = 0; y < 256; ++y)
    for (i32 x = 0; x < 65; ++x) render_target(1)[y * 1024 + x] = static_cast<u16>(y * 2 + x + 1);
  guest_write32(0x08C62AA4u, 1);
  gpu_state.offscreen_copy_flag = guest_ptr(0x08C62AA4u);
  clear_otag(k_ot, 1);
  DrawOTag(k_ot);
  EXPECT_EQ(guest_read32(0x08C62AA4u), 0u);
  EXPECT_EQ(*vram_pixel_ptr(0, 256), 1);
  EXPECT_EQ(*vram_pixel_ptr(63, 511), 255 * 2 + 63 + 1);
  EXPECT_EQ(*vram_pixel_ptr(64, 256), 0);
  *vram_pixel_ptr(0, 256) = 0;
  DrawOTag(k_ot);  // flag now clear: no copy
  EXPECT_EQ(*vram_pixel_ptr(0, 256), 0);
}

TEST_F(OtagTest, DisplayCopyIntoTarget0) {
  // Frame drawn into half 1 (the flip happens before the walk).
  put_draw_env(env(0, 0, 256, 240, 0, 0, 1, 8, 0, 0).data());
  set_disp_w(200);
  render_target(0)[200] = 0x7777;
  render_target(0)[240 * 1024] = 0x6666;
  clear_otag(k_ot, 1);
  DrawOTag(k_ot);
  EXPECT_EQ(gpu_state.draw_half, 1u);
  EXPECT_EQ(render_target(2)[512], 0x0001);
  EXPECT_EQ(render_target(0)[0], 0x0001);
  EXPECT_EQ(render_target(0)[239 * 1024 + 199], 0x0001);
  EXPECT_EQ(render_target(0)[200], 0x7777);
  EXPECT_EQ(render_target(0)[240 * 1024], 0x6666);
  EXPECT_EQ(gpu_state.current_target, 0u);
}

TEST_F(OtagTest, DisplayCopyWidthIsClampedToTheHalf) {
  put_draw_env(env(0, 0, 1024, 256, 0, 0, 1, 0, 0, 8).data());
  set_disp_w(0xFFFF);
  clear_otag(k_ot, 1);
  DrawOTag(k_ot);  // half 1: a copy past 512 columns would run off the buffer's rows
  EXPECT_EQ(render_target(0)[511], 0x0400);
  EXPECT_EQ(render_target(0)[512], 0);
  EXPECT_EQ(render_target(2)[511], 0);  // half 0 untouched by the clear
}

// A display 600 pixels wide, drawn with a background as wide: from half 0
// the frame is shown whole; from half 1 a row holds 512 pixels, and what
// lies past them (the next row's half 0) is neither filled nor shown.
TEST_F(OtagTest, WideDisplayFromEachHalf) {
  struct row {
    const char* name;
    u32 half_before;  // DrawOTag flips it first
    i32 shown;        // columns of target 0 that get the frame
  };
  for (const row& r : {row{"half 0", 1, 600}, row{"half 1", 0, 512}}) {
    SCOPED_TRACE(r.name);
    g_walk.clear();
    reset_render_targets();
    gpu_state.draw_half = r.half_before;
    for (i32 y = 0; y < 256; ++y)
      for (i32 x = 0; x < 1024; ++x) render_target(0)[y * 1024 + x] = 0x1111;
    put_draw_env(env(0, 0, 600, 240, 0, 0, 1, 0, 0, 8).data());
    set_disp_w(600);
    clear_otag(k_ot, 1);
    add_prim(k_ot, put_prim(0, prim_sprt, 'A'));
    DrawOTag(k_ot);
    const u32 half = 1 - r.half_before;
    ASSERT_EQ(gpu_state.draw_half, half);
    ASSERT_EQ(g_walk.size(), 1u);
    EXPECT_EQ(g_walk[0].clip.x1, r.shown);  // the walk's clip as wide too
    for (i32 y : {0, 100, 239}) {
      SCOPED_TRACE(y);
      const u16* drawn = render_target(2) + y * 1024 + half * 512;
      EXPECT_EQ(drawn[r.shown - 1], 0x0400);
      EXPECT_EQ(render_target(0)[y * 1024 + 0], 0x0400);
      EXPECT_EQ(render_target(0)[y * 1024 + r.shown - 1], 0x0400);
      EXPECT_EQ(render_target(0)[y * 1024 + r.shown], 0x1111);
      // Past the background's right edge; from half 1 the next row's column
      // 88: nothing wrapped.
      EXPECT_EQ(drawn[600], 0);
    }
    EXPECT_EQ(render_target(0)[240 * 1024], 0x1111);
  }
}

TEST_F(OtagTest, EndingOnTarget1SkipsDisplayCopy) {
  render_target(0)[0] = 0x2222;
  clear_otag(k_ot, 1);
  add_prim(k_ot, put_env_prim(0, env(0, 256, 256, 240, 0, 256, 1, 255, 255, 255)));
  DrawOTag(k_ot);
  EXPECT_EQ(render_target(0)[0], 0x2222);
  EXPECT_EQ(render_target(1)[0], 0x7FFF);
}

// A list that comes back to one of its records is cut with one warning
// once each record of the cycle was drawn at most a few times: a record
// that points to itself costs a record's work, not a million records'.
TEST_F(OtagTest, CycleEndsWithOneWarningAfterFewRecords) {
  struct row {
    const char* name;
    u32 lead_in, cycle;  // records before the cycle, records in it
  } rows[] = {{"a record that points to itself", 0, 1},
              {"two records", 0, 2},
              {"a long lead-in, then three", 200, 3},
              {"a long cycle", 0, 150}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    g_walk.clear();
    const u32 n = r.lead_in + r.cycle;
    std::vector<guest_addr> recs;
    for (u32 i = 0; i < n; ++i) recs.push_back(put_prim(i, prim_tile, static_cast<u8>('A' + i % 26)));
    for (u32 i = 0; i + 1 < n; ++i) guest_write32(recs[i], recs[i + 1]);
    guest_write32(recs[n - 1], recs[r.lead_in]);
    test_output::stdout_capture printed;
    DrawOTag(recs[0]);
    std::string out = printed.take();
    EXPECT_GE(g_walk.size(), n);
    EXPECT_LE(g_walk.size(), 3 * n + 2);
    EXPECT_EQ(out.find("WARNING: DrawOTag"), 0u) << out;
    EXPECT_EQ(out.find("WARNING", 1), std::string::npos);
    EXPECT_EQ(gpu_state.current_target, 0u);
  }
}

TEST_F(OtagTest, NextOutsideMemoryStops) {
  struct bad_case {
    const char* name;
    guest_addr next;
  };
  const bad_case cases[] = {{"Null", 0},
                            {"PastRam", 0x09300000u},
                            {"Wild", 0x12345678u},
                            {"NoRoomForHeader", guest_ram_end - 8},
                            {"NoRoomForQuad", guest_ram_end - 20}};
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    g_walk.clear();
    if (c.next >= guest_ram_end - 32 && c.next < guest_ram_end) {
      std::memset(guest_ptr(c.next), 0, guest_ram_end - c.next);
      guest_write8(c.next + 11, prim_poly_gt4);
    }
    guest_addr a = put_prim(0, prim_tile, 'A');
    guest_write32(a, c.next);
    test_output::stdout_capture printed;
    DrawOTag(a);
    std::string out = printed.take();
    EXPECT_EQ(tags(), std::vector<u8>({'A'}));
    EXPECT_NE(out.find("WARNING: DrawOTag"), std::string::npos);
  }
  test_output::stdout_capture printed;
  DrawOTag(0x00000040u);
  EXPECT_NE(printed.take().find("WARNING"), std::string::npos);
}

TEST_F(OtagTest, FirstEnvironmentKeepsItsStoredClipInsideTheTarget) {
  // Offset y 256 with the stored clip at rows 256 and below: the walk's clip
  // is cut to target 1's rows, so nothing reaches past its buffer.
  put_draw_env(env(0, 256, 256, 240, 0, 256).data());
  clear_otag(k_ot, 1);
  add_prim(k_ot, put_prim(0, prim_sprt, 'A'));
  DrawOTag(k_ot);
  ASSERT_EQ(g_walk.size(), 1u);
  EXPECT_EQ(g_walk[0].target, 1u);
  EXPECT_EQ(g_walk[0].clip.y0, 256);
  EXPECT_EQ(g_walk[0].clip.y1, 256);
}

}  // namespace
