// The pad glyphs (swapped in the Japanese edition, placed by side), the
// logo by the UI language, the animated icon and the text carousel.
#include <gtest/gtest.h>

#include <vector>

#include "ui/widgets/glyphs.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// Checks which sprite, size, alpha and text the widgets show, with tables whose rows hold an input
// and the expected result. The small functions up here serve as host callbacks: a test puts one
// into a local ui_host and installs it with ui_set_host before it makes the widget, because the
// picture is compared straight after creation. The animated icon and the carousel are driven by
// calling update() directly, one call for one frame, so those tests need no drawing.
i32 jp() { return 1; }
i32 other() { return 0; }
i32 japanese() { return 0; }
i32 english() { return 1; }
i32 german() { return 4; }

TEST_F(game_widgets, pad_glyph_sprites_swap_in_the_japanese_edition) {
  // Of the ids tried, only 17 and 18 change places in the Japanese edition; 19 is shown as asked
  // in both.
  const struct {
    i32 (*edition)();
    sprite_id asked, shown;
  } rows[] = {{other, 17, 17}, {other, 18, 18}, {jp, 17, 18}, {jp, 18, 17}, {jp, 19, 19}, {other, 19, 19}};
  for (const auto& r : rows) {
    ui_host h{};
    h.is_jp_edition = r.edition;
    ui_set_host(&h);
    std::vector<ui_widget*> list;
    ui_image_widget* g = add_pad_btn_glyph(r.asked, ui_widget::create(), 0, list, 0, 0);
    EXPECT_EQ(g->image, ui_get_sprite(r.shown)) << r.edition() << " " << r.asked;
  }
}

TEST_F(game_widgets, pad_glyph_placed_by_side) {
  // The offset of a side is added to dx and dy: side 0 gives x = 3 - 10 = -7, side 1 gives 3 + 10
  // = 13, side 2 gives y = 4 - 30 = -26. Side 7 stands for a value without a placement of its own:
  // anchor and pivot stay 0 and dx, dy are used as they are.
  const struct {
    i32 side;
    struct nk_vec2 anchor, pivot;
    f32 x, y;  // rect position with dx 3, dy 4
  } rows[] = {
      {0, {0, 0.5f}, {1, 0.5f}, -7, 4},
      {1, {1, 0.5f}, {0, 0.5f}, 13, 4},
      {2, {0.5f, 1}, {0.5f, 0}, 3, -26},
      {7, {0, 0}, {0, 0}, 3, 4},
  };
  ui_widget* parent = ui_widget::create();
  // Parent and list are shared by the rows, so the two counts after the loop show that each call
  // added its glyph exactly once to both.
  std::vector<ui_widget*> list;
  for (const auto& r : rows) {
    ui_image_widget* g = add_pad_btn_glyph(21, parent, r.side, list, 3, 4);
    EXPECT_EQ(g->anchor.x, r.anchor.x) << r.side;
    EXPECT_EQ(g->anchor.y, r.anchor.y) << r.side;
    EXPECT_EQ(g->pivot.x, r.pivot.x) << r.side;
    EXPECT_EQ(g->pivot.y, r.pivot.y) << r.side;
    EXPECT_EQ(g->rect.x, r.x) << r.side;
    EXPECT_EQ(g->rect.y, r.y) << r.side;
    EXPECT_EQ(g->parent, parent);
    EXPECT_EQ(list.back(), g);
  }
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(parent->children.size(), 4u);
}

TEST_F(game_widgets, logo_follows_the_ui_language) {
  const struct {
    i32 (*language)();
    sprite_id shown;
  } rows[] = {{japanese, 10}, {english, 9}, {german, 9}};
  for (const auto& r : rows) {
    ui_host h{};
    h.get_language = r.language;
    ui_set_host(&h);
    ui_logo_image* logo = make_logo_image();
    EXPECT_EQ(logo->image, ui_get_sprite(r.shown));
    EXPECT_EQ(logo->rect.w, ui_get_sprite(r.shown)->region.w);
  }
  // Without a host the language goes with the edition.
  ui_set_host(nullptr);
  // Sprite 9 is the one the English and German rows get.
  EXPECT_EQ(make_logo_image()->image, ui_get_sprite(9));
}

TEST_F(game_widgets, animated_icon_shows_each_sprite_for_its_period) {
  // The arguments are the first sprite, the step between sprites, the number of frames and the
  // updates each frame lasts: here 73 to 77, five updates each.
  ui_animated_icon* icon = make_animated_icon(73, 1, 5, 5);
  const struct nk_rect size = icon->rect;
  EXPECT_EQ(icon->image, ui_get_sprite(73));
  for (int update = 1; update <= 60; ++update) {
    icon->update();
    // The first update does not advance yet: updates 1 to 5 show 73, update 6 shows 74, update 25
    // shows 77 and update 26 is back at 73.
    const sprite_id want = 73 + ((update - 1) / 5) % 5;
    ASSERT_EQ(icon->image, ui_get_sprite(want)) << "update " << update;
    // The icon keeps the width it was made with while its pictures change.
    EXPECT_EQ(icon->rect.w, size.w);
  }
  // A period of 0 means no animation, so the first sprite stays.
  ui_animated_icon* still = make_animated_icon(73, 2, 5, 0);
  for (int update = 0; update < 12; ++update) still->update();
  EXPECT_EQ(still->image, ui_get_sprite(73));
  ui_animated_icon* stepped = make_animated_icon(73, 2, 2, 1);
  // Step 2 with two frames goes 73, 75 and wraps before 77.
  const sprite_id seq[] = {73, 75, 73, 75};
  for (sprite_id want : seq) {
    stepped->update();
    EXPECT_EQ(stepped->image, ui_get_sprite(want));
  }
}

TEST_F(game_widgets, animated_icon_past_the_sprite_table_shows_nothing) {
  // Frames 438, 439 (the empty sprite) and 440, which names no sprite.
  ui_animated_icon* icon = make_animated_icon(438, 1, 3, 1);
  const sprite_id seq[] = {438, 439, 440, 438};
  for (sprite_id want : seq) {
    icon->update();
    // The image has to be a real object even for 440, since it is read below; "nothing" is a
    // picture of width 0, not a null pointer.
    ASSERT_NE(icon->image, nullptr) << want;
    if (want < 439)
      EXPECT_EQ(icon->image, ui_get_sprite(want));
    else
      EXPECT_EQ(icon->image->region.w, 0.0f) << want;
  }
}

TEST_F(game_widgets, carousel_alpha_timeline) {
  ui_ad_label_widget* ad = ui_ad_label_widget::create();
  // Hold for 240 updates, with 60 for each fade, so one round takes 60 + 240 + 60 = 360 updates.
  ad->add_text({"hint", 240, 60});
  // Alpha is 255 * step / 60 with the fraction dropped: frame 1 gives 4.25, so 4, and frame 30
  // gives 127.5, so 127. The fade out counts down from 60, so frame 301 gives 255 * 59 / 60 = 250.
  // Frame 360 starts the only entry again at 0.
  const struct {
    int frame;
    u8 alpha;
    i32 phase;
  } rows[] = {
      {1, 4, ad_fading_in},      {30, 127, ad_fading_in},   {59, 250, ad_fading_in},
      {60, 255, ad_holding},     {61, 255, ad_holding},     {299, 255, ad_holding},
      {300, 255, ad_fading_out}, {301, 250, ad_fading_out}, {330, 127, ad_fading_out},
      {359, 4, ad_fading_out},   {360, 0, ad_fading_in},    {361, 4, ad_fading_in},
      {420, 255, ad_holding},
  };
  int frame = 0;
  u8 last = 0;
  for (const auto& r : rows) {
    // Rows must be in rising frame order, because one widget is carried through the whole
    // timeline.
    while (frame < r.frame) {
      ad->update();
      ++frame;
      // Monotonic within each fade.
      if (frame < 60) {
        EXPECT_GT(ad->color.a, last) << frame;
      }
      // Frame 300 is left out: it already counts as fading out but still has alpha 255, the same
      // as frame 299.
      if (frame > 300 && frame < 360) {
        EXPECT_LT(ad->color.a, last) << frame;
      }
      last = ad->color.a;
    }
    EXPECT_EQ(ad->color.a, r.alpha) << "frame " << r.frame;
    EXPECT_EQ(ad->phase, r.phase) << "frame " << r.frame;
    EXPECT_EQ(ad->text, "hint");
  }
}

TEST_F(game_widgets, carousel_entries_idle_and_restart) {
  ui_ad_label_widget* ad = ui_ad_label_widget::create();
  EXPECT_EQ(ad->phase, ad_fading_in);
  // Without entries the first update turns the initial fading in into idle.
  ad->update();
  EXPECT_EQ(ad->phase, ad_idle);
  EXPECT_EQ(ad->color.a, 0);
  EXPECT_EQ(ad->text, "");
  ad->add_text({"one", 2, 2});
  // The first entry wakes an idle carousel at once, without waiting for an update.
  EXPECT_EQ(ad->phase, ad_fading_in);
  ad->add_text({"two", 0, 1});
  // one: in 2, hold 2, out 2; two: in 1, held for good.
  const struct {
    const char* text;
    i32 phase;
    u8 alpha;
  } frames[] = {
      {"one", ad_fading_in, 127},  {"one", ad_holding, 255},    {"one", ad_holding, 255},
      {"one", ad_fading_out, 255}, {"one", ad_fading_out, 127}, {"two", ad_fading_in, 0},
      {"two", ad_holding, 255},    {"two", ad_holding, 255},    {"two", ad_holding, 255},
  };
  // The second entry begins with alpha 0 on update 6, and its fade of one update brings it to 255
  // on update 7. Its hold time of 0 means no end, so "one" does not come back.
  for (size_t i = 0; i < std::size(frames); ++i) {
    ad->update();
    EXPECT_EQ(ad->text, frames[i].text) << i;
    EXPECT_EQ(ad->phase, frames[i].phase) << i;
    EXPECT_EQ(ad->color.a, frames[i].alpha) << i;
  }
  // Going back to the first entry takes effect before the next update, even from an entry that is
  // held for good.
  ad->restart();
  EXPECT_EQ(ad->index, 0u);
  EXPECT_EQ(ad->phase, ad_fading_in);
  EXPECT_EQ(ad->color.a, 0);
  EXPECT_EQ(ad->text, "one");
  ad->entries.clear();
  // With no entries left, restart() goes idle and clears the text instead of reading entry 0.
  ad->restart();
  EXPECT_EQ(ad->phase, ad_idle);
  EXPECT_EQ(ad->text, "");
}

}  // namespace
