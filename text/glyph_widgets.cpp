// The default glyph sink: image, textured-quad and clip widgets that draw
// at absolute pixel positions.
#include "text/glyph_widgets.h"

#include <cstring>

#include "ui/texture_bucket.h"
#include "ui/widget.h"

// Turns laid-out glyphs into child widgets that paint later, when the widget tree is drawn. Each
// sink function looks its texture up once, when the glyph is added, and stores image, geometry and
// tint in a new widget; draw only reads those fields. The retain flag is read at each add, so
// changing it affects only widgets added afterwards.
u8 text_retain_children = 1;

namespace {

// Turns two corners into x, y, width and height: src 10, 20, 26, 44 gives the region 10, 20, 16,
// 24. An index without a texture leaves the handle id 0, which makes the draw methods skip the
// glyph.
nk_image image_of(u32 texture, const f32 src[4]) {
  nk_image img{};
  if (const ui_texture* t = bucket_texture(static_cast<int>(texture))) {
    img.handle.id = t->handle.id;
    img.w = t->tex_w;
    img.h = t->tex_h;
  }
  img.region[0] = src[0];
  img.region[1] = src[1];
  img.region[2] = src[2] - src[0];
  img.region[3] = src[3] - src[1];
  return img;
}

// The glyph's tint times its own `color` (white unless a label marks one
// glyph, as the spell label does its charge character).
nk_color marked(const nk_color& tint, const nk_color& own) {
  // The product is an int, so it cannot overflow; 255 leaves the other factor unchanged, and 128
  // with 128 gives 64.
  const auto mul = [](u8 a, u8 b) { return static_cast<u8>(a * b / 255); };
  return {mul(tint.r, own.r), mul(tint.g, own.g), mul(tint.b, own.b), mul(tint.a, own.a)};
}

struct glyph_image_widget : ui_widget {
  nk_image img{};
  struct nk_rect dst = {0, 0, 0, 0};
  nk_color tint = {255, 255, 255, 255};
  void draw(nk_context* ctx) override {
    if (img.handle.id) nk_draw_image(&ctx->current->buffer, dst, &img, marked(tint, color));
    ui_widget::draw(ctx);
  }
};

struct glyph_quad_widget : ui_widget {
  nk_image img{};
  struct nk_vec2 corners[4] = {};
  nk_color tint = {255, 255, 255, 255};
  void draw(nk_context* ctx) override {
    const nk_color c = marked(tint, color);
    const nk_color colours[4] = {c, c, c, c};
    if (img.handle.id) nk_draw_quad(&ctx->current->buffer, corners, colours, &img);
    ui_widget::draw(ctx);
  }
};

struct glyph_clip_widget : ui_widget {
  struct nk_rect area = {0, 0, 0, 0};
  void draw(nk_context* ctx) override {
    nk_command_buffer* out = &ctx->current->buffer;
    // Copied before the push because nk_push_scissor overwrites out->clip; without the second
    // push, later drawing in this buffer would stay clipped to `area`.
    const struct nk_rect saved = out->clip;
    nk_push_scissor(out, area);
    ui_widget::draw(ctx);
    nk_push_scissor(out, saved);
  }
};

void default_add_image(ui_widget* parent, u32 texture, const f32 src[4], const f32 dst[4], nk_color colour) {
  if (!parent) return;
  glyph_image_widget* w = ui_new<glyph_image_widget>();
  w->kind = ui_kind_image;
  w->img = image_of(texture, src);
  w->dst = nk_rect(dst[0], dst[1], dst[2] - dst[0], dst[3] - dst[1]);
  w->rect = w->dst;
  w->position_flags = 0;
  w->color_flags = 0;
  w->tint = colour;
  ui_widget::add_child(parent, w, text_retain_children ? u32{ui_child_retain} : 0u);
}

void default_add_quad(ui_widget* parent, u32 texture, const f32 src[4], const f32 corners[8],
                      nk_color colour) {
  if (!parent) return;
  glyph_quad_widget* w = ui_new<glyph_quad_widget>();
  w->kind = ui_kind_quad_fill;
  w->img = image_of(texture, src);
  for (int i = 0; i < 4; ++i) w->corners[i] = nk_vec2(corners[2 * i], corners[2 * i + 1]);
  w->position_flags = 0;
  w->tint = colour;
  ui_widget::add_child(parent, w, text_retain_children ? u32{ui_child_retain} : 0u);
}

ui_widget* default_add_clip(ui_widget* parent, const f32 rect[4]) {
  if (!parent) return nullptr;
  glyph_clip_widget* w = ui_new<glyph_clip_widget>();
  w->kind = ui_kind_clip;
  w->area = nk_rect(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
  w->rect = w->area;
  w->position_flags = 0;
  ui_widget::add_child(parent, w, text_retain_children ? u32{ui_child_retain} : 0u);
  return w;
}

}  // namespace

// The order must follow the fields of glyph_sink: the image and quad functions have the same
// pointer type, as array parameters decay to pointers, so swapping them would still compile.
const glyph_sink text_default_glyph_sink = {default_add_image, default_add_quad, default_add_clip};
