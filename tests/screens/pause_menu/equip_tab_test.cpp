// The Equip tab of the pause menu on the fixture game: the slot grid, the
// chooser with its list, preview, comparison rows, Equip and Cancel, the
// rules that keep entries out, the filter panel, and the pad actions of
// pages 8 and 9. The fixture's items: 12 Short Sword (attack 10) and 13
// Long Sword (14), swords; 41 Dagger (4), a throwing sword; 50 Claymore
// (25) and 60 Zweihander (30), two-handed. Its equipment: 5 Leather Armor
// (defence 6), 6 Chain Mail (9) and 25 Odd Robe (3) for the body, 30 Cap
// and 31 Helm for the head, 60 Ring (STR +2) and 61 Gauntlet (STR -1) as
// accessories. The game's attribute routine: attack = STR + bonus + the
// hand's item attack, DEF = CON + the equipment's defence, STR 20, CON 15.
#include <algorithm>
#include <string>
#include <vector>

#include "screens/pause_fixture.h"
#include "screens/pause_menu/equip_tab.h"
#include "screens/pause_menu/familiars_tab.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/screen_fixture.h"
#include "ui/widgets/containers.h"

namespace {

enum : i32 { head = 0, body, cloak, right_hand, left_hand, other_1, other_2 };
constexpr i32 empty_hand = 0, short_sword = 12, long_sword = 13, dagger = 41, claymore = 50, zweihander = 60;
constexpr i32 leather = 5, chain_mail = 6, odd_robe = 25, ring = 60, gauntlet = 61;

// The filter panel's cells.
enum : i32 { all = 0, fists = 2, short_swords = 3, clubs = 4, swords = 5, two_handed = 7, throwing = 11 };

class equip_tab : public pause_fixture {
 protected:
  // What the golden pictures show: a short sword in the right hand, leather
  // armour and a ring worn, and three weapons to choose from.
  static void dress_for_pictures() {
    hold(short_sword, empty_hand);
    wear(body, leather);
    wear(3, ring);
    own_item(long_sword, 2);
    own_item(claymore, 1);
    own_item(dagger, 3);
  }
  // The fixture's start, with the entries for nothing worn of each
  // slot's own category (head 26, body 0).
  bool start(i32 language = en, i32 pad = 0) {
    if (!pause_fixture::start(language, pad)) return false;
    wear(head, 26);
    wear(body, 0);
    return true;
  }
  // The guest's attributes as the game computes them for what is worn
  // now, then the menu on the Equip tab.
  void open_equip() {
    game_state_model& m = model();
    const i32 right = record_word(record::hands);
    preview_equip(m, m.items[std::clamp(right, 0, model_item_count - 1)], 0);
    ASSERT_TRUE(open_pause());
    menu_runner_action(ui_action_page_right);
    menu_runner_frames(2);
    ASSERT_EQ(pause_shared.current_page, pause_page_equip);
  }
  // A tap on the slot button, or with a controller the focus put on it
  // and confirm.
  static void open_chooser(i32 button) {
    if (menu_joystick_mode()) {
      pause_shared.page_focus[pause_page_equip] = pause_shared.equip_slot_buttons[button];
      menu_runner_action(ui_action_confirm);
      menu_runner_frames(2);
    } else {
      tap_widget(pause_shared.equip_slot_buttons[button]);
    }
    ASSERT_TRUE(pause_page_visible(pause_page_chooser));
  }
  // The list button of entry id `id` (null when not listed).
  static ui_item_slot_btn_widget* listed(i32 id) {
    for (ui_item_slot_btn_widget* b : pause_equip().list_buttons)
      if (b->entry && b->entry->id == id) return b;
    return nullptr;
  }
  static std::vector<i32> listed_ids() {
    std::vector<i32> ids;
    for (ui_item_slot_btn_widget* b : pause_equip().list_buttons) ids.push_back(b->entry ? b->entry->id : -1);
    return ids;
  }
  // A tap on a list entry: its bounds are relative to the scrolling
  // group's panel.
  static void tap_entry(i32 id) {
    ui_item_slot_btn_widget* b = listed(id);
    ASSERT_NE(b, nullptr) << "entry " << id << " not listed";
    const ui_main_scroll_group_widget* g = pause_equip().list_group;
    const f32 x = g->bounds.x + b->bounds.x + b->bounds.w / 2;
    const f32 y = g->bounds.y + b->bounds.y - static_cast<f32>(g->scroll_pos()) + b->bounds.h / 2;
    menu_runner_tap(static_cast<i32>(x), static_cast<i32>(y));
    menu_runner_frames(3);
  }
  static i32 shown_id(i32 button) {
    const model_entry* e = pause_shared.equip_slot_buttons[button]->entry;
    return e ? e->id : -1;
  }
  // A comparison row: the current value's text, and the arrow (null
  // without one) with the new value's text.
  struct compare_row {
    std::string value;
    ui_image_widget* arrow = nullptr;
    std::string now;
  };
  static compare_row compare(i32 row) {
    compare_row out;
    const ui_widget* block = pause_equip().compare_block;
    if (!block || block->children.size() != 14) return out;
    const auto* value = static_cast<const ui_label_widget*>(block->children[2 * row + 1]);
    out.value = value->text;
    if (!value->children.empty()) {
      out.arrow = static_cast<ui_image_widget*>(value->children[0]);
      if (!out.arrow->children.empty())
        out.now = static_cast<const ui_label_widget*>(out.arrow->children[0])->text;
    }
    return out;
  }
  static i32 arrows() {
    i32 n = 0;
    for (i32 r = 0; r < 7; ++r) n += compare(r).arrow ? 1 : 0;
    return n;
  }
  // The Equip page's attribute value texts, STR to DEF.
  static std::vector<std::string> stats_values() {
    std::vector<std::string> out;
    const auto* block = static_cast<const ui_multi_col_container_widget*>(pause_equip().stats_block);
    if (!block) return out;
    for (const ui_widget* w : block->columns[1]->children)
      out.push_back(static_cast<const ui_label_widget*>(w)->text);
    return out;
  }
  static std::vector<i32> ticked() {
    std::vector<i32> out;
    const auto& boxes = pause_equip().filter_boxes;
    for (i32 i = 0; i < equip_filter_cell_count; ++i)
      if (boxes[i] && boxes[i]->checked) out.push_back(i);
    return out;
  }
  static void click(ui_btn_widget* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->on_click);
    b->on_click();
    menu_runner_frames(1);
  }
};

TEST_F(equip_tab, TheSlotsShowWhatIsWornAndTheAttributes) {
  START_PAUSE_OR_SKIP(en);
  hold(short_sword, empty_hand);
  wear(body, leather);
  wear(3, ring);
  open_equip();
  const i32 want[equip_slot_count] = {26, leather, 48, short_sword, empty_hand, ring, 57};
  for (i32 b = 0; b < equip_slot_count; ++b) EXPECT_EQ(shown_id(b), want[b]) << "button " << b;
  // STR 20 with the ring's 2, ATT R 20 + 2 + 10, ATT L 22, DEF 15 + 6.
  EXPECT_EQ(stats_values(), (std::vector<std::string>{"20+2", "15", "12", "9", "32", "22", "21"}));
  EXPECT_EQ(pause_shared.page_focus[pause_page_equip], pause_shared.equip_slot_buttons[head]);
}

TEST_F(equip_tab, TheChooserOfAHeldItemListsTheEmptyHandFirstAndHighlightsTheHeldOne) {
  START_PAUSE_OR_SKIP(en);
  hold(short_sword, empty_hand);
  own_item(long_sword, 2);
  own_item(claymore, 1);
  own_item(dagger, 0);
  open_equip();
  open_chooser(right_hand);
  EXPECT_EQ(listed_ids(), (std::vector<i32>{empty_hand, short_sword, long_sword, claymore}));
  ASSERT_NE(listed(short_sword), nullptr);
  EXPECT_EQ(pause_shared.equip_list_selection, listed(short_sword));
  EXPECT_TRUE(listed(short_sword)->selected);
  EXPECT_EQ(pause_shared.page_focus[pause_page_chooser], listed(short_sword));
  EXPECT_EQ(pause_input_page_id(), pause_page_chooser);
  EXPECT_EQ(pause_shared.equip_slot_buttons[head]->hit_test, 0) << "the Equip page takes no touches";
  EXPECT_EQ(pause_tab_button(pause_tab_status)->hit_test, 0) << "nor does the tab bar";
  // The held sword is back in the inventory while the chooser is open.
  EXPECT_EQ(record_word(record::hands), 0);
  EXPECT_EQ(model().items[short_sword].count, 1);
  EXPECT_EQ(pause_equip().preview_text->text, "A short blade.");
  EXPECT_EQ(arrows(), 0);
  EXPECT_NE(pause_shared.equip_filter_button, nullptr);
  EXPECT_EQ(sounds().back(), 1);
}

TEST_F(equip_tab, AnArmourChooserListsItsCategoryFromTheNothingEntry) {
  START_PAUSE_OR_SKIP(en);
  wear(body, leather);
  own_equipment(chain_mail, 1);
  own_equipment(odd_robe, 1);
  own_equipment(31, 1);  // a helm: another category
  open_equip();
  open_chooser(body);
  EXPECT_EQ(listed_ids(), (std::vector<i32>{0, leather, chain_mail, odd_robe}));
  EXPECT_EQ(pause_shared.equip_list_selection, listed(leather));
  EXPECT_EQ(pause_shared.equip_filter_button, nullptr);
}

// An entry whose picture number lies past the sprite table has no picture:
// its preview shows none, at scale 1, beside its description.
TEST_F(equip_tab, APreviewWithoutAPictureShowsNone) {
  START_PAUSE_OR_SKIP(en);
  wear(body, leather);
  own_equipment(leather, 1);
  open_equip();
  model_entry& e = model().equipment[leather];
  const u8 id = e.id;
  e.id = 100;  // armour picture 100: past the table's last sprite
  open_chooser(body);
  e.id = id;
  ASSERT_NE(listed(leather), nullptr);
  ASSERT_EQ(pause_shared.equip_list_selection, listed(leather));
  const ui_image_widget* icon = pause_equip().preview_icon;
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->image, nullptr);
  EXPECT_EQ(icon->image->region.w, 0);
  EXPECT_EQ(icon->image->region.h, 0);
  EXPECT_EQ(icon->scale, 1.0f);
  EXPECT_EQ(pause_equip().preview_text->text, e.description);
}

// Two-handed items take both hands; a one-handed one after them frees
// the other hand.
TEST_F(equip_tab, TwoHandedAndOneHandedItems) {
  START_PAUSE_OR_SKIP(en);
  hold(short_sword, dagger);
  own_item(claymore, 1);
  own_item(long_sword, 1);
  open_equip();
  struct step {
    const char* name;
    i32 button;
    i32 item;
    i32 right, left;  // shown on the hand buttons and held by the guest afterwards
  } steps[] = {
      {"claymore in the right hand", right_hand, claymore, claymore, claymore},
      {"long sword in the left hand", left_hand, long_sword, empty_hand, long_sword},
      {"claymore again, right", right_hand, claymore, claymore, claymore},
      {"short sword, right", right_hand, short_sword, short_sword, empty_hand},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    open_chooser(s.button);
    tap_entry(s.item);
    tap_entry(s.item);
    EXPECT_FALSE(pause_page_visible(pause_page_chooser));
    EXPECT_EQ(pause_input_page_id(), pause_page_equip);
    EXPECT_EQ(shown_id(right_hand), s.right);
    EXPECT_EQ(shown_id(left_hand), s.left);
    EXPECT_EQ(record_word(record::hands), s.right);
    EXPECT_EQ(record_word(record::hands + 4), s.left);
  }
  // Nothing was lost on the way: what is not held is in the inventory.
  EXPECT_EQ(model().items[claymore].count, 1);
  EXPECT_EQ(model().items[long_sword].count, 1);
  EXPECT_EQ(model().items[dagger].count, 1);
  EXPECT_EQ(model().items[short_sword].count, 0);
}

TEST_F(equip_tab, CancelAfterHighlightingOthersRestoresEverything) {
  struct row {
    const char* name;
    i32 button;
    std::vector<i32> highlights;
  } rows[] = {
      {"right hand", right_hand, {claymore, long_sword, empty_hand}},
      {"body", body, {chain_mail, 0, odd_robe}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    hold(short_sword, empty_hand);
    wear(body, leather);
    own_item(claymore, 1);
    own_item(long_sword, 1);
    own_equipment(chain_mail, 1);
    own_equipment(odd_robe, 1);
    open_equip();
    std::vector<i32> shown;
    for (i32 b = 0; b < equip_slot_count; ++b) shown.push_back(shown_id(b));
    const std::vector<std::string> stats = stats_values();
    open_chooser(r.button);
    for (i32 id : r.highlights) tap_entry(id);
    EXPECT_NE(arrows(), 0);
    tap_widget(pause_shared.equip_cancel_button);
    EXPECT_FALSE(pause_page_visible(pause_page_chooser));
    EXPECT_EQ(pause_input_page_id(), pause_page_equip);
    for (i32 b = 0; b < equip_slot_count; ++b) EXPECT_EQ(shown_id(b), shown[b]) << "button " << b;
    EXPECT_EQ(stats_values(), stats);
    EXPECT_EQ(record_word(record::hands), short_sword);
    EXPECT_EQ(record_word(record::hands + 4), empty_hand);
    EXPECT_EQ(record_word(record::armour + 4 * body), leather);
    EXPECT_EQ(record_word(record::attack_right), 30);
    EXPECT_EQ(record_word(record::defence), 21);
    EXPECT_EQ(model().items[short_sword].count, 0);
    EXPECT_EQ(model().equipment[leather].count, 0);
    EXPECT_EQ(model().items[claymore].count, 1);
    TearDown();
  }
}

// Entries the rules keep out are listed and previewed, but Equip is
// disabled and a second tap does nothing.
TEST_F(equip_tab, BlockedEntriesAreListedButNotEquippable) {
  const guest_addr state_other = 0x091CF38C, pose_other = 0x091E16AC, busy_other = 0x091CF3E0;
  struct row {
    const char* name;
    i32 button;
    i32 id;
    guest_addr address;  // a player-state word set first (0: none)
    u32 value;
    bool bytes;  // the word is a byte, else a half-word
    bool usable;
  } rows[] = {
      {"item 146", right_hand, 146, 0, 0, false, false},
      {"item 147", left_hand, 147, 0, 0, false, false},
      {"odd robe, plain state", body, odd_robe, 0, 0, false, true},
      {"odd robe, state bit 0x10", body, odd_robe, state_other, 0x10, true, false},
      {"odd robe, state bit 0x08 only", body, odd_robe, state_other, 0x08, true, true},
      {"odd robe, pose 25", body, odd_robe, pose_other, 25, false, false},
      {"odd robe, pose 12", body, odd_robe, pose_other, 12, false, false},
      {"odd robe, pose 13", body, odd_robe, pose_other, 13, false, true},
      {"odd robe, busy", body, odd_robe, busy_other, 1, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    own_item(146, 1);
    own_item(147, 1);
    own_equipment(odd_robe, 1);
    wear(body, leather);
    const guest_addr words[] = {state_other, pose_other, busy_other};
    guest_write8(words[0], 0);
    guest_write16(words[1], 0);
    guest_write16(words[2], 0);
    if (r.address) {
      if (r.bytes)
        guest_write8(r.address, static_cast<u8>(r.value));
      else
        guest_write16(r.address, static_cast<u16>(r.value));
    }
    open_equip();
    open_chooser(r.button);
    ui_item_slot_btn_widget* b = listed(r.id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->usable, r.usable ? 1 : 0);
    tap_entry(r.id);
    EXPECT_EQ(pause_shared.equip_list_selection, b);
    EXPECT_EQ(pause_equip().confirm->enabled, r.usable ? 1 : 0);
    tap_entry(r.id);
    EXPECT_EQ(pause_page_visible(pause_page_chooser), !r.usable);
    if (!r.usable) {
      tap_widget(pause_equip().confirm);
      EXPECT_TRUE(pause_page_visible(pause_page_chooser));
      tap_widget(pause_shared.equip_cancel_button);
    }
    const bool armour = r.button == body;
    const i32 worn = armour ? record_word(record::armour + 4 * body)
                            : record_word(record::hands + 4 * (r.button == left_hand ? 1 : 0));
    EXPECT_EQ(worn, r.usable ? r.id : (armour ? leather : empty_hand));
    guest_write8(words[0], 0);
    guest_write16(words[1], 0);
    guest_write16(words[2], 0);
    TearDown();
  }
}

// A worn entry that the rules keep out opens highlighted with Equip
// disabled; Cancel wears it again.
TEST_F(equip_tab, AWornBlockedEntryOpensWithEquipDisabled) {
  START_PAUSE_OR_SKIP(en);
  hold(146, empty_hand);
  open_equip();
  open_chooser(right_hand);
  ASSERT_NE(pause_shared.equip_list_selection, nullptr);
  EXPECT_EQ(pause_shared.equip_list_selection->entry->id, 146);
  EXPECT_EQ(pause_equip().confirm->enabled, 0);
  tap_widget(pause_equip().confirm);
  EXPECT_TRUE(pause_page_visible(pause_page_chooser));
  tap_widget(pause_shared.equip_cancel_button);
  EXPECT_EQ(record_word(record::hands), 146);
}

// In Japanese both attribute blocks stand 25 units further left.
TEST_F(equip_tab, TheAttributeBlocksByLanguage) {
  struct row {
    i32 language;
    f32 x;
  } rows[] = {{en, 0}, {ja, -25}, {de, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.language);
    START_PAUSE_OR_SKIP(r.language);
    open_equip();
    EXPECT_EQ(pause_equip().stats_block->rect.x, r.x);
    EXPECT_EQ(pause_equip().stats_block->rect.y, -45);
    EXPECT_EQ(pause_equip().compare_block->rect.x, r.x);
    EXPECT_EQ(pause_equip().compare_block->rect.y, -55);
    TearDown();
  }
}

// Hand item 126 and the familiar of relic 22 do not go together.
TEST_F(equip_tab, EquippingItem126PutsTheFamiliarOfRelic22Away) {
  struct row {
    const char* name;
    u8 relic_state;
    i32 item;
    u8 relic_after;
  } rows[] = {
      {"familiar out, item 126", relic_owned | relic_on, 126, relic_owned},
      {"familiar owned only, item 126", relic_owned, 126, relic_owned},
      {"familiar out, another item", relic_owned | relic_on, long_sword, relic_owned | relic_on},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    own_item(126, 1);
    own_item(long_sword, 1);
    set_relic(relic_conflict_relic, r.relic_state);
    open_equip();
    const ui_image_widget* marker = familiars_tab().active_marker;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->visible, r.relic_state & relic_on ? 1 : 0);
    open_chooser(right_hand);
    tap_entry(r.item);
    tap_entry(r.item);
    EXPECT_EQ(record_word(record::hands), r.item);
    EXPECT_EQ(marker->visible, r.relic_after & relic_on ? 1 : 0) << "the familiars tab's check mark";
    EXPECT_EQ(model().relics[relic_conflict_relic].state & (relic_owned | relic_on), r.relic_after);
    EXPECT_EQ(guest_read8(rec(relic_conflict_relic)) & (relic_owned | relic_on), r.relic_after);
    TearDown();
  }
}

TEST_F(equip_tab, ComparisonArrowsAndTints) {
  struct row {
    const char* name;
    i32 button;
    i32 id;
    i32 row;  // the attribute row that changes
    i32 sign;
    std::string value, now;
  } rows[] = {
      {"a stronger sword, right", right_hand, long_sword, 4, 1, "32", "36"},
      {"a stronger sword, left", left_hand, long_sword, 5, 1, "22", "36"},
      {"the empty hand", right_hand, empty_hand, 4, -1, "32", "22"},
      {"a heavier body armour", body, chain_mail, 6, 1, "21", "24"},
      {"nothing on the body", body, 0, 6, -1, "21", "15"},
      {"a gauntlet beside the ring", other_2, gauntlet, 0, -1, "20+2", "21"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    hold(short_sword, empty_hand);
    wear(body, leather);
    wear(3, ring);
    own_item(long_sword, 1);
    own_equipment(chain_mail, 1);
    own_equipment(gauntlet, 1);
    open_equip();
    open_chooser(r.button);
    EXPECT_EQ(arrows(), 0) << "right after opening";
    tap_entry(r.id);
    const compare_row c = compare(r.row);
    EXPECT_EQ(c.value, r.value);
    ASSERT_NE(c.arrow, nullptr);
    EXPECT_EQ(c.now, r.now);
    const nk_color tint = r.sign > 0 ? stat_up_tint : stat_down_tint;
    EXPECT_EQ(c.arrow->image, ui_get_sprite(r.sign > 0 ? sprite_stat_up : sprite_stat_down));
    EXPECT_EQ(c.arrow->color.r, tint.r);
    EXPECT_EQ(c.arrow->color.g, tint.g);
    EXPECT_EQ(c.arrow->color.b, tint.b);
    // Highlighting the worn entry again takes the arrows away.
    tap_entry(r.button == right_hand  ? short_sword
              : r.button == body      ? leather
              : r.button == left_hand ? 0
                                      : 57);
    EXPECT_EQ(arrows(), 0);
    TearDown();
  }
}

TEST_F(equip_tab, EquippingRewritesTheStatusValuesButNotTheRest) {
  START_PAUSE_OR_SKIP(en);
  hold(short_sword, empty_hand);
  own_item(long_sword, 1);
  open_equip();
  ASSERT_NE(pause_shared.status_value_labels[8], nullptr);
  EXPECT_EQ(pause_shared.status_value_labels[8]->text, "30");
  open_chooser(right_hand);
  tap_entry(long_sword);
  tap_entry(long_sword);
  EXPECT_EQ(pause_shared.status_value_labels[8]->text, "34");
  EXPECT_EQ(stats_values()[4], "34");
  EXPECT_EQ(pause_shared.status_value_labels[0]->text, get_stat_text(model(), stat_condition));
}

TEST_F(equip_tab, PadFocusInTheChooserSelectsAndALoneEntryHasNoLinks) {
  START_PAUSE_OR_SKIP(en, 1);
  hold(short_sword, empty_hand);
  own_item(long_sword, 1);
  own_item(claymore, 1);
  open_equip();
  open_chooser(right_hand);
  // [0, 12] [13, 50]: down from the short sword reaches the claymore and
  // previews it.
  menu_runner_action(ui_action_down);
  menu_runner_frames(2);
  EXPECT_EQ(pause_shared.equip_list_selection, listed(claymore));
  EXPECT_EQ(compare(4).now, "45");
  EXPECT_EQ(listed(claymore)->up, listed(short_sword));
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_FALSE(pause_page_visible(pause_page_chooser));

  // Nothing owned for the head: the nothing entry alone.
  open_chooser(head);
  ASSERT_EQ(pause_equip().list_buttons.size(), 1u);
  ui_item_slot_btn_widget* only = pause_equip().list_buttons[0];
  EXPECT_FALSE(only->up || only->down || only->left || only->right);
  for (i32 a : {ui_action_up, ui_action_down, ui_action_left, ui_action_right}) {
    menu_runner_action(a);
    menu_runner_frames(1);
    EXPECT_EQ(pause_shared.page_focus[pause_page_chooser], only);
  }
}

TEST_F(equip_tab, ALongListScrollsTheFocusedEntryTo20BelowTheTop) {
  START_PAUSE_OR_SKIP(en, 1);
  for (i32 id = 1; id <= 20; ++id) own_item(id, 1);
  open_equip();
  open_chooser(right_hand);
  ui_main_scroll_group_widget* group = pause_equip().list_group;
  // Down the left column, row by row: the view stays at the top while the
  // focused entry fits, then keeps it 20 below its top.
  bool scrolled = false;
  for (i32 k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    menu_runner_action(ui_action_down);
    menu_runner_frames(3);
    ui_btn_widget* f = pause_shared.page_focus[pause_page_chooser];
    ASSERT_EQ(f, pause_equip().list_buttons[2 * (k + 1)]);
    if (f->rect.y + f->rect.h * f->scale > group->rect.h) scrolled = true;
    const u32 at = static_cast<u32>((f->rect.y - 20) * group->effective_scale);
    EXPECT_EQ(group->scroll_pos(), scrolled ? std::min(at, group->overflow()) : 0u);
  }
  EXPECT_TRUE(scrolled);
  // Back up: an entry above the view's top brings the view to it.
  for (i32 k = 0; k < 6; ++k) {
    menu_runner_action(ui_action_up);
    menu_runner_frames(2);
  }
  menu_runner_frames(1);
  EXPECT_EQ(pause_shared.page_focus[pause_page_chooser], pause_equip().list_buttons[0]);
  EXPECT_EQ(group->scroll_pos(), 0u);
}

// Taps on the filter's boxes (cells) from "All", through their click
// callbacks: the mask and the ticks.
TEST_F(equip_tab, FilterTapSequences) {
  struct row {
    const char* name;
    std::vector<i32> taps;
    i32 mask;
    std::vector<i32> ticked;
  } rows[] = {
      {"nothing", {}, -1, {all}},
      {"swords", {swords}, 0x2, {swords}},
      {"swords and clubs", {swords, clubs}, 0x12, {clubs, swords}},
      {"swords off again", {swords, clubs, swords}, 0x10, {clubs}},
      {"the last one stays", {swords, clubs, swords, clubs}, 0x10, {clubs}},
      {"all again", {swords, two_handed, all}, -1, {all}},
      {"all from all", {all}, -1, {all}},
      {"fists and throwing", {fists, throwing}, 0x8 | 0x4, {fists, throwing}},
  };
  START_PAUSE_OR_SKIP(en);
  open_equip();
  open_chooser(right_hand);
  tap_widget(pause_shared.equip_filter_button);
  ASSERT_TRUE(pause_page_visible(pause_page_filter));
  EXPECT_EQ(ticked(), std::vector<i32>{all}) << "the first opening shows only All";
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    click(pause_equip().filter_boxes[all]);
    ASSERT_EQ(pause_shared.equip_item_filter, -1);
    const size_t played = sounds().size();
    for (i32 cell : r.taps) click(pause_equip().filter_boxes[cell]);
    EXPECT_EQ(pause_shared.equip_item_filter, r.mask);
    EXPECT_EQ(ticked(), r.ticked);
    EXPECT_EQ(sounds().size(), played) << "the boxes are silent";
  }
  // A menu built again starts from All.
  ASSERT_TRUE(reopen_pause());
  menu_runner_action(ui_action_page_right);
  menu_runner_frames(2);
  open_chooser(right_hand);
  tap_widget(pause_shared.equip_filter_button);
  EXPECT_EQ(pause_shared.equip_item_filter, -1);
  EXPECT_EQ(ticked(), std::vector<i32>{all});
}

TEST_F(equip_tab, TheFilterKeepsOnlyTheTickedCategories) {
  START_PAUSE_OR_SKIP(en);
  hold(long_sword, empty_hand);
  own_item(short_sword, 1);
  own_item(dagger, 2);
  own_item(claymore, 1);
  own_item(zweihander, 1);
  open_equip();
  open_chooser(right_hand);
  const std::vector<i32> everything = {empty_hand, short_sword, long_sword, dagger, claymore, zweihander};
  EXPECT_EQ(listed_ids(), everything);
  struct step {
    const char* name;
    std::vector<i32> taps;
    std::vector<i32> listed;
    i32 highlighted;
  } steps[] = {
      {"swords", {swords}, {empty_hand, short_sword, long_sword}, long_sword},
      {"two-handed only", {two_handed, swords}, {empty_hand, claymore, zweihander}, empty_hand},
      {"all", {all}, everything, long_sword},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    tap_widget(pause_shared.equip_filter_button);
    for (i32 cell : s.taps) tap_widget(pause_equip().filter_boxes[cell]);
    tap_widget(pause_shared.equip_filter_back_button);
    EXPECT_FALSE(pause_page_visible(pause_page_filter));
    EXPECT_EQ(pause_input_page_id(), pause_page_chooser);
    EXPECT_EQ(listed_ids(), s.listed);
    ASSERT_NE(pause_shared.equip_list_selection, nullptr);
    EXPECT_EQ(pause_shared.equip_list_selection->entry->id, s.highlighted);
  }
}

// After a preview, a list rebuilt under another filter compares the entry
// it highlights, not the one previewed before.
TEST_F(equip_tab, ARebuiltListComparesItsHighlightedEntry) {
  START_PAUSE_OR_SKIP(en);
  hold(short_sword, empty_hand);
  own_item(long_sword, 1);
  own_item(dagger, 1);
  open_equip();
  open_chooser(right_hand);
  tap_entry(long_sword);
  EXPECT_EQ(compare(4).now, "34");
  tap_widget(pause_shared.equip_filter_button);
  tap_widget(pause_equip().filter_boxes[throwing]);
  tap_widget(pause_shared.equip_filter_back_button);
  ASSERT_EQ(pause_shared.equip_list_selection->entry->id, empty_hand);
  const compare_row c = compare(4);
  ASSERT_NE(c.arrow, nullptr);
  EXPECT_EQ(c.arrow->image, ui_get_sprite(sprite_stat_down));
  EXPECT_EQ(c.now, "20");
}

TEST_F(equip_tab, LeavingTheFilterUnchangedKeepsTheList) {
  START_PAUSE_OR_SKIP(en);
  own_item(long_sword, 1);
  open_equip();
  open_chooser(right_hand);
  tap_entry(long_sword);
  const ui_widget* group = pause_equip().list_group;
  tap_widget(pause_shared.equip_filter_button);
  tap_widget(pause_equip().filter_boxes[swords]);
  tap_widget(pause_equip().filter_boxes[all]);
  tap_widget(pause_shared.equip_filter_back_button);
  EXPECT_EQ(pause_equip().list_group, group);
  EXPECT_EQ(pause_shared.equip_list_selection, listed(long_sword));
  // The boxes keep their ticks while the menu stays open.
  tap_widget(pause_shared.equip_filter_button);
  tap_widget(pause_equip().filter_boxes[clubs]);
  tap_widget(pause_shared.equip_filter_back_button);
  tap_widget(pause_shared.equip_filter_button);
  EXPECT_EQ(ticked(), std::vector<i32>{clubs});
}

// The fourth face button opens the filter only over a hand's chooser;
// back closes the filter, then the chooser; the shoulder buttons do
// nothing on either.
TEST_F(equip_tab, PadActionsOnPages8And9) {
  struct row {
    const char* name;
    i32 button;
    bool filter;
  } rows[] = {{"right hand", right_hand, true},
              {"left hand", left_hand, true},
              {"body", body, false},
              {"other 1", other_1, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en, 1);
    hold(short_sword, empty_hand);
    open_equip();
    open_chooser(r.button);
    for (i32 a : {ui_action_page_left, ui_action_page_right}) {
      menu_runner_action(a);
      menu_runner_frames(2);
      EXPECT_EQ(pause_shared.current_tab, pause_tab_equip);
      EXPECT_EQ(pause_input_page_id(), pause_page_chooser);
    }
    menu_runner_action(ui_action_fourth);
    menu_runner_frames(2);
    EXPECT_EQ(pause_page_visible(pause_page_filter), r.filter);
    if (r.filter) {
      EXPECT_EQ(pause_input_page_id(), pause_page_filter);
      EXPECT_EQ(pause_equip().list_group->nk_flags & NK_WINDOW_NO_INPUT,
                static_cast<u32>(NK_WINDOW_NO_INPUT));
      menu_runner_action(ui_action_page_right);
      menu_runner_frames(2);
      EXPECT_EQ(pause_shared.current_tab, pause_tab_equip);
      menu_runner_action(ui_action_back);
      menu_runner_frames(2);
      EXPECT_FALSE(pause_page_visible(pause_page_filter));
      EXPECT_EQ(pause_equip().list_group->nk_flags & NK_WINDOW_NO_INPUT, 0u);
    }
    EXPECT_EQ(pause_input_page_id(), pause_page_chooser);
    menu_runner_action(ui_action_back);
    menu_runner_frames(2);
    EXPECT_FALSE(pause_page_visible(pause_page_chooser));
    EXPECT_EQ(pause_input_page_id(), pause_page_equip);
    EXPECT_EQ(record_word(record::hands), short_sword);
    TearDown();
  }
}

TEST_F(equip_tab, TheFilterLabelPulsesWhileAFilterIsOn) {
  START_PAUSE_OR_SKIP(en);
  open_equip();
  open_chooser(right_hand);
  tap_widget(pause_shared.equip_filter_button);
  tap_widget(pause_equip().filter_boxes[swords]);
  tap_widget(pause_shared.equip_filter_back_button);
  const nk_color* c = &pause_shared.equip_filter_button->label->color;
  const i32 before = c->b;
  EXPECT_LT(before, 255);
  menu_runner_frames(1);
  EXPECT_EQ(c->b, before - 6);
  EXPECT_EQ(c->r, c->b);
  menu_runner_frames(60);  // down to 0 and back up
  EXPECT_GT(c->b, 0);
  EXPECT_LT(c->b, 255);
  tap_widget(pause_shared.equip_filter_button);
  tap_widget(pause_equip().filter_boxes[all]);
  tap_widget(pause_shared.equip_filter_back_button);
  c = &pause_shared.equip_filter_button->label->color;
  EXPECT_EQ(c->r, 255);
  EXPECT_EQ(c->b, 255);
}

TEST_F(equip_tab, GoldenPictures) {
  START_PAUSE_OR_SKIP(en);
  dress_for_pictures();
  open_equip();
  menu_runner_frames(2);
  shot("pause_equip_en.png");
  open_chooser(right_hand);
  tap_entry(long_sword);
  menu_runner_frames(2);
  shot("pause_equip_chooser_en.png");
  tap_widget(pause_shared.equip_filter_button);
  tap_widget(pause_equip().filter_boxes[swords]);
  menu_runner_frames(2);
  shot("pause_equip_filter_en.png");
}

// The tab and its chooser on a 16:9 window and on the 2400 x 1080 of most
// phones.
TEST_F(equip_tab, GoldenPicturesOnWideWindows) {
  const i32 sizes[][2] = {{1280, 720}, {2400, 1080}};
  for (const auto& size : sizes) {
    run_w = size[0];
    run_h = size[1];
    const std::string suffix = "_" + std::to_string(run_w) + "x" + std::to_string(run_h) + ".png";
    SCOPED_TRACE(suffix);
    START_PAUSE_OR_SKIP(en);
    dress_for_pictures();
    open_equip();
    menu_runner_frames(2);
    shot("pause_equip_en" + suffix);
    open_chooser(right_hand);
    tap_entry(long_sword);
    menu_runner_frames(2);
    shot("pause_equip_chooser_en" + suffix);
  }
}

// ---- On phone-shaped windows ----------------------------------------------

// Every visible glyph of `l` inside `r` (in the label's own bounds'
// frame); false also when none is drawn. A glyph's rectangle is where it
// is drawn, in window pixels, that is offset by the enclosing panel's.
bool glyphs_inside(const ui_label_widget* l, const struct nk_rect& r) {
  if (!l || l->glyphs.children.empty()) return false;
  for (const ui_widget* g : l->glyphs.children) {
    const struct nk_rect at = {g->rect.x - l->panel_offset.x, g->rect.y - l->panel_offset.y, g->rect.w,
                               g->rect.h};
    if (g->visible && g->rect.w > 0 && !inside(at, r, 1)) return false;
  }
  return true;
}

// The Equip tab and its chooser on phone-shaped and other windows: every
// slot (with its picture) inside the window and its column, no two
// overlapping, none over the resume button; the captions and the names
// drawn inside their slots; the chooser's entries show their names.
TEST_F(phone_pause, EquipSlotsStayInsideTheWindowAndTheirColumn) {
  const i32 sizes[][2] = {{1280, 720}, {2400, 1080}, {1920, 1080}, {800, 600}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    run_w = size[0];
    run_h = size[1];
    START_PAUSE_OR_SKIP(en);
    const ui_texture* glow = ui_get_sprite(26);
    if (!glow || glow->region.h < 150)
      GTEST_SKIP() << "the fixture's slot glow is smaller than the slot pictures yet";
    own_item(12, 1);
    own_item(13, 1);
    hold(12, 0);
    own_equipment(5, 1);
    wear(1, 5);
    ASSERT_TRUE(open_pause());
    menu_runner_action(ui_action_page_right);
    menu_runner_frames(2);
    const struct nk_rect window = {0, 0, static_cast<f32>(run_w), static_cast<f32>(run_h)};
    const ui_widget* resume = pause_resume_button();
    ASSERT_NE(resume, nullptr);
    for (size_t i = 0; i < pause_shared.equip_slot_buttons.size(); ++i) {
      const ui_item_slot_btn_widget* a = pause_shared.equip_slot_buttons[i];
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(inside(a->bounds, window)) << i;
      EXPECT_TRUE(inside(a->bounds, a->parent->bounds)) << i;
      EXPECT_FALSE(overlap(a->bounds, resume->bounds)) << i;
      std::vector<const ui_widget*> todo = {a->background};
      while (!todo.empty()) {
        const ui_widget* w = todo.back();
        todo.pop_back();
        if (!w) continue;
        if (w->visible && w->kind == ui_kind_image) {
          EXPECT_TRUE(inside(w->bounds, a->bounds, 2)) << i;
        }
        for (const ui_widget* c : w->children) todo.push_back(c);
      }
      for (size_t k = i + 1; k < pause_shared.equip_slot_buttons.size(); ++k)
        EXPECT_FALSE(overlap(a->bounds, pause_shared.equip_slot_buttons[k]->bounds)) << i << " " << k;
      // The slot's caption is the column's item just before it.
      const auto& column = a->parent->children;
      const auto at = std::find(column.begin(), column.end(), a);
      ASSERT_TRUE(at != column.begin()) << i;
      const auto* caption = dynamic_cast<const ui_label_widget*>(*(at - 1));
      ASSERT_NE(caption, nullptr) << i;
      EXPECT_TRUE(glyphs_inside(caption, window)) << caption->text;
      EXPECT_TRUE(glyphs_inside(caption, a->parent->bounds)) << caption->text;
    }
    EXPECT_TRUE(glyphs_inside(pause_shared.equip_slot_buttons[1]->name_label,
                              pause_shared.equip_slot_buttons[1]->bounds));
    EXPECT_TRUE(glyphs_inside(pause_shared.equip_slot_buttons[3]->name_label,
                              pause_shared.equip_slot_buttons[3]->bounds));

    tap_widget(pause_shared.equip_slot_buttons[3]);
    menu_runner_frames(2);
    const std::vector<ui_item_slot_btn_widget*>& list = pause_equip().list_buttons;
    ASSERT_EQ(list.size(), 3u);  // the empty hand, the Short Sword, the Long Sword
    for (const ui_item_slot_btn_widget* b : list) {
      ASSERT_NE(b->name_label, nullptr);
      EXPECT_FALSE(b->name_label->text.empty());
      EXPECT_TRUE(glyphs_inside(b->name_label, b->bounds)) << b->name_label->text;
    }
    // Another entry highlighted: its picture beside its description, in
    // the footer's upper half.
    // (A list button's bounds are relative to the list's scrolling panel.)
    const struct nk_vec2 panel = list[2]->name_label->panel_offset;
    menu_runner_tap(static_cast<i32>(panel.x + list[2]->bounds.x + list[2]->bounds.w / 2),
                    static_cast<i32>(panel.y + list[2]->bounds.y + list[2]->bounds.h / 2));
    menu_runner_frames(4);
    ASSERT_EQ(pause_shared.equip_list_selection, list[2]);
    const ui_widget* icon = pause_equip().preview_icon;
    const ui_widget* text = pause_equip().preview_text;
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->bounds.y + icon->bounds.h / 2, text->bounds.y + text->bounds.h / 2, 2);
    EXPECT_LT(icon->bounds.x, text->bounds.x);
    EXPECT_TRUE(inside(icon->bounds, icon->parent->bounds));
  }
}

}  // namespace

// With a controller the resume button stands as the back arrow, half over
// the bottom band: the slot grid stays inside its frame above it, and no
// slot covers it, on a 16:9 and a 21:9 window.
TEST_F(phone_pause, WithAControllerTheSlotsLeaveTheBackButtonClear) {
  for (const auto& size : {std::pair{1280, 720}, std::pair{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    run_w = size.first;
    run_h = size.second;
    START_PAUSE_OR_SKIP(en, 1);
    ASSERT_TRUE(open_pause());
    go_to_tab(pause_tab_equip);
    menu_runner_frames(2);
    const ui_widget* resume = pause_resume_button();
    ASSERT_NE(resume, nullptr);
    for (size_t i = 0; i < pause_shared.equip_slot_buttons.size(); ++i) {
      const ui_item_slot_btn_widget* a = pause_shared.equip_slot_buttons[i];
      ASSERT_NE(a, nullptr);
      EXPECT_FALSE(overlap(a->bounds, resume->bounds))
          << i << ": slot bottom " << a->bounds.y + a->bounds.h << ", back button top " << resume->bounds.y;
      const ui_widget* grid = a->parent->parent;
      const ui_widget* frame = grid->parent->parent;
      EXPECT_TRUE(inside(a->bounds, frame->bounds)) << i << ": slot bottom " << a->bounds.y + a->bounds.h
                                                    << ", frame bottom " << frame->bounds.y + frame->bounds.h;
    }
  }
}
