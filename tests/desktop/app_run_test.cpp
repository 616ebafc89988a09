// klvr end to end: the fixture data run headless (SDL's offscreen video,
// dummy audio) for a number of frames, its last picture against a golden
// image, and the orderly end with its log line. KLVR_REGEN_GOLDEN=1
// rewrites the golden image instead of comparing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/klvr_process.h"
#include "shell/viewport.h"
#include "ui/image.h"

namespace {

namespace fs = std::filesystem;
using namespace klvr_process;

// The smallest rectangle {x0, y0, x1, y1} that holds every pixel that is
// not black.
std::array<i32, 4> picture_bounds(const image_data& im) {
  std::array<i32, 4> b = {im.width, im.height, 0, 0};
  for (i32 y = 0; y < im.height; ++y)
    for (i32 x = 0; x < im.width; ++x) {
      const u8* p = im.pixels + 4 * (static_cast<u64>(y) * im.width + x);
      if (p[0] | p[1] | p[2]) {
        b[0] = std::min(b[0], x);
        b[1] = std::min(b[1], y);
        b[2] = std::max(b[2], x + 1);
        b[3] = std::max(b[3], y + 1);
      }
    }
  return b;
}

// A run's folder with the fixture's assets and a save folder of its own.
class app_run : public run_folder {
 protected:
  void SetUp() override {
    run_folder::SetUp();
    fs::create_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", data / "assets");
  }
};

TEST_F(app_run, FixtureGameFramesMatchTheGoldenPictureAndEndCleanly) {
  const fs::path shot = root / "frame.png";
  // The first drawn frame opens the game screen (a new screen takes over at
  // the next frame); the game runs from the second: 31 frames, 30 of play.
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "10", "--frames", "31", "--screenshot", shot.string()},
               "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
  // A quit writes none of the user's files.
  EXPECT_TRUE(fs::is_empty(data / "snapshots"));

  expect_golden(shot, "klvr_fixture_frame.png");
}

// Each overlay over the fixture game, shown by a scene in which the game
// runs the hooked routines with its records: the overlay hides the game's
// own window and draws its text in its place, on top of the picture.
TEST_F(app_run, OverlaysOverTheFixtureGameMatchTheirGoldenPictures) {
  struct row {
    u32 scene;
    const char* what;
    const char* golden;
  } rows[] = {
      {1, "the save question, Yes and No", "overlay_save_question.png"},
      {2, "the two-line message of a full card", "overlay_save_card_full.png"},
      {3, "the corner message at the top right (touch controls)", "overlay_corner_message.png"},
      {5, "a dialogue: the speaker's name over three lines", "overlay_dialogue.png"},
      {6, "a two-line caption at its window's corner", "overlay_caption.png"},
      {7, "the item popup with the item's name", "overlay_item_popup.png"},
      {8, "the opening text's first lines, scrolled up from below the picture", "overlay_opening_text.png"},
      {9, "the credits roll's middle lines, the first ones gone over the top", "overlay_credits_roll.png"},
      {10, "stage module 5's dialogue under its texture block's diagonal bands",
       "overlay_dialogue_block.png"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    link_assets(data, c.scene);
    const fs::path shot = root / "scene.png";
    const run_result r =
        run_klvr({"--data", data.string(), "--screen", "10", "--frames", "31", "--screenshot", shot.string()},
                 "offscreen", root);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
    expect_golden(shot, c.golden);
  }
}

// The full-screen window takes the display's size on a real X server (no
// window manager): the picture's edges are where the viewport fit puts them
// for that size, on landscape, 4:3 and portrait screens.
TEST_F(app_run, GamePictureFillsTheFittedRectangleOnEveryDisplaySize) {
  struct row {
    i32 w, h;
    const char* golden;
  } rows[] = {{800, 600, nullptr}, {1280, 720, "klvr_fixture_frame_1280x720.png"}, {768, 1024, nullptr}};
  // The fixture's assets without the game screen's background picture, so
  // that everything outside the picture stays black.
  link_assets(data, 0, "ui/backgrounds/bg_game_screen.png");
  for (const row& c : rows) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    x_server x(c.w, c.h);
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const fs::path shot = root / "frame.png";
    const run_result r =
        run_klvr({"--data", data.string(), "--screen", "10", "--frames", "31", "--screenshot", shot.string()},
                 "x11", root, {"DISPLAY=" + x.display});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("INFO: screenshot \"" + shot.string() + "\" (" + std::to_string(c.w) + " x " +
                         std::to_string(c.h) + ")"),
              std::string::npos)
        << r.out;
    const i32 window[4] = {0, 0, c.w, c.h};
    fit_game_viewport(window, window, 96, 256, 240);
    const i32* g = get_game_rect();
    image_data* got = load_image(shot.c_str(), 0);
    ASSERT_NE(got, nullptr) << r.out;
    ASSERT_EQ(got->width, c.w);
    ASSERT_EQ(got->height, c.h);
    EXPECT_EQ(picture_bounds(*got), (std::array<i32, 4>{g[0], g[1], g[2], g[3]}));
    free_image(got);
    if (c.golden) expect_golden(shot, c.golden);
  }
}

// Every line the program prints goes to standard output, the entry
// point's and the controller scan's among them; standard error stays
// empty.
TEST_F(app_run, EveryLineGoesToStandardOutput) {
  const run_result r = run_klvr({"--data", data.string(), "--frames", "30"}, "offscreen", root, {}, true);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* line : {"release build, 64-bits\n", "process_joysticks(): 0 joysticks.\n",
                           "process_joysticks(): no joystick selected\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
}

// Without --screen the application starts on the splash: a light picture
// (the background fades from white) with the splash picture in the middle,
// and no game frame.
TEST_F(app_run, StartsOnTheSplash) {
  const fs::path shot = root / "splash.png";
  const run_result r =
      run_klvr({"--data", data.string(), "--frames", "3", "--screenshot", shot.string()}, "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  image_data* got = load_image(shot.c_str(), 0);
  ASSERT_NE(got, nullptr) << r.out;
  // The fade runs on the wall clock, so a slow build may be further into
  // it: the corner is some colour of the fade (182 + 73u, 20 + 235u, 255u).
  const u8* corner = got->pixels;
  const double u = corner[2] / 255.0;
  EXPECT_NEAR(corner[0], 182 + 73 * u, 2.5);
  EXPECT_NEAR(corner[1], 20 + 235 * u, 2.5);
  free_image(got);
}

// On a portrait screen the corner message's box is shown for some frames
// and then closed: afterwards nothing of it is left outside the picture
// (the border around the picture is cleared every frame).
TEST_F(app_run, ClosedCornerMessageLeavesNothingInTheBorder) {
  link_assets(data, 4, "ui/backgrounds/bg_game_screen.png");
  x_server x(768, 1024);
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const fs::path shot = root / "frame.png";
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "10", "--frames", "16", "--screenshot", shot.string()},
               "x11", root, {"DISPLAY=" + x.display});
  ASSERT_EQ(r.status, 0) << r.out;
  const i32 window[4] = {0, 0, 768, 1024};
  fit_game_viewport(window, window, 96, 256, 240);
  const i32* g = get_game_rect();
  image_data* got = load_image(shot.c_str(), 0);
  ASSERT_NE(got, nullptr) << r.out;
  EXPECT_EQ(picture_bounds(*got), (std::array<i32, 4>{g[0], g[1], g[2], g[3]}));
  free_image(got);
}

// A quit (the window closed) while the fixture game plays a movie: the
// movie's picture fills the game picture, then the run ends cleanly with
// the movie's decoder ended before the audio output closes.
TEST_F(app_run, AQuitDuringAMovieEndsTheRunCleanly) {
  link_assets(data, 11);
  // The game's frame 2 (drawn frame 3) starts the movie, and tries again
  // up to its frame 8 while the movie does not start (a busy machine); its
  // first picture (white) is shown in the drawn frame after the start.
  // Drawn frames 4 to 11 are shot and the quit follows: a movie plays for
  // at least its 12 pictures, one a frame, so it still plays at the quit.
  const fs::path script = root / "quit.txt";
  std::vector<fs::path> shots;
  {
    std::ofstream steps(script);
    steps << "frames 3\n";
    for (int frame = 4; frame <= 11; ++frame) {
      shots.push_back(root / ("movie_" + std::to_string(frame) + ".png"));
      steps << "frames 1\nshot " << shots.back().string() << "\n";
    }
    steps << "quit\n";
  }
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "10", "--input", script.string()}, "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
  EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
  // The middle of each shot: the game's picture until the movie's first
  // picture, white, and the movie's pictures (white, black, red) from then
  // on to the quit.
  std::string seen;
  for (const fs::path& shot : shots) {
    image_data* got = load_image(shot.c_str(), 0);
    ASSERT_NE(got, nullptr) << shot << "\n" << r.out;
    const u8* mid = got->pixels + 4 * (static_cast<u64>(got->height / 2) * got->width + got->width / 2);
    const bool white = mid[0] > 240 && mid[1] > 240 && mid[2] > 240;
    const bool black = mid[0] < 15 && mid[1] < 15 && mid[2] < 15;
    const bool red = mid[0] > 200 && mid[1] < 40 && mid[2] < 40;
    seen += white ? 'w' : black ? 'k' : red ? 'r' : '-';
    free_image(got);
  }
  const size_t first = seen.find_first_not_of('-');
  ASSERT_NE(first, std::string::npos) << "the movie's picture never showed\n" << r.out;
  EXPECT_EQ(seen[first], 'w') << seen;
  EXPECT_EQ(seen.find('-', first), std::string::npos) << "the movie ended before the quit: " << seen;
}

// The guest's end while a movie plays: scene 12 starts the movie inside a
// stage module's entry, goes on with it playing and then runs into memory
// no module filled. The run ends with the guest's code (-1), its decoder
// joined on the way out, instead of aborting. With a movie file that is
// no movie the same run says the movie did not start, so the first run's
// silence means it played.
TEST_F(app_run, TheGuestsEndDuringAMovieEndsTheRunWithItsCode) {
  const fs::path movie = fs::path("movie") / "logo_en.ogv";
  for (const bool with_movie : {true, false}) {
    SCOPED_TRACE(with_movie ? "with the movie" : "with a file that is no movie");
    link_assets(data, 12, with_movie ? fs::path() : movie);
    if (!with_movie) std::ofstream(data / "assets" / movie, std::ios::binary) << std::string(4096, 'x');
    const run_result r =
        run_klvr({"--data", data.string(), "--screen", "10", "--frames", "60"}, "offscreen", root);
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_EQ(r.out.find("PlayMovieFile(") == std::string::npos, with_movie) << r.out;
    EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
    EXPECT_EQ(last_line(r.out), "INFO: Program ended with code -1.") << r.out;
  }
}

TEST_F(app_run, StartUpFailureLogsAndEndsWithItsCodeWithoutFrames) {
  const fs::path shot = root / "frame.png";
  const run_result r = run_klvr({"--data", data.string(), "--frames", "3", "--screenshot", shot.string()},
                                "no-such-driver", root);
  EXPECT_EQ(r.status, 255) << r.out;  // -1
  EXPECT_NE(r.out.find("ERROR: failed to initialize SDL subsystem.\n"), std::string::npos) << r.out;
  EXPECT_EQ(last_line(r.out), "INFO: Program ended with code -1.") << r.out;
  EXPECT_FALSE(fs::exists(shot));  // no frame ran
}

// A boot without its game tables (missing, or a file without a row) still
// ends as the program's code leaves it (the game's first call of a missing
// entry), but it says why and how it ended.
TEST_F(app_run, ABootWithoutItsGameTablesSaysWhyAndHowItEnded) {
  const fs::path tables = data / "assets" / "tables" / "game_tables.txt";
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty file" : "no file");
    link_assets(data, 0, "tables/game_tables.txt");
    if (empty) std::ofstream(tables, std::ios::binary).flush();
    const run_result r = run_klvr({"--data", data.string(), "--frames", "3"}, "offscreen", root);
    EXPECT_EQ(r.status, 255) << r.out;
    const std::string why = empty ? "ERROR: game tables \"" + tables.string() + "\" hold no rows\n"
                                  : "ERROR: game tables \"" + tables.string() + "\" not found\n";
    EXPECT_NE(r.out.find(why), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(why), r.out.rfind(why)) << r.out;  // said once
    EXPECT_EQ(last_line(r.out), "INFO: Program ended with code -1.") << r.out;
  }
}

// Temporary files that a killed write left in the save folder are gone
// after a start-up; the files beside them stay.
TEST_F(app_run, StartUpRemovesStaleTemporaryFiles) {
  const fs::path saves = data / "snapshots";
  for (const char* n : {"klvr.sav.tmp", "auto.sav.tmp", "klvr.cfg.tmp", "klvr_achievements.data.tmp"})
    std::ofstream(saves / n, std::ios::binary) << std::string(4096, 'x');
  std::ofstream(saves / "notes.tmp", std::ios::binary) << "mine";
  const run_result r = run_klvr({"--data", data.string(), "--frames", "3"}, "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* n : {"klvr.sav.tmp", "auto.sav.tmp", "klvr.cfg.tmp", "klvr_achievements.data.tmp"})
    EXPECT_FALSE(fs::exists(saves / n)) << n;
  EXPECT_TRUE(fs::exists(saves / "notes.tmp"));
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
}

// --- Create/Load as a person uses it, with the mouse (--input) ---

// A card file in the save folder: slot 0 holds a save that is not the
// fixture game's, slot 1 one that is.
void write_card(const fs::path& file) {
  std::vector<u8> image(131391, 0);
  const auto put = [&](u32 slot, const char* name, bool fixture) {
    char entry[21] = {};
    std::snprintf(entry, sizeof entry, "BIQRTA-51740VELK%02u", slot);
    std::memcpy(&image[21 * slot], entry, sizeof entry);
    u8* block = &image[315 + 8192 * slot];
    if (fixture) std::memcpy(block, "SAVE", 4);  // the fixture save's marker word
    std::memcpy(block + 512, name, std::strlen(name));
    std::memcpy(block + 1124, name, std::strlen(name));
    block[524] = 3;  // level
  };
  put(0, "anna", false);
  put(1, "bert", true);
  const i32 no_link = -2;
  std::memcpy(&image[123195], &no_link, 4);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
}

// The menus' background colour shows in the lower right corner of the
// 1024 x 768 window; the game screen has none of it.
bool menu_corner(const fs::path& shot) {
  image_data* im = load_image(shot.c_str(), 0);
  if (!im) return false;
  const u8* p = im->pixels + 4 * (static_cast<u64>(700) * im->width + 1000);
  const bool menu = p[2] > p[0] + 40 && p[2] > p[1] + 40;  // blue-violet
  free_image(im);
  return menu;
}

// Where the buttons are in the offscreen driver's 1024 x 768 window.
constexpr const char* k_create_load = "512 376";
constexpr const char* k_new_game = "770 160";
constexpr const char* k_slot_0 = "430 180";
constexpr const char* k_slot_1 = "430 300";
constexpr const char* k_name_ok = "670 568";

fs::path write_script(const fs::path& dir, const std::string& name, const std::vector<std::string>& steps) {
  const fs::path file = dir / name;
  std::ofstream f(file);
  for (const std::string& s : steps) f << s << "\n";
  return file;
}

// Main menu, Create/Load, New Game, "DORWIN" on the keys, OK: the game
// screen opens with the new game queued for its first frame, which runs
// the game's new-game routines into play.
TEST_F(app_run, NewGameThroughTheNameEntryGoesIntoPlay) {
  write_card(data / "snapshots" / "klvr.sav");
  const fs::path menu = root / "menu.png", list = root / "list.png", named = root / "named.png",
                 game = root / "game.png";
  // Keys D, O, R, W, I, N on the 8-column keyboard.
  const char* keys[] = {"481 358", "661 397", "361 434", "661 434", "301 397", "601 397"};
  std::vector<std::string> steps = {"frames 10", "shot " + menu.string(), std::string("tap ") + k_create_load,
                                    "frames 10", "shot " + list.string(), std::string("tap ") + k_new_game,
                                    "frames 10"};
  for (const char* k : keys) {
    steps.push_back(std::string("tap ") + k);
    steps.push_back("frames 3");
  }
  steps.push_back("shot " + named.string());
  steps.push_back(std::string("tap ") + k_name_ok);
  const fs::path script = root / "new_game.txt";
  // 48 frames to the OK tap, its press and release, the switch: the game
  // screen is drawn at frame 52 and the game's frames follow.
  const fs::path opened = root / "opened.png";
  steps.push_back("frames 4");
  steps.push_back("shot " + opened.string());
  write_script(root, "new_game.txt", steps);
  const run_result r = run_klvr({"--data", data.string(), "--screen", "4", "--frames", "80", "--screenshot",
                                 game.string(), "--input", script.string()},
                                "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
  for (const fs::path& p : {menu, list, named}) EXPECT_TRUE(menu_corner(p)) << p;
  EXPECT_FALSE(menu_corner(opened));
  // In play the game's picture fills the window and changes from frame to
  // frame.
  EXPECT_FALSE(menu_corner(game));
  image_data* a = load_image(opened.c_str(), 0);
  image_data* b = load_image(game.c_str(), 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(picture_bounds(*b), (std::array<i32, 4>{0, 0, b->width, b->height}));
  EXPECT_NE(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->width) * a->height * 4), 0);
  free_image(a);
  free_image(b);
}

// A save the fixture game does not know, loaded with a tap (it is the one
// selected when the list opens): its title menu never reaches play, so the
// load fails with an "ERROR: " line and the main menu opens again; the run
// ends by itself at its frame count, and the card file is as it was.
TEST_F(app_run, LoadingASaveTheGameDoesNotKnowGoesBackToTheMainMenu) {
  const fs::path card = data / "snapshots" / "klvr.sav";
  write_card(card);
  const std::string before = test_files::read_text(card);
  const fs::path shot = root / "back.png";
  const fs::path script =
      write_script(root, "bad_load.txt",
                   {"frames 10", std::string("tap ") + k_create_load, "frames 10",
                    std::string("tap ") + k_slot_0, "frames 5", std::string("tap ") + k_slot_0});
  const run_result r = run_klvr({"--data", data.string(), "--screen", "4", "--frames", "60", "--screenshot",
                                 shot.string(), "--input", script.string()},
                                "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("ERROR: card save 0 did not reach play after 4096 steps\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
  EXPECT_TRUE(menu_corner(shot));
  EXPECT_EQ(test_files::read_text(card), before);
}

// Create/Load, a tap on the second save selects it (the first one is
// selected when the list opens), a second tap loads it into play: it is the
// fixture game's save, and the first one is not, so a load of the first
// would never reach play.
TEST_F(app_run, TappingASaveTwiceLoadsItIntoTheGame) {
  write_card(data / "snapshots" / "klvr.sav");
  const fs::path list = root / "list.png", chosen = root / "chosen.png", shot = root / "loaded.png";
  const fs::path script =
      write_script(root, "load.txt",
                   {"frames 10", std::string("tap ") + k_create_load, "frames 10", "shot " + list.string(),
                    std::string("tap ") + k_slot_1, "frames 5", "shot " + chosen.string(),
                    std::string("tap ") + k_slot_1, "frames 5"});
  const run_result r = run_klvr({"--data", data.string(), "--screen", "4", "--frames", "60", "--screenshot",
                                 shot.string(), "--input", script.string()},
                                "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  EXPECT_TRUE(menu_corner(list));
  EXPECT_TRUE(menu_corner(chosen));  // the first tap only selects
  EXPECT_FALSE(menu_corner(shot));
}

TEST_F(app_run, AnInputScriptItCannotReadEndsTheRunAtOnce) {
  const fs::path script = write_script(root, "bad.txt", {"frames 2", "# a comment", "", "jump 3 4"});
  const run_result r =
      run_klvr({"--data", data.string(), "--frames", "3", "--input", script.string()}, "offscreen", root);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("ERROR: input script line 4: cannot read \"jump 3 4\""), std::string::npos) << r.out;
  const run_result missing = run_klvr(
      {"--data", data.string(), "--frames", "3", "--input", (root / "none.txt").string()}, "offscreen", root);
  EXPECT_EQ(missing.status, 2) << missing.out;
}

// Every "WARNING: " and "ERROR: " line of a run's log.
std::string problem_lines(const std::string& log) {
  std::string out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("WARNING: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0) out += line + "\n";
  return out;
}

bool same_picture(const fs::path& a, const fs::path& b) {
  const std::string x = test_files::read_text(a), y = test_files::read_text(b);
  return !x.empty() && x == y;
}

// The application walked in one run on the fixture data as a new user
// meets it, with no warning or error on the way: the splash (the pointer
// held down shortens it); the terms, whose Ok does nothing until the list
// is scrolled to its end, then accepts them; the start screen; the main
// menu; Settings and Cancel back to the same main menu; Create/Load on an
// empty card, which opens the name entry; a name, OK, and the game plays.
TEST_F(app_run, WalkFromTheSplashIntoTheGamePrintsNoWarningOrError) {
  const auto shot = [&](const char* name) { return root / (std::string(name) + ".png"); };
  const auto tap = [](const char* at) { return std::string("tap ") + at; };
  const char* terms_ok = "512 612";
  const char* start = "777 477";  // just below the logo, whose height places it
  const char* settings = "512 458";
  const char* settings_cancel = "330 586";
  const char* keys[] = {"481 358", "661 397", "361 434", "661 434", "301 397", "601 397"};  // D O R W I N
  std::vector<std::string> steps = {
      // 30 ms more of the splash's 5 s each frame the pointer is held.
      "press 5 5", "frames 175", "release 5 5", "frames 3", "shot " + shot("terms").string(), tap(terms_ok),
      "frames 3", "shot " + shot("terms_tapped").string(),
      // One long turn of the wheel over the list, far past its end.
      "wheel 512 380 -1000", "frames 3", "shot " + shot("terms_end").string(), tap(terms_ok), "frames 5",
      "shot " + shot("start").string(), tap(start), "frames 5", "shot " + shot("menu").string(),
      tap(settings), "frames 5", "shot " + shot("settings").string(), tap(settings_cancel), "frames 5",
      "shot " + shot("menu_again").string(), tap(k_create_load), "frames 10",
      "shot " + shot("name_entry").string()};
  for (const char* k : keys) {
    steps.push_back(tap(k));
    steps.push_back("frames 3");
  }
  steps.push_back("shot " + shot("named").string());
  steps.push_back(tap(k_name_ok));
  steps.push_back("frames 4");
  steps.push_back("shot " + shot("game").string());
  const fs::path script = write_script(root, "walk.txt", steps);
  const run_result r = run_klvr({"--data", data.string(), "--frames", "260", "--screenshot",
                                 shot("played").string(), "--input", script.string()},
                                "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(problem_lines(r.out), "") << r.out;
  EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
  // Each step shows a new picture, except the taps that must do nothing.
  EXPECT_TRUE(same_picture(shot("terms"), shot("terms_tapped"))) << "Ok works before the end";
  const char* order[] = {"terms_tapped", "terms_end",  "start", "menu", "settings",
                         "menu_again",   "name_entry", "named", "game", "played"};
  for (size_t i = 0; i + 1 < std::size(order); ++i)
    EXPECT_FALSE(same_picture(shot(order[i]), shot(order[i + 1]))) << order[i] << " to " << order[i + 1];
  EXPECT_TRUE(same_picture(shot("menu"), shot("menu_again"))) << "Cancel leaves Settings for the main menu";
  // The terms are accepted in English (language 1), and only there.
  const std::string cfg = test_files::read_text(data / "snapshots" / "klvr.cfg");
  ASSERT_GE(cfg.size(), 12u);
  u32 flags = 0;
  std::memcpy(&flags, cfg.data() + 8, 4);
  EXPECT_EQ(flags, 2u);
}

}  // namespace

namespace {

// --- Play as a person plays it: the stage, the pause menu and out ---

// The words of the "INFO: peek ADDR: ..." line of the n-th peek of addr in
// the log (n from 0), empty when there is none.
std::vector<u32> peeked(const std::string& log, u32 addr, size_t n) {
  char head[32];
  std::snprintf(head, sizeof head, "INFO: peek %08X:", addr);
  size_t at = 0;
  for (size_t k = 0;; ++k) {
    at = log.find(head, at);
    if (at == std::string::npos) return {};
    at += std::strlen(head);
    if (k == n) break;
  }
  std::istringstream in(log.substr(at, log.find('\n', at) - at));
  std::vector<u32> words;
  for (std::string w; in >> w;) words.push_back(static_cast<u32>(std::stoul(w, nullptr, 16)));
  return words;
}

// The stage's status block (fixtures/game/stage.c) and words of the player
// record, in the other edition (the English UI).
constexpr u32 k_stage = 0x090FF200u;
enum stage_word {
  st_magic,
  st_playing,
  st_x,
  st_y,
  st_room,
  st_pauses,
  st_resumes,
  st_play_frames,
  st_rooms
};
constexpr u32 k_record = 0x091CF400u;
constexpr u32 k_hands = k_record + 668u;  // the items in the right and the left hand
constexpr u32 k_head = k_record + 676u;   // the armour worn on the head
// The attack of each hand and the defence, as the game computes them.
constexpr u32 k_attributes = k_record + 696u;
constexpr u32 k_rooms_explored = 0x091CE6B8u;  // the Status tab's ROOMS
constexpr u32 k_frames = 0x090FF010u;          // the fixture game's frame counter

// The 1024 x 768 window: the d-pad's right arm (the d-pad at the bottom
// left), the pause menu's System tab, Quit Game, the main menu's Continue.
constexpr const char* k_dpad_right = "115 703";
constexpr const char* k_tab_system = "858 20";
constexpr const char* k_quit_game = "512 497";
constexpr const char* k_continue = "512 294";
constexpr const char* k_settings = "512 430";

// The main menu in the 1024 x 768 window: its background colour at the
// right edge, above where the touch controls were.
bool main_menu_shown(const fs::path& shot) {
  image_data* im = load_image(shot.c_str(), 0);
  if (!im) return false;
  const u8* p = im->pixels + 4 * (static_cast<u64>(400) * im->width + 1000);
  const bool menu = p[2] > p[0] + 40 && p[2] > p[1] + 40;
  free_image(im);
  return menu;
}

// Settings in the 1024 x 768 window: its dark panel at the left of the
// sliders, where the main menu shows its background.
bool settings_shown(const fs::path& shot) {
  image_data* im = load_image(shot.c_str(), 0);
  if (!im) return false;
  const u8* p = im->pixels + 4 * (static_cast<u64>(200) * im->width + 300);
  const bool panel = p[0] < 40 && p[1] < 40 && p[2] < 40;
  free_image(im);
  return panel;
}

// Whether the touch d-pad is drawn at the bottom left of the 1024 x 768
// window: its light arrows stand out of every menu's dark background
// there. -1 when the picture cannot be read.
i32 dpad_drawn(const fs::path& shot) {
  image_data* im = load_image(shot.c_str(), 0);
  if (!im) return -1;
  i32 light = 0;
  for (i32 y = im->height - 128; y < im->height; ++y)
    for (i32 x = 0; x < 130; ++x) {
      const u8* p = im->pixels + 4 * (static_cast<u64>(y) * im->width + x);
      light += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  free_image(im);
  return light > 20 ? 1 : 0;
}

// The smallest rectangle {x0, y0, x1, y1} holding every pixel from row
// `top` down in which two pictures of one size differ; {0, 0, 0, 0} when
// they are the same there, and {-1, -1, -1, -1} when they cannot be
// compared.
std::array<i32, 4> difference_bounds(const fs::path& a, const fs::path& b, i32 top) {
  image_data* x = load_image(a.c_str(), 0);
  image_data* y = load_image(b.c_str(), 0);
  std::array<i32, 4> box = {-1, -1, -1, -1};
  if (x && y && x->width == y->width && x->height == y->height) {
    box = {x->width, x->height, 0, 0};
    for (i32 r = std::max(top, 0); r < x->height; ++r)
      for (i32 c = 0; c < x->width; ++c) {
        const u64 at = 4 * (static_cast<u64>(r) * x->width + c);
        if (std::memcmp(x->pixels + at, y->pixels + at, 3) == 0) continue;
        box = {std::min(box[0], c), std::min(box[1], r), std::max(box[2], c + 1), std::max(box[3], r + 1)};
      }
    if (box[2] == 0) box = {0, 0, 0, 0};
  }
  if (x) free_image(x);
  if (y) free_image(y);
  return box;
}

}  // namespace

// New game (no name, the main character), the d-pad held on its right
// arm: the sprite walks right and into the next room. Escape pauses into
// the status menu, where the touch controls fade out. On Equip, with the
// menu keys, the right hand takes the Long Sword (attack 14) for the Short
// Sword (10) and the head the Helm (defence 4) for the Cap (2): the game
// recomputes its attributes and the Status tab shows the new attack and
// defence. Back resumes the game, whose frames go on; a second pause,
// System, Quit Game: the main menu, without the touch controls, with the
// snapshot and the achievements written. Continue then brings play back
// where the snapshot was taken, as the next room was entered.
TEST_F(app_run, PlayPauseEquipResumeQuitAndContinue) {
  const fs::path paused = root / "paused.png", status = root / "status.png", menu = root / "menu.png",
                 back = root / "back.png";
  const auto keys = [](std::vector<std::string>& out, std::initializer_list<const char*> names) {
    for (const char* k : names) {
      out.push_back(std::string("key ") + k);
      out.push_back("frames 3");
    }
  };
  std::vector<std::string> steps = {
      "frames 10", std::string("tap ") + k_create_load, "frames 10", std::string("tap ") + k_name_ok,
      "frames 30", "peek 0x090FF200 9",  // 0: play begun
      std::string("press ") + k_dpad_right, "frames 50", std::string("release ") + k_dpad_right, "frames 2",
      "peek 0x090FF200 9",  // 1: moved
      // 2: paused; the touch controls fade out within 20 frames
      "key Escape", "frames 30", "peek 0x090FF200 9", "shot " + paused.string(), "peek 0x091CF6B8 3",
      "peek 0x091CE6B8"};
  // To Equip (the right shoulder key), focus from Head to the right hand
  // and open its list; from the Short Sword to the Long Sword (moving
  // the focus previews it); wear it.
  keys(steps, {"F", "Down", "Left", "Down", "W", "Left", "Down", "W"});
  steps.push_back("peek 0x091CF69C 2");
  // Back up to the head, its list, from the Cap to the Helm, wear it.
  keys(steps, {"Up", "Right", "Up", "W", "Left", "Down", "W"});
  steps.push_back("peek 0x091CF6A4");
  // Status (the left shoulder key).
  keys(steps, {"D"});
  steps.insert(
      steps.end(),
      {"shot " + status.string(), "peek 0x091CF6B8 3", "key X", "frames 30", "peek 0x090FF200 9",
       "peek 0x090FF010",  // 3: resumed
       "frames 10", "peek 0x090FF010", "key Escape", "frames 10", std::string("tap ") + k_tab_system,
       "frames 5", std::string("tap ") + k_quit_game, "frames 30", "shot " + menu.string(),
       std::string("tap ") + k_continue, "frames 30", "peek 0x090FF200 9", "shot " + back.string()});  // 4
  const fs::path script = write_script(root, "play.txt", steps);
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "4", "--frames", "400", "--input", script.string()},
               "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  const std::vector<u32> begun = peeked(r.out, k_stage, 0), moved = peeked(r.out, k_stage, 1),
                         paused_at = peeked(r.out, k_stage, 2), resumed = peeked(r.out, k_stage, 3),
                         again = peeked(r.out, k_stage, 4);
  for (const auto* w : {&begun, &moved, &paused_at, &resumed, &again}) ASSERT_EQ(w->size(), 9u) << r.out;
  EXPECT_EQ(begun[st_magic], 0x45475453u);
  EXPECT_EQ(begun[st_playing], 1u);
  EXPECT_EQ(begun[st_room], 0u);
  // 49 frames of 3 pixels from the middle (120): over the right edge
  // (240) into room 1 at x 0, then on.
  EXPECT_EQ(moved[st_room], 1u);
  EXPECT_GT(moved[st_x], 0u);
  EXPECT_LT(moved[st_x], 120u);
  EXPECT_EQ(moved[st_rooms], 2u);
  EXPECT_EQ(peeked(r.out, k_rooms_explored, 0), std::vector<u32>{2u}) << "rooms 0 and 1 explored";
  EXPECT_EQ(paused_at[st_pauses], 1u);
  EXPECT_EQ(paused_at[st_resumes], 0u);
  EXPECT_EQ(dpad_drawn(paused), 0) << "the touch controls stay over the pause menu";

  // Attack right, attack left, defence: strength 20 + 2 (the Ring) plus
  // the hand's attack; constitution 15 plus the armour's defence (Cap 2,
  // Leather Armor 6, Cloak 1).
  EXPECT_EQ(peeked(r.out, k_attributes, 0), (std::vector<u32>{32, 26, 24}));
  EXPECT_EQ(peeked(r.out, k_hands, 0), (std::vector<u32>{13, 41})) << "the Long Sword in the right hand";
  EXPECT_EQ(peeked(r.out, k_head, 0), std::vector<u32>{31}) << "the Helm on the head";
  EXPECT_EQ(peeked(r.out, k_attributes, 1), (std::vector<u32>{36, 26, 26}));
  // The Status tab, before and after: below the tab bar (whose candles
  // flicker) only its attribute block, at the bottom right of the panel,
  // shows other numbers.
  const std::array<i32, 4> changed = difference_bounds(paused, status, 64);
  EXPECT_GT(changed[2], changed[0]) << "the Status tab shows the same values";
  EXPECT_GE(changed[0], 512);
  EXPECT_GE(changed[1], 384);

  EXPECT_EQ(resumed[st_resumes], 1u);
  EXPECT_GT(resumed[st_play_frames], paused_at[st_play_frames]);
  const std::vector<u32> f0 = peeked(r.out, k_frames, 0), f1 = peeked(r.out, k_frames, 1);
  ASSERT_EQ(f0.size(), 1u);
  ASSERT_EQ(f1.size(), 1u);
  EXPECT_GT(f1[0], f0[0]);
  EXPECT_TRUE(main_menu_shown(menu));
  EXPECT_EQ(dpad_drawn(menu), 0) << "the touch controls stay over the main menu";
  EXPECT_TRUE(fs::exists(data / "snapshots" / "auto.sav"));
  EXPECT_TRUE(fs::exists(data / "snapshots" / "klvr_achievements.data"));
  // Back at the snapshot: room 1, entered at x 0, nothing pressed since.
  EXPECT_FALSE(main_menu_shown(back));
  EXPECT_EQ(again[st_playing], 1u);
  EXPECT_EQ(again[st_room], 1u);
  EXPECT_EQ(again[st_x], 0u);
  EXPECT_EQ(again[st_pauses], 0u);
  EXPECT_EQ(dpad_drawn(back), 1) << "the touch controls are back in play";
}

// Escape is the back key in the menus as in play. On the start screen it
// opens the exit dialog, whose Yes (Right, then W) ends the run before the
// last step's peek; in Settings it goes back to the main menu; in the
// pause menu it resumes the game.
TEST_F(app_run, EscapeIsTheBackKeyInTheMenus) {
  const fs::path settings = root / "settings.png", menu = root / "menu.png";
  {
    SCOPED_TRACE("start screen");
    const fs::path script = write_script(root, "start.txt",
                                         {"frames 5", "key Escape", "frames 5", "key Right", "frames 3",
                                          "key W", "frames 10", "peek 0x090FF010"});
    const run_result r =
        run_klvr({"--data", data.string(), "--screen", "3", "--frames", "100", "--input", script.string()},
                 "offscreen", root);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(peeked(r.out, k_frames, 0).empty()) << "the exit dialog's Yes did not end the run: " << r.out;
    EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
  }
  {
    SCOPED_TRACE("settings");
    const fs::path script =
        write_script(root, "settings.txt",
                     {"frames 10", std::string("tap ") + k_settings, "frames 10", "shot " + settings.string(),
                      "key Escape", "frames 10", "shot " + menu.string()});
    const run_result r =
        run_klvr({"--data", data.string(), "--screen", "4", "--frames", "40", "--input", script.string()},
                 "offscreen", root);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(settings_shown(settings)) << "Settings did not open";
    EXPECT_FALSE(settings_shown(menu));
    EXPECT_TRUE(main_menu_shown(menu));
  }
  {
    SCOPED_TRACE("pause menu");
    const fs::path script =
        write_script(root, "pause.txt",
                     {"frames 10", std::string("tap ") + k_create_load, "frames 10",
                      std::string("tap ") + k_name_ok, "frames 30", "key Escape", "frames 30",
                      "peek 0x090FF200 9", "key Escape", "frames 30", "peek 0x090FF200 9"});
    const run_result r =
        run_klvr({"--data", data.string(), "--screen", "4", "--frames", "150", "--input", script.string()},
                 "offscreen", root);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<u32> paused = peeked(r.out, k_stage, 0), resumed = peeked(r.out, k_stage, 1);
    ASSERT_EQ(paused.size(), 9u) << r.out;
    ASSERT_EQ(resumed.size(), 9u) << r.out;
    EXPECT_EQ(paused[st_pauses], 1u);
    EXPECT_EQ(paused[st_resumes], 0u);
    EXPECT_EQ(resumed[st_resumes], 1u);
    EXPECT_GT(resumed[st_play_frames], paused[st_play_frames]);
  }
}

// A save folder where nothing can be written (a folder that is not empty,
// which the start-up cannot remove, sits where each file's temporary file
// would go, which stops root too): play, pause, System, Quit Game. The
// start-up names each folder, each failed write says which file and why,
// and the main menu does not offer to continue from a snapshot that is
// not in its file: a tap on Continue leaves the main menu shown.
TEST_F(app_run, QuitGameWithAnUnwritableSaveFolderSaysSoAndOffersNoContinue) {
  const fs::path saves = data / "snapshots";
  for (const char* n : {"klvr.sav.tmp", "auto.sav.tmp", "klvr.cfg.tmp", "klvr_achievements.data.tmp"}) {
    fs::create_directory(saves / n);
    std::ofstream(saves / n / "kept") << "kept";
  }
  const fs::path menu = root / "menu.png", after = root / "after.png";
  const fs::path script = write_script(
      root, "quit.txt",
      {"frames 10", std::string("tap ") + k_create_load, "frames 10", std::string("tap ") + k_name_ok,
       "frames 30", "key Escape", "frames 10", std::string("tap ") + k_tab_system, "frames 5",
       std::string("tap ") + k_quit_game, "frames 30", "shot " + menu.string(),
       std::string("tap ") + k_continue, "frames 30", "shot " + after.string()});
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "4", "--frames", "200", "--input", script.string()},
               "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string reason = std::string(": ") + std::strerror(EISDIR) + "\n";
  for (const char* n : {"klvr.sav", "auto.sav", "klvr_achievements.data"}) {
    const std::string line = "\"" + (saves / n).string() + "\" could not be written" + reason;
    const size_t at = r.out.find(line);
    ASSERT_NE(at, std::string::npos) << n << "\n" << r.out;
    EXPECT_EQ(r.out.rfind("ERROR: ", at), r.out.rfind('\n', at) + 1) << n;
  }
  for (const char* n : {"klvr.sav", "auto.sav", "klvr.cfg", "klvr_achievements.data"}) {
    const std::string line = "WARNING: the folder \"" + (saves / n).string() +
                             ".tmp\" cannot be removed (it is not empty): \"" + (saves / n).string() +
                             "\" cannot be written while it is there\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << n << "\n" << r.out;
  }
  EXPECT_TRUE(main_menu_shown(menu));
  EXPECT_TRUE(main_menu_shown(after)) << "Continue was offered";
  EXPECT_FALSE(fs::exists(saves / "auto.sav"));
}

// Special files in the place of the user's files: named pipes for the
// configuration and the achievements (which an ordinary open waits on for
// ever), a folder for the card and a link to a file elsewhere for the
// snapshot (which a write would replace, leaving the file it leads to
// behind). The start-up goes on past each with a "WARNING: " line naming
// it, and leaves all four as they were.
TEST_F(app_run, SpecialFilesInPlaceOfTheUserFilesAreReportedAndLeftAlone) {
  const fs::path saves = data / "snapshots";
  ASSERT_EQ(mkfifo((saves / "klvr.cfg").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((saves / "klvr_achievements.data").c_str(), 0644), 0);
  fs::create_directories(saves / "klvr.sav" / "inside");
  const fs::path linked = root / "elsewhere.sav";
  std::ofstream(linked) << "elsewhere";
  fs::create_symlink(linked, saves / "auto.sav");
  const run_result r = run_klvr({"--data", data.string(), "--frames", "5"}, "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::pair<const char*, const char*> files[] = {{"klvr.cfg", "a named pipe"},
                                                       {"klvr_achievements.data", "a named pipe"},
                                                       {"klvr.sav", "a folder"},
                                                       {"auto.sav", "a symbolic link"}};
  for (const auto& [n, kind] : files) {
    const std::string line =
        "\"" + (saves / n).string() + "\" cannot be read (" + kind + ", not a regular file)";
    const size_t at = r.out.find(line);
    ASSERT_NE(at, std::string::npos) << n << "\n" << r.out;
    EXPECT_EQ(r.out.rfind("WARNING: ", at), r.out.rfind('\n', at) + 1) << n;
  }
  EXPECT_TRUE(fs::is_fifo(saves / "klvr.cfg"));
  EXPECT_TRUE(fs::is_fifo(saves / "klvr_achievements.data"));
  EXPECT_TRUE(fs::is_directory(saves / "klvr.sav" / "inside"));
  EXPECT_EQ(fs::read_symlink(saves / "auto.sav"), linked);
  EXPECT_EQ(test_files::read_text(linked.string()), "elsewhere");
  EXPECT_FALSE(fs::exists(fs::symlink_status(saves / "auto.sav.damaged")));
}

// Walking off the first room at the left is the game's way back to its
// title: the application opens its main menu and writes the snapshot
// (taken as the room was entered). Its Continue works on that first
// visit: play is back in the first room, where the snapshot was taken.
TEST_F(app_run, LeavingTheFirstRoomAtTheLeftGoesToTheMainMenuWhoseContinueResumes) {
  const fs::path menu = root / "menu.png";
  const fs::path script = write_script(
      root, "left.txt",
      {"frames 10", std::string("tap ") + k_create_load, "frames 10", std::string("tap ") + k_name_ok,
       "frames 30", "peek 0x090FF200 9",  // 0: play begun in the middle of the first room
       "press 20 703", "frames 50", "release 20 703", "frames 10", "shot " + menu.string(),
       "peek 0x090FF200 9",  // 1: left for the title
       std::string("tap ") + k_continue, "frames 30", "peek 0x090FF200 9"});  // 2: continued
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "4", "--frames", "200", "--input", script.string()},
               "offscreen", root);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  EXPECT_TRUE(main_menu_shown(menu));
  const std::vector<u32> begun = peeked(r.out, k_stage, 0), left = peeked(r.out, k_stage, 1),
                         again = peeked(r.out, k_stage, 2);
  for (const auto* w : {&begun, &left, &again}) ASSERT_EQ(w->size(), 9u) << r.out;
  EXPECT_EQ(begun[st_playing], 1u);
  EXPECT_EQ(left[st_playing], 2u);
  EXPECT_TRUE(fs::exists(data / "snapshots" / "auto.sav"));
  EXPECT_EQ(again[st_playing], 1u) << "Continue did not resume the game";
  EXPECT_EQ(again[st_room], 0u);
  EXPECT_EQ(again[st_x], begun[st_x]);
}

// The stage in play at 1280 x 720 with its touch controls over it: the
// d-pad at the bottom left, the buttons at the bottom right, pause at the
// top.
TEST_F(app_run, PlayWithTheTouchControlsMatchesTheGoldenPicture) {
  x_server x(1280, 720);
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const fs::path shot = root / "play.png";
  const fs::path script = write_script(
      root, "play.txt",
      {"frames 10", "tap 640 350", "frames 10", "tap 840 592", "frames 40", "shot " + shot.string()});
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "4", "--frames", "70", "--input", script.string()},
               "x11", root, {"DISPLAY=" + x.display});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
  expect_golden(shot, "klvr_fixture_play_1280x720.png");
}

namespace {

// Pixels of the fixture character's flash (a light yellow none of the
// characters wears), -1 when the picture cannot be read.
i32 flash_pixels(const fs::path& shot) {
  image_data* im = load_image(shot.c_str(), 0);
  if (!im) return -1;
  i32 n = 0;
  for (u64 i = 0; i < static_cast<u64>(im->width) * im->height; ++i) {
    const u8* p = im->pixels + 4 * i;
    n += p[0] > 240 && p[1] > 225 && p[2] > 70 && p[2] < 110;
  }
  free_image(im);
  return n;
}

}  // namespace

// The touch buttons at the bottom right of a 1280 x 720 screen, as a
// player taps them after New Game: attack swings the character's blade
// (it flashes as the swing starts), backdash slides it back from where it
// faces; the map button at the bottom left writes the play to the card.
TEST_F(app_run, TheTouchButtonsAttackBackdashAndSave) {
  x_server x(1280, 720);
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const fs::path before = root / "before.png", swing = root / "swing.png";
  const fs::path script = write_script(
      root, "touch.txt",
      {"frames 10", "tap 640 350", "frames 10", "tap 840 592", "frames 40", "shot " + before.string(),
       "peek 0x090FF200 14",  // 0
       "tap 1182 692", "frames 2", "shot " + swing.string(), "frames 20", "peek 0x090FF200 14",  // 1: attack
       "tap 1253 622", "frames 20", "peek 0x090FF200 14",                                        // 2: backdash
       "tap 163 698", "frames 5", "peek 0x090FF000 6"});
  const run_result r =
      run_klvr({"--data", data.string(), "--screen", "4", "--frames", "140", "--input", script.string()}, "x11",
               root, {"DISPLAY=" + x.display});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(problem_lines(r.out), "") << r.out;
  const std::vector<u32> start = peeked(r.out, k_stage, 0), attacked = peeked(r.out, k_stage, 1),
                         dashed = peeked(r.out, k_stage, 2);
  for (const auto* w : {&start, &attacked, &dashed}) ASSERT_EQ(w->size(), 14u) << r.out;
  enum { attacks = 9, backdashes = 11, facing = 13 };
  EXPECT_EQ(start[st_playing], 1u);
  EXPECT_EQ(start[facing], 1u) << "facing right";
  EXPECT_EQ(attacked[attacks], 1u);
  EXPECT_EQ(attacked[backdashes], 0u);
  EXPECT_EQ(attacked[st_x], start[st_x]) << "an attack does not move";
  EXPECT_EQ(dashed[backdashes], 1u);
  EXPECT_EQ(dashed[st_x], start[st_x] - 40) << "slid back to the left";
  EXPECT_EQ(flash_pixels(before), 0);
  EXPECT_GT(flash_pixels(swing), 100) << "the character flashes as the swing starts";
  const std::vector<u32> status = peeked(r.out, 0x090FF000u, 0);
  ASSERT_EQ(status.size(), 6u) << r.out;
  EXPECT_EQ(status[5], 1u) << "the map button wrote the play to the card";
  const std::string card = test_files::read_text(data / "snapshots" / "klvr.sav");
  ASSERT_EQ(card.size(), 131391u);
  EXPECT_EQ(card.substr(315 + 512, 7), std::string("tavrel\0", 7));
}
