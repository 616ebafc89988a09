// The slot buttons: the save header read from a byte fixture and the texts
// it gives, the empty slot, the count rules and pictures of item slots, the
// familiar words by language, the highlight colours, the dimmed unusable
// item; the fixture glow picture holding the slot pictures; and a slot list
// drawn on a real OpenGL ES context against its golden picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "klvr/base_dir.h"
#include "support/gl_screen.h"
#include "text/fonts.h"
#include "ui/fake_text_services.h"
#include "ui/fixture_sprites.h"
#include "ui/gl.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/ui_frame_fixture.h"
#include "ui/ui_host.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/game_services.h"
#include "ui/widgets/slot_buttons.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// What the tests hand the slot buttons as model records.
struct test_entry {
  // Handed to the buttons through as_entry() as an opaque model_entry and turned back into this
  // type by read_entry(), so the layout is private to the tests.
  std::string name;
  u8 icon;
  // Chooses the picture range and the count rule: kind 0 with icon 5 shows sprite 175 + 5 = 180,
  // kind 1 with icon 27 shows 349 + 27 = 376, kind 2 starts at 138, and kind 7 uses the icon
  // number itself as the sprite.
  i32 kind;
  u8 count;
};
struct test_familiar {
  u8 kind;
  i32 level, experience;
};

// Read through the host's get_language each time it is called, so a test can switch language by
// assignment. 1 is English and 0 Japanese; SetUp() puts it back to 1.
i32 language = 1;

// An id outside the table gives "?", so a button asking for an unexpected text fails the
// comparison visibly instead of showing an empty string.
const char* english(u32 id) {
  switch (id) {
    case 49: return "EXP";
    case 51: return "GOLD";
    case 54: return "TIME";
    case 95: return "Lvl";
    case 101: return "Fairy";
    case 117: return "Name";
    case 118: return "Place";
    default: return "?";
  }
}
// Accepts 0 to 79. Outside that range it both clears `out` and returns false, which is what the
// "Place: " rows below depend on.
bool places(i32 n, std::string& out) {
  out = n >= 0 && n < 80 ? "Place " + std::to_string(n) : "";
  return n >= 0 && n < 80;
}
// A null entry yields default fields; otherwise the pointer must have come from as_entry(), since
// it is cast straight back to test_entry.
void read_entry(const model_entry* e, ui_entry_fields* out) {
  const auto* t = reinterpret_cast<const test_entry*>(e);
  *out = t ? ui_entry_fields{t->name, t->icon, t->kind, t->count} : ui_entry_fields{};
}
// Unlike read_entry() this has no null case: the familiar pointer is dereferenced at once.
void read_familiar(const model_familiar* f, ui_familiar_fields* out) {
  const auto* t = reinterpret_cast<const test_familiar*>(f);
  *out = {t->kind, t->level, t->experience};
}
// Passes the address on without copying, so the test_entry has to outlive any later read through
// the button's `entry`.
const model_entry* as_entry(const test_entry& e) { return reinterpret_cast<const model_entry*>(&e); }

// A save header as the card unit reads it from a save block.
save_slot_header save_header(const char* name) {
  // Fields other than the name keep the header's own defaults. save_slot_button_shows_the_header
  // relies on this when it expects "GOLD: 0" and "TIME: 0:00:00" without setting them.
  save_slot_header h;
  h.name = name;
  return h;
}

class slots : public widgets {
 protected:
  // Runs for each test. The base class comes first because it hands the GUI context to the
  // buttons, and the pointer is parked last so that a test starts with nothing hovered.
  void SetUp() override {
    widgets::SetUp();
    fake_text_services::install();
    ui_game_services g{};
    g.ui_text = english;
    g.get_shell_text = places;
    g.read_entry = read_entry;
    g.read_familiar = read_familiar;
    ui_set_game_services(&g);
    ui_host host{};
    host.get_language = [] { return language; };
    ui_set_host(&host);
    language = 1;
    away();
  }
  // The base class drains the autorelease pool first, so widgets freed there still find the text
  // services, game services and host installed. Clearing those afterwards keeps them from leaking
  // into the next test.
  void TearDown() override {
    widgets::TearDown();
    ui_set_text_services(nullptr);
    ui_set_game_services(nullptr);
    ui_set_host(nullptr);
  }
  // Only moves the pointer; the button reacts at the next gui.frame().
  void away() { gui.input(1000, 500, false); }
  // Aims at the centre computed from the size alone, so it works for a widget standing at the
  // origin, as the buttons here do.
  void over(const ui_widget* w) { gui.input(w->rect.w / 2, w->rect.h / 2, false); }
  // A member, so the sprites exist before SetUp() and until after TearDown(), covering the whole
  // life of the widgets that point at them.
  fixture_sprites sprites;
};

// Looks at direct children only and keeps their order, so comparing the result checks both which
// labels exist and how they are arranged. The glow and the pictures on it are passed over.
std::vector<std::string> texts_of(const ui_widget* content) {
  std::vector<std::string> out;
  for (const ui_widget* c : content->children)
    if (c->kind == ui_kind_label) out.push_back(static_cast<const ui_label_widget*>(c)->text);
  return out;
}

TEST_F(slots, save_texts_of_a_header) {
  save_slot_header h = save_header("tavrel");
  h.level = 27;
  // A negative amount keeps its sign in the text.
  h.gold = -5;
  h.hours = 12;
  h.minutes = 3;
  h.seconds = 59;
  // Differs from `place` on purpose of the check: the expected "Place 5" can only come from
  // `place`, as the area appears in none of the texts.
  h.area = 7;
  h.place = 5;
  // 942 rooms count as 100 percent, so 471 gives 50.0%.
  h.rooms = 942;
  const save_slot_texts t = save_slot_texts_of(h);
  EXPECT_EQ(t.name, "Name: TAVREL");
  EXPECT_EQ(t.place, "Place: Place 5");
  EXPECT_EQ(t.level, "Lvl: 27");
  EXPECT_EQ(t.gold, "GOLD: -5");
  EXPECT_EQ(t.time, "TIME: 12:03:59");
  EXPECT_EQ(t.completion, "100.0%");
}

// Rooms are read as unsigned: 65535 / 942 is about 69.570, hence "6957.0%", where a signed 16-bit
// reading would be -1 and give "-0.1%". Places -1 and 80 lie just outside the accepted range and
// leave the bare prefix. Upper-casing touches the ASCII letters and passes bytes such as 0xE9
// through unchanged.
TEST_F(slots, save_texts_edge_cases) {
  const struct {
    const char* name;
    std::function<void(save_slot_header&)> fill;
    // A pointer to member, so that a row checks one text and says nothing about the others.
    std::string save_slot_texts::*field;
    std::string want;
  } rows[] = {
      {"471 rooms", [](save_slot_header& h) { h.rooms = 471; }, &save_slot_texts::completion, "50.0%"},
      {"no rooms", [](save_slot_header& h) { h.rooms = 0; }, &save_slot_texts::completion, "0.0%"},
      {"rooms above 32767", [](save_slot_header& h) { h.rooms = 0xFFFF; }, &save_slot_texts::completion,
       "6957.0%"},
      {"negative place is unknown", [](save_slot_header& h) { h.place = -1; }, &save_slot_texts::place,
       "Place: "},
      {"place past the list", [](save_slot_header& h) { h.place = 80; }, &save_slot_texts::place, "Place: "},
      {"place 0", [](save_slot_header& h) { h.place = 0; }, &save_slot_texts::place, "Place: Place 0"},
      {"twelve letters", [](save_slot_header& h) { h.name = "abcdefghijkl"; }, &save_slot_texts::name,
       "Name: ABCDEFGHIJKL"},
      {"bytes above 127 stay as they are", [](save_slot_header& h) { h.name = "a\xE9\xFF"; },
       &save_slot_texts::name, "Name: A\xE9\xFF"},
      {"time pads minutes and seconds",
       [](save_slot_header& h) {
         // Hours are not padded while minutes and seconds take two digits: 0, 5, 7 becomes
         // "0:05:07".
         h.hours = 0;
         h.minutes = 5;
         h.seconds = 7;
       },
       &save_slot_texts::time, "TIME: 0:05:07"},
  };
  for (const auto& r : rows) {
    // A fresh header for each row, so what one `fill` sets cannot carry over to the next.
    save_slot_header h = save_header("x");
    r.fill(h);
    EXPECT_EQ(save_slot_texts_of(h).*r.field, r.want) << r.name;
  }
}

TEST_F(slots, save_slot_button_shows_the_header) {
  save_slot_header h = save_header("tavrel");
  h.level = 9;
  h.area = 3;
  h.place = 2;
  h.rooms = 471;
  ui_save_slot_btn_widget* b = ui_save_slot_btn_widget::create(&h);
  EXPECT_FLOAT_EQ(b->rect.w, b->background->rect.w);
  // A new button carries no slot number yet; -1 marks that.
  EXPECT_EQ(b->slot_index, -1);
  // Asserted rather than expected, because the lines below dereference it.
  ASSERT_NE(b->name_label, nullptr);
  EXPECT_EQ(b->name_label->text, "Name: TAVREL");
  EXPECT_EQ(b->place_label->text, "Place: Place 2");
  EXPECT_FLOAT_EQ(b->name_label->font_size, 75);
  const ui_widget* content = b->name_label->parent;
  // The label order is part of the check: name, place, level, gold, time, completion.
  EXPECT_EQ(texts_of(content), (std::vector<std::string>{"Name: TAVREL", "Place: Place 2", "Lvl: 9",
                                                         "GOLD: 0", "TIME: 0:00:00", "50.0%"}));
  // The area picture sits on the glow: sprite 90 + area, 80 high.
  const ui_widget* glow = content->children[0];
  ASSERT_EQ(glow->children.size(), 1u);
  const auto* icon = static_cast<const ui_image_widget*>(glow->children[0]);
  EXPECT_EQ(icon->image, ui_get_sprite(93));
  // `rect` holds the unscaled size, so the drawn height is rect.h times scale, whatever the size
  // of the fixture picture.
  EXPECT_FLOAT_EQ(icon->rect.h * icon->scale, 80);
  EXPECT_FLOAT_EQ(glow->rect.h * glow->scale, 180);
}

TEST_F(slots, save_area_outside_the_atlas_shows_no_picture) {
  // -1 and 16 are the neighbours of the accepted range on either side. The glow must still be
  // there as child 0, only without a picture on it.
  for (i32 area : {-1, 16, 1000}) {
    save_slot_header h = save_header("a");
    h.area = area;
    // Not retained, as no frame is drawn; the pool drained in TearDown() disposes of it.
    ui_save_slot_btn_widget* b = ui_save_slot_btn_widget::create(&h);
    EXPECT_TRUE(b->name_label->parent->children[0]->children.empty()) << area;
  }
}

TEST_F(slots, empty_save_slot_is_a_frame_that_still_lights_up) {
  // A null header means an empty slot: no labels are built, so name_label stays null and code
  // using it has to check.
  ui_save_slot_btn_widget* b = ui_save_slot_btn_widget::create(nullptr);
  EXPECT_EQ(b->name_label, nullptr);
  ASSERT_NE(b->select_box, nullptr);
  // Held by the test across the frames and given back with ui_release() at the end.
  ui_retain(b);
  gui.frame(b);
  EXPECT_FALSE(b->select_box->visible);
  over(b);
  // Visibility of the box is settled while a frame runs, so moving the pointer alone would change
  // nothing yet.
  gui.frame(b);
  EXPECT_TRUE(b->select_box->visible);
  // Green at 255 tells the white hover box from the red one of a selected slot, where it is 0.
  EXPECT_EQ(b->select_box->color.g, 255);
  ui_release(b);
}

TEST_F(slots, item_pictures_and_count_rules) {
  const struct {
    const char* name;
    i32 kind;
    u8 icon, count;
    // Whether the caller asks for a count. Asking is not enough: a count of 0, weapon icon 0 and
    // armour icons 26, 48 and 57 suppress it, while relic icon 0 does not.
    bool show;
    sprite_id picture;
    const char* count_text;  // null: none shown
  } rows[] = {
      {"weapon 5 x3", 0, 5, 3, true, 180, "x3"},
      {"weapon 5, count not asked", 0, 5, 3, false, 180, nullptr},
      {"empty hand", 0, 0, 3, true, 175, nullptr},
      {"weapon count 0", 0, 5, 0, true, 180, nullptr},
      {"armour 26 is nothing worn", 1, 26, 3, true, 375, nullptr},
      {"armour 0, 48, 57 too", 1, 48, 3, true, 397, nullptr},
      {"armour 57", 1, 57, 3, true, 406, nullptr},
      {"armour 27 x2", 1, 27, 2, true, 376, "x2"},
      {"relic 0 counts as asked", 2, 0, 1, true, 138, "x1"},
      {"other kind: sprite = icon", 7, 13, 4, true, 13, "x4"},
  };
  for (const auto& r : rows) {
    const test_entry e{"Thing", r.icon, r.kind, r.count};
    ui_item_slot_btn_widget* b = ui_item_slot_btn_widget::create(as_entry(e), r.show);
    const ui_widget* glow = b->content->children[0];
    // Must hold before the cast below reads child 0 of the glow.
    ASSERT_EQ(glow->children.size(), 1u) << r.name;
    const auto* pic = static_cast<const ui_image_widget*>(glow->children[0]);
    EXPECT_EQ(pic->image, ui_get_sprite(r.picture)) << r.name;
    EXPECT_FLOAT_EQ(pic->rect.h * pic->scale, 150) << r.name;
    // The name is always expected first, with the count label following when there is one;
    // comparing whole lists also catches a count that should be absent.
    std::vector<std::string> want = {"Thing"};
    if (r.count_text) want.push_back(r.count_text);
    EXPECT_EQ(texts_of(b->content), want) << r.name;
  }
}

TEST_F(slots, set_item_replaces_the_content) {
  const test_entry a{"Sword", 5, 0, 2}, c{"Cape", 30, 1, 1};
  ui_item_slot_btn_widget* b = ui_item_slot_btn_widget::create(as_entry(a), true);
  // The second entry is set without a count, so a leftover "x2" or "Sword" label from the first
  // would show up in the comparison.
  b->set_item(as_entry(c), false);
  EXPECT_EQ(texts_of(b->content), (std::vector<std::string>{"Cape"}));
  EXPECT_EQ(b->entry, as_entry(c));
  // name_label has to point at the new label, not at the one removed with the old content.
  EXPECT_EQ(b->name_label->text, "Cape");
  // The glow and the name label, nothing else.
  EXPECT_EQ(b->content->children.size(), 2u);
}

TEST_F(slots, highlight_colours) {
  const struct {
    const char* name;
    bool selected, hovered;
    bool shown;
    u8 green, fill_alpha;
    // Tells the last two rows apart: both have a red box with fill alpha 60, and only the flags (3
    // or 0) decide whether the fill takes the red too or stays white.
    u32 fill_flags;
  } rows[] = {
      {"idle", false, false, false, 0, 0, 0},
      {"hovered", false, true, true, 255, 20, 0},
      {"selected", true, false, true, 0, 60, 3},
      {"selected and hovered: red box, white fill", true, true, true, 0, 60, 0},
  };
  for (const auto& r : rows) {
    const test_entry e{"Ring", 70, 1, 1};
    ui_item_slot_btn_widget* b = ui_item_slot_btn_widget::create(as_entry(e), true);
    b->selected = r.selected ? 1 : 0;
    ui_retain(b);
    // The pointer is placed in both cases, because the GUI context is shared by the rows and would
    // otherwise keep the position of the row before.
    if (r.hovered)
      over(b);
    else
      away();
    gui.frame(b);
    ui_select_box_white_widget* box = b->select_box;
    EXPECT_EQ(box->visible != 0, r.shown) << r.name;
    // The colours are compared only while the box is shown; the zeros in the idle row are
    // placeholders.
    if (r.shown) {
      EXPECT_EQ(box->color.r, 255) << r.name;
      EXPECT_EQ(box->color.g, r.green) << r.name;
      EXPECT_EQ(box->color.b, r.green) << r.name;
      EXPECT_EQ(box->fill_rect->color.a, r.fill_alpha) << r.name;
      EXPECT_EQ(box->content_layer.color_flags, r.fill_flags) << r.name;
    }
    ui_release(b);
  }
}

TEST_F(slots, unusable_item_is_dimmed_but_enabled) {
  const test_entry e{"Potion", 3, 0, 1};
  ui_item_slot_btn_widget* b = ui_item_slot_btn_widget::create(as_entry(e), true);
  // Affects the look alone: `enabled` stays true, so the button is not switched off.
  b->usable = 0;
  ui_retain(b);
  gui.frame(b);
  EXPECT_EQ(b->color.a, b->disabled_color.a);
  EXPECT_EQ(b->effective_color.a, b->disabled_color.a);
  EXPECT_TRUE(b->enabled);
  b->usable = 1;
  // The colour is worked out anew in each frame, so the change of `usable` needs one more frame to
  // show.
  gui.frame(b);
  EXPECT_EQ(b->effective_color.a, 255);
  ui_release(b);
}

TEST_F(slots, relic_marker_follows_its_flag) {
  const test_entry e{"Bat card", 18, 2, 1};
  ui_relic_slot_btn_widget* b = ui_relic_slot_btn_widget::create(as_entry(e));
  EXPECT_FLOAT_EQ(b->rect.w, b->background->rect.w);
  // Exists from creation and is shown or hidden by marker_shown, which the button applies when a
  // frame is drawn.
  ASSERT_NE(b->marker, nullptr);
  EXPECT_EQ(b->marker->image, ui_get_sprite(23));
  EXPECT_EQ(texts_of(b->content), (std::vector<std::string>{"Bat card"}));  // no count
  ui_retain(b);
  gui.frame(b);
  EXPECT_FALSE(b->marker->visible);
  b->marker_shown = 1;
  gui.frame(b);
  EXPECT_TRUE(b->marker->visible);
  ui_release(b);
}

// The Japanese words replace the ui_text ones for kinds 5 and 6 only when the language is 0; kind
// 4 keeps the ui_text words even then.
TEST_F(slots, familiar_words_by_language) {
  const struct {
    const char* name;
    i32 language;
    u8 kind;
    const char *level, *experience;
  } rows[] = {
      {"kind 5 in English", 1, 5, "Lvl: 12", "EXP: 3400"},
      {"kind 5 in Japanese", 0, 5, "\xE3\x82\x8C\xE3\x81\xB9\xE3\x82\x8B: 12",
       "\xE3\x81\x91\xE3\x81\x84\xE3\x81\x91\xE3\x82\x93\xE3\x81\xA1: 3400"},
      {"kind 6 in Japanese", 0, 6, "\xE3\x82\x8C\xE3\x81\xB9\xE3\x82\x8B: 12",
       "\xE3\x81\x91\xE3\x81\x84\xE3\x81\x91\xE3\x82\x93\xE3\x81\xA1: 3400"},
      {"kind 4 in Japanese", 0, 4, "Lvl: 12", "EXP: 3400"},
  };
  for (const auto& r : rows) {
    language = r.language;
    const test_familiar f{r.kind, 12, 3400};
    ui_familiar_slot_btn_widget* b =
        ui_familiar_slot_btn_widget::create(reinterpret_cast<const model_familiar*>(&f));
    EXPECT_EQ(b->level_label->text, r.level) << r.name;
    EXPECT_EQ(b->experience_label->text, r.experience) << r.name;
    const ui_widget* glow = b->name_label->parent->children[0];
    ASSERT_EQ(glow->children.size(), 1u);
    // Familiar pictures start at sprite 168, so kind 5 shows 173.
    EXPECT_EQ(static_cast<const ui_image_widget*>(glow->children[0])->image, ui_get_sprite(168 + r.kind));
  }
  // The last row left it at 0; the checks below are made in English.
  language = 1;
  // A kind past the seven familiars: no picture and no name.
  const test_familiar stray{7, 1, 0};
  ui_familiar_slot_btn_widget* s =
      ui_familiar_slot_btn_widget::create(reinterpret_cast<const model_familiar*>(&stray));
  EXPECT_TRUE(s->name_label->text.empty());
  EXPECT_TRUE(s->name_label->parent->children[0]->children.empty());
  // Kind 5 takes its name from ui_text id 101, which the table above gives as "Fairy".
  const test_familiar fairy{5, 1, 0};
  EXPECT_EQ(
      ui_familiar_slot_btn_widget::create(reinterpret_cast<const model_familiar*>(&fairy))->name_label->text,
      "Fairy");
}

TEST_F(frame_pictures, slot_glow_holds_the_slot_pictures) {
  // The slot buttons scale the glow to the slot's content height and
  // their pictures to 150 (items, relics) and 80 (areas) glow units, or
  // to the glow's height (familiars); every picture must fit the glow.
  const ui_texture* glow = ui_get_sprite(26);
  ASSERT_NE(glow, nullptr);
  EXPECT_GE(glow->region.h, 150.0f);
  // One picture from each range the slot buttons use: area, relic, familiar, weapon and armour.
  for (sprite_id id : {90, 138, 168, 175, 349}) {
    const ui_texture* p = ui_get_sprite(id);
    ASSERT_NE(p, nullptr);
    // Mirrors the scaling in the buttons: familiars fill the glow's height, areas get 80, the rest
    // 150.
    const f32 shown_h = id == 168 ? glow->region.h : id == 90 ? 80.0f : 150.0f;
    // Scaling to a height keeps the proportions, so a 200 by 100 picture shown 150 high would be
    // 200 * 150 / 100 = 300 wide.
    EXPECT_LE(p->region.w * shown_h / p->region.h, glow->region.w) << id << " is wider than the glow";
  }
}

// A save-slot list drawn by the real UI frame and renderer on Mesa's
// OpenGL ES (SDL's offscreen driver) with the fixture fonts and sprites:
// a selected save, an empty slot and a second save, stacked in a column.
// Read back and compared with tests/golden/save_slot_list.png (a small
// tolerance per channel); KLVR_REGEN_GOLDEN=1 rewrites the golden file.

namespace list_golden {

constexpr int screen_w = 360, screen_h = 300;

// Hides the function of the same name outside this namespace. Unknown ids give an empty text here,
// so they would leave a gap in the picture.
const char* english(u32 id) {
  switch (id) {
    case 51: return "GOLD";
    case 54: return "TIME";
    case 95: return "Lvl";
    case 117: return "Name";
    case 118: return "Place";
    default: return "";
  }
}
bool places(i32 n, std::string& out) {
  static const char* const names[] = {"Entrance", "Chapel", "Library"};
  if (n < 0 || n > 2) return false;
  out = names[n];
  return true;
}

// The time is the same for both saves and reads 3:07:42.
save_slot_header save_with(const char* name, i32 level, i32 gold, i32 area, i16 place, u16 rooms) {
  save_slot_header h = save_header(name);
  h.level = level;
  h.gold = gold;
  h.hours = 3;
  h.minutes = 7;
  h.seconds = 42;
  h.area = area;
  h.place = place;
  h.rooms = rooms;
  return h;
}

// At namespace scope because the screen handler, which takes no arguments of the test's, needs
// their addresses when the screen is entered. This one shows Chapel, 50.0% and area sprite 92; the
// second Library, 100.0% and sprite 99.
const save_slot_header first_save = save_with("tavrel", 27, 15230, 2, 1, 471);
const save_slot_header second_save = save_with("mira", 3, 90, 9, 2, 942);

void slot_list_screen(screen_event* ev) {
  // The window is built once, on entry; other events leave `ev` untouched.
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("slot_list");
  win->screen_id = 0;
  win->color = {0, 0, 0, 255};
  win->rect = {0, 0, screen_w, screen_h};
  ui_layout_space_widget* space = ui_layout_space_widget::create();
  space->color_flags = 0;
  space->rect = win->rect;
  ui_widget::add_child(win, space, ui_child_retain);
  ui_col_container_widget* column = ui_col_container_widget::create({20, 20, 0, 0, 24}, 0);
  // Three slots with glows 180 high need at least 540, more than the 300 of the screen; at 0.4 the
  // glows take 3 * 72 = 216 and leave room for frames and gaps.
  column->scale = 0.4f;
  ui_save_slot_btn_widget* a = ui_save_slot_btn_widget::create(&first_save);
  a->selected = 1;
  column->add(a, {}, 9);
  column->add(ui_save_slot_btn_widget::create(nullptr), {}, 9);
  column->add(ui_save_slot_btn_widget::create(&second_save), {}, 9);
  ui_widget::add_child(space, column, ui_child_retain);
  win->on_frame = [] {};
  ev->window = win;
}

TEST(save_slot_golden, list_matches_the_golden_image) {
  static gl_test_window gl;
  gl.open("save_slot_golden", screen_w, screen_h);
  // Comes before ui_init(), so leaving the test here leaves nothing to shut down.
  NEED_OR_SKIP(gl.use(), "no OpenGL ES context: " << SDL_GetError());

  ui_init(gl.window);
  set_base_dir(KLVR_BINARY_DIR "/fixture-data/");
  load_fonts();
  // Services and screen handler are in place before ui_start(), since entering screen 0 builds the
  // buttons, which ask for their texts at once.
  ui_game_services g{};
  g.ui_text = english;
  g.get_shell_text = places;
  ui_set_game_services(&g);
  ui_set_screen_handler(0, slot_list_screen);
  ui_start(gl.window);
  // The pointer stays off the list: nothing is hovered.
  const std::vector<u8> top = draw_ui_frames(2, screen_w, screen_h);
  // The UI goes first, while the services, fonts and sprites its widgets use still exist; the
  // shared state is then reset for the tests that follow.
  ui_shutdown();
  ui_set_screen_handler(0, nullptr);
  ui_set_game_services(nullptr);
  free_fonts();
  ui_sprites_reset();
  texture_cache_clear();
  set_base_dir("");

  // Works on the pixels already copied into `top`, so it can run after everything is torn down.
  expect_golden_screen("save_slot_list.png", top, screen_w, screen_h);
}

}  // namespace list_golden

}  // namespace
