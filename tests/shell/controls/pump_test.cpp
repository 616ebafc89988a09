// The input pump over pushed SDL events: quit, background and foreground,
// hot-plugged controllers, and what reaches the handler.
#include <filesystem>
#include <string>
#include <vector>

#include "shell/controls/input_fixture.h"
#include "shell/language_setting.h"
#include "shell/saves/snapshot.h"
#include "shell/shell_fixture.h"

namespace {

// Pushes SDL events into the queue, runs the input pump and checks the state it returns, the calls
// it makes and the events it leaves behind. In most tests the pump's services are swapped for
// recorders that add a letter to one string, which shows both which ran and in what order. The
// state is 0 while running, 1 once quitting and 2 in the background, and it carries over from pass
// to pass, so it is reset before a new case. The last fixture keeps the default services and looks
// for the real snapshot file instead.
std::string g_calls;
i32 g_events_seen = 0;

bool record_snapshot() {
  g_calls += 'S';
  return true;
}
void record_achievements() { g_calls += 'A'; }
void record_ui_reset() { g_calls += 'U'; }
int record_reopen() {
  g_calls += 'R';
  return 0;
}

i32 counting_pre(i32 state, void*) { return state; }
i32 counting_event(i32 state, const SDL_Event*, void*) {
  ++g_events_seen;
  return state;
}
i32 counting_post(i32 state, void*) { return state; }
// All three steps hand the state back unchanged, so the pump's result is its own and not the
// handler's.
const input_handler k_counting = {counting_pre, counting_event, counting_post};

class pump : public input_test {
 protected:
  void SetUp() override {
    input_test::SetUp();
    g_calls.clear();
    g_events_seen = 0;
    set_pump_services({record_snapshot, record_achievements, record_ui_reset, record_reopen});
  }
  void TearDown() override {
    // The recorders must not stay installed for later tests, such as the one that needs the
    // default services.
    set_pump_services({});
    input_test::TearDown();
  }
};

TEST_F(pump, ApplicationEventsInOnePass) {
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event key{};
  key.type = SDL_KEYUP;
  key.key.keysym.sym = SDLK_a;
  struct row {
    const char* name;
    std::vector<SDL_Event> events;
    i32 result;
    const char* calls;
  };
  auto ev = [](Uint32 t) {
    SDL_Event e{};
    e.type = t;
    return e;
  };
  // Going to the background logs S, A, U and returns 2; coming back logs R, U and returns 0. Both
  // in one pass give "SAU" + "RU" = "SAURU" and end at 0, while an unrelated later event leaves
  // the state at 2.
  const row rows[] = {
      {"nothing", {}, 0, ""},
      {"background", {ev(SDL_APP_DIDENTERBACKGROUND)}, 2, "SAU"},
      {"foreground", {ev(SDL_APP_DIDENTERFOREGROUND)}, 0, "RU"},
      {"background then foreground",
       {ev(SDL_APP_DIDENTERBACKGROUND), ev(SDL_APP_DIDENTERFOREGROUND)},
       0,
       "SAURU"},
      {"a window event after the background stays there", {ev(SDL_APP_DIDENTERBACKGROUND), window}, 2, "SAU"},
      {"a key after the background stays there", {ev(SDL_APP_DIDENTERBACKGROUND), key}, 2, "SAU"},
      {"terminating quits", {ev(SDL_APP_TERMINATING)}, 1, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The row before may have ended in the background, and that 2 would carry into this one.
    set_pump_state(0);
    g_calls.clear();
    for (const SDL_Event& e : r.events) push(e);
    EXPECT_EQ(pump_game_input(), r.result);
    EXPECT_EQ(g_calls, r.calls);
    EXPECT_EQ(queued(), 0);
  }
}

TEST_F(pump, QuitLeavesLaterEventsQueued) {
  push(SDL_QUIT);
  push(SDL_APP_DIDENTERBACKGROUND);
  push(SDL_USEREVENT);
  EXPECT_EQ(pump_game_input(), 1);
  // The quit event is consumed and the pass stops there, so the other two wait and the background
  // services never run.
  EXPECT_EQ(queued(), 2);
  EXPECT_EQ(g_calls, "");
  // Once quitting, later passes read nothing.
  EXPECT_EQ(pump_game_input(), 1);
  EXPECT_EQ(queued(), 2);
}

TEST_F(pump, PassCountAndHandlerSteps) {
  const u64 before = input_frame();
  push(SDL_USEREVENT);
  push(SDL_USEREVENT);
  EXPECT_EQ(pump_input(k_counting, nullptr), 0);
  EXPECT_EQ(g_events_seen, 2);
  // The count goes up once for the pass, not once per event. It is compared with its earlier value
  // because other tests advance it too.
  EXPECT_EQ(input_frame(), before + 1);
}

// Every reader of the pump (the menus' navigation, the touch controls)
// gets Escape as the phone's back key; other keys come as they are.
std::vector<SDL_Keycode> g_keys_seen;
i32 key_event(i32 state, const SDL_Event* e, void*) {
  // Other event types are let by unrecorded, so stray ones can't upset the comparison with a
  // single key.
  if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) g_keys_seen.push_back(e->key.keysym.sym);
  return state;
}
const input_handler k_keys = {counting_pre, key_event, counting_post};

TEST_F(pump, EscapeReachesTheHandlerAsTheBackKey) {
  struct row {
    u32 type;
    SDL_Keycode sym, seen;
  };
  // Press and release of Escape are both changed, while the back key itself and x come through as
  // sent.
  for (const row& r : {row{SDL_KEYDOWN, SDLK_ESCAPE, SDLK_AC_BACK}, row{SDL_KEYUP, SDLK_ESCAPE, SDLK_AC_BACK},
                       row{SDL_KEYUP, SDLK_AC_BACK, SDLK_AC_BACK}, row{SDL_KEYUP, SDLK_x, SDLK_x}}) {
    g_keys_seen.clear();
    SDL_Event e{};
    e.type = r.type;
    e.key.keysym.sym = r.sym;
    push(e);
    pump_input(k_keys, nullptr);
    EXPECT_EQ(g_keys_seen, std::vector<SDL_Keycode>{r.seen}) << r.type << " " << r.sym;
  }
}

// With the default calls, going to the background writes the snapshot
// taken in play to its file in the save folder.
class pump_files : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    set_language(1);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    // A snapshot left in memory by an earlier test could otherwise be the one written.
    discard_snapshot();
    set_pump_state(0);
  }
  void TearDown() override {
    discard_snapshot();
    set_language(-1);
    set_pump_state(0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    shell_data_dir::TearDown();
  }
};

TEST_F(pump_files, BackgroundWritesTheSnapshotFile) {
  take_snapshot();
  // Taking a snapshot writes no file, so the one found later comes from the background event.
  ASSERT_FALSE(std::filesystem::exists(snapshot_file_path()));
  SDL_Event e{};
  e.type = SDL_APP_DIDENTERBACKGROUND;
  SDL_PushEvent(&e);
  EXPECT_EQ(pump_game_input(), 2);
  EXPECT_TRUE(std::filesystem::exists(snapshot_file_path()));
  // Longer than its header, so the file holds snapshot data as well.
  EXPECT_EQ(read_file(snapshot_file_path()).size() > snapshot_header_size, true);
}

}  // namespace
