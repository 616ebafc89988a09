// The sprite drawing helpers and their widgets.
#include "ui/hud_sprites.h"

#include <cstdio>
#include <cstring>

#include "klvr/saturate.h"
#include "ui/texture_bucket.h"

// Read by `add` each time a child goes in, so a change affects only the calls made after it.
u8 hud_retain_children = 1;

namespace {

// The lowest byte is red: 0x80FF0000 gives r 0, g 0, b 255, a 128, a half-transparent blue.
nk_color color_of(u32 v) {
  return {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16), static_cast<u8>(v >> 24)};
}

// The image record of entry `index` of the active set showing `src`; false
// when there is no such entry.
bool image_of(u32 index, const i32 src[4], nk_image& img) {
  // An index above 0x7fffffff would turn negative in the cast to int, so it counts as an entry
  // that does not exist.
  const ui_texture* t = index <= 0x7fffffffu ? bucket_texture(static_cast<int>(index)) : nullptr;
  if (!t) return false;
  // The corner pairs become a position and a size: src {8, 16, 40, 48} selects a 32 x 32 piece at
  // (8, 16).
  img = nk_subimage_id(t->handle.id, t->tex_w, t->tex_h,
                       nk_rect(static_cast<f32>(src[0]), static_cast<f32>(src[1]),
                               static_cast<f32>(src[2] - src[0]), static_cast<f32>(src[3] - src[1])));
  return true;
}

void add(ui_widget* parent, ui_widget* child) {
  child->position_flags = 0;
  ui_widget::add_child(parent, child, hud_retain_children ? u32{ui_child_retain} : 0u);
}

}  // namespace

void hud_image_widget::draw(nk_context* ctx) {
  // Without a texture id or a window being filled the picture is skipped, but the base class draw
  // still runs.
  if (img.handle.id && ctx->current) nk_draw_image(&ctx->current->buffer, bounds, &img, tint);
  ui_widget::draw(ctx);
}

void hud_add_image(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], const u8 rgba[4]) {
  if (!parent) return;
  nk_image img{};
  // The entry is looked up before the widget is made, so a refused call leaves nothing to clean
  // up.
  if (!image_of(index, src, img)) return;
  hud_image_widget* w = ui_new<hud_image_widget>();
  w->kind = ui_kind_image;
  w->img = img;
  w->entry = index;
  w->rect = nk_rect(dst[0], dst[1], dst[2] - dst[0], dst[3] - dst[1]);
  w->color_flags = 0;
  w->tint = {rgba[0], rgba[1], rgba[2], rgba[3]};
  w->color = w->tint;
  add(parent, w);
}

void hud_add_image_alpha(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], f32 alpha) {
  // The added half rounds to the nearest byte: alpha 0.5 gives 127.5 + 0.5 = 128, and alpha 1
  // gives 255.5, cut to 255.
  const u8 rgba[4] = {255, 255, 255, klvr::saturate_cast<u8>(alpha * 255.0f + 0.5f)};
  hud_add_image(parent, index, src, dst, rgba);
}

void hud_add_image_rgba(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], const u8* rgba) {
  // `hud_add_image` reads four colour bytes without a check, so a null colour has to stop here.
  if (!rgba) return;
  const u8 copy[4] = {rgba[0], rgba[1], rgba[2], rgba[3]};
  hud_add_image(parent, index, src, dst, copy);
}

void hud_add_poly_stroke(ui_widget* parent, const struct nk_vec2* points, int count, u32 colour,
                         f32 thickness) {
  // Null points are accepted only together with a count of zero or less.
  if (!parent || (count > 0 && !points)) return;
  ui_poly_stroke_widget* w = ui_poly_stroke_widget::create(points, count);
  w->thickness = thickness;
  w->color = color_of(colour);
  add(parent, w);
}

void hud_add_polyline(ui_widget* parent, const struct nk_vec2* points, int count, u32 colour, f32 thickness) {
  hud_add_poly_stroke(parent, points, count, colour, thickness);
}

void hud_add_color_quad(ui_widget* parent, const struct nk_vec2 corners[4], u32 colour, const f32* clip) {
  if (!parent || !corners) return;
  if (clip) {
    // The clip's corners become a position and a size, {10, 20, 110, 70} giving 100 x 50 at (10,
    // 20). The clip widget then takes the parent's place, so the quad below becomes its child.
    ui_clip_widget* c = ui_clip_widget::create(nk_rect(clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]));
    add(parent, c);
    parent = c;
  }
  const nk_color colours[4] = {color_of(colour), color_of(colour), color_of(colour), color_of(colour)};
  add(parent, ui_quad_fill_widget::create(corners, colours, nullptr));
}

void hud_add_bucket_quad(ui_widget* parent, u32 index, const i32 src[4], const struct nk_vec2 corners[4],
                         u32 colour) {
  if (!parent || !corners) return;
  nk_image img{};
  if (!image_of(index, src, img)) return;
  // The image record is copied byte for byte into a `ui_texture`, so the two types must keep the
  // same layout; the assertion stops the build if their sizes drift apart.
  static_assert(sizeof(ui_texture) == sizeof(nk_image));
  auto* record = new ui_texture{};
  std::memcpy(record, &img, sizeof img);
  const nk_color colours[4] = {color_of(colour), color_of(colour), color_of(colour), color_of(colour)};
  ui_quad_fill_widget* w = ui_quad_fill_widget::create(corners, colours, record);
  // Hands the heap record to the widget; no other pointer to it is kept here.
  w->owns_image = 1;
  add(parent, w);
}
