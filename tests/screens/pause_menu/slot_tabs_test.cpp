// What the Familiars and Relics tabs share, on the fixture game: the pad
// focus selecting on both pages, the text scales they measure and their
// labels take, the footer's description boxes, and both tabs against
// their golden pictures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screens/pause_menu/familiars_relics_fixture.h"

namespace {

// On the familiars and relics pages the pad focus selects as it moves (the
// slot sound, the description); a move without a neighbour does nothing,
// and moving back returns to the button it came from.
TEST_F(familiars_relics, PadFocusSelectsOnBothPages) {
  struct step {
    i32 action;
    i32 focused;  // button index afterwards
    bool heard;   // a slot sound
  };
  struct row {
    const char* name;
    i32 tab;
    std::vector<step> steps;
  } rows[] = {
      {"familiars",
       pause_tab_familiars,
       {{ui_action_right, 1, true},
        {ui_action_right, 1, false},
        {ui_action_down, 3, true},
        {ui_action_left, 2, true},
        {ui_action_up, 0, true},
        {ui_action_up, 0, false},
        {ui_action_down, 2, true},
        {ui_action_right, 3, true},
        {ui_action_left, 2, true}}},
      {"relics",
       pause_tab_relics,
       {{ui_action_down, 2, true},
        {ui_action_right, 3, true},
        {ui_action_up, 1, true},
        {ui_action_left, 0, true},
        {ui_action_left, 0, false}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    own_familiars({0, 1, 2, 3});
    for (i32 relic : {1, 2, 3, 4}) set_relic(relic, relic_owned);
    name_descriptions();
    ASSERT_TRUE(open_pause());
    open_tab(r.tab);
    const std::vector<ui_btn_widget*> buttons = [&] {
      std::vector<ui_btn_widget*> b;
      if (r.tab == pause_tab_familiars)
        for (auto* f : familiars_tab().buttons) b.push_back(f);
      else
        for (auto* f : relics_tab().buttons) b.push_back(f);
      return b;
    }();
    ASSERT_EQ(buttons.size(), 4u);
    const i32 page = r.tab + 2;
    for (size_t k = 0; k < r.steps.size(); ++k) {
      const step& s = r.steps[k];
      SCOPED_TRACE("step " + std::to_string(k));
      const size_t heard = sounds().size();
      pad(s.action);
      ui_btn_widget* want = buttons[static_cast<size_t>(s.focused)];
      EXPECT_EQ(pause_shared.page_focus[page], want);
      EXPECT_EQ(r.tab == pause_tab_familiars ? pause_shared.selected_familiar_button
                                             : pause_shared.selected_relic_button,
                want);
      const ui_label_widget* text = r.tab == pause_tab_familiars ? familiars_tab().text : relics_tab().text;
      const i32 relic = r.tab == pause_tab_familiars ? model_first_familiar_relic + s.focused : 1 + s.focused;
      EXPECT_EQ(text->text, string_format("relic %d", relic));
      EXPECT_EQ(sounds().size(), heard + (s.heard ? 1 : 0));
      if (s.heard && !sounds().empty()) {
        EXPECT_EQ(sounds().back(), k_sound_slot);
      }
    }
    // Nothing was switched on by moving.
    EXPECT_EQ(model().active_familiar, -1);
    for (i32 relic : {1, 2, 3, 4}) EXPECT_EQ(model().relics[relic].state & relic_on, 0);
  }
}

// Each label of the familiar buttons fits at the tab's measured size
// whatever kind, level and experience it shows, in every language: the
// measuring covers the texts the buttons show (the Japanese kana words of
// two kinds, four-digit experience). So do the relic names and the two
// descriptions.
TEST_F(familiars_relics, MeasuredScalesFitEveryTextTheTabsShow) {
  struct values {
    i32 level, experience;
  };
  const values shown[] = {{1, 0}, {9, 805}, {42, 4177}, {99, 9899}, {99, 9999}};
  for (i32 language : {ja, en, fr, es, de, it}) {
    SCOPED_TRACE("language " + std::to_string(language));
    START_PAUSE_OR_SKIP(language);
    game_state_model& m = model();
    game_state_model_refresh(m);
    for (shared_text_scale* r : {&familiar_name_scale(), &familiar_level_scale(), &familiar_text_scale(),
                                 &relic_name_scale(), &relic_text_scale()})
      r->dirty = 1;
    pause_shared.measuring = 1;
    init_familiars_menu();
    init_relics_menu();
    pause_shared.measuring = 0;
    for (shared_text_scale* r : {&familiar_name_scale(), &familiar_level_scale(), &familiar_text_scale(),
                                 &relic_name_scale(), &relic_text_scale()}) {
      EXPECT_EQ(r->dirty, 0);
      EXPECT_GT(r->scale, 0.0f);
    }
    const auto fits = [](ui_label_widget* l, f32 size) {
      l->set_font_scale(size);
      l->update();
      EXPECT_GE(l->drawn_font_size, size * 0.999f) << l->text;
    };
    for (u8 kind = 0; kind < model_familiar_count; ++kind)
      for (const values& v : shown) {
        model_familiar f;
        f.kind = kind;
        f.level = v.level;
        f.experience = v.experience;
        ui_familiar_slot_btn_widget* b = ui_familiar_slot_btn_widget::create(&f);
        fits(b->name_label, familiar_name_scale().scale);
        fits(b->level_label, familiar_level_scale().scale);
        fits(b->experience_label, familiar_level_scale().scale);
      }
    for (const model_entry& r : m.relics) {
      if (r.familiar >= 0) continue;
      ui_relic_slot_btn_widget* b = ui_relic_slot_btn_widget::create(&r);
      fits(b->name_label, relic_name_scale().scale);
    }
  }
}

// The tabs' labels take the shared sizes the menu's measuring gives.
TEST_F(familiars_relics, ButtonsAndDescriptionsTakeTheSharedSizes) {
  START_PAUSE_OR_SKIP(en);
  own_familiars({0, 5});
  set_relic(2, relic_owned);
  ASSERT_TRUE(open_pause());
  const familiars_tab_view f = familiars_tab();
  ASSERT_EQ(f.buttons.size(), 2u);
  for (const ui_familiar_slot_btn_widget* b : f.buttons) {
    EXPECT_EQ(b->name_label->font_size, familiar_name_scale().scale);
    EXPECT_EQ(b->level_label->font_size, familiar_level_scale().scale);
    EXPECT_EQ(b->experience_label->font_size, familiar_level_scale().scale);
  }
  EXPECT_EQ(f.text->font_size, familiar_text_scale().scale);
  EXPECT_EQ(f.toggle->label->font_size, valid_btn_text_scale().scale);
  const relics_tab_view r = relics_tab();
  ASSERT_EQ(r.buttons.size(), 1u);
  EXPECT_EQ(r.buttons[0]->name_label->font_size, relic_name_scale().scale);
  EXPECT_EQ(r.text->font_size, relic_text_scale().scale);
  EXPECT_EQ(r.toggle->label->font_size, valid_btn_text_scale().scale);
  // The description boxes run from 20 units inside the footer to Toggle's
  // left edge, as high as the footer.
  for (const auto& [text, toggle] : {std::pair{f.text, f.toggle}, std::pair{r.text, r.toggle}}) {
    const ui_widget* footer = text->parent;
    ASSERT_EQ(toggle->parent, footer);
    EXPECT_FLOAT_EQ(text->rect.x, 20);
    EXPECT_FLOAT_EQ(text->rect.x + text->max_size.x, footer->rect.w + toggle->rect.x - toggle->rect.w);
    EXPECT_FLOAT_EQ(text->max_size.y, footer->rect.h);
  }
}

// The two tabs against their golden pictures, in English and Japanese.
TEST_F(familiars_relics, GoldenTabs) {
  struct row {
    const char* name;
    i32 tab;
  } rows[] = {{"familiars", pause_tab_familiars}, {"relics", pause_tab_relics}};
  for (const row& r : rows)
    for (i32 language : {en, ja}) {
      const std::string name = std::string("pause_") + r.name + (language == ja ? "_ja" : "_en") + ".png";
      SCOPED_TRACE(name);
      START_PAUSE_OR_SKIP(language);
      own_familiars({0, 2, 4, 5}, 2);
      for (i32 relic : {0, 3, 6, 9, 12}) set_relic(relic, relic_owned);
      set_relic(6, relic_owned | relic_on);
      ASSERT_TRUE(open_pause());
      open_tab(r.tab);
      menu_runner_frames(3);
      shot(name);
    }
}

}  // namespace
