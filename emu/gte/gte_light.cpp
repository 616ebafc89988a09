// Geometry library, lights and colours: the light, colour and back-colour
// registers, the colour queue, and the lit colour of a normal
// (NormalColorCol). Depth cueing and fog are not emulated: their calls do
// nothing, and NormalColorDpq passes the colour through.
#include <cstring>

#include "emu/gte/gte_calls.h"
#include "emu/gte/gte_internal.h"
#include "emu/gte/gte_state.h"
#include "emu/hle/syscall_args.h"

namespace gte_call {

using namespace gte;

namespace {

// v clamped to 0..hi; a clamp sets bit in flag.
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

// The light matrix times a normal, in 4.12 with wrapping sums.
vec3 light_of(const u8* st, const vec3& n) {
  mat3 l = load_mat(st + GTE_L);
  vec3 light;
  for (int i = 0; i < 3; ++i) {
    i32 s = 0;
    for (int j = 0; j < 3; ++j) s = gte_wrap_add(s, gte_fx_mul(l.m[i][j], n.v[j]));
    light.v[i] = s;
  }
  return light;
}

// The colour matrix times the light over the back colour, clamped to
// 0..32767, times each channel of colour (r, g, b in its low bytes) and
// clamped to 0..255. A clamp sets its bit in flag.
struct rgb {
  u8 c[3];
};

rgb lit_colour(const u8* st, const vec3& light, u32 colour, u32& flag) {
  static constexpr u32 c_bits[3] = {gte_flag_red, gte_flag_green, gte_flag_blue};
  mat3 lr = load_mat(st + GTE_LR);
  rgb r;
  for (int i = 0; i < 3; ++i) {
    i32 c = i32_at(st, gte_bk(i));
    for (int j = 0; j < 3; ++j) c = gte_wrap_add(c, gte_fx_mul(lr.m[i][j], light.v[j]));
    c = clamp_flag(c, 32767, c_bits[i], flag);
    float ch = static_cast<float>((colour >> (8 * i)) & 0xFF);
    float v = static_cast<float>(c) * 0x1p-12f * ch;
    r.c[i] = static_cast<u8>(clamp_flag(trunc32(v), 255, gte_flag_channel, flag));
  }
  return r;
}

// SetColorMatrix and SetLightMatrix: a 3 x 3 register from a MATRIX's m.
u32 set_matrix_register(u32 call, u32 reg) {
  arg_check chk(call);
  const u8* m = chk(arg(0), gte_matrix::m_size);
  if (!chk.ok()) return 0;
  std::memmove(state() + reg, m, gte_matrix::m_size);
  return 0;
}

}  // namespace

// The CVECTOR in (argument 1) unchanged into out (argument 3).
u32 NormalColorDpq() {
  arg_check chk(gte_call_no::NormalColorDpq);
  const u8* in = chk(arg(1), gte_cvector_size);
  u8* out = chk(arg(3), gte_cvector_size);
  if (!chk.ok()) return 0;
  std::memmove(out, in, gte_cvector_size);
  return 0;
}

u32 SetFarColor() { return 0; }
u32 SetFogNear() { return 0; }
u32 gte_dpcs() { return 0; }

// RGB0 into a CVECTOR.
u32 gte_strgb() {
  arg_check chk(gte_call_no::gte_strgb);
  u8* out = chk(arg(0), gte_cvector_size);
  if (!chk.ok()) return 0;
  std::memmove(out, state() + GTE_RGB0, gte_cvector_size);
  return 0;
}

// RGB0 from a CVECTOR.
u32 gte_ldrgb() {
  arg_check chk(gte_call_no::gte_ldrgb);
  const u8* in = chk(arg(0), gte_cvector_size);
  if (!chk.ok()) return 0;
  std::memmove(state() + GTE_RGB0, in, gte_cvector_size);
  return 0;
}

u32 SetColorMatrix() { return set_matrix_register(gte_call_no::SetColorMatrix, GTE_LR); }
u32 SetLightMatrix() { return set_matrix_register(gte_call_no::SetLightMatrix, GTE_L); }

// The back colour from three integers, each times 32.
u32 SetBackColor() {
  u8* st = state();
  for (u32 i = 0; i < 3; ++i) put32(st, gte_bk(i), static_cast<i32>(arg(i) << 5));
  return 0;
}

// The colour of an SVECTOR normal lit by the light and colour matrices
// over the back colour, times the CVECTOR in: each channel clamped (a clamp
// sets its bit in FLAG), the code byte kept. The normal is left in IR1 to
// IR3, the colour in all three of RGB0 to RGB2 (each keeping its own code
// byte) and in the CVECTOR out.
u32 NormalColorCol() {
  arg_check chk(gte_call_no::NormalColorCol);
  const u8* normal = chk(arg(0), gte_svector::xyz);
  const u8* in = chk(arg(1), gte_cvector_size);
  u8* out = chk(arg(2), gte_cvector_size);
  if (!chk.ok()) return 0;
  u8* st = state();
  vec3 n = load_svector(normal);
  u32 colour = word_at(in);
  for (u32 i = 0; i < 3; ++i) put32(st, gte_ir(i), n.v[i]);
  put32(st, GTE_RGB0, static_cast<i32>(colour));

  u32 flag = u32_at(st, GTE_FLAG);
  rgb result = lit_colour(st, light_of(st, n), colour, flag);
  put32(st, GTE_FLAG, static_cast<i32>(flag));
  for (u32 k = 0; k < 3; ++k) std::memmove(st + gte_rgb(k), result.c, sizeof result.c);
  std::memmove(out, st + GTE_RGB0, gte_cvector_size);
  return 0;
}

}  // namespace gte_call
