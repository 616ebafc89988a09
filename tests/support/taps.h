#pragma once
// Taps on the screens under the menu runner.
#include <gtest/gtest.h>

#include "menu_runner.h"
#include "ui/widget.h"

// A tap at the middle of the widget's bounds.
inline void tap_center(const ui_widget* w) {
  ASSERT_NE(w, nullptr);
  menu_runner_tap(static_cast<i32>(w->bounds.x + w->bounds.w / 2),
                  static_cast<i32>(w->bounds.y + w->bounds.h / 2));
}
