// The sight check (widget_sight.h) on small trees laid out by hand over
// the fixture's pictures: each fault it must report, and what it must
// leave alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/screen_fixture.h"
#include "screens/widget_sight.h"

namespace {

// Builds small widget trees at given window positions and compares the full list of faults that
// widget_sight::faults returns with the wanted one. The helpers set bounds and pictures directly,
// so no layout decides where things lie. Order matters: a widget added later to the same parent is
// drawn later and can cover the earlier ones. The test needs a started screen, since the fixture's
// pictures and their texels are used, and each case gets a root of its own.
class widget_sight_test : public menu_screens {
 protected:
  // Returns the new widget as its own type, so a case can go on to fill in its layers or nest more
  // widgets in it.
  template <typename W>
  static W* add(ui_widget* parent, const struct nk_rect& at) {
    W* w = ui_new<W>();
    w->bounds = at;
    ui_widget::add_child(parent, w, ui_child_retain);
    return w;
  }
  static ui_image_widget* picture(ui_widget* parent, sprite_id id, const struct nk_rect& at) {
    auto* p = add<ui_image_widget>(parent, at);
    p->image = ui_get_sprite(id);
    return p;
  }
  static ui_btn_widget* button(ui_widget* parent, const struct nk_rect& at) {
    return add<ui_btn_widget>(parent, at);
  }
  // A label of one line box whose letters are drawn at `letters`.
  static ui_label_widget* label(ui_widget* parent, const char* text, const struct nk_rect& line,
                                const struct nk_rect& letters) {
    auto* l = add<ui_label_widget>(parent, line);
    l->set_text(text);
    // The sight check measures a label by the rect of its glyph pictures, not by their bounds, so
    // the zero bounds do no harm and `letters` alone says where the text is seen.
    add<ui_image_widget>(&l->glyphs, {0, 0, 0, 0})->rect = letters;
    return l;
  }
  static void fill(ui_widget* parent, const struct nk_rect& at) { add<ui_rect_fill>(parent, at); }
  // A frame box over `at`; its content, edge and corner layers are drawn
  // in that order.
  static ui_box_widget* frame(ui_widget* parent, const struct nk_rect& at) {
    return add<ui_box_widget>(parent, at);
  }
  // A scrolling group over `at` showing its content from `offset` down.
  static ui_widget* rows(ui_widget* parent, const struct nk_rect& at, f32 offset) {
    // Widgets put into the returned content use its coordinates. On the window they land at the
    // group's corner plus their own position, less the offset: (20, 150) in a group at (100, 100)
    // with offset 100 is drawn at (120, 150).
    auto* g = add<ui_group_scroll_widget>(parent, at);
    ui_widget* content = ui_widget::create();
    content->bounds = {0, 0, at.w, 3 * at.h};
    g->init("rows", content, nullptr, nullptr);
    g->visible_top = offset;
    return content;
  }
};

// box_corner_top_left: its top arm 14 texels high, its left one 30 wide,
// clear inside them.
constexpr sprite_id k_window_corner = 27;
constexpr sprite_id k_bracket = 58;  // selector_top_left_large
constexpr sprite_id k_bottom_edge = 42;

TEST_F(widget_sight_test, ReportsWhatAPlayerCannotSee) {
  struct row {
    const char* name;
    std::function<void(ui_widget* root, std::vector<const ui_widget*>& meant)> build;
    // Faults in the order they are found, widget by widget; an empty list means nothing may be
    // reported.
    std::vector<std::string> want;
  } rows_[] = {
      {"a button past the window's bottom",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         button(root, {100, 430, 80, 40});
       },
       {"button at (100, 430, 80 x 40) cut by the window's edge"}},
      {"the same, its cut meant",
       [](ui_widget* root, std::vector<const ui_widget*>& meant) {
         meant.push_back(button(root, {100, 430, 80, 40}));
       },
       {}},
      {"the same, meant, under a fill",
       [](ui_widget* root, std::vector<const ui_widget*>& meant) {
         // The exemption reaches everything inside the button but lifts only the edge check. The
         // fill ends at y 440, so it covers 10 px of the button and 2 px of the letters, which
         // start at 438, and both are reported.
         ui_btn_widget* b = button(root, {100, 430, 80, 40});
         label(b, "Go", {110, 435, 60, 30}, {112, 438, 56, 24});
         meant.push_back(b);
         fill(root, {120, 400, 40, 40});
       },
       {"button \"Go\" at (100, 430, 80 x 40) covered by widget 1 at (120, 400, 40 x 40)",
        "label \"Go\" at (112, 438, 56 x 24) covered by widget 1 at (120, 400, 40 x 40)"}},
      {"a glyph under a frame corner's arm",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         // The glyph starts 4 px below the corner piece's top, within its top arm. In the next
         // case it starts 50 px in and 30 px down, past both arms, where the picture is clear.
         ui_box_widget* f = frame(root, {100, 100, 300, 200});
         picture(&f->content_layer, glyph_sprite_a, {140, 104, 24, 24});
         picture(&f->corner_layer, k_window_corner, {100, 100, 112, 81});
       },
       {"glyph at (140, 104, 24 x 24) covered by frame corner at (100, 100, 112 x 81)"}},
      {"a glyph in a frame corner's clear inside",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         ui_box_widget* f = frame(root, {100, 100, 300, 200});
         picture(&f->content_layer, glyph_sprite_a, {150, 130, 24, 24});
         picture(&f->corner_layer, k_window_corner, {100, 100, 112, 81});
       },
       {}},
      {"a fill 2 px over a button",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         button(root, {100, 100, 80, 40});
         // The button ends at x 180, so 2 px are covered, more than the 1 px allowed. The next
         // case starts the fill at 179.5 and stays within that allowance.
         fill(root, {178, 100, 40, 40});
       },
       {"button at (100, 100, 80 x 40) covered by widget 1 at (178, 100, 40 x 40)"}},
      {"a fill touching a button",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         button(root, {100, 100, 80, 40});
         fill(root, {179.5f, 100, 40, 40});
       },
       {}},
      {"a focused neighbour's bracket 2 texels on a button",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         button(root, {100, 100, 80, 40});
         // The mark is a child of the focused button, and what a button holds is not counted as
         // covering it. Only the neighbour above, which ends at y 140, is tested: the bracket
         // starts at 138, and 2 texels are within the 3 allowed.
         auto* mark = add<ui_select_box_widget>(button(root, {100, 148, 80, 40}), {95, 138, 90, 60});
         picture(&mark->corner_layer, k_bracket, {95, 138, 28, 28});
       },
       {}},
      {"the same, 6 texels on it",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         button(root, {100, 100, 80, 40});
         // Starting at y 134 the bracket reaches 6 texels onto the neighbour, beyond the 3
         // allowed.
         auto* mark = add<ui_select_box_widget>(button(root, {100, 144, 80, 40}), {95, 134, 90, 60});
         picture(&mark->corner_layer, k_bracket, {95, 134, 28, 28});
       },
       {"button at (100, 100, 80 x 40) covered by focus bracket at (95, 134, 28 x 28)"}},
      {"a label past its button's side",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         label(button(root, {100, 100, 200, 40}), "Default", {150, 105, 160, 30}, {152, 108, 156, 24});
       },
       {"label \"Default\" at (152, 108, 156 x 24) sticks out of its button"}},
      {"a label's letters past its button under a fill",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         label(button(root, {100, 100, 200, 40}), "Default", {150, 105, 160, 30}, {152, 108, 156, 24});
         // The button ends at x 300 and the letters at 308. A fill from 302 therefore hides
         // letters but no part of the button, and only the label is reported as covered.
         fill(root, {302, 100, 40, 40});
       },
       {"label \"Default\" at (152, 108, 156 x 24) sticks out of its button",
        "label \"Default\" at (152, 108, 156 x 24) covered by widget 1 at (302, 100, 40 x 40)"}},
      {"a label's line box past its button, its letters inside",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         button(root, {100, 60, 40, 40});
         // The line box starts at y 90, 10 px above its own button and over the one above it. The
         // letters run from 124 to 128, so neither button is affected.
         label(button(root, {100, 100, 40, 40}), "_", {110, 90, 20, 40}, {110, 124, 20, 4});
       },
       {}},
      {"a row in view under a fill",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         button(rows(root, {100, 100, 300, 200}, 100), {20, 150, 200, 40});
         fill(root, {150, 160, 50, 20});
       },
       {"button at (120, 150, 200 x 40) covered by widget 1 at (150, 160, 50 x 20)"}},
      {"a row past its group's side",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         // The row runs from x 350 to 450 while the view ends at 400. Sideways cuts are faults,
         // unlike rows scrolled out above or below.
         button(rows(root, {100, 100, 300, 200}, 0), {250, 20, 100, 40});
       },
       {"button at (350, 120, 100 x 40) cut by the side of its scrolling group"}},
      {"a row scrolled out of sight under a fill",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         // With offset 100 the row lies at y 20 to 60, wholly above the view that starts at 100.
         // Nothing of it can be seen, so the fill on the same spot hides nothing.
         button(rows(root, {100, 100, 300, 200}, 100), {20, 20, 200, 40});
         fill(root, {100, 20, 300, 80});
       },
       {}},
      {"a row scrolling out under its frame's edge",
       [](ui_widget* root, std::vector<const ui_widget*>&) {
         ui_box_widget* f = frame(root, {90, 90, 320, 220});
         button(rows(&f->content_layer, {100, 100, 300, 200}, 0), {20, 170, 200, 60});
         // The edge picture starts at y 296 and so shortens the view, which would otherwise end at
         // 300. The row is judged by its part from 270 to 296 and does not count as covered by the
         // edge.
         picture(&f->edge_layer, k_bottom_edge, {90, 296, 320, 16});
       },
       {}},
  };
  // Corner pieces are judged by texels read back through GL. Were they unreadable, a piece would
  // count as opaque all over and the clear-inside case would fail.
  START_OR_SKIP(ui_screen_main_menu, en);
  for (const row& r : rows_) {
    SCOPED_TRACE(r.name);
    ui_widget* root = ui_widget::create();
    // Keeps the tree alive until the release below; `meant` holds plain pointers into it, used
    // only before that.
    ui_retain(root);
    root->bounds = {0, 0, k_w, k_h};
    std::vector<const ui_widget*> meant;
    r.build(root, meant);
    EXPECT_EQ(widget_sight::faults(root, k_w, k_h, meant), r.want);
    ui_release(root);
  }
  menu_runner_frames(1);
}

}  // namespace
