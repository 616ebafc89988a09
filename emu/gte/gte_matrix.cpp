// Geometry library, matrices: products and scaling of 4.12 matrices, the
// rotation matrices built from the cosine and sine tables, and the calls
// that load the rotation and translation registers from guest records.
#include <cstring>

#include "emu/gte/gte_calls.h"
#include "emu/gte/gte_internal.h"
#include "emu/gte/gte_state.h"
#include "emu/hle/syscall_args.h"

namespace gte_call {

using namespace gte;

namespace {

// a x b in fixed point: every product divided separately, the sums wrapped
// to 32 bits.
mat3 mat_mul(const mat3& a, const mat3& b) {
  mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      i32 s = 0;
      for (int k = 0; k < 3; ++k) s = gte_wrap_add(s, gte_fx_mul(a.m[i][k], b.m[k][j]));
      r.m[i][j] = s;
    }
  return r;
}

// The negated table word, wrapped to 32 bits: the tables are guest memory,
// and the guest may have put any word there.
i32 neg(i32 v) { return static_cast<i32>(0u - static_cast<u32>(v)); }

// Rotations by an angle about one axis.
mat3 rot_x(i32 a) {
  i32 c = cos_of(a), s = sin_of(a);
  return {{{4096, 0, 0}, {0, c, neg(s)}, {0, s, c}}};
}
mat3 rot_y(i32 a) {
  i32 c = cos_of(a), s = sin_of(a);
  return {{{c, 0, s}, {0, 4096, 0}, {neg(s), 0, c}}};
}
mat3 rot_z(i32 a) {
  i32 c = cos_of(a), s = sin_of(a);
  return {{{c, neg(s), 0}, {s, c, 0}, {0, 0, 4096}}};
}

// RotMatrixX, Y and Z: the matrix m (second argument) becomes rot(angle) x m;
// the result is m.
u32 rotate_matrix(u32 call, mat3 (*rot)(i32)) {
  arg_check chk(call);
  u8* m = chk(arg(1), gte_matrix::m_size);
  if (!chk.ok()) return 0;
  store_mat(m, mat_mul(rot(iarg(0)), load_mat(m)));
  set_v0(arg(1));
  return 0;
}

// RotMatrix and RotMatrixYXZ: the matrix m (second argument) becomes the
// product of the rotations by the SVECTOR of angles (first argument), the
// first two in the given order, then the one about z; the result is m.
u32 angles_matrix(u32 call, bool x_first) {
  arg_check chk(call);
  const u8* angles = chk(arg(0), gte_svector::xyz);
  u8* m = chk(arg(1), gte_matrix::m_size);
  if (!chk.ok()) return 0;
  vec3 a = load_svector(angles);
  mat3 rx = rot_x(a.v[0]), ry = rot_y(a.v[1]);
  mat3 first = x_first ? mat_mul(rx, ry) : mat_mul(ry, rx);
  store_mat(m, mat_mul(first, rot_z(a.v[2])));
  set_v0(arg(1));
  return 0;
}

}  // namespace

// The rotation register times an SVECTOR, without translation, into a
// VECTOR.
u32 ApplyRotMatrix() {
  arg_check chk(gte_call_no::ApplyRotMatrix);
  const u8* v = chk(arg(0), gte_svector::xyz);
  u8* out = chk(arg(1), gte_vector::xyz);
  if (!chk.ok()) return 0;
  fmat3 r = scaled(load_mat(state() + GTE_R));
  vec3 in = load_svector(v);
  float x = static_cast<float>(in.v[0]), y = static_cast<float>(in.v[1]), z = static_cast<float>(in.v[2]);
  vec3 res;
  for (int i = 0; i < 3; ++i) {
    float s = r.e[i][0] * x;
    s = s + r.e[i][1] * y;
    s = s + r.e[i][2] * z;
    res.v[i] = trunc32(s);
  }
  store_vector(out, res);
  set_v0(0);
  return 0;
}

// Column j of the matrix times component j of the VECTOR; the result is
// the matrix.
u32 ScaleMatrix() {
  arg_check chk(gte_call_no::ScaleMatrix);
  u8* m = chk(arg(0), gte_matrix::m_size);
  const u8* s = chk(arg(1), gte_vector::xyz);
  if (!chk.ok()) return 0;
  mat3 a = load_mat(m);
  vec3 sc = load_vector(s);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a.m[i][j] = gte_fx_mul(a.m[i][j], sc.v[j]);
  store_mat(m, a);
  set_v0(arg(0));
  return 0;
}

// out = m0 x m1 with the translation m0.t + m0.m x m1.t (single precision);
// the pad comes from m0, and m0.m is left in the rotation register.
u32 CompMatrix() {
  arg_check chk(gte_call_no::CompMatrix);
  const u8* m0 = chk(arg(0), gte_matrix::size);
  const u8* m1 = chk(arg(1), gte_matrix::size);
  u8* out = chk(arg(2), gte_matrix::size);
  if (!chk.ok()) return 0;
  // Both inputs are read before anything is written: out may be either.
  u8 a[gte_matrix::size], b[gte_matrix::size];
  std::memmove(a, m0, sizeof a);
  std::memmove(b, m1, sizeof b);
  mat3 ma = load_mat(a);
  mat3 prod = mat_mul(ma, load_mat(b));
  store_mat(state() + GTE_R, ma);
  fmat3 r = scaled(ma);
  vec3 ta = load_trans(a), tb = load_trans(b);
  float tx = static_cast<float>(tb.v[0]), ty = static_cast<float>(tb.v[1]), tz = static_cast<float>(tb.v[2]);
  std::memmove(out, a, sizeof a);
  store_mat(out, prod);
  for (u32 i = 0; i < 3; ++i)
    put32(out, gte_matrix::t_elem(i), trunc32(row_dot(r.e[i], static_cast<float>(ta.v[i]), tx, ty, tz)));
  set_v0(0);
  return 0;
}

// The rotation register becomes m0 x m1; the result is m0.
u32 SetMulMatrix() {
  arg_check chk(gte_call_no::SetMulMatrix);
  const u8* m0 = chk(arg(0), gte_matrix::m_size);
  const u8* m1 = chk(arg(1), gte_matrix::m_size);
  if (!chk.ok()) return 0;
  store_mat(state() + GTE_R, mat_mul(load_mat(m0), load_mat(m1)));
  set_v0(arg(0));
  return 0;
}

// The MATRIX (second argument) becomes the rotation about z by the angle,
// with no translation; the result is the matrix.
u32 InitRotMatrixZ() {
  arg_check chk(gte_call_no::InitRotMatrixZ);
  u8* m = chk(arg(1), gte_matrix::size);
  if (!chk.ok()) return 0;
  store_mat(m, rot_z(iarg(0)));
  for (u32 i = 0; i < 3; ++i) put32(m, gte_matrix::t_elem(i), 0);
  set_v0(arg(1));
  return 0;
}

u32 RotMatrixX() { return rotate_matrix(gte_call_no::RotMatrixX, rot_x); }
u32 RotMatrixY() { return rotate_matrix(gte_call_no::RotMatrixY, rot_y); }
u32 RotMatrixZ() { return rotate_matrix(gte_call_no::RotMatrixZ, rot_z); }

// m = rot_x x rot_y x rot_z.
u32 RotMatrix() { return angles_matrix(gte_call_no::RotMatrix, true); }
// m = rot_y x rot_x x rot_z.
u32 RotMatrixYXZ() { return angles_matrix(gte_call_no::RotMatrixYXZ, false); }

// The rotation register from a MATRIX's m.
u32 SetRotMatrix() {
  arg_check chk(gte_call_no::SetRotMatrix);
  const u8* m = chk(arg(0), gte_matrix::m_size);
  if (!chk.ok()) return 0;
  std::memmove(state() + GTE_R, m, gte_matrix::m_size);
  return 0;
}

// The MATRIX's translation from a VECTOR; the result is the matrix.
u32 TransMatrix() {
  arg_check chk(gte_call_no::TransMatrix);
  u8* m = chk(arg(0), gte_matrix::size);
  const u8* v = chk(arg(1), gte_vector::xyz);
  if (!chk.ok()) return 0;
  std::memmove(m + gte_matrix::t, v, gte_matrix::t_size);
  set_v0(arg(0));
  return 0;
}

// The translation register from a MATRIX's t.
u32 SetTransMatrix() {
  arg_check chk(gte_call_no::SetTransMatrix);
  const u8* m = chk(arg(0), gte_matrix::size);
  if (!chk.ok()) return 0;
  std::memmove(state() + GTE_TR, m + gte_matrix::t, gte_matrix::t_size);
  return 0;
}

// The translation register from a VECTOR.
u32 gte_SetTransVector() {
  arg_check chk(gte_call_no::gte_SetTransVector);
  const u8* v = chk(arg(0), gte_vector::xyz);
  if (!chk.ok()) return 0;
  std::memmove(state() + GTE_TR, v, gte_vector::xyz);
  return 0;
}

}  // namespace gte_call
