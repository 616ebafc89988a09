// Navigation input from synthetic SDL events, one event batch per frame:
// keys, axes, hats and buttons into actions, the repeat schedule, the held
// bits, the Japanese button swap, and pointer events into the GUI input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/fake_gl.h"
#include "ui/nav_input.h"
#include "ui/screen_manager.h"
#include "ui/ui_host.h"

namespace {

// Feeds hand-built SDL events to the navigation code and checks which actions come out. The
// fixture fills an action table whose slots append their own index to a shared list; a batch opens
// a frame, delivers its events, closes the frame and returns that list. The firing order is
// therefore compared too, and it follows the action index, not the order of the events. Held
// buttons and sticks live on between batches, so a test can play out several frames.
SDL_Event key_up(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = k;
  return e;
}
SDL_Event key_down(SDL_Keycode k) {
  SDL_Event e = key_up(k);
  e.type = SDL_KEYDOWN;
  return e;
}
SDL_Event axis(u8 a, i16 v, i32 joy = 0) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.which = joy;
  e.jaxis.axis = a;
  e.jaxis.value = v;
  return e;
}
SDL_Event hat(u8 v) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.value = v;
  return e;
}
SDL_Event button(u8 b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.button = b;
  return e;
}
SDL_Event mouse_button(bool down, i32 x, i32 y, u8 clicks = 1) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  return e;
}
SDL_Event motion(i32 x, i32 y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

class nav_input : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_init(nullptr);
    ui_reset_input();
    ui_set_nav_flags(0);
    // Each slot captures this, so the table must be taken away before the fixture is destroyed;
    // TearDown does that first.
    for (i32 k = 0; k < ui_action_count; ++k) table[k] = [this, k] { fired.push_back(k); };
    ui_set_actions(&table);
    jp = 0;
    ui_host h{};
    h.is_jp_edition = [] { return jp; };
    ui_set_host(&h);
  }
  void TearDown() override {
    ui_set_actions(nullptr);
    ui_reset_input();
    ui_set_nav_flags(0);
    ui_set_host(nullptr);
    ui_shutdown();
  }
  // One event batch; returns the actions it fired in order.
  std::vector<i32> batch(const std::vector<SDL_Event>& events) {
    // Clearing first makes the result cover this frame alone. An empty batch is still a full frame
    // and can fire held actions.
    fired.clear();
    ui_on_frame_begin(0, nullptr);
    for (const SDL_Event& e : events) ui_on_event(&e, nullptr);
    ui_on_frame_end(0, nullptr);
    return fired;
  }
  // Static because the host callback is a lambda without captures and cannot reach a member
  // through this. It outlives each fixture object, hence the reset to 0 in SetUp.
  static inline i32 jp = 0;
  fake_gl::scope gl;
  ui_action_table table;
  std::vector<i32> fired;
};

using acts = std::vector<i32>;

// A stick, hat, confirm or back press fires two actions, the second four above the first: down
// gives 1 and 5, confirm 12 and 16. In the long key row the down key is the eighth event, yet its
// action 1 fires second.
TEST_F(nav_input, single_batches) {
  const struct {
    const char* name;
    std::vector<SDL_Event> events;
    acts want;
  } rows[] = {
      {"key press alone", {key_down(SDLK_w)}, {}},
      {"key release", {key_up(SDLK_w)}, {12}},
      {"keys of every action",
       {key_up(SDLK_f), key_up(SDLK_x), key_up(SDLK_UP), key_up(SDLK_RIGHT), key_up(SDLK_c), key_up(SDLK_v),
        key_up(SDLK_d), key_up(SDLK_DOWN), key_up(SDLK_LEFT)},
       {0, 1, 2, 3, 13, 14, 15, 20, 21}},
      {"back key", {key_up(SDLK_AC_BACK)}, {13}},
      {"other key", {key_up(SDLK_q)}, {}},
      {"axis 16383 is not pushed", {axis(1, 16383)}, {}},
      {"axis 16384 down, held at once", {axis(1, 16384)}, {1, 5}},
      {"axis -16384 up", {axis(3, -16384)}, {0, 4}},
      {"axis -32768 left", {axis(0, -32768)}, {2, 6}},
      {"axis right", {axis(2, 20000)}, {3, 7}},
      {"axis 4 ignored", {axis(4, 32767)}, {}},
      {"hat with two directions", {hat(SDL_HAT_UP | SDL_HAT_RIGHT)}, {0, 3, 4, 7}},
      {"button 0 confirms", {button(0, true)}, {12, 16}},
      {"button 1 goes back", {button(1, true)}, {13, 17}},
      {"buttons 2 and 3", {button(2, true), button(3, true)}, {14, 15}},
      {"pages on 9 and 16", {button(9, true), button(16, true)}, {20, 21}},
      {"press and release in one batch", {button(0, true), button(0, false)}, {}},
      {"button 5 ignored", {button(5, true)}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_reset_input();
    EXPECT_EQ(batch(r.events), r.want);
    // Releases the acting buttons of the rows, so that none is still down when the next row
    // begins.
    batch({button(0, false), button(1, false), button(2, false), button(3, false), button(9, false),
           button(16, false)});
  }
}

TEST_F(nav_input, japanese_edition_swaps_confirm_and_back) {
  jp = 1;
  EXPECT_EQ(batch({button(0, true)}), (acts{13, 17}));  // back, and back held
  // Without the release, back's held action 17 would fire here as well.
  EXPECT_EQ(batch({button(0, false), button(1, true)}), (acts{12, 16}));
}

TEST_F(nav_input, held_stick_repeats_at_20_then_every_10) {
  std::vector<i32> downs, helds;
  for (i32 frame = 0; frame < 45; ++frame) {
    // Only frame 0 carries an event; the later repeats come from the remembered stick position.
    const acts got = batch(frame == 0 ? std::vector<SDL_Event>{axis(1, 32767)} : std::vector<SDL_Event>{});
    for (i32 a : got) {
      if (a == 1) downs.push_back(frame);
      if (a == 5) helds.push_back(frame);
    }
  }
  // Counting the first frame as 1, frame 19 is the 20th held frame, and 29 and 39 follow at steps
  // of 10. The next repeat would fall on 49, past the 45 frames played.
  EXPECT_EQ(downs, (std::vector<i32>{0, 19, 29, 39}));
  EXPECT_EQ(helds.size(), 45u);
}

TEST_F(nav_input, stick_flipped_fires_left_then_right) {
  EXPECT_EQ(batch({axis(0, -32768)}), (acts{2, 6}));
  EXPECT_EQ(batch({axis(0, 32767)}), (acts{3, 7}));  // held right in the same tick
}

TEST_F(nav_input, held_confirm_fires_its_held_bit_each_frame_and_reset_stops_it) {
  batch({button(0, true)});
  EXPECT_EQ(batch({}), acts{16});
  EXPECT_EQ(batch({}), acts{16});
  ui_reset_input();
  EXPECT_EQ(batch({}), acts{});
}

TEST_F(nav_input, no_table_consumes_the_bits) {
  ui_set_actions(nullptr);
  batch({key_up(SDLK_w)});
  // The frame end clears bit 12 even with nothing to run, so a table set later does not receive an
  // old press.
  EXPECT_EQ(ui_nav_flags(), 0u);
  ui_set_actions(&table);
  EXPECT_EQ(batch({}), acts{});
}

TEST_F(nav_input, an_action_setting_a_higher_bit_runs_it_in_the_same_pass) {
  table[1] = [this] {
    fired.push_back(1);
    // The pass goes up through the bits and sees changes made on the way. Bit 3 is still ahead and
    // runs in this pass; bit 0 is already behind and waits for the next frame.
    ui_set_nav_flags(ui_nav_flags() | (1u << 3) | (1u << 0));
  };
  EXPECT_EQ(batch({key_up(SDLK_DOWN)}), (acts{1, 3}));
  EXPECT_EQ(batch({}), acts{0});
}

TEST_F(nav_input, an_action_setting_its_own_bit_does_not_fire_again) {
  table[12] = [this] {
    fired.push_back(12);
    // The bit is cleared after the action returns, which wipes out what is set here.
    ui_set_nav_flags(ui_nav_flags() | (1u << 12));
  };
  EXPECT_EQ(batch({key_up(SDLK_w)}), acts{12});
  EXPECT_EQ(ui_nav_flags(), 0u);
  EXPECT_EQ(batch({}), acts{});
}

TEST_F(nav_input, pointer_events_reach_the_gui_input) {
  nk_context* ctx = ui_nk_context();
  ASSERT_NE(ctx, nullptr);
  batch({motion(50, 60)});
  EXPECT_EQ(ctx->input.mouse.pos.x, 50);
  EXPECT_EQ(ctx->input.mouse.delta.x, 0);  // hovering moves the previous position along
  // The frame is opened by hand, since the checks fall between its events, before the frame end.
  ui_on_frame_begin(0, nullptr);
  const SDL_Event down = mouse_button(true, 50, 60, 2);
  ui_on_event(&down, nullptr);
  const nk_mouse_button& left = ctx->input.mouse.buttons[NK_BUTTON_LEFT];
  const nk_mouse_button& dbl = ctx->input.mouse.buttons[NK_BUTTON_DOUBLE];
  EXPECT_EQ(left.down, 1);
  EXPECT_EQ(left.clicked, 1u);
  EXPECT_EQ(dbl.down, 1);
  EXPECT_EQ(dbl.clicked, 1u);
  const SDL_Event drag = motion(50, 90);
  ui_on_event(&drag, nullptr);
  EXPECT_EQ(ctx->input.mouse.delta.y, 30);  // pressed: the delta counts
  ui_on_frame_end(0, nullptr);
  ui_set_cursor(0, 0);
  EXPECT_EQ(ctx->input.mouse.pos.x, 0);
  // 0 - 60 = -60; measured from the drag's end at 90 it would be -90.
  EXPECT_EQ(ctx->input.mouse.delta.y, -60);  // from the previous position of the frame start
}

}  // namespace
