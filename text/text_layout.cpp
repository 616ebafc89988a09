// Text measuring, line breaking and glyph runs.
#include "text/text_layout.h"

#include <cmath>
#include <utility>

#include "text/fonts.h"
#include "text/text_codes.h"
#include "ui/texture_bucket.h"

i32 text_unit_mode = 0;

namespace {

// The unit's state (beside the public text_unit_mode). The font list's
// changes clear `current` (text_clear_current_font); the application's
// metrics and glyph sink are kept.
struct text_layout_state {
  font* current = nullptr;
  text_metrics metrics = {nullptr, nullptr};
  glyph_sink sink = text_default_glyph_sink;
};
text_layout_state g_text;

f32 dpi() {
  const f32 d = g_text.metrics.get_dpi ? g_text.metrics.get_dpi() : 0.0f;
  return d > 0.0f ? d : 72.0f;
}

void game_rect(f32& gx0, f32& gy0, f32& sx, f32& sy) {
  const i32* r = g_text.metrics.get_game_rect ? g_text.metrics.get_game_rect() : nullptr;
  if (!r) {
    gx0 = gy0 = sx = sy = 0;
    return;
  }
  gx0 = static_cast<f32>(r[0]);
  gy0 = static_cast<f32>(r[1]);
  sx = static_cast<f32>(r[2] - r[0]) / 256.0f;
  sy = static_cast<f32>(r[3] - r[1]) / 207.0f;
}

// Font pixels to units: scale / px_per_unit.
f32 factor(const font& f) { return f.px_per_unit ? f.scale / static_cast<f32>(f.px_per_unit) : 0.0f; }

// The glyph drawn for a code point: U+00A0 as a space, the fallback for a
// missing one, none when there is no fallback either.
const glyph* lookup(const font& f, u32& cp) {
  if (cp == 0xA0) cp = 0x20;
  const glyph* g = font_find_glyph(f, cp);
  return g ? g : f.fallback;
}

i32 advance_sum(const font& f, const u32* cps, size_t n) {
  i32 sum = 0;
  u32 prev = 0;
  for (size_t i = 0; i < n; ++i) {
    u32 cp = cps[i];
    const glyph* g = lookup(f, cp);
    if (!g) continue;
    sum += font_kerning(f, prev, cp) + g->xadvance;
    prev = cp;
  }
  return sum;
}

}  // namespace

// ---- Font state ----

int font_select(const char* name, i32 mode) {
  if (!name) return 0;
  if (!g_text.current || g_text.current->name != name) {
    g_text.current = font_find(name);
    if (!g_text.current) return 0;
  }
  g_text.current->scale = 1.0f;
  if (mode != 0) text_unit_mode = mode;
  return 1;
}

const font* font_current() { return g_text.current; }
void text_clear_current_font() { g_text.current = nullptr; }
f32 font_get_scale() { return g_text.current ? g_text.current->scale : 0.0f; }
void font_set_scale(f32 s) {
  if (g_text.current) g_text.current->scale = s;
}

f32 font_ascent() {
  if (!g_text.current || !g_text.current->px_per_unit) return 0.0f;
  return g_text.current->scale * g_text.current->base / static_cast<f32>(g_text.current->px_per_unit);
}

f32 font_line_height() {
  if (!g_text.current) return 0.0f;
  f32 h = factor(*g_text.current) * g_text.current->line_height;
  if (text_unit_mode == text_units_mm) h = h * 25.4f / dpi();
  return h;
}

void font_set_size(f32 h) {
  if (!g_text.current || !g_text.current->line_height) return;
  f32 s = g_text.current->px_per_unit * h / g_text.current->line_height;
  if (text_unit_mode == text_units_mm) s = s * dpi() / 25.4f;
  g_text.current->scale = s;
}

// ---- Measuring ----

text_rect text_measure(const std::vector<u32>& cps) {
  if (!g_text.current) return {0, 0, 0, 0};
  const font& f = *g_text.current;
  f32 k = factor(f);
  if (text_unit_mode == text_units_mm) k = k * 25.4f / dpi();
  const i32 sum = advance_sum(f, cps.data(), cps.size());
  return {0.0f, -static_cast<f32>(f.base) * k, static_cast<f32>(sum) * k,
          static_cast<f32>(f.line_height - f.base) * k};
}

text_rect text_measure_utf8(const char* text) {
  std::vector<u32> cps;
  utf8_to_codepoints(text, cps);
  return text_measure(cps);
}

f32 text_width_utf8(const char* text) {
  const text_rect r = text_measure_utf8(text);
  return r.right - r.left;
}

namespace {

// The advances of a text's characters, summed once so that any run of them
// is measured in constant time: a line is the text from its start to the
// end of its last word, less the U+2043 break marks (never drawn), and
// measures as the sum of its glyphs' advances and the kerning between
// neighbouring glyphs, the first one kerned against none.
struct wrap_measure {
  const font* f = nullptr;
  f32 k = 0.0f;
  // sum[i]: the advances and kerning of the glyphs before i, each kerned
  // against the glyph before it in the text (marks left out).
  std::vector<i64> sum;
  // first[i]: the first glyph at or after i; kern[i]: the kerning glyph i
  // got in sum, against the glyph before it; kern0[i]: against none.
  std::vector<size_t> first;
  std::vector<i32> kern, kern0;

  explicit wrap_measure(const std::vector<u32>& cps) {
    const size_t n = cps.size();
    sum.assign(n + 1, 0);
    first.assign(n + 1, n);
    kern.assign(n, 0);
    kern0.assign(n, 0);
    f = g_text.current;
    if (!f) return;
    k = factor(*f);
    if (text_unit_mode == text_units_mm) k = k * 25.4f / dpi();
    std::vector<bool> is_glyph(n, false);
    u32 prev = 0;
    for (size_t i = 0; i < n; ++i) {
      sum[i + 1] = sum[i];
      if (cps[i] == 0x2043) continue;
      u32 cp = cps[i];
      const glyph* g = lookup(*f, cp);
      if (!g) continue;
      is_glyph[i] = true;
      kern[i] = font_kerning(*f, prev, cp);
      kern0[i] = font_kerning(*f, 0, cp);
      sum[i + 1] += kern[i] + g->xadvance;
      prev = cp;
    }
    for (size_t i = n; i-- > 0;) first[i] = is_glyph[i] ? i : first[i + 1];
  }

  // The right edge of the line made of the text [from, to) less its marks.
  f32 right(size_t from, size_t to) const {
    if (!f) return 0.0f;
    const size_t g = first[from];
    if (g >= to) return 0.0f;
    const i64 run = sum[to] - sum[from] - kern[g] + kern0[g];
    return static_cast<f32>(static_cast<i32>(run)) * k;
  }
};

// The right edge of a line built one character at a time, the marks kept.
struct wrap_pen {
  const font* f;
  f32 k;
  i32 run = 0;
  u32 prev = 0;
  void add(u32 cp) {
    if (!f) return;
    const glyph* g = lookup(*f, cp);
    if (!g) return;
    run += font_kerning(*f, prev, cp) + g->xadvance;
    prev = cp;
  }
  f32 right() const { return f ? static_cast<f32>(run) * k : 0.0f; }
};

bool is_break(u32 c) { return c == 0x20 || c == 0x2043; }

// The line [from, to) less its marks, as UTF-8.
std::string wrap_line(const std::vector<u32>& cps, size_t from, size_t to) {
  std::vector<u32> line;
  line.reserve(to - from);
  for (size_t i = from; i < to; ++i)
    if (cps[i] != 0x2043) line.push_back(cps[i]);
  std::string s;
  codepoints_to_utf8(line, s, false);
  return s;
}

}  // namespace

// Each line takes whole words while they fit; a line whose first word does
// not fit takes as many of its characters as fit (at least one). Every
// word's end is found once (breaks[i]: the first break at or after i) and
// every measure is a difference of sums, so a line costs its own length
// and the words it looks at: the text is wrapped in time linear in its
// length, however long its words.
void text_wrap(const char* text, std::vector<std::string>& lines, bool substitute, f32 width) {
  std::vector<u32> cps;
  utf8_to_codepoints(text, cps);
  if (substitute)
    for (u32& cp : cps) cp = glyph_substitution(cp);
  lines.clear();
  const size_t n = cps.size();
  if (n == 0) return;
  std::vector<size_t> breaks(n + 1, n);
  for (size_t i = n; i-- > 0;) breaks[i] = is_break(cps[i]) ? i : breaks[i + 1];
  std::vector<size_t> marks(n + 1, 0);  // U+2043 before i
  for (size_t i = 0; i < n; ++i) marks[i + 1] = marks[i] + (cps[i] == 0x2043);
  const wrap_measure measure(cps);

  size_t start = 0;
  while (start < n) {
    // The words that fit: the line is [start, end) less its marks.
    size_t kept_end = start, kept_next = start, pos = start, end = start;
    size_t kept = 0;  // characters of the words that fit
    bool over = false;
    for (;;) {
      end = breaks[pos];
      pos = end < n ? end + 1 : n;
      over = measure.right(start, end) > width;
      if (pos >= n || over) break;
      kept_end = end;
      kept = (end - start) - (marks[end] - marks[start]);
      kept_next = pos;
    }
    size_t next = pos;
    if (!over) {
      lines.push_back(wrap_line(cps, start, end));
    } else if (kept != 0) {
      lines.push_back(wrap_line(cps, start, kept_end));
      next = kept_next;
    } else {
      // No whole word fits: as many characters as fit, at least one (the
      // characters as they come, marks too).
      wrap_pen pen{measure.f, measure.k};
      size_t p = start;
      while (p < n) {
        pen.add(cps[p++]);
        if (pen.right() > width) break;
      }
      if (p - start >= 2 && pen.right() > width) --p;
      std::vector<u32> line(cps.begin() + static_cast<std::ptrdiff_t>(start),
                            cps.begin() + static_cast<std::ptrdiff_t>(p));
      std::string s;
      codepoints_to_utf8(line, s, false);
      lines.push_back(std::move(s));
      next = p;
    }
    start = next;
  }
}

// ---- Drawing ----

namespace {

// One glyph run of the text drawn from (x, y) with the given arguments.
void draw_run(ui_widget* target, std::vector<u32>&& text, nk_color colour, i32 align, const f32* clip,
              glyph_callback callback, void* user, f32 x, f32 y) {
  text_draw_args a;
  a.target = target;
  a.text = std::move(text);
  a.colour = colour;
  a.align = align;
  if (clip) {
    a.has_clip = true;
    for (int i = 0; i < 4; ++i) a.clip[i] = clip[i];
  }
  a.callback = callback;
  a.user = user;
  a.x = x;
  a.y = y;
  draw_glyph_run(a);
}

std::vector<u32> codepoints_of(const char* text) {
  std::vector<u32> cps;
  utf8_to_codepoints(text, cps);
  return cps;
}

}  // namespace

void text_draw_utf8(ui_widget* target, const char* text, nk_color colour, i32 align, const f32* clip, f32 x,
                    f32 y) {
  draw_run(target, codepoints_of(text), colour, align, clip, nullptr, nullptr, x, y);
}

void text_draw(ui_widget* target, const std::vector<u32>& cps, nk_color colour, i32 align, const f32* clip,
               f32 x, f32 y) {
  draw_run(target, std::vector<u32>(cps), colour, align, clip, nullptr, nullptr, x, y);
}

void text_draw_utf8_fx(ui_widget* target, const char* text, nk_color colour, const f32* clip,
                       glyph_callback callback, void* user, f32 x, f32 y) {
  draw_run(target, codepoints_of(text), colour, text_align_left, clip, callback, user, x, y);
}

void draw_glyph_run(const text_draw_args& a) {
  if (a.text.empty() || !g_text.current) return;
  if (text_unit_mode < text_units_game || text_unit_mode > text_units_pixels) return;
  const font& f = *g_text.current;
  bucket_push(f.name);

  f32 X, Y, pos_factor, qx, qy;
  f32 clip[4] = {0, 0, 0, 0};
  if (text_unit_mode == text_units_game) {
    f32 gx0, gy0, sx, sy;
    game_rect(gx0, gy0, sx, sy);
    X = gx0 + a.x * sx;
    Y = gy0 + (a.y - 20.0f) * sy;
    for (int i = 0; i < 4; i += 2) {
      clip[i] = gx0 + std::trunc(sx * a.clip[i]);
      clip[i + 1] = gy0 + std::trunc(sy * (a.clip[i + 1] - 20.0f));
    }
    pos_factor = qx = sx;
    qy = sy;
  } else if (text_unit_mode == text_units_mm) {
    const f32 s = dpi() / 25.4f;
    X = a.x * s;
    Y = a.y * s;
    for (int i = 0; i < 4; ++i) clip[i] = std::trunc(a.clip[i] * s);
    pos_factor = s;
    qx = qy = 1.0f;
  } else {
    X = a.x;
    Y = a.y;
    for (int i = 0; i < 4; ++i) clip[i] = std::trunc(a.clip[i]);
    pos_factor = qx = qy = 1.0f;
  }

  if (a.align == text_align_centre || a.align == text_align_right) {
    const text_rect r = text_measure(a.text);
    const f32 w = (r.right - r.left) * pos_factor;
    X -= a.align == text_align_right ? w : w / 2.0f;
  }

  ui_widget* parent = a.target;
  if (a.has_clip) parent = g_text.sink.add_clip(a.target, clip);

  const f32 k = factor(f);
  u32 prev = 0;
  for (u32 cp : a.text) {
    const glyph* g = lookup(f, cp);
    if (!g) continue;
    const i32 kern = font_kerning(f, prev, cp);
    f32 dst[4];
    dst[0] = X + k * qx * static_cast<f32>(kern + g->xoffset);
    dst[1] = Y + k * qy * static_cast<f32>(g->yoffset);
    dst[2] = dst[0] + k * qx * static_cast<f32>(g->width);
    dst[3] = dst[1] + k * qy * static_cast<f32>(g->height);
    const f32 src[4] = {static_cast<f32>(g->left), static_cast<f32>(g->top), static_cast<f32>(g->right),
                        static_cast<f32>(g->bottom)};
    const u32 tex = g->page < f.page_textures.size() ? f.page_textures[g->page] : 0;
    if (!a.callback) {
      g_text.sink.add_image(parent, tex, src, dst, a.colour);
    } else {
      f32 corners[8] = {dst[0], dst[1], dst[2], dst[1], dst[2], dst[3], dst[0], dst[3]};
      a.callback(dst, corners, a.user);
      g_text.sink.add_quad(parent, tex, src, corners, a.colour);
    }
    X += k * qx * static_cast<f32>(kern + g->xadvance);
    prev = cp;
  }
  bucket_pop();
}

// ---- Application hooks ----

f32 text_mm_to_px(f32 mm) { return mm * dpi() / 25.4f; }

void text_set_metrics(const text_metrics* metrics) {
  g_text.metrics = metrics ? *metrics : text_metrics{nullptr, nullptr};
}
void text_set_glyph_sink(const glyph_sink* sink) { g_text.sink = sink ? *sink : text_default_glyph_sink; }
