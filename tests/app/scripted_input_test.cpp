// The input script's wheel step: what it reads and the events it feeds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scripted_input.h"

namespace {

struct scripted_input : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    set_input_script({});
    // Only what SetUp started: a whole SDL_Quit would also end the video
    // subsystem of the GL window other tests of this program share.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // The events the script pushed so far, taken off the queue.
  static std::vector<SDL_Event> queued() {
    std::vector<SDL_Event> out;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) out.push_back(e);
    return out;
  }
};

TEST_F(scripted_input, WheelStepsNeedAPointAndANotchCount) {
  const struct {
    const char* line;
    bool ok;
  } rows[] = {{"wheel 640 360 -40", true},
              {"wheel 10 20 3", true},
              {"wheel 640 360", false},
              {"wheel 640 360 -4 1", false},
              {"wheel a 360 -4", false}};
  for (const auto& r : rows) EXPECT_EQ(set_input_script({r.line}), r.ok) << r.line;
}

// The pointer goes to the point first, so that the wheel turns over what
// lies there, in the frame after the step is due.
TEST_F(scripted_input, AWheelStepMovesThePointerThereAndTurnsTheWheel) {
  ASSERT_TRUE(set_input_script({"frames 1", "wheel 640 360 -40", "frames 1", "wheel 5 6 2"}));
  run_input_script(1280, 720);  // frame 1 drawn
  EXPECT_TRUE(queued().empty());
  run_input_script(1280, 720);  // frame 2: the first wheel step is due
  std::vector<SDL_Event> got = queued();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, SDL_MOUSEMOTION);
  EXPECT_EQ(got[0].motion.x, 640);
  EXPECT_EQ(got[0].motion.y, 360);
  EXPECT_EQ(got[1].type, SDL_MOUSEWHEEL);
  EXPECT_EQ(got[1].wheel.x, 0);
  EXPECT_EQ(got[1].wheel.y, -40);
  run_input_script(1280, 720);
  got = queued();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].motion.x, 5);
  EXPECT_EQ(got[1].type, SDL_MOUSEWHEEL);
  EXPECT_EQ(got[1].wheel.y, 2);
  EXPECT_FALSE(input_script_running());
}

}  // namespace
