// Label buttons (font switching, the selected tab), the checkboxes (tick
// pictures, toggling, check and uncheck, the left checkbox's size) and the
// select widget (box kept after hover, content drawn once).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/fake_text_services.h"
#include "ui/fixture_sprites.h"
#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/ui_frame_fixture.h"
#include "ui/widgets/label_buttons.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// Drives label buttons, checkboxes and the select widget through whole frames with a simulated
// pointer. A test makes a widget, retains it, places the pointer with over() or away(), runs
// gui.frame() and then reads fonts, pictures and boxes. Placing the pointer only sets input; the
// widget reacts in the next frame, which is why click() needs two. Text services are installed
// before a test makes its widgets, and each test starts with the pointer away.
class label_buttons : public widgets {
 protected:
  void SetUp() override {
    widgets::SetUp();
    fake_text_services::install();
    away();
  }
  // The base class ends first, while the text services are still installed.
  void TearDown() override {
    widgets::TearDown();
    ui_set_text_services(nullptr);
  }
  void away() { gui.input(1000, 500, false); }
  // Aims at the middle of the rect, without adding the position of a parent, so it suits a widget
  // that is itself the root of the frame.
  void over(const ui_widget* w, bool down = false) {
    gui.input(w->rect.x + w->rect.w / 2, w->rect.y + w->rect.h / 2, down);
  }
  // A press and a release over `w`.
  void click(ui_widget* root, const ui_widget* w) {
    over(w, true);
    gui.frame(root);
    over(w, false);
    gui.frame(root);
  }
  // As a member it exists before SetUp() and until after TearDown(), so sprites can be looked up
  // during both.
  fixture_sprites sprites;
};

TEST_F(label_buttons, fonts_and_box_by_state) {
  // The two marks follow different rules: the selected font appears when the button is hovered or
  // its tab is selected, the box only when it is hovered.
  const struct {
    const char* name;
    bool tab, selected, hovered;
    const char* font;
    bool box;
  } rows[] = {
      {"label idle", false, false, false, "EnGothic-TitleNormal", false},
      {"label hovered", false, false, true, "EnGothic-TitleSelected", true},
      {"tab idle", true, false, false, "EnGothic-TitleNormal", false},
      {"tab selected", true, true, false, "EnGothic-TitleSelected", false},
      {"tab selected and hovered", true, true, true, "EnGothic-TitleSelected", true},
      {"tab hovered", true, false, true, "EnGothic-TitleSelected", true},
  };
  for (const auto& r : rows) {
    ui_label_btn_widget* b;
    if (r.tab) {
      auto* tab = ui_select_label_btn_widget::create({40, 30, 200, 60}, "Items", {0, 0, 180, 50});
      tab->selected = r.selected ? 1 : 0;
      b = tab;
    } else {
      b = ui_label_btn_widget::create({40, 30, 200, 60}, "A", {0, 0, 180, 50});
    }
    // The position 40 passed in is not kept, only the size. The label's room of 180 comes from the
    // inner rect.
    EXPECT_FLOAT_EQ(b->rect.x, 0) << r.name;
    EXPECT_FLOAT_EQ(b->rect.w, 200) << r.name;
    EXPECT_FLOAT_EQ(b->label->max_size.x, 180) << r.name;
    ui_retain(b);
    if (r.hovered)
      over(b);
    else
      away();
    gui.frame(b);
    EXPECT_EQ(b->label->font_name, r.font) << r.name;
    EXPECT_EQ(b->select_box->visible != 0, r.box) << r.name;
    ui_release(b);
  }
}

TEST_F(label_buttons, font_switch_relayouts_only_on_change) {
  ui_label_btn_widget* b = ui_label_btn_widget::create({0, 0, 200, 60}, "A", {0, 0, 180, 50});
  ui_retain(b);
  gui.frame(b);
  // The count after the first frame is the base, so the test does not depend on how many layouts
  // creation needs.
  const i32 idle = b->label->layouts;
  gui.frame(b);
  EXPECT_EQ(b->label->layouts, idle);
  over(b);
  gui.frame(b);
  gui.frame(b);
  // Two hovered frames cost one layout: the font changes in the first and is already right in the
  // second.
  EXPECT_EQ(b->label->layouts, idle + 1);
  ui_release(b);
}

TEST_F(label_buttons, checkbox_toggles_on_click) {
  ui_checkbox_widget* c = make_checkbox("Vibration", false, {0, 0, 300, 80});
  ui_retain(c);
  EXPECT_EQ(c->tick->image, ui_get_sprite(25));
  // Both clicks go to the same checkbox, so the second has to undo the first; sprite 24 is the
  // ticked picture and 25 the empty one.
  const struct {
    u8 checked;
    sprite_id picture;
  } after[] = {{1, 24}, {0, 25}};
  for (const auto& a : after) {
    click(c, c);
    EXPECT_EQ(c->checked, a.checked);
    EXPECT_EQ(c->tick->image, ui_get_sprite(a.picture));
  }
  EXPECT_EQ(c->label->text, "Vibration");
  EXPECT_FLOAT_EQ(c->label->rect.x, c->tick->rect.w + 10);
  ui_release(c);
}

// A text too long for the rect shrinks to the room right of the tick and
// its gap: the letters end inside the button (and its focus mark).
TEST_F(label_buttons, checkbox_label_fits_beside_the_tick) {
  ui_checkbox_widget* c = make_checkbox("Follow the system setting", false, {0, 0, 300, 80});
  ui_retain(c);
  gui.frame(c);
  // Bounds are filled in by the frame, so they are read after it, unlike the rect in the test
  // above.
  EXPECT_FLOAT_EQ(c->label->bounds.x, c->tick->bounds.w + 10);
  EXPECT_LE(c->label->bounds.x + c->label->bounds.w, c->bounds.x + c->bounds.w);
  // Makes sure that the text really was too long; a short one would meet the line above without
  // any shrinking.
  EXPECT_LT(c->label->drawn_font_size, c->label->font_size);
  ui_release(c);
}

TEST_F(label_buttons, checkbox_check_and_uncheck) {
  // check() and uncheck() set a state and do not toggle, so calling one twice or on a box already
  // in that state changes nothing. The picture follows at once, without a frame.
  const struct {
    bool start;
    bool call_check;
    u8 checked;
    sprite_id picture;
  } rows[] = {{true, true, 1, 24}, {false, true, 1, 24}, {true, false, 0, 25}, {false, false, 0, 25}};
  for (const auto& r : rows) {
    ui_checkbox_widget* c = make_checkbox("x", r.start, {0, 0, 300, 80});
    EXPECT_EQ(c->tick->image, ui_get_sprite(r.start ? 24 : 25));
    if (r.call_check)
      c->check();
    else
      c->uncheck();
    EXPECT_EQ(c->checked, r.checked);
    EXPECT_EQ(c->tick->image, ui_get_sprite(r.picture));
  }
}

TEST_F(label_buttons, checkbox_selector_only_while_hovered) {
  ui_checkbox_widget* c = make_checkbox("x", false, {0, 0, 300, 80});
  ui_retain(c);
  gui.frame(c);
  // The pointer is still where SetUp() put it, away from the widget.
  EXPECT_FALSE(c->selector->visible);
  over(c);
  gui.frame(c);
  EXPECT_TRUE(c->selector->visible);
  EXPECT_EQ(c->selector->color_flags, 0u);
  ui_release(c);
}

TEST_F(label_buttons, left_checkbox_takes_the_taller_height) {
  const f32 tick_w = ui_get_sprite(24)->region.w, tick_h = ui_get_sprite(24)->region.h;
  ASSERT_GT(tick_h, 0);
  // One height is above the tick's and one below it, so each side of the maximum is tried: the
  // content decides the first, the tick the second.
  for (f32 h : {tick_h + 40, tick_h / 2}) {
    ui_widget* content = ui_widget::create();
    content->rect = {5, 7, 120, h};
    auto* c = ui_new<ui_checkbox_left_widget>();
    c->init(content);
    // Content width, a gap of 10 and the tick.
    EXPECT_FLOAT_EQ(c->rect.w, 120 + 10 + tick_w);
    EXPECT_FLOAT_EQ(c->rect.h, std::max(h, tick_h));
    // The content's own position 5, 7 is replaced: x makes room for the tick and the gap, and y is
    // 0 because anchor and pivot of 0.5 centre it.
    EXPECT_FLOAT_EQ(content->rect.x, tick_w + 10);
    EXPECT_FLOAT_EQ(content->rect.y, 0);
    EXPECT_FLOAT_EQ(content->anchor.y, 0.5f);
    EXPECT_FLOAT_EQ(content->pivot.y, 0.5f);
    EXPECT_FLOAT_EQ(c->checked_image->anchor.y, 0.5f);
  }
}

TEST_F(label_buttons, left_checkbox_shows_one_tick) {
  ui_label_checkbox_left_widget* c = ui_label_checkbox_left_widget::create("Swords", {0, 0, 200, 40});
  EXPECT_EQ(c->content, c->label);
  ui_retain(c);
  // The field is written directly, so it is the frame that brings the two pictures in line. Going
  // 0, 1, 0 tests the change both ways.
  for (u8 checked : {0, 1, 0}) {
    c->checked = checked;
    gui.frame(c);
    EXPECT_EQ(c->checked_image->visible, checked);
    EXPECT_EQ(c->unchecked_image->visible, !checked);
    EXPECT_FALSE(c->select_box->visible);
  }
  ui_release(c);
}

// A widget that counts its draws.
struct counting : ui_widget {
  int draws = 0;
  void draw(nk_context* ctx) override {
    ++draws;
    ui_widget::draw(ctx);
  }
};

TEST_F(label_buttons, select_widget_keeps_its_box) {
  auto* content = ui_new<counting>();
  content->rect = {0, 0, 100, 40};
  // The select widget takes the scaled size of its content: 100 * 2 = 200 by 40 * 2 = 80.
  content->scale = 2;
  ui_select_widget* s = ui_select_widget::create(content);
  EXPECT_FLOAT_EQ(s->rect.w, 200);
  EXPECT_FLOAT_EQ(s->rect.h, 80);
  EXPECT_EQ(s->background, content);
  ui_retain(s);
  gui.frame(s);
  EXPECT_FALSE(s->select_box->visible);
  // The content is also the background of the select widget, so a second draw in the same frame
  // would show up here as 2.
  EXPECT_EQ(content->draws, 1);
  over(s);
  gui.frame(s);
  EXPECT_TRUE(s->select_box->visible);
  away();
  gui.frame(s);
  // Once shown by a hover, the box stays when the pointer leaves, unlike the selector of the
  // checkbox.
  EXPECT_TRUE(s->select_box->visible);
  // Three frames have run, with one draw in each.
  EXPECT_EQ(content->draws, 3);
  ui_release(s);
}

}  // namespace
