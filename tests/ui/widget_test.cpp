// The widget tree: bounds from parent, rectangle, anchor, pivot, flags and
// scales; colour inheritance; the ownership rules of the pool, retained and
// throwaway children, removal and detaching (run under AddressSanitizer in
// the sanitizer build, which catches any double free or use after free).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/widget.h"

namespace {

// A widget that counts its draws and destructions and can run a callback
// while it draws (as a button does).
struct probe : ui_widget {
  // Shared by all probes, so a test can still read it after the widget itself is freed. Plain
  // ui_widget nodes are not counted, which is why roots and middle nodes are missing from the
  // expected totals.
  static inline int destroyed = 0;
  int draws = 0;
  std::function<void()> on_draw;
  ~probe() override { ++destroyed; }
  void draw(nk_context* ctx) override {
    ++draws;
    // Runs before the base draw, so a callback can change the tree while this widget's own
    // children are still to be walked. The code after it still uses this object, so the widget has
    // to outlive a callback that takes it out of the tree.
    if (on_draw) on_draw();
    ui_widget::draw(ctx);
  }
  static probe* create() { return ui_new<probe>(); }
};

class widget_tree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drains before the counter is zeroed. In the other order, a probe left in the pool would be
    // counted as a destruction of the coming test.
    ui_drain_autorelease_pool();
    probe::destroyed = 0;
  }
  void TearDown() override {
    ui_drain_autorelease_pool();
    EXPECT_TRUE(ui_autorelease_pool().empty());
  }
  // One frame of the walk over `root`, then the drain.
  static void frame(ui_widget* root) {
    // A null context is enough here, because a probe only counts, runs its callback and passes the
    // pointer on. Tests that look at the state between the walk and the drain call the two steps
    // themselves.
    ui_widget::update_and_draw(root, nullptr);
    ui_drain_autorelease_pool();
  }
  // Compares addresses and never dereferences the children.
  static bool has_child(const ui_widget* p, const ui_widget* c) {
    for (const ui_widget* x : p->children)
      if (x == c) return true;
    return false;
  }
};

// One placement case. Bit 1 of position_flags adds the parent's origin and bit 2 adds the anchor
// times the parent's size; the rectangle's own offset and the pivot count under every flag value.
struct bounds_row {
  const char* name;
  struct nk_rect parent_bounds;
  f32 parent_scale;
  struct nk_rect rect;
  struct nk_vec2 anchor, pivot;
  u32 position_flags;
  f32 scale;
  u8 inherit_scale;
  f32 inherited_scale;  // used when inherit_scale is 0
  struct nk_rect want;
};

TEST_F(widget_tree, bounds_from_parent_rect_anchor_pivot_flags_and_scales) {
  // On each axis: the flagged parent terms, plus rect position times inherited scale, minus pivot
  // times final size. Final size is rect size times inherited scale times own scale. In the pivot
  // row, x is 50 * 1 - 1 * (30 * 1 * 2) = -10. In the centred row, x is 0.5 * 200 + 0 - 0.5 * 40 =
  // 80. With flags 0 the pivot still applies: 10 - 0.5 * 30 = -5.
  const bounds_row rows[] = {
      {"defaults under a parent of scale 2",
       {100, 50, 200, 80},
       2,
       {10, 10, 30, 20},
       {0, 0},
       {0, 0},
       3,
       1,
       1,
       1,
       {120, 70, 60, 40}},
      {"anchored and pivoted at the centre",
       {0, 0, 200, 100},
       1,
       {0, 0, 40, 20},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       3,
       1,
       1,
       1,
       {80, 40, 40, 20}},
      {"flags 0: independent of the parent",
       {100, 100, 200, 100},
       1,
       {10, 20, 30, 40},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       0,
       1,
       1,
       1,
       {-5, 0, 30, 40}},
      {"flags 0 with an inherited scale of 2",
       {100, 100, 200, 100},
       2,
       {10, 20, 30, 40},
       {1, 1},
       {0, 0},
       0,
       1,
       1,
       1,
       {20, 40, 60, 80}},
      {"origin only: the anchor is ignored",
       {100, 50, 200, 80},
       1,
       {10, 10, 30, 20},
       {1, 1},
       {0, 0},
       1,
       1,
       1,
       1,
       {110, 60, 30, 20}},
      {"anchor only: the origin is ignored",
       {100, 50, 200, 80},
       1,
       {10, 10, 30, 20},
       {1, 1},
       {0, 0},
       2,
       1,
       1,
       1,
       {210, 90, 30, 20}},
      {"own scale grows the size, not the position",
       {0, 0, 100, 100},
       1,
       {10, 10, 30, 20},
       {0, 0},
       {0, 0},
       3,
       2,
       1,
       1,
       {10, 10, 60, 40}},
      {"pivot uses the scaled size",
       {0, 0, 100, 100},
       1,
       {50, 50, 30, 20},
       {0, 0},
       {1, 1},
       3,
       2,
       1,
       1,
       {-10, 10, 60, 40}},
      {"no inheritance keeps the own inherited scale",
       {0, 0, 100, 100},
       2,
       {10, 10, 30, 20},
       {0, 0},
       {0, 0},
       3,
       1,
       0,
       3,
       {30, 30, 90, 60}},
  };
  for (const bounds_row& r : rows) {
    ui_widget parent;
    parent.bounds = r.parent_bounds;
    parent.effective_scale = r.parent_scale;
    ui_widget child;
    // Only the upward link is set; the parent's children vector stays empty. That is all update
    // needs, since it reads the parent's bounds and effective scale, and those are given by hand
    // instead of being computed by a walk.
    child.parent = &parent;
    child.rect = r.rect;
    child.anchor = r.anchor;
    child.pivot = r.pivot;
    child.position_flags = r.position_flags;
    child.scale = r.scale;
    child.inherit_scale = r.inherit_scale;
    child.inherited_scale = r.inherited_scale;
    child.update();
    EXPECT_FLOAT_EQ(child.bounds.x, r.want.x) << r.name;
    EXPECT_FLOAT_EQ(child.bounds.y, r.want.y) << r.name;
    EXPECT_FLOAT_EQ(child.bounds.w, r.want.w) << r.name;
    EXPECT_FLOAT_EQ(child.bounds.h, r.want.h) << r.name;
    // Reads inherited_scale back after update. With inherit_scale set, update has replaced the
    // row's value by the parent's effective scale: the first row starts at 1 and ends at 2. With
    // it clear, the row's own 3 stays.
    EXPECT_FLOAT_EQ(child.effective_scale, child.inherited_scale * r.scale) << r.name;
    // The link was made by hand, so it is undone by hand before the two locals are destroyed.
    child.parent = nullptr;
  }
}

TEST_F(widget_tree, root_without_parent_is_placed_at_its_own_rect) {
  ui_widget root;
  root.inherit_scale = 0;
  root.inherited_scale = 2;
  root.rect = {5, 6, 10, 20};
  // Has no effect without a parent, as there is no size to take a share of. The position is just
  // the rectangle times the inherited scale: 5 * 2 = 10 and 6 * 2 = 12.
  root.anchor = {1, 1};
  root.update();
  EXPECT_FLOAT_EQ(root.bounds.x, 10);
  EXPECT_FLOAT_EQ(root.bounds.y, 12);
  EXPECT_FLOAT_EQ(root.bounds.w, 20);
  EXPECT_FLOAT_EQ(root.bounds.h, 40);
}

// One colour case. Bit 1 of flags multiplies red, green and blue by the parent's, bit 2 multiplies
// alpha. want_parent is the colour update_color stores as parent_color: the parent's full colour
// if either bit is set, white if there is no parent or no bit.
struct color_row {
  const char* name;
  struct nk_color own, parent;
  u32 flags;
  bool has_parent;
  struct nk_color want, want_parent;
};

bool same(struct nk_color a, struct nk_color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(widget_tree, colour_inheritance) {
  const struct nk_color white = {255, 255, 255, 255};
  // Each product is a * b / 255, rounded down. In the last row 3 * 128 / 255 = 1.5 gives 1 and 254
  // * 1 / 255 = 0.996 gives 0, so rounding to nearest would fail there. A factor of 255 leaves the
  // other value unchanged.
  const color_row rows[] = {
      {"flags 3 multiply all four channels",
       {255, 128, 0, 128},
       {128, 255, 255, 255},
       3,
       true,
       {128, 128, 0, 128},
       {128, 255, 255, 255}},
      {"flags 2 multiply alpha only",
       {255, 128, 0, 128},
       {128, 255, 255, 255},
       2,
       true,
       {255, 128, 0, 128},
       {128, 255, 255, 255}},
      {"flags 1 multiply colour only",
       {200, 100, 50, 100},
       {128, 128, 128, 128},
       1,
       true,
       {100, 50, 25, 100},
       {128, 128, 128, 128}},
      {"flags 0 keep the own colour",
       {255, 128, 0, 128},
       {128, 255, 255, 255},
       0,
       true,
       {255, 128, 0, 128},
       white},
      {"no parent keeps the own colour",
       {255, 128, 0, 128},
       {128, 255, 255, 255},
       3,
       false,
       {255, 128, 0, 128},
       white},
      {"products truncate",
       {3, 254, 255, 1},
       {128, 1, 127, 254},
       3,
       true,
       {1, 0, 127, 0},
       {128, 1, 127, 254}},
  };
  for (const color_row& r : rows) {
    ui_widget parent;
    parent.effective_color = r.parent;
    ui_widget child;
    child.parent = r.has_parent ? &parent : nullptr;
    child.color = r.own;
    child.color_flags = r.flags;
    child.update_color();
    EXPECT_TRUE(same(child.effective_color, r.want)) << r.name;
    EXPECT_TRUE(same(child.parent_color, r.want_parent)) << r.name;
    child.parent = nullptr;
  }
}

TEST_F(widget_tree, colour_and_scale_flow_down_a_drawn_tree) {
  ui_widget* root = ui_widget::create();
  // Adds the test's own count to the pool's, so the root outlives the drain in frame. The matching
  // ui_release at the end then drops the last count and frees the whole tree.
  ui_retain(root);
  root->inherit_scale = 0;
  root->inherited_scale = 2;
  root->color = {255, 255, 255, 128};
  root->rect = {10, 10, 100, 100};
  ui_widget* mid = ui_widget::create();
  mid->rect = {5, 5, 50, 50};
  mid->color = {255, 0, 255, 255};
  ui_widget::add_child(root, mid, ui_child_retain);
  probe* leaf = probe::create();
  leaf->rect = {1, 1, 4, 4};
  leaf->scale = 0.5f;
  ui_widget::add_child(mid, leaf, ui_child_retain);
  frame(root);
  EXPECT_FLOAT_EQ(mid->bounds.x, 10 * 2 + 5 * 2);
  // The leaf's own scale of 0.5 does not touch its offset, which uses only the inherited 2: 30 + 1
  // * 2 = 32. It does shrink the size: 4 * 2 * 0.5 = 4.
  EXPECT_FLOAT_EQ(leaf->bounds.x, 30 + 1 * 2);
  EXPECT_FLOAT_EQ(leaf->bounds.w, 4);
  // Green 0 comes from mid and alpha 128 from the root, so each level must multiply by its
  // parent's effective colour and not by its plain one.
  EXPECT_TRUE(same(leaf->effective_color, {255, 0, 255, 128}));
  ui_release(root);
  // The drain already took the pool's counts, so the parents held the only ones left. Releasing
  // the root frees mid, and mid frees the leaf.
  EXPECT_EQ(probe::destroyed, 1);
}

TEST_F(widget_tree, widget_never_added_is_freed_at_the_drain) {
  probe* w = probe::create();
  // A new widget starts with one count, and that count belongs to the pool. Code that wants to
  // keep it must take a count of its own before the drain.
  EXPECT_EQ(w->refcount, 1);
  EXPECT_EQ(w->autoreleased, 1);
  ui_drain_autorelease_pool();
  EXPECT_EQ(probe::destroyed, 1);
}

TEST_F(widget_tree, retained_child_stays_and_throwaway_child_is_drawn_once) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* kept = probe::create();
  probe* once = probe::create();
  ui_widget::add_child(root, kept, ui_child_retain);
  // Without ui_child_retain the tree takes no count, so the pool's is the only one.
  ui_widget::add_child(root, once, 0);

  ui_widget::update_and_draw(root, nullptr);
  EXPECT_EQ(once->draws, 1);
  // Reading the widget here is valid only because the drain has not run; the pool still holds it.
  EXPECT_EQ(once->parent, nullptr) << "erased from the children right after its draw";
  ui_drain_autorelease_pool();
  EXPECT_EQ(probe::destroyed, 1) << "the throwaway goes at the drain";
  EXPECT_EQ(root->children.size(), 1u);
  EXPECT_EQ(root->children[0], kept);
  // Creation gave one count to the pool and add_child added one for the tree. The drain dropped
  // the pool's and cleared autoreleased, which leaves the tree's count.
  EXPECT_EQ(kept->refcount, 1);
  EXPECT_EQ(kept->autoreleased, 0);

  frame(root);
  EXPECT_EQ(kept->draws, 2);
  ui_release(root);
  EXPECT_EQ(probe::destroyed, 2);
}

TEST_F(widget_tree, remove_child_releases_and_ignores_strangers) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* a = probe::create();
  probe* stranger = probe::create();
  ui_retain(stranger);
  ui_widget::add_child(root, a, ui_child_retain);
  // Takes the pool's counts away, so a is held by the tree alone and stranger by the test alone.
  // The removal below can then free a at once, without another drain.
  ui_drain_autorelease_pool();

  ui_widget::remove_child(root, stranger);
  ui_widget::remove_child(root, nullptr);
  EXPECT_EQ(root->children.size(), 1u);
  // An unchanged count shows that remove_child releases nothing for a widget that is not among the
  // children.
  EXPECT_EQ(stranger->refcount, 1);

  ui_widget::remove_child(root, a);
  EXPECT_TRUE(root->children.empty());
  EXPECT_EQ(probe::destroyed, 1);
  ui_release(stranger);
  ui_release(root);
  EXPECT_EQ(probe::destroyed, 2);
}

TEST_F(widget_tree, remove_in_the_creating_frame_leaves_the_last_count_to_the_pool) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* a = probe::create();
  ui_widget::add_child(root, a, ui_child_retain);
  ui_widget::remove_child(root, a);
  // The count went from 2 to 1, the tree's share only. Freeing the widget here would leave the
  // pool with a dangling entry for the drain to release.
  EXPECT_EQ(probe::destroyed, 0);
  EXPECT_EQ(a->parent, nullptr);
  ui_drain_autorelease_pool();
  EXPECT_EQ(probe::destroyed, 1);
  ui_release(root);
}

// Throwaway children that are never drawn: hidden, culled by their
// predicate, or under a parent that is not drawn. None may stay in a
// children vector once the drain has freed it.
TEST_F(widget_tree, undrawn_throwaway_children_leave_the_tree_at_the_drain) {
  struct row {
    const char* name;
    std::function<void(ui_widget* parent, ui_widget* child)> setup;
  };
  // Each setup stops the draw in a different way, so the erase that follows a draw never happens
  // for the throwaway. Its entry in the children has to go when the widget itself is freed.
  const row rows[] = {
      {"hidden child", [](ui_widget*, ui_widget* c) { c->visible = 0; }},
      {"culled by its predicate", [](ui_widget*, ui_widget* c) { c->visible_if = [] { return false; }; }},
      {"parent not drawn", [](ui_widget* p, ui_widget*) { p->visible = 0; }},
  };
  for (const row& r : rows) {
    probe::destroyed = 0;
    ui_widget* root = ui_widget::create();
    ui_retain(root);
    ui_widget* mid = ui_widget::create();
    ui_widget::add_child(root, mid, ui_child_retain);
    probe* keep = probe::create();
    ui_widget::add_child(mid, keep, ui_child_retain);
    probe* gone = probe::create();
    ui_widget::add_child(mid, gone, 0);
    r.setup(mid, gone);
    ui_widget::update_and_draw(root, nullptr);
    EXPECT_EQ(gone->draws, 0) << r.name;
    ui_drain_autorelease_pool();
    EXPECT_EQ(probe::destroyed, 1) << r.name;
    ASSERT_EQ(mid->children.size(), 1u) << r.name;
    EXPECT_EQ(mid->children[0], keep) << r.name;
    // Needed for the row that hid the parent, since otherwise the second walk would not reach
    // mid's children at all.
    mid->visible = 1;
    frame(root);  // walks the tree again: a freed child there would be a use after free
    // The retained sibling is drawn in both walks, 2 in total, except where the first walk skipped
    // its parent, which leaves 1. The name is compared as a std::string because comparing the two
    // literals would compare addresses.
    EXPECT_EQ(keep->draws, 1 + (r.name == std::string("parent not drawn") ? 0 : 1)) << r.name;
    ui_release(root);
    EXPECT_EQ(probe::destroyed, 2) << r.name;
  }
}

// The tree holds no count for c, so destroying p must not free it, and c's own destruction must
// not reach back into p. The total is 1 because p is a plain ui_widget.
TEST_F(widget_tree, throwaway_parent_and_child_both_freed_without_touching_freed_memory) {
  ui_widget* p = ui_widget::create();
  probe* c = probe::create();
  ui_widget::add_child(p, c, 0);
  ui_drain_autorelease_pool();  // p first, then c, whose parent is gone
  EXPECT_EQ(probe::destroyed, 1);
}

TEST_F(widget_tree, predicate_culls_for_one_frame_and_keeps_visible) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* a = probe::create();
  bool show = false;
  // Captures show by reference, so the predicate sees the change below without being set again.
  // The root is released before show goes out of scope.
  a->visible_if = [&] { return show; };
  ui_widget::add_child(root, a, ui_child_retain);
  frame(root);
  EXPECT_EQ(a->draws, 0);
  // The predicate's answer applies to the one walk and is not written into visible, so the widget
  // comes back as soon as the predicate allows it.
  EXPECT_EQ(a->visible, 1);
  show = true;
  frame(root);
  EXPECT_EQ(a->draws, 1);
  ui_release(root);
}

// A button that detaches its own panel (itself here) from inside its draw:
// the sibling after it is still drawn and stays; the detached widget lives
// to the drain.
TEST_F(widget_tree, detach_inside_a_callback_erases_nothing_else) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* button = probe::create();
  probe* next = probe::create();
  probe* last = probe::create();
  ui_widget::add_child(root, button, ui_child_retain);
  ui_widget::add_child(root, next, ui_child_retain);
  ui_widget::add_child(root, last, ui_child_retain);
  // After this the tree holds each probe's only count. The detach below therefore has to hand that
  // count to the pool; dropping it would free the button while its own callback is running.
  ui_drain_autorelease_pool();
  button->on_draw = [button] { ui_widget::detach(button); };

  ui_widget::update_and_draw(root, nullptr);
  EXPECT_EQ(button->draws, 1);
  // The detach shifts next from index 1 to 0 in the middle of the walk. A walk that simply went on
  // to index 1 would draw last and miss next.
  EXPECT_EQ(next->draws, 1) << "the sibling that moved into the detached index is drawn";
  EXPECT_EQ(last->draws, 1);
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[0], next);
  EXPECT_EQ(root->children[1], last);
  EXPECT_EQ(probe::destroyed, 0);
  ui_drain_autorelease_pool();
  EXPECT_EQ(probe::destroyed, 1);

  ui_widget::update_and_draw(root, nullptr);
  EXPECT_EQ(next->draws, 2);
  ui_release(root);
  EXPECT_EQ(probe::destroyed, 3);
}

TEST_F(widget_tree, callback_removing_an_earlier_sibling_skips_no_one) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* first = probe::create();
  probe* button = probe::create();
  probe* after = probe::create();
  ui_widget::add_child(root, first, ui_child_retain);
  ui_widget::add_child(root, button, ui_child_retain);
  ui_widget::add_child(root, after, ui_child_retain);
  ui_drain_autorelease_pool();
  // Erasing index 0 moves button to 0 and after to 1 while button is being drawn. Going on to
  // index 2 would skip after, and starting over would draw button twice, so the walk has to find
  // its place again.
  button->on_draw = [root, first] { ui_widget::remove_child(root, first); };
  ui_widget::update_and_draw(root, nullptr);
  EXPECT_EQ(after->draws, 1);
  EXPECT_EQ(button->draws, 1);
  // Unlike detach, remove_child releases at once. The earlier drain left first with the tree's
  // count alone, so it is gone before any further drain.
  EXPECT_EQ(probe::destroyed, 1);
  ui_release(root);
  EXPECT_EQ(probe::destroyed, 3);
}

// A throwaway child (its one count the pool's) taken out of the tree
// during its own draw, by itself or by a widget inside it: it lives to the
// drain, is freed there exactly once, and the retained sibling after it is
// still drawn.
TEST_F(widget_tree, throwaway_taken_out_during_its_own_draw_is_freed_once_at_the_drain) {
  struct row {
    const char* name;
    int freed;  // the throwaway and what it owns
    std::function<void(ui_widget* root, probe* throwaway)> setup;
  } rows[] = {
      {"clears its parent", 1,
       [](ui_widget* root, probe* t) { t->on_draw = [root] { ui_widget::clear_children(root); }; }},
      {"removes itself", 1,
       [](ui_widget* root, probe* t) { t->on_draw = [root, t] { ui_widget::remove_child(root, t); }; }},
      {"a panel detached by a button inside it", 2,
       [](ui_widget*, probe* panel) {
         // The button is retained by the panel and goes with it, so this row frees two probes. The
         // detach happens inside the button's draw, which runs inside the panel's, so both must
         // stay alive until those calls return.
         probe* button = probe::create();
         ui_widget::add_child(panel, button, ui_child_retain);
         button->on_draw = [panel] { ui_widget::detach(panel); };
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    probe::destroyed = 0;
    ui_widget* root = ui_widget::create();
    ui_retain(root);
    probe* t = probe::create();
    ui_widget::add_child(root, t, 0);
    probe* after = probe::create();
    r.setup(root, t);
    // Added after setup, so it follows the throwaway in the children and would be the one skipped
    // if the walk lost its place.
    ui_widget::add_child(root, after, ui_child_retain);
    ui_widget::update_and_draw(root, nullptr);
    // Stops the test on failure, since the lines below read t and would otherwise touch a freed
    // widget.
    ASSERT_EQ(probe::destroyed, 0) << "nothing goes before the drain";
    EXPECT_EQ(t->draws, 1);
    EXPECT_EQ(t->refcount, 1) << "the pool's count only";
    EXPECT_EQ(t->parent, nullptr);
    const auto& pool = ui_autorelease_pool();
    // A second entry would make the drain release the widget twice.
    EXPECT_EQ(std::count(pool.begin(), pool.end(), t), 1);
    const bool cleared = r.name == std::string("clears its parent");
    // Clearing the root also takes out the sibling before its turn, so it is not drawn. The pool
    // still holds it from its creation, so the drain frees it as well, which adds 1 to the
    // expected total below.
    EXPECT_EQ(after->draws, cleared ? 0 : 1);
    EXPECT_FALSE(has_child(root, t));
    ui_drain_autorelease_pool();
    EXPECT_EQ(probe::destroyed, r.freed + (cleared ? 1 : 0));
    ui_release(root);
  }
}

TEST_F(widget_tree, detached_widget_kept_by_someone_survives_the_drain) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* panel = probe::create();
  ui_widget::add_child(root, panel, ui_child_retain);
  ui_drain_autorelease_pool();
  ui_widget::detach(panel);
  // Has to come before the drain. Detaching left the pool with the only count; this makes it 2,
  // and the drain brings it back to 1.
  ui_retain(panel);  // a screen keeps it
  ui_drain_autorelease_pool();
  EXPECT_EQ(probe::destroyed, 0);
  EXPECT_EQ(panel->parent, nullptr);
  ui_widget::add_child(root, panel, ui_child_retain);
  // The tree took its own count when the panel was added again, so the test can give up its own.
  // Releasing first would have freed the panel before it was back in the tree.
  ui_release(panel);
  ui_release(root);
  EXPECT_EQ(probe::destroyed, 1);
}

// A widget is in the pool at most once: detaching one that is already
// there (made this frame, or detached before in this frame) adds no entry
// and no count, and the drain frees it once.
TEST_F(widget_tree, detach_of_a_widget_already_in_the_pool_adds_nothing) {
  struct row {
    const char* name;
    std::function<void(ui_widget* root, probe* w)> steps;
  } rows[] = {
      {"made this frame, a throwaway child",
       [](ui_widget* root, probe* w) {
         ui_widget::add_child(root, w, 0);
         ui_widget::detach(w);
       }},
      {"made this frame, a retained child",
       [](ui_widget* root, probe* w) {
         ui_widget::add_child(root, w, ui_child_retain);
         ui_widget::detach(w);
       }},
      {"from an earlier frame, detached twice",
       [](ui_widget* root, probe* w) {
         ui_widget::add_child(root, w, ui_child_retain);
         // Ends the creating frame: w leaves the pool and keeps the tree's count. The first detach
         // then passes that count to the pool, and the second finds the widget already there. The
         // root survives through the test's own count.
         ui_drain_autorelease_pool();
         ui_widget::detach(w);
         ui_widget::detach(w);
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    probe::destroyed = 0;
    ui_widget* root = ui_widget::create();
    ui_retain(root);
    probe* w = probe::create();
    r.steps(root, w);
    const auto& pool = ui_autorelease_pool();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), w), 1);
    // All three paths end with the pool's single count. In the retained row the count was 2, and
    // the detach gave up the tree's share.
    EXPECT_EQ(w->refcount, 1);
    EXPECT_FALSE(has_child(root, w));
    ui_drain_autorelease_pool();
    EXPECT_EQ(probe::destroyed, 1);
    ui_release(root);
  }
}

TEST_F(widget_tree, clear_children_and_destructor_release_by_the_child_rule) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  probe* fresh = probe::create();  // still owned by the pool as well
  ui_widget::add_child(root, fresh, ui_child_retain);
  probe* throwaway = probe::create();
  ui_widget::add_child(root, throwaway, 0);
  // The two children are treated differently: fresh goes from 2 counts to 1, while throwaway keeps
  // its 1 because the tree never took any. Releasing both alike would free throwaway here, with
  // its pool entry still waiting for the drain.
  ui_widget::clear_children(root);
  EXPECT_TRUE(root->children.empty());
  EXPECT_EQ(probe::destroyed, 0) << "the pool still holds both";
  ui_drain_autorelease_pool();
  EXPECT_EQ(probe::destroyed, 2);
  ui_release(root);
}

TEST_F(widget_tree, reset_position_clears_position_anchor_and_pivot) {
  ui_widget w;
  w.rect = {1, 2, 3, 4};
  w.anchor = {0.5f, 0.5f};
  w.pivot = {1, 1};
  ui_widget::reset_position(&w);
  EXPECT_EQ(w.rect.x, 0);
  EXPECT_EQ(w.rect.y, 0);
  // The size is kept; only the position part of the rectangle is cleared.
  EXPECT_EQ(w.rect.w, 3);
  EXPECT_EQ(w.anchor.x, 0);
  EXPECT_EQ(w.pivot.y, 0);
}

}  // namespace
