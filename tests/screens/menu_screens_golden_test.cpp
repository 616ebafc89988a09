// The screens before the game (splash, terms, licences, start and its exit
// dialog, main menu) in English and Japanese against their golden pictures
// on an 800 x 450 window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_fixture.h"
#include "support/gl_screen.h"

namespace {

// The screens in English and Japanese against their golden pictures.
TEST_F(menu_screens, GoldenScreens) {
  struct row {
    const char* name;
    i32 screen;
    i32 language;
    std::vector<std::string> steps;
  } rows[] = {
      {"splash", 0, en, {"frames 1", "wait 2000", "frames 1"}},
      {"terms", ui_screen_terms, en, {"frames 3"}},
      {"licences", ui_screen_licences, en, {"frames 3"}},
      {"start", ui_screen_start, en, {"frames 3"}},
      {"exit_dialog", ui_screen_start, en, {"frames 2", "action 13", "frames 3"}},
      {"main_menu", ui_screen_main_menu, en, {"frames 3"}},
  };
  for (const row& r : rows)
    for (i32 language : {en, ja}) {
      const std::string name = std::string("menu_") + r.name + (language == ja ? "_ja" : "_en") + ".png";
      SCOPED_TRACE(name);
      START_OR_SKIP(r.screen, language, 0, 0, false);
      ASSERT_TRUE(menu_runner_script(r.steps));
      expect_golden_screen(name, menu_runner_pixels(), k_w, k_h);
    }
}

}  // namespace
