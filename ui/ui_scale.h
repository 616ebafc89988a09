#pragma once
// UI scale: screens are laid out on a 1920 x 1080 reference canvas and
// scaled each frame to the viewport, either to fit (the whole canvas stays
// visible: widgets and text) or to cover (backgrounds fill the viewport).
#include "klvr/types.h"

constexpr f32 ui_reference_w = 1920.0f;
constexpr f32 ui_reference_h = 1080.0f;

// A viewport source returns four corners x0, y0, x1, y1 in window pixels.
using ui_viewport_source = const i32* (*)();

// Sets where the viewport comes from (the shell gives its window rectangle
// at start-up). Null puts back the built-in source, an empty rectangle.
void ui_set_viewport_source(ui_viewport_source source);

// The current viewport corners.
const i32* ui_get_viewport();

// v x min(W / 1920, H / 1080) for the viewport's width W and height H.
f32 ui_scale(f32 v);

// The factor that makes a tw x th image cover the viewport, times v; a
// side of 0 or less is left out, and with neither the reference canvas is
// covered.
f32 ui_cover_scale(f32 tw, f32 th, f32 v);
