// The shared menu kit: deferred actions, the focus record, focus links,
// controller-mode marking and the per-frame layout.
#include "screens/menu_kit.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/ui_scale.h"
#include "ui/widgets/core.h"

namespace {

// Checks the parts the menu screens share on widgets built inside each test, so no screen has to
// be started. The focus tests begin with a on layer 0 focused, b below it and c to the right of b,
// then move the focus directly or through a bound action table. The link tests turn each button's
// four links into letters and compare them with the expected string. The controller mode and the
// viewport source live outside the widgets, so the tests that set them put them back at their end.
TEST(DeferredActions, RunInOrderAtTheNextRunAndWhatTheyQueueWaitsOneMore) {
  deferred_actions d;
  std::string log;
  d.add([&] { log += "a"; });
  d.add([&] {
    log += "b";
    d.add([&] { log += "c"; });
  });
  EXPECT_EQ(log, "");
  d.run();
  EXPECT_EQ(log, "ab");
  // c is still waiting here although queues[0] is empty, so an action added during a run is held
  // apart from the ones being run.
  EXPECT_TRUE(d.queues[0].empty());
  d.run();
  EXPECT_EQ(log, "abc");
  d.run();
  EXPECT_EQ(log, "abc");
  d.add([&] { log += "x"; });
  // Drops x without running it; the run that follows adds nothing to the log.
  d.clear();
  d.run();
  EXPECT_EQ(log, "abc");
}

// Only a.down and b.right are linked, so any up or left link a test finds was made by the focus
// code. The links and the focus point at the fixture's own members, so a copy would still refer to
// the original.
struct focus_fixture {
  ui_btn_widget a, b, c;
  ui_layer_widget layer0, layer1;
  screen_focus focus;
  focus_fixture() {
    layer0.layer_tag = 0;
    layer1.layer_tag = 1;
    a.down = &b;
    b.right = &c;
    focus.current_layer = &layer0;
    focus.set(0, &a);
  }
};

TEST(ScreenFocus, MovesAlongLinksAndMakesThemSymmetric) {
  focus_fixture f;
  struct row {
    i32 direction;
    ui_btn_widget* want;
  };
  // The rows share one fixture and each starts where the last one ended: a, b, c, b, a, a.
  const row rows[] = {
      {ui_action_up, &f.a},  // no link: stays
      {ui_action_down, &f.b}, {ui_action_right, &f.c},
      {ui_action_left, &f.b},             // the link made on the way
      {ui_action_up, &f.a},   {7, &f.a},  // not a direction
  };
  for (const row& r : rows) {
    f.focus.move(r.direction);
    EXPECT_EQ(f.focus.current(), r.want) << r.direction;
  }
  EXPECT_EQ(f.b.up, &f.a);
  EXPECT_EQ(f.c.left, &f.b);
}

TEST(ScreenFocus, EachLayerKeepsItsOwnFocus) {
  focus_fixture f;
  f.focus.set(1, &f.c);
  f.focus.current_layer = &f.layer1;
  EXPECT_EQ(f.focus.current(), &f.c);
  f.focus.current_layer = &f.layer0;
  EXPECT_EQ(f.focus.current(), &f.a);
  f.focus.clear();
  EXPECT_EQ(f.focus.current(), nullptr);
  f.focus.move(ui_action_down);  // nothing focused: nothing happens
  f.focus.confirm();
}

TEST(ScreenFocus, ConfirmClicksOnlyAnEnabledButton) {
  focus_fixture f;
  int clicks = 0;
  f.a.on_click = [&] { ++clicks; };
  ui_action_table table;
  bind_focus_actions(table, f.focus);
  table[ui_action_confirm]();
  EXPECT_EQ(clicks, 1);
  f.a.enabled = 0;
  table[ui_action_confirm]();
  EXPECT_EQ(clicks, 1);
  // Moving works from a disabled button too: a is still disabled here.
  table[ui_action_down]();
  EXPECT_EQ(f.focus.current(), &f.b);
  table[ui_action_confirm]();  // no callback
  clear_actions(table);
  for (auto& entry : table) EXPECT_FALSE(entry);
}

// A button's four links, as the letters of the buttons they lead to ('-'
// none), in the order up, down, left, right.
std::string links_of(const ui_btn_widget& b, const ui_btn_widget* buttons, size_t count) {
  std::string out;
  for (const ui_btn_widget* to : {b.up, b.down, b.left, b.right}) {
    // A link to a button outside the array stays '?', which matches no expected string.
    char c = to ? '?' : '-';
    for (size_t i = 0; i < count; ++i)
      if (to == &buttons[i]) c = static_cast<char>('a' + i);
    out += c;
  }
  return out;
}

TEST(FocusLinks, GridLinksNeighboursAndNoneAcrossEdgesHolesOrPastTheEnd) {
  // a b c
  // d _ e
  // f
  ui_btn_widget k[6];
  k[0].left = &k[5];  // an old link is replaced
  link_focus_grid(std::vector<ui_btn_widget*>{&k[0], &k[1], &k[2], &k[3], nullptr, &k[4], &k[5]}, 3);
  // For example b has a hole below it, a to its left and c to its right, which gives "--ac"; e has
  // the hole to its left and the list ends before the cell below it, which gives "c---".
  const char* want[6] = {"-d-b", "--ac", "-eb-", "af--", "c---", "d---"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(links_of(k[i], k, 6), want[i]) << static_cast<char>('a' + i);

  ui_btn_widget column[3];
  column[1].left = &column[0];
  link_focus_grid(std::vector<ui_btn_widget*>{&column[0], &column[1], &column[2]}, 1);
  const char* want_column[3] = {"-b--", "ac--", "b---"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(links_of(column[i], column, 3), want_column[i]);
}

TEST(FocusLinks, RowsAndColumnsLinkOnlyNeighboursPassingOverNulls) {
  ui_btn_widget k[4];
  k[0].left = &k[3];  // the links at the ends and across stay
  k[1].up = &k[3];
  link_focus_row({&k[0], nullptr, &k[1], &k[2]});
  EXPECT_EQ(links_of(k[0], k, 4), "--db");
  EXPECT_EQ(links_of(k[1], k, 4), "d-ac");
  EXPECT_EQ(links_of(k[2], k, 4), "--b-");
  link_focus_column({nullptr, &k[2], &k[3]});
  EXPECT_EQ(links_of(k[2], k, 4), "-db-");
  EXPECT_EQ(links_of(k[3], k, 4), "c---");
}

TEST(ControllerMode, MarksTheFocusAndShowsTheGlyphsOnlyWithAController) {
  focus_fixture f;
  ui_widget glyph;
  pad_glyph_list glyphs = {&glyph, nullptr};
  // Mode 1 comes first, so the second pass shows that a visible glyph is hidden again.
  for (i32 mode : {1, 0}) {
    menu_force_joystick_mode(mode);
    f.a.state = 0;
    mark_controller_mode(f.focus, glyphs);
    EXPECT_EQ((f.a.state & btn_state_pad_focus) != 0, mode == 1);
    EXPECT_EQ(glyph.visible, mode);
    EXPECT_EQ(f.b.state, 0u);
  }
  menu_force_joystick_mode(-1);
}

const i32* viewport_800x600() {
  // Left, top, right and bottom: 810 - 10 gives the width 800 and 620 - 20 the height 600.
  static const i32 v[4] = {10, 20, 810, 620};
  return v;
}

TEST(MenuLayout, WindowLayersAndChildScales) {
  ui_set_viewport_source(viewport_800x600);
  ui_widget window, space, shown, hidden, child;
  space.children = {&shown, &hidden};
  shown.children = {&child};
  hidden.visible = 0;
  hidden.rect = {1, 2, 3, 4};
  menu_layout_frame(&window, &space, 0.5f);
  const struct nk_rect want = {10, 20, 800, 600};
  for (const ui_widget* w : {&window, &space, &shown}) {
    EXPECT_EQ(w->rect.x, want.x);
    EXPECT_EQ(w->rect.y, want.y);
    EXPECT_EQ(w->rect.w, want.w);
    EXPECT_EQ(w->rect.h, want.h);
  }
  EXPECT_EQ(hidden.rect.w, 3);
  EXPECT_EQ(child.inherited_scale, 0.5f);
  EXPECT_EQ(child.inherit_scale, 0);
  // The widgets are locals, so the lists are emptied before the widgets they point to are
  // destroyed.
  space.children.clear();
  shown.children.clear();
  ui_set_viewport_source(nullptr);
}

TEST(SharedTextScale, NineRecordsAndTheLastIsTheConfirmButtons) {
  ASSERT_EQ(shared_text_scales().size(), 9u);
  // Comparing addresses shows it is the record itself and not an equal copy.
  EXPECT_EQ(&valid_btn_text_scale(), &shared_text_scales()[8]);
}

}  // namespace
