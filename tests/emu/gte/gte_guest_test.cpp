// The geometry library called from compiled guest code: the stubs' entries
// get SYSCALL words, a handler forwards 99 to 163 to gte_library_call, and
// the arguments travel as the compiler passes them (the ninth and later on
// the stack).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "emu/cpu_fixture.h"
#include "emu/gte/gte.h"
#include "emu/hle/module_image.h"
#include "support/files.h"

namespace {

int forward(MIPS_machine&, u32 code) { return code >= 99 && code <= 163 ? gte_library_call(code) : 0; }

TEST(GteGuest, RotatingCubeThroughSyscallStubs) {
  fresh_cpu();
  guest_addr entry = place_module_image(test_files::read_file(std::string(GUEST_DIR) + "/gte_cube.bin"));
  ASSERT_NE(entry, 0u);
  mips_set_syscall_handler(forward);

  mips_cpu.gpr[MIPS_A0] = 0;
  mips_call(entry);
  ASSERT_FALSE(mips_faulted());
  guest_addr table = mips_cpu.gpr[MIPS_V0];
  int stubs = 0;
  for (guest_addr a = table;; a += 8) {
    bool ok = false;
    u32 fn = guest_read32(a, &ok);
    ASSERT_TRUE(ok);
    if (!fn) break;
    u32 n = guest_read32(a + 4);
    ASSERT_TRUE(guest_write32(fn, (n << 6) | 0x0Cu));
    ++stubs;
  }
  ASSERT_EQ(stubs, 11);

  mips_cpu.gpr[MIPS_A0] = 1;
  mips_call(entry);
  ASSERT_FALSE(mips_faulted());
  EXPECT_EQ(mips_cpu.gpr[MIPS_V0], 0u) << "self-check failures in the guest";

  // results[4][6][6] is the first bss object: nclip, otz, four points.
  guest_addr results = 0;
  {
    const std::vector<u8> m = test_files::read_file(std::string(GUEST_DIR) + "/gte_cube.bin");
    results = klvr::load_le32(&m[8]) + static_cast<u32>(m.size());
  }
  // The face nearest the camera at frame 0 fixes which sign is visible.
  i32 front = static_cast<i32>(guest_read32(results));
  ASSERT_NE(front, 0);
  for (u32 f = 0; f < 4; ++f) {
    int visible = 0;
    for (u32 i = 0; i < 6; ++i) {
      guest_addr r = results + 4 * (36 * f + 6 * i);
      i32 nc = static_cast<i32>(guest_read32(r));
      bool vis = (nc > 0) == (front > 0) && nc != 0;
      visible += vis;
      if (i % 2 == 1) {
        i32 other = static_cast<i32>(guest_read32(r - 24));
        EXPECT_FALSE(vis && (other > 0) == (front > 0) && other != 0) << "opposite faces " << f << " " << i;
      }
      i32 otz = static_cast<i32>(guest_read32(r + 4));
      EXPECT_GT(otz, 400 / 4) << f << " " << i;
      EXPECT_LT(otz, 800 / 4) << f << " " << i;
      for (u32 k = 0; k < 4; ++k) {
        u32 p = guest_read32(r + 8 + 4 * k);
        i32 x = static_cast<i16>(p), y = static_cast<i16>(p >> 16);
        EXPECT_GT(x, 240 - 160) << f << " " << i << " " << k;
        EXPECT_LT(x, 240 + 160) << f << " " << i << " " << k;
        EXPECT_GT(y, 136 - 160) << f << " " << i << " " << k;
        EXPECT_LT(y, 136 + 160) << f << " " << i << " " << k;
      }
    }
    EXPECT_GE(visible, 1) << f;
    EXPECT_LE(visible, 3) << f;
  }
}

}  // namespace
