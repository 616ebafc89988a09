// The menus on phone-shaped windows, geometry read from the widget tree
// and input through the real pump (the menu runner): 1280 x 720 and the
// 2400 x 1080 of most phones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "menu_runner.h"
#include "screens/main_menu.h"
#include "screens/pause_fixture.h"
#include "screens/pause_menu/equip_tab.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/settings/settings_screen.h"
#include "screens/time_attack/time_attack_screen.h"
#include "app/app_main.h"
#include "support/gl_screen.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/slot_buttons.h"

namespace {

namespace fs = std::filesystem;

bool starts(const std::string& data, i32 w, i32 h, i32 screen, i32 pad = 0) {
  menu_runner_options o;
  o.data_dir = data;
  o.width = w;
  o.height = h;
  o.accepted_terms = 0x3F;
  o.joystick = pad;
  return menu_runner_start(o, screen);
}

// The fixture data with a volume-slider track of `track_w` (the atlas
// index of the sliders rewritten): the code's part of the sliders,
// whatever the fixture's own picture is.
std::string data_with_track(i32 track_w) {
  const fs::path dir = fs::temp_directory_path() / ("klvr_phone_track_" + std::to_string(track_w));
  fs::remove_all(dir);
  fs::copy(KLVR_FIXTURE_DATA, dir, fs::copy_options::recursive);
  const fs::path index = dir / "assets/ui/atlas/sliders.txt";
  std::ifstream in(index);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string t = text.str();
  const std::string old_line = "slider_transparent = 0 0 32 32";
  const size_t at = t.find(old_line);
  if (at != std::string::npos)
    t.replace(at, old_line.size(), "slider_transparent = 0 0 " + std::to_string(track_w) + " 32");
  std::ofstream(index) << t;
  return dir.string();
}

bool inside(const struct nk_rect& in, const struct nk_rect& out, f32 slack = 0.5f) {
  return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
         in.y + in.h <= out.y + out.h + slack;
}

bool overlap(const struct nk_rect& a, const struct nk_rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The window's first layer's first child: the screen's background picture.
const ui_widget* background_of(const ui_window_widget* window) {
  const ui_widget* w = window;
  for (i32 depth = 0; depth < 3 && w && !w->children.empty(); ++depth) w = w->children.front();
  return w && w->kind == ui_kind_image ? w : nullptr;
}

#define START_OR_SKIP(...) \
  if (!starts(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL ES context"

class phone_screens : public ::testing::Test {
 protected:
  void TearDown() override { menu_force_joystick_mode(0); }
  static void TearDownTestSuite() { menu_runner_stop(); }
};

// A controller player sees the focus mark at once: on Continue, where the
// focus starts (also when it is disabled), and on Create/Load after down.
TEST_F(phone_screens, MainMenuShowsTheFocusMarkWithAController) {
  START_OR_SKIP(KLVR_FIXTURE_DATA, 1280, 720, ui_screen_main_menu, 1);
  menu_runner_frames(3);
  const main_menu_widgets m = main_menu_parts();
  ASSERT_NE(m.create_load, nullptr);
  EXPECT_EQ(m.focus->current(), m.continue_btn);
  EXPECT_TRUE(static_cast<const ui_main_btn_flex_widget*>(m.continue_btn)->selector->visible);
  menu_runner_action(ui_action_down);
  menu_runner_frames(2);
  EXPECT_EQ(m.focus->current(), m.create_load);
  EXPECT_TRUE(static_cast<const ui_main_btn_flex_widget*>(m.create_load)->selector->visible);
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(2);
  ASSERT_NE(ui_current_screen(), nullptr);
  EXPECT_EQ(ui_current_screen()->screen_id, ui_screen_save_slots);
}

// At 2400 x 1080 the screens whose background covers the viewport cover
// the whole window; the main menu's is scaled to the window's height (its
// own rule, whatever the picture's width); Terms and Licences sit at the
// window's top-right corner.
TEST_F(phone_screens, BackgroundsAndTopRightButtonsOnA2400By1080Window) {
  struct row {
    i32 screen;
    bool covers;  // else: the window's full height
  } rows[] = {{ui_screen_settings, true}, {ui_screen_time_attack, true}, {ui_screen_main_menu, false}};
  const struct nk_rect window = {0, 0, 2400, 1080};
  for (const row& r : rows) {
    SCOPED_TRACE(r.screen);
    START_OR_SKIP(KLVR_FIXTURE_DATA, 2400, 1080, r.screen);
    menu_runner_frames(3);
    const ui_widget* bg = background_of(ui_current_screen());
    ASSERT_NE(bg, nullptr);
    if (r.covers) {
      EXPECT_TRUE(inside(window, bg->bounds)) << bg->bounds.x << " " << bg->bounds.w;
    } else {
      EXPECT_NEAR(bg->bounds.y, 0, 0.5);
      EXPECT_NEAR(bg->bounds.h, 1080, 0.5);
    }
  }
  START_OR_SKIP(KLVR_FIXTURE_DATA, 2400, 1080, ui_screen_main_menu);
  menu_runner_frames(3);
  const main_menu_widgets m = main_menu_parts();
  EXPECT_NEAR(m.terms->bounds.x + m.terms->bounds.w, 2400 - 5, 0.5);
  EXPECT_NEAR(m.terms->bounds.y, 5, 0.5);
  EXPECT_NEAR(m.licences->bounds.x + m.licences->bounds.w, 2400 - 5, 0.5);
  EXPECT_GT(m.licences->bounds.y, m.terms->bounds.y + m.terms->bounds.h);
}

// A start at another size draws and reads back the whole new window.
TEST_F(phone_screens, ARestartAtAnotherSizeDrawsTheWholeWindow) {
  const i32 sizes[][2] = {{640, 360}, {2400, 1080}, {800, 600}};
  for (const auto& size : sizes) {
    const i32 w = size[0], h = size[1];
    SCOPED_TRACE(w);
    START_OR_SKIP(KLVR_FIXTURE_DATA, w, h, ui_screen_settings);
    menu_runner_frames(2);
    const std::vector<u8> px = menu_runner_pixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(w) * h * 4);
    // The background covers the window: its bottom row and right column
    // are drawn, not left black.
    i32 black = 0;
    for (i32 x = 0; x < w; ++x) {
      const u8* p = &px[(static_cast<size_t>(h - 1) * w + x) * 4];
      black += p[0] + p[1] + p[2] == 0;
    }
    for (i32 y = 0; y < h; ++y) {
      const u8* p = &px[(static_cast<size_t>(y) * w + w - 1) * 4];
      black += p[0] + p[1] + p[2] == 0;
    }
    EXPECT_EQ(black, 0);
  }
}

// The volume sliders through the real pump: a tap on the track moves the
// knob there, a drag carries it along; their captions are legible.
void expect_sliders_work(const std::string& data) {
  if (!starts(data, 1280, 720, ui_screen_settings)) GTEST_SKIP() << "no OpenGL ES context";
  menu_runner_frames(3);
  const settings_menu_widgets s = settings_menu_parts();
  ASSERT_NE(s.music_slider, nullptr);
  for (const ui_custom_slider_widget* slider : {s.music_slider, s.se_slider}) {
    const auto* labelled = dynamic_cast<const ui_labelled_widget*>(slider->parent);
    ASSERT_NE(labelled, nullptr);
    EXPECT_GE(labelled->caption->drawn_font_size * labelled->caption->effective_scale, 12.0f)
        << labelled->caption->text;
  }
  const struct nk_rect b = s.music_slider->bounds;
  const i32 y = static_cast<i32>(b.y + b.h / 2);
  ASSERT_FLOAT_EQ(*s.music_value, 1.0f);
  menu_runner_tap(static_cast<i32>(b.x + b.w * 0.25f), y);
  menu_runner_frames(2);
  EXPECT_LT(*s.music_value, 0.5f) << "tap";
  const f32 after_tap = *s.music_value;
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.25f), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.8f), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.8f), y, false);
  menu_runner_frames(2);
  EXPECT_GT(*s.music_value, after_tap + 0.3f) << "drag";
  // A press on the knob where it now stands, carried to the left.
  const f32 knob_x = b.x + b.w * *s.music_value;
  menu_runner_pointer(static_cast<i32>(std::min(knob_x, b.x + b.w - 4)), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.1f), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.1f), y, false);
  menu_runner_frames(2);
  EXPECT_LT(*s.music_value, 0.3f) << "knob";
}

TEST_F(phone_screens, VolumeSlidersMoveByTapAndDragWithALegibleCaption) {
  expect_sliders_work(data_with_track(600));
}

// The same on the fixture's own pictures, once its track is wider than
// its knob.
TEST_F(phone_screens, VolumeSlidersOnTheFixturePictures) {
  START_OR_SKIP(KLVR_FIXTURE_DATA, 1280, 720, ui_screen_main_menu);
  const ui_texture* track = ui_get_sprite(62);
  const ui_texture* knob = ui_get_sprite(66);
  if (!track || !knob || track->region.w <= 4 * knob->region.w)
    GTEST_SKIP() << "the fixture's slider track is not wider than its knob yet";
  expect_sliders_work(KLVR_FIXTURE_DATA);
}

// The main menu and the settings on a 16:9 window and on the 2400 x 1080
// of most phones.
TEST_F(phone_screens, GoldenMainMenuAndSettingsOnWideWindows) {
  const i32 sizes[][2] = {{1280, 720}, {2400, 1080}};
  const std::pair<const char*, i32> screens[] = {{"menu_main_menu_en", ui_screen_main_menu},
                                                 {"settings_page_en", ui_screen_settings}};
  for (const auto& size : sizes)
    for (const auto& [base, screen] : screens) {
      const std::string name =
          std::string(base) + "_" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png";
      SCOPED_TRACE(name);
      START_OR_SKIP(KLVR_FIXTURE_DATA, size[0], size[1], screen);
      menu_runner_frames(3);
      expect_golden_screen(name, menu_runner_pixels(), size[0], size[1]);
    }
}

class phone_pause : public pause_fixture {};

// The records reached as the application reaches them: its first screen
// the pause menu, then System and Time Attack: all 27 rows.
TEST_F(phone_pause, RecordsFromTheSystemTabOnTheApplicationsPathList27Rows) {
  START_PAUSE_OR_SKIP(en);
  time_attack_records().clear();
  app_open_first_screen(ui_screen_pause_status);
  menu_runner_frames(2);
  for (i32 n = 0; n < pause_tab_count && pause_shared.current_tab != pause_tab_system; ++n) {
    menu_runner_action(ui_action_page_right);
    menu_runner_frames(1);
  }
  ASSERT_EQ(pause_shared.current_tab, pause_tab_system);
  tap_widget(pause_system().time_attack);
  menu_runner_frames(2);
  ASSERT_NE(ui_current_screen(), nullptr);
  ASSERT_EQ(ui_current_screen()->screen_id, ui_screen_time_attack);
  const time_attack_widgets t = time_attack_parts();
  ASSERT_NE(t.rows, nullptr);
  EXPECT_EQ(t.rows->children.size(), 27u);
}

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
        if (w->visible && w->kind == ui_kind_image) EXPECT_TRUE(inside(w->bounds, a->bounds, 2)) << i;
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
