// UI scale: fit and cover factors for a few viewports.
#include <gtest/gtest.h>

#include "ui/ui_scale.h"

namespace {

// Corners in the order x0, y0, x1, y1. The source hands out this array's address, so the identity
// check in the last test can compare pointers.
i32 viewport_rect[4];
const i32* test_viewport() { return viewport_rect; }

// Installs the test viewport for one scope. The destructor passes nullptr, which brings the
// default source back, so no row or test inherits the rectangle of the one before.
struct viewport_scope {
  viewport_scope(i32 x0, i32 y0, i32 x1, i32 y1) {
    viewport_rect[0] = x0, viewport_rect[1] = y0, viewport_rect[2] = x1, viewport_rect[3] = y1;
    ui_set_viewport_source(test_viewport);
  }
  ~viewport_scope() { ui_set_viewport_source(nullptr); }
};

TEST(ui_scale, fits_the_reference_canvas) {
  struct row {
    const char* name;
    i32 x0, y0, x1, y1;
    f32 v, want;
  };
  // The expected factor is the smaller of width / 1920 and height / 1080, times v. For 1280 x 1024
  // these are 0.667 and 0.948, so the width binds.
  const row rows[] = {
      {"1920 x 1080: 1", 0, 0, 1920, 1080, 1.0f, 1.0f},
      {"2400 x 1080: height-bound", 0, 0, 2400, 1080, 1.0f, 1.0f},
      {"1280 x 1024: width-bound", 0, 0, 1280, 1024, 1.0f, 1280.0f / 1920.0f},
      {"1024 x 512 window", 0, 0, 1024, 512, 1.0f, 512.0f / 1080.0f},
      {"offset viewport uses its own size", 100, 50, 2020, 1130, 1.0f, 1.0f},
      {"v multiplies", 0, 0, 3840, 2160, 0.5f, 1.0f},
      {"empty viewport", 0, 0, 0, 0, 1.0f, 0.0f},
  };
  for (const row& r : rows) {
    viewport_scope vp(r.x0, r.y0, r.x1, r.y1);
    EXPECT_FLOAT_EQ(ui_scale(r.v), r.want) << r.name;
  }
}

TEST(ui_scale, cover_factor) {
  struct row {
    const char* name;
    i32 w, h;
    f32 tw, th, v, want;
  };
  // Cover takes the larger ratio: 2400 / 1024 = 2.34375 beats 1080 / 512 = 2.109. A side that is
  // zero or negative drops out, and with both gone the target is 1920 x 1080.
  const row rows[] = {
      {"1024 x 512 image on 2400 x 1080: width decides", 2400, 1080, 1024, 512, 1.0f, 2.34375f},
      {"1024 x 512 image on 1280 x 1024: height decides", 1280, 1024, 1024, 512, 1.0f, 2.0f},
      {"0 x 0 target: reference cover", 1920, 1080, 0, 0, 1.0f, 1.0f},
      {"0 x 0 target on 2400 x 1080", 2400, 1080, 0, 0, 1.0f, 1.25f},
      {"height only", 1920, 1080, 0, 540, 1.0f, 2.0f},
      {"width only", 1920, 1080, 960, 0, 1.0f, 2.0f},
      {"negative sides left out", 1920, 1080, -5, -5, 1.0f, 1.0f},
      {"v multiplies", 2400, 1080, 1024, 512, 2.0f, 4.6875f},
  };
  for (const row& r : rows) {
    viewport_scope vp(0, 0, r.w, r.h);
    EXPECT_FLOAT_EQ(ui_cover_scale(r.tw, r.th, r.v), r.want) << r.name;
  }
}

TEST(ui_scale, viewport_source_can_be_replaced_and_restored) {
  {
    viewport_scope vp(1, 2, 3, 4);
    EXPECT_EQ(ui_get_viewport(), viewport_rect);
  }
  // The scope has closed, so this pointer comes from the default source, whose rectangle has zero
  // width here.
  const i32* r = ui_get_viewport();
  EXPECT_NE(r, viewport_rect);
  EXPECT_EQ(r[2] - r[0], 0);
}

}  // namespace
