#pragma once
// The Status, Spells and System tabs of the pause and status menu and the
// cloak colour editor over the System tab, on the fixture game: the pause
// fixture with what their tests read (a column's texts, the System
// buttons' texts, the guest's window colours) and the way to the editor.
#include <string>
#include <vector>

#include "screens/pause_fixture.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/ui_text.h"
#include "shell/achievements/achievements.h"
#include "ui/widgets/wrap_label.h"

class pause_tabs : public pause_fixture {
 protected:
  static std::vector<std::string> column_texts(const ui_col_container_widget* column) {
    std::vector<std::string> texts;
    for (const ui_widget* w : column->children)
      if (auto* l = dynamic_cast<const ui_label_widget*>(w)) texts.push_back(l->text);
    return texts;
  }
  static void open_cloak_editor() {
    go_to_tab(pause_tab_system);
    ASSERT_NE(pause_system().cloak, nullptr);
    tap_widget(pause_system().cloak);
    ASSERT_EQ(pause_input_page_id(), pause_page_cloak);
  }
  static std::vector<std::string> button_texts() {
    std::vector<std::string> texts;
    for (const ui_main_btn_widget* b : pause_system().buttons) texts.push_back(b->label->text);
    return texts;
  }
  static i32 guest_colour(i32 k) {
    return static_cast<i32>(guest_read32(game_addr(game::window_colours) + 4 * static_cast<u32>(k)));
  }
};

// ---- Status ---------------------------------------------------------------
