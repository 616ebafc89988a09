// Geometry library, transforms: perspective projection of vectors by the
// rotation and translation registers (RotTrans*, RotAverage*, gte_rtps and
// gte_rtpt), back-face tests, depth averaging, the screen set-up, and the
// calls that load and store single registers (gte_ld*, _gte_st*).
//
// Projections are single-precision floats evaluated in a fixed order and
// truncated, so every host computes the same screen points.
#include <algorithm>
#include <cstring>

#include "emu/gte/gte_calls.h"
#include "emu/gte/gte_internal.h"
#include "emu/gte/gte_state.h"
#include "emu/hle/syscall_args.h"

namespace gte_call {

using namespace gte;

namespace {

// What the projections read from the block, loaded once per call.
struct view {
  fmat3 r;
  float tr[3];
  u32 ofx, ofy;
  float h;
};

view load_view(const u8* st) {
  view v;
  v.r = scaled(load_mat(st + GTE_R));
  for (u32 i = 0; i < 3; ++i) v.tr[i] = static_cast<float>(i32_at(st, gte_tr(i)));
  v.ofx = u32_at(st, GTE_OFX);
  v.ofy = u32_at(st, GTE_OFY);
  v.h = static_cast<float>(u16_at(st, GTE_H));
  return v;
}

inline u32 pack_sxy(u32 sx, u32 sy) { return (sx & 0xFFFFu) | ((sy & 0xFFFFu) << 16); }

struct projected {
  u32 sxy;  // packed screen point
  i32 z;    // truncated depth
};

// One point of gte_rtps, of a vector register. Screen coordinates beyond
// the 32-bit range saturate before their low 16 bits are kept, so every
// host agrees.
projected project(const view& v, const u8* vec) {
  vec3 in = load_svector(vec);
  float x = static_cast<float>(in.v[0]), y = static_cast<float>(in.v[1]), z = static_cast<float>(in.v[2]);
  float px = row_dot(v.r.e[0], v.tr[0], x, y, z);
  float py = row_dot(v.r.e[1], v.tr[1], x, y, z);
  float pz = row_dot(v.r.e[2], v.tr[2], x, y, z);
  i32 tz = trunc32(pz);
  if (pz == 0.0f) pz = 0.01f;
  float k = v.h / pz;
  u32 sx = v.ofx + static_cast<u32>(trunc32(px * k));
  u32 sy = v.ofy + static_cast<u32>(trunc32(py * k));
  return {pack_sxy(sx, sy), tz};
}

// V0 projected into SXY0; its depth enters the depth queue (SZ3) and OTZ.
void rtps(u8* st) {
  view v = load_view(st);
  projected p = project(v, st + GTE_V0);
  put32(st, GTE_SXY0, static_cast<i32>(p.sxy));
  for (u32 i = 0; i < 3; ++i) put16(st, gte_sz(i), static_cast<i32>(u16_at(st, gte_sz(i + 1))));
  put16(st, GTE_SZ3, p.z);
  put16(st, GTE_OTZ, p.z);
}

// V0 to V2 projected into SXY0 to SXY2 and SZ1 to SZ3 (SZ0 takes the old
// SZ3); OTZ is their mean depth.
void rtpt(u8* st) {
  view v = load_view(st);
  projected p[3];
  for (u32 i = 0; i < 3; ++i) p[i] = project(v, st + gte_v(i));
  i64 sum = 0;
  for (u32 i = 0; i < 3; ++i) {
    put32(st, gte_sxy(i), static_cast<i32>(p[i].sxy));
    sum += p[i].z;
  }
  put16(st, GTE_SZ0, static_cast<i32>(u16_at(st, GTE_SZ3)));
  for (u32 i = 0; i < 3; ++i) put16(st, gte_sz(i + 1), p[i].z);
  put16(st, GTE_OTZ, static_cast<i32>(sum / 3));
}

// OTZ / 4: the ordering-table depth the RotTransPers family returns.
inline i32 otz_quarter(const u8* st) { return s16_at(st, GTE_OTZ) / 4; }

inline i32 nclip_sxy(const u8* st) {
  return gte_normal_clip(u32_at(st, GTE_SXY0), u32_at(st, GTE_SXY1), u32_at(st, GTE_SXY2));
}

// Vector register i from the vx, vy, vz of an SVECTOR.
void load_v(u8* st, u32 i, const u8* svector) { std::memmove(st + gte_v(i), svector, gte_svector::xyz); }

// gte_rtps of an SVECTOR, its screen point copied to out.
void rtps_point(u8* st, const u8* v, u8* out) {
  load_v(st, 0, v);
  rtps(st);
  std::memmove(out, st + GTE_SXY0, gte_sxy_size);
}

// gte_rtpt of SVECTORs v[0..2], their screen points copied to out[0..2].
void rtpt_points(u8* st, const u8* const* v, u8* const* out) {
  for (u32 i = 0; i < 3; ++i) load_v(st, i, v[i]);
  rtpt(st);
  for (u32 i = 0; i < 3; ++i) std::memmove(out[i], st + gte_sxy(i), gte_sxy_size);
}

// Checked pointers of count SVECTORs (arguments 0 on) and as many screen
// points (the arguments after them).
void check_points(arg_check& chk, u32 count, const u8** v, u8** out) {
  for (u32 i = 0; i < count; ++i) v[i] = chk(arg(i), gte_svector::xyz);
  for (u32 i = 0; i < count; ++i) out[i] = chk(arg(count + i), gte_sxy_size);
}

// RotTransPers3 and RotAverage3: three points; p and flag in arguments 6
// and 7 get 0; the result is OTZ / 4.
u32 rot_trans_pers3(u32 call) {
  arg_check chk(call);
  const u8* v[3];
  u8* out[3];
  check_points(chk, 3, v, out);
  u8* p = chk(arg(6), gte_long_size);
  u8* flag = chk(arg(7), gte_long_size);
  if (!chk.ok()) return 0;
  u8* st = state();
  rtpt_points(st, v, out);
  put_word(p, 0);
  put_word(flag, 0);
  set_v0(static_cast<u32>(otz_quarter(st)));
  return 0;
}

// RotTransPers4 and RotAverage4: four points, the first by gte_rtps and
// the others by gte_rtpt; p and flag (arguments 8 and 9, on the stack) get
// 0; the result is OTZ / 4 of the last three.
u32 rot_trans_pers4(u32 call) {
  arg_check chk(call);
  const u8* v[4];
  u8* out[4];
  check_points(chk, 4, v, out);
  u8* p = chk(arg(8), gte_long_size);
  u8* flag = chk(arg(9), gte_long_size);
  if (!chk.ok()) return 0;
  u8* st = state();
  rtps_point(st, v[0], out[0]);
  rtpt_points(st, v + 1, out + 1);
  put_word(p, 0);
  put_word(flag, 0);
  set_v0(static_cast<u32>(otz_quarter(st)));
  return 0;
}

// gte_ldv0 to gte_ldv2.
u32 load_vector_register(u32 call, u32 i) {
  arg_check chk(call);
  const u8* v = chk(arg(0), gte_svector::xyz);
  if (!chk.ok()) return 0;
  load_v(state(), i, v);
  return 0;
}

// gte_ldv01c and gte_ldv3c: V0 on from count consecutive SVECTORs.
u32 load_vector_registers(u32 call, u32 count) {
  arg_check chk(call);
  const u8* v = chk(arg(0), (count - 1) * gte_svector::size + gte_svector::xyz);
  if (!chk.ok()) return 0;
  u8* st = state();
  for (u32 i = 0; i < count; ++i) load_v(st, i, v + gte_svector::size * i);
  return 0;
}

// gte_ldtrx to gte_ldtrz: one translation register from the low 16 bits of
// the argument, sign-extended.
u32 load_translation(u32 reg) {
  put32(state(), reg, static_cast<i16>(arg(0)));
  return 0;
}

// _gte_stszotz and _gte_stotz: OTZ / 4 into a word.
u32 store_otz(u32 call) {
  arg_check chk(call);
  u8* out = chk(arg(0), gte_long_size);
  if (!chk.ok()) return 0;
  put_word(out, otz_quarter(state()));
  return 0;
}

// gte_avsz3, gte_avsz4 and gte_far_sz: a depth into OTZ and MAC0.
void set_otz(u8* st, i32 otz) {
  put16(st, GTE_OTZ, otz);
  put32(st, GTE_MAC0, otz);
}

}  // namespace

// The back-face value of three packed screen points.
u32 NormalClip() {
  set_v0(static_cast<u32>(gte_normal_clip(arg(0), arg(1), arg(2))));
  return 0;
}

// An SVECTOR by the rotation and translation registers, without
// perspective: x and y plus the screen offset, as s16, into SXY0 and the
// VECTOR out (z 0); flag gets 0.
u32 RotTrans() {
  arg_check chk(gte_call_no::RotTrans);
  const u8* v = chk(arg(0), gte_svector::xyz);
  u8* out = chk(arg(1), gte_vector::xyz);
  u8* flag = chk(arg(2), gte_long_size);
  if (!chk.ok()) return 0;
  u8* st = state();
  load_v(st, 0, v);
  view w = load_view(st);
  vec3 in = load_svector(st + GTE_V0);
  float x = static_cast<float>(in.v[0]), y = static_cast<float>(in.v[1]), z = static_cast<float>(in.v[2]);
  i32 sx = static_cast<i16>(w.ofx + static_cast<u32>(trunc32(row_dot(w.r.e[0], w.tr[0], x, y, z))));
  i32 sy = static_cast<i16>(w.ofy + static_cast<u32>(trunc32(row_dot(w.r.e[1], w.tr[1], x, y, z))));
  put32(st, GTE_SXY0, static_cast<i32>(pack_sxy(static_cast<u32>(sx), static_cast<u32>(sy))));
  store_vector(out, {{sx, sy, 0}});
  put_word(flag, 0);
  return 0;
}

// gte_rtps of one SVECTOR, its screen point into out; p and flag get 0;
// the result is OTZ / 4.
u32 RotTransPers() {
  arg_check chk(gte_call_no::RotTransPers);
  const u8* v = chk(arg(0), gte_svector::xyz);
  u8* out = chk(arg(1), gte_sxy_size);
  u8* p = chk(arg(2), gte_long_size);
  u8* flag = chk(arg(3), gte_long_size);
  if (!chk.ok()) return 0;
  u8* st = state();
  rtps_point(st, v, out);
  put_word(p, 0);
  put_word(flag, 0);
  set_v0(static_cast<u32>(otz_quarter(st)));
  return 0;
}

u32 RotTransPers3() { return rot_trans_pers3(gte_call_no::RotTransPers3); }
u32 RotTransPers4() { return rot_trans_pers4(gte_call_no::RotTransPers4); }
u32 RotAverage3() { return rot_trans_pers3(gte_call_no::RotAverage3); }
u32 RotAverage4() { return rot_trans_pers4(gte_call_no::RotAverage4); }

// Three points as RotTransPers3, OTZ / 4 into otz (argument 7), p
// (argument 6) and flag (argument 8, on the stack) get 0; the result is
// their back-face value, also left in MAC0.
u32 RotAverageNclip3() {
  arg_check chk(gte_call_no::RotAverageNclip3);
  const u8* v[3];
  u8* out[3];
  check_points(chk, 3, v, out);
  u8* p = chk(arg(6), gte_long_size);
  u8* otz = chk(arg(7), gte_long_size);
  u8* flag = chk(arg(8), gte_long_size);
  if (!chk.ok()) return 0;
  u8* st = state();
  rtpt_points(st, v, out);
  put_word(p, 0);
  put_word(flag, 0);
  put_word(otz, otz_quarter(st));
  i32 nc = nclip_sxy(st);
  put32(st, GTE_MAC0, nc);
  set_v0(static_cast<u32>(nc));
  return 0;
}

// Four points: the first three by gte_rtpt, whose back-face value is the
// result (and MAC0), then the fourth by gte_rtps. p (argument 8) and flag
// (argument 10) get 0; otz (argument 9) is not written.
u32 RotAverageNclip4() {
  arg_check chk(gte_call_no::RotAverageNclip4);
  const u8* v[4];
  u8* out[4];
  check_points(chk, 4, v, out);
  u8* p = chk(arg(8), gte_long_size);
  u8* flag = chk(arg(10), gte_long_size);
  if (!chk.ok()) return 0;
  u8* st = state();
  rtpt_points(st, v, out);
  i32 nc = nclip_sxy(st);
  put32(st, GTE_MAC0, nc);
  rtps_point(st, v[3], out[3]);
  put_word(p, 0);
  put_word(flag, 0);
  set_v0(static_cast<u32>(nc));
  return 0;
}

u32 gte_command_dummy() { return 0; }

// The projection distance H (16 bits).
u32 SetGeomScreen() {
  put16(state(), GTE_H, iarg(0));
  return 0;
}

// The screen offset, 16 bits of each argument.
u32 SetGeomOffset() {
  u8* st = state();
  put32(st, GTE_OFX, static_cast<i32>(arg(0) & 0xFFFF));
  put32(st, GTE_OFY, static_cast<i32>(arg(1) & 0xFFFF));
  return 0;
}

u32 gte_ldv0() { return load_vector_register(gte_call_no::gte_ldv0, 0); }
u32 gte_ldv1() { return load_vector_register(gte_call_no::gte_ldv1, 1); }
u32 gte_ldv2() { return load_vector_register(gte_call_no::gte_ldv2, 2); }
u32 gte_ldv3c() { return load_vector_registers(gte_call_no::gte_ldv3c, 3); }
u32 gte_ldv01c() { return load_vector_registers(gte_call_no::gte_ldv01c, 2); }

u32 gte_ldtrx() { return load_translation(GTE_TRX); }
u32 gte_ldtry() { return load_translation(GTE_TRY); }
u32 gte_ldtrz() { return load_translation(GTE_TRZ); }

// The three translation registers from the low 16 bits of the arguments,
// sign-extended.
u32 gte_ldtr() {
  u8* st = state();
  for (u32 i = 0; i < 3; ++i) put32(st, gte_tr(i), static_cast<i16>(arg(i)));
  return 0;
}

u32 gte_rtps() {
  rtps(state());
  return 0;
}

u32 gte_rtpt() {
  rtpt(state());
  return 0;
}

// SXY0 into a word.
u32 _gte_stsxy() {
  arg_check chk(gte_call_no::_gte_stsxy);
  u8* out = chk(arg(0), gte_sxy_size);
  if (!chk.ok()) return 0;
  std::memmove(out, state() + GTE_SXY0, gte_sxy_size);
  return 0;
}

// SXY0 to SXY2 into the first three screen points of a POLY_GT4.
u32 _gte_stsxy3_gt4() {
  arg_check chk(gte_call_no::_gte_stsxy3_gt4);
  u8* q = chk(arg(0), gte_poly_gt4::xy012_span);
  if (!chk.ok()) return 0;
  const u8* st = state();
  for (u32 i = 0; i < 3; ++i) std::memmove(q + gte_poly_gt4::xy(i), st + gte_sxy(i), gte_sxy_size);
  return 0;
}

// SXY0 to SXY2 into three words.
u32 _gte_stsxy3() {
  arg_check chk(gte_call_no::_gte_stsxy3);
  u8* out[3];
  for (u32 i = 0; i < 3; ++i) out[i] = chk(arg(i), gte_sxy_size);
  if (!chk.ok()) return 0;
  const u8* st = state();
  for (u32 i = 0; i < 3; ++i) std::memmove(out[i], st + gte_sxy(i), gte_sxy_size);
  return 0;
}

u32 _gte_stszotz() { return store_otz(gte_call_no::_gte_stszotz); }
u32 _gte_stotz() { return store_otz(gte_call_no::_gte_stotz); }

// MAC0 into a word.
u32 _gte_stopz() {
  arg_check chk(gte_call_no::_gte_stopz);
  u8* out = chk(arg(0), gte_long_size);
  if (!chk.ok()) return 0;
  std::memmove(out, state() + GTE_MAC0, gte_long_size);
  return 0;
}

// The back-face value of SXY0 to SXY2 into MAC0.
u32 gte_nclip() {
  u8* st = state();
  put32(st, GTE_MAC0, nclip_sxy(st));
  return 0;
}

// The mean of SZ1 to SZ3, as s16.
u32 gte_avsz3() {
  u8* st = state();
  u32 s = u16_at(st, GTE_SZ1) + u16_at(st, GTE_SZ2) + u16_at(st, GTE_SZ3);
  set_otz(st, static_cast<i16>(s / 3));
  return 0;
}

// The mean of SZ0 to SZ3, as s16.
u32 gte_avsz4() {
  u8* st = state();
  u32 s = 0;
  for (u32 i = 0; i < 4; ++i) s += u16_at(st, gte_sz(i));
  set_otz(st, static_cast<i16>(s >> 2));
  return 0;
}

// The smallest of SZ0 to SZ3.
u32 gte_far_sz() {
  u8* st = state();
  u32 m = u16_at(st, GTE_SZ0);
  for (u32 i = 1; i < 4; ++i) m = std::min(m, u16_at(st, gte_sz(i)));
  set_otz(st, static_cast<i32>(m));
  return 0;
}

// SXY0 and SXY1 into two consecutive words.
u32 _gte_stsxy01c() {
  arg_check chk(gte_call_no::_gte_stsxy01c);
  u8* out = chk(arg(0), 2 * gte_sxy_size);
  if (!chk.ok()) return 0;
  std::memmove(out, state() + GTE_SXY0, 2 * gte_sxy_size);
  return 0;
}

}  // namespace gte_call
