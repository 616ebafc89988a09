// Graphics-library calls through gpu_library_call with the guest registers
// set as the game sets them.
#include <cmath>

#include "emu/gfx_fixture.h"
#include "emu/gpu/gpu.h"
#include "emu/gpu/gpu_calls.h"
#include "emu/hle/syscalls.h"

namespace {

constexpr u32 k_unchanged = 0xDEADBEEFu;
constexpr guest_addr k_rect = k_data_base;            // a vram_rect
constexpr guest_addr k_buf = k_data_base + 0x100;     // pixel buffers
constexpr guest_addr k_prim = k_data_base + 0x30000;  // records

class GpuCallTest : public ::testing::Test {
 protected:
  void SetUp() override { gfx_reset(); }

  // Runs call n with a0, a1, ... set; returns v0 (k_unchanged when the call
  // wrote none).
  static u32 call(u32 n, std::initializer_list<u32> args) {
    u32 r = MIPS_A0;
    for (u32 a : args) mips_cpu.gpr[r++] = a;
    mips_cpu.gpr[MIPS_V0] = k_unchanged;
    EXPECT_EQ(gpu_library_call(n), 0);
    return mips_cpu.gpr[MIPS_V0];
  }
  static void rect(i32 x, i32 y, i32 w, i32 h, guest_addr at = k_rect) {
    store_vram_rect(guest_ptr(at),
                    {static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(w), static_cast<i16>(h)});
  }
  static u16 vram(i32 x, i32 y) { return *vram_pixel_ptr(x, y); }
  static u16 g16(guest_addr a) { return guest_read16(a); }
  static void fill_buf(u32 n, u16 base) {
    for (u32 i = 0; i < n; ++i) guest_write16(k_buf + 2 * i, static_cast<u16>(base + i));
  }
};

// Results in v0, one row per call.
TEST_F(GpuCallTest, Results) {
  struct row {
    const char* name;
    u32 n;
    std::initializer_list<u32> args;
    u32 v0;
  } rows[] = {
      {"LoadClut at (320, 481)", 41, {k_buf, 320, 481}, 0x7854},
      {"LoadClut16colors at (16, 2)", 42, {k_buf, 16, 2}, 0x0081},
      {"LoadTPage 8-bit at (640, 256)", 44, {k_buf, 1, 0, 640, 256, 64, 16}, 0x009A},
      {"LoadTPage rate, row bit 9", 44, {k_buf, 2, 3, 64, 512, 4, 1}, 0x0961},
      {"LoadTPage depth 3", 44, {k_buf, 3, 0, 0, 0, 64, 16}, 0x0180},
      {"ClearOTag of 0 entries", 47, {k_prim, 0}, k_prim},
      {"DrawSync", 32, {}, 0},
      {"VSync", 33, {}, 0},
      {"ResetGraph", 34, {}, 0},
      {"LoadImage", 36, {k_rect, k_buf}, 0},
      {"StoreImage", 37, {k_rect, k_buf}, 0},
      {"ClearImage", 38, {k_rect, 1, 2, 3}, 0},
      {"MoveImage", 39, {k_rect, 0, 0}, 0},
      {"MoveImageXYWH", 40, {0, 0, 1, 1, 5, 5}, 0},
      {"PutDrawEnv", 52, {k_prim}, k_prim},
      {"PutDispEnv", 53, {k_prim}, k_prim},
      {"SetDefDrawEnv", 54, {k_prim, 0, 0, 256, 240}, k_prim},
      {"SetDefDispEnv", 55, {k_prim, 0, 0, 256, 240}, k_prim},
      {"StartGameOverTextureCache", 28, {}, k_unchanged},
      {"Init256ClutTable", 35, {}, k_unchanged},
      {"AddPrim", 45, {k_prim, k_prim + 12}, k_unchanged},
      {"SetSprt", 62, {k_prim}, k_unchanged},
      {"FntPrint", 65, {k_prim}, k_unchanged},
      {"palette", 96, {1, k_buf}, k_unchanged},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    rect(0, 0, 4, 4);
    EXPECT_EQ(call(r.n, r.args), r.v0);
  }
}

TEST_F(GpuCallTest, ClearImageBit15Rule) {
  struct {
    u32 r, g, b;
    u16 want;
  } rows[] = {{0, 0, 0, 0x0000}, {8, 0, 0, 0x8001}, {7, 7, 7, 0x0000}, {0x1F8, 0, 255, 0xFC1F}};
  for (auto& r : rows) {
    rect(10, 20, 3, 2);
    *vram_pixel_ptr(10, 20) = 0x1234;
    call(38, {k_rect, r.r, r.g, r.b});
    EXPECT_EQ(vram(10, 20), r.want);
    EXPECT_EQ(vram(12, 21), r.want);
    EXPECT_EQ(vram(13, 21), 0);
    EXPECT_EQ(vram(10, 22), 0);
  }
}

// Rectangles reaching past vram's edges touch only vram.
TEST_F(GpuCallTest, ImageCallsStayInsideVram) {
  const guest_addr after = vram_addr() + vram_bytes;
  const guest_addr before = vram_addr() - 16;
  for (guest_addr a = before; a < before + 16; ++a) guest_write8(a, 0x5A);
  for (guest_addr a = after; a < after + 4096; ++a) guest_write8(a, 0x5A);
  auto untouched = [&] {
    for (guest_addr a = before; a < before + 16; ++a)
      if (guest_read8(a) != 0x5A) return false;
    for (guest_addr a = after; a < after + 4096; ++a)
      if (guest_read8(a) != 0x5A) return false;
    return true;
  };

  // Load: the source keeps its row stride; the part inside lands in place.
  fill_buf(48 * 20, 1);
  rect(1000, 500, 48, 20);
  call(36, {k_rect, k_buf});
  EXPECT_EQ(vram(1000, 500), 1);
  EXPECT_EQ(vram(1023, 500), 24);
  EXPECT_EQ(vram(1000, 511), 1 + 11 * 48);
  EXPECT_EQ(vram(0, 501), 0);  // not continued on the next row
  EXPECT_TRUE(untouched());
  rect(-8, -3, 16, 4);
  call(36, {k_rect, k_buf});
  EXPECT_EQ(vram(0, 0), 1 + 3 * 16 + 8);
  EXPECT_TRUE(untouched());

  // Store: what lies outside reads as 0.
  rect(1020, 510, 8, 3);
  for (u32 i = 0; i < 24; ++i) guest_write16(k_buf + 2 * i, 0xFFFF);
  call(37, {k_rect, k_buf});
  EXPECT_EQ(g16(k_buf + 0), vram(1020, 510));
  EXPECT_EQ(g16(k_buf + 2 * 4), 0);
  EXPECT_EQ(g16(k_buf + 2 * 8), vram(1020, 511));
  EXPECT_EQ(g16(k_buf + 2 * 16), 0);
  EXPECT_EQ(g16(k_buf + 2 * 23), 0);

  // Clear, move and the mask-bit pass.
  rect(1016, 508, 100, 100);
  call(38, {k_rect, 255, 255, 255});
  EXPECT_EQ(vram(1023, 511), 0xFFFF);
  EXPECT_TRUE(untouched());
  rect(1000, 500, 24, 12);
  call(39, {k_rect, 1010, 505});
  call(40, {1020, 508, 32, 32, 1010, 500});
  call(40, {static_cast<u32>(-10), 0, 32, 32, 1010, 500});
  *vram_pixel_ptr(1023, 511) = 0x8000;
  call(66, {1000, 500, 100, 100});
  EXPECT_EQ(vram(1023, 511), 0x8001);
  EXPECT_TRUE(untouched());
}

TEST_F(GpuCallTest, LoadImageInTheUpperHalfIsWrittenBack) {
  fill_buf(4, 0x111);
  rect(1100, 10, 2, 2);
  call(36, {k_rect, k_buf});
  EXPECT_EQ(vram(76, 266), 0x111);
  EXPECT_EQ(vram(77, 267), 0x114);
  EXPECT_EQ(static_cast<i16>(g16(k_rect)), 76);
  EXPECT_EQ(static_cast<i16>(g16(k_rect + 2)), 266);
}

TEST_F(GpuCallTest, UploadsContaining0x8000) {
  fill_buf(256, 0x100);
  guest_write16(k_buf + 2 * 9, 0x8000);
  // 256 x 1: vram keeps 0x8000, the cache and StoreImage give 0x8001.
  rect(0, 300, 256, 1);
  call(36, {k_rect, k_buf});
  EXPECT_EQ(vram(9, 300), 0x8000);
  ASSERT_NE(clut_cache_find(0, 300), nullptr);
  EXPECT_EQ(clut_cache_find(0, 300)[9], 0x8001);
  call(37, {k_rect, k_buf + 0x1000});
  EXPECT_EQ(g16(k_buf + 0x1000 + 18), 0x8001);
  // Any other shape reads vram as it is.
  rect(0, 300, 255, 1);
  call(37, {k_rect, k_buf + 0x1000});
  EXPECT_EQ(g16(k_buf + 0x1000 + 18), 0x8000);
  // 16 x 1 and 128 x 1 uploads make no cache entry; LoadClut does.
  rect(0, 301, 16, 1);
  call(36, {k_rect, k_buf});
  rect(0, 302, 128, 1);
  call(36, {k_rect, k_buf});
  EXPECT_EQ(gpu_state.clut_cache.count, 1u);
  call(41, {k_buf, 16, 303});
  EXPECT_EQ(vram(25, 303), 0x8000);
  ASSERT_NE(clut_cache_find(16, 303), nullptr);
  EXPECT_EQ(clut_cache_find(16, 303)[9], 0x8001);
  call(42, {k_buf, 32, 304});
  EXPECT_EQ(vram(41, 304), 0x8000);
  EXPECT_EQ(gpu_state.clut_cache.count, 2u);
  // A full cache leaves a new table uncached; the upload still happens.
  for (i32 y = 0; y < 254; ++y) clut_cache_store(512, y, vram_pixel_ptr(0, 0));
  call(41, {k_buf, 0, 305});
  EXPECT_EQ(vram(9, 305), 0x8000);
  EXPECT_EQ(clut_cache_find(0, 305), nullptr);
  // ForceEntryClut256 enters a vram table; Init256ClutTable empties the cache.
  call(35, {});
  call(43, {0, 305});
  EXPECT_EQ(gpu_state.clut_cache.count, 1u);
  EXPECT_EQ(clut_cache_find(0, 305)[9], 0x8001);
}

// Rows are copied top first, one row buffer at a time: a move down over its
// own source repeats the top rows, any other move keeps the source whole.
TEST_F(GpuCallTest, MoveImageCopiesTopRowFirst) {
  auto pattern = [](i32 x, i32 y) { return static_cast<u16>(1 + x + 100 * y); };
  struct {
    const char* name;
    i32 dx, dy;
    i32 from[6];  // the source row that each moved row shows
  } rows[] = {
      {"down by one repeats the top row", 0, 1, {0, 0, 0, 0, 0, 0}},
      {"down by two repeats the top two", 0, 2, {0, 1, 0, 1, 0, 1}},
      {"down past the source", 0, 6, {0, 1, 2, 3, 4, 5}},
      {"up", 0, -2, {0, 1, 2, 3, 4, 5}},
      {"right within the rows", 3, 0, {0, 1, 2, 3, 4, 5}},
      {"left within the rows", -3, 0, {0, 1, 2, 3, 4, 5}},
      {"left and up", -3, -1, {0, 1, 2, 3, 4, 5}},
  };
  auto fill = [&] {
    for (i32 y = 0; y < 20; ++y)
      for (i32 x = 0; x < 20; ++x) *vram_pixel_ptr(100 + x, 100 + y) = pattern(x, y);
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    const u32 dx = static_cast<u32>(100 + r.dx), dy = static_cast<u32>(100 + r.dy);
    for (const bool xywh : {false, true}) {
      SCOPED_TRACE(xywh ? "MoveImageXYWH" : "MoveImage");
      fill();
      if (xywh) {
        call(40, {100, 100, 8, 6, dx, dy});
      } else {
        rect(100, 100, 8, 6);
        call(39, {k_rect, dx, dy});
      }
      for (i32 y = 0; y < 6; ++y)
        for (i32 x = 0; x < 8; ++x)
          ASSERT_EQ(vram(100 + r.dx + x, 100 + r.dy + y), pattern(x, r.from[y])) << x << "," << y;
    }
  }
  // Zero or negative widths are empty.
  *vram_pixel_ptr(300, 300) = 7;
  call(40, {300, 300, 0, 4, 301, 300});
  call(40, {300, 300, static_cast<u32>(-4), 4, 301, 300});
  EXPECT_EQ(vram(301, 300), 0);
}

TEST_F(GpuCallTest, OrderingTables) {
  // One entry: its next ends the list; three are chained; only next, len and
  // the code byte are written.
  for (guest_addr a = k_prim; a < k_prim + 48; ++a) guest_write8(a, 0xAA);
  EXPECT_EQ(call(47, {k_prim, 1}), k_prim);
  EXPECT_EQ(guest_read32(k_prim), 0xFFFFFFFFu);
  EXPECT_EQ(guest_read32(k_prim + 4), 0u);
  EXPECT_EQ(guest_read32(k_prim + 8), 0x00AAAAAAu);
  EXPECT_EQ(guest_read8(k_prim + 12), 0xAA);
  call(47, {k_prim, 3});
  EXPECT_EQ(guest_read32(k_prim), k_prim + 12);
  EXPECT_EQ(guest_read32(k_prim + 12), k_prim + 24);
  EXPECT_EQ(guest_read32(k_prim + 24), 0xFFFFFFFFu);
  EXPECT_EQ(guest_read8(k_prim + 36), 0xAA);
  // AddPrim: the last added is first behind the node.
  call(45, {k_prim, k_prim + 0x100});
  call(45, {k_prim, k_prim + 0x200});
  EXPECT_EQ(guest_read32(k_prim), k_prim + 0x200);
  EXPECT_EQ(guest_read32(k_prim + 0x200), k_prim + 0x100);
  EXPECT_EQ(guest_read32(k_prim + 0x100), k_prim + 12);
  // A table reaching past guest memory is refused.
  guest_write32(guest_ram_end - 24, 0x12345678u);
  EXPECT_EQ(call(47, {guest_ram_end - 24, 3}), guest_ram_end - 24);
  EXPECT_EQ(guest_read32(guest_ram_end - 24), 0x12345678u);
}

TEST_F(GpuCallTest, SetCalls) {
  struct {
    u32 n, len;
    u8 code;
  } rows[] = {{58, 4, 9}, {59, 8, 6}, {60, 9, 4}, {61, 12, 5}, {62, 4, 1}, {63, 3, 2}, {64, 3, 11}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.n);
    for (guest_addr a = k_prim; a < k_prim + 16; ++a) guest_write8(a, 0xFF);
    call(r.n, {k_prim});
    EXPECT_EQ(guest_read32(k_prim + 4), r.len);
    EXPECT_EQ(guest_read8(k_prim + 11), r.code);
    EXPECT_EQ(guest_read32(k_prim), 0xFFFFFFFFu);
    EXPECT_EQ(guest_read8(k_prim + 10), 0xFF);
  }
  call(49, {k_prim, 0});  // SetShadeTex(p, 0) sets bit 7
  EXPECT_EQ(guest_read8(k_prim + 11), 0x80 | 11);
  call(48, {k_prim, 2});  // SetSemiTrans: any non-zero sets bit 6
  EXPECT_EQ(guest_read8(k_prim + 11), 0xC0 | 11);
  call(61, {k_prim});  // a Set call clears both again
  EXPECT_EQ(guest_read8(k_prim + 11), 5);
  call(49, {k_prim, 1});
  EXPECT_EQ(guest_read8(k_prim + 11), 5);
  // Host forms look at bit 0 of the flag only.
  u8 rec[12] = {};
  set_semi_trans(rec, 2);
  set_shade_tex(rec, 2);
  EXPECT_EQ(rec[11], 0x80);
  set_semi_trans(rec, 1);
  set_shade_tex(rec, 1);
  EXPECT_EQ(rec[11], 0x40);
}

TEST_F(GpuCallTest, SetDrawMode) {
  // Address 0 means no window.
  call(50, {k_prim, 1, 0, 0xFFFF, 0});
  EXPECT_EQ(guest_read32(k_prim + 4), 2u);
  EXPECT_EQ(guest_read32(k_prim + 8), 0x0C000000u | 1u << 10 | 0x9FF);
  EXPECT_EQ(guest_read32(k_prim + 12), 0u);
  rect(64, 32, 16, 8, k_rect);
  call(50, {k_prim, 0, 5, 0x0105, k_rect});
  EXPECT_EQ(guest_read32(k_prim + 8), 0x0C000000u | 1u << 9 | 0x105);
  EXPECT_EQ(guest_read32(k_prim + 12), 0xE2000000u | 4u << 15 | 8u << 10 | 31u << 5 | 30u);
  // A bad window pointer leaves the record alone.
  guest_write32(k_prim + 4, 0);
  call(50, {k_prim, 0, 0, 0, 0x100});
  EXPECT_EQ(guest_read32(k_prim + 4), 0u);
}

TEST_F(GpuCallTest, Environments) {
  const guest_addr env = k_prim, rec = k_prim + 0x100;
  for (guest_addr a = env; a < env + 68; ++a) guest_write8(a, 0xEE);
  call(54, {env, 16, 8, 256, 240});
  const u8* e = guest_ptr(env);
  EXPECT_EQ(prim_s16(e, 0), 16);
  EXPECT_EQ(prim_s16(e, 2), 8);
  EXPECT_EQ(prim_s16(e, 4), 256);
  EXPECT_EQ(prim_s16(e, 6), 240);
  EXPECT_EQ(prim_s16(e, 8), 16);
  EXPECT_EQ(prim_s16(e, 10), 8);
  for (u32 i = 12; i < 22; ++i) EXPECT_EQ(e[i], 0) << i;
  EXPECT_EQ(e[22], 1);
  EXPECT_EQ(e[23], 1);
  for (u32 i = 24; i < 28; ++i) EXPECT_EQ(e[i], 0) << i;
  EXPECT_EQ(e[28], 0xEE);

  // SetDrawEnv with no env writes only len and code.
  for (guest_addr a = rec; a < rec + 40; ++a) guest_write8(a, 0x77);
  call(51, {rec, 0});
  EXPECT_EQ(guest_read32(rec + 4), 8u);
  EXPECT_EQ(guest_read8(rec + 11), 16);
  EXPECT_EQ(guest_read8(rec + 12), 0x77);
  guest_write8(env + 24, 1);  // isbg
  guest_write8(env + 25, 200);
  call(51, {rec, env});
  EXPECT_EQ(prim_s16(guest_ptr(rec), 12), 16);
  EXPECT_EQ(prim_s16(guest_ptr(rec), 20), 16);
  EXPECT_EQ(guest_read8(rec + 8), 200);
  EXPECT_EQ(guest_read8(rec + 36), 1);

  // PutDrawEnv: offset, page and the rebuilt environment record.
  guest_write16(env + 20, 0x0123);
  call(52, {env});
  EXPECT_EQ(gpu_state.draw_offset.x, 16);
  EXPECT_EQ(gpu_state.draw_offset.y, 8);
  EXPECT_EQ(gpu_state.cur_tpage, 0x0123u);
  EXPECT_EQ(draw_env_prim()[11], 16);
  EXPECT_EQ(prim_s16(draw_env_prim(), 16), 256);

  guest_write16(env + 18, 0xEEEE);
  call(55, {env, 0, 0, 320, 224});
  for (u32 i = 8; i < 18; ++i) EXPECT_EQ(guest_read8(env + i), 0) << i;
  EXPECT_EQ(guest_read8(env + 18), 0xEE);
  call(53, {env});
  EXPECT_EQ(disp_width(), 320);
  EXPECT_EQ(disp_height(), 224);
}

TEST_F(GpuCallTest, StateCalls) {
  call(28, {});
  EXPECT_EQ(gpu_state.game_over_cache, 1);
  call(29, {});
  EXPECT_EQ(gpu_state.game_over_cache, 0);
  call(31, {12, 34});
  EXPECT_EQ(gpu_state.screenshot_request.pending, 1u);
  EXPECT_EQ(gpu_state.screenshot_request.x, 12);
  EXPECT_EQ(gpu_state.screenshot_request.y, 34);

  float a = 0.75f;
  std::memcpy(&mips_cpu.fpr[12], &a, 4);
  call(67, {});
  float r;
  std::memcpy(&r, &mips_cpu.fpr[0], 4);
  EXPECT_EQ(r, sinf(a));
  call(68, {});
  std::memcpy(&r, &mips_cpu.fpr[0], 4);
  EXPECT_EQ(r, cosf(a));

  // The reset: targets cleared, the game's off-screen word, page, offset and
  // memo back to their start values; the cache is kept.
  render_target(0)[5] = 9;
  gpu_state.cur_tpage = 7;
  gpu_state.draw_offset = {3, 4};
  clut_cache_store(0, 0, vram_pixel_ptr(0, 0));
  gpu_reset();
  EXPECT_EQ(render_target(0)[5], 0);
  EXPECT_EQ(gpu_state.offscreen_copy_flag, guest_ptr(gpu_offscreen_flag_addr()));
  EXPECT_EQ(gpu_state.cur_tpage, 0u);
  EXPECT_EQ(gpu_state.draw_offset.x, 0);
  EXPECT_EQ(gpu_state.clut_cache.count, 1u);
}

TEST_F(GpuCallTest, GamePalettes) {
  const guest_addr sp = mips_cpu.gpr[MIPS_SP];
  const guest_addr mirror = gpu_palette_mirror_addr();
  struct {
    const char* name;
    u32 n, id;
    i32 x, y, w;
    u32 table;
  } rows[] = {
      {"256 colours, first range", 95, 0x05, 512 + 80, 240, 256, 0},
      {"16 colours, second range", 96, 0x123, 48, 242, 16, 1},
      {"direct, third range", 97, 0x2F1, 256 + 16, 255, 16, 2},
      {"high id bits ignored", 96, 0x400 | 0x10, 512, 241, 16, 0},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    gfx_reset();
    std::memset(guest_ptr(mirror), 0, 3 * palette_mirror_table_bytes);
    fill_buf(256, 0x200);
    guest_write16(k_buf + 2, 0x8000);
    call(r.n, {r.id, k_buf, 0});
    EXPECT_EQ(mips_cpu.gpr[MIPS_SP], sp);
    EXPECT_EQ(vram(r.x, r.y), 0x200);
    EXPECT_EQ(vram(r.x + 1, r.y), 0x8000);
    EXPECT_EQ(vram(r.x + r.w - 1, r.y), 0x200 + r.w - 1);
    EXPECT_EQ(vram(r.x + r.w, r.y), 0);
    EXPECT_EQ(gpu_state.clut_cache.count, r.n == 95 ? 1u : 0u);
    const guest_addr m = mirror + r.table * 0x2000 + (r.id & 0xFF) * 32;
    EXPECT_EQ(g16(m + 2), 0x8000);
    EXPECT_EQ(g16(m + 2 * (r.w - 1)), 0x200 + r.w - 1);
    EXPECT_EQ(g16(m + 2 * r.w), 0);
  }

  // The clear-first flag zeroes the source's first colour, only for call 95.
  gfx_reset();
  fill_buf(256, 0x300);
  call(96, {0, k_buf, 1});
  EXPECT_EQ(g16(k_buf), 0x300);
  call(95, {0, k_buf, 1});
  EXPECT_EQ(g16(k_buf), 0);
  EXPECT_EQ(vram(512, 240), 0);
  EXPECT_EQ(clut_cache_find(512, 240)[1], 0x301);

  // Ids of 768 and above change nothing and leave the stack as it was.
  gfx_reset();
  fill_buf(256, 0x300);
  call(96, {800, k_buf});
  call(95, {0x3FF, k_buf, 1});
  EXPECT_EQ(mips_cpu.gpr[MIPS_SP], sp);
  EXPECT_EQ(g16(k_buf), 0x300);
  EXPECT_EQ(gpu_state.clut_cache.count, 0u);

  // A 256-colour palette at the last id of a table: the mirror copy stops at
  // that table's end.
  fill_buf(256, 0x400);
  guest_write16(mirror + 0x2000, 0x5555);
  call(95, {0xFF, k_buf, 0});
  EXPECT_EQ(g16(mirror + 0xFF * 32), 0x400);
  EXPECT_EQ(g16(mirror + 0x1FFE), 0x40F);
  EXPECT_EQ(g16(mirror + 0x2000), 0x5555);
  EXPECT_EQ(vram(512 + 240, 255), 0x400);
  EXPECT_EQ(vram(1007, 255), 0x4FF);
  EXPECT_EQ(vram(1008, 255), 0);
}

TEST_F(GpuCallTest, TexturePages) {
  // A 4-bit page of 128 texels x 128 rows at (512, 0), all nibbles 15 but
  // one, with and without the game's word asking for the patch.
  for (bool patch : {false, true}) {
    SCOPED_TRACE(patch ? "patch" : "no patch");
    gfx_reset();
    for (u32 i = 0; i < 4096; ++i) guest_write16(k_buf + 2 * i, 0xFFFF);
    guest_write16(k_buf + 2, 0xF1F2);
    guest_write32(gpu_tpage_patch_word_addr(), patch ? 10 : 9);
    EXPECT_EQ(call(44, {k_buf, 0, 1, 512, 0, 128, 128}), 0x0028u);
    EXPECT_EQ(vram(512, 0), patch ? 0x0000 : 0xFFFF);
    EXPECT_EQ(vram(513, 0), patch ? 0x0102 : 0xF1F2);
    EXPECT_EQ(vram(543, 127), patch ? 0x0000 : 0xFFFF);
    EXPECT_EQ(vram(544, 0), 0);
    EXPECT_EQ(g16(k_buf), patch ? 0x0000 : 0xFFFF);  // the source itself
  }
  // The patch needs every condition: at x 576 nothing changes.
  for (u32 i = 0; i < 4096; ++i) guest_write16(k_buf + 2 * i, 0xFFFF);
  call(44, {k_buf, 0, 0, 576, 0, 128, 128});
  EXPECT_EQ(vram(576, 0), 0xFFFF);
  // 15-bit width is in pixels; depth 3 uploads nothing.
  gfx_reset();
  fill_buf(8, 1);
  call(44, {k_buf, 2, 0, 0, 0, 4, 2});
  EXPECT_EQ(vram(3, 1), 8);
  call(44, {k_buf, 3, 0, 64, 0, 4, 2});
  for (i32 x = 64; x < 72; ++x) EXPECT_EQ(vram(x, 0), 0);
  EXPECT_EQ(mips_cpu.gpr[MIPS_SP], guest_ram_end);
}

TEST_F(GpuCallTest, BadPointersDoNothing) {
  fill_buf(4, 1);
  call(36, {0, k_buf});
  rect(0, 0, 256, 256);
  call(36, {k_rect, guest_ram_end - 16});  // source too short
  call(37, {k_rect, guest_ram_end - 16});
  call(45, {0x100, k_prim});
  call(52, {guest_ram_end - 8});
  EXPECT_EQ(vram(0, 0), 0);
  EXPECT_EQ(gpu_state.cur_tpage, 0u);
}

// Each handler sits in the number table under the number whose system call
// bears its name, once.
TEST(GpuCallTable, HandlersStandUnderTheirCallsNumbers) {
  struct row {
    const char* name;
    gpu_call_fn handler;
  } rows[] = {
      {"StartGameOverTextureCache", gpu_call::StartGameOverTextureCache},
      {"EndGameOverTextureCache", gpu_call::EndGameOverTextureCache},
      {"EnableTransColor", gpu_call::EnableTransColor},
      {"MakeScreenShotOnFrameBuffer", gpu_call::MakeScreenShotOnFrameBuffer},
      {"DrawSync", gpu_call::DrawSync},
      {"VSync", gpu_call::VSync},
      {"ResetGraph", gpu_call::ResetGraph},
      {"Init256ClutTable", gpu_call::Init256ClutTable},
      {"LoadImage", gpu_call::LoadImage},
      {"StoreImage", gpu_call::StoreImage},
      {"ClearImage", gpu_call::ClearImage},
      {"MoveImage", gpu_call::MoveImage},
      {"MoveImageXYWH", gpu_call::MoveImageXYWH},
      {"LoadClut", gpu_call::LoadClut},
      {"LoadClut16colors", gpu_call::LoadClut16colors},
      {"ForceEntryClut256", gpu_call::ForceEntryClut256},
      {"LoadTPage", gpu_call::LoadTPage},
      {"AddPrim", gpu_call::AddPrim},
      {"VSyncCallback", gpu_call::VSyncCallback},
      {"ClearOTag", gpu_call::ClearOTag},
      {"SetSemiTrans", gpu_call::SetSemiTrans},
      {"SetShadeTex", gpu_call::SetShadeTex},
      {"SetDrawMode", gpu_call::SetDrawMode},
      {"SetDrawEnv", gpu_call::SetDrawEnv},
      {"PutDrawEnv", gpu_call::PutDrawEnv},
      {"PutDispEnv", gpu_call::PutDispEnv},
      {"SetDefDrawEnv", gpu_call::SetDefDrawEnv},
      {"SetDefDispEnv", gpu_call::SetDefDispEnv},
      {"DrawOTag", gpu_call::DrawOTag},
      {"SetDispMask", gpu_call::SetDispMask},
      {"SetLineG2", gpu_call::SetLineG2},
      {"SetPolyG4", gpu_call::SetPolyG4},
      {"SetPolyGT3", gpu_call::SetPolyGT3},
      {"SetPolyGT4", gpu_call::SetPolyGT4},
      {"SetSprt", gpu_call::SetSprt},
      {"SetSprt16", gpu_call::SetSprt16},
      {"SetTile", gpu_call::SetTile},
      {"FntPrint", gpu_call::FntPrint},
      {"FrameImageMostBitOn", gpu_call::FrameImageMostBitOn},
      {"_Sin", gpu_call::_Sin},
      {"_Cos", gpu_call::_Cos},
      {"LoadGamePalette256", gpu_call::LoadGamePalette256},
      {"LoadGamePalette", gpu_call::LoadGamePalette},
      {"LoadGamePaletteDirect", gpu_call::LoadGamePaletteDirect},
  };
  ASSERT_EQ(std::size(rows), gpu_call_handler_count);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    u32 found = 0, number = 0;
    for (const gpu_call_handler& h : gpu_call_handlers)
      if (h.handler == r.handler) ++found, number = h.number;
    ASSERT_EQ(found, 1u);
    ASSERT_GE(number, 1u);
    ASSERT_LE(number, syscall_count);
    EXPECT_STREQ(syscall_table[number - 1].name, r.name);
  }
}

}  // namespace
