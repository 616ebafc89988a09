// The frame of the pause and status menu on the fixture game: which tabs
// open, the tab bar and shoulder buttons, the focus actions, back by page,
// controller mode, closing, and the measuring pass of the first opening.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "screens/main_menu.h"
#include "screens/pause_fixture.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/pause_menu/pause_tabs_fixture.h"

namespace {

// A model with nothing owned: the familiar links of relics 18-24 as the
// model's initialisation sets them.
std::unique_ptr<game_state_model> empty_model() {
  auto m = std::make_unique<game_state_model>();
  for (i32 i = 0; i < model_relic_count; ++i) {
    m->relics[i].state = 0;
    const i32 f = i - model_first_familiar_relic;
    m->relics[i].familiar = f >= 0 && f < model_familiar_count ? f : -1;
  }
  return m;
}

TEST(PauseTabs, EnablingFollowsKnownSpellsAndOwnedRelics) {
  struct row {
    const char* name;
    std::vector<i32> spells;                 // known spell slots
    std::vector<std::pair<i32, u8>> relics;  // relic, state
    std::array<u8, pause_tab_count> want;
  } rows[] = {
      {"nothing", {}, {}, {1, 1, 0, 0, 0, 1}},
      {"one spell, first slot", {0}, {}, {1, 1, 1, 0, 0, 1}},
      {"one spell, last slot", {7}, {}, {1, 1, 1, 0, 0, 1}},
      {"first familiar relic", {}, {{18, relic_owned}}, {1, 1, 0, 1, 0, 1}},
      {"last familiar relic", {}, {{24, relic_owned}}, {1, 1, 0, 1, 0, 1}},
      {"first other relic", {}, {{0, relic_owned}}, {1, 1, 0, 0, 1, 1}},
      {"other relic after the familiars", {}, {{25, relic_owned}}, {1, 1, 0, 0, 1, 1}},
      {"relic switched on but not owned", {}, {{3, relic_on}, {20, relic_on}}, {1, 1, 0, 0, 0, 1}},
      {"everything", {2, 5}, {{17, relic_owned | relic_on}, {19, relic_owned}}, {1, 1, 1, 1, 1, 1}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto m = empty_model();
    for (i32 s : r.spells) m->spell_known[s] = 1;
    for (auto [relic, state] : r.relics) m->relics[relic].state = state;
    EXPECT_EQ(pause_tabs_for(*m), r.want);
  }
}

class pause_menu : public pause_fixture {
 protected:
  static ui_layer_widget* page_of_id(i32 id) {
    // A panel page the frame does not build itself stands in for the tab
    // that makes it.
    static std::array<ui_layer_widget*, pause_page_count> made = {};
    if (pause_shared.pages[id]) return pause_shared.pages[id];
    if (!made[id]) {
      made[id] = ui_layer_widget::create(id);
      ui_retain(made[id]);
    }
    return made[id];
  }
  static ui_btn_widget* plain_button(std::vector<std::string>* log, std::string name) {
    ui_btn_widget* b = ui_btn_widget::create(ui_widget::create());
    ui_retain(b);
    b->on_click = [log, name] { log->push_back(name); };
    return b;
  }
};

TEST_F(pause_menu, OpensOnTheStatusTabWithOnlyTheAlwaysEnabledTabs) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  EXPECT_EQ(pause_shared.current_tab, pause_tab_status);
  EXPECT_EQ(pause_shared.current_page, pause_page_status);
  EXPECT_EQ(pause_input_page_id(), pause_page_status);
  EXPECT_EQ(ui_screen_stack().back()->screen_id, ui_screen_game);
  const std::array<u8, pause_tab_count> want = {1, 1, 0, 0, 0, 1};
  EXPECT_EQ(pause_shared.tab_enabled, want);
  for (i32 k = 0; k < pause_tab_count; ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(pause_tab_button(k), nullptr);
    EXPECT_EQ(pause_tab_button(k)->enabled, want[k]);
    EXPECT_EQ(pause_tab_button(k)->selected, k == 0 ? 1 : 0);
    EXPECT_EQ(pause_tab_marker(k)->visible, k == 0 ? 1 : 0);
  }
  // Pages 0, 1 and 2 are shown; the panels and the other tab pages are not.
  for (i32 p = 0; p < pause_page_count; ++p) EXPECT_EQ(pause_page_visible(p), p <= 2) << p;
  // Every tab the model enables gets its page; the disabled ones none.
  EXPECT_EQ(pause_shared.pages[pause_page_spells], nullptr);
  EXPECT_EQ(pause_shared.pages[pause_page_familiars], nullptr);
  EXPECT_EQ(pause_shared.pages[pause_page_relics], nullptr);
  EXPECT_NE(pause_shared.pages[pause_page_system], nullptr);
  EXPECT_NE(pause_shared.pages[pause_page_chooser], nullptr);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(pause_menu, TabButtonsFollowTheGuestState) {
  START_PAUSE_OR_SKIP(en);
  know_spell(4);
  set_relic(21, relic_owned);
  set_relic(2, relic_owned);
  ASSERT_TRUE(open_pause());
  for (i32 k = 0; k < pause_tab_count; ++k) EXPECT_EQ(pause_tab_button(k)->enabled, 1) << k;
  EXPECT_NE(pause_shared.pages[pause_page_spells], nullptr);
}

TEST_F(pause_menu, ShoulderButtonsSkipDisabledTabsAndStopAtTheEnds) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  struct step {
    i32 action;
    i32 tab;  // afterwards
  } steps[] = {
      {ui_action_page_left, 0},  {ui_action_page_right, 1}, {ui_action_page_right, 5},
      {ui_action_page_right, 5}, {ui_action_page_left, 1},  {ui_action_page_left, 0},
  };
  for (const step& s : steps) {
    menu_runner_action(s.action);
    menu_runner_frames(1);
    EXPECT_EQ(pause_shared.current_tab, s.tab);
    EXPECT_EQ(pause_shared.current_page, s.tab + 2);
    if (!pause_shared.pages[s.tab + 2]) continue;  // a tab page not built yet
    EXPECT_EQ(pause_input_page_id(), s.tab + 2);
    EXPECT_TRUE(pause_page_visible(s.tab + 2));
  }
  for (i32 k = 0; k < pause_tab_count; ++k) EXPECT_EQ(pause_tab_marker(k)->visible, k == 0 ? 1 : 0);
  EXPECT_TRUE(sounds().empty());  // the shoulder buttons play no sound
}

TEST_F(pause_menu, ShoulderButtonsStepThroughEveryEnabledTab) {
  START_PAUSE_OR_SKIP(en);
  know_spell(0);
  set_relic(0, relic_owned);  // Relics, not Familiars
  ASSERT_TRUE(open_pause());
  std::vector<i32> seen;
  for (i32 n = 0; n < 5; ++n) {
    menu_runner_action(ui_action_page_right);
    menu_runner_frames(1);
    seen.push_back(pause_shared.current_tab);
  }
  EXPECT_EQ(seen, (std::vector<i32>{1, 2, 4, 5, 5}));
  seen.clear();
  for (i32 n = 0; n < 5; ++n) {
    menu_runner_action(ui_action_page_left);
    menu_runner_frames(1);
    seen.push_back(pause_shared.current_tab);
  }
  EXPECT_EQ(seen, (std::vector<i32>{4, 2, 1, 0, 0}));
}

// While a panel over a tab takes the input (the equipment chooser, its
// filter, the cloak editor) the shoulder buttons do nothing.
TEST_F(pause_menu, ShoulderButtonsAreBlockedWhileAPanelTakesTheInput) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  menu_runner_action(ui_action_page_right);
  menu_runner_frames(1);
  ASSERT_EQ(pause_shared.current_tab, 1);
  for (i32 id : {pause_page_chooser, pause_page_filter, pause_page_cloak}) {
    for (i32 action : {ui_action_page_left, ui_action_page_right}) {
      SCOPED_TRACE(testing::Message() << "page " << id << " action " << action);
      pause_shared.input_page = page_of_id(id);
      menu_runner_action(action);
      menu_runner_frames(1);
      EXPECT_EQ(pause_shared.current_tab, 1);
      EXPECT_EQ(pause_shared.current_page, 3);
      EXPECT_EQ(pause_input_page_id(), id);
    }
  }
  pause_shared.input_page = pause_shared.pages[pause_page_equip];
  menu_runner_action(ui_action_page_right);
  menu_runner_frames(1);
  EXPECT_EQ(pause_shared.current_tab, 5);
}

TEST_F(pause_menu, TappingATabSwitchesOnTheNextFrameWithTheSlotSound) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  // The selected tab again: no sound, nothing changes.
  tap_widget(pause_tab_button(pause_tab_status));
  EXPECT_EQ(pause_shared.current_tab, 0);
  EXPECT_TRUE(sounds().empty());
  // A disabled tab: nothing.
  tap_widget(pause_tab_button(pause_tab_spells));
  EXPECT_EQ(pause_shared.current_tab, 0);
  EXPECT_TRUE(sounds().empty());
  // Another enabled tab: the slot sound, and the switch waits for the
  // frame after the click.
  const ui_widget* system = pause_tab_button(pause_tab_system);
  menu_runner_tap(static_cast<i32>(system->bounds.x + system->bounds.w / 2),
                  static_cast<i32>(system->bounds.y + system->bounds.h / 2));
  menu_runner_frames(2);  // press, release: the click appends the switch
  EXPECT_EQ(pause_shared.current_tab, 0);
  menu_runner_frames(1);
  EXPECT_EQ(pause_shared.current_tab, 5);
  EXPECT_EQ(pause_shared.current_page, 7);
  EXPECT_FALSE(pause_page_visible(2));
  EXPECT_EQ(sounds(), std::vector<i32>{4});
}

TEST_F(pause_menu, ReopeningStartsOnStatusAgain) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  menu_runner_action(ui_action_page_right);
  menu_runner_frames(1);
  menu_runner_action(ui_action_page_right);
  menu_runner_frames(1);
  ASSERT_EQ(pause_shared.current_tab, 5);
  ASSERT_TRUE(reopen_pause());
  EXPECT_EQ(pause_shared.current_tab, 0);
  EXPECT_EQ(pause_shared.current_page, 2);
  EXPECT_FALSE(pause_page_visible(7));
}

// The direction actions move the focus of the input page along the links
// and point the target's opposite link back; on the familiars, relics and
// chooser pages the newly focused entry is clicked too.
TEST_F(pause_menu, FocusMovesAlongLinksAndSelectsOnThePickingPages) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  struct row {
    i32 page;
    bool clicks;
  } rows[] = {{2, false}, {3, false}, {4, false}, {5, true}, {6, true}, {7, false}, {8, true}, {10, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.page);
    std::vector<std::string> log;
    ui_btn_widget* a = plain_button(&log, "a");
    ui_btn_widget* b = plain_button(&log, "b");
    ui_btn_widget* c = plain_button(&log, "c");
    a->right = b;
    b->left = c;  // the layout's own link points elsewhere
    a->down = c;
    ui_btn_widget* kept = pause_shared.page_focus[r.page];
    pause_shared.input_page = page_of_id(r.page);
    pause_shared.page_focus[r.page] = a;
    menu_runner_action(ui_action_up);  // no link: nothing
    menu_runner_frames(1);
    EXPECT_EQ(pause_shared.page_focus[r.page], a);
    menu_runner_action(ui_action_right);
    menu_runner_frames(1);
    EXPECT_EQ(pause_shared.page_focus[r.page], b);
    EXPECT_EQ(b->left, a);
    menu_runner_action(ui_action_left);
    menu_runner_frames(1);
    EXPECT_EQ(pause_shared.page_focus[r.page], a);
    EXPECT_EQ(log, r.clicks ? (std::vector<std::string>{"b", "a"}) : std::vector<std::string>{});
    EXPECT_TRUE(sounds().empty());
    // Confirm clicks the focused widget only while it is enabled.
    log.clear();
    menu_runner_action(ui_action_confirm);
    menu_runner_frames(1);
    a->enabled = 0;
    menu_runner_action(ui_action_confirm);
    menu_runner_frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    pause_shared.page_focus[r.page] = kept;
    for (ui_btn_widget* w : {a, b, c}) ui_release(w);
  }
}

TEST_F(pause_menu, BackActsByTheInputPage) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  std::vector<std::string> log;
  ui_btn_widget* cancel = plain_button(&log, "chooser cancel");
  ui_btn_widget* filter_back = plain_button(&log, "filter back");
  // Stand-ins for the Equip tab's buttons (the tab sets the real ones).
  pause_shared.equip_cancel_button = static_cast<ui_valid_btn_widget*>(make_valid_btn("", 0, 0, 10, 10));
  ui_retain(pause_shared.equip_cancel_button);
  pause_shared.equip_cancel_button->on_click = cancel->on_click;
  pause_shared.equip_filter_back_button = static_cast<ui_valid_btn_widget*>(make_valid_btn("", 0, 0, 10, 10));
  ui_retain(pause_shared.equip_filter_back_button);
  pause_shared.equip_filter_back_button->on_click = filter_back->on_click;
  struct row {
    i32 page;
    const char* clicked;
  } rows[] = {{pause_page_chooser, "chooser cancel"}, {pause_page_filter, "filter back"}};
  for (const row& r : rows) {
    log.clear();
    pause_shared.input_page = page_of_id(r.page);
    menu_runner_action(ui_action_back);
    menu_runner_frames(1);
    EXPECT_EQ(log, std::vector<std::string>{r.clicked}) << r.page;
  }
  EXPECT_EQ(ui_current_screen(), pause_status_menu_window());
  // On a tab page back leaves the menu like the resume button, with the
  // cancel sound, back into the game.
  pause_shared.input_page = pause_shared.pages[pause_page_status];
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_EQ(ui_current_screen()->screen_id, ui_screen_game);
  EXPECT_EQ(sounds(), std::vector<i32>{2});
  EXPECT_EQ(pause_status_menu_window(), nullptr);  // closed
  EXPECT_EQ(pause_shared.pages[pause_page_status], nullptr);
  for (const pad_glyph_list& list : pause_shared.page_glyphs) EXPECT_TRUE(list.empty());
  ui_release(pause_shared.equip_cancel_button);
  ui_release(pause_shared.equip_filter_back_button);
  ui_release(cancel);
  ui_release(filter_back);
}

// The fourth face button opens the filter only from the chooser of a hand.
TEST_F(pause_menu, FourthButtonOpensTheFilterOnlyForAHandSlot) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  std::vector<std::string> log;
  ui_btn_widget* filter = plain_button(&log, "filter");
  pause_shared.equip_filter_button = static_cast<ui_valid_btn_widget*>(make_valid_btn("", 0, 0, 10, 10));
  ui_retain(pause_shared.equip_filter_button);
  pause_shared.equip_filter_button->on_click = filter->on_click;
  ui_item_slot_btn_widget* hand = ui_item_slot_btn_widget::create(&model().items[0], false);
  ui_item_slot_btn_widget* head = ui_item_slot_btn_widget::create(&model().equipment[0], false);
  ui_retain(hand);
  ui_retain(head);
  struct row {
    i32 page;
    ui_item_slot_btn_widget* edited;
    bool opens;
  } rows[] = {
      {pause_page_chooser, hand, true},     {pause_page_chooser, head, false},
      {pause_page_chooser, nullptr, false}, {pause_page_equip, hand, false},
      {pause_page_filter, hand, false},
  };
  for (const row& r : rows) {
    log.clear();
    pause_shared.input_page = page_of_id(r.page);
    pause_shared.equip_edit_button = r.edited;
    menu_runner_action(ui_action_fourth);
    menu_runner_frames(1);
    EXPECT_EQ(log.size(), r.opens ? 1u : 0u) << r.page;
  }
  pause_shared.equip_edit_button = nullptr;
  pause_shared.input_page = pause_shared.pages[pause_page_status];
  for (ui_widget* w :
       {static_cast<ui_widget*>(pause_shared.equip_filter_button), static_cast<ui_widget*>(filter),
        static_cast<ui_widget*>(hand), static_cast<ui_widget*>(head)})
    ui_release(w);
  pause_shared.equip_filter_button = nullptr;
}

// In touch mode the glyphs are hidden and the resume button shows the
// resume pictures; a controller switches both on the next frame.
TEST_F(pause_menu, ControllerModeShowsGlyphsAndTheBackArrow) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  auto* resume = static_cast<ui_image_btn_widget*>(pause_resume_button());
  const ui_texture* resume_picture = ui_get_sprite(13);
  const ui_texture* back_picture = ui_get_sprite(15);
  auto shows = [&](const ui_texture* t) {
    return static_cast<ui_image_widget*>(resume->normal_image)->image == t;
  };
  const pad_glyph_list& bar_glyphs = pause_shared.page_glyphs[pause_page_tabs];
  ASSERT_EQ(bar_glyphs.size(), 3u);  // resume, first and last tab
  for (ui_widget* g : bar_glyphs) EXPECT_EQ(g->visible, 0);
  EXPECT_TRUE(shows(resume_picture));
  // A quarter of the bottom band (the fixture's is 2048 x 128, 120 high
  // when it spans a 16:9 window) below the lower edge, or centred half a
  // band above it.
  EXPECT_EQ(resume->pivot.y, 1.0f);
  EXPECT_EQ(resume->rect.y, 30.0f);

  menu_force_joystick_mode(1);
  menu_runner_frames(1);
  for (ui_widget* g : bar_glyphs) EXPECT_EQ(g->visible, 1);
  EXPECT_TRUE(shows(back_picture));
  EXPECT_EQ(resume->pivot.y, 0.5f);
  EXPECT_EQ(resume->rect.y, -60.0f);
  // The focused widget of the input page is marked, so it shows as hovered
  // (the Status page's is the resume button).
  EXPECT_NE(resume->state & btn_state_hover, 0u);

  menu_force_joystick_mode(0);
  menu_runner_frames(1);
  for (ui_widget* g : bar_glyphs) EXPECT_EQ(g->visible, 0);
  EXPECT_TRUE(shows(resume_picture));
}

// The bottom band spans the window's width, whatever its shape, and the
// resume button stands a quarter of the band's height below the lower edge.
TEST_F(phone_pause, TheBottomBandSpansTheWindowAndPlacesTheResumeButton) {
  const i32 sizes[][2] = {{800, 450}, {1440, 1080}, {1280, 1024}, {2400, 1080}, {2560, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    run_w = size[0];
    run_h = size[1];
    START_PAUSE_OR_SKIP(en);
    ASSERT_TRUE(open_pause());
    const ui_image_widget* band = pause_bottom_band();
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->image, nullptr);
    // Drawn as wide as the window and as high as that width gives the
    // band's picture.
    const f32 cover = static_cast<f32>(run_w) / band->image->tex_w;
    EXPECT_EQ(band->visible, 1);
    EXPECT_NEAR(band->bounds.x, 0.0f, 1.0f);
    EXPECT_NEAR(band->bounds.w, static_cast<f32>(run_w), 1.0f);
    EXPECT_NEAR(band->bounds.h, band->image->tex_h * cover, 1.0f);
    EXPECT_NEAR(band->bounds.y + band->bounds.h, static_cast<f32>(run_h), 1.0f);
    const ui_widget* resume = pause_resume_button();
    EXPECT_FLOAT_EQ(resume->rect.y, band->rect.h * band->scale * 0.25f);
    EXPECT_NEAR(resume->bounds.y + resume->bounds.h, run_h + band->bounds.h * 0.25f, 1.0f);
    // The part above the edge is the whole control: its white arrow is
    // drawn there and the edge cuts none of it.
    const std::vector<u8> px = menu_runner_pixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(run_w) * static_cast<size_t>(run_h) * 4);
    auto white_in_rows = [&](i32 y0, i32 y1) {
      i32 n = 0;
      const i32 x0 = std::max(0, static_cast<i32>(resume->bounds.x));
      const i32 x1 = std::min(run_w, static_cast<i32>(resume->bounds.x + resume->bounds.w));
      for (i32 y = std::max(0, y0); y < y1; ++y)
        for (i32 x = x0; x < x1; ++x) {
          const u8* p = &px[(static_cast<size_t>(y) * run_w + x) * 4];
          n += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
      return n;
    };
    EXPECT_GT(white_in_rows(static_cast<i32>(resume->bounds.y), run_h), 20);
    EXPECT_EQ(white_in_rows(run_h - 1, run_h), 0);
    TearDown();
  }
}

TEST_F(pause_menu, JapaneseTabsUseTheTitleFonts) {
  struct row {
    i32 language;
    const char* normal;
  } rows[] = {{ja, "Kakou-TitleNormal"}, {en, "EnGothic-TitleNormal"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.language);
    START_PAUSE_OR_SKIP(r.language);
    ASSERT_TRUE(open_pause());
    EXPECT_EQ(pause_tab_button(0)->normal_font, r.normal);
    TearDown();
  }
}

// The first opening in a language measures the item, familiar and relic
// texts once and evens the shared scales out; later openings skip it, and
// a language change (the main menu marks the records dirty) measures again.
TEST_F(pause_menu, TheMeasuringPassRunsOncePerLanguage) {
  START_PAUSE_OR_SKIP(en);
  for (shared_text_scale& r : shared_text_scales()) r = {1, 0.0f, -1};
  update_valid_btn_text_scale();
  const i32 before = pause_measure_pass_count();
  ASSERT_TRUE(open_pause());
  EXPECT_EQ(pause_measure_pass_count(), before + 1);
  shared_text_scale* names[] = {&item_slot_text_scale(), &familiar_name_scale(), &relic_name_scale()};
  shared_text_scale* texts[] = {&item_text_scale(), &familiar_text_scale(), &relic_text_scale()};
  for (shared_text_scale* r : names) {
    EXPECT_EQ(r->dirty, 0);
    EXPECT_GT(r->scale, 0.0f);
    EXPECT_EQ(r->scale, names[0]->scale);
    EXPECT_EQ(r->language, en);
  }
  for (shared_text_scale* r : texts) {
    EXPECT_EQ(r->dirty, 0);
    EXPECT_GT(r->scale, 0.0f);
    EXPECT_EQ(r->scale, texts[0]->scale);
  }
  EXPECT_LE(familiar_level_scale().scale, names[0]->scale);
  // The throwaway window of the pass is not the menu, and its close left
  // the menu whole.
  EXPECT_EQ(ui_current_screen(), pause_status_menu_window());
  EXPECT_EQ(pause_shared.current_tab, pause_tab_status);

  ASSERT_TRUE(reopen_pause());
  ASSERT_TRUE(reopen_pause());
  EXPECT_EQ(pause_measure_pass_count(), before + 1);

  for (shared_text_scale& r : shared_text_scales())
    if (r.language != fr) r = {1, 0.0f, -1};
  ASSERT_TRUE(reopen_pause());
  EXPECT_EQ(pause_measure_pass_count(), before + 2);
  ASSERT_TRUE(reopen_pause());
  EXPECT_EQ(pause_measure_pass_count(), before + 2);
}

// The Status, Spells and System tabs and the cloak editor against their
// golden pictures.
TEST_F(pause_tabs, GoldenPictures) {
  START_PAUSE_OR_SKIP(en);
  status_state();
  ASSERT_TRUE(open_pause());
  menu_runner_frames(2);
  shot("pause_status_en.png");
  go_to_tab(pause_tab_spells);
  menu_runner_frames(2);
  shot("pause_spells_en.png");
  go_to_tab(pause_tab_system);
  menu_runner_frames(2);
  shot("pause_system_en.png");
  open_cloak_editor();
  model().cloak_colours[3] = 200;
  model().cloak_colours[1] = 160;
  menu_runner_frames(2);
  shot("pause_cloak_en.png");
}

}  // namespace
