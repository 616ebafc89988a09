// The layout-driven vertex writer, and the check that selects the direct
// writer for the renderer's 20-byte vertex.
#include "gui/nk_internal.h"

// Clamped to [lo, hi], NaN to 0, then converted toward zero by the caller.
static double nk_clampd(float v, double lo, double hi) {
  // NaN is the one value unequal to itself. It would pass both comparisons below, and converting
  // it to an integer is undefined.
  if (!(v == v)) return 0.0;
  // The limits are compared as double because 2147483647 has no exact float. It would round up to
  // 2147483648, which does not fit an int32_t.
  double d = (double)v;
  if (d < lo) return lo;
  if (d > hi) return hi;
  return d;
}

// Writes the values one after another from dst, without scaling: as NK_FORMAT_UCHAR, 12.9 is
// stored as 12 and 300 as 255. memcpy is used because a layout offset need not be aligned for the
// type.
void nk_draw_vertex_element(void* dst, const float* values, int value_count,
                            enum nk_draw_vertex_layout_format format) {
  if (!dst || !values) return;
  char* out = (char*)dst;
  for (int i = 0; i < value_count; ++i) {
    float v = values[i];
    switch (format) {
      case NK_FORMAT_SCHAR: {
        // The range is symmetric, so -128 is not produced; NK_FORMAT_SSHORT likewise stops at
        // -32767.
        int8_t x = (int8_t)nk_clampd(v, -127.0, 127.0);
        memcpy(out, &x, sizeof x);
        out += sizeof x;
      } break;
      case NK_FORMAT_SSHORT: {
        int16_t x = (int16_t)nk_clampd(v, -32767.0, 32767.0);
        memcpy(out, &x, sizeof x);
        out += sizeof x;
      } break;
      case NK_FORMAT_SINT: {
        int32_t x = (int32_t)nk_clampd(v, -2147483648.0, 2147483647.0);
        memcpy(out, &x, sizeof x);
        out += sizeof x;
      } break;
      case NK_FORMAT_UCHAR: {
        uint8_t x = (uint8_t)nk_clampd(v, 0.0, 255.0);
        memcpy(out, &x, sizeof x);
        out += sizeof x;
      } break;
      case NK_FORMAT_USHORT: {
        uint16_t x = (uint16_t)nk_clampd(v, 0.0, 65535.0);
        memcpy(out, &x, sizeof x);
        out += sizeof x;
      } break;
      case NK_FORMAT_UINT: {
        uint32_t x = (uint32_t)nk_clampd(v, 0.0, 4294967295.0);
        memcpy(out, &x, sizeof x);
        out += sizeof x;
      } break;
      case NK_FORMAT_FLOAT:
        // Floats are copied bit for bit, with no clamp and no NaN check.
        memcpy(out, &v, sizeof v);
        out += sizeof v;
        break;
      case NK_FORMAT_DOUBLE: {
        double x = (double)v;
        memcpy(out, &x, sizeof x);
        out += sizeof x;
      } break;
      default: return;  // not a value format
    }
  }
}

// Truncates and does not round: 0.5 gives 32767.5, stored as 32767.
static uint16_t nk_u16_channel(float c) { return (uint16_t)(int)(nk_saturate(c) * 65535.0f); }
static uint32_t nk_u32_channel(float c) {
  // Scaling by 2^32 makes 0.5 into 2147483648, but 1.0 into 4294967296, one more than a uint32_t
  // holds. The comparison below catches that case before the cast.
  double v = (double)(nk_saturate(c) * 4294967296.0f);
  return v >= 4294967295.0 ? 4294967295u : (uint32_t)v;
}

// Writes exactly the bytes of the format's slot: 3-channel formats carry no
// alpha.
static void nk_draw_vertex_color(void* dst, struct nk_colorf c, enum nk_draw_vertex_layout_format format) {
  switch (format) {
    case NK_FORMAT_R8G8B8: {
      nk_byte v[3] = {nk_float_to_byte(c.r), nk_float_to_byte(c.g), nk_float_to_byte(c.b)};
      memcpy(dst, v, sizeof v);
    } break;
    // These three formats share one byte order in memory: r, g, b, a. It is written byte by byte,
    // so it does not depend on the machine's endianness.
    case NK_FORMAT_R8G8B8A8:
    case NK_FORMAT_RGB32:
    case NK_FORMAT_RGBA32: {
      nk_byte v[4] = {nk_float_to_byte(c.r), nk_float_to_byte(c.g), nk_float_to_byte(c.b),
                      nk_float_to_byte(c.a)};
      memcpy(dst, v, sizeof v);
    } break;
    case NK_FORMAT_B8G8R8A8: {
      nk_byte v[4] = {nk_float_to_byte(c.b), nk_float_to_byte(c.g), nk_float_to_byte(c.r),
                      nk_float_to_byte(c.a)};
      memcpy(dst, v, sizeof v);
    } break;
    // Despite the 15 in the name, green takes a full 16 bits like the others, and the slot is 6
    // bytes.
    case NK_FORMAT_R16G15B16: {
      uint16_t v[3] = {nk_u16_channel(c.r), nk_u16_channel(c.g), nk_u16_channel(c.b)};
      memcpy(dst, v, sizeof v);
    } break;
    case NK_FORMAT_R16G15B16A16: {
      uint16_t v[4] = {nk_u16_channel(c.r), nk_u16_channel(c.g), nk_u16_channel(c.b), nk_u16_channel(c.a)};
      memcpy(dst, v, sizeof v);
    } break;
    case NK_FORMAT_R32G32B32: {
      uint32_t v[3] = {nk_u32_channel(c.r), nk_u32_channel(c.g), nk_u32_channel(c.b)};
      memcpy(dst, v, sizeof v);
    } break;
    case NK_FORMAT_R32G32B32A32: {
      uint32_t v[4] = {nk_u32_channel(c.r), nk_u32_channel(c.g), nk_u32_channel(c.b), nk_u32_channel(c.a)};
      memcpy(dst, v, sizeof v);
    } break;
    // The float formats are saturated too, so they carry the same range as the integer ones.
    case NK_FORMAT_R32G32B32A32_FLOAT: {
      float v[4] = {nk_saturate(c.r), nk_saturate(c.g), nk_saturate(c.b), nk_saturate(c.a)};
      memcpy(dst, v, sizeof v);
    } break;
    case NK_FORMAT_R32G32B32A32_DOUBLE: {
      double v[4] = {(double)nk_saturate(c.r), (double)nk_saturate(c.g), (double)nk_saturate(c.b),
                     (double)nk_saturate(c.a)};
      memcpy(dst, v, sizeof v);
    } break;
    default: break;
  }
}

// Writes one vertex as the layout describes and returns the address for the next one. Bytes that
// no element covers, such as padding, keep their old content.
void* nk_draw_vertex(void* dst, const struct nk_convert_config* config, struct nk_vec2 pos, struct nk_vec2 uv,
                     struct nk_colorf color) {
  if (!dst || !config || !config->vertex_layout) return 0;
  char* start = (char*)dst;
  // Either end marker stops the walk, in attribute or in format. A layout without one would be
  // read past its end.
  for (const struct nk_draw_vertex_layout_element* e = config->vertex_layout;
       e->attribute != NK_VERTEX_ATTRIBUTE_COUNT && e->format != NK_FORMAT_COUNT; ++e) {
    // Offsets count from the start of the vertex and not from the previous element, so the
    // elements may come in any order.
    char* address = start + e->offset;
    // Relies on the colour formats being contiguous in the enum, between the two bounds.
    int is_color = e->format >= NK_FORMAT_COLOR_BEGIN && e->format <= NK_FORMAT_COLOR_END;
    switch (e->attribute) {
      case NK_VERTEX_POSITION:
        // A position with a colour format is skipped, and so are texture coordinates below. The
        // reverse mismatch, a colour with a plain number format, is skipped as well.
        if (!is_color && e->format < NK_FORMAT_COUNT) {
          float v[2] = {pos.x, pos.y};
          nk_draw_vertex_element(address, v, 2, e->format);
        }
        break;
      case NK_VERTEX_TEXCOORD:
        if (!is_color && e->format < NK_FORMAT_COUNT) {
          float v[2] = {uv.x, uv.y};
          nk_draw_vertex_element(address, v, 2, e->format);
        }
        break;
      case NK_VERTEX_COLOR:
        if (is_color) nk_draw_vertex_color(address, color, e->format);
        break;
      default: break;
    }
  }
  // The step is vertex_size, not the sum of the elements, so it must cover the furthest slot.
  return start + config->vertex_size;
}

// True for one exact layout: position at 0, texture coordinates at 8, colour at 16, then an end
// marker. The same slots listed in another order give 0 and go through nk_draw_vertex. config must
// not be null.
int nk_layout_is_sdl_vertex(const struct nk_convert_config* config) {
  const struct nk_draw_vertex_layout_element* e = config->vertex_layout;
  // The tests run left to right and stop at the first mismatch, so a shorter layout is not read
  // beyond its end marker.
  return config->vertex_size == sizeof(struct nk_sdl_vertex) && e && e[0].attribute == NK_VERTEX_POSITION &&
         e[0].format == NK_FORMAT_FLOAT && e[0].offset == 0 && e[1].attribute == NK_VERTEX_TEXCOORD &&
         e[1].format == NK_FORMAT_FLOAT && e[1].offset == 8 && e[2].attribute == NK_VERTEX_COLOR &&
         e[2].format == NK_FORMAT_R8G8B8A8 && e[2].offset == 16 &&
         (e[3].attribute == NK_VERTEX_ATTRIBUTE_COUNT || e[3].format == NK_FORMAT_COUNT);
}
