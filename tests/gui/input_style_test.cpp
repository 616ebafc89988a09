// Input phases and queries; the default style and its stacks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gui_frame.h"

namespace {

using gui_test::Frame;

// Traces one press at (10, 20) and release at (12, 22) inside a single begin/end pair, then two
// more phases that check which input state is kept and which is reset at each nk_input_begin.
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
  // Each change of state counts, so down then up gives 2. The button queries below judge by the
  // final state, which is up: released holds and pressed does not.
  EXPECT_EQ(in->mouse.buttons[NK_BUTTON_LEFT].clicked, 2u);
  EXPECT_TRUE(nk_input_is_mouse_released(in, NK_BUTTON_LEFT));
  EXPECT_FALSE(nk_input_is_mouse_pressed(in, NK_BUTTON_LEFT));
  // The stored position is that of the last change, so the release at (12, 22) replaced the press
  // at (10, 20). The second rectangle spans 10 to 12 and 20 to 22, and its far edges exclude that
  // point.
  EXPECT_TRUE(nk_input_has_mouse_click_in_rect(in, NK_BUTTON_LEFT, nk_rect(12, 22, 1, 1)));
  EXPECT_FALSE(nk_input_has_mouse_click_in_rect(in, NK_BUTTON_LEFT, nk_rect(10, 20, 2, 2)))
      << "right and bottom edges are outside";
  // Unlike the button queries above, the key queries report both halves of a tap that began and
  // ended in one frame, so a quick key press is not lost.
  EXPECT_TRUE(nk_input_is_key_pressed(in, NK_KEY_ENTER));
  EXPECT_TRUE(nk_input_is_key_released(in, NK_KEY_ENTER));

  // The same state twice changes nothing, not even the positions.
  nk_input_begin(ctx);
  // The button is already up from the first phase, so this event is dropped whole. The count reads
  // 0 because nk_input_begin reset it, and the position keeps the 12 of the earlier release.
  nk_input_button(ctx, NK_BUTTON_LEFT, 50, 50, 0);
  EXPECT_EQ(in->mouse.buttons[NK_BUTTON_LEFT].clicked, 0u);
  EXPECT_EQ(in->mouse.buttons[NK_BUTTON_LEFT].press_pos.x, 12.0f);
  nk_input_motion(ctx, 30, 40);
  nk_input_scroll(ctx, nk_vec2(0, 1));
  nk_input_scroll(ctx, nk_vec2(0, 2));
  // The delta is measured from the position at the start of the phase: 30 - 0. The button events
  // at x = 12 and x = 50 did not move the pointer, otherwise the result would differ.
  EXPECT_EQ(in->mouse.delta.x, 30.0f);
  // Scroll events within a phase add up, 1 + 2, rather than the last one winning.
  EXPECT_EQ(in->mouse.scroll_delta.y, 3.0f);
  // The two hover queries differ in the position they read: the current one is (30, 40), the
  // previous one is still (0, 0).
  EXPECT_TRUE(nk_input_is_mouse_hovering_rect(in, nk_rect(30, 40, 1, 1)));
  EXPECT_FALSE(nk_input_is_mouse_prev_hovering_rect(in, nk_rect(30, 40, 1, 1)));
  nk_input_end(ctx);
  // Starting the next phase copies the position into prev and zeroes the movement and scroll sums,
  // so a frame without events reports no motion.
  nk_input_begin(ctx);
  EXPECT_EQ(in->mouse.prev.x, 30.0f);
  EXPECT_EQ(in->mouse.delta.x, 0.0f);
  EXPECT_EQ(in->mouse.scroll_delta.y, 0.0f);
}

TEST(Input, OutOfRangeIndexesDoNothing) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  // A copy of the whole input state, so that a stray write anywhere in it shows up, not only one
  // in the key or button entries.
  nk_input input_before = ctx->input;
  // NK_KEY_MAX and NK_BUTTON_MAX are counts, one past the last valid index. The negative values
  // check the lower bound, which an upper-bound test on a signed index would let through.
  nk_input_key(ctx, (nk_keys)NK_KEY_MAX, 1);
  nk_input_key(ctx, (nk_keys)-1, 1);
  nk_input_button(ctx, (nk_buttons)NK_BUTTON_MAX, 1, 1, 1);
  nk_input_button(ctx, (nk_buttons)-3, 1, 1, 1);
  EXPECT_EQ(memcmp(&input_before, &ctx->input, sizeof input_before), 0);
  const nk_input* in = &ctx->input;
  // The queries apply the same bounds and answer 0 instead of reading past the tables. A null
  // input pointer also gives 0.
  EXPECT_EQ(nk_input_is_key_down(in, (nk_keys)100), 0);
  EXPECT_EQ(nk_input_is_mouse_down(in, (nk_buttons)4), 0);
  EXPECT_EQ(nk_input_is_mouse_click_in_rect(in, (nk_buttons)9, nk_rect(0, 0, 9, 9)), 0);
  EXPECT_EQ(nk_input_is_mouse_down(nullptr, NK_BUTTON_LEFT), 0);
}

TEST(Input, TypedTextKeepsFifteenBytes) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_input_begin(ctx);
  // Sixteen characters, 'a' to 'p', go in. The first fifteen fit, so index 14 holds 'a' + 14 = 'o'
  // and the 'p' is dropped.
  for (int i = 0; i < 16; ++i) nk_input_char(ctx, (char)('a' + i));
  EXPECT_EQ(ctx->input.keyboard.text_len, 15);
  EXPECT_EQ(ctx->input.keyboard.text[14], 'o');
  // Beginning a phase empties the typed text, so the counts below start from 0 and not from 15.
  nk_input_begin(ctx);
  for (int i = 0; i < 4; ++i) nk_input_unicode(ctx, 0x20AC);  // 3 bytes each
  // This character takes 4 bytes in UTF-8, and 12 + 4 = 16 exceeds the limit of 15, so none of it
  // is stored.
  nk_input_unicode(ctx, 0x1F600);
  EXPECT_EQ(ctx->input.keyboard.text_len, 12) << "a character is never split";
  // A rejected character does not close the buffer: a shorter one that still fits is accepted
  // afterwards, 12 + 1 = 13.
  nk_input_unicode(ctx, 'x');
  EXPECT_EQ(ctx->input.keyboard.text_len, 13);
}

// Sets the mouse flags directly and runs nk_input_end twice, to separate the flags it clears
// unconditionally from those that wait for a request.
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
  // Now the requests are set: drag_release ends the drag and is itself consumed, and ungrab goes
  // with the fall of grabbed.
  m->drag_release = 1;
  m->grabbed = 1;
  m->ungrab = 1;
  nk_input_end(f.ctx.get());
  EXPECT_EQ(m->dragging, 0);
  EXPECT_EQ(m->drag_release, 0);
  EXPECT_EQ(m->grabbed, 0);
}

bool same(nk_color a, nk_color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Spot checks on the style that the Frame constructor built with nk_style_default. The complete
// comparison is in TableBuildsTheDescribedDefaults.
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
  // Building the style supplies no font; one has to be set separately, and Frame does not do so.
  EXPECT_EQ(s.font, nullptr);
  EXPECT_EQ(nk_style_item_hide().data.color.a, 0);

  nk_color table[NK_COLOR_COUNT];
  // Entry i is the grey of value i, so a colour read back from the style tells which table entry
  // it came from.
  for (int i = 0; i < NK_COLOR_COUNT; ++i) table[i] = nk_rgba(i, i, i, 255);
  // s refers to the context's own style, so the checks below see the rebuilt values.
  nk_style_from_table(f.ctx.get(), table);
  EXPECT_EQ(s.window.background.r, NK_COLOR_WINDOW);
  EXPECT_EQ(s.scrollh.cursor_hover.data.color.r, NK_COLOR_SCROLLBAR_CURSOR_HOVER);
}

// The default style as written out field by field from its description,
// independently of the builder: a colour item of a table entry, the arrow
// button, and each block zeroed first.
struct ReferenceStyle {
  // Borrowed, not copied. The table must hold NK_COLOR_COUNT entries and stay alive as long as
  // it() may be called.
  const nk_color* t;
  nk_style s;
  // Zeroing has to come before build(): the result is compared as raw bytes, so padding and the
  // fields that build() leaves unset must be zero, not leftover memory.
  explicit ReferenceStyle(const nk_color* table) : t(table) {
    memset(&s, 0, sizeof s);
    build();
  }
  // The colour fills only part of data, so the item is cleared first. Without that, the unused
  // bytes would hold garbage and break the byte comparison.
  static nk_style_item item(nk_color c) {
    nk_style_item i;
    memset(&i, 0, sizeof i);
    i.type = NK_STYLE_ITEM_COLOR;
    i.data.color = c;
    return i;
  }
  nk_style_item it(nk_style_colors c) const { return item(t[c]); }
  // An opaque grey. v must lie in 0 to 255, since the cast to nk_byte drops higher bits.
  static nk_color rgb(int v) { return nk_color{(nk_byte)v, (nk_byte)v, (nk_byte)v, 255}; }
  // The return type needs the struct keyword because nk_vec2 is also the name of a function, which
  // hides the type.
  static struct nk_vec2 v2(float x, float y) { return nk_vec2(x, y); }
  // Built from fixed greys and not from the table, which is why it can be static: a caller's own
  // table leaves these buttons unchanged, whatever colours it holds.
  static nk_style_button arrow_button() {
    nk_style_button b;
    memset(&b, 0, sizeof b);
    b.normal = item(rgb(40));
    b.hover = item(rgb(42));
    b.active = item(rgb(44));
    b.border_color = rgb(65);
    b.text_background = rgb(40);
    b.text_normal = b.text_hover = b.text_active = rgb(175);
    b.text_alignment = NK_TEXT_CENTERED;
    b.border = 1;
    b.rounding = 0;
    b.padding = v2(4, 4);
    return b;
  }
  // A button of one item colour and text background, the text colours TEXT,
  // centred, with the given border colour, border, rounding and padding.
  nk_style_button plain_button(nk_style_colors c, nk_color border_color, float border, float rounding,
                               struct nk_vec2 padding) const {
    nk_style_button b;
    memset(&b, 0, sizeof b);
    b.normal = b.hover = b.active = it(c);
    b.border_color = border_color;
    b.text_background = t[c];
    b.text_normal = b.text_hover = b.text_active = t[NK_COLOR_TEXT];
    b.text_alignment = NK_TEXT_CENTERED;
    b.border = border;
    b.rounding = rounding;
    b.padding = padding;
    return b;
  }
  // The order of blocks matters, since several start as copies of earlier ones: the contextual and
  // menu buttons of button, checkbox of option, scrollv of scrollh, and the edit scrollbar of
  // scrollv. A source must be complete before it is copied.
  void build() {
    const nk_color none = {0, 0, 0, 0};
    s.text.color = t[NK_COLOR_TEXT];
    s.text.padding = v2(0, 0);

    nk_style_button& button = s.button;
    button.normal = it(NK_COLOR_BUTTON);
    button.hover = it(NK_COLOR_BUTTON_HOVER);
    button.active = it(NK_COLOR_BUTTON_ACTIVE);
    button.border_color = t[NK_COLOR_BORDER];
    button.text_background = t[NK_COLOR_BUTTON];
    button.text_normal = button.text_hover = button.text_active = t[NK_COLOR_TEXT];
    button.text_alignment = NK_TEXT_CENTERED;
    button.border = 1;
    button.rounding = 4;
    button.padding = v2(2, 2);

    // Only the differences from button follow. The hover and active items, the text colours, the
    // centring and the padding of 2 are inherited.
    s.contextual_button = button;
    s.contextual_button.normal = it(NK_COLOR_WINDOW);
    s.contextual_button.border_color = t[NK_COLOR_WINDOW];
    s.contextual_button.text_background = t[NK_COLOR_WINDOW];
    s.contextual_button.border = 0;
    s.contextual_button.rounding = 0;

    // Copied from button and not from contextual_button: here all three states take the window
    // colour, and the rounding is 1 instead of 0.
    s.menu_button = button;
    s.menu_button.normal = s.menu_button.hover = s.menu_button.active = it(NK_COLOR_WINDOW);
    s.menu_button.border_color = t[NK_COLOR_WINDOW];
    s.menu_button.text_background = t[NK_COLOR_WINDOW];
    s.menu_button.border = 0;
    s.menu_button.rounding = 1;

    nk_style_toggle& option = s.option;
    option.normal = it(NK_COLOR_TOGGLE);
    option.hover = option.active = it(NK_COLOR_TOGGLE_HOVER);
    option.border_color = none;
    option.cursor_normal = option.cursor_hover = it(NK_COLOR_TOGGLE_CURSOR);
    option.text_normal = option.text_hover = option.text_active = t[NK_COLOR_TEXT];
    option.text_background = t[NK_COLOR_WINDOW];
    option.text_alignment = 0;
    option.padding = v2(3, 3);
    option.spacing = 4;
    option.border = 0;
    // Taken once option is filled in, so the two toggles differ in padding alone, 2 against 3.
    s.checkbox = option;
    s.checkbox.padding = v2(2, 2);

    nk_style_selectable& sel = s.selectable;
    sel.normal = sel.hover = sel.pressed = it(NK_COLOR_SELECT);
    sel.normal_active = sel.hover_active = sel.pressed_active = it(NK_COLOR_SELECT_ACTIVE);
    sel.text_normal = sel.text_hover = sel.text_pressed = t[NK_COLOR_TEXT];
    sel.text_normal_active = sel.text_hover_active = sel.text_pressed_active = t[NK_COLOR_TEXT];
    sel.padding = v2(2, 2);

    nk_style_slider& slider = s.slider;
    // Still a colour item, only with alpha 0. The visible track comes from the bar colours below.
    slider.normal = slider.hover = slider.active = item(none);
    slider.bar_normal = slider.bar_hover = slider.bar_active = t[NK_COLOR_SLIDER];
    slider.bar_filled = t[NK_COLOR_SLIDER_CURSOR];
    slider.cursor_normal = it(NK_COLOR_SLIDER_CURSOR);
    slider.cursor_hover = it(NK_COLOR_SLIDER_CURSOR_HOVER);
    slider.cursor_active = it(NK_COLOR_SLIDER_CURSOR_ACTIVE);
    slider.bar_height = 8;
    slider.padding = v2(2, 2);
    slider.spacing = v2(2, 2);
    slider.cursor_size = v2(16, 16);
    slider.show_buttons = 0;
    slider.inc_button = slider.dec_button = arrow_button();
    // Overrides the padding of 4 that arrow_button() sets. The scrollbars use the same button and
    // keep the 4.
    slider.inc_button.padding = slider.dec_button.padding = v2(8, 8);
    slider.inc_symbol = NK_SYMBOL_TRIANGLE_RIGHT;
    slider.dec_symbol = NK_SYMBOL_TRIANGLE_LEFT;

    nk_style_progress& progress = s.progress;
    // Progress bars have no entries of their own here; they take the slider's, so changing those
    // colours in a table changes both widgets.
    progress.normal = progress.hover = progress.active = it(NK_COLOR_SLIDER);
    progress.cursor_normal = it(NK_COLOR_SLIDER_CURSOR);
    progress.cursor_hover = it(NK_COLOR_SLIDER_CURSOR_HOVER);
    progress.cursor_active = it(NK_COLOR_SLIDER_CURSOR_ACTIVE);
    progress.padding = v2(4, 4);

    nk_style_property& prop = s.property;
    prop.normal = prop.hover = prop.active = it(NK_COLOR_PROPERTY);
    prop.border_color = t[NK_COLOR_BORDER];
    prop.label_normal = prop.label_hover = prop.label_active = t[NK_COLOR_TEXT];
    prop.sym_left = NK_SYMBOL_TRIANGLE_LEFT;
    prop.sym_right = NK_SYMBOL_TRIANGLE_RIGHT;
    prop.border = 1;
    prop.rounding = 10;
    prop.padding = v2(4, 4);
    // This editor is filled separately from s.edit, not copied. Its border, border colour, padding
    // and scrollbar stay zero from the constructor, and its cursor is 8 wide instead of 4.
    nk_style_edit& pe = prop.edit;
    pe.normal = pe.hover = pe.active = it(NK_COLOR_PROPERTY);
    pe.cursor_normal = pe.cursor_hover = t[NK_COLOR_TEXT];
    // Text under the cursor and selected text use the edit entry, although the background here is
    // the property entry.
    pe.cursor_text_normal = pe.cursor_text_hover = t[NK_COLOR_EDIT];
    pe.text_normal = pe.text_hover = pe.text_active = t[NK_COLOR_TEXT];
    pe.selected_normal = pe.selected_hover = t[NK_COLOR_TEXT];
    pe.selected_text_normal = pe.selected_text_hover = t[NK_COLOR_EDIT];
    pe.cursor_size = 8;
    prop.inc_button = prop.dec_button = plain_button(NK_COLOR_PROPERTY, none, 0, 0, v2(0, 0));

    nk_style_scrollbar& sh = s.scrollh;
    sh.normal = sh.hover = sh.active = it(NK_COLOR_SCROLLBAR);
    sh.border_color = t[NK_COLOR_SCROLLBAR];
    sh.cursor_normal = it(NK_COLOR_SCROLLBAR_CURSOR);
    sh.cursor_hover = it(NK_COLOR_SCROLLBAR_CURSOR_HOVER);
    sh.cursor_active = it(NK_COLOR_SCROLLBAR_CURSOR_ACTIVE);
    sh.cursor_border_color = t[NK_COLOR_SCROLLBAR];
    sh.show_buttons = 0;
    sh.inc_button = sh.dec_button = arrow_button();
    sh.inc_symbol = sh.dec_symbol = NK_SYMBOL_CIRCLE_SOLID;
    // A full copy, so both directions look the same. It must follow the last assignment to sh, and
    // edit.scrollbar below depends on it in turn.
    s.scrollv = sh;

    nk_style_edit& edit = s.edit;
    edit.normal = edit.hover = edit.active = it(NK_COLOR_EDIT);
    edit.border_color = t[NK_COLOR_BORDER];
    edit.scrollbar = s.scrollv;
    edit.cursor_normal = edit.cursor_hover = t[NK_COLOR_TEXT];
    edit.cursor_text_normal = edit.cursor_text_hover = t[NK_COLOR_EDIT];
    edit.text_normal = edit.text_hover = edit.text_active = t[NK_COLOR_TEXT];
    edit.selected_normal = edit.selected_hover = t[NK_COLOR_TEXT];
    edit.selected_text_normal = edit.selected_text_hover = t[NK_COLOR_EDIT];
    edit.border = 1;
    edit.rounding = 0;
    edit.cursor_size = 4;
    edit.scrollbar_size = v2(10, 10);
    edit.padding = v2(4, 4);
    edit.row_padding = 2;

    nk_style_chart& chart = s.chart;
    chart.background = it(NK_COLOR_CHART);
    chart.border_color = t[NK_COLOR_BORDER];
    chart.selected_color = t[NK_COLOR_CHART_COLOR_HIGHLIGHT];
    chart.color = t[NK_COLOR_CHART_COLOR];
    chart.padding = v2(4, 4);

    nk_style_tab& tab = s.tab;
    tab.background = it(NK_COLOR_TAB_HEADER);
    tab.border_color = t[NK_COLOR_BORDER];
    tab.text = t[NK_COLOR_TEXT];
    tab.tab_maximize_button = tab.tab_minimize_button =
        plain_button(NK_COLOR_TAB_HEADER, none, 0, 0, v2(2, 2));
    // The node buttons differ from the tab buttons only in their three item backgrounds, replaced
    // in the loop. Their text_background stays the tab header colour, which is easy to miss when
    // changing either.
    tab.node_maximize_button = tab.node_minimize_button = tab.tab_maximize_button;
    for (nk_style_button* b : {&tab.node_maximize_button, &tab.node_minimize_button})
      b->normal = b->hover = b->active = it(NK_COLOR_WINDOW);
    tab.sym_minimize = NK_SYMBOL_TRIANGLE_RIGHT;
    tab.sym_maximize = NK_SYMBOL_TRIANGLE_DOWN;
    tab.border = 1;
    tab.rounding = 0;
    tab.indent = 10;
    tab.padding = v2(4, 4);
    tab.spacing = v2(4, 4);

    nk_style_combo& combo = s.combo;
    combo.normal = combo.hover = combo.active = it(NK_COLOR_COMBO);
    combo.border_color = t[NK_COLOR_BORDER];
    combo.label_normal = combo.label_hover = combo.label_active = t[NK_COLOR_TEXT];
    // Zero in every channel, alpha included, unlike the label colours, which come from the table.
    combo.symbol_normal = combo.symbol_hover = combo.symbol_active = none;
    combo.button = plain_button(NK_COLOR_COMBO, none, 0, 0, v2(2, 2));
    combo.sym_normal = combo.sym_hover = combo.sym_active = NK_SYMBOL_TRIANGLE_DOWN;
    combo.border = 1;
    combo.rounding = 0;
    combo.content_padding = v2(4, 4);
    combo.button_padding = v2(0, 4);
    combo.spacing = v2(4, 0);

    // This refers into s.window, which is completed further down through w. That part assigns
    // single fields; assigning the whole struct there would wipe the header.
    nk_style_window_header& header = s.window.header;
    header.normal = header.hover = header.active = it(NK_COLOR_HEADER);
    header.close_button = header.minimize_button = plain_button(NK_COLOR_HEADER, none, 0, 0, v2(0, 0));
    header.close_symbol = NK_SYMBOL_X;
    header.minimize_symbol = NK_SYMBOL_MINUS;
    header.maximize_symbol = NK_SYMBOL_PLUS;
    header.label_normal = header.label_hover = header.label_active = t[NK_COLOR_TEXT];
    header.align = NK_HEADER_RIGHT;
    header.padding = v2(4, 4);
    header.label_padding = v2(4, 4);
    header.spacing = v2(0, 0);

    nk_style_window& w = s.window;
    w.fixed_background = it(NK_COLOR_WINDOW);
    w.background = t[NK_COLOR_WINDOW];
    w.border_color = w.popup_border_color = w.combo_border_color = w.contextual_border_color =
        w.menu_border_color = w.group_border_color = w.tooltip_border_color = t[NK_COLOR_BORDER];
    // The scaler has no table entry of its own here and takes the text colour.
    w.scaler = it(NK_COLOR_TEXT);
    w.border = 2;
    w.combo_border = w.contextual_border = w.menu_border = w.group_border = w.tooltip_border =
        w.popup_border = 1;
    w.min_row_height_padding = 8;
    w.rounding = 0;
    w.spacing = v2(4, 4);
    w.scrollbar_size = v2(10, 10);
    w.min_size = v2(64, 64);
    w.padding = w.group_padding = w.popup_padding = w.combo_padding = w.contextual_padding = w.menu_padding =
        w.tooltip_padding = v2(4, 4);
  }
};

TEST(Style, TableBuildsTheDescribedDefaults) {
  // The built-in table as listed, then a table of distinct colours: every
  // block must match the reference byte for byte (padding bytes are zero on
  // both sides); font and cursors are left alone.
  const nk_color builtin[NK_COLOR_COUNT] = {
      {175, 175, 175, 255}, {45, 45, 45, 255},    {40, 40, 40, 255},    {65, 65, 65, 255},
      {50, 50, 50, 255},    {40, 40, 40, 255},    {35, 35, 35, 255},    {100, 100, 100, 255},
      {120, 120, 120, 255}, {45, 45, 45, 255},    {45, 45, 45, 255},    {35, 35, 35, 255},
      {38, 38, 38, 255},    {100, 100, 100, 255}, {120, 120, 120, 255}, {150, 150, 150, 255},
      {38, 38, 38, 255},    {38, 38, 38, 255},    {175, 175, 175, 255}, {45, 45, 45, 255},
      {120, 120, 120, 255}, {45, 45, 45, 255},    {255, 0, 0, 255},     {40, 40, 40, 255},
      {100, 100, 100, 255}, {120, 120, 120, 255}, {150, 150, 150, 255}, {40, 40, 40, 255}};
  nk_color distinct[NK_COLOR_COUNT];
  // The built-in table repeats many greys, so a wrong index could go unnoticed with it; here no
  // two entries agree. Entry 27, for example, is (244, 137, 174, 227). Red reaches 253 at i = 28,
  // so a longer table would need a smaller step to stay within a byte.
  for (int i = 0; i < NK_COLOR_COUNT; ++i) distinct[i] = nk_rgba(i * 9 + 1, i * 5 + 2, 255 - i * 3, 200 + i);
  struct {
    const char* what;
    // Null selects the built-in table, so that round is checked against the copy written out
    // above.
    const nk_color* given;  // to nk_style_from_table
    const nk_color* expect;
  } tables[] = {{"built-in", nullptr, builtin}, {"given", distinct, distinct}};
  for (auto& tb : tables) {
    SCOPED_TRACE(tb.what);
    // calloc rather than new, so that padding bytes also start at zero for memcmp; the deleter is
    // therefore free.
    std::unique_ptr<nk_context, void (*)(void*)> ctx((nk_context*)calloc(1, sizeof(nk_context)), free);
    // Only the address matters to this test, as a value that can be recognised after the build.
    static const nk_user_font marker = {};
    const nk_user_font* font = &marker;
    ctx->style.font = font;
    // A value the builder would not plausibly write, set beforehand so that the check at the end
    // shows the field was left untouched.
    ctx->style.cursor_visible = 7;
    nk_style_from_table(ctx.get(), tb.given);
    ReferenceStyle ref(tb.expect);
    const nk_style& got = ctx->style;
// Comparing block by block makes a failure name the block that differs, where a single comparison
// would only say that something does.
#define KLVR_STYLE_BLOCK(name) EXPECT_EQ(memcmp(&got.name, &ref.s.name, sizeof got.name), 0) << "block " #name
    KLVR_STYLE_BLOCK(text);
    KLVR_STYLE_BLOCK(button);
    KLVR_STYLE_BLOCK(contextual_button);
    KLVR_STYLE_BLOCK(menu_button);
    KLVR_STYLE_BLOCK(option);
    KLVR_STYLE_BLOCK(checkbox);
    KLVR_STYLE_BLOCK(selectable);
    KLVR_STYLE_BLOCK(slider);
    KLVR_STYLE_BLOCK(progress);
    KLVR_STYLE_BLOCK(property);
    KLVR_STYLE_BLOCK(edit);
    KLVR_STYLE_BLOCK(chart);
    KLVR_STYLE_BLOCK(scrollh);
    KLVR_STYLE_BLOCK(scrollv);
    KLVR_STYLE_BLOCK(tab);
    KLVR_STYLE_BLOCK(combo);
    KLVR_STYLE_BLOCK(window);
#undef KLVR_STYLE_BLOCK
    // Also covers whatever lies between or after the blocks listed above. It starts at text
    // because got has a font and a cursor flag set while the reference has zeros, so those fields
    // must lie before text for this to hold.
    EXPECT_EQ(
        memcmp((const char*)&got + offsetof(nk_style, text), (const char*)&ref.s + offsetof(nk_style, text),
               sizeof(nk_style) - offsetof(nk_style, text)),
        0)
        << "everything from the text block on";
    EXPECT_EQ(got.font, font);
    EXPECT_EQ(got.cursor_visible, 7);
  }
}

TEST(Style, ColourNames) {
  EXPECT_STREQ(nk_style_get_color_by_name(NK_COLOR_TEXT), "NK_COLOR_TEXT");
  EXPECT_STREQ(nk_style_get_color_by_name(NK_COLOR_TAB_HEADER), "NK_COLOR_TAB_HEADER");
  // The count and a negative value are both outside the table of names and give null, so a caller
  // must check before using the result as a string.
  EXPECT_EQ(nk_style_get_color_by_name(NK_COLOR_COUNT), nullptr);
  EXPECT_EQ(nk_style_get_color_by_name((nk_style_colors)-1), nullptr);
}

// Fills one style stack to its limit of 16, checks that the next push is refused, then unwinds it
// and checks that popping an empty stack is refused too.
TEST(Style, StacksAreBounded) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_style_item items[17];
  // Red carries the index and alpha is 255, so a restored item can be told from its neighbours and
  // from the hidden item, whose alpha is 0.
  for (int i = 0; i < 17; ++i) items[i] = nk_style_item_color(nk_rgba(i, 0, 0, 255));
  // A push saves the old value together with its address and writes the new value through the
  // pointer, so every pushed item must stay alive until it is popped.
  for (int i = 0; i < 16; ++i)
    ASSERT_EQ(nk_style_push_style_item(ctx, &items[i], nk_style_item_hide()), 1) << i;
  EXPECT_EQ(nk_style_push_style_item(ctx, &items[16], nk_style_item_hide()), 0);
  EXPECT_EQ(items[16].data.color.a, 255) << "a full stack changes nothing";
  // Pops come in reverse order of the pushes, so the first one restores items[15].
  for (int i = 15; i >= 0; --i) {
    ASSERT_EQ(nk_style_pop_style_item(ctx), 1);
    EXPECT_EQ(items[i].data.color.r, i);
  }
  EXPECT_EQ(nk_style_pop_style_item(ctx), 0);
  float v = 1;
  // The same save and restore for a float: 1 is replaced by 2 and comes back on the pop.
  EXPECT_EQ(nk_style_push_float(ctx, &v, 2), 1);
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(nk_style_pop_float(ctx), 1);
  EXPECT_EQ(v, 1.0f);
  nk_user_font font;
  memset(&font, 0, sizeof font);
  // The font pushed over is null, since Frame sets none, so the pop has to bring back null and not
  // leave the address of this local.
  EXPECT_EQ(nk_style_push_font(ctx, &font), 1);
  EXPECT_EQ(ctx->style.font, &font);
  EXPECT_EQ(nk_style_pop_font(ctx), 1);
  EXPECT_EQ(ctx->style.font, nullptr);
}

TEST(Style, FontAndCursors) {
  Frame f;
  nk_context* ctx = f.ctx.get();
  nk_panel panel{};
  // Frame leaves ctx->current unset, so the test makes its window current and gives it a panel.
  // Without both there would be no row height for nk_style_set_font to update.
  f.win.layout = &panel;
  ctx->current = &f.win;
  nk_user_font font;
  memset(&font, 0, sizeof font);
  font.height = 13;
  nk_style_set_font(ctx, &font);
  // The font height plus the default min_row_height_padding above and below: 13 + 16 = 29.
  EXPECT_EQ(panel.row.min_height, 13.0f + 2 * 8.0f) << "current panel's row height at once";
  ctx->current = nullptr;

  nk_cursor cursors[NK_CURSOR_COUNT]{};
  EXPECT_EQ(nk_style_set_cursor(ctx, NK_CURSOR_MOVE), 0) << "slot not loaded";
  // The style keeps pointers into this array, as the address check below shows, so the array must
  // outlive their use. Loading also makes the cursor visible.
  nk_style_load_all_cursors(ctx, cursors);
  EXPECT_EQ(ctx->style.cursor_visible, 1);
  EXPECT_EQ(nk_style_set_cursor(ctx, NK_CURSOR_MOVE), 1);
  EXPECT_EQ(ctx->style.cursor_active, &cursors[NK_CURSOR_MOVE]);
  // NK_CURSOR_COUNT is one past the last slot and is refused with 0, the same answer as for an
  // empty slot.
  EXPECT_EQ(nk_style_set_cursor(ctx, NK_CURSOR_COUNT), 0);
  nk_style_load_cursor(ctx, (nk_style_cursor)40, &cursors[0]);  // ignored
  nk_style_hide_cursor(ctx);
  EXPECT_EQ(ctx->style.cursor_visible, 0);
}

}  // namespace
