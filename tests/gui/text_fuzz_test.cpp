// Bounded fuzzing of the text editor and the UTF-8 walkers: random bytes
// (truncated and invalid sequences included) typed, pasted and walked,
// random keys, clicks and drags, undo and redo, over growable and fixed
// buffers. After every step the editor's invariants must hold; a walker
// that does not stop would hang the test. The seed is fixed;
// KLVR_FUZZ_SECONDS sets how long each family runs (default 3).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "gui_context.h"

namespace {

double fuzz_seconds() {
  const char* s = std::getenv("KLVR_FUZZ_SECONDS");
  const double v = s ? std::atof(s) : 3.0;
  return v > 0 ? v : 3.0;
}

std::string random_bytes(std::mt19937& rng, int max_len) {
  static const char* pieces[] = {"a",
                                 "b",
                                 " ",
                                 "\n",
                                 "\r",
                                 "\xC3\xA4",
                                 "\xE3\x81\x82",
                                 "\xF0\x9F\x98\x80",
                                 "\xC3",
                                 "\xE3\x81",
                                 "\xF0\x9F",
                                 "\x80",
                                 "\xFF",
                                 "\x7F",
                                 ",",
                                 "\t"};
  std::string s;
  int n = (int)(rng() % (unsigned)(max_len + 1));
  while ((int)s.size() < n) s += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
  return s;
}

void check_invariants(const nk_text_edit& e) {
  const nk_text_undo_state& u = e.undo;
  ASSERT_GE(u.undo_point, 0);
  ASSERT_LE(u.undo_point, u.redo_point);
  ASSERT_LE(u.redo_point, NK_TEXTEDIT_UNDOSTATECOUNT);
  ASSERT_GE(u.undo_char_point, 0);
  ASSERT_LE(u.undo_char_point, u.redo_char_point);
  ASSERT_LE(u.redo_char_point, NK_TEXTEDIT_UNDOCHARCOUNT);
  for (int i = 0; i < u.undo_point; ++i) {
    ASSERT_GE(u.undo_rec[i].insert_length, 0);
    ASSERT_GE(u.undo_rec[i].delete_length, 0);
  }
  const char* text = (const char*)e.string.buffer.memory.ptr;
  int bytes = (int)e.string.buffer.allocated;
  ASSERT_EQ(e.string.len, nk_utf_len(text, bytes));
  ASSERT_GE(e.cursor, 0);
  if (e.string.buffer.type == NK_BUFFER_FIXED) {
    ASSERT_LT((nk_size)bytes, e.string.buffer.memory.size);
  }
}

float glyph_width(nk_handle, float, const char* text, int len) { return 7.0f * (float)nk_utf_len(text, len); }

TEST(TextFuzz, EditorOperations) {
  static nk_user_font font = {{nullptr}, 10.0f, glyph_width, nullptr, {nullptr}};
  std::mt19937 rng(20261215);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(fuzz_seconds());
  long steps = 0;
  while (std::chrono::steady_clock::now() < stop) {
    nk_text_edit e;
    char fixed[48];
    const bool use_fixed = rng() % 2;
    if (use_fixed)
      nk_textedit_init_fixed(&e, fixed, sizeof fixed);
    else
      nk_textedit_init_default(&e);
    e.single_line = (unsigned char)(rng() % 2);
    e.mode = NK_TEXT_EDIT_MODE_INSERT;
    if (rng() % 3 == 0) e.filter = nk_filter_ascii;
    for (int i = 0; i < 200; ++i, ++steps) {
      std::string s = random_bytes(rng, 12);
      switch (rng() % 10) {
        case 0:
        case 1: nk_textedit_text(&e, s.data(), (int)s.size()); break;
        case 2: nk_textedit_paste(&e, s.data(), (int)s.size()); break;
        case 3: nk_textedit_key(&e, (nk_keys)(rng() % NK_KEY_MAX), (int)(rng() % 2), &font, 10.0f); break;
        case 4: nk_textedit_undo(&e); break;
        case 5: nk_textedit_redo(&e); break;
        case 6:
          nk_textedit_click(&e, (float)(rng() % 200) - 20, (float)(rng() % 80) - 10, &font, 10.0f);
          nk_textedit_drag(&e, (float)(rng() % 200) - 20, (float)(rng() % 80) - 10, &font, 10.0f);
          break;
        case 7:
          e.select_start = (int)(rng() % 40) - 2;
          e.select_end = (int)(rng() % 40);
          e.cursor = (int)(rng() % 40);
          nk_textedit_delete_selection(&e);
          break;
        case 8: e.mode = (unsigned char)(rng() % 3); break;
        case 9: {
          nk_text_find find;
          nk_textedit_find_charpos(&find, &e, (int)(rng() % (unsigned)(e.string.len + 1)), e.single_line,
                                   &font, 10.0f);
          nk_textedit_cut(&e);
        } break;
      }
      // A cursor a caller moved past the text is clamped by the next
      // change; the history and the text must always agree.
      check_invariants(e);
      if (HasFatalFailure()) {
        nk_textedit_free(&e);
        return;
      }
    }
    nk_textedit_free(&e);
  }
  EXPECT_GT(steps, 0);
}

TEST(TextFuzz, Utf8Walkers) {
  std::mt19937 rng(7);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(fuzz_seconds());
  const nk_user_font* font = gui_test::fake_font();
  long walks = 0;
  while (std::chrono::steady_clock::now() < stop) {
    std::string s = random_bytes(rng, 24);
    if (rng() % 4 == 0)
      for (char& c : s)
        if (rng() % 5 == 0) c = (char)(rng() & 0xFF);
    const int len = (int)s.size();
    const int glyphs = nk_utf_len(s.data(), len);
    ASSERT_LE(glyphs, len);
    int used = 0, decoded = 0;
    nk_rune u;
    int n;
    while (used < len && (n = nk_utf_decode(s.data() + used, &u, len - used)) > 0) {
      ASSERT_LE(n, len - used);
      used += n;
      ++decoded;
    }
    ASSERT_EQ(decoded, glyphs);
    int glyph_len = 0;
    for (int i = -1; i <= glyphs; ++i) {
      const char* at = nk_utf_at(s.data(), len, i, &u, &glyph_len);
      if (i < 0 || i >= glyphs) {
        ASSERT_EQ(at, nullptr);
      }
      if (at) {
        ASSERT_LE(at + glyph_len, s.data() + len);
      }
    }
    const char* remaining = nullptr;
    int counted = 0;
    struct nk_vec2 size =
        nk_text_calculate_text_bounds(font, s.data(), len, 10.0f, &remaining, nullptr, &counted);
    ASSERT_GE(size.x, 0.0f);
    if (remaining) {
      ASSERT_LE(remaining, s.data() + len);
    }
    nk_str str;
    nk_str_init_default(&str);
    nk_str_append_text_char(&str, s.data(), len);
    ASSERT_EQ(str.len, glyphs);
    nk_str_free(&str);
    ++walks;
  }
  EXPECT_GT(walks, 0);
}

}  // namespace
