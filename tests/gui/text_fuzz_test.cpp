// Bounded fuzzing of the text editor and the UTF-8 walkers: random bytes
// (truncated and invalid sequences included) typed, pasted and walked,
// random keys, clicks and drags, undo and redo, over growable and fixed
// buffers. After every step the editor's invariants must hold, the cursor
// must lie within the text, and every undo and redo must bring back the
// text a plain model of the history holds for that point; a walker that
// does not stop would hang the test. The seed is fixed;
// KLVR_FUZZ_SECONDS sets how long each family runs (default 3).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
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

std::string text_of(const nk_text_edit& e) {
  return std::string((const char*)e.string.buffer.memory.ptr, (size_t)e.string.buffer.allocated);
}

// The history as whole texts: at[k] is the text the editor shows when k
// undo records are left, for every point of the present timeline that the
// fuzz has seen. A change of the history the model does not follow (the
// oldest records discarded, the history dropped) forgets the points it
// makes unknown.
struct HistoryModel {
  std::optional<std::string> at[NK_TEXTEDIT_UNDOSTATECOUNT + 1];
  // A record that cannot restore all it removed leaves the history behind
  // the text: after a lossy undo the redo records no longer fit it (until
  // a change drops them), after a lossy redo the older undo records no
  // longer do. From a redo over such a point on the model stops.
  bool redo_behind = false;
  bool blind = false;

  // What the step started from.
  std::string text;
  int undo_point = 0, undo_char_point = 0, redo_point = 0, redo_char_point = 0;
  nk_text_undo_record records[NK_TEXTEDIT_UNDOSTATECOUNT];
  nk_rune glyphs[NK_TEXTEDIT_UNDOCHARCOUNT];
  nk_text_undo_record next_undo{}, next_redo{};

  void forget(int from, int to) {
    for (int k = from; k <= to; ++k) at[k].reset();
  }
  void begin(const nk_text_edit& e) {
    const nk_text_undo_state& u = e.undo;
    text = text_of(e);
    undo_point = u.undo_point;
    undo_char_point = u.undo_char_point;
    redo_point = u.redo_point;
    redo_char_point = u.redo_char_point;
    memcpy(records, u.undo_rec, sizeof records);
    memcpy(glyphs, u.undo_char, sizeof glyphs);
    if (u.undo_point > 0) next_undo = u.undo_rec[u.undo_point - 1];
    if (u.redo_point < NK_TEXTEDIT_UNDOSTATECOUNT) next_redo = u.undo_rec[u.redo_point];
    if (!at[undo_point]) at[undo_point] = text;
  }
  void undone(const nk_text_edit& e) {
    if (blind) return;
    const int k = e.undo.undo_point;
    if (k == undo_point) {
      ASSERT_EQ(text_of(e), text) << "an undo that did not happen changed the text";
      return;
    }
    ASSERT_EQ(k, undo_point - 1);
    if (at[k]) {
      ASSERT_EQ(text_of(e), *at[k]) << "undo to " << k << " records";
    }
    at[k] = text_of(e);
    // A redo record without room for the glyphs the undo removed cannot
    // bring them back.
    const nk_text_undo_record& r = e.undo.undo_rec[e.undo.redo_point];
    if (next_undo.delete_length && r.insert_length != next_undo.delete_length) {
      forget(undo_point, NK_TEXTEDIT_UNDOSTATECOUNT);
      redo_behind = true;
    } else
      at[undo_point] = text;
  }
  void redone(const nk_text_edit& e) {
    if (blind) return;
    const int k = e.undo.undo_point;
    if (redo_behind && k != undo_point) {
      blind = true;
      return;
    }
    if (k == undo_point) {
      ASSERT_EQ(text_of(e), text) << "a redo that did not happen changed the text";
      return;
    }
    ASSERT_EQ(k, undo_point + 1);
    if (at[k]) {
      ASSERT_EQ(text_of(e), *at[k]) << "redo to " << k << " records";
    }
    at[k] = text_of(e);
    // An undo record without room for the glyphs the redo removed is left
    // empty: undoing it leaves the text as it is.
    const nk_text_undo_record& u = e.undo.undo_rec[undo_point];
    if (next_redo.delete_length && u.insert_length != next_redo.delete_length)
      blind = true;
    else
      at[undo_point] = text;
  }
  void edited(const nk_text_edit& e) {
    if (blind) return;
    const nk_text_undo_state& u = e.undo;
    const int k = u.undo_point;
    // The records and glyphs that were there must still be there, in their
    // places; otherwise the oldest were discarded or all dropped.
    const bool kept = k >= undo_point && k < NK_TEXTEDIT_UNDOSTATECOUNT &&
                      u.undo_char_point >= undo_char_point &&
                      memcmp(records, u.undo_rec, (size_t)undo_point * sizeof records[0]) == 0 &&
                      memcmp(glyphs, u.undo_char, (size_t)undo_char_point * sizeof glyphs[0]) == 0;
    const bool same_redo = u.redo_point == redo_point && u.redo_char_point == redo_char_point;
    if (kept && k == undo_point && same_redo) {
      ASSERT_EQ(text_of(e), text) << "a change without a record";
      return;
    }
    redo_behind = false;  // every new record drops the redo records
    if (kept)
      forget(undo_point + 1, NK_TEXTEDIT_UNDOSTATECOUNT);
    else
      forget(0, NK_TEXTEDIT_UNDOSTATECOUNT);
    at[k] = text_of(e);
  }
};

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
    // Half the growable editors only paste, type, undo and redo: the redo
    // glyphs fill the store and the undo that needs room has to discard
    // redo records, while nothing ever runs out of room for good (which
    // would stop the model).
    static const unsigned history_ops[] = {2, 2, 4, 4, 4, 5, 5, 0};
    const bool history_heavy = !use_fixed && rng() % 2;
    HistoryModel model;
    // (Their texts grow fast; a shorter run keeps each step quick.)
    for (int i = 0; i < (history_heavy ? 30 : 200); ++i) {
      const unsigned op = history_heavy ? history_ops[rng() % 8] : rng() % 10;
      // Long pastes fill the glyph store, so that undo and redo have to
      // discard records to make room.
      std::string s = random_bytes(rng, 12);
      if (op == 2 && (history_heavy || rng() % 2))
        while (s.size() < 450) s += random_bytes(rng, 150);
      // Undo and redo come in runs, as a user presses the key again; some
      // runs go back over many changes.
      const int repeats = op == 4 || op == 5 ? 1 + (int)(rng() % (rng() % 4 ? 6 : 40)) : 1;
      for (int r = 0; r < repeats; ++r, ++steps) {
        model.begin(e);
        enum { EDIT, UNDO, REDO } kind = EDIT;
        switch (op) {
          case 0:
          case 1: nk_textedit_text(&e, s.data(), (int)s.size()); break;
          case 2: nk_textedit_paste(&e, s.data(), (int)s.size()); break;
          case 3: {
            const nk_keys key = (nk_keys)(rng() % NK_KEY_MAX);
            if (key == NK_KEY_TEXT_UNDO) kind = UNDO;
            if (key == NK_KEY_TEXT_REDO) kind = REDO;
            nk_textedit_key(&e, key, (int)(rng() % 2), &font, 10.0f);
          } break;
          case 4:
            kind = UNDO;
            nk_textedit_undo(&e);
            break;
          case 5:
            kind = REDO;
            nk_textedit_redo(&e);
            break;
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
        if (!HasFatalFailure()) {
          EXPECT_LE(e.cursor, e.string.len) << "operation " << op;
          if (kind == UNDO) model.undone(e);
          if (kind == REDO) model.redone(e);
          if (kind == EDIT) model.edited(e);
        }
        if (HasFailure()) {
          ADD_FAILURE() << "at step " << steps;
          nk_textedit_free(&e);
          return;
        }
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
