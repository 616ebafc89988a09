// The label, through a text service of the test's own: shrink to fit,
// relayout only when something changed, empty text, no text services.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/label.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// Labels, through a text service of the test's own: every glyph is `size`
// wide and one line is `size` high.

struct fake_text {
  // The service table holds plain functions without an object, so the state has to be static.
  // `sizes` logs every size asked for, which lets a test see how many attempts a layout took.
  static inline f32 size = 0;
  static inline std::vector<f32> sizes;
  static int select(const char* name, i32) { return std::string(name) == "none" ? 0 : 1; }
  static void set_size(f32 h) {
    size = h;
    sizes.push_back(h);
  }
  static f32 ascent() { return size; }
  // Ten letters at size 20 measure 200 by 20; no letters measure 0 by 0.
  static void measure(const std::vector<u32>& cps, f32* w, f32* h) {
    *w = size * static_cast<f32>(cps.size());
    *h = cps.empty() ? 0 : size;
  }
  // Adds one empty child for each glyph, so that tests can count glyphs as children of the target.
  static void draw(ui_widget* target, const std::vector<u32>& cps, nk_color, f32, f32) {
    for (std::size_t i = 0; i < cps.size(); ++i)
      ui_widget::add_child(target, ui_widget::create(), ui_child_retain);
  }
  // Takes each byte as one code point, which is enough for the plain ASCII texts used here. The
  // cast to u8 keeps a byte above 127 from turning into a huge value where char is signed.
  static void decode(const char* text, std::vector<u32>& out) {
    out.clear();
    for (const char* p = text; *p; ++p) out.push_back(static_cast<u8>(*p));
  }
  static const char* font() { return "EnGothic"; }
  // Filled by position, so the order must follow the members of ui_text_services; one of them is
  // left null.
  static ui_text_services table() { return {select, set_size, ascent, measure, draw, decode, nullptr, font}; }
};

// A label subclass with a per-update animation step.
struct ticking_label : ui_label_widget {
  int ticks = 0;
  void update() override {
    ++ticks;
    ui_label_widget::update();
  }
};

class labels : public widgets {
 protected:
  void SetUp() override {
    widgets::SetUp();
    const ui_text_services t = fake_text::table();
    ui_set_text_services(&t);
    // The log is static and would otherwise carry sizes over from the test before.
    fake_text::sizes.clear();
  }
  void TearDown() override {
    ui_set_text_services(nullptr);
    widgets::TearDown();
  }
};

TEST_F(labels, shrinks_to_fit_its_box) {
  ui_label_widget* l = ui_label_widget::create("abcdefghij");
  l->font_size = 20;
  // Ten letters at size 20 are 200 wide, twice the room of 100, so the size is halved to 10.
  l->max_size = {100, 20};
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_FLOAT_EQ(l->drawn_font_size, 10);
  EXPECT_FLOAT_EQ(l->rect.w, 100);
  EXPECT_FLOAT_EQ(l->rect.h, 10);
  // Exactly two sizes are tried: the wanted one, then the fitting one worked out from it, without
  // stepping down in between.
  EXPECT_EQ(fake_text::sizes, (std::vector<f32>{20, 10}));
  EXPECT_EQ(l->glyphs.children.size(), 10u);
  ui_release(root);
}

TEST_F(labels, relayout_only_when_something_changed) {
  ui_label_widget* l = ui_label_widget::create("abc");
  l->font_size = 10;
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_EQ(l->layouts, 1);
  EXPECT_EQ(l->rect.w, 30);
  gui.frame(root);
  // Setting the same text again does not count as a change.
  l->set_text("abc");
  gui.frame(root);
  EXPECT_EQ(l->layouts, 1);
  // Position and colour are changed by plain assignment, with no setter to report it, so the label
  // has to notice the difference itself.
  const struct {
    const char* name;
    std::function<void()> change;
  } rows[] = {
      {"text", [l] { l->set_text("abcd"); }},   {"font", [l] { l->set_font("HeiSei"); }},
      {"size", [l] { l->set_font_scale(12); }}, {"position", [l] { l->rect.x += 5; }},
      {"colour", [l] { l->color.g = 7; }},
  };
  int want = 1;
  for (const auto& r : rows) {
    r.change();
    gui.frame(root);
    // The second frame shows that a change costs one layout and not one in each frame after it.
    gui.frame(root);
    EXPECT_EQ(l->layouts, ++want) << r.name;
  }
  // The glyphs of "abcd" have replaced the earlier ones; after all these layouts they would
  // otherwise have piled up.
  EXPECT_EQ(l->glyphs.children.size(), 4u);
  ui_release(root);
}

TEST_F(labels, empty_text_keeps_its_size_and_has_no_glyphs) {
  ui_label_widget* l = ui_label_widget::create("ab");
  l->font_size = 10;
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_EQ(l->rect.w, 20);
  l->set_text("");
  gui.frame(root);
  EXPECT_TRUE(l->glyphs.children.empty());
  // The width of "ab" stays, although there is nothing left to draw.
  EXPECT_EQ(l->rect.w, 20);
  ui_release(root);
}

// Drawing may need a layout too. If it got one by calling update(), the subclass would take its
// step twice in a frame and its animation would run too fast.
TEST_F(labels, draw_lays_out_without_the_subclass_update) {
  auto* l = ui_new<ticking_label>();
  l->set_text("x");
  ui_widget* root = keep(l);
  for (int i = 0; i < 3; ++i) gui.frame(root);
  EXPECT_EQ(l->ticks, 3);  // once per frame, by the tree walk only
  ui_release(root);
}

TEST_F(labels, without_text_services_a_label_is_empty) {
  ui_set_text_services(nullptr);
  ui_label_widget* l = ui_label_widget::create("abc");
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_TRUE(l->glyphs.children.empty());
  // The name can't come from the service's font() here, as the services were removed before the
  // label was made.
  EXPECT_EQ(l->font_name, "EnGothic");
  ui_release(root);
}

}  // namespace
