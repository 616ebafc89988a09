// Geometry library: system calls 99 to 163 on the register block gte_state
// in guest RAM. Matrices and vectors are 4.12 fixed point; projections are
// single-precision floats evaluated in a fixed order and truncated.
#include "emu/gte/gte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "emu/gte/gte_internal.h"
#include "emu/gte/gte_state.h"
#include "emu/cpu/mips_cpu.h"
#include "klvr/le.h"
#include "klvr/saturate.h"

namespace {

using klvr::load_le16;
using klvr::load_le32;
using klvr::store_le16;
using klvr::store_le32;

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

// Little-endian field access on a host pointer into guest memory.
inline i32 s16_at(const u8* p, u32 off) { return static_cast<i16>(load_le16(p + off)); }
inline u32 u16_at(const u8* p, u32 off) { return load_le16(p + off); }
inline i32 i32_at(const u8* p, u32 off) { return static_cast<i32>(load_le32(p + off)); }
inline void put16(u8* p, u32 off, i32 v) { store_le16(p + off, static_cast<u16>(v)); }
inline void put32(u8* p, u32 off, i32 v) { store_le32(p + off, static_cast<u32>(v)); }

// The register block: at the fixed address of the edition from the start,
// so calls before InitGeom find it too.
inline u8* state() { return guest_ptr(gte_state_addr()); }

inline u32 arg(u32 i) { return mips_cpu.gpr[MIPS_A0 + i]; }  // a0..a3, t0..t3
inline void set_v0(i32 v) { mips_cpu.gpr[MIPS_V0] = static_cast<u32>(v); }

// Checks every guest pointer of one call; the first bad one is logged once
// and the call then does nothing.
struct ptr_check {
  u32 call;
  bool failed = false;

  u8* operator()(guest_addr a, u32 len) {
    u8* h = guest_span(a, len);
    if (!h && !failed) {
      failed = true;
      std::printf("WARNING: geometry call %u: bad guest pointer 0x%08X\n", call, a);
    }
    return h;
  }
  // Argument k (0-based) beyond the eighth, from the caller's stack: the
  // ninth at SP, the tenth at SP + 4, ...
  guest_addr stack_arg(u32 k) {
    guest_addr a = mips_cpu.gpr[MIPS_SP] + 4 * (k - 8);
    u8* h = (*this)(a, 4);
    return h ? load_le32(h) : 0;
  }
  bool ok() const { return !failed; }
};

struct mat3 {
  i32 m[3][3];
};

mat3 load_mat(const u8* p) {
  mat3 r;
  for (u32 i = 0; i < 9; ++i) r.m[i / 3][i % 3] = s16_at(p, 2 * i);
  return r;
}

void store_mat(u8* p, const mat3& a) {
  for (u32 i = 0; i < 9; ++i) put16(p, 2 * i, a.m[i / 3][i % 3]);
}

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

// Matrix elements as floats, scaled by 2^-12 (exact).
struct fmat3 {
  float e[3][3];
};

fmat3 scaled(const mat3& a) {
  fmat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.e[i][j] = static_cast<float>(a.m[i][j]) * 0x1p-12f;
  return r;
}

// ((e0 x + t) + e1 y) + e2 z in single precision.
inline float row_dot(const float* e, float t, float x, float y, float z) {
  float s = e[0] * x;
  s = s + t;
  s = s + e[1] * y;
  s = s + e[2] * z;
  return s;
}

inline i32 trunc32(float f) { return klvr::saturate_cast<i32>(f); }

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
  for (int i = 0; i < 3; ++i) v.tr[i] = static_cast<float>(i32_at(st, GTE_TR + 4 * i));
  v.ofx = load_le32(st + GTE_OFX);
  v.ofy = load_le32(st + GTE_OFY);
  v.h = static_cast<float>(u16_at(st, GTE_H));
  return v;
}

struct projected {
  u32 sxy;  // packed screen point
  i32 z;    // truncated depth
};

// One point of gte_rtps. Screen coordinates beyond the 32-bit range
// saturate before their low 16 bits are kept, so every host agrees.
projected project(const view& v, const u8* vec) {
  float x = static_cast<float>(s16_at(vec, 0));
  float y = static_cast<float>(s16_at(vec, 2));
  float z = static_cast<float>(s16_at(vec, 4));
  float px = row_dot(v.r.e[0], v.tr[0], x, y, z);
  float py = row_dot(v.r.e[1], v.tr[1], x, y, z);
  float pz = row_dot(v.r.e[2], v.tr[2], x, y, z);
  i32 tz = trunc32(pz);
  if (pz == 0.0f) pz = 0.01f;
  float k = v.h / pz;
  u32 sx = (v.ofx + static_cast<u32>(trunc32(px * k))) & 0xFFFFu;
  u32 sy = (v.ofy + static_cast<u32>(trunc32(py * k))) & 0xFFFFu;
  return {sx | (sy << 16), tz};
}

void rtps(u8* st) {
  view v = load_view(st);
  projected p = project(v, st + GTE_V0);
  put32(st, GTE_SXY0, static_cast<i32>(p.sxy));
  for (u32 i = 0; i < 3; ++i) put16(st, GTE_SZ0 + 4 * i, static_cast<i32>(u16_at(st, GTE_SZ0 + 4 * (i + 1))));
  put16(st, GTE_SZ0 + 12, p.z);
  put16(st, GTE_OTZ, p.z);
}

void rtpt(u8* st) {
  view v = load_view(st);
  projected p[3];
  for (u32 i = 0; i < 3; ++i) p[i] = project(v, st + GTE_V0 + 8 * i);
  i64 sum = 0;
  for (u32 i = 0; i < 3; ++i) {
    put32(st, GTE_SXY0 + 4 * i, static_cast<i32>(p[i].sxy));
    sum += p[i].z;
  }
  put16(st, GTE_SZ0, static_cast<i32>(u16_at(st, GTE_SZ0 + 12)));
  for (u32 i = 0; i < 3; ++i) put16(st, GTE_SZ0 + 4 * (i + 1), p[i].z);
  put16(st, GTE_OTZ, static_cast<i32>(sum / 3));
}

inline i32 otz_quarter(const u8* st) { return s16_at(st, GTE_OTZ) / 4; }

inline i32 nclip_sxy(const u8* st) {
  return gte_normal_clip(load_le32(st + GTE_SXY0), load_le32(st + GTE_SXY0 + 4),
                         load_le32(st + GTE_SXY0 + 8));
}

void load_svector(u8* st, u32 off, const u8* v) { std::memmove(st + off, v, 6); }

// gte_rtps of vector v, its screen point copied to out.
void rtps_point(u8* st, const u8* v, u8* out) {
  load_svector(st, GTE_V0, v);
  rtps(st);
  std::memmove(out, st + GTE_SXY0, 4);
}

// gte_rtpt of vectors v[0..2], their screen points copied to out[0..2].
void rtpt_points(u8* st, const u8* const* v, u8* const* out) {
  for (u32 i = 0; i < 3; ++i) load_svector(st, GTE_V0 + 8 * i, v[i]);
  rtpt(st);
  for (u32 i = 0; i < 3; ++i) std::memmove(out[i], st + GTE_SXY0 + 4 * i, 4);
}

// Cosine and sine of an angle from the tables in guest RAM.
i32 table_entry(guest_addr table, i32 angle) {
  return static_cast<i32>(guest_read32(table + 4 * gte_angle_index(angle)));
}

mat3 rot_x(i32 a) {
  i32 c = table_entry(gte_cos_table_addr(), a), s = table_entry(gte_sin_table_addr(), a);
  return {{{4096, 0, 0}, {0, c, -s}, {0, s, c}}};
}
mat3 rot_y(i32 a) {
  i32 c = table_entry(gte_cos_table_addr(), a), s = table_entry(gte_sin_table_addr(), a);
  return {{{c, 0, s}, {0, 4096, 0}, {-s, 0, c}}};
}
mat3 rot_z(i32 a) {
  i32 c = table_entry(gte_cos_table_addr(), a), s = table_entry(gte_sin_table_addr(), a);
  return {{{c, -s, 0}, {s, c, 0}, {0, 0, 4096}}};
}

void init_geom(u8* st) {
  const trig_tables& t = tables();
  u8* c = guest_span(gte_cos_table_addr(), 4 * gte_trig_entries);
  u8* s = guest_span(gte_sin_table_addr(), 4 * gte_trig_entries);
  if (!c || !s) return;
  for (u32 i = 0; i < gte_trig_entries; ++i) {
    store_le32(c + 4 * i, static_cast<u32>(t.cos[i]));
    store_le32(s + 4 * i, static_cast<u32>(t.sin[i]));
  }
  put16(st, GTE_H, 0);
  put32(st, GTE_OFX, 0);
  put32(st, GTE_OFY, 0);
  put16(st, GTE_THIRD, 0x555);
  put16(st, GTE_QUARTER, 0x400);
}

i32 clamp_flag(i32 v, i32 hi, u32 bit, u32& flag) {
  if (v < 0) {
    flag |= bit;
    return 0;
  }
  if (v > hi) {
    flag |= bit;
    return hi;
  }
  return v;
}

void normal_color_col(u8* st, const u8* normal, const u8* in, u8* out) {
  i32 n[3] = {s16_at(normal, 0), s16_at(normal, 2), s16_at(normal, 4)};
  u32 colour = load_le32(in);
  for (u32 i = 0; i < 3; ++i) put32(st, GTE_IR1 + 4 * i, n[i]);
  store_le32(st + GTE_RGB0, colour);

  mat3 l = load_mat(st + GTE_L), lr = load_mat(st + GTE_LR);
  i32 light[3];
  for (int i = 0; i < 3; ++i) {
    i32 s = 0;
    for (int j = 0; j < 3; ++j) s = gte_wrap_add(s, gte_fx_mul(l.m[i][j], n[j]));
    light[i] = s;
  }
  static constexpr u32 c_bits[3] = {gte_flag_red, gte_flag_green, gte_flag_blue};
  u32 flag = load_le32(st + GTE_FLAG);
  u8 result[3];
  for (int i = 0; i < 3; ++i) {
    i32 c = i32_at(st, GTE_BK + 4 * i);
    for (int j = 0; j < 3; ++j) c = gte_wrap_add(c, gte_fx_mul(lr.m[i][j], light[j]));
    c = clamp_flag(c, 32767, c_bits[i], flag);
    float ch = static_cast<float>((colour >> (8 * i)) & 0xFF);
    float v = static_cast<float>(c) * 0x1p-12f * ch;
    result[i] = static_cast<u8>(clamp_flag(trunc32(v), 255, gte_flag_channel, flag));
  }
  store_le32(st + GTE_FLAG, flag);
  for (u32 k = 0; k < 3; ++k) std::memmove(st + GTE_RGB0 + 4 * k, result, 3);
  std::memmove(out, st + GTE_RGB0, 4);
}

}  // namespace

const i32* gte_cos_table() { return tables().cos.data(); }
const i32* gte_sin_table() { return tables().sin.data(); }

int gte_library_call(u32 n) {
  u8* st = state();
  ptr_check chk{n};
  switch (n) {
    case 99: {  // ApplyRotMatrix
      const u8* v = chk(arg(0), 6);
      u8* out = chk(arg(1), 12);
      if (!chk.ok()) return 0;
      fmat3 r = scaled(load_mat(st + GTE_R));
      float x = static_cast<float>(s16_at(v, 0)), y = static_cast<float>(s16_at(v, 2)),
            z = static_cast<float>(s16_at(v, 4));
      i32 res[3];
      for (int i = 0; i < 3; ++i) {
        float s = r.e[i][0] * x;
        s = s + r.e[i][1] * y;
        s = s + r.e[i][2] * z;
        res[i] = trunc32(s);
      }
      for (u32 i = 0; i < 3; ++i) put32(out, 4 * i, res[i]);
      set_v0(0);
      return 0;
    }
    case 100: {  // ScaleMatrix
      u8* m = chk(arg(0), 18);
      const u8* s = chk(arg(1), 12);
      if (!chk.ok()) return 0;
      mat3 a = load_mat(m);
      i32 sc[3] = {i32_at(s, 0), i32_at(s, 4), i32_at(s, 8)};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.m[i][j] = gte_fx_mul(a.m[i][j], sc[j]);
      store_mat(m, a);
      set_v0(static_cast<i32>(arg(0)));
      return 0;
    }
    case 101: {  // CompMatrix
      const u8* m0 = chk(arg(0), gte_matrix_size);
      const u8* m1 = chk(arg(1), gte_matrix_size);
      u8* out = chk(arg(2), gte_matrix_size);
      if (!chk.ok()) return 0;
      // Both inputs are read before anything is written: out may be either.
      u8 a[gte_matrix_size], b[gte_matrix_size];
      std::memmove(a, m0, sizeof a);
      std::memmove(b, m1, sizeof b);
      mat3 ma = load_mat(a);
      mat3 prod = mat_mul(ma, load_mat(b));
      store_mat(st + GTE_R, ma);
      fmat3 r = scaled(ma);
      float tx = static_cast<float>(i32_at(b, gte_matrix_t));
      float ty = static_cast<float>(i32_at(b, gte_matrix_t + 4));
      float tz = static_cast<float>(i32_at(b, gte_matrix_t + 8));
      std::memmove(out, a, sizeof a);
      store_mat(out, prod);
      for (u32 i = 0; i < 3; ++i) {
        float t0 = static_cast<float>(i32_at(a, gte_matrix_t + 4 * i));
        put32(out, gte_matrix_t + 4 * i, trunc32(row_dot(r.e[i], t0, tx, ty, tz)));
      }
      set_v0(0);
      return 0;
    }
    case 102: {  // NormalColorDpq
      const u8* in = chk(arg(1), 4);
      u8* out = chk(arg(3), 4);
      if (!chk.ok()) return 0;
      std::memmove(out, in, 4);
      return 0;
    }
    case 103:  // NormalClip
      set_v0(gte_normal_clip(arg(0), arg(1), arg(2)));
      return 0;
    case 104: {  // RotTrans
      const u8* v = chk(arg(0), 6);
      u8* out = chk(arg(1), 12);
      u8* flag = chk(arg(2), 4);
      if (!chk.ok()) return 0;
      load_svector(st, GTE_V0, v);
      view w = load_view(st);
      float x = static_cast<float>(s16_at(st, GTE_V0)), y = static_cast<float>(s16_at(st, GTE_V0 + 2)),
            z = static_cast<float>(s16_at(st, GTE_V0 + 4));
      i32 sx = static_cast<i16>(w.ofx + static_cast<u32>(trunc32(row_dot(w.r.e[0], w.tr[0], x, y, z))));
      i32 sy = static_cast<i16>(w.ofy + static_cast<u32>(trunc32(row_dot(w.r.e[1], w.tr[1], x, y, z))));
      put16(st, GTE_SXY0, sx);
      put16(st, GTE_SXY0 + 2, sy);
      put32(out, 0, sx);
      put32(out, 4, sy);
      put32(out, 8, 0);
      put32(flag, 0, 0);
      return 0;
    }
    case 105: {  // RotTransPers
      const u8* v = chk(arg(0), 6);
      u8* out = chk(arg(1), 4);
      u8* p = chk(arg(2), 4);
      u8* flag = chk(arg(3), 4);
      if (!chk.ok()) return 0;
      rtps_point(st, v, out);
      put32(p, 0, 0);
      put32(flag, 0, 0);
      set_v0(otz_quarter(st));
      return 0;
    }
    case 106:    // RotTransPers3
    case 108: {  // RotAverage3
      const u8* v[3];
      u8* out[3];
      for (u32 i = 0; i < 3; ++i) v[i] = chk(arg(i), 6);
      for (u32 i = 0; i < 3; ++i) out[i] = chk(arg(3 + i), 4);
      u8* p = chk(arg(6), 4);
      u8* flag = chk(arg(7), 4);
      if (!chk.ok()) return 0;
      rtpt_points(st, v, out);
      put32(p, 0, 0);
      put32(flag, 0, 0);
      set_v0(otz_quarter(st));
      return 0;
    }
    case 107:    // RotTransPers4
    case 109: {  // RotAverage4
      const u8* v[4];
      u8* out[4];
      for (u32 i = 0; i < 4; ++i) v[i] = chk(arg(i), 6);
      for (u32 i = 0; i < 4; ++i) out[i] = chk(arg(4 + i), 4);
      u8* p = chk(chk.stack_arg(8), 4);
      u8* flag = chk(chk.stack_arg(9), 4);
      if (!chk.ok()) return 0;
      rtps_point(st, v[0], out[0]);
      rtpt_points(st, v + 1, out + 1);
      put32(p, 0, 0);
      put32(flag, 0, 0);
      set_v0(otz_quarter(st));
      return 0;
    }
    case 110: {  // RotAverageNclip3
      const u8* v[3];
      u8* out[3];
      for (u32 i = 0; i < 3; ++i) v[i] = chk(arg(i), 6);
      for (u32 i = 0; i < 3; ++i) out[i] = chk(arg(3 + i), 4);
      u8* p = chk(arg(6), 4);
      u8* otz = chk(arg(7), 4);
      u8* flag = chk(chk.stack_arg(8), 4);
      if (!chk.ok()) return 0;
      rtpt_points(st, v, out);
      put32(p, 0, 0);
      put32(flag, 0, 0);
      put32(otz, 0, otz_quarter(st));
      i32 nc = nclip_sxy(st);
      put32(st, GTE_MAC0, nc);
      set_v0(nc);
      return 0;
    }
    case 111: {  // RotAverageNclip4
      const u8* v[4];
      u8* out[4];
      for (u32 i = 0; i < 4; ++i) v[i] = chk(arg(i), 6);
      for (u32 i = 0; i < 4; ++i) out[i] = chk(arg(4 + i), 4);
      u8* p = chk(chk.stack_arg(8), 4);
      u8* flag = chk(chk.stack_arg(10), 4);
      if (!chk.ok()) return 0;
      rtpt_points(st, v, out);
      i32 nc = nclip_sxy(st);
      put32(st, GTE_MAC0, nc);
      rtps_point(st, v[3], out[3]);
      put32(p, 0, 0);
      put32(flag, 0, 0);
      set_v0(nc);
      return 0;
    }
    case 112:  // SquareRoot0
      set_v0(gte_isqrt(static_cast<i32>(arg(0))));
      return 0;
    case 113: {  // SquareRoot12
      i32 v = static_cast<i32>(arg(0));
      set_v0(v < 0x1000 ? 0 : gte_isqrt(v >> 12) << 12);
      return 0;
    }
    case 114: {  // ratan2
      // The single-precision angle, taken as the double result rounded to
      // float: the same on every host's libm in all but vanishing cases.
      float y = static_cast<float>(static_cast<i32>(arg(0)));
      float x = static_cast<float>(static_cast<i32>(arg(1)));
      float a = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
      i32 t = trunc32(a * 651.8986f);
      set_v0(t == 2048 ? 2047 : t);
      return 0;
    }
    case 115: {  // VectorNormalS
      const u8* v = chk(arg(0), 12);
      u8* out = chk(arg(1), 6);
      if (!chk.ok()) return 0;
      i64 c[3] = {i32_at(v, 0), i32_at(v, 4), i32_at(v, 8)};
      i32 s = static_cast<i32>(static_cast<u32>(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
      i32 r = gte_isqrt(s);
      for (u32 i = 0; i < 3; ++i) {
        i32 shifted = static_cast<i32>(static_cast<u32>(c[i]) << 12);
        put16(out, 2 * i, (s == 0 || r == 0) ? 0 : shifted / r);
      }
      set_v0(s);
      return 0;
    }
    case 116:  // rcos
      set_v0(table_entry(gte_cos_table_addr(), static_cast<i32>(arg(0))));
      return 0;
    case 117:  // rsin
      set_v0(table_entry(gte_sin_table_addr(), static_cast<i32>(arg(0))));
      return 0;
    case 118:  // gte_command_dummy
      return 0;
    case 119:  // InitGeom
      init_geom(st);
      return 0;
    case 120:  // SetGeomScreen
      put16(st, GTE_H, static_cast<i32>(arg(0)));
      return 0;
    case 121:  // SetGeomOffset
      put32(st, GTE_OFX, static_cast<i32>(arg(0) & 0xFFFF));
      put32(st, GTE_OFY, static_cast<i32>(arg(1) & 0xFFFF));
      return 0;
    case 122:  // SetFarColor
    case 123:  // SetFogNear
      return 0;
    case 124: {  // SetMulMatrix
      const u8* m0 = chk(arg(0), 18);
      const u8* m1 = chk(arg(1), 18);
      if (!chk.ok()) return 0;
      store_mat(st + GTE_R, mat_mul(load_mat(m0), load_mat(m1)));
      set_v0(static_cast<i32>(arg(0)));
      return 0;
    }
    case 125: {  // InitRotMatrixZ
      u8* m = chk(arg(1), gte_matrix_size);
      if (!chk.ok()) return 0;
      store_mat(m, rot_z(static_cast<i32>(arg(0))));
      for (u32 i = 0; i < 3; ++i) put32(m, gte_matrix_t + 4 * i, 0);
      set_v0(static_cast<i32>(arg(1)));
      return 0;
    }
    case 126:    // RotMatrixX
    case 127:    // RotMatrixY
    case 128: {  // RotMatrixZ
      u8* m = chk(arg(1), 18);
      if (!chk.ok()) return 0;
      i32 a = static_cast<i32>(arg(0));
      mat3 r = n == 126 ? rot_x(a) : n == 127 ? rot_y(a) : rot_z(a);
      store_mat(m, mat_mul(r, load_mat(m)));
      set_v0(static_cast<i32>(arg(1)));
      return 0;
    }
    case 129:    // RotMatrix
    case 130: {  // RotMatrixYXZ
      const u8* ang = chk(arg(0), 6);
      u8* m = chk(arg(1), 18);
      if (!chk.ok()) return 0;
      i32 ax = s16_at(ang, 0), ay = s16_at(ang, 2), az = s16_at(ang, 4);
      mat3 first = n == 129 ? mat_mul(rot_x(ax), rot_y(ay)) : mat_mul(rot_y(ay), rot_x(ax));
      store_mat(m, mat_mul(first, rot_z(az)));
      set_v0(static_cast<i32>(arg(1)));
      return 0;
    }
    case 131: {  // SetRotMatrix
      const u8* m = chk(arg(0), 18);
      if (!chk.ok()) return 0;
      std::memmove(st + GTE_R, m, 18);
      return 0;
    }
    case 132: {  // TransMatrix
      u8* m = chk(arg(0), gte_matrix_size);
      const u8* v = chk(arg(1), 12);
      if (!chk.ok()) return 0;
      std::memmove(m + gte_matrix_t, v, 12);
      set_v0(static_cast<i32>(arg(0)));
      return 0;
    }
    case 133: {  // SetTransMatrix
      const u8* m = chk(arg(0), gte_matrix_size);
      if (!chk.ok()) return 0;
      std::memmove(st + GTE_TR, m + gte_matrix_t, 12);
      return 0;
    }
    case 134: {  // gte_SetTransVector
      const u8* v = chk(arg(0), 12);
      if (!chk.ok()) return 0;
      std::memmove(st + GTE_TR, v, 12);
      return 0;
    }
    case 135:    // gte_ldv0
    case 136:    // gte_ldv1
    case 137: {  // gte_ldv2
      const u8* v = chk(arg(0), 6);
      if (!chk.ok()) return 0;
      std::memmove(st + GTE_V0 + 8 * (n - 135), v, 6);
      return 0;
    }
    case 138: {  // gte_ldv3c
      const u8* v = chk(arg(0), 2 * gte_svector_size + 6);
      if (!chk.ok()) return 0;
      for (u32 i = 0; i < 3; ++i) std::memmove(st + GTE_V0 + 8 * i, v + 8 * i, 6);
      return 0;
    }
    case 139:  // gte_ldtrx
    case 140:  // gte_ldtry
    case 141:  // gte_ldtrz
      put32(st, GTE_TR + 4 * (n - 139), static_cast<i16>(arg(0)));
      return 0;
    case 142:  // gte_ldtr
      for (u32 i = 0; i < 3; ++i) put32(st, GTE_TR + 4 * i, static_cast<i16>(arg(i)));
      return 0;
    case 143:  // gte_rtps
      rtps(st);
      return 0;
    case 144:  // gte_rtpt
      rtpt(st);
      return 0;
    case 145: {  // _gte_stsxy
      u8* out = chk(arg(0), 4);
      if (!chk.ok()) return 0;
      std::memmove(out, st + GTE_SXY0, 4);
      return 0;
    }
    case 146: {  // _gte_stsxy3_gt4: x0 y0 at +12, x1 y1 at +24, x2 y2 at +36
      u8* q = chk(arg(0), 40);
      if (!chk.ok()) return 0;
      for (u32 i = 0; i < 3; ++i) std::memmove(q + 12 + 12 * i, st + GTE_SXY0 + 4 * i, 4);
      return 0;
    }
    case 147: {  // _gte_stsxy3
      u8* out[3];
      for (u32 i = 0; i < 3; ++i) out[i] = chk(arg(i), 4);
      if (!chk.ok()) return 0;
      for (u32 i = 0; i < 3; ++i) std::memmove(out[i], st + GTE_SXY0 + 4 * i, 4);
      return 0;
    }
    case 148:    // _gte_stszotz
    case 149: {  // _gte_stotz
      u8* out = chk(arg(0), 4);
      if (!chk.ok()) return 0;
      put32(out, 0, otz_quarter(st));
      return 0;
    }
    case 150: {  // _gte_stopz
      u8* out = chk(arg(0), 4);
      if (!chk.ok()) return 0;
      std::memmove(out, st + GTE_MAC0, 4);
      return 0;
    }
    case 151:  // gte_dpcs
      return 0;
    case 152: {  // gte_strgb
      u8* out = chk(arg(0), 4);
      if (!chk.ok()) return 0;
      std::memmove(out, st + GTE_RGB0, 4);
      return 0;
    }
    case 153: {  // gte_ldrgb
      const u8* in = chk(arg(0), 4);
      if (!chk.ok()) return 0;
      std::memmove(st + GTE_RGB0, in, 4);
      return 0;
    }
    case 154:  // gte_nclip
      put32(st, GTE_MAC0, nclip_sxy(st));
      return 0;
    case 155: {  // gte_avsz3
      u32 s = u16_at(st, GTE_SZ0 + 4) + u16_at(st, GTE_SZ0 + 8) + u16_at(st, GTE_SZ0 + 12);
      i32 otz = static_cast<i16>(s / 3);
      put16(st, GTE_OTZ, otz);
      put32(st, GTE_MAC0, otz);
      return 0;
    }
    case 156: {  // gte_avsz4
      u32 s = 0;
      for (u32 i = 0; i < 4; ++i) s += u16_at(st, GTE_SZ0 + 4 * i);
      i32 otz = static_cast<i16>(s >> 2);
      put16(st, GTE_OTZ, otz);
      put32(st, GTE_MAC0, otz);
      return 0;
    }
    case 157: {  // gte_far_sz
      u32 m = u16_at(st, GTE_SZ0);
      for (u32 i = 1; i < 4; ++i) m = std::min(m, u16_at(st, GTE_SZ0 + 4 * i));
      put16(st, GTE_OTZ, static_cast<i32>(m));
      put32(st, GTE_MAC0, static_cast<i32>(m));
      return 0;
    }
    case 158: {  // gte_ldv01c
      const u8* v = chk(arg(0), gte_svector_size + 6);
      if (!chk.ok()) return 0;
      for (u32 i = 0; i < 2; ++i) std::memmove(st + GTE_V0 + 8 * i, v + 8 * i, 6);
      return 0;
    }
    case 159: {  // _gte_stsxy01c
      u8* out = chk(arg(0), 8);
      if (!chk.ok()) return 0;
      std::memmove(out, st + GTE_SXY0, 8);
      return 0;
    }
    case 160:    // SetColorMatrix
    case 161: {  // SetLightMatrix
      const u8* m = chk(arg(0), 18);
      if (!chk.ok()) return 0;
      std::memmove(st + (n == 160 ? GTE_LR : GTE_L), m, 18);
      return 0;
    }
    case 162:  // SetBackColor
      for (u32 i = 0; i < 3; ++i) put32(st, GTE_BK + 4 * i, static_cast<i32>(arg(i) << 5));
      return 0;
    case 163: {  // NormalColorCol
      const u8* normal = chk(arg(0), 6);
      const u8* in = chk(arg(1), 4);
      u8* out = chk(arg(2), 4);
      if (!chk.ok()) return 0;
      normal_color_col(st, normal, in, out);
      return 0;
    }
    default:
      return 0;
  }
}
