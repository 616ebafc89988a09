// Text editor: editing scripts run forward, then undone back to the start
// and redone; the history limits; fixed buffers; navigation keys over a
// multi-line text; locating points; nk_dtoa.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gui_context.h"

namespace {

// Every glyph is 10 units wide, whatever its bytes; the font is 10 high.
float glyph_width(nk_handle, float, const char* text, int len) {
  return 10.0f * (float)nk_utf_len(text, len);
}
const nk_user_font* glyph_font() {
  static nk_user_font f = {{nullptr}, 10.0f, glyph_width, nullptr, {nullptr}};
  return &f;
}

struct Editor {
  nk_text_edit e;
  explicit Editor(const char* text = "", int single_line = 0) {
    nk_textedit_init_default(&e);
    e.single_line = (unsigned char)single_line;
    e.mode = NK_TEXT_EDIT_MODE_INSERT;
    nk_str_append_str_char(&e.string, text);
  }
  ~Editor() { nk_textedit_free(&e); }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;
  std::string text() const {
    return std::string((const char*)e.string.buffer.memory.ptr, (size_t)e.string.buffer.allocated);
  }
  void select(int a, int b) {
    e.select_start = a;
    e.select_end = b;
    e.cursor = b;
  }
  void key(nk_keys k, int shift = 0) { nk_textedit_key(&e, k, shift, glyph_font(), 10.0f); }
};

enum Op { TYPE, PASTE, KEY, SELECT, CURSOR, REPLACE_MODE };
struct Step {
  Op op;
  const char* text;
  int a, b;
};

void apply(Editor& ed, const Step& s) {
  switch (s.op) {
    case TYPE: nk_textedit_text(&ed.e, s.text, (int)strlen(s.text)); break;
    case PASTE: nk_textedit_paste(&ed.e, s.text, (int)strlen(s.text)); break;
    case KEY: ed.key((nk_keys)s.a, s.b); break;
    case SELECT: ed.select(s.a, s.b); break;
    case CURSOR: ed.select(s.a, s.a); break;
    case REPLACE_MODE: ed.e.mode = (unsigned char)s.a; break;
  }
}

TEST(TextEditor, ScriptUndoneToTheStartAndRedone) {
  const std::vector<Step> script = {
      {TYPE, "hello", 0, 0},
      {SELECT, nullptr, 1, 3},
      {TYPE, "X", 0, 0},  // replaces "el"
      {KEY, nullptr, NK_KEY_BACKSPACE, 0},
      {PASTE, "\xC3\xA4\xE3\x81\x82", 0, 0},  // two glyphs of 2 and 3 bytes
      {CURSOR, nullptr, 0, 0},
      {KEY, nullptr, NK_KEY_DEL, 0},
      {REPLACE_MODE, nullptr, NK_TEXT_EDIT_MODE_REPLACE, 0},
      {TYPE, "Z", 0, 0},  // overwrites one glyph
      {REPLACE_MODE, nullptr, NK_TEXT_EDIT_MODE_INSERT, 0},
      {SELECT, nullptr, 0, 3},
      {KEY, nullptr, NK_KEY_DEL, 0},
  };
  Editor ed;
  std::vector<std::string> seen = {ed.text()};
  for (const Step& s : script) {
    apply(ed, s);
    if (ed.text() != seen.back()) seen.push_back(ed.text());
  }
  ASSERT_EQ(seen.back(), "o");
  // Each glyph typed is one record, so undo walks back through every
  // intermediate text; the texts seen after whole steps must all come by.
  std::vector<std::string> undone = {ed.text()};
  for (int i = 0; i < 200 && ed.e.undo.undo_point > 0; ++i) {
    nk_textedit_undo(&ed.e);
    undone.push_back(ed.text());
  }
  EXPECT_EQ(ed.text(), "");
  for (const std::string& t : seen)
    EXPECT_NE(std::find(undone.begin(), undone.end(), t), undone.end()) << "missing on the way back: " << t;
  while (ed.e.undo.redo_point < NK_TEXTEDIT_UNDOSTATECOUNT) nk_textedit_redo(&ed.e);
  EXPECT_EQ(ed.text(), "o");
}

TEST(TextEditor, Changes) {
  struct {
    const char* what;
    const char* start;
    int sel_a, sel_b;
    std::vector<Step> steps;
    const char* after;
    int cursor;
    const char* after_one_undo;
  } cases[] = {
      {"typing inserts at the cursor", "ac", 1, 1, {{TYPE, "b", 0, 0}}, "abc", 2, "ac"},
      {"typing replaces the selection", "abcd", 1, 3, {{TYPE, "x", 0, 0}}, "axd", 2, "ad"},
      {"delete character 127 is skipped", "ab", 2, 2, {{TYPE, "\x7F", 0, 0}}, "ab", 2, "ab"},
      {"multi-byte paste puts the cursor after it",
       "ab",
       1,
       1,
       {{PASTE, "\xE3\x81\x82\xC3\xA4", 0, 0}},
       "a\xE3\x81\x82\xC3\xA4"
       "b",
       3,
       "ab"},
      {"a cut-off sequence at the end of a paste stays out",
       "",
       0,
       0,
       {{PASTE, "x\xE3\x81", 0, 0}},
       "x",
       1,
       ""},
      {"replace mode overwrites one glyph",
       "abc",
       0,
       0,
       {{REPLACE_MODE, nullptr, NK_TEXT_EDIT_MODE_REPLACE, 0}, {TYPE, "Z", 0, 0}},
       "Zbc",
       1,
       "abc"},
      {"replace mode at the end appends",
       "ab",
       2,
       2,
       {{REPLACE_MODE, nullptr, NK_TEXT_EDIT_MODE_REPLACE, 0}, {TYPE, "c", 0, 0}},
       "abc",
       3,
       "ab"},
      {"backspace before the cursor", "abc", 2, 2, {{KEY, nullptr, NK_KEY_BACKSPACE, 0}}, "ac", 1, "abc"},
      {"delete at the cursor", "abc", 0, 0, {{KEY, nullptr, NK_KEY_DEL, 0}}, "bc", 0, "abc"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed(c.start);
    ed.select(c.sel_a, c.sel_b);
    for (const Step& s : c.steps) apply(ed, s);
    EXPECT_EQ(ed.text(), c.after);
    EXPECT_EQ(ed.e.cursor, c.cursor);
    nk_textedit_undo(&ed.e);
    EXPECT_EQ(ed.text(), c.after_one_undo);
  }
  Editor cut("abcd");
  cut.select(3, 1);
  EXPECT_EQ(nk_textedit_cut(&cut.e), 1);
  EXPECT_EQ(cut.text(), "ad");
  EXPECT_EQ(nk_textedit_cut(&cut.e), 0);  // no selection left
}

TEST(TextEditor, EmptyPasteDeletesTheSelection) {
  for (const char* text : {"", (const char*)nullptr}) {
    Editor ed("abcd");
    ed.select(0, 2);
    EXPECT_EQ(nk_textedit_paste(&ed.e, text, 0), 0);
    EXPECT_EQ(ed.text(), "cd");
    EXPECT_EQ(ed.e.cursor, 0);
    EXPECT_EQ(ed.e.select_start, ed.e.select_end);
    nk_textedit_undo(&ed.e);  // the deletion is undoable
    EXPECT_EQ(ed.text(), "abcd");
  }
  Editor none("abcd");  // without a selection nothing changes
  none.select(1, 1);
  EXPECT_EQ(nk_textedit_paste(&none.e, "", 0), 0);
  EXPECT_EQ(none.text(), "abcd");
  EXPECT_EQ(none.e.undo.undo_point, 0);
}

// Typed and pasted bytes go in as given, an invalid glyph too; only a
// glyph that would join the text beside it (a sequence cut short, a lone
// continuation byte) goes in as U+FFFD. Undo gives the bytes back, redo
// brings them again.
TEST(TextEditor, BytesGoInAsGiven) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct {
    const char* what;
    const char* start;
    int cursor;
    Op op;
    std::string input;
    std::string after;
    int cursor_after;
  } rows[] = {
      {"a pasted invalid byte", "", 0, PASTE,
       "a\xFF"
       "b",
       "a\xFF"
       "b",
       3},
      {"a typed invalid byte", "ab", 1, TYPE, "\xFE",
       "a\xFE"
       "b",
       2},
      {"a pasted surrogate, one glyph", "ab", 2, PASTE, "\xED\xA0\x80", "ab\xED\xA0\x80", 3},
      {"a typed overlong sequence, one glyph", "ab", 0, TYPE, "\xC0\x80",
       "\xC0\x80"
       "ab",
       1},
      {"a pasted lone continuation byte", "ab", 1, PASTE, "x\x80y", "ax" + fffd + "yb", 4},
      {"a pasted sequence cut short", "ab", 2, PASTE, "\xE3\x81z", "ab" + fffd + "z", 4},
      {"a sequence cut short as long as its U+FFFD, at the end", "ab", 2, PASTE, "\xF0\x9F\x80\xF0\x9F",
       "ab" + fffd, 3},
      {"a typed lead byte alone", "ab", 1, TYPE,
       "\xC3"
       "c",
       "a" + fffd + "cb", 3},
      {"a typed lone continuation byte", "ab", 2, TYPE, "\x80", "ab" + fffd, 3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Editor ed(r.start);
    ed.select(r.cursor, r.cursor);
    if (r.op == PASTE)
      EXPECT_EQ(nk_textedit_paste(&ed.e, r.input.data(), (int)r.input.size()), 1);
    else
      nk_textedit_text(&ed.e, r.input.data(), (int)r.input.size());
    EXPECT_EQ(ed.text(), r.after);
    EXPECT_EQ(ed.e.cursor, r.cursor_after);
    EXPECT_EQ(ed.e.string.len, nk_utf_len(ed.text().data(), (int)ed.text().size()));
    // Typed glyphs undo one by one.
    while (ed.e.undo.undo_point > 0) nk_textedit_undo(&ed.e);
    EXPECT_EQ(ed.text(), r.start);
    while (ed.e.undo.redo_point < NK_TEXTEDIT_UNDOSTATECOUNT) nk_textedit_redo(&ed.e);
    EXPECT_EQ(ed.text(), r.after);
    // A deletion of what went in is undone with the same bytes.
    ed.select(0, ed.e.string.len);
    nk_textedit_cut(&ed.e);
    EXPECT_EQ(ed.text(), "");
    nk_textedit_undo(&ed.e);
    EXPECT_EQ(ed.text(), r.after);
  }

  // Four invalid bytes take four bytes of a fixed buffer, not twelve.
  char memory[5];
  nk_text_edit fixed;
  nk_textedit_init_fixed(&fixed, memory, sizeof memory);
  fixed.mode = NK_TEXT_EDIT_MODE_INSERT;
  EXPECT_EQ(nk_textedit_paste(&fixed, "\xFF\xFE\xFF\xFE", 4), 1);
  EXPECT_EQ(std::string(memory, (size_t)fixed.string.buffer.allocated), "\xFF\xFE\xFF\xFE");
  EXPECT_EQ(fixed.string.len, 4);
}

// A paste goes in as one insertion of its bytes, however many glyphs it
// holds: the string's buffer makes one allocation for it.
TEST(TextEditor, PasteIsOneInsertion) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += i % 3 == 0 ? "x" : i % 3 == 1 ? "\xC3\xA4" : "\xE3\x81\x82";
  for (int at : {0, 1, 2}) {
    SCOPED_TRACE(at);
    Editor ed("ab");
    ed.select(at, at);
    const nk_size calls = ed.e.string.buffer.calls;
    EXPECT_EQ(nk_textedit_paste(&ed.e, text.data(), (int)text.size()), 1);
    EXPECT_EQ(ed.e.string.buffer.calls, calls + 1);
    EXPECT_EQ(ed.text(), std::string("ab").insert((size_t)at, text));
    EXPECT_EQ(ed.e.cursor, at + 300);
    EXPECT_EQ(ed.e.string.len, 302);
  }
}

TEST(TextEditor, ViewModeAndSingleLine) {
  Editor view("ab");
  view.e.mode = NK_TEXT_EDIT_MODE_VIEW;
  view.select(0, 1);
  nk_textedit_text(&view.e, "x", 1);
  EXPECT_EQ(nk_textedit_paste(&view.e, "y", 1), 0);
  EXPECT_EQ(nk_textedit_cut(&view.e), 0);
  view.key(NK_KEY_DEL);
  view.key(NK_KEY_BACKSPACE);
  EXPECT_EQ(view.text(), "ab");

  Editor one("", 1);
  nk_textedit_text(&one.e, "a\nb", 3);
  EXPECT_EQ(one.text(), "ab");
  EXPECT_EQ(nk_textedit_paste(&one.e, "\n", 1), 1);
  EXPECT_EQ(one.text(), "ab\n");
}

TEST(TextEditor, FixedBufferRefusesWhatDoesNotFit) {
  char memory[5];
  nk_text_edit e;
  nk_textedit_init_fixed(&e, memory, sizeof memory);
  e.mode = NK_TEXT_EDIT_MODE_INSERT;
  nk_textedit_text(&e, "abcd", 4);
  ASSERT_EQ(std::string(memory, (size_t)e.string.buffer.allocated), "abcd");
  short records = e.undo.undo_point;
  nk_textedit_text(&e, "e", 1);  // four bytes held: no room for a fifth
  EXPECT_EQ(e.string.buffer.allocated, 4u);
  EXPECT_EQ(e.cursor, 4);
  EXPECT_EQ(e.undo.undo_point, records);
  EXPECT_EQ(nk_textedit_paste(&e, "e", 1), 0);

  // Replace mode: a two-byte glyph over a one-byte one needs a byte more;
  // nothing is deleted when it cannot go in.
  e.mode = NK_TEXT_EDIT_MODE_REPLACE;
  e.cursor = 0;
  nk_textedit_text(&e, "\xC3\xA4", 2);
  EXPECT_EQ(std::string(memory, (size_t)e.string.buffer.allocated), "abcd");
  EXPECT_EQ(e.cursor, 0);
  EXPECT_EQ(e.undo.undo_point, records);
  nk_textedit_text(&e, "x", 1);
  EXPECT_EQ(std::string(memory, (size_t)e.string.buffer.allocated), "xbcd");
  nk_textedit_undo(&e);
  EXPECT_EQ(std::string(memory, (size_t)e.string.buffer.allocated), "abcd");
}

TEST(TextEditorHistory, NinetyNineRecordsAtMost) {
  Editor ed;
  for (int i = 0; i < 100; ++i) nk_textedit_text(&ed.e, "a", 1);
  EXPECT_EQ(ed.e.undo.undo_point, NK_TEXTEDIT_UNDOSTATECOUNT);
  int undone = 0;
  while (ed.e.undo.undo_point > 0) {
    nk_textedit_undo(&ed.e);
    ++undone;
  }
  EXPECT_EQ(undone, 99);
  EXPECT_EQ(ed.text(), "a");  // the oldest change was discarded
}

TEST(TextEditorHistory, FullHistoryUndoAndRedoRoundTrip) {
  // With 99 records and no redo, the undo record and the redo slot are the
  // same entry; every step must still come back whole.
  Editor ed;
  std::string expect;
  for (int i = 0; i < 99; ++i) {
    char c = (char)('a' + i % 26);
    nk_textedit_text(&ed.e, &c, 1);
    expect += c;
  }
  ASSERT_EQ(ed.e.undo.undo_point, 99);
  for (int i = 0; i < 99; ++i) nk_textedit_undo(&ed.e);
  EXPECT_EQ(ed.text(), "");
  ASSERT_EQ(ed.e.undo.redo_point, 0);
  for (int i = 0; i < 99; ++i) nk_textedit_redo(&ed.e);
  EXPECT_EQ(ed.text(), expect);
  EXPECT_EQ(ed.e.cursor, 99);
  for (int i = 0; i < 99; ++i) nk_textedit_undo(&ed.e);
  EXPECT_EQ(ed.text(), "");
}

TEST(TextEditorHistory, UndoAndRedoRepeatedAThousandTimes) {
  // Each change is undone and redone a thousand times; the text must be
  // the one before the change after every undo and the changed one after
  // every redo (the glyph store must not run out).
  const std::string five_hundred(500, 'p');
  struct {
    const char* what;
    const char* start;
    int sel_a, sel_b;
    std::vector<Step> change;
    std::string after;
  } cases[] = {
      {"500 glyphs pasted", "", 0, 0, {{PASTE, five_hundred.c_str(), 0, 0}}, five_hundred},
      {"one glyph typed", "ab", 1, 1, {{TYPE, "x", 0, 0}}, "axb"},
      {"a selection deleted", "abcdef", 1, 5, {{KEY, nullptr, NK_KEY_DEL, 0}}, "af"},
      {"a glyph replaced", "abc", 1, 1,
       {{REPLACE_MODE, nullptr, NK_TEXT_EDIT_MODE_REPLACE, 0}, {TYPE, "\xC3\xA4", 0, 0}}, "a\xC3\xA4" "c"},
      {"a selection pasted over", "abcdef", 2, 4, {{PASTE, "XYZ", 0, 0}}, "abXYZef"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed(c.start);
    ed.select(c.sel_a, c.sel_b);
    for (const Step& s : c.change) apply(ed, s);
    ASSERT_EQ(ed.text(), c.after);
    const int records = ed.e.undo.undo_point;
    ASSERT_GT(records, 0);
    for (int cycle = 0; cycle < 1000; ++cycle) {
      for (int i = 0; i < records; ++i) nk_textedit_undo(&ed.e);
      ASSERT_EQ(ed.text(), c.start) << "after undo in cycle " << cycle;
      for (int i = 0; i < records; ++i) nk_textedit_redo(&ed.e);
      ASSERT_EQ(ed.text(), c.after) << "after redo in cycle " << cycle;
    }
    EXPECT_EQ(ed.e.undo.undo_point, records);
  }
}

TEST(TextEditorHistory, RedoAfterAnUndoThatDiscardedRedoRecords) {
  // Four pastes of 300 glyphs between X and Y, all undone: the fourth undo
  // needs the room of the oldest redo record ("d"), which is dropped. The
  // three redo records left must each restore their own run.
  Editor ed("XY");
  ed.select(1, 1);
  const std::string runs[] = {std::string(300, 'a'), std::string(300, 'b'), std::string(300, 'c'),
                              std::string(300, 'd')};
  for (const std::string& r : runs) nk_textedit_paste(&ed.e, r.c_str(), (int)r.size());
  ASSERT_EQ(ed.text(), "X" + runs[0] + runs[1] + runs[2] + runs[3] + "Y");
  for (int i = 0; i < 4; ++i) nk_textedit_undo(&ed.e);
  ASSERT_EQ(ed.text(), "XY");
  std::string expect = "X";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    nk_textedit_redo(&ed.e);
    expect += runs[i];
    EXPECT_EQ(ed.text(), expect + "Y");
    EXPECT_EQ(ed.e.cursor, 1 + 300 * (i + 1));
  }
  EXPECT_EQ(ed.e.undo.redo_point, NK_TEXTEDIT_UNDOSTATECOUNT);
  nk_textedit_redo(&ed.e);  // nothing left to redo
  EXPECT_EQ(ed.text(), expect + "Y");
  for (int i = 0; i < 3; ++i) nk_textedit_undo(&ed.e);
  EXPECT_EQ(ed.text(), "XY");
}

TEST(TextEditorHistory, UndoAndRedoKeepTheCursorInTheText) {
  // After a step that could not keep all its glyphs the history no longer
  // fits the text, and a record may lie past its end (the fuzz meets this
  // through the full glyph store). Here such records are made by hand:
  // "xy" to be inserted at glyph 5 of "ab".
  for (bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    Editor ed("ab");
    nk_text_undo_state& u = ed.e.undo;
    if (redo) {
      u.undo_rec[98] = {5, 2, 0, 997};
      u.redo_point = 98;
      u.redo_char_point = 997;
      u.undo_char[997] = 'x';
      u.undo_char[998] = 'y';
      nk_textedit_redo(&ed.e);
    } else {
      u.undo_rec[0] = {5, 2, 0, 0};
      u.undo_point = 1;
      u.undo_char_point = 2;
      u.undo_char[0] = 'x';
      u.undo_char[1] = 'y';
      nk_textedit_undo(&ed.e);
    }
    EXPECT_EQ(ed.text(), "abxy") << "glyphs for past the end go at the end";
    EXPECT_EQ(ed.e.cursor, 4) << "at the end, not at glyph 7";
  }
}

TEST(TextEditorHistory, LongChanges) {
  // Deleting 1000 glyphs cannot be recorded: the history goes, the text too.
  Editor del(std::string(1000, 'x').c_str());
  nk_textedit_text(&del.e, "", 0);
  del.select(0, 1000);
  nk_textedit_delete_selection(&del.e);
  EXPECT_EQ(del.text(), "");
  EXPECT_EQ(del.e.undo.undo_point, 0);

  // A paste of 40000 glyphs: its record length does not fit 16 bits, so it
  // is not recorded (no negative length comes back through undo).
  Editor big;
  nk_textedit_text(&big.e, "q", 1);
  std::string lots(40000, 'a');
  EXPECT_EQ(nk_textedit_paste(&big.e, lots.c_str(), (int)lots.size()), 1);
  EXPECT_EQ(big.e.undo.undo_point, 0);
  nk_textedit_undo(&big.e);
  EXPECT_EQ(big.text().size(), 40001u);

  // Positions past 32767 survive undo and redo unchanged.
  nk_textedit_text(&big.e, "b", 1);
  nk_textedit_undo(&big.e);
  EXPECT_EQ(big.e.cursor, 40001);
  nk_textedit_redo(&big.e);
  EXPECT_EQ(big.e.cursor, 40002);
  EXPECT_EQ(big.text().back(), 'b');
}

TEST(TextEditorHistory, CreateUndoLimits) {
  nk_text_undo_state s;
  memset(&s, 0, sizeof s);
  s.redo_point = NK_TEXTEDIT_UNDOSTATECOUNT;
  s.redo_char_point = NK_TEXTEDIT_UNDOCHARCOUNT;
  EXPECT_NE(nk_textedit_createundo(&s, 0, 999, 0), nullptr);
  EXPECT_EQ(s.undo_char_point, 999);
  // The next record with glyphs pushes the first one out.
  EXPECT_NE(nk_textedit_createundo(&s, 0, 1, 0), nullptr);
  EXPECT_EQ(s.undo_point, 1);
  EXPECT_EQ(s.undo_char_point, 1);
  EXPECT_EQ(nk_textedit_createundo(&s, 0, 0, 5), nullptr);  // no glyphs to keep
  EXPECT_EQ(s.undo_point, 2);
  EXPECT_EQ(nk_textedit_createundo(&s, 0, 1000, 0), nullptr);
  EXPECT_EQ(s.undo_point, 0);
  EXPECT_EQ(s.undo_char_point, 0);
}

TEST(TextEditorHistory, PositionsAndLengthsAtTheIntLimits) {
  // nk_textedit_delete on "abc": where and len at 0, -1, INT_MAX and
  // INT_MIN; a length past the end deletes what remains. Then each undone.
  // The cursor starts at 0; an undo puts it after what it brought back.
  struct {
    const char* what;
    int where, len;
    const char* want;
    int cursor_after_undo;
  } rows[] = {
      {"where 0", 0, 1, "bc", 1},
      {"where -1", -1, 1, "abc", 0},
      {"where INT_MAX", INT_MAX, 1, "abc", 0},
      {"where INT_MIN", INT_MIN, 1, "abc", 0},
      {"len 0", 1, 0, "abc", 0},
      {"len -1", 1, -1, "abc", 0},
      {"len INT_MAX: what remains", 1, INT_MAX, "a", 3},
      {"len INT_MIN", 1, INT_MIN, "abc", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Editor ed("abc");
    nk_textedit_delete(&ed.e, r.where, r.len);
    EXPECT_EQ(ed.text(), r.want);
    nk_textedit_undo(&ed.e);
    EXPECT_EQ(ed.text(), "abc");
    EXPECT_EQ(ed.e.cursor, r.cursor_after_undo);
  }
  // A record the caller made (X and Y put in for one glyph deleted) at the
  // largest positions: undo and redo keep every position an int and the
  // cursor in the text. Past the end there is no glyph for the undo to
  // delete, so the redo brings none back; nor does the redo find glyphs
  // there to delete and keep for the next undo, which changes nothing.
  struct {
    int where;
    const char *undone, *redone, *undone_again;
    int undo_cursor, redo_cursor;
  } records[] = {
      {INT_MAX, "abcXY", "abcXY", "abcXY", 5, 5},
      {INT_MAX - 1, "abcXY", "abcXY", "abcXY", 5, 5},
      {0, "XYbc", "abc", "XYbc", 2, 1},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.where);
    Editor ed("abc");
    nk_rune* store = nk_textedit_createundo(&ed.e.undo, r.where, 2, 1);
    ASSERT_NE(store, nullptr);
    store[0] = 'X';
    store[1] = 'Y';
    nk_textedit_undo(&ed.e);
    EXPECT_EQ(ed.text(), r.undone);
    EXPECT_EQ(ed.e.cursor, r.undo_cursor);
    nk_textedit_redo(&ed.e);
    EXPECT_EQ(ed.text(), r.redone);
    EXPECT_EQ(ed.e.cursor, r.redo_cursor);
    nk_textedit_undo(&ed.e);
    EXPECT_EQ(ed.text(), r.undone_again);
    EXPECT_LE(ed.e.cursor, ed.e.string.len);
  }
}

/* Navigation */

TEST(TextNavigation, KeysOverMultiLineText) {
  // Rows: "ab\n" (0-2), "cdef\n" (3-7), "g" (8).
  const char* text = "ab\ncdef\ng";
  struct {
    const char* what;
    int cursor, sel_a, sel_b;
    nk_keys key;
    int shift;
    int want_cursor, want_a, want_b;
  } cases[] = {
      {"left", 4, 4, 4, NK_KEY_LEFT, 0, 3, 4, 4},
      {"left with a selection goes to its start", 6, 6, 4, NK_KEY_LEFT, 0, 4, 4, 4},
      {"shift left grows the selection", 5, 5, 5, NK_KEY_LEFT, 1, 4, 5, 4},
      {"right at the end stays", 9, 9, 9, NK_KEY_RIGHT, 0, 9, 9, 9},
      {"shift right", 0, 0, 0, NK_KEY_RIGHT, 1, 1, 0, 1},
      {"up keeps the column", 5, 5, 5, NK_KEY_UP, 0, 2, 5, 5},
      {"up on the first row does nothing", 1, 1, 1, NK_KEY_UP, 0, 1, 1, 1},
      {"down to a shorter row", 6, 6, 6, NK_KEY_DOWN, 0, 9, 6, 6},
      {"down from the first row", 1, 1, 1, NK_KEY_DOWN, 0, 4, 1, 1},
      {"shift down selects", 1, 1, 1, NK_KEY_DOWN, 1, 4, 1, 4},
      {"line start", 6, 6, 6, NK_KEY_TEXT_LINE_START, 0, 3, 6, 6},
      {"line end stops before the line feed", 4, 4, 4, NK_KEY_TEXT_LINE_END, 0, 7, 4, 4},
      {"line end on the last row", 8, 8, 8, NK_KEY_TEXT_LINE_END, 0, 9, 8, 8},
      {"shift line end selects", 4, 4, 4, NK_KEY_TEXT_LINE_END, 1, 7, 4, 7},
      {"text start", 6, 6, 6, NK_KEY_TEXT_START, 0, 0, 0, 0},
      {"text end", 2, 1, 2, NK_KEY_TEXT_END, 0, 9, 0, 0},
      {"shift text end", 2, 2, 2, NK_KEY_TEXT_END, 1, 9, 2, 9},
      {"select all", 2, 2, 2, NK_KEY_TEXT_SELECT_ALL, 0, 2, 0, 9},
      {"keys without a meaning", 5, 5, 5, NK_KEY_SCROLL_DOWN, 0, 5, 5, 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed(text);
    ed.e.cursor = c.cursor;
    ed.e.select_start = c.sel_a;
    ed.e.select_end = c.sel_b;
    ed.key(c.key, c.shift);
    EXPECT_EQ(ed.e.cursor, c.want_cursor);
    EXPECT_EQ(ed.e.select_start, c.want_a);
    EXPECT_EQ(ed.e.select_end, c.want_b);
  }
}

TEST(TextNavigation, SingleLineUpAndDownMoveSideways) {
  Editor ed("abc", 1);
  ed.e.cursor = 1;
  ed.key(NK_KEY_UP);
  EXPECT_EQ(ed.e.cursor, 0);
  ed.key(NK_KEY_DOWN);
  ed.key(NK_KEY_DOWN);
  EXPECT_EQ(ed.e.cursor, 2);
}

TEST(TextNavigation, MovesFromASelectionLeftPastTheEndStayInTheText) {
  // "abcdef" typed glyph by glyph, a selection near its end, three glyphs
  // undone: the selection is left past the end of "abc"; a move to its
  // start, or a shift move that makes its ends meet, must not put the
  // cursor there.
  struct {
    const char* what;
    nk_keys key;
    int shift, single_line;
    int select_start, select_end;
  } cases[] = {
      {"left", NK_KEY_LEFT, 0, 0, 4, 6},
      {"word left", NK_KEY_TEXT_WORD_LEFT, 0, 0, 4, 6},
      {"up in a single-line editor", NK_KEY_UP, 0, 1, 4, 6},
      {"shift right onto the other end", NK_KEY_RIGHT, 1, 0, 6, 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed("", c.single_line);
    nk_textedit_text(&ed.e, "abcdef", 6);
    ed.select(c.select_start, c.select_end);
    for (int i = 0; i < 3; ++i) nk_textedit_undo(&ed.e);
    ASSERT_EQ(ed.text(), "abc");
    ed.key(c.key, c.shift);
    EXPECT_EQ(ed.e.cursor, 3);
    EXPECT_EQ(ed.e.select_start, ed.e.select_end);
  }
}

TEST(TextNavigation, WordsAndModes) {
  Editor ed("ab cd");
  ed.e.cursor = 4;
  ed.key(NK_KEY_TEXT_WORD_LEFT);
  EXPECT_EQ(ed.e.cursor, 2);
  ed.key(NK_KEY_TEXT_WORD_RIGHT);
  EXPECT_EQ(ed.e.cursor, 5);
  ed.e.cursor = 0;
  ed.key(NK_KEY_TEXT_WORD_RIGHT, 1);
  EXPECT_EQ(ed.e.select_start, 0);
  EXPECT_EQ(ed.e.select_end, 2);

  struct {
    unsigned char from;
    nk_keys key;
    unsigned char to;
  } modes[] = {
      {NK_TEXT_EDIT_MODE_VIEW, NK_KEY_TEXT_INSERT_MODE, NK_TEXT_EDIT_MODE_INSERT},
      {NK_TEXT_EDIT_MODE_REPLACE, NK_KEY_TEXT_INSERT_MODE, NK_TEXT_EDIT_MODE_REPLACE},
      {NK_TEXT_EDIT_MODE_VIEW, NK_KEY_TEXT_REPLACE_MODE, NK_TEXT_EDIT_MODE_REPLACE},
      {NK_TEXT_EDIT_MODE_INSERT, NK_KEY_TEXT_RESET_MODE, NK_TEXT_EDIT_MODE_VIEW},
      {NK_TEXT_EDIT_MODE_REPLACE, NK_KEY_TEXT_RESET_MODE, NK_TEXT_EDIT_MODE_VIEW},
  };
  for (auto& m : modes) {
    ed.e.mode = m.from;
    ed.key(m.key);
    EXPECT_EQ(ed.e.mode, m.to);
  }
}

TEST(TextNavigation, DownKeepsThePreferredColumn) {
  // Rows "abcd", "x", "abcd": from column 3 down twice lands on column 3.
  Editor ed("abcd\nx\nabcd");
  ed.e.cursor = 3;
  ed.key(NK_KEY_DOWN);
  EXPECT_EQ(ed.e.cursor, 6);  // end of the short row, before its line feed
  EXPECT_TRUE(ed.e.has_preferred_x);
  ed.key(NK_KEY_DOWN);
  EXPECT_EQ(ed.e.cursor, 10);
  ed.key(NK_KEY_LEFT);  // a horizontal move forgets the column
  EXPECT_FALSE(ed.e.has_preferred_x);
}

TEST(TextNavigation, LocateAndClick) {
  Editor ed("ab\ncd");
  struct {
    float x, y;
    int glyph;
  } points[] = {
      {-5, 5, 0},   // left of the first row
      {14, 5, 1},   // left half of b
      {15, 5, 2},   // right half of b
      {90, 5, 2},   // right of a row ending in a line feed: the line feed
      {4, 15, 3},   // left half of c, second row
      {90, 15, 5},  // right of the last row
      {5, 99, 5},   // below the last row
  };
  for (auto& p : points) {
    SCOPED_TRACE(p.x);
    EXPECT_EQ(nk_textedit_locate_coord(&ed.e, p.x, p.y, glyph_font(), 10.0f), p.glyph);
  }
  nk_textedit_click(&ed.e, 15, 15, glyph_font(), 10.0f);
  EXPECT_EQ(ed.e.cursor, 5);
  nk_textedit_drag(&ed.e, 0, 5, glyph_font(), 10.0f);
  EXPECT_EQ(ed.e.select_start, 5);
  EXPECT_EQ(ed.e.select_end, 0);
  EXPECT_EQ(ed.e.cursor, 0);
}

TEST(TextNavigation, RowBounds) {
  const nk_user_font* f = glyph_font();
  const char* remaining = nullptr;
  struct nk_vec2 offset;
  int glyphs = -1;
  struct nk_vec2 size = nk_text_calculate_text_bounds(f, "ab\ncd", 5, 12.0f, &remaining, &offset, &glyphs);
  EXPECT_EQ(size.x, 20.0f);
  EXPECT_EQ(size.y, 12.0f);
  EXPECT_EQ(glyphs, 3);  // the closing line feed counts
  EXPECT_EQ(*remaining, '\n');
  size = nk_text_calculate_text_bounds(f, "a\rb", 3, 12.0f, nullptr, nullptr, &glyphs);
  EXPECT_EQ(size.x, 20.0f);  // the carriage return adds no width
  EXPECT_EQ(glyphs, 3);
  size = nk_text_calculate_text_bounds(nullptr, "a", 1, 12.0f, nullptr, nullptr, nullptr);
  EXPECT_EQ(size.x, 0.0f);
  EXPECT_EQ(size.y, 12.0f);
}

TEST(NumberText, Dtoa) {
  struct {
    double n;
    const char* text;
  } cases[] = {
      {0.0, "0"},     {3.0, "3"},      {0.5, "0.5"},    {-2.5, "-2.5"},
      {123.0, "123"}, {1e15, "1e+15"}, {-1e9, "-1e+9"}, {12345678901.0, "12345678901"},
      // Exact digits, not a walk by inexact powers of ten (0.2499..., 0.2999...).
      {0.25, "0.25"}, {0.3, "0.3"}, {-0.1, "-0.1"}, {123.456, "123.456"}, {1.5e15, "1.5e+15"},
      {-2.5e9, "-2.5e+9"}, {0.003, "0.003"}, {1e-20, "0"},
  };
  for (auto& c : cases) {
    char buf[NK_MAX_NUMBER_BUFFER];
    EXPECT_STREQ(nk_dtoa(buf, c.n), c.text) << c.n;
  }
  EXPECT_EQ(nk_dtoa(nullptr, 1.0), nullptr);
  char buf[NK_MAX_NUMBER_BUFFER];
  nk_dtoa(buf, 1.0 / 3.0);  // never runs past the buffer
  EXPECT_LT(strlen(buf), sizeof buf);
}

}  // namespace
