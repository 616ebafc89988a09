// The text services of the UI labels: measuring, drawing that keeps its
// glyph widgets, wrapping and the default font of the edition.
#include "text/label_services.h"

#include "emu/cpu/guest_memory.h"
#include "klvr/scoped_value.h"
#include "text/fonts.h"
#include "text/text_codes.h"
#include "text/text_layout.h"
#include "ui/widgets/label.h"

namespace {

void measure(const std::vector<u32>& cps, f32* w, f32* h) {
  const text_rect r = text_measure(cps);
  *w = r.right - r.left;
  *h = r.bottom - r.top;
}

// A label keeps its glyph widgets until its text changes.
void draw(ui_widget* target, const std::vector<u32>& cps, nk_color colour, f32 x, f32 y) {
  const klvr::scoped_value retained(text_retain_children, u8{1});
  text_draw(target, cps, colour, text_align_left, nullptr, x, y);
}

f32 mm_to_px(f32 mm) { return text_mm_to_px(mm); }

const char* default_font() { return is_jp_edition ? "HeiSei" : "EnGothic"; }

void wrap(const char* text, std::vector<std::string>& lines, f32 width) {
  text_wrap(text, lines, false, width);
}

}  // namespace

void text_install_label_services() {
  const ui_text_services s = {font_select,        font_set_size, font_ascent,  measure, draw,
                              utf8_to_codepoints, mm_to_px,      default_font, wrap};
  ui_set_text_services(&s);
}
