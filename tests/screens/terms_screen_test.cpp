// The terms screen (screen 1): Ok waits for the end of the list, accepts
// the terms of the UI language and saves; opened from the main menu with
// the terms accepted it has Ok at once and goes back; terms missing from
// the data are shown in English or never accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screens/screen_fixture.h"
#include "screens/terms_screen.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "ui/widgets/label.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"

namespace {

TEST_F(menu_screens, TermsOkWaitsForTheEndThenAcceptsSavesAndGoesToTheStart) {
  START_OR_SKIP(0, it);
  menu_runner_frames(1);
  menu_runner_wait(6000);
  menu_runner_frames(3);
  ASSERT_EQ(current_id(), ui_screen_terms);
  const text_list_screen& t = terms_screen_parts();
  ASSERT_NE(t.ok, nullptr);
  EXPECT_EQ(t.content->children.size(), 50u);  // the Italian list
  EXPECT_EQ(t.ok->enabled, 0);
  // Confirm, back and a tap on the disabled Ok do nothing.
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(1);
  menu_runner_action(ui_action_back);
  menu_runner_frames(1);
  tap_center(t.ok);
  menu_runner_frames(3);
  EXPECT_EQ(pending_id(), -1);
  EXPECT_FALSE(config_written());
  EXPECT_TRUE(menu_runner_sounds().empty());
  // Holding down scrolls 5 % of the overflow a frame and stops at the end.
  u32 last = 0;
  i32 frames = 0;
  while (!t.group->at_end() && frames < 40) {
    menu_runner_action(ui_action_down_held);
    menu_runner_frames(1);
    EXPECT_GE(t.group->scroll_pos(), last);
    last = t.group->scroll_pos();
    ++frames;
  }
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 21);
  EXPECT_LE(t.group->scroll_pos(), t.group->overflow());
  menu_runner_frames(1);
  EXPECT_EQ(t.ok->enabled, 1);
  const u32 end = t.group->scroll_pos();
  menu_runner_action(ui_action_down_held);
  menu_runner_frames(1);
  EXPECT_EQ(t.group->scroll_pos(), end);  // stops at the end
  EXPECT_TRUE(t.group->at_end());
  // Holding up goes back to the top; Ok stays enabled.
  for (i32 k = 0; k < 30; ++k) {
    menu_runner_action(ui_action_up_held);
    menu_runner_frames(1);
  }
  EXPECT_EQ(t.group->scroll_pos(), 0u);
  EXPECT_EQ(t.ok->enabled, 1);
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(2);
  EXPECT_EQ(current_id(), ui_screen_start);
  ASSERT_TRUE(config_written());
  const klvr_cfg c = saved_config();
  EXPECT_EQ(c.magic, klvr_cfg_magic);
  EXPECT_EQ(c.flags, 1u << it);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});
}

TEST_F(menu_screens, AcceptedTermsOpenedFromTheMainMenuHaveOkAtOnceAndPopBack) {
  START_OR_SKIP(ui_screen_main_menu, en, 1u << en);
  menu_runner_frames(2);
  ASSERT_EQ(current_id(), ui_screen_main_menu);
  menu_runner_action(ui_action_page_left);
  menu_runner_frames(2);
  ASSERT_EQ(current_id(), ui_screen_terms);
  EXPECT_EQ(terms_screen_parts().ok->enabled, 1);
  EXPECT_EQ(terms_screen_parts().content->children.size(), 49u);
  menu_runner_action(ui_action_back);  // back runs Ok
  menu_runner_frames(2);
  EXPECT_EQ(current_id(), ui_screen_main_menu);
  EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{1, 1}));
  EXPECT_EQ(saved_config().flags, 1u << en);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The fixture's assets in a data folder of their own, but for the game
// tables, which leave out every row that starts with one of `dropped`.
void make_data_without(const fs::path& data, const std::vector<std::string>& dropped) {
  const fs::path assets = fs::path(KLVR_FIXTURE_DATA) / "assets";
  fs::create_directories(data / "assets" / "tables");
  for (const auto& e : fs::directory_iterator(assets))
    if (e.path().filename() != "tables")
      fs::create_directory_symlink(e.path(), data / "assets" / e.path().filename());
  std::ifstream in(assets / "tables" / "game_tables.txt");
  std::ofstream out(data / "assets" / "tables" / "game_tables.txt");
  for (std::string line; std::getline(in, line);) {
    const bool drop = std::any_of(dropped.begin(), dropped.end(),
                                  [&](const std::string& d) { return line.rfind(d, 0) == 0; });
    if (!drop) out << line << "\n";
  }
}

// Every "WARNING: " and "ERROR: " line of a log.
std::vector<std::string> problems(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("WARNING: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0) lines.push_back(line);
  return lines;
}

// The texts of every label in a widget tree.
void label_texts(const ui_widget* w, std::vector<std::string>& out) {
  if (const auto* l = dynamic_cast<const ui_label_widget*>(w)) out.push_back(l->text);
  for (const ui_widget* c : w->children) label_texts(c, out);
}

class terms_data : public menu_screen_test {
 protected:
  bool start(const std::string& data, i32 screen, i32 language) {
    menu_runner_options o = fixture_run(k_w, k_h, language, 0);
    o.data_dir = data;
    return menu_runner_start(o, screen);
  }
  const test_files::scratch_dir folder{"terms-data"};
};

// Game tables without some of their rows: a language without its own terms
// shows the English ones, which are then accepted as any are, once shown;
// without any terms Ok is never enabled; each says so in one line, and no
// placeholder of a missing text reaches the terms screen or the main menu.
TEST_F(terms_data, MissingTermsAndTextsAreSaidOnceAndNeverAcceptedUnseen) {
  struct data_case {
    const char* name;
    std::vector<std::string> dropped;  // rows left out
    i32 language;
    std::string line;      // the one warning or error of the start
    size_t entries;        // in the terms list
    bool english_terms;    // the list shows the English terms
    bool accepted_at_end;  // Ok accepts once the list is at its end
  };
  const data_case cases[] = {
      {"French without its terms",
       {"terms_fr "},
       fr,
       "WARNING: terms_fr: no terms in French in the game tables; the English ones are shown",
       49,
       true,
       true},
      {"no terms at all",
       {"terms_"},
       en,
       "ERROR: no terms in the game tables (terms_ja to terms_it): the terms are not shown and cannot be "
       "accepted",
       0,
       false,
       false},
      {"English without its rights notice",
       {"ui_text_en 8 "},
       en,
       "WARNING: ui_text_en: 1 English text missing from the game tables; nothing is shown in its place",
       49,
       true,
       true},
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    const data_case& c = cases[n];
    SCOPED_TRACE(c.name);
    const std::string data = folder.path("data" + std::to_string(n));
    make_data_without(data, c.dropped);
    test_output::stdout_capture printed;
    START_OR_SKIP(data, ui_screen_terms, c.language);
    menu_runner_frames(2);
    EXPECT_EQ(problems(printed.take()), std::vector<std::string>{c.line});
    ASSERT_EQ(current_id(), ui_screen_terms);
    const text_list_screen& t = terms_screen_parts();
    ASSERT_NE(t.ok, nullptr);
    EXPECT_EQ(t.content->children.size(), c.entries);
    if (c.english_terms) {
      const std::vector<menu_paragraph>& shown = terms_paragraphs(c.language);
      EXPECT_EQ(shown.size(), terms_paragraphs(en).size());
      for (size_t k = 0; k < shown.size() && k < terms_paragraphs(en).size(); ++k)
        EXPECT_EQ(shown[k].text, terms_paragraphs(en)[k].text) << k;
    }
    EXPECT_EQ(t.ok->enabled, 0);
    for (i32 frames = 0; frames < 40 && !t.group->at_end(); ++frames) {
      menu_runner_action(ui_action_down_held);
      menu_runner_frames(1);
    }
    menu_runner_frames(1);
    EXPECT_TRUE(t.group->at_end());
    EXPECT_EQ(t.ok->enabled, c.accepted_at_end ? 1 : 0);
    std::vector<std::string> texts;
    label_texts(ui_current_screen(), texts);
    menu_runner_action(ui_action_confirm);
    menu_runner_frames(2);
    EXPECT_EQ(config_written(), c.accepted_at_end);
    EXPECT_EQ(current_id(), c.accepted_at_end ? ui_screen_start : ui_screen_terms);
    ui_switch_screen(ui_screen_main_menu);
    menu_runner_frames(2);
    label_texts(ui_current_screen(), texts);
    for (const std::string& s : texts) EXPECT_EQ(s.find("<?"), std::string::npos) << s;
  }
}

}  // namespace
