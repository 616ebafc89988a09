// The overlays over the fixture game on a 1280 x 720 display: klvr on a
// real X server of that size (Xvfb, no window manager), one start per
// overlay scene, its last picture against a golden image.
// KLVR_REGEN_GOLDEN=1 rewrites the golden images instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/klvr_process.h"

namespace {

namespace fs = std::filesystem;
using namespace klvr_process;

constexpr i32 k_w = 1280, k_h = 720;

using overlays_1280x720 = run_folder;

TEST_F(overlays_1280x720, EachOverlayMatchesItsGoldenPicture) {
  struct row {
    u32 scene;
    const char* golden;
  } rows[] = {
      {1, "overlay_save_question"}, {2, "overlay_save_card_full"}, {3, "overlay_corner_message"},
      {5, "overlay_dialogue"},      {6, "overlay_caption"},        {7, "overlay_item_popup"},
      {8, "overlay_opening_text"},  {9, "overlay_credits_roll"},   {10, "overlay_dialogue_block"},
  };
  x_server x(k_w, k_h);
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  for (const row& c : rows) {
    SCOPED_TRACE(c.golden);
    link_assets(data, c.scene);
    const fs::path shot = root / "scene.png";
    const run_result r =
        run_klvr({"--data", data.string(), "--screen", "10", "--frames", "31", "--screenshot", shot.string()},
                 "x11", root, {"DISPLAY=" + x.display});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << r.out;
    expect_golden(shot, std::string(c.golden) + "_1280x720.png");
  }
}

}  // namespace
