/*
 * Builds pad glyphs, the logo and animated icons from the sprite table, and runs a carousel of
 * fading texts. Both animated widgets count update calls rather than time, so their speed follows
 * the rate at which update is called. The carousel changes phase inside update, while add_text and
 * restart only prepare the state from which the next update goes on.
 */
#include "ui/widgets/glyphs.h"

#include "klvr/language.h"
#include "ui/ui_host.h"

// Pad-button glyphs.

ui_image_widget* add_pad_btn_glyph(sprite_id sprite, ui_widget* parent, i32 side,
                                   std::vector<ui_widget*>& list, f32 dx, f32 dy) {
  // The else matters: with two separate tests, A would become B and then A again.
  if (ui_get_host().is_jp_edition()) {
    if (sprite == glyph_sprite_a)
      sprite = glyph_sprite_b;
    else if (sprite == glyph_sprite_b)
      sprite = glyph_sprite_a;
  }
  ui_image_widget* g = ui_image_widget::create(ui_get_sprite(sprite));
  struct placement {
    struct nk_vec2 anchor, pivot, offset;
  };
  // For the left side, anchor (0, 0.5) and pivot (1, 0.5) put the picture's right edge on the
  // parent's left edge, and the offset moves it 10 further out.
  static const placement sides[3] = {
      {{0.0f, 0.5f}, {1.0f, 0.5f}, {-10, 0}},
      {{1.0f, 0.5f}, {0.0f, 0.5f}, {10, 0}},
      {{0.5f, 1.0f}, {0.5f, 0.0f}, {0, -30}},
  };
  if (side >= 0 && side < 3) {
    const placement& p = sides[side];
    g->anchor = p.anchor;
    g->pivot = p.pivot;
    g->rect.x += p.offset.x;
    g->rect.y += p.offset.y;
  }
  g->rect.x += dx;
  g->rect.y += dy;
  list.push_back(g);
  if (parent) ui_widget::add_child(parent, g, ui_child_retain);
  return g;
}

// Logo.

ui_logo_image* make_logo_image() {
  auto* logo = ui_new<ui_logo_image>();
  logo->set_image(ui_get_sprite(ui_get_host().get_language() == language_japanese ? logo_sprite_jp : logo_sprite_other));
  return logo;
}

// Animated icon.

ui_animated_icon* make_animated_icon(i32 first, i32 step, i32 count, i32 period) {
  auto* icon = ui_new<ui_animated_icon>();
  icon->first_sprite = first;
  icon->sprite_step = step;
  icon->frame_count = count;
  icon->ticks_per_frame = period;
  icon->frame = 0;
  icon->tick = 0;
  icon->set_image(ui_get_sprite(first));
  return icon;
}

void ui_animated_icon::update() {
  // An owned image has to go before the pointer is replaced; the sprite set below is not owned,
  // hence the cleared flag.
  if (owns_image) delete image;
  owns_image = 0;
  // A frame past the sprite table shows nothing.
  ui_texture* tex = ui_get_sprite(first_sprite + frame * sprite_step);
  image = tex ? tex : ui_empty_sprite();
  ++tick;
  // With a period of 3, the third update resets tick and moves to the next frame. The zero test
  // also guards the modulo.
  if (ticks_per_frame != 0 && tick % ticks_per_frame == 0) {
    tick = 0;
    ++frame;
    if (frame >= frame_count) frame = 0;
  }
  ui_widget::update();
}

// Text carousel.

ui_ad_label_widget* ui_ad_label_widget::create() {
  auto* l = ui_new<ui_ad_label_widget>();
  l->set_text("");
  return l;
}

void ui_ad_label_widget::add_text(const ad_entry& entry) {
  entries.push_back(entry);
  if (phase == ad_idle) phase = ad_fading_in;
}

void ui_ad_label_widget::restart() {
  index = hold_count = fade_count = 0;
  color.a = 0;
  if (entries.empty()) {
    phase = ad_idle;
    set_text("");
  } else {
    phase = ad_fading_in;
    set_text(entries[0].text);
  }
}

void ui_ad_label_widget::update() {
  if (entries.empty()) {
    index = hold_count = fade_count = 0;
    color.a = 0;
    phase = ad_idle;
    set_text("");
    return;
  }
  // The entries may have been shortened since the last step, so the index is checked before it is
  // used.
  if (index >= entries.size()) index = 0;
  const ad_entry& e = entries[index];
  const auto alpha_of = [](f32 f) { return static_cast<u8>(f * 255.0f); };
  switch (phase) {
    case ad_fading_in:
      // With fade 4 the steps give alpha 63, 127, 191 and then 255; fade 0 reaches 255 on the
      // first step.
      if (++fade_count < e.fade) {
        color.a = alpha_of(static_cast<f32>(fade_count) / static_cast<f32>(e.fade));
      } else {
        color.a = 255;
        phase = ad_holding;
        hold_count = fade_count = 0;
      }
      break;
    case ad_holding:
      ++hold_count;
      if (e.hold != 0 && hold_count % e.hold == 0) phase = ad_fading_out;
      break;
    case ad_fading_out:
      if (++fade_count < e.fade) {
        color.a = alpha_of(1.0f - static_cast<f32>(fade_count) / static_cast<f32>(e.fade));
      } else {
        color.a = 0;
        phase = ad_fading_in;
        hold_count = fade_count = 0;
        if (++index >= entries.size()) index = 0;
      }
      break;
    default: break;
  }
  // After a fade-out the index already points at the next entry, so its text is swapped in while
  // alpha is 0.
  set_text(entries[index].text);
  ui_label_widget::update();
}
