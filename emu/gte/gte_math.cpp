// Geometry library, maths: integer square roots, ratan2, VectorNormalS,
// rcos and rsin on the tables in guest RAM, and InitGeom, which writes those
// tables and the unit's constants.
#include <array>
#include <cmath>

#include "emu/gte/gte_calls.h"
#include "emu/gte/gte_internal.h"
#include "emu/gte/gte_state.h"
#include "emu/hle/syscall_args.h"

namespace {

struct trig_tables {
  std::array<i32, gte_trig_entries> cos;
  std::array<i32, gte_trig_entries> sin;
};

const trig_tables& tables() {
  static const trig_tables t = [] {
    trig_tables r{};
    const double step = 2.0 * 3.14159265358979323846 / gte_trig_entries;
    for (u32 i = 0; i < gte_trig_entries; ++i) {
      r.cos[i] = static_cast<i32>(4096.0 * std::cos(step * i));
      r.sin[i] = static_cast<i32>(4096.0 * std::sin(step * i));
    }
    r.cos[2048] = -4095;
    r.sin[1024] = 4095;
    r.sin[3072] = -4095;
    return r;
  }();
  return t;
}

}  // namespace

const i32* gte_cos_table() { return tables().cos.data(); }
const i32* gte_sin_table() { return tables().sin.data(); }

namespace gte_call {

using namespace gte;

// floor(sqrt(n)); 0 for n < 1.
u32 SquareRoot0() {
  set_v0(static_cast<u32>(gte_isqrt(iarg(0))));
  return 0;
}

// The square root in 4.12 of a 4.12 value, of its whole part only: 0 below
// one.
u32 SquareRoot12() {
  i32 v = iarg(0);
  set_v0(static_cast<u32>(v < 0x1000 ? 0 : gte_isqrt(v >> 12) << 12));
  return 0;
}

// The angle of (x, y) = (argument 1, argument 0), 4096 to one turn, the
// half turn given as 2047.
u32 ratan2() {
  // The single-precision angle, taken as the double result rounded to
  // float: the same on every host's libm in all but vanishing cases.
  float y = static_cast<float>(iarg(0));
  float x = static_cast<float>(iarg(1));
  float a = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
  i32 t = trunc32(a * 651.8986f);
  set_v0(static_cast<u32>(t == 2048 ? 2047 : t));
  return 0;
}

// A VECTOR scaled to length 4096 into an SVECTOR, by the integer root of
// its wrapped sum of squares; that sum is the result. A zero sum or root
// gives the zero vector.
u32 VectorNormalS() {
  arg_check chk(gte_call_no::VectorNormalS);
  const u8* v = chk(arg(0), gte_vector::xyz);
  u8* out = chk(arg(1), gte_svector::xyz);
  if (!chk.ok()) return 0;
  vec3 in = load_vector(v);
  i64 c[3] = {in.v[0], in.v[1], in.v[2]};
  i32 s = static_cast<i32>(static_cast<u32>(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
  i32 r = gte_isqrt(s);
  vec3 res;
  for (u32 i = 0; i < 3; ++i) {
    i32 shifted = static_cast<i32>(static_cast<u32>(c[i]) << 12);
    res.v[i] = (s == 0 || r == 0) ? 0 : shifted / r;
  }
  store_svector(out, res);
  set_v0(static_cast<u32>(s));
  return 0;
}

u32 rcos() {
  set_v0(static_cast<u32>(cos_of(iarg(0))));
  return 0;
}

u32 rsin() {
  set_v0(static_cast<u32>(sin_of(iarg(0))));
  return 0;
}

// The cosine and sine tables into guest RAM; H, the screen offset and the
// depth-averaging constants. Without room for the tables nothing is
// written.
u32 InitGeom() {
  const trig_tables& t = tables();
  u8* c = guest_span(gte_cos_table_addr(), 4 * gte_trig_entries);
  u8* s = guest_span(gte_sin_table_addr(), 4 * gte_trig_entries);
  if (!c || !s) return 0;
  charge_bytes(8 * gte_trig_entries);
  for (u32 i = 0; i < gte_trig_entries; ++i) {
    klvr::store_le32(c + 4 * i, static_cast<u32>(t.cos[i]));
    klvr::store_le32(s + 4 * i, static_cast<u32>(t.sin[i]));
  }
  u8* st = state();
  put16(st, GTE_H, 0);
  put32(st, GTE_OFX, 0);
  put32(st, GTE_OFY, 0);
  put16(st, GTE_THIRD, 0x555);
  put16(st, GTE_QUARTER, 0x400);
  return 0;
}

}  // namespace gte_call
