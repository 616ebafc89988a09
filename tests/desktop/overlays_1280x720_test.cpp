// The overlays over the fixture game on a 1280 x 720 display: klvr on a
// real X server of that size (Xvfb, no window manager), one start per
// overlay scene, its last picture against a golden image.
// KLVR_REGEN_GOLDEN=1 rewrites the golden images instead of comparing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr i32 k_w = 1280, k_h = 720;

// An X server of its own with one screen of k_w x k_h for as long as the
// object lives; display is empty when none could be started.
struct x_server {
  x_server() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(k_w) + "x" + std::to_string(k_h) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (!started) {
      pid = 0;
      close(fds[0]);
      return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~x_server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  pid_t pid = 0;
  std::string display;
};

// klvr on the X server with the arguments given; its exit status (-1 when
// it did not exit) and what it printed.
int run_klvr(const std::vector<std::string>& args, const std::string& display, const fs::path& dir,
             std::string& out) {
  const std::string exe = std::string(KLVR_BINARY_DIR) + "/desktop/klvr";
  std::vector<std::string> env_text = {"SDL_VIDEODRIVER=x11",   "SDL_AUDIODRIVER=dummy",
                                       "KLVR_LANGUAGE=en",      "HOME=" + dir.string(),
                                       "DISPLAY=" + display,
                                       "LSAN_OPTIONS=suppressions=" KLVR_SOURCE_DIR "/tests/desktop/lsan.supp"};
  std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string log = (dir / "klvr.log").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    if (WIFEXITED(st)) status = WEXITSTATUS(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  std::ifstream f(log);
  std::stringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return status;
}

// The picture at shot against tests/golden/NAME within the GL tolerance
// (channels within 8, at most one pixel in a thousand off).
void expect_golden(const fs::path& shot, const std::string& name) {
  image_data* got = load_image(shot.c_str(), 0);
  ASSERT_NE(got, nullptr) << shot;
  const fs::path golden = fs::path(KLVR_SOURCE_DIR) / "tests/golden" / name;
  if (const char* regen = std::getenv("KLVR_REGEN_GOLDEN"); regen && *regen == '1') {
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    free_image(got);
    return;
  }
  image_data* want = load_image(golden.c_str(), 0);
  ASSERT_NE(want, nullptr) << "missing golden " << golden << " (KLVR_REGEN_GOLDEN=1 makes it)";
  EXPECT_EQ(got->width, k_w);
  EXPECT_EQ(got->height, k_h);
  ASSERT_EQ(got->width, want->width);
  ASSERT_EQ(got->height, want->height);
  u64 off = 0;
  int worst = 0;
  for (u64 i = 0; i < static_cast<u64>(got->width) * got->height * 4; ++i) {
    const int d = std::abs(int(got->pixels[i]) - int(want->pixels[i]));
    worst = std::max(worst, d);
    if (d > 8) ++off;
  }
  EXPECT_LE(off, static_cast<u64>(got->width) * got->height / 1000) << "worst channel difference " << worst;
  free_image(got);
  free_image(want);
}

// The fixture's assets linked file by file into data, with "scene.bin" of
// `scene` bytes, which chooses the fixture game's scene.
void link_assets(const fs::path& data, u32 scene) {
  fs::remove_all(data / "assets");
  const fs::path assets = fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets";
  fs::create_directories(data / "assets");
  for (const auto& e : fs::recursive_directory_iterator(assets)) {
    const fs::path rel = fs::relative(e.path(), assets);
    if (e.is_directory())
      fs::create_directories(data / "assets" / rel);
    else
      fs::create_symlink(e.path(), data / "assets" / rel);
  }
  std::ofstream(data / "assets" / "scene.bin", std::ios::binary) << std::string(scene, '\0');
}

class overlays_1280x720 : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/klvr-overlays-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    data = root / "data";
    fs::create_directories(data / "snapshots");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root, data;
};

TEST_F(overlays_1280x720, EachOverlayMatchesItsGoldenPicture) {
  struct row {
    u32 scene;
    const char* golden;
  } rows[] = {
      {1, "overlay_save_question"}, {2, "overlay_save_card_full"}, {3, "overlay_corner_message"},
      {5, "overlay_dialogue"},      {6, "overlay_caption"},        {7, "overlay_item_popup"},
      {8, "overlay_opening_text"},  {9, "overlay_credits_roll"},   {10, "overlay_dialogue_block"},
  };
  x_server x;
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  for (const row& c : rows) {
    SCOPED_TRACE(c.golden);
    link_assets(data, c.scene);
    const fs::path shot = root / "scene.png";
    std::string out;
    const int status = run_klvr(
        {"--data", data.string(), "--screen", "10", "--frames", "31", "--screenshot", shot.string()}, x.display,
        root, out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("ERROR: "), std::string::npos) << out;
    expect_golden(shot, std::string(c.golden) + "_1280x720.png");
  }
}

}  // namespace
