// Input phases and queries; the default style and its stacks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gui_frame.h"

namespace {

using gui_test::Frame;

TEST(Input, ClicksWithinOneFrame) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_input_begin(ctx);
  nk_input_button(ctx, NK_BUTTON_LEFT, 10, 20, 1);
  nk_input_button(ctx, NK_BUTTON_LEFT, 12, 22, 0);
  nk_input_key(ctx, NK_KEY_ENTER, 1);
  nk_input_key(ctx, NK_KEY_ENTER, 0);
  nk_input_end(ctx);
  const nk_input* in = &ctx->input;
  EXPECT_EQ(in->mouse.buttons[NK_BUTTON_LEFT].clicked, 2u);
  EXPECT_TRUE(nk_input_is_mouse_released(in, NK_BUTTON_LEFT));
  EXPECT_FALSE(nk_input_is_mouse_pressed(in, NK_BUTTON_LEFT));
  EXPECT_TRUE(nk_input_has_mouse_click_in_rect(in, NK_BUTTON_LEFT, nk_rect(12, 22, 1, 1)));
  EXPECT_FALSE(nk_input_has_mouse_click_in_rect(in, NK_BUTTON_LEFT, nk_rect(10, 20, 2, 2)))
      << "right and bottom edges are outside";
  EXPECT_TRUE(nk_input_is_key_pressed(in, NK_KEY_ENTER));
  EXPECT_TRUE(nk_input_is_key_released(in, NK_KEY_ENTER));

  // The same state twice changes nothing, not even the positions.
  nk_input_begin(ctx);
  nk_input_button(ctx, NK_BUTTON_LEFT, 50, 50, 0);
  EXPECT_EQ(in->mouse.buttons[NK_BUTTON_LEFT].clicked, 0u);
  EXPECT_EQ(in->mouse.buttons[NK_BUTTON_LEFT].press_pos.x, 12.0f);
  nk_input_motion(ctx, 30, 40);
  nk_input_scroll(ctx, nk_vec2(0, 1));
  nk_input_scroll(ctx, nk_vec2(0, 2));
  EXPECT_EQ(in->mouse.delta.x, 30.0f);
  EXPECT_EQ(in->mouse.scroll_delta.y, 3.0f);
  EXPECT_TRUE(nk_input_is_mouse_hovering_rect(in, nk_rect(30, 40, 1, 1)));
  EXPECT_FALSE(nk_input_is_mouse_prev_hovering_rect(in, nk_rect(30, 40, 1, 1)));
  nk_input_end(ctx);
  nk_input_begin(ctx);
  EXPECT_EQ(in->mouse.prev.x, 30.0f);
  EXPECT_EQ(in->mouse.delta.x, 0.0f);
  EXPECT_EQ(in->mouse.scroll_delta.y, 0.0f);
}

TEST(Input, OutOfRangeIndexesDoNothing) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_input input_before = ctx->input;
  nk_input_key(ctx, (nk_keys)NK_KEY_MAX, 1);
  nk_input_key(ctx, (nk_keys)-1, 1);
  nk_input_button(ctx, (nk_buttons)NK_BUTTON_MAX, 1, 1, 1);
  nk_input_button(ctx, (nk_buttons)-3, 1, 1, 1);
  EXPECT_EQ(memcmp(&input_before, &ctx->input, sizeof input_before), 0);
  const nk_input* in = &ctx->input;
  EXPECT_EQ(nk_input_is_key_down(in, (nk_keys)100), 0);
  EXPECT_EQ(nk_input_is_mouse_down(in, (nk_buttons)4), 0);
  EXPECT_EQ(nk_input_is_mouse_click_in_rect(in, (nk_buttons)9, nk_rect(0, 0, 9, 9)), 0);
  EXPECT_EQ(nk_input_is_mouse_down(nullptr, NK_BUTTON_LEFT), 0);
}

TEST(Input, TypedTextKeepsFifteenBytes) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_input_begin(ctx);
  for (int i = 0; i < 16; ++i) nk_input_char(ctx, (char)('a' + i));
  EXPECT_EQ(ctx->input.keyboard.text_len, 15);
  EXPECT_EQ(ctx->input.keyboard.text[14], 'o');
  nk_input_begin(ctx);
  for (int i = 0; i < 4; ++i) nk_input_unicode(ctx, 0x20AC);  // 3 bytes each
  nk_input_unicode(ctx, 0x1F600);
  EXPECT_EQ(ctx->input.keyboard.text_len, 12) << "a character is never split";
  nk_input_unicode(ctx, 'x');
  EXPECT_EQ(ctx->input.keyboard.text_len, 13);
}

TEST(Input, FrameEndClearsGrabAndDragBytes) {
  Frame f;
  nk_mouse* m = &f.ctx->input.mouse;
  m->grab = 1;
  m->dragging = 1;
  m->drag_hold = 1;
  nk_input_end(f.ctx.get());
  EXPECT_EQ(m->grab, 0);
  EXPECT_EQ(m->drag_hold, 0);
  EXPECT_EQ(m->dragging, 1) << "dragging stays without drag_release";
  m->drag_release = 1;
  m->grabbed = 1;
  m->ungrab = 1;
  nk_input_end(f.ctx.get());
  EXPECT_EQ(m->dragging, 0);
  EXPECT_EQ(m->drag_release, 0);
  EXPECT_EQ(m->grabbed, 0);
}

bool same(nk_color a, nk_color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(Style, Defaults) {
  Frame f;
  const nk_style& s = f.ctx->style;
  EXPECT_EQ(s.window.fixed_background.type, (nk_uint)NK_STYLE_ITEM_COLOR);
  EXPECT_TRUE(same(s.window.fixed_background.data.color, nk_color{45, 45, 45, 255}));
  EXPECT_TRUE(same(s.scrollv.normal.data.color, nk_color{40, 40, 40, 255}));
  EXPECT_TRUE(same(s.scrollv.cursor_normal.data.color, nk_color{100, 100, 100, 255}));
  EXPECT_TRUE(same(s.slider.cursor_active.data.color, nk_color{150, 150, 150, 255}));
  EXPECT_EQ(s.slider.normal.data.color.a, 0);
  EXPECT_EQ(s.slider.inc_button.padding.x, 8.0f);
  EXPECT_EQ(s.button.rounding, 4.0f);
  EXPECT_EQ(s.button.text_alignment, 18u);
  EXPECT_EQ(s.menu_button.rounding, 1.0f);
  EXPECT_EQ(s.option.padding.x, 3.0f);
  EXPECT_EQ(s.checkbox.padding.x, 2.0f);
  EXPECT_EQ(s.property.rounding, 10.0f);
  EXPECT_EQ(s.edit.scrollbar_size.y, 10.0f);
  EXPECT_EQ(s.combo.button_padding.y, 4.0f);
  EXPECT_EQ(s.window.header.align, NK_HEADER_RIGHT);
  EXPECT_EQ(s.window.min_row_height_padding, 8.0f);
  EXPECT_EQ(s.window.border, 2.0f);
  EXPECT_TRUE(same(s.chart.selected_color, nk_color{255, 0, 0, 255}));
  EXPECT_EQ(s.font, nullptr);
  EXPECT_EQ(nk_style_item_hide().data.color.a, 0);

  nk_color table[NK_COLOR_COUNT];
  for (int i = 0; i < NK_COLOR_COUNT; ++i) table[i] = nk_rgba(i, i, i, 255);
  nk_style_from_table(f.ctx.get(), table);
  EXPECT_EQ(s.window.background.r, NK_COLOR_WINDOW);
  EXPECT_EQ(s.scrollh.cursor_hover.data.color.r, NK_COLOR_SCROLLBAR_CURSOR_HOVER);
}

// FNV-1a over every byte the colour table sets: from the text style to the
// end of the window style, in a context that starts all zero.
uint64_t style_bytes_hash(const nk_color* table) {
  std::unique_ptr<nk_context, void (*)(void*)> ctx((nk_context*)calloc(1, sizeof(nk_context)), free);
  nk_style_from_table(ctx.get(), table);
  const unsigned char* p = (const unsigned char*)&ctx->style + offsetof(nk_style, text);
  const unsigned char* end = (const unsigned char*)&ctx->style + sizeof(nk_style);
  uint64_t h = 1469598103934665603ull;
  for (; p < end; ++p) h = (h ^ *p) * 1099511628211ull;
  return h;
}

TEST(Style, TableBuildsTheSameBytes) {
  // Captured from the style builder as first written, field by field.
  EXPECT_EQ(style_bytes_hash(nullptr), 0xf5ef7c16e9bc636aull);
  nk_color table[NK_COLOR_COUNT];
  for (int i = 0; i < NK_COLOR_COUNT; ++i) table[i] = nk_rgba(i * 9 + 1, i * 5 + 2, 255 - i * 3, 200 + i);
  EXPECT_EQ(style_bytes_hash(table), 0x065e80ebdda69b49ull);
}

TEST(Style, ColourNames) {
  EXPECT_STREQ(nk_style_get_color_by_name(NK_COLOR_TEXT), "NK_COLOR_TEXT");
  EXPECT_STREQ(nk_style_get_color_by_name(NK_COLOR_TAB_HEADER), "NK_COLOR_TAB_HEADER");
  EXPECT_EQ(nk_style_get_color_by_name(NK_COLOR_COUNT), nullptr);
  EXPECT_EQ(nk_style_get_color_by_name((nk_style_colors)-1), nullptr);
}

TEST(Style, StacksAreBounded) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_style_item items[17];
  for (int i = 0; i < 17; ++i) items[i] = nk_style_item_color(nk_rgba(i, 0, 0, 255));
  for (int i = 0; i < 16; ++i)
    ASSERT_EQ(nk_style_push_style_item(ctx, &items[i], nk_style_item_hide()), 1) << i;
  EXPECT_EQ(nk_style_push_style_item(ctx, &items[16], nk_style_item_hide()), 0);
  EXPECT_EQ(items[16].data.color.a, 255) << "a full stack changes nothing";
  for (int i = 15; i >= 0; --i) {
    ASSERT_EQ(nk_style_pop_style_item(ctx), 1);
    EXPECT_EQ(items[i].data.color.r, i);
  }
  EXPECT_EQ(nk_style_pop_style_item(ctx), 0);
  float v = 1;
  EXPECT_EQ(nk_style_push_float(ctx, &v, 2), 1);
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(nk_style_pop_float(ctx), 1);
  EXPECT_EQ(v, 1.0f);
  nk_user_font font;
  memset(&font, 0, sizeof font);
  EXPECT_EQ(nk_style_push_font(ctx, &font), 1);
  EXPECT_EQ(ctx->style.font, &font);
  EXPECT_EQ(nk_style_pop_font(ctx), 1);
  EXPECT_EQ(ctx->style.font, nullptr);
}

TEST(Style, FontAndCursors) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_panel panel{};
  f.win.layout = &panel;
  ctx->current = &f.win;
  nk_user_font font;
  memset(&font, 0, sizeof font);
  font.height = 13;
  nk_style_set_font(ctx, &font);
  EXPECT_EQ(panel.row.min_height, 13.0f + 2 * 8.0f) << "current panel's row height at once";
  ctx->current = nullptr;

  nk_cursor cursors[NK_CURSOR_COUNT]{};
  EXPECT_EQ(nk_style_set_cursor(ctx, NK_CURSOR_MOVE), 0) << "slot not loaded";
  nk_style_load_all_cursors(ctx, cursors);
  EXPECT_EQ(ctx->style.cursor_visible, 1);
  EXPECT_EQ(nk_style_set_cursor(ctx, NK_CURSOR_MOVE), 1);
  EXPECT_EQ(ctx->style.cursor_active, &cursors[NK_CURSOR_MOVE]);
  EXPECT_EQ(nk_style_set_cursor(ctx, NK_CURSOR_COUNT), 0);
  nk_style_load_cursor(ctx, (nk_style_cursor)40, &cursors[0]);  // ignored
  nk_style_hide_cursor(ctx);
  EXPECT_EQ(ctx->style.cursor_visible, 0);
}

}  // namespace
