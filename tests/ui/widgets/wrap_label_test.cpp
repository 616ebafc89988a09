// The wrapped label (line labels, line scale, alignment, a font without
// height) and the spell label (the charge marker by language, the red
// character, fewer glyphs than characters).
#include <gtest/gtest.h>

#include "ui/fake_text_services.h"
#include "ui/ui_frame_fixture.h"
#include "ui/ui_host.h"
#include "ui/widgets/game_services.h"
#include "ui/widgets/wrap_label.h"

namespace {

// Checks how a wrapped label splits its text into child labels and how a spell label finds the
// character to paint red. The tests call layout() directly or draw a frame, on the measurements of
// fake_text_services and a host that supplies only the language. The spell label settles its
// marker when it is created, so a test has to assign this variable before calling create();
// current_language passes the value on.
i32 language = 1;
i32 current_language() { return language; }

class text_widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_text_services::install();
    ui_host host{};
    host.get_language = current_language;
    ui_set_host(&host);
    // The variable outlives a test, and spell_marker_by_language leaves it at 0, so it is put back
    // here.
    language = 1;
  }
  // The pool is drained first, while the services and the host that the widgets used are still
  // installed.
  void TearDown() override {
    ui_drain_autorelease_pool();
    ui_set_text_services(nullptr);
    ui_set_host(nullptr);
  }
  gui_frame gui;
};

TEST_F(text_widgets, wrap_makes_one_label_per_line) {
  ui_label_wrap_widget* w = ui_label_wrap_widget::create("ab cd ef");
  // create() makes no lines; they appear with the first layout().
  EXPECT_TRUE(w->line_labels.empty());
  w->max_size = {100, 40};
  w->layout();
  // One line of the font is made exactly 40 high: 2 characters of 40 fit.
  EXPECT_FLOAT_EQ(w->line_scale, 40.0f / 50.0f);
  EXPECT_FLOAT_EQ(fake_text_services::size, 40);
  ASSERT_EQ(w->lines, (std::vector<std::string>{"ab", "cd", "ef"}));
  ASSERT_EQ(w->line_labels.size(), 3u);
  EXPECT_FLOAT_EQ(w->rect.w, 100);
  // The height limit of 40 holds for one line and not for the block, so three lines make 3 x 40 =
  // 120.
  EXPECT_FLOAT_EQ(w->rect.h, 120);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(w->line_labels[i]->rect.y, 40.0f * static_cast<f32>(i));
    EXPECT_EQ(w->line_labels[i]->text, w->lines[i]);
    EXPECT_FLOAT_EQ(w->line_labels[i]->max_size.x, 100);
    EXPECT_EQ(w->line_labels[i]->parent, w);
  }
  // The wrap's own text never reaches the label.
  EXPECT_TRUE(w->text.empty());
  EXPECT_TRUE(w->code_points.empty());
  // A second layout replaces the lines.
  w->layout();
  EXPECT_EQ(w->children.size(), 3u);
}

// The wrap's font and unit mode measure and break the lines; the line
// labels themselves are plain labels with the label defaults.
TEST_F(text_widgets, wrap_lines_are_labels_with_the_label_defaults) {
  ui_label_wrap_widget* w = ui_label_wrap_widget::create("ab cd");
  w->font_name = "HeiSei";
  w->unit_mode = 1;
  w->max_size = {100, 40};
  // The log of selected fonts is shared, so it is emptied just before the layout; front() is then
  // the first font this layout chose.
  fake_text_services::selected.clear();
  w->layout();
  ASSERT_FALSE(fake_text_services::selected.empty());
  EXPECT_EQ(fake_text_services::selected.front(), "HeiSei");
  // A freshly made plain label supplies the defaults, so the test does not repeat their values.
  const ui_label_widget& plain = *ui_label_widget::create("");
  ASSERT_EQ(w->line_labels.size(), 2u);
  for (const ui_label_widget* l : w->line_labels) {
    EXPECT_EQ(l->font_name, plain.font_name);
    EXPECT_EQ(l->unit_mode, plain.unit_mode);
    EXPECT_FLOAT_EQ(l->font_size, plain.font_size);
  }
}

TEST_F(text_widgets, wrap_cases) {
  const struct {
    const char* name;
    const char* text;
    const char* font;
    std::size_t lines;
    f32 height;
  } rows[] = {
      {"empty text", "", "EnGothic", 0, 0},
      {"one line", "ab", "EnGothic", 1, 40},
      {"zero-height font", "ab cd ef", "flat", 0, 7},
  };
  for (const auto& r : rows) {
    ui_label_wrap_widget* w = ui_label_wrap_widget::create(r.text);
    w->font_name = r.font;
    // The height is preset to 7 to tell two empty results apart: an empty text writes 0, while a
    // font without height gives up and leaves the 7 in place.
    w->rect.h = 7;
    w->max_size = {100, 40};
    w->layout();
    EXPECT_EQ(w->line_labels.size(), r.lines) << r.name;
    EXPECT_FLOAT_EQ(w->rect.h, r.height) << r.name;
  }
}

TEST_F(text_widgets, wrap_lines_follow_its_anchor_at_draw) {
  ui_label_wrap_widget* w = ui_label_wrap_widget::create("ab cd");
  w->max_size = {100, 40};
  w->layout();
  ui_retain(w);
  const struct nk_vec2 points[] = {{1, 0}, {0, 0}, {0.5f, 0}};
  for (const auto& p : points) {
    // The test does not call layout() again after this change, so the lines have to pick up the
    // new anchor and pivot during the frame.
    w->anchor = w->pivot = p;
    gui.frame(w);
    for (const ui_label_widget* l : w->line_labels) {
      EXPECT_FLOAT_EQ(l->anchor.x, p.x);
      EXPECT_FLOAT_EQ(l->pivot.x, p.x);
    }
  }
  ui_release(w);
}

TEST_F(text_widgets, spell_marker_by_language) {
  const std::string marker = spell_charge_marker;
  // A kept marker counts as two code points, so "AB" gives 4. When it is dropped, the index names
  // a character to its left: after a one-byte character it steps back one more, so "AB" gives 0,
  // while two wide arrows give 1, the nearer one. A lone "+" has nothing before it and stays at 0,
  // and -1 means that no character is marked.
  const struct {
    const char* name;
    i32 language;
    std::string text;
    std::size_t code_points;
    i32 marker;
  } rows[] = {
      {"Japanese keeps the marker", 0, "AB" + marker, 4, -1},
      {"English drops it; one byte before it: the one before", 1, "AB" + marker, 2, 0},
      {"a wide character before it", 2, "\xE2\x86\x90\xE2\x86\x92" + marker, 2, 1},
      {"one byte after a wide one: the wide one", 1, "\xE2\x86\x92+" + marker + "x", 3, 0},
      {"one byte, first character", 1, "+" + marker, 1, 0},
      {"marker first", 1, marker + "AB", 2, -1},
      {"no marker", 1, "ABC", 3, -1},
      {"no marker in Japanese", 0, "ABC", 3, -1},
  };
  for (const auto& r : rows) {
    language = r.language;
    ui_spell_label_widget* l = ui_spell_label_widget::create(r.text);
    // Only code_points loses the marker; text keeps the string as it was passed in.
    EXPECT_EQ(l->text, r.text) << r.name;
    EXPECT_EQ(l->code_points.size(), r.code_points) << r.name;
    EXPECT_EQ(l->marker_index, r.marker) << r.name;
  }
}

TEST_F(text_widgets, spell_marker_glyph_turns_red) {
  ui_spell_label_widget* l = ui_spell_label_widget::create(std::string("ABC") + spell_charge_marker);
  // The C before the marker is a one-byte character, so the index steps back to B.
  ASSERT_EQ(l->marker_index, 1);
  ui_retain(l);
  gui.frame(l);
  ASSERT_EQ(l->glyphs.children.size(), 3u);
  const nk_color red = {255, 0, 0, 255};
  for (std::size_t i = 0; i < 3; ++i) {
    const nk_color c = l->glyphs.children[i]->color;
    const bool is_red = c.r == red.r && c.g == red.g && c.b == red.b && c.a == red.a;
    EXPECT_EQ(is_red, i == 1) << i;
  }
  // The index is kept when the text changes.
  l->set_text(std::string("ABCDE") + spell_charge_marker);
  // Worked out afresh, "ABCDE" would give 3, the D; the 1 shows that the index is settled at
  // creation only.
  EXPECT_EQ(l->marker_index, 1);
  ui_release(l);
}

TEST_F(text_widgets, spell_marker_past_the_glyphs_drawn) {
  // '*' draws no glyph: four characters, two glyphs, the red one is the
  // third.
  ui_spell_label_widget* l = ui_spell_label_widget::create(std::string("**AB") + spell_charge_marker);
  ASSERT_EQ(l->marker_index, 2);
  ui_retain(l);
  gui.frame(l);
  ASSERT_EQ(l->glyphs.children.size(), 2u);
  // Index 2 is past the end of the two glyphs, so nothing may be recoloured. The bound is the
  // number of glyphs drawn and not the number of characters; green at 255 shows that neither glyph
  // turned red.
  for (const ui_widget* g : l->glyphs.children) EXPECT_EQ(g->color.g, 255);
  ui_release(l);
}

TEST_F(text_widgets, spell_label_takes_the_panel_origin_as_the_plain_label) {
  gui.window = {100, 50, 600, 400};
  const struct {
    const char* name;
    ui_label_widget* label;
  } rows[] = {{"plain label", ui_label_widget::create("AB")},
              {"spell label", ui_spell_label_widget::create(std::string("AB") + spell_charge_marker)}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    r.label->rect.x = 10;
    r.label->rect.y = 20;
    ui_retain(r.label);
    gui.frame(r.label);
    // The panel origin is added to the label's position: 100 + 10 = 110 across and 50 + 20 = 70
    // down, before the font's vertical shift.
    EXPECT_FLOAT_EQ(fake_text_services::drawn_at.x, 110);
    EXPECT_FLOAT_EQ(fake_text_services::drawn_at.y, 70 - 0.125f * fake_text_services::size);
    // The window moves: the glyphs follow.
    gui.window.x = 300;
    gui.frame(r.label);
    EXPECT_FLOAT_EQ(fake_text_services::drawn_at.x, 310);
    // Both rows share the window, so it goes back to 100 for the next one.
    gui.window.x = 100;
    ui_release(r.label);
  }
}

}  // namespace
