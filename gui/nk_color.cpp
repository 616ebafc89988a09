// Colours (byte and float forms, hexadecimal text, HSV), handles and image
// descriptors.
#include "gui/nk_internal.h"

#include <math.h>

// Converts colours between bytes, packed integers, floats, hexadecimal text and HSV, and builds
// the handles and image descriptors used for drawing. The many variants differ mainly in how
// arguments are passed and hand over to a few functions that do the arithmetic. Going to HSV, the
// byte results are made from the integer ones and those from the float ones, so a change to the
// float conversion reaches them all. Nothing is kept between calls.
static nk_byte nk_clamp_byte(int v) { return (nk_byte)NK_CLAMP(0, v, 255); }

// Out-of-range components are clamped rather than wrapped: 300 becomes 255 and -5 becomes 0.
struct nk_color nk_rgba(int r, int g, int b, int a) {
  struct nk_color c = {nk_clamp_byte(r), nk_clamp_byte(g), nk_clamp_byte(b), nk_clamp_byte(a)};
  return c;
}
struct nk_color nk_rgb(int r, int g, int b) {
  return nk_rgba(r, g, b, 255);
}
// The forms that read or write through a pointer do nothing, or give the
// all-zero value, when a pointer is null.
struct nk_color nk_rgba_iv(const int* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_rgba(c[0], c[1], c[2], c[3]);
}
struct nk_color nk_rgb_iv(const int* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_rgb(c[0], c[1], c[2]);
}
struct nk_color nk_rgba_bv(const nk_byte* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  struct nk_color r = {c[0], c[1], c[2], c[3]};
  return r;
}
struct nk_color nk_rgb_bv(const nk_byte* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  struct nk_color r = {c[0], c[1], c[2], 255};
  return r;
}
// Red sits in the lowest byte and alpha in the highest: 0x80FF0010 gives r 0x10, g 0x00, b 0xFF
// and a 0x80. nk_color_u32 packs in the same order, so the two undo each other.
struct nk_color nk_rgba_u32(nk_uint in) {
  struct nk_color c = {(nk_byte)(in & 0xFF), (nk_byte)((in >> 8) & 0xFF), (nk_byte)((in >> 16) & 0xFF),
                       (nk_byte)((in >> 24) & 0xFF)};
  return c;
}
struct nk_color nk_rgba_f(float r, float g, float b, float a) {
  struct nk_color c = {nk_float_to_byte(r), nk_float_to_byte(g), nk_float_to_byte(b), nk_float_to_byte(a)};
  return c;
}
struct nk_color nk_rgba_fv(const float* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_rgba_f(c[0], c[1], c[2], c[3]);
}
struct nk_color nk_rgba_cf(struct nk_colorf c) {
  return nk_rgba_f(c.r, c.g, c.b, c.a);
}
struct nk_color nk_rgb_f(float r, float g, float b) {
  return nk_rgba_f(r, g, b, 1.0f);
}
struct nk_color nk_rgb_fv(const float* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_rgb_f(c[0], c[1], c[2]);
}
struct nk_color nk_rgb_cf(struct nk_colorf c) {
  return nk_rgb_f(c.r, c.g, c.b);
}

nk_uint nk_color_u32(struct nk_color in) {
  // The casts come before the shifts because a byte is promoted to a signed int, and an alpha of
  // 128 or more shifted by 24 would run into its sign bit.
  return (nk_uint)in.r | ((nk_uint)in.g << 8) | ((nk_uint)in.b << 16) | ((nk_uint)in.a << 24);
}

void nk_color_f(float* r, float* g, float* b, float* a, struct nk_color in) {
  if (!r || !g || !b || !a) return;
  *r = (float)in.r * NK_BYTE_TO_FLOAT;
  *g = (float)in.g * NK_BYTE_TO_FLOAT;
  *b = (float)in.b * NK_BYTE_TO_FLOAT;
  *a = (float)in.a * NK_BYTE_TO_FLOAT;
}
void nk_color_fv(float* c, struct nk_color in) {
  if (c) nk_color_f(&c[0], &c[1], &c[2], &c[3], in);
}
struct nk_colorf nk_color_cf(struct nk_color in) {
  return nk_colorf_from_color(in);
}

void nk_color_d(double* r, double* g, double* b, double* a, struct nk_color in) {
  if (!r || !g || !b || !a) return;
  // This is 1/255 to double precision, so a full byte comes out as 1 without the rounding of a
  // float constant.
  const double s = 0.00392156862745098;
  *r = (double)in.r * s;
  *g = (double)in.g * s;
  *b = (double)in.b * s;
  *a = (double)in.a * s;
}
void nk_color_dv(double* c, struct nk_color in) {
  if (c) nk_color_d(&c[0], &c[1], &c[2], &c[3], in);
}

/* Hexadecimal text. A character outside 0-9, a-f, A-F still counts as its
 * distance from '0'; the end of the text reads as 0 and is never passed. */
static int nk_hex_digit(char c) {
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c - '0';
}
// Reads two digits and moves the caller's pointer past them, so successive calls walk along the
// text. "8F" gives 8 * 16 + 15 = 143, and a lone "F" gives 240 because the missing digit counts as
// 0.
static nk_byte nk_hex_channel(const char** p) {
  int v = 0;
  for (int k = 0; k < 2; ++k) {
    int d = 0;
    if (**p) d = nk_hex_digit(*(*p)++);
    v = v * 16 + d;
  }
  // Other characters can push the sum past a byte, and just the low eight bits are kept: "G0"
  // gives 23 * 16 = 368, which becomes 112.
  return (nk_byte)(v & 0xFF);
}
// A null text gives opaque black, and a leading '#' is optional. When alpha is wanted but the text
// stops after six digits, alpha reads as 0, so "#FF0000" comes out fully transparent red.
static struct nk_color nk_hex_parse(const char* text, int with_alpha) {
  struct nk_color c = {0, 0, 0, 255};
  if (!text) return c;
  const char* p = text;
  if (*p == '#') ++p;
  c.r = nk_hex_channel(&p);
  c.g = nk_hex_channel(&p);
  c.b = nk_hex_channel(&p);
  if (with_alpha) c.a = nk_hex_channel(&p);
  return c;
}
struct nk_color nk_rgba_hex(const char* rgba) {
  return nk_hex_parse(rgba, 1);
}
struct nk_color nk_rgb_hex(const char* rgb) {
  return nk_hex_parse(rgb, 0);
}

// Writes two uppercase digits and returns the place after them, which lets the callers nest one
// call per channel, the innermost being written first.
static char* nk_hex_put(char* out, nk_byte v) {
  static const char digits[] = "0123456789ABCDEF";
  *out++ = digits[v >> 4];
  *out++ = digits[v & 15];
  return out;
}
// Needs room for nine characters: eight digits and the terminator. No '#' is written.
void nk_color_hex_rgba(char* out, struct nk_color c) {
  if (!out) return;
  out = nk_hex_put(nk_hex_put(nk_hex_put(nk_hex_put(out, c.r), c.g), c.b), c.a);
  *out = '\0';
}
// Needs room for seven characters; alpha is left out.
void nk_color_hex_rgb(char* out, struct nk_color c) {
  if (!out) return;
  out = nk_hex_put(nk_hex_put(nk_hex_put(out, c.r), c.g), c.b);
  *out = '\0';
}

/* HSV. Hue is a fraction of the full circle. */
struct nk_colorf nk_hsva_colorf(float h, float s, float v, float a) {
  struct nk_colorf out = {v, v, v, a};
  // Without saturation the hue has no effect, and the result is the grey already set up in out.
  if (s <= 0.0f) return out;
  // Splits the circle into six sectors: i is the sector and f the position inside it. A hue of
  // 0.25 gives 1.5, so sector 1 with f about 0.5; at full saturation and value q is 0.5 and p is
  // 0, giving r 0.5, g 1, b 0.
  float hh = h / 0.16666667f;
  int i = nk_ftoi(hh);
  float f = hh - (float)i;
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * f);
  float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 1:
      out.r = q;
      out.g = v;
      out.b = p;
      break;
    case 2:
      out.r = p;
      out.g = v;
      out.b = t;
      break;
    case 3:
      out.r = p;
      out.g = q;
      out.b = v;
      break;
    case 4:
      out.r = t;
      out.g = p;
      out.b = v;
      break;
    case 5:
      out.r = v;
      out.g = p;
      out.b = q;
      break;
    // Takes sector 0 and anything outside 1 to 5. A hue of 1.0 arrives as sector 6 with f at 0,
    // which gives the same red as a hue of 0.
    default:
      out.r = v;
      out.g = t;
      out.b = p;
      break;
  }
  return out;
}
struct nk_colorf nk_hsva_colorfv(const float* c) {
  if (!c) return nk_colorf{0, 0, 0, 0};
  return nk_hsva_colorf(c[0], c[1], c[2], c[3]);
}

struct nk_color nk_hsva_f(float h, float s, float v, float a) {
  return nk_rgba_cf(nk_hsva_colorf(h, s, v, a));
}
struct nk_color nk_hsva_fv(const float* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_hsva_f(c[0], c[1], c[2], c[3]);
}
struct nk_color nk_hsv_f(float h, float s, float v) {
  return nk_hsva_f(h, s, v, 1.0f);
}
struct nk_color nk_hsv_fv(const float* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_hsv_f(c[0], c[1], c[2]);
}

// Integer hues run from 0 to 255 for the full circle, not in degrees. Larger ones are clamped, so
// 360 acts like 255, which is a hue of 1.0.
static float nk_int_unit(int v) { return (float)((double)NK_CLAMP(0, v, 255) / 255.0); }
static float nk_byte_unit(nk_byte v) { return (float)((double)v / 255.0); }
struct nk_color nk_hsva(int h, int s, int v, int a) {
  return nk_hsva_f(nk_int_unit(h), nk_int_unit(s), nk_int_unit(v), nk_int_unit(a));
}
struct nk_color nk_hsv(int h, int s, int v) {
  return nk_hsva(h, s, v, 255);
}
struct nk_color nk_hsva_iv(const int* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_hsva(c[0], c[1], c[2], c[3]);
}
struct nk_color nk_hsv_iv(const int* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_hsv(c[0], c[1], c[2]);
}
struct nk_color nk_hsva_bv(const nk_byte* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_hsva_f(nk_byte_unit(c[0]), nk_byte_unit(c[1]), nk_byte_unit(c[2]), nk_byte_unit(c[3]));
}
struct nk_color nk_hsv_bv(const nk_byte* c) {
  if (!c) return nk_color{0, 0, 0, 0};
  return nk_hsva_f(nk_byte_unit(c[0]), nk_byte_unit(c[1]), nk_byte_unit(c[2]), 1.0f);
}

// Sorts the channels so that r ends up the largest, while k collects the hue offset that each swap
// implies. Pure green swaps once, leaving k at -1/3 and a hue of 1/3; pure blue swaps twice,
// leaving k at -1/3 + 1 = 2/3.
void nk_colorf_hsva_f(float* out_h, float* out_s, float* out_v, float* out_a, struct nk_colorf in) {
  if (!out_h || !out_s || !out_v || !out_a) return;
  float r = in.r, g = in.g, b = in.b;
  float k = 0.0f;
  if (g < b) {
    float t = g;
    g = b;
    b = t;
    k = -1.0f;
  }
  if (r < g) {
    float t = r;
    r = g;
    g = t;
    k = -0.33333334f - k;
  }
  // Largest minus smallest channel. The tiny terms added to the divisors below keep them from
  // being 0: any grey gets hue 0 and saturation 0, and black does too.
  float chroma = r - (g < b ? g : b);
  *out_h = fabsf(k + (g - b) / (6.0f * chroma + 1e-20f));
  *out_s = chroma / (r + 1e-20f);
  *out_v = r;
  *out_a = in.a;
}
void nk_colorf_hsva_fv(float* hsva, struct nk_colorf in) {
  if (!hsva) return;
  nk_colorf_hsva_f(&hsva[0], &hsva[1], &hsva[2], &hsva[3], in);
}

void nk_color_hsva_f(float* h, float* s, float* v, float* a, struct nk_color in) {
  nk_colorf_hsva_f(h, s, v, a, nk_colorf_from_color(in));
}
void nk_color_hsva_fv(float* o, struct nk_color in) {
  if (o) nk_color_hsva_f(&o[0], &o[1], &o[2], &o[3], in);
}
void nk_color_hsv_f(float* h, float* s, float* v, struct nk_color in) {
  if (!h || !s || !v) return;
  // The four-value form refuses null pointers, so the unwanted alpha needs somewhere to go.
  float a;
  nk_color_hsva_f(h, s, v, &a, in);
}
void nk_color_hsv_fv(float* o, struct nk_color in) {
  if (o) nk_color_hsv_f(&o[0], &o[1], &o[2], in);
}

void nk_color_hsva_i(int* h, int* s, int* v, int* a, struct nk_color in) {
  if (!h || !s || !v || !a) return;
  // Hue is scaled to 255 like the other components, so pure green's 1/3 becomes 85.
  float f[4];
  nk_color_hsva_fv(f, in);
  *h = nk_ftoi(f[0] * 255.0f);
  *s = nk_ftoi(f[1] * 255.0f);
  *v = nk_ftoi(f[2] * 255.0f);
  *a = nk_ftoi(f[3] * 255.0f);
}
void nk_color_hsva_iv(int* o, struct nk_color in) {
  if (o) nk_color_hsva_i(&o[0], &o[1], &o[2], &o[3], in);
}
void nk_color_hsv_i(int* h, int* s, int* v, struct nk_color in) {
  if (!h || !s || !v) return;
  int a;
  nk_color_hsva_i(h, s, v, &a, in);
}
void nk_color_hsv_iv(int* o, struct nk_color in) {
  if (o) nk_color_hsv_i(&o[0], &o[1], &o[2], in);
}
void nk_color_hsva_b(nk_byte* h, nk_byte* s, nk_byte* v, nk_byte* a, struct nk_color in) {
  if (!h || !s || !v || !a) return;
  // The integers come from a byte colour, whose components are at most 1 before scaling by 255, so
  // they fit the bytes they are cast to.
  int i[4];
  nk_color_hsva_iv(i, in);
  *h = (nk_byte)i[0];
  *s = (nk_byte)i[1];
  *v = (nk_byte)i[2];
  *a = (nk_byte)i[3];
}
void nk_color_hsva_bv(nk_byte* o, struct nk_color in) {
  if (o) nk_color_hsva_b(&o[0], &o[1], &o[2], &o[3], in);
}
void nk_color_hsv_b(nk_byte* h, nk_byte* s, nk_byte* v, struct nk_color in) {
  if (!h || !s || !v) return;
  nk_byte a;
  nk_color_hsva_b(h, s, v, &a, in);
}
void nk_color_hsv_bv(nk_byte* o, struct nk_color in) {
  if (o) nk_color_hsv_b(&o[0], &o[1], &o[2], in);
}

/* Handles and images */
union nk_handle nk_handle_ptr(void* ptr) {
  union nk_handle h;
  h.bits = 0;
  h.ptr = ptr;
  return h;
}
union nk_handle nk_handle_id(int id) {
  union nk_handle h;
  // Clearing all the bits first gives a known value to the bytes that the int does not cover, so
  // handles made from equal ids have equal bits.
  h.bits = 0;
  h.id = id;
  return h;
}
struct nk_image nk_image_handle(union nk_handle handle) {
  struct nk_image img;
  // Zeroing leaves w and h at 0, which is how nk_image_is_subimage recognises a whole image.
  nk_zero_struct(img);
  img.handle = handle;
  return img;
}
struct nk_image nk_image_ptr(void* ptr) {
  return nk_image_handle(nk_handle_ptr(ptr));
}
struct nk_image nk_image_id(int id) {
  return nk_image_handle(nk_handle_id(id));
}
// Describes the part r of an image. At least one of w and h must be nonzero, or the result counts
// as a whole image and its region no longer marks it as a part.
struct nk_image nk_subimage_handle(union nk_handle handle, float w, float h, struct nk_rect r) {
  struct nk_image img = nk_image_handle(handle);
  img.w = w;
  img.h = h;
  img.region[0] = r.x;
  img.region[1] = r.y;
  img.region[2] = r.w;
  img.region[3] = r.h;
  return img;
}
struct nk_image nk_subimage_ptr(void* ptr, float w, float h, struct nk_rect r) {
  return nk_subimage_handle(nk_handle_ptr(ptr), w, h, r);
}
struct nk_image nk_subimage_id(int id, float w, float h, struct nk_rect r) {
  return nk_subimage_handle(nk_handle_id(id), w, h, r);
}
int nk_image_is_subimage(const struct nk_image* img) { return img && (img->w != 0.0f || img->h != 0.0f); }
