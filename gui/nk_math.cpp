// Rectangles, points, and the library's own sine, cosine and inverse square
// root (fixed polynomials, so geometry is the same on every host).
#include "gui/nk_internal.h"

struct nk_rect nk_get_null_rect(void) {
  return nk_null_rect;
}

struct nk_rect nk_rect(float x, float y, float w, float h) {
  struct nk_rect r = {x, y, w, h};
  return r;
}
struct nk_rect nk_recti(int x, int y, int w, int h) {
  return nk_rect((float)x, (float)y, (float)w, (float)h);
}
struct nk_rect nk_recta(struct nk_vec2 pos, struct nk_vec2 size) {
  return nk_rect(pos.x, pos.y, size.x, size.y);
}
// The forms that read or write through a pointer do nothing, or give the
// all-zero value, when it is null.
struct nk_rect nk_rectv(const float* r) {
  if (!r) return nk_rect(0, 0, 0, 0);
  return nk_rect(r[0], r[1], r[2], r[3]);
}
struct nk_rect nk_rectiv(const int* r) {
  if (!r) return nk_rect(0, 0, 0, 0);
  return nk_recti(r[0], r[1], r[2], r[3]);
}
struct nk_vec2 nk_rect_pos(struct nk_rect r) {
  return nk_v2(r.x, r.y);
}
struct nk_vec2 nk_rect_size(struct nk_rect r) {
  return nk_v2(r.w, r.h);
}
struct nk_vec2 nk_vec2(float x, float y) {
  return nk_v2(x, y);
}
struct nk_vec2 nk_vec2_from_ints(int x, int y) {
  return nk_v2((float)x, (float)y);
}
struct nk_vec2 nk_vec2v(const float* v) {
  if (!v) return nk_v2(0, 0);
  return nk_v2(v[0], v[1]);
}
struct nk_vec2 nk_vec2iv(const int* v) {
  if (!v) return nk_v2(0, 0);
  return nk_v2((float)v[0], (float)v[1]);
}

// Fills result[0] to result[2], so a non-null result needs room for three points. In each case the
// points run clockwise on screen (y grows downward), and the tip lies halfway along the side that
// the heading names.
void nk_triangle_from_direction(struct nk_vec2* result, struct nk_rect r, float pad_x, float pad_y,
                                enum nk_heading direction) {
  if (!result) return;
  // Raising the size to twice the padding first keeps the subtraction below from going negative: w
  // 10 with pad_x 8 becomes 16 and then 0, so a rectangle that is too small gives a flat triangle,
  // not an inverted one.
  r.w = NK_MAX(2 * pad_x, r.w);
  r.h = NK_MAX(2 * pad_y, r.h);
  r.w = r.w - 2 * pad_x;
  r.h = r.h - 2 * pad_y;
  r.x = r.x + pad_x;
  r.y = r.y + pad_y;
  float w_half = r.w / 2.0f, h_half = r.h / 2.0f;
  switch (direction) {
    case NK_UP:
      result[0] = nk_v2(r.x + w_half, r.y);
      result[1] = nk_v2(r.x + r.w, r.y + r.h);
      result[2] = nk_v2(r.x, r.y + r.h);
      break;
    case NK_RIGHT:
      result[0] = nk_v2(r.x, r.y);
      result[1] = nk_v2(r.x + r.w, r.y + h_half);
      result[2] = nk_v2(r.x, r.y + r.h);
      break;
    case NK_DOWN:
      result[0] = nk_v2(r.x, r.y);
      result[1] = nk_v2(r.x + r.w, r.y);
      result[2] = nk_v2(r.x + w_half, r.y + r.h);
      break;
    // Any heading not listed above points left.
    default:
      result[0] = nk_v2(r.x, r.y + h_half);
      result[1] = nk_v2(r.x + r.w, r.y);
      result[2] = nk_v2(r.x + r.w, r.y + r.h);
      break;
  }
}

// Degree-7 polynomials over the whole argument, no range reduction.
float nk_sin(float x) {
  // Nested evaluation starts at a7 and works inward, which takes one multiply and one add per
  // coefficient.
  const float a0 = 1.9105930e-31f, a1 = 1.0008676f, a2 = -0.012127613f, a3 = -0.13807878f;
  const float a4 = -0.026735339f, a5 = 0.020802660f, a6 = -0.0030399605f, a7 = 0.00013823564f;
  return a0 + x * (a1 + x * (a2 + x * (a3 + x * (a4 + x * (a5 + x * (a6 + x * a7))))));
}

float nk_cos(float x) {
  // At x = 0 only a0 is left, so the result there is 1.0023860 and not exactly 1.
  const float a0 = 1.0023860f, a1 = -0.038191997f, a2 = -0.39438233f, a3 = -0.11813404f;
  const float a4 = 0.10712380f, a5 = -0.018663716f, a6 = 0.00099014095f, a7 = -5.2302214e-14f;
  return a0 + x * (a1 + x * (a2 + x * (a3 + x * (a4 + x * (a5 + x * (a6 + x * a7))))));
}

// One Newton step from the bit-trick estimate.
float nk_inv_sqrt(float n) {
  nk_uint i;
  // Copying the bytes reads the float's bits without breaking the aliasing rules; nk_uint must be
  // as wide as float.
  memcpy(&i, &n, sizeof i);
  // For n = 1 the bits 0x3F800000 give 0x3F775A84, about 0.966, and the Newton step lifts that to
  // about 0.998. For n = 0 the result is large but finite.
  i = 0x5F375A84u - (i >> 1);
  float y;
  memcpy(&y, &i, sizeof y);
  return y * (1.5f - 0.5f * n * y * y);
}
