#pragma once
// Sprite drawing helpers: each call makes one small widget (a piece of an
// entry of the active texture set, a coloured quad, an outlined polygon)
// and adds it to a parent. Every widget made here is placed in absolute
// window coordinates (its position flags are 0).
//
// The children are added with `hud_retain_children` as the retain flag:
// while it is 1 they stay in the tree like any retained child; while it is
// 0 they are throwaways, drawn once and dropped after that draw.
// A null parent, no active set, or an index that the active set does not
// hold make a call do nothing. Main thread only.
#include "gui/nk.h"
#include "klvr/types.h"
#include "ui/widget.h"

extern u8 hud_retain_children;

// A piece of a texture-set entry drawn over a destination rectangle with
// its own colour (the parent's colour does not reach it).
struct hud_image_widget : ui_widget {
  nk_image img{};
  u32 entry = 0;  // the texture-set entry it was made from
  nk_color tint = {255, 255, 255, 255};
  void draw(nk_context* ctx) override;
};

// A quad of four corners, filled with one colour and, when it has a
// texture, with a piece of a texture-set entry.
struct hud_quad_widget : ui_widget {
  nk_image img{};
  u32 entry = 0;  // the texture-set entry it was made from (0: none)
  struct nk_vec2 corners[4] = {};
  nk_color corner_colors[4] = {};
  void draw(nk_context* ctx) override;
};

// An open polyline tinted by the parent's colour.
struct hud_poly_stroke_widget : ui_widget {
  std::vector<f32> points;  // x, y pairs
  f32 thickness = 1.0f;
  void draw(nk_context* ctx) override;
};

// Clips its children to `rect`.
struct hud_clip_widget : ui_widget {
  void draw(nk_context* ctx) override;
};

// src: texel corners x0, y0, x1, y1 in the entry; dst: window corners.
void hud_add_image(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], const u8 rgba[4]);
// White with alpha byte trunc(alpha x 255 + 0.5) clamped to 0-255.
void hud_add_image_alpha(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], f32 alpha);
void hud_add_image_rgba(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], const u8* rgba);
// colour: bytes R, G, B, A from the least significant byte up.
void hud_add_poly_stroke(ui_widget* parent, const struct nk_vec2* points, int count, u32 colour,
                         f32 thickness);
void hud_add_polyline(ui_widget* parent, const struct nk_vec2* points, int count, u32 colour, f32 thickness);
// With a clip {x0, y0, x1, y1} the quad goes inside a clip widget added
// first to the parent.
void hud_add_color_quad(ui_widget* parent, const struct nk_vec2 corners[4], u32 colour, const f32* clip);
void hud_add_bucket_quad(ui_widget* parent, u32 index, const i32 src[4], const struct nk_vec2 corners[4],
                         u32 colour);
