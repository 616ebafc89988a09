#pragma once
// The fixtures the widget tests share: `widgets`, a GUI context of the
// test's own that the buttons take their input from; `game_widgets`, the
// same with the generated fixture sprites on the recording GL (and the
// host a test installs taken out again); and `frame_pictures`, the fixture
// sprites alone. Outside any unnamed namespace, so that every test file
// naming one of them uses the one class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/fixture_sprites.h"
#include "ui/ui_frame_fixture.h"
#include "ui/ui_host.h"
#include "ui/widgets/button.h"
#include "ui/widgets/core.h"

class widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_drain_autorelease_pool();
    ui_btn_widget::set_input_context(&gui.ctx);
  }
  void TearDown() override {
    ui_btn_widget::set_input_context(nullptr);
    ui_drain_autorelease_pool();
  }
  gui_frame gui;
};

// A button over a filled rectangle `r` that logs its press and click.
inline ui_btn_widget* button_at(struct nk_rect r, std::vector<std::string>* log) {
  ui_widget* bg = ui_rect_fill::create({0, 0, r.w, r.h});
  ui_btn_widget* b = ui_btn_widget::create(bg);
  b->rect.x = r.x;
  b->rect.y = r.y;
  b->on_press = [log] { log->push_back("press"); };
  b->on_click = [log] { log->push_back("click"); };
  return b;
}

class game_widgets : public widgets {
 protected:
  void TearDown() override {
    widgets::TearDown();
    ui_set_host(nullptr);
  }
  fixture_sprites sprites;
};

// How many records of `type`; whether a filled rectangle has colour `c`.
inline size_t count(const std::vector<gui_frame::record>& all, u32 type) {
  return gui_frame::of_type(all, type).size();
}

inline bool has_fill(const std::vector<gui_frame::record>& all, nk_color c) {
  for (const auto& r : gui_frame::of_type(all, NK_COMMAND_RECT_FILLED)) {
    const nk_color got = r.as<nk_command_rect_filled>().color;
    if (got.r == c.r && got.g == c.g && got.b == c.b && got.a == c.a) return true;
  }
  return false;
}

class frame_pictures : public ::testing::Test {
 protected:
  fixture_sprites sprites;
};
