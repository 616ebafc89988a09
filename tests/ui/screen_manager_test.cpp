// The screen manager: transitions (push, pop, switch with a stack, two opens
// in one frame, back) with the order of close callbacks and every window
// freed; the handler and stack errors that keep the current screen; the
// game screen's music, touch and skip-frame rule; the pause opener. The GUI
// context is real and GL is the recording fake.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/stdout_capture.h"
#include "ui/fake_gl.h"
#include "ui/screen_manager.h"
#include "ui/ui_host.h"

namespace {

// Runs the screen manager with stub screens that leave a trace of what happened to them. Opening,
// pushing or switching calls the target's handler, which supplies a window; that window waits as
// pending until the next ui_frame makes it current. Close callbacks append to one list, host calls
// and load events to another, and a counter follows the windows alive, so the tests can check
// order, side effects and leaks. These records are globals because the handlers and host callbacks
// have no object to hold them; SetUp resets them.
std::vector<std::string> closes;  // "N" for each close callback of screen N
std::vector<std::string> host_calls;
int live_windows = 0;
int pumps = 0;
// Decides what the pause opener does: -1 makes it refuse, 0 leads to screen 7 and 2 to screen 8.
i32 player_character = -1;

// Counts its own instances through constructor and destructor, so a leak shows as a live_windows
// above the expected number.
struct test_window : ui_window_widget {
  explicit test_window(std::string n) : ui_window_widget(std::move(n)) { ++live_windows; }
  ~test_window() override { --live_windows; }
  int frames = 0;
};

// The load and unload events the handlers got, as "load N" and "unload N",
// in the one list with the host's calls.
void note_event(i32 id, const screen_event* ev) {
  if (ev->type == screen_event_load) host_calls.push_back("load " + std::to_string(id));
  if (ev->type == screen_event_unload) host_calls.push_back("unload " + std::to_string(id));
}

// Screen handlers: a normal screen, one that returns no window, one whose
// window has no per-frame callback.
template <i32 Id>
void normal_screen(screen_event* ev) {
  note_event(Id, ev);
  if (ev->type != screen_event_enter) return;
  test_window* w = ui_new<test_window>("screen" + std::to_string(Id));
  w->screen_id = Id;
  ui_widget::add_child(w, ui_widget::create(), ui_child_retain);
  // The callback sits in the window it points to, so a plain pointer is enough.
  w->on_frame = [w] { ++w->frames; };
  w->on_close = [] { closes.push_back(std::to_string(Id)); };
  ev->window = w;
}
// Gives null to an enter event too, which the manager must treat as a failed open.
void no_window_screen(screen_event* ev) {
  note_event(9, ev);
  ev->window = nullptr;
}
// The window exists but has no on_frame, so the manager has to refuse it and also close it.
void no_frame_screen(screen_event* ev) {
  note_event(8, ev);
  if (ev->type != screen_event_enter) return;
  test_window* w = ui_new<test_window>("no_frame");
  w->screen_id = 8;
  w->on_close = [] { closes.push_back("8"); };
  ev->window = w;
}

i32 counting_pump(const ui_pump_hooks* hooks, void* user) {
  ++pumps;
  // No event comes between the two hooks; what post makes of pre's result is returned as the
  // pump's own.
  return hooks->post(hooks->pre(0, user), user);
}

ui_host test_host() {
  ui_host h{};
  h.pump_input = counting_pump;
  h.clear_touches = [] { host_calls.push_back("clear_touches"); };
  h.request_skip_frames = [](i32 n) { host_calls.push_back("skip " + std::to_string(n)); };
  h.play_menu_music = [] { host_calls.push_back("play_music"); };
  h.stop_menu_music = [] { host_calls.push_back("stop_music"); };
  h.get_player_character = [] { return player_character; };
  h.load_time_attack_records = [] { host_calls.push_back("records"); };
  h.refresh_game_state_model = [] { host_calls.push_back("model"); };
  // The fraction in the dpi makes the conversion to an integer visible: the viewport call receives
  // 320, cut off, not 321 as rounding would give.
  h.get_window_metrics = [](SDL_Rect* window, SDL_Rect* screen, f32* dpi) {
    *window = {0, 0, 1280, 720};
    *screen = {0, 40, 1280, 640};
    *dpi = 320.75f;
  };
  h.display_size = [](i32* w, i32* h) {
    *w = 320;
    *h = 240;
  };
  h.fit_game_viewport = [](const SDL_Rect* window, const SDL_Rect* screen, i32 dpi, i32 w, i32 h) {
    host_calls.push_back("fit " + std::to_string(window->w) + "x" + std::to_string(window->h) + " " +
                         std::to_string(screen->y) + "+" + std::to_string(screen->h) + " dpi " +
                         std::to_string(dpi) + " display " + std::to_string(w) + "x" + std::to_string(h));
  };
  h.preload_menu_sounds = [] { host_calls.push_back("preload_sounds"); };
  return h;
}

class screens : public ::testing::Test {
 protected:
  void SetUp() override {
    closes.clear();
    host_calls.clear();
    live_windows = 0;
    pumps = 0;
    player_character = -1;
    const ui_host h = test_host();
    ui_set_host(&h);
    // Slots 8 and 9 hold the two failing screens; a test that needs a working screen 8 replaces
    // the handler itself.
    const ui_screen_handler handlers[ui_screen_count] = {
        normal_screen<0>, normal_screen<1>, normal_screen<2>,  normal_screen<3>,
        normal_screen<4>, normal_screen<5>, normal_screen<6>,  normal_screen<7>,
        no_frame_screen,  no_window_screen, normal_screen<10>,
    };
    for (i32 id = 0; id < ui_screen_count; ++id) ui_set_screen_handler(id, handlers[id]);
    ui_init(nullptr);
  }
  void TearDown() override {
    // Shutdown has to come before the count, since it frees the windows still current, suspended
    // or pending.
    ui_shutdown();
    EXPECT_EQ(live_windows, 0) << "a window outlived the UI";
    for (i32 id = 0; id < ui_screen_count; ++id) ui_set_screen_handler(id, nullptr);
    ui_set_host(nullptr);
  }
  static i32 current_id() { return ui_current_screen() ? ui_current_screen()->screen_id : -1; }
  // Front to back, which is the oldest suspended screen first.
  static std::vector<i32> stack_ids() {
    std::vector<i32> ids;
    for (const ui_window_widget* w : ui_screen_stack()) ids.push_back(w->screen_id);
    return ids;
  }
  fake_gl::scope gl;
};

struct transition_row {
  const char* name;
  std::function<void()> steps;
  std::vector<std::string> closes;  // before shutdown
  i32 current;
  std::vector<i32> stack;
};

TEST_F(screens, transitions_close_in_order_and_free_every_window) {
  const auto frame = [] { ui_frame(); };
  const transition_row rows[] = {
      {"push then pop resumes the suspended screen",
       [&] {
         ui_switch_screen(4), frame();
         ui_push_screen(5), frame();
         EXPECT_EQ(stack_ids(), std::vector<i32>{4});
         ui_pop_screen(), frame();
       },
       {"5"},
       4,
       {}},
      {"switch drops the stack front first, the current one at the next frame",
       [&] {
         ui_switch_screen(4), frame();
         ui_push_screen(6), frame();
         ui_push_screen(7), frame();
         // The suspended 4 and 6 close inside this call, while 7 stays current until the frame
         // swaps in 3.
         ui_switch_screen(3);
         EXPECT_EQ(closes, (std::vector<std::string>{"0", "4", "6"}));
         frame();
       },
       {"4", "6", "7"},
       3,
       {}},
      {"two opens in one frame: the first is closed and never current",
       [&] {
         ui_switch_screen(4), frame();
         ui_open_screen(5);
         // Screen 6 replaces the pending 5, which closes at once; 4 closes only at the swap.
         ui_open_screen(6);
         EXPECT_EQ(closes, (std::vector<std::string>{"0", "5"}));
         frame();
       },
       {"5", "4"},
       6,
       {}},
      {"back with an empty stack switches",
       [&] {
         ui_switch_screen(4), frame();
         ui_back_screen(3), frame();
       },
       {"4"},
       3,
       {}},
      {"back with a stack pops",
       [&] {
         ui_switch_screen(4), frame();
         ui_push_screen(5), frame();
         ui_back_screen(3), frame();
       },
       {"5"},
       4,
       {}},
      {"push and pop within one frame",
       [&] {
         ui_switch_screen(4), frame();
         ui_push_screen(5);
         // Screen 5 is still pending, so the pop discards it and 4 stays current.
         ui_pop_screen(), frame();
       },
       {"5"},
       4,
       {}},
      {"switch in the frame of a push keeps the current screen to the swap",
       [&] {
         ui_switch_screen(4), frame();
         ui_push_screen(5);
         ui_switch_screen(3);
         EXPECT_EQ(closes, (std::vector<std::string>{"0", "5"}));
         frame();
       },
       {"5", "4"},
       3,
       {}},
  };
  // Every row starts on screen 0, which closes when the row leaves it.
  ui_switch_screen(0);
  ui_frame();
  for (const transition_row& r : rows) {
    SCOPED_TRACE(r.name);
    closes.clear();
    r.steps();
    // The first switch of a row leaves screen 0, so its close comes before those the row lists.
    std::vector<std::string> want = {"0"};
    want.insert(want.end(), r.closes.begin(), r.closes.end());
    EXPECT_EQ(closes, want);
    EXPECT_EQ(current_id(), r.current);
    EXPECT_EQ(stack_ids(), r.stack);
    // Switching to a new screen 0 closes whatever the row left behind, so rows do not affect each
    // other.
    ui_switch_screen(0);
    ui_frame();
    ui_frame();
    EXPECT_EQ(live_windows, 1) << "only the new screen 0 is alive";
  }
}

TEST_F(screens, popped_screen_keeps_its_tree_and_state) {
  ui_switch_screen(4), ui_frame();
  auto* menu = static_cast<test_window*>(ui_current_screen());
  ui_widget* content = menu->children[0];
  ui_push_screen(5), ui_frame();
  ui_pop_screen(), ui_frame();
  EXPECT_EQ(ui_current_screen(), menu);
  EXPECT_EQ(menu->children[0], content);
  // One frame when it became current and one after the pop; none ran while it was suspended.
  EXPECT_EQ(menu->frames, 2);
  EXPECT_EQ(menu->refcount, 1);
}

TEST_F(screens, errors_are_logged_and_keep_the_current_screen) {
  struct row {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> closes;
  };
  const row rows[] = {
      {"a handler that returns no window", [] { ui_open_screen(9); }, {}},
      {"a push to a handler that returns no window", [] { ui_push_screen(9); }, {}},
      {"a screen without a per-frame callback", [] { ui_open_screen(8); }, {"8"}},
      {"a pop of an empty stack", [] { ui_pop_screen(); }, {}},
  };
  ui_switch_screen(4), ui_frame();
  ui_window_widget* menu = ui_current_screen();
  // The rows share one screen 4 without a reset between them: each error has to leave the state as
  // it found it.
  for (const row& r : rows) {
    closes.clear();
    test_output::stdout_capture printed;
    r.act();
    // A frame follows the error to show that nothing was left waiting to be swapped in.
    ui_frame();
    std::fflush(stdout);
    const std::string out = printed.take();
    EXPECT_NE(out.find("ERROR: "), std::string::npos) << r.name;
    EXPECT_EQ(ui_current_screen(), menu) << r.name;
    EXPECT_EQ(ui_pending_screen(), nullptr) << r.name;
    EXPECT_TRUE(ui_screen_stack().empty()) << r.name;
    EXPECT_EQ(closes, r.closes) << r.name;
    EXPECT_EQ(live_windows, 1) << r.name;
  }
}

TEST_F(screens, game_screen_rules_for_music_touches_and_pumping) {
  ui_switch_screen(4), ui_frame();
  EXPECT_EQ(host_calls, std::vector<std::string>{"play_music"});
  host_calls.clear();
  ui_switch_screen(10);
  // These calls come from the switch itself, before the frame that makes screen 10 current.
  EXPECT_EQ(host_calls, (std::vector<std::string>{"stop_music", "clear_touches", "skip 9"}));
  ui_frame();
  EXPECT_FALSE(ui_in_menus());
  host_calls.clear();
  ui_switch_screen(10);
  EXPECT_EQ(host_calls, std::vector<std::string>{"stop_music"}) << "from the game screen itself";

  const int before = pumps;
  ui_frame();
  ui_frame();
  EXPECT_EQ(pumps, before) << "the shell pumps while the game screen is current";
  // This frame starts with the game screen current, so it does not pump although it swaps in
  // screen 3; the next one does. That makes before + 1 after two frames.
  ui_switch_screen(3), ui_frame();
  ui_frame();
  EXPECT_EQ(pumps, before + 1);
  EXPECT_TRUE(ui_in_menus());
}

TEST_F(screens, pause_opener_by_player_character) {
  ui_set_screen_handler(8, normal_screen<8>);
  ui_switch_screen(10), ui_frame();
  host_calls.clear();
  player_character = -1;
  EXPECT_EQ(ui_open_pause_screen(), 0);
  EXPECT_EQ(ui_pending_screen(), nullptr);
  EXPECT_TRUE(host_calls.empty());

  player_character = 0;
  EXPECT_EQ(ui_open_pause_screen(), 1);
  // The model is refreshed before the records load, and of the two characters that open a screen
  // here only 0 refreshes it.
  EXPECT_EQ(host_calls, (std::vector<std::string>{"clear_touches", "model", "records"}));
  ui_frame();
  EXPECT_EQ(current_id(), 7);
  EXPECT_EQ(stack_ids(), std::vector<i32>{10});
  ui_pop_screen(), ui_frame();

  host_calls.clear();
  player_character = 2;
  EXPECT_EQ(ui_open_pause_screen(), 1);
  EXPECT_EQ(host_calls, (std::vector<std::string>{"clear_touches", "records"}));
  ui_frame();
  EXPECT_EQ(current_id(), 8);
  // Only the popped screen 7 has closed; the game screen was suspended under both pause screens.
  EXPECT_EQ(closes, std::vector<std::string>{"7"});
}

// The start fits the viewport to the window, sends the load event to every
// handler in id order, preloads the menu sounds and opens screen 0, which
// the first frame makes current.
TEST_F(screens, start_loads_every_handler_and_opens_screen_0) {
  ui_start(nullptr);
  std::vector<std::string> expected = {"fit 1280x720 40+640 dpi 320 display 320x240"};
  for (i32 id = 0; id < ui_screen_count; ++id) expected.push_back("load " + std::to_string(id));
  expected.push_back("preload_sounds");
  // The list is compared in full, so it also shows that opening screen 0 asks for no music, unlike
  // the switch to screen 4 in the music test.
  EXPECT_EQ(host_calls, expected);
  EXPECT_EQ(ui_current_screen(), nullptr);
  ASSERT_NE(ui_pending_screen(), nullptr);
  EXPECT_EQ(ui_pending_screen()->screen_id, 0);
  EXPECT_EQ(ui_frame_callback(), &ui_frame);
  // The first frame swaps in screen 0 and already runs its on_frame, hence the count of 1 below.
  ui_frame_callback()();
  EXPECT_EQ(current_id(), 0);
  EXPECT_EQ(ui_current_screen()->inherit_scale, 0);
  EXPECT_EQ(static_cast<test_window*>(ui_current_screen())->frames, 1);
  EXPECT_EQ(host_calls.size(), expected.size()) << "a load event or a sound preload too many";
}

TEST_F(screens, quit_flag_follows_the_pump_and_the_exit_request) {
  ui_switch_screen(3), ui_frame();
  EXPECT_FALSE(ui_quit_flag());
  // The flag is read after a full frame, in which the pump runs because screen 3 is not the game
  // screen. A request of 0 takes the exit back.
  ui_request_exit(1);
  ui_frame();
  EXPECT_TRUE(ui_quit_flag());
  ui_request_exit(0);
  ui_frame();
  EXPECT_FALSE(ui_quit_flag());
  // The lowest bit decides: 3 is binary 11 and sets the flag, 2 is binary 10 and clears it.
  ui_set_quit_flag(3);
  EXPECT_TRUE(ui_quit_flag());
  ui_set_quit_flag(2);
  EXPECT_FALSE(ui_quit_flag());
}

TEST_F(screens, shutdown_closes_suspended_and_pending_screens) {
  ui_switch_screen(4), ui_frame();
  ui_push_screen(5), ui_frame();
  // No frame follows, so 6 is still pending at shutdown, with 4 suspended and 5 current.
  ui_open_screen(6);
  closes.clear();
  ui_shutdown();
  EXPECT_EQ(closes, (std::vector<std::string>{"4", "6", "5"})) << "stack, pending, current";
  EXPECT_EQ(live_windows, 0);
  ui_init(nullptr);  // for TearDown
}

}  // namespace
