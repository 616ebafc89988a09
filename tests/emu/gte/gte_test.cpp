// Geometry library calls on the register block in guest RAM, driven as the
// system-call dispatcher drives them: arguments in the registers (and on the
// guest stack), the result in v0.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "emu/cpu_fixture.h"
#include "emu/gte/gte.h"
#include "emu/gte/gte_calls.h"
#include "emu/gte/gte_internal.h"
#include "emu/gte/gte_state.h"
#include "emu/hle/syscalls.h"
#include "support/stdout_capture.h"

namespace {

// Drives the geometry calls by number and compares v0, the register block and output records in
// guest RAM with worked values or a floating-point reference. Arguments go into consecutive
// registers from a0, records sit at the fixed scratch addresses below, and results are read back
// from guest memory. InitGeom has to run first in most tests because it fills the trig tables and
// constants. The register block keeps its contents between calls, so load, compute and store calls
// form sequences whose order matters. This marker is put in v0 before a call to show whether the
// call wrote a result.
constexpr u32 k_v0_untouched = 0xDEADBEEFu;

// Guest scratch addresses for the calls' records.
constexpr guest_addr A = k_data_base;          // first record
constexpr guest_addr B = k_data_base + 0x100;  // second record
constexpr guest_addr C = k_data_base + 0x200;  // third record
constexpr guest_addr D = k_data_base + 0x300;
// Sixteen words end at k_data_base + 0x440, well below STACK, so filling the outputs cannot
// disturb stack arguments.
constexpr guest_addr OUT = k_data_base + 0x400;  // outputs: 16 words
constexpr guest_addr STACK = k_data_base + 0x800;

// Up to eight arguments go into a0 to a3 and on into t0 to t3, which follow them in the register
// file. Further arguments are not handled here: the test writes them at STACK beforehand. The
// returned v0 equals k_v0_untouched when the call produced no result.
u32 call(u32 n, std::initializer_list<u32> args = {}) {
  u32 r = MIPS_A0;
  for (u32 a : args) mips_cpu.gpr[r++] = a;
  mips_cpu.gpr[MIPS_V0] = k_v0_untouched;
  EXPECT_EQ(gte_library_call(n), 0);
  return mips_cpu.gpr[MIPS_V0];
}

// Values are cut to their low 16 bits, so callers may pass signed or unsigned numbers. A failed
// ASSERT leaves only this helper; the calling test goes on.
void put16s(guest_addr a, std::initializer_list<i32> v) {
  for (i32 x : v) {
    ASSERT_TRUE(guest_write16(a, static_cast<u16>(x)));
    a += 2;
  }
}
void put32s(guest_addr a, std::initializer_list<i32> v) {
  for (i32 x : v) {
    ASSERT_TRUE(guest_write32(a, static_cast<u32>(x)));
    a += 4;
  }
}
// The cast through i16 restores the sign: a stored 0xFFF6 reads as -10.
i32 s16_at(guest_addr a) { return static_cast<i16>(guest_read16(a)); }
i32 i32_at(guest_addr a) { return static_cast<i32>(guest_read32(a)); }

guest_addr st(u32 off) { return gte_state_addr() + off; }

// x is masked so that a negative value cannot spill into the y half: packed(-5, 5) is 0x0005FFFB.
u32 packed(i32 x, i32 y) { return (static_cast<u32>(x) & 0xFFFF) | (static_cast<u32>(y) << 16); }

// A gte_matrix at a: nine elements, pad, translation.
void put_matrix(guest_addr a, std::initializer_list<i32> m, std::initializer_list<i32> t = {0, 0, 0},
                i32 pad = 0) {
  // The elements fill bytes 0 to 17, the pad bytes 18 and 19, and the translation starts at 20.
  // The pad can be given a marker to show whether a call touches or copies it.
  put16s(a, m);
  put16s(a + 18, {pad});
  put32s(a + 20, t);
}
std::vector<i32> matrix_at(guest_addr a) {
  std::vector<i32> r;
  for (u32 i = 0; i < 9; ++i) r.push_back(s16_at(a + 2 * i));
  return r;
}

class Gte : public ::testing::Test {
 protected:
  // The order matters: fresh_cpu comes first, then the stack pointer is aimed at STACK for calls
  // with more than eight arguments, and InitGeom runs on that state. Fixtures that override SetUp
  // must call this one.
  void SetUp() override {
    fresh_cpu();
    mips_cpu.gpr[MIPS_SP] = STACK;
    call(119);  // InitGeom
  }
};

// ---------------------------------------------------------------- integers

struct int_case {
  const char* name;
  u32 n;
  std::vector<u32> args;
  i32 v0;
};

u32 u(i32 v) { return static_cast<u32>(v); }

// SquareRoot0 floors: 46340 squared still fits in 31 bits, 46341 squared does not. SquareRoot12
// drops the 12 fraction bits first, so 0x2000 is 2, its root floors to 1 and the result is 0x1000.
// Ratan2 takes y before x. Rcos and rsin reduce the angle to one turn of 4096: 5000 becomes 904,
// whose cosine is 749. The last clip is 65535 * 65535 = 4294836225, which less 2^32 is -131071.
const int_case k_int_cases[] = {
    {"SquareRoot0Of15", 112, {15}, 3},
    {"SquareRoot0Of16", 112, {16}, 4},
    {"SquareRoot0Of0", 112, {0}, 0},
    {"SquareRoot0OfNegative", 112, {u(-5)}, 0},
    {"SquareRoot0OfOne", 112, {1}, 1},
    {"SquareRoot0OfIntMaxNoOverflow", 112, {0x7FFFFFFFu}, 46340},
    {"SquareRoot0OfLargestSquare", 112, {46340u * 46340u}, 46340},
    {"SquareRoot12Of0x4000", 113, {0x4000}, 0x2000},
    {"SquareRoot12Of0x2000KeepsFloorOfWholePart", 113, {0x2000}, 0x1000},
    {"SquareRoot12BelowOne", 113, {0xFFF}, 0},
    {"SquareRoot12OfNegative", 113, {u(-0x4000)}, 0},
    {"SquareRoot12OfIntMax", 113, {0x7FFFFFFFu}, 724 << 12},
    {"Ratan2HalfTurnBecomes2047", 114, {0, u(-1)}, 2047},
    {"Ratan2QuarterTurn", 114, {1, 0}, 1024},
    {"Ratan2Zero", 114, {0, 1}, 0},
    {"Ratan2NegativeQuarter", 114, {u(-1), 0}, -1024},
    {"Ratan2EighthTurn", 114, {1, 1}, 512},
    {"Ratan2ThirdQuadrant", 114, {u(-1), u(-1)}, -1536},
    {"Ratan2NearHalfTurn", 114, {100, u(-1)}, 1030},
    {"Ratan2OfOrigin", 114, {0, 0}, 0},
    {"RcosOf4096IsRcosOf0", 116, {4096}, 4096},
    {"RcosOf0", 116, {0}, 4096},
    {"RcosOfMinus4096", 116, {u(-4096)}, 4096},
    {"RcosOfMinus1024", 116, {u(-1024)}, 0},
    {"RcosOfHalfTurn", 116, {2048}, -4095},
    {"RcosOf5000", 116, {5000}, 749},
    {"RcosOfMinus5000", 116, {u(-5000)}, 749},
    {"RcosOfIntMin", 116, {0x80000000u}, 4096},
    {"RsinOfMinus1024", 117, {u(-1024)}, -4095},
    {"RsinOf1024", 117, {1024}, 4095},
    {"RsinOf4096", 117, {4096}, 0},
    {"RsinOfMinus4096", 117, {u(-4096)}, 0},
    {"RsinOf5000", 117, {5000}, 4026},
    {"RsinOfMinus5000", 117, {u(-5000)}, -4026},
    {"RsinOfMinus1", 117, {u(-1)}, -6},
    {"NormalClipCounterClockwise", 103, {packed(0, 0), packed(10, 0), packed(0, 10)}, 100},
    {"NormalClipClockwise", 103, {packed(0, 0), packed(0, 10), packed(10, 0)}, -100},
    {"NormalClipCollinear", 103, {packed(1, 1), packed(2, 2), packed(3, 3)}, 0},
    {"NormalClipNegativeCoordinates", 103, {packed(-5, -5), packed(5, -5), packed(-5, 5)}, 100},
    {"NormalClipWrapsTo32Bits",
     103,
     {packed(-32768, -32768), packed(32767, -32768), packed(-32768, 32767)},
     -131071},
};

class GteInt : public Gte, public ::testing::WithParamInterface<int_case> {};

TEST_P(GteInt, Result) {
  const int_case& c = GetParam();
  u32 r = MIPS_A0;
  // The arguments come as a vector, which call cannot take as an initializer list, so the
  // registers are loaded by hand in the same order.
  for (u32 a : c.args) mips_cpu.gpr[r++] = a;
  mips_cpu.gpr[MIPS_V0] = k_v0_untouched;
  gte_library_call(c.n);
  EXPECT_EQ(static_cast<i32>(mips_cpu.gpr[MIPS_V0]), c.v0);
}

// The case name becomes part of the test name, so within a table names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, GteInt, ::testing::ValuesIn(k_int_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct depth_case {
  const char* name;
  u32 n;
  // Depths in queue order, SZ0 to SZ3, stored as 16-bit values.
  i32 sz[4];
  i32 otz;  // as u16
  i32 mac0;
};

// Avsz3 skips SZ0: the 1000 does not count and (3 + 4 + 5) / 3 = 4. Avsz4 takes all four: 10 / 4 =
// 2. Both put the average into MAC0 sign-extended from 16 bits, so 40000 shows as -25536 there,
// while FarSz leaves 40000 positive.
const depth_case k_depth_cases[] = {
    {"Avsz3OfThreeFourFive", 155, {1000, 3, 4, 5}, 4, 4},
    {"Avsz3Truncates", 155, {0, 1, 1, 2}, 1, 1},
    {"Avsz3OfMaxima", 155, {0, 65535, 65535, 65535}, 0xFFFF, -1},
    {"Avsz4", 156, {1, 2, 3, 4}, 2, 2},
    {"Avsz4High16BitsSigned", 156, {40000, 40000, 40000, 40000}, 40000, 40000 - 65536},
    {"FarSzSmallest", 157, {9, 3, 7, 5}, 3, 3},
    {"FarSzUnsigned", 157, {65535, 40000, 65000, 50000}, 40000, 40000},
};

class GteDepth : public Gte, public ::testing::WithParamInterface<depth_case> {};

TEST_P(GteDepth, OtzAndMac0) {
  const depth_case& c = GetParam();
  for (u32 i = 0; i < 4; ++i) guest_write16(st(gte_sz(i)), static_cast<u16>(c.sz[i]));
  // These calls answer through OTZ and MAC0 in the register block; v0 has to keep its marker.
  EXPECT_EQ(call(c.n), k_v0_untouched);
  EXPECT_EQ(guest_read16(st(GTE_OTZ)), c.otz);
  EXPECT_EQ(i32_at(st(GTE_MAC0)), c.mac0);
}

INSTANTIATE_TEST_SUITE_P(Averages, GteDepth, ::testing::ValuesIn(k_depth_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The inputs are 32-bit words and the outputs 16-bit fractions where 4096 is 1. s is the sum of
// squares that comes back in v0, wrapped to 32 bits.
struct normal_case {
  const char* name;
  i32 v[3];
  i32 s;
  i32 out[3];
};

// For (3, 4, 0) the sum is 25 and the root 5, so 3 * 4096 / 5 = 2457 and 4 * 4096 / 5 = 3276.
// Division truncates toward zero, hence -3276 and not -3277. A sum that is zero or wraps negative
// gives a zero vector: 50000 squared is 2500000000, which reads as -1794967296.
const normal_case k_normal_cases[] = {
    {"ThreeFourZero", {3, 4, 0}, 25, {2457, 3276, 0}},
    {"Negative", {0, -8, 6}, 100, {0, -3276, 2457}},
    {"ZeroVector", {0, 0, 0}, 0, {0, 0, 0}},
    {"SumOfSquaresWrapsNegative", {50000, 0, 0}, -1794967296, {0, 0, 0}},
    // 2^19 squared wraps to 0, so s is 9; 2^19 << 12 wraps to INT_MIN.
    {"SquareAndShiftWrap", {1 << 19, 3, 0}, 9, {21846, 4096, 0}},
};

class GteNormal : public Gte, public ::testing::WithParamInterface<normal_case> {};

TEST_P(GteNormal, VectorNormalS) {
  const normal_case& c = GetParam();
  put32s(A, {c.v[0], c.v[1], c.v[2], 0});
  // Filling all four halfwords with 111 shows that three are overwritten and the fourth is left
  // alone.
  put16s(B, {111, 111, 111, 111});
  EXPECT_EQ(static_cast<i32>(call(115, {A, B})), c.s);
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(s16_at(B + 2 * i), static_cast<i16>(c.out[i])) << i;
  EXPECT_EQ(s16_at(B + 6), 111);
}

INSTANTIATE_TEST_SUITE_P(Vectors, GteNormal, ::testing::ValuesIn(k_normal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------- tables

TEST_F(Gte, TrigTablesFollowTheFormula) {
  for (int jp = 0; jp < 2; ++jp) {
    fresh_cpu();
    is_jp_edition = static_cast<u8>(jp);
    // The marker goes into the single word between the tables, and the edition must be set before
    // it because the table address depends on the edition. InitGeom then has the chance to
    // overwrite it.
    guest_write32(gte_sin_table_addr() - 4, 0x5A5A5A5Au);
    call(119);
    guest_addr ct = jp ? 0x08C5F868u : 0x08C63C28u, stab = jp ? 0x08C6386Cu : 0x08C67C2Cu;
    for (u32 i = 0; i < 4096; ++i) {
      long double a = 2.0L * 3.141592653589793238462643383279L * i / 4096.0L;
      i32 c = static_cast<i32>(4096.0L * std::cos(a)), s = static_cast<i32>(4096.0L * std::sin(a));
      // The formula gives exactly 4096 in size at these three points, but the tables hold 4095.
      // Index 0 of the cosine keeps its full 4096, so the patch must not be widened to it.
      if (i == 2048) c = -4095;
      if (i == 1024) s = 4095;
      if (i == 3072) s = -4095;
      ASSERT_EQ(i32_at(ct + 4 * i), c) << "cos " << i << " jp " << jp;
      ASSERT_EQ(i32_at(stab + 4 * i), s) << "sin " << i << " jp " << jp;
    }
    struct spot {
      u32 i;
      i32 cos, sin;
    };
    // Fixed values that do not pass through the host's sine and cosine, so a mistake shared by the
    // formula above and the tables would still show.
    for (spot p : {spot{0, 4096, 0}, spot{1, 4095, 6}, spot{512, 2896, 2896}, spot{683, 2046, 3548},
                   spot{1024, 0, 4095}, spot{1365, -2046, 3548}, spot{2048, -4095, 0}, spot{3072, 0, -4095},
                   spot{4095, 4095, -6}}) {
      EXPECT_EQ(i32_at(ct + 4 * p.i), p.cos) << p.i;
      EXPECT_EQ(i32_at(stab + 4 * p.i), p.sin) << p.i;
    }
    // The word between the tables is not written.
    EXPECT_EQ(guest_read32(ct + 4 * 4096), 0x5A5A5A5Au);
  }
}

// The tables are guest memory: a sine or cosine word of 0x80000000 is
// negated and multiplied with 32-bit wrap-around (no overflow that the
// sanitizer build rejects): 0x80000000 x 4096 wraps to 0.
TEST_F(Gte, RotationsOfAnyTableWordWrap) {
  for (u32 call_no : {126u, 127u, 128u}) {
    SCOPED_TRACE(call_no);
    // Each call needs rebuilt tables, since the pass before overwrote entry 100 of both.
    fresh_cpu();
    call(119);
    guest_write32(gte_sin_table_addr() + 4 * 100, 0x80000000u);
    guest_write32(gte_cos_table_addr() + 4 * 100, 0x80000000u);
    constexpr guest_addr m = 0x08A10000u;
    put16s(m, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    EXPECT_EQ(call(call_no, {100, m}), m);
    // Calls 126, 127 and 128 turn about x, y and z, so the difference is the index of the axis.
    // Its diagonal element stays 4096; the others come from products that wrap to 0.
    const u32 axis = call_no - 126;  // the row and column that stay
    for (u32 i = 0; i < 3; ++i)
      for (u32 j = 0; j < 3; ++j)
        EXPECT_EQ(static_cast<i16>(guest_read16(m + 2 * (3 * i + j))), i == axis && j == axis ? 4096 : 0)
            << i << "," << j;
  }
}

TEST_F(Gte, InitGeomSetsScreenAndConstants) {
  // The fixture has already run InitGeom, so the machine is set up afresh to look at a single run.
  fresh_cpu();
  EXPECT_EQ(call(119), k_v0_untouched);
  EXPECT_EQ(guest_read16(st(GTE_H)), 0);
  EXPECT_EQ(guest_read32(st(GTE_OFX)), 0u);
  EXPECT_EQ(guest_read32(st(GTE_OFY)), 0u);
  // 0x555 is 1365, or 4096 / 3 truncated, and 0x400 is 4096 / 4. Reading whole words also shows
  // that the upper halves are zero.
  EXPECT_EQ(guest_read32(st(GTE_THIRD)), 0x0000'0555u);
  EXPECT_EQ(guest_read32(st(GTE_QUARTER)), 0x0000'0400u);
}

TEST_F(Gte, CallsBeforeInitGeomUseTheFixedBlock) {
  for (int jp = 0; jp < 2; ++jp) {
    // No InitGeom follows this reset, so the call has to find the register block by the edition
    // alone. The block's address is written out below instead of taken from gte_state_addr, which
    // keeps the check independent of it.
    fresh_cpu();
    is_jp_edition = static_cast<u8>(jp);
    call(120, {0x12345});  // SetGeomScreen keeps 16 bits
    EXPECT_EQ(guest_read16((jp ? 0x08C5F768u : 0x08C63B28u) + 0xE8), 0x2345);
  }
}

// ---------------------------------------------------------- projections

// Single-precision reference in the same order, written out step by step.
struct ref_view {
  i32 r[9];
  i32 tr[3];
  i32 ofx, ofy;
  u32 h;
};

struct ref_point {
  i32 sx, sy;  // 16-bit screen point
  i32 z;       // truncated depth
};

// Converting an out-of-range float to an integer is undefined in C++, so the limits are tested
// first. They are compared as powers of two because 2^31 is exact in single precision while
// INT_MAX is not.
i32 sat_trunc(float f) {
  if (f != f) return 0;
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return static_cast<i32>(f);
}

ref_point ref_project(const ref_view& v, i32 vx, i32 vy, i32 vz) {
  float p[3];
  for (int i = 0; i < 3; ++i) {
    // volatile forces each partial sum to be stored as a single-precision value, so the compiler
    // cannot carry extra precision or fuse steps. The translation is added right after the first
    // product, and moving it changes the rounding.
    volatile float acc = (v.r[3 * i] / 4096.0f) * static_cast<float>(vx);
    acc = acc + static_cast<float>(v.tr[i]);
    acc = acc + (v.r[3 * i + 1] / 4096.0f) * static_cast<float>(vy);
    acc = acc + (v.r[3 * i + 2] / 4096.0f) * static_cast<float>(vz);
    p[i] = acc;
  }
  // The substitute 0.01 serves only the division. The depth returned below still comes from p[2],
  // so a point at depth zero reports 0.
  float z = p[2] == 0.0f ? 0.01f : p[2];
  volatile float k = static_cast<float>(v.h) / z;
  volatile float x = p[0] * k, y = p[1] * k;
  // Adding as unsigned lets a saturated coordinate wrap without signed overflow; the low 16 bits
  // are then read as signed.
  i32 sx = static_cast<i16>(static_cast<u32>(v.ofx) + static_cast<u32>(sat_trunc(x)));
  i32 sy = static_cast<i16>(static_cast<u32>(v.ofy) + static_cast<u32>(sat_trunc(y)));
  return {sx, sy, sat_trunc(p[2])};
}

class GteProj : public Gte {
 protected:
  ref_view view_{};

  // Loads the same view into the register block and into view_, so that ref_project and the calls
  // work from equal inputs. The matrix goes through D, which leaves A, B and C free for the tests'
  // own records.
  void set_view(const ref_view& v) {
    view_ = v;
    put_matrix(D, {v.r[0], v.r[1], v.r[2], v.r[3], v.r[4], v.r[5], v.r[6], v.r[7], v.r[8]},
               {v.tr[0], v.tr[1], v.tr[2]});
    call(131, {D});  // SetRotMatrix
    call(133, {D});  // SetTransMatrix
    call(120, {v.h});
    call(121, {static_cast<u32>(v.ofx), static_cast<u32>(v.ofy)});
    // SetGeomOffset keeps 16 bits of each offset, and the reference copy follows it.
    view_.ofx &= 0xFFFF;
    view_.ofy &= 0xFFFF;
  }
  // Projects one vector from A. The screen point lands at OUT, the next two words receive p and
  // flag, and v0 is a quarter of the depth. The outputs start as -1, so a zero read later was
  // written by the call.
  i32 rot_trans_pers(i32 x, i32 y, i32 z) {
    put16s(A, {x, y, z, 0});
    put32s(OUT, {-1, -1, -1});
    return static_cast<i32>(call(105, {A, OUT, OUT + 4, OUT + 8}));
  }
  void expect_sxy(u32 slot, const ref_point& p) {
    EXPECT_EQ(s16_at(st(gte_sxy(slot))), p.sx) << "slot " << slot;
    EXPECT_EQ(s16_at(st(gte_sxy(slot) + 2)), p.sy) << "slot " << slot;
  }
};

const ref_view k_tilted = {
    {3547, -1024, 1774, 1024, 3967, 0, -1774, 512, 3547}, {-120, 45, 900}, 160, 120, 320};

TEST_F(GteProj, RotTransPersMatchesSinglePrecisionReference) {
  set_view(k_tilted);
  // The grid holds 9 * 7 * 9 = 567 points and reaches behind the camera: (1600, -900, -700) has a
  // depth of about -511. ASSERT stops at the first mismatch instead of reporting hundreds.
  for (i32 x = -1600; x <= 1600; x += 400)
    for (i32 y = -900; y <= 900; y += 300)
      for (i32 z = -700; z <= 2100; z += 350) {
        ref_point p = ref_project(view_, x, y, z);
        i32 v0 = rot_trans_pers(x, y, z);
        ASSERT_EQ(guest_read32(OUT), packed(p.sx, p.sy)) << x << " " << y << " " << z;
        // The depth is cut to a signed 16-bit value before the division, which truncates toward
        // zero.
        ASSERT_EQ(v0, static_cast<i16>(p.z) / 4) << x << " " << y << " " << z;
        ASSERT_EQ(guest_read16(st(GTE_SZ3)), static_cast<u16>(p.z));
        ASSERT_EQ(i32_at(OUT + 4), 0);
        ASSERT_EQ(i32_at(OUT + 8), 0);
      }
}

TEST_F(GteProj, SumsInTheFixedOrder) {
  // x = ((1 + 2^24) + 1) + 0 rounds to 2^24 in single precision; any other
  // order gives 2^24 + 2.
  set_view({{4096, 4096, 0, 0, 0, 0, 0, 0, 4096}, {1 << 24, 0, 0}, 0, 0, 256});
  // With depth 256 and H 256 the scale is 1, so the low 16 bits of the sum reach the screen
  // unchanged: 2^24 shows as 0, while 2^24 + 2 would show as 2.
  rot_trans_pers(1, 1, 256);
  EXPECT_EQ(guest_read32(OUT), packed(0, 0));
}

TEST_F(GteProj, DepthZeroProjectsWithOneHundredth) {
  set_view({{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0}, 10, 20, 1});
  // Depth zero still comes back as 0 in v0, OTZ and SZ3, although the screen point is projected
  // with 0.01.
  EXPECT_EQ(rot_trans_pers(3, -2, 0), 0);
  // k = 1 / 0.01f: 3 * k = 300 in single precision, -2 * k = -200.
  ref_point p = ref_project(view_, 3, -2, 0);
  EXPECT_EQ(p.sx, 310);
  EXPECT_EQ(guest_read32(OUT), packed(310, p.sy));
  EXPECT_EQ(guest_read16(st(GTE_OTZ)), 0);
  EXPECT_EQ(guest_read16(st(GTE_SZ3)), 0);
}

TEST_F(GteProj, ScreenCoordinatesSaturateBeforeTheLow16Bits) {
  // H / 0.01 x 1000 is far beyond 2^31: +max keeps 0xFFFF, -max keeps 0.
  set_view({{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0}, 0, 5, 65535});
  rot_trans_pers(1000, -1000, 0);
  EXPECT_EQ(guest_read32(OUT), packed(-1, 5));
  // The signs are swapped against the first view, so x and y both meet the upper and the lower
  // limit. The nonzero offset moves to the axis that ends at the lower limit, where the low 16
  // bits add nothing to it.
  set_view({{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0}, 7, 0, 65535});
  rot_trans_pers(-1000, 1000, 0);
  EXPECT_EQ(guest_read32(OUT), packed(7, -1));
}

TEST_F(GteProj, NegativeDepthOtzTruncatesTowardZero) {
  set_view({{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, -10}, 0, 0, 100});
  EXPECT_EQ(rot_trans_pers(0, 0, 0), -2);  // -10 / 4, not -10 >> 2
  // 0xFFF6 is -10 in 16 bits: the registers hold the whole depth, and the division by 4 applies to
  // the returned value.
  EXPECT_EQ(guest_read16(st(GTE_OTZ)), 0xFFF6);
  EXPECT_EQ(guest_read16(st(GTE_SZ3)), 0xFFF6);
  // rtpt: (-10 + -11 + -1) / 3 = -7.
  put16s(A, {0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 9, 0});
  call(138, {A});
  call(144);
  EXPECT_EQ(s16_at(st(GTE_OTZ)), -7);
  put32s(OUT, {0});
  // The stored value is divided by 4 as well: -7 / 4 truncates to -1, where a shift would give -2.
  call(149, {OUT});
  EXPECT_EQ(i32_at(OUT), -1);
}

TEST_F(GteProj, RtpsThreeTimesAndRtptShareTheDepthQueue) {
  set_view(k_tilted);
  const i32 v[3][3] = {{100, 200, 300}, {-400, 50, 1200}, {700, -800, -50}};
  // Known depths make the queue visible. Three single projections push one depth each, so the old
  // SZ3 value 44 moves down to SZ0 and the new depths fill SZ1 to SZ3.
  put32s(st(GTE_SZ0), {11, 22, 33, 44});
  u32 sxy[3];
  for (int i = 0; i < 3; ++i) {
    put16s(A, {v[i][0], v[i][1], v[i][2]});
    call(135, {A});
    call(143);
    // Each single projection writes its point to SXY0, so the point is saved before the next pass
    // replaces it.
    sxy[i] = guest_read32(st(GTE_SXY0));
    expect_sxy(0, ref_project(view_, v[i][0], v[i][1], v[i][2]));
  }
  u16 sz_rtps[4];
  for (u32 i = 0; i < 4; ++i) sz_rtps[i] = guest_read16(st(gte_sz(i)));
  EXPECT_EQ(sz_rtps[0], 44);
  EXPECT_EQ(s16_at(st(GTE_OTZ)), ref_project(view_, v[2][0], v[2][1], v[2][2]).z);

  // The queue goes back to the same start so that one triple projection can be compared with three
  // single ones. Points and depths must agree, but OTZ differs: here it is the average of the
  // three depths, before it was the last depth alone.
  put32s(st(GTE_SZ0), {11, 22, 33, 44});
  put16s(A, {v[0][0], v[0][1], v[0][2], 0, v[1][0], v[1][1], v[1][2], 0, v[2][0], v[2][1], v[2][2]});
  call(138, {A});
  call(144);
  i32 sum = 0;
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(guest_read16(st(gte_sz(i))), sz_rtps[i]) << i;
  for (u32 i = 0; i < 3; ++i) {
    EXPECT_EQ(guest_read32(st(gte_sxy(i))), sxy[i]) << i;
    sum += ref_project(view_, v[i][0], v[i][1], v[i][2]).z;
  }
  EXPECT_EQ(s16_at(st(GTE_OTZ)), sum / 3);
}

TEST_F(GteProj, RotTransKeepsNoPerspective) {
  set_view({{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {5, -40000, 0}, 65535, 0, 100});
  put16s(A, {2, 3, 4});
  // The nines separate words the call sets to zero, at OUT + 8 and OUT + 16, from the word at OUT
  // + 12 that it leaves alone.
  put32s(OUT, {9, 9, 9, 9, 9});
  EXPECT_EQ(call(104, {A, OUT, OUT + 16}), k_v0_untouched);
  // 65535 + 7 keeps 16 bits: 6; -40000 + 3 as s16: 25539.
  EXPECT_EQ(i32_at(OUT), 6);
  EXPECT_EQ(i32_at(OUT + 4), 25539);
  EXPECT_EQ(i32_at(OUT + 8), 0);
  EXPECT_EQ(i32_at(OUT + 12), 9);
  EXPECT_EQ(i32_at(OUT + 16), 0);
  EXPECT_EQ(guest_read32(st(GTE_SXY0)), packed(6, 25539));
}

// ------------------------------------------- argument convention, stack

class GteArgs : public GteProj {
 protected:
  const i32 v_[4][3] = {{100, 200, 300}, {-400, 50, 1200}, {700, -800, -50}, {10, 20, 2000}};
  // The base SetUp has to come first because set_view makes calls that need the prepared machine.
  // The vectors are then laid 8 bytes apart, pad included, and the output words are filled with
  // ones so that unwritten ones stand out.
  void SetUp() override {
    GteProj::SetUp();
    set_view(k_tilted);
    for (u32 i = 0; i < 4; ++i) put16s(A + 8 * i, {v_[i][0], v_[i][1], v_[i][2], 0});
    for (u32 i = 0; i < 16; ++i) guest_write32(OUT + 4 * i, 0xFFFFFFFFu);
  }
  u32 expected(int i) {
    ref_point p = ref_project(view_, v_[i][0], v_[i][1], v_[i][2]);
    return packed(p.sx, p.sy);
  }
  // Expected v0 when the last three depths in the queue belong to vectors 1 to 3. The sum is
  // divided by 3, cut to a signed 16-bit value and divided by 4, with truncation at both
  // divisions.
  i32 otz13() {
    i32 s = 0;
    for (int i = 1; i < 4; ++i) s += ref_project(view_, v_[i][0], v_[i][1], v_[i][2]).z;
    return static_cast<i16>(s / 3) / 4;
  }
};

TEST_F(GteArgs, RotTransPers4TakesPAndFlagFromTheStack) {
  for (u32 n : {107u, 109u}) {
    // The eight registers are used up by four vectors and four screen pointers, so p and flag
    // follow as the first two stack words. They must be in memory before the call.
    put32s(STACK, {static_cast<i32>(OUT + 16), static_cast<i32>(OUT + 20)});
    i32 v0 = static_cast<i32>(call(n, {A, A + 8, A + 16, A + 24, OUT, OUT + 4, OUT + 8, OUT + 12}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(guest_read32(OUT + 4 * i), expected(i)) << i;
    EXPECT_EQ(i32_at(OUT + 16), 0);
    EXPECT_EQ(i32_at(OUT + 20), 0);
    // Four vectors are projected, yet the average covers only the last three.
    EXPECT_EQ(v0, otz13());
  }
}

TEST_F(GteArgs, RotTransPers3TakesPAndFlagFromT2AndT3) {
  // Starting at A + 8 projects vectors 1 to 3, so the same expected average serves as in the
  // four-vector case. The seventh and eighth arguments are p and flag, and nothing is read from
  // the stack.
  i32 v0 = static_cast<i32>(call(106, {A + 8, A + 16, A + 24, OUT, OUT + 4, OUT + 8, OUT + 12, OUT + 16}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(guest_read32(OUT + 4 * i), expected(i + 1)) << i;
  EXPECT_EQ(i32_at(OUT + 12), 0);
  EXPECT_EQ(i32_at(OUT + 16), 0);
  EXPECT_EQ(v0, otz13());
}

TEST_F(GteArgs, RotAverageNclip3TakesFlagFromTheStack) {
  put32s(STACK, {static_cast<i32>(OUT + 20)});
  i32 v0 = static_cast<i32>(call(110, {A, A + 8, A + 16, OUT, OUT + 4, OUT + 8, OUT + 12, OUT + 16}));
  i32 nc = gte_normal_clip(expected(0), expected(1), expected(2));
  // A nonzero area makes the two comparisons below meaningful, since v0 and MAC0 must then carry a
  // real clip result.
  EXPECT_NE(nc, 0);
  EXPECT_EQ(v0, nc);
  EXPECT_EQ(i32_at(st(GTE_MAC0)), nc);
  EXPECT_EQ(i32_at(OUT + 12), 0);
  EXPECT_EQ(i32_at(OUT + 20), 0);
  i32 s = 0;
  for (int i = 0; i < 3; ++i) s += ref_project(view_, v_[i][0], v_[i][1], v_[i][2]).z;
  // This call returns the clip value in v0, so the quartered average depth goes out through the
  // eighth argument instead.
  EXPECT_EQ(i32_at(OUT + 16), static_cast<i16>(s / 3) / 4);
}

TEST_F(GteArgs, RotAverageNclip4LeavesOtzAlone) {
  // The stack carries p, then the otz pointer, then flag. The middle word at OUT + 20 has to keep
  // its ones, while p and flag are cleared.
  put32s(STACK, {static_cast<i32>(OUT + 16), static_cast<i32>(OUT + 20), static_cast<i32>(OUT + 24)});
  i32 v0 = static_cast<i32>(call(111, {A, A + 8, A + 16, A + 24, OUT, OUT + 4, OUT + 8, OUT + 12}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(guest_read32(OUT + 4 * i), expected(i)) << i;
  // The clip value comes from the first three points; the fourth does not enter it.
  i32 nc = gte_normal_clip(expected(0), expected(1), expected(2));
  EXPECT_EQ(v0, nc);
  EXPECT_EQ(i32_at(st(GTE_MAC0)), nc);
  EXPECT_EQ(i32_at(OUT + 16), 0);
  EXPECT_EQ(guest_read32(OUT + 20), 0xFFFFFFFFu);
  EXPECT_EQ(i32_at(OUT + 24), 0);
  // OTZ in the register block holds the depth of the fourth vector alone, not an average.
  EXPECT_EQ(s16_at(st(GTE_OTZ)), ref_project(view_, v_[3][0], v_[3][1], v_[3][2]).z);
}

struct bad_case {
  const char* name;
  u32 n;
  std::vector<u32> args;
  std::vector<u32> stack;
};

// Each row has one bad pointer among good ones, placed in a register or on the stack. Two rows
// cross the address 0x09300000: a vector of three halfwords has 4 bytes left before it, and a
// 32-bit colour written at 0x092FFFFE has 2.
const bad_case k_bad_cases[] = {
    {"RotTransPersNullOut", 105, {A, 0, OUT, OUT + 4}, {}},
    {"RotTransPersVectorOutsideRam", 105, {0x09300000u - 4, OUT, OUT, OUT}, {}},
    {"RotTransPers4BadStackPointerArgument",
     107,
     {A, A + 8, A + 16, A + 24, OUT, OUT + 4, OUT + 8, OUT + 12},
     {OUT + 16, 0x1000}},
    {"RotAverageNclip4BadFlag",
     111,
     {A, A + 8, A + 16, A + 24, OUT, OUT + 4, OUT + 8, OUT + 12},
     {OUT + 16, OUT + 20, 0}},
    {"CompMatrixBadOut", 101, {A, B, 0x100}, {}},
    {"NormalColorColOutPastRam", 163, {A, B, 0x092FFFFEu}, {}},
    {"VectorNormalSVectorInBetweenRegions", 115, {0x00014000u, OUT}, {}},
};

class GteBad : public GteArgs, public ::testing::WithParamInterface<bad_case> {};

TEST_P(GteBad, CallDoesNothing) {
  const bad_case& c = GetParam();
  for (u32 i = 0; i < c.stack.size(); ++i) guest_write32(STACK + 4 * i, c.stack[i]);
  put_matrix(B, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  // Both snapshots come after all setup writes and just before the call. Equal bytes afterwards
  // mean that a bad pointer stops the call before any result is stored, even when the bad one is
  // the last argument.
  std::vector<u8> before(guest_ptr(gte_state_addr()), guest_ptr(gte_state_addr()) + 256);
  std::vector<u8> out_before(guest_ptr(OUT), guest_ptr(OUT) + 64);
  u32 r = MIPS_A0;
  for (u32 a : c.args) mips_cpu.gpr[r++] = a;
  mips_cpu.gpr[MIPS_V0] = k_v0_untouched;
  // Capturing starts here so that the log holds only what this call prints. rfind with position 0
  // then tests for a prefix.
  test_output::stdout_capture printed;
  gte_library_call(c.n);
  std::string log = printed.take();
  EXPECT_EQ(mips_cpu.gpr[MIPS_V0], k_v0_untouched);
  EXPECT_EQ(std::vector<u8>(guest_ptr(gte_state_addr()), guest_ptr(gte_state_addr()) + 256), before);
  EXPECT_EQ(std::vector<u8>(guest_ptr(OUT), guest_ptr(OUT) + 64), out_before);
  EXPECT_EQ(log.rfind("WARNING: ", 0), 0u) << log;
}

INSTANTIATE_TEST_SUITE_P(Pointers, GteBad, ::testing::ValuesIn(k_bad_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every call with every pointer argument bad (registers and stack): those
// that take a pointer log one warning naming themselves and change nothing;
// the others log nothing.
TEST_F(GteArgs, EveryPointerCallWarnsOnceUnderItsOwnName) {
  const std::vector<u32> pointer_calls = {
      99,  100, 101, 102, 104, 105, 106, 107, 108, 109, 110, 111, 115, 124, 125, 126, 127, 128, 129, 130, 131,
      132, 133, 134, 135, 136, 137, 138, 145, 146, 147, 148, 149, 150, 152, 153, 158, 159, 160, 161, 163};
  constexpr u32 k_bad = 0x1000u;
  for (u32 i = 0; i < 4; ++i) guest_write32(STACK + 4 * i, k_bad);
  // Walking the handler table runs every registered call, so a new entry that takes pointers must
  // also be added to the list above or its warning fails the empty-log check.
  for (const gte_call_entry& e : gte_call_handlers) {
    const u32 n = e.number;
    // Taken anew for each call, because those without pointers may change the register block and
    // would spoil a single snapshot.
    std::vector<u8> before(guest_ptr(gte_state_addr()), guest_ptr(gte_state_addr()) + gte_state_size);
    // All eight argument registers are bad, but a call must stop at one warning and not report
    // each pointer: the log may contain one newline.
    for (u32 i = 0; i < 8; ++i) mips_cpu.gpr[MIPS_A0 + i] = k_bad;
    mips_cpu.gpr[MIPS_V0] = k_v0_untouched;
    test_output::stdout_capture printed;
    EXPECT_EQ(gte_library_call(n), 0) << n;
    std::string log = printed.take();
    if (std::find(pointer_calls.begin(), pointer_calls.end(), n) == pointer_calls.end()) {
      EXPECT_EQ(log, "") << n;
      continue;
    }
    // The system-call table is indexed from 0 while calls are numbered from 1, so call n has its
    // name at n - 1.
    const std::string head =
        std::string("WARNING: ") + syscall_table[n - 1].name + " (system call " + std::to_string(n) + "): ";
    EXPECT_EQ(log.rfind(head, 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(mips_cpu.gpr[MIPS_V0], k_v0_untouched) << n;
    EXPECT_EQ(std::vector<u8>(guest_ptr(gte_state_addr()), guest_ptr(gte_state_addr()) + gte_state_size),
              before)
        << n;
  }
}

// -------------------------------------------------------------- matrices

struct rot_case {
  const char* name;
  u32 n;
  i32 angles[3];
  std::vector<i32> m;
};

// Angles count 4096 to a turn, so at 1024 the cosine is 0 and the sine 4095. Products truncate at
// each step: 4095 * 4095 / 4096 = 4094, and 4094 * 4095 / 4096 = 4093, which is why the first two
// rows show three slightly different sizes.
const rot_case k_rot_cases[] = {
    {"RotMatrixAt1024", 129, {1024, 1024, 1024}, {0, 0, 4095, 0, -4093, 0, 4094, 0, 0}},
    {"RotMatrixYXZAt1024", 130, {1024, 1024, 1024}, {4093, 0, 0, 0, 0, -4095, 0, 4094, 0}},
    {"RotMatrixXOnly", 129, {1024, 0, 0}, {4096, 0, 0, 0, 0, -4095, 0, 4095, 0}},
    {"RotMatrixMixed", 129, {512, 300, -700}, {1748, 3224, 1819, -1933, 2510, -2594, -3157, 250, 2594}},
    {"RotMatrixYXZMixed", 130, {512, 300, -700}, {618, 3836, 1286, -2545, 1380, -2896, -3145, -362, 2594}},
};

class GteRot : public Gte, public ::testing::WithParamInterface<rot_case> {};

TEST_P(GteRot, MatrixAndUntouchedTranslation) {
  const rot_case& c = GetParam();
  put16s(A, {c.angles[0], c.angles[1], c.angles[2], 0});
  // The nonzero pad and translation show that the call replaces the nine elements and leaves the
  // rest of the record alone.
  put_matrix(B, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {-7, 8, 9}, 0x5A5A);
  EXPECT_EQ(call(c.n, {A, B}), B);
  EXPECT_EQ(matrix_at(B), c.m);
  EXPECT_EQ(s16_at(B + 18), 0x5A5A);
  EXPECT_EQ(i32_at(B + 20), -7);
  EXPECT_EQ(i32_at(B + 24), 8);
  EXPECT_EQ(i32_at(B + 28), 9);
}

INSTANTIATE_TEST_SUITE_P(Rotations, GteRot, ::testing::ValuesIn(k_rot_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gte, SingleAxisRotationsComposeLikeRotMatrix) {
  // InitRotMatrixZ(az), then RotMatrixY(ay), then RotMatrixX(ax) gives
  // Rx x (Ry x Rz); the products truncate, so compare with the same grouping.
  put_matrix(B, {9, 9, 9, 9, 9, 9, 9, 9, 9}, {1, 2, 3}, 77);
  // InitRotMatrixZ replaces the old elements and clears the translation, but the pad keeps its 77.
  // The two calls after it multiply into this matrix, so their order decides the result.
  EXPECT_EQ(call(125, {u(-700), B}), B);
  EXPECT_EQ(i32_at(B + 20), 0);
  EXPECT_EQ(i32_at(B + 28), 0);
  EXPECT_EQ(s16_at(B + 18), 77);
  EXPECT_EQ(matrix_at(B), (std::vector<i32>{1952, 3600, 0, -3600, 1952, 0, 0, 0, 4096}));
  EXPECT_EQ(call(127, {300, B}), B);
  EXPECT_EQ(call(126, {512, B}), B);
  put16s(A, {512, 300, -700});
  call(129, {A, C});
  std::vector<i32> grouped = matrix_at(B), rot = matrix_at(C);
  // The two ways truncate at different products, so elements may differ by up to 2.
  for (u32 i = 0; i < 9; ++i) EXPECT_NEAR(grouped[i], rot[i], 2) << i;
}

TEST_F(Gte, CompMatrixWithOutputEqualToAnInput) {
  const std::initializer_list<i32> m0 = {0, -4095, 0, 4095, 0, 0, 0, 0, 4096};
  const std::initializer_list<i32> m1 = {4096, 0, 0, 0, 2048, 0, 0, 0, -4096};
  for (int alias = 0; alias < 3; ++alias) {
    // Both inputs are written again on each pass, because the pass before may have used one of
    // them as its output.
    put_matrix(A, m0, {10, 20, 30}, 0x1111);
    put_matrix(B, m1, {100, 0, 8}, 0x2222);
    guest_addr out = alias == 0 ? C : alias == 1 ? A : B;
    EXPECT_EQ(call(101, {A, B, out}), 0u);
    EXPECT_EQ(matrix_at(out), (std::vector<i32>{0, -2047, 0, 4095, 0, 0, 0, 0, -4096})) << alias;
    // The pad comes from the first matrix even when the output is the second, whose own pad was
    // 0x2222.
    EXPECT_EQ(s16_at(out + 18), 0x1111) << alias;
    // t = m0.t + m0.m x m1.t: (10, 20 + 4095/4096 x 100, 30 + 8).
    EXPECT_EQ(i32_at(out + 20), 10) << alias;
    EXPECT_EQ(i32_at(out + 24), 119) << alias;
    EXPECT_EQ(i32_at(out + 28), 38) << alias;
    // The first matrix stays loaded as the rotation after the call. With the output on A the
    // record itself is already replaced, so the comparison uses the original list.
    EXPECT_EQ(matrix_at(st(GTE_R)), std::vector<i32>(m0)) << alias;
  }
}

struct scale_case {
  const char* name;
  i32 element;
  i32 scale;
  i32 result;
};

// A product is wrapped to 32 bits, divided by 4096 with truncation toward zero and cut to 16 bits.
// So -3 * 4095 / 4096 gives -2, and 4096 * 65536 / 4096 = 65536 leaves 0.
const scale_case k_scale_cases[] = {
    {"Half", 4096, 2048, 2048},
    {"TruncatesTowardZero", -3, 4095, -2},
    {"Overflows16Bits", 4096, 65536, 0},
    {"ProductWrapsTo32Bits", 4096, 0x10000000, 0},
    // 16385 x 0x20001 wraps negative: -524251 after the division, 37 in 16 bits
    // (the unwrapped product would give 36).
    {"ProductWrapsNegative", 16385, 0x20001, 37},
};

class GteScale : public Gte, public ::testing::WithParamInterface<scale_case> {};

TEST_P(GteScale, ColumnScaled) {
  const scale_case& c = GetParam();
  // The first column holds the element under test in all three rows. The scales 4096 and 0 keep
  // the second column and clear the third, which shows that scaling goes by column and not by row.
  put_matrix(A, {c.element, 4096, 4096, c.element, 4096, 4096, c.element, 4096, 4096}, {5, 6, 7});
  put32s(B, {c.scale, 4096, 0});
  EXPECT_EQ(call(100, {A, B}), A);
  EXPECT_EQ(matrix_at(A), (std::vector<i32>{static_cast<i16>(c.result), 4096, 0, static_cast<i16>(c.result),
                                            4096, 0, static_cast<i16>(c.result), 4096, 0}));
  EXPECT_EQ(i32_at(A + 20), 5);
}

INSTANTIATE_TEST_SUITE_P(Scales, GteScale, ::testing::ValuesIn(k_scale_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gte, SetMulMatrixAndApplyRotMatrix) {
  put_matrix(A, {0, -4095, 0, 4095, 0, 0, 0, 0, 4096});
  put_matrix(B, {4096, 0, 0, 0, 2048, 0, 0, 0, -4096});
  // The product goes to the rotation registers, and A comes back as the result with the record's
  // address.
  EXPECT_EQ(call(124, {A, B}), A);
  EXPECT_EQ(matrix_at(st(GTE_R)), (std::vector<i32>{0, -2047, 0, 4095, 0, 0, 0, 0, -4096}));
  put32s(st(GTE_TR), {1000, 1000, 1000});  // no translation in ApplyRotMatrix
  // The rows give -2047 * 100 / 4096 = -49, 4095 * 100 / 4096 = 99 and -4096 * -3 / 4096 = 3. The
  // fourth output word has to keep its 55.
  put16s(C, {100, 100, -3});
  put32s(OUT, {-1, -1, -1, 55});
  EXPECT_EQ(call(99, {C, OUT}), 0u);
  EXPECT_EQ(i32_at(OUT), -49);  // -2047/4096 x 100 = -49.97
  EXPECT_EQ(i32_at(OUT + 4), 99);
  EXPECT_EQ(i32_at(OUT + 8), 3);
  EXPECT_EQ(i32_at(OUT + 12), 55);
}

// ----------------------------------------------------------------- colour

struct colour_case {
  const char* name;
  i32 normal[3];
  i32 back[3];  // SetBackColor arguments (shifted left by 5)
  u32 in;
  u32 out;
  u32 flag;
};

// Red is the low byte. A back value of 64 becomes 64 << 5 = 2048, or one half, so 0x80 turns into
// 0x40. For RedAbove32767, 1100 << 5 = 35200 is held at 32767, and 16 * 32767 / 4096 = 127.
// ChannelAboveOnly stays within 32767, but 0x90 * 2 = 288 is held at 255. The top byte of the
// input passes through.
const colour_case k_colour_cases[] = {
    {"NoClamp", {4096, 2048, 0}, {0, 0, 0}, 0x3C3264C8u, 0x3C0032C8u, 0},
    {"BackColourAdds", {0, 0, 0}, {64, 32, 0}, 0x00808080u, 0x00002040u, 0},
    {"RedAbove32767", {0, 0, 0}, {1100, 0, 0}, 0x00000010u, 0x0000007Fu, gte_flag_red},
    {"RedAbove32767AndChannelAbove255",
     {0, 0, 0},
     {1100, 0, 0},
     0x000000C8u,
     0x000000FFu,
     gte_flag_red | gte_flag_channel},
    {"GreenBelowZero", {0, -4096, 0}, {0, 0, 0}, 0x00FFFFFFu, 0x00000000u, gte_flag_green},
    {"BlueAbove32767", {0, 0, 32767}, {0, 0, 100}, 0x00010000u, 0x00070000u, gte_flag_blue},
    {"ChannelAboveOnly", {8192, 0, 0}, {0, 0, 0}, 0x00000090u, 0x000000FFu, gte_flag_channel},
};

class GteColour : public Gte, public ::testing::WithParamInterface<colour_case> {};

TEST_P(GteColour, NormalColorCol) {
  const colour_case& c = GetParam();
  // With 4096 on both diagonals the normal reaches the colour sum unchanged, so each case controls
  // the sum directly.
  put_matrix(A, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  call(161, {A});  // SetLightMatrix
  call(160, {A});  // SetColorMatrix
  call(162, {u(c.back[0]), u(c.back[1]), u(c.back[2])});
  // The calls only add bits to FLAG, so it is cleared to see the bits of this one.
  put32s(st(GTE_FLAG), {0});
  put32s(st(GTE_RGB0), {0x11111111, 0x22222222, 0x33333333});
  put16s(B, {c.normal[0], c.normal[1], c.normal[2], 0});
  put32s(C, {static_cast<i32>(c.in)});
  EXPECT_EQ(call(163, {B, C, OUT}), k_v0_untouched);
  EXPECT_EQ(guest_read32(OUT), c.out);
  EXPECT_EQ(guest_read32(st(GTE_FLAG)), c.flag);
  EXPECT_EQ(guest_read32(st(GTE_RGB0)), c.out);
  // RGB0 takes the whole output word, while RGB1 and RGB2 take the three colour bytes and keep
  // their own top bytes, here 0x22 and 0x33.
  EXPECT_EQ(guest_read32(st(GTE_RGB1)), 0x22000000u | (c.out & 0xFFFFFF));
  EXPECT_EQ(guest_read32(st(GTE_RGB2)), 0x33000000u | (c.out & 0xFFFFFF));
  // IR holds the values before the back colour is added and before clamping, so a negative normal
  // is still negative here.
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(i32_at(st(gte_ir(i))), c.normal[i]);
}

INSTANTIATE_TEST_SUITE_P(Clamps, GteColour, ::testing::ValuesIn(k_colour_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gte, FlagBitsAccumulate) {
  put_matrix(A, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  call(161, {A});
  call(160, {A});
  put32s(st(GTE_FLAG), {0});
  put16s(B, {0, -4096, 0});
  put32s(C, {0x00808080});
  call(163, {B, C, OUT});
  // FLAG is not cleared between the calls. The first raises the green bit with -4096; this one
  // raises the channel bit, since 0x80 * 2 = 256 exceeds 255.
  put16s(B, {8192, 0, 0});
  call(163, {B, C, OUT});
  EXPECT_EQ(guest_read32(st(GTE_FLAG)), gte_flag_green | gte_flag_channel);
}

// ------------------------------------------------------ loads and stores

TEST_F(Gte, LoadsAndStores) {
  // Bits above the low 16 are dropped and the rest is sign-extended: 0x18000 becomes 0x8000, which
  // is -32768.
  call(142, {0x18000, u(-2), 0x7FFF});  // gte_ldtr: s16 each
  EXPECT_EQ(i32_at(st(GTE_TR)), -32768);
  EXPECT_EQ(i32_at(st(GTE_TRY)), -2);
  EXPECT_EQ(i32_at(st(GTE_TRZ)), 0x7FFF);
  call(140, {0xFFFF});  // gte_ldtry
  EXPECT_EQ(i32_at(st(GTE_TRY)), -1);

  call(121, {u(-1), 0x12345});  // SetGeomOffset keeps 16 bits
  EXPECT_EQ(guest_read32(st(GTE_OFX)), 0xFFFFu);
  EXPECT_EQ(guest_read32(st(GTE_OFY)), 0x2345u);

  call(162, {1, 2, u(-1)});  // SetBackColor
  EXPECT_EQ(i32_at(st(GTE_BK)), 32);
  EXPECT_EQ(i32_at(st(gte_bk(2))), -32);

  put32s(st(GTE_SXY0), {0x00020001, 0x00040003, 0x00060005});
  // The fill byte shows that three words are written, at offsets 12, 24 and 36, with the words
  // around them left alone.
  std::vector<u8> quad(56, 0xEE);
  std::memcpy(guest_ptr(B), quad.data(), quad.size());
  call(146, {B});  // _gte_stsxy3_gt4
  EXPECT_EQ(guest_read32(B + 12), 0x00020001u);
  EXPECT_EQ(guest_read32(B + 24), 0x00040003u);
  EXPECT_EQ(guest_read32(B + 36), 0x00060005u);
  EXPECT_EQ(guest_read32(B + 16), 0xEEEEEEEEu);
  EXPECT_EQ(guest_read32(B + 48), 0xEEEEEEEEu);
  call(159, {OUT});  // _gte_stsxy01c
  EXPECT_EQ(guest_read32(OUT), 0x00020001u);
  EXPECT_EQ(guest_read32(OUT + 4), 0x00040003u);
  call(147, {OUT + 8, OUT + 12, OUT + 16});
  EXPECT_EQ(guest_read32(OUT + 16), 0x00060005u);

  put16s(A, {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99});
  // Pads in the registers are 42 and those in memory 99, so a load that copied whole 8-byte
  // records would show.
  put16s(st(GTE_V0), {0, 0, 0, 42, 0, 0, 0, 42, 0, 0, 0, 42});
  call(138, {A});  // gte_ldv3c
  EXPECT_EQ(s16_at(st(GTE_V2 + 4)), 9);
  EXPECT_EQ(s16_at(st(GTE_V0 + 6)), 42);  // pads stay
  call(137, {A});                         // gte_ldv2
  EXPECT_EQ(s16_at(st(GTE_V2)), 1);

  put32s(C, {0x7F102030});
  // The colour goes in and out as a full 32-bit word, top byte included.
  call(153, {C});
  call(152, {OUT + 20});
  EXPECT_EQ(guest_read32(OUT + 20), 0x7F102030u);

  put32s(OUT + 28, {0});
  // The third argument is 0 and the call still copies the colour from C, so that argument is not
  // treated as a required pointer.
  EXPECT_EQ(call(102, {A, C, 0, OUT + 28}), k_v0_untouched);  // NormalColorDpq copies
  EXPECT_EQ(guest_read32(OUT + 28), 0x7F102030u);
  for (u32 n : {118u, 122u, 123u, 151u}) EXPECT_EQ(call(n, {OUT}), k_v0_untouched) << n;

  // The points are still (1, 2), (3, 4) and (5, 6) from the start of the test, since the stores
  // and vector loads in between leave the screen registers alone.
  call(154);  // gte_nclip of the points above: collinear
  EXPECT_EQ(i32_at(st(GTE_MAC0)), 0);
  call(150, {OUT + 24});
  EXPECT_EQ(i32_at(OUT + 24), 0);
}

}  // namespace
