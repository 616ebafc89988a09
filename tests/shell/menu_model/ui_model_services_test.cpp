// The model readers the shell installs for the UI's slot buttons.
#include <gtest/gtest.h>

#include "shell/menu_model/game_state_model.h"
#include "ui/widgets/game_services.h"

namespace {

// Passes a filled entry, a null entry and a familiar through the installed reader table and checks
// what comes out.
TEST(ui_model_services, readers_copy_the_model_fields) {
  install_menu_model_ui_services();
  model_entry e;
  e.name = "Short sword";
  e.id = 12;
  e.kind = model_kind_equipment;
  e.count = 4;
  ui_entry_fields f;
  ui_game().read_entry(&e, &f);
  EXPECT_EQ(f.name, "Short sword");
  EXPECT_EQ(f.icon, 12);
  EXPECT_EQ(f.kind, model_kind_equipment);
  EXPECT_EQ(f.count, 4);
  // f still holds the sword's values, so the null read must clear them, not just return.
  ui_game().read_entry(nullptr, &f);
  EXPECT_TRUE(f.name.empty());
  EXPECT_EQ(f.count, 0);

  model_familiar fam;
  fam.kind = 5;
  fam.level = 9;
  fam.experience = 1234;
  ui_familiar_fields ff;
  ui_game().read_familiar(&fam, &ff);
  EXPECT_EQ(ff.kind, 5);
  EXPECT_EQ(ff.level, 9);
  EXPECT_EQ(ff.experience, 1234);

  // Place names: unknown numbers give nothing.
  std::string place = "x";
  // place starts as "x" to tell an emptied output from an untouched one.
  EXPECT_FALSE(ui_game().get_shell_text(-1, place));
  EXPECT_TRUE(place.empty());
  ui_set_game_services(nullptr);
}

}  // namespace
