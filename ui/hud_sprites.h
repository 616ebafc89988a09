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
#include "ui/widgets/core.h"

extern u8 hud_retain_children;

// A piece of a texture-set entry drawn over a destination rectangle with
// its own colour (the parent's colour does not reach it).
struct hud_image_widget : ui_widget {
  nk_image img{};
  u32 entry = 0;  // the texture-set entry it was made from
  nk_color tint = {255, 255, 255, 255};
  void draw(nk_context* ctx) override;
};

// The quads, outlines and clips are the core widgets: `ui_quad_fill_widget`
// (corner colours times the effective colour, corners scaled by the
// effective scale), `ui_poly_stroke_widget` (a closed outline tinted by the
// parent's colour) and `ui_clip_widget` (cut to the enclosing clip).

// src: texel corners x0, y0, x1, y1 in the entry; dst: window corners.
void hud_add_image(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], const u8 rgba[4]);
// White with alpha byte trunc(alpha x 255 + 0.5) clamped to 0-255.
void hud_add_image_alpha(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], f32 alpha);
void hud_add_image_rgba(ui_widget* parent, u32 index, const i32 src[4], const f32 dst[4], const u8* rgba);
// colour: bytes R, G, B, A from the least significant byte up. The outline
// is closed (the last point joins the first).
void hud_add_poly_stroke(ui_widget* parent, const struct nk_vec2* points, int count, u32 colour,
                         f32 thickness);
void hud_add_polyline(ui_widget* parent, const struct nk_vec2* points, int count, u32 colour, f32 thickness);
// An untextured quad in one colour. With a clip {x0, y0, x1, y1} the quad
// goes inside a clip widget added first to the parent.
void hud_add_color_quad(ui_widget* parent, const struct nk_vec2 corners[4], u32 colour, const f32* clip);
void hud_add_bucket_quad(ui_widget* parent, u32 index, const i32 src[4], const struct nk_vec2 corners[4],
                         u32 colour);
