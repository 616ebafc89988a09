#pragma once
// The UI text table and the menu texts over the fixture data's game
// tables, loaded afresh for each test with English as the setting; the
// system language of the program is Spanish.
#include <gtest/gtest.h>

#include <cstdlib>

#include "emu/hle/game_tables.h"
#include "screens/menu_texts.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"

// The system language of this program is Spanish (asked once per run).
inline const bool g_system_spanish = (setenv("KLVR_LANGUAGE", "es", 1), true);

class UiTextTest : public ::testing::Test {
 public:
  enum : i32 { ja = 0, en = 1, fr = 2, es = 3, de = 4, it = 5 };

 protected:
  void SetUp() override {
    ASSERT_TRUE(load_game_tables(KLVR_FIXTURE_DATA "/assets/tables/game_tables.txt"));
    ui_text_load();
    menu_texts_load();
    store_language_setting(en);
  }
  void TearDown() override { store_language_setting(-1); }
};
