// Texts and bytes handed to a string, buffer or text editor that lie inside
// that same string or buffer: every call gives what it gives for a copy of
// them, when the block grows (and moves), when the bytes after the place
// move up, and in a fixed block. The table holds every call of gui/nk.h
// that takes a text, bytes or runes; a new one without a row fails.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/nk.h"

namespace {

// The editor's string (and its buffer) is the target of every row.
enum Block { GROWING, ROOMY, FIXED };
const char* block_name(Block b) { return b == GROWING ? "growing" : b == ROOMY ? "roomy" : "fixed"; }

struct Target {
  nk_text_edit e;
  std::vector<char> fixed_memory;
  Target(Block block, const std::string& content) {
    if (block == FIXED) {
      fixed_memory.assign(4096, '\x55');
      nk_textedit_init_fixed(&e, fixed_memory.data(), fixed_memory.size());
    } else {
      nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
      // Growing: exactly the content's size, so that any insertion grows
      // the block and moves it.
      nk_textedit_init(&e, &a, block == GROWING ? content.size() : 4096);
    }
    e.mode = NK_TEXT_EDIT_MODE_INSERT;
    nk_str_append_text_char(&e.string, content.data(), (int)content.size());
  }
  ~Target() { nk_textedit_free(&e); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  nk_str* str() { return &e.string; }
  nk_buffer* buf() { return &e.string.buffer; }
  // The text, the back part and the rune count.
  std::string state() const {
    const nk_buffer& b = e.string.buffer;
    const char* m = (const char*)b.memory.ptr;
    return std::string(m, b.allocated) + "|" + std::string(m + b.size, b.memory.size - b.size) + "|" +
           std::to_string(e.string.len) + "|" + std::to_string(e.cursor);
  }
};

// Runes stored as bytes in the string itself (native order, aligned: the
// string's block starts aligned and the content keeps them at offset 0).
std::string rune_bytes(std::vector<nk_rune> runes) {
  return std::string((const char*)runes.data(), runes.size() * sizeof(nk_rune));
}

struct Row {
  std::string name;  // starts with the function's name
  std::string content;
  size_t from;  // where in the text the bytes handed in start
  int n;        // their count (bytes, runes or glyphs as the call takes)
  size_t bytes; // bytes of the source a copy must hold
  std::function<int(Target&, const void* src, int n)> call;
};

std::vector<Row> rows() {
  const std::string abc = "abcdefghijklmnopqrstuvwxyz0123";  // 30 one-byte glyphs
  const std::string utf = "a\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x98\x80" "d";  // 7 glyphs, 13 bytes
  const std::string zt = "abcdef" + std::string(1, '\0') + "ghij";  // "def" ends at a 0
  const std::string runes = rune_bytes({'X', 0xE9, 0x20AC, 0}) + "tail";
  auto S = [](Target& t) { return t.str(); };
  auto C = [](const void* p) { return (const char*)p; };
  auto R = [](const void* p) { return (const nk_rune*)p; };
  std::vector<Row> r = {
      {"nk_str_append_text_char whole", abc, 0, 30, 30, [=](Target& t, const void* p, int n) { return nk_str_append_text_char(S(t), C(p), n); }},
      {"nk_str_append_text_char middle", abc, 5, 10, 10, [=](Target& t, const void* p, int n) { return nk_str_append_text_char(S(t), C(p), n); }},
      {"nk_str_append_str_char", zt, 3, 0, 4, [=](Target& t, const void* p, int) { return nk_str_append_str_char(S(t), C(p)); }},
      {"nk_str_append_text_utf8", utf, 1, 5, 11, [=](Target& t, const void* p, int n) { return nk_str_append_text_utf8(S(t), C(p), n); }},
      {"nk_str_append_str_utf8", zt, 3, 0, 4, [=](Target& t, const void* p, int) { return nk_str_append_str_utf8(S(t), C(p)); }},
      {"nk_str_append_text_runes", runes, 0, 3, 12, [=](Target& t, const void* p, int n) { return nk_str_append_text_runes(S(t), R(p), n); }},
      {"nk_str_append_str_runes", runes, 0, 0, 16, [=](Target& t, const void* p, int) { return nk_str_append_str_runes(S(t), R(p)); }},
      {"nk_str_insert_at_char at 0, the whole text", abc, 0, 30, 30, [=](Target& t, const void* p, int n) { return nk_str_insert_at_char(S(t), 0, C(p), n); }},
      {"nk_str_insert_at_char before the text", abc, 10, 8, 8, [=](Target& t, const void* p, int n) { return nk_str_insert_at_char(S(t), 4, C(p), n); }},
      {"nk_str_insert_at_char inside the text", abc, 10, 8, 8, [=](Target& t, const void* p, int n) { return nk_str_insert_at_char(S(t), 13, C(p), n); }},
      {"nk_str_insert_at_char after the text", abc, 2, 8, 8, [=](Target& t, const void* p, int n) { return nk_str_insert_at_char(S(t), 20, C(p), n); }},
      {"nk_str_insert_at_char at the end", abc, 2, 8, 8, [=](Target& t, const void* p, int n) { return nk_str_insert_at_char(S(t), 30, C(p), n); }},
      {"nk_str_insert_at_rune", utf, 1, 6, 6, [=](Target& t, const void* p, int n) { return nk_str_insert_at_rune(S(t), 2, C(p), n); }},
      {"nk_str_insert_text_char", utf, 0, 4, 8, [=](Target& t, const void* p, int n) { return nk_str_insert_text_char(S(t), 1, C(p), n); }},
      {"nk_str_insert_str_char", zt, 3, 0, 4, [=](Target& t, const void* p, int) { return nk_str_insert_str_char(S(t), 1, C(p)); }},
      {"nk_str_insert_text_utf8", utf, 0, 7, 13, [=](Target& t, const void* p, int n) { return nk_str_insert_text_utf8(S(t), 3, C(p), n); }},
      {"nk_str_insert_str_utf8", zt, 3, 0, 4, [=](Target& t, const void* p, int) { return nk_str_insert_str_utf8(S(t), 0, C(p)); }},
      {"nk_str_insert_text_runes", runes, 0, 3, 12, [=](Target& t, const void* p, int n) { return nk_str_insert_text_runes(S(t), 0, R(p), n); }},
      {"nk_str_insert_str_runes", runes, 0, 0, 16, [=](Target& t, const void* p, int) { return nk_str_insert_str_runes(S(t), 1, R(p)); }},
      {"nk_buffer_push front", abc, 3, 20, 20, [=](Target& t, const void* p, int n) {
         nk_buffer_push(t.buf(), NK_BUFFER_FRONT, p, (nk_size)n, 1);
         return 0;
       }},
      {"nk_buffer_push back, from the front", abc, 3, 20, 20, [=](Target& t, const void* p, int n) {
         nk_buffer_push(t.buf(), NK_BUFFER_BACK, p, (nk_size)n, 4);
         return 0;
       }},
      {"nk_textedit_text at the start", abc, 0, 30, 30, [=](Target& t, const void* p, int n) {
         t.e.cursor = 0;
         nk_textedit_text(&t.e, C(p), n);
         return t.e.cursor;
       }},
      {"nk_textedit_text over the text in replace mode", abc, 0, 30, 30, [=](Target& t, const void* p, int n) {
         t.e.cursor = 3;
         t.e.mode = NK_TEXT_EDIT_MODE_REPLACE;
         nk_textedit_text(&t.e, C(p), n);
         return t.e.cursor;
       }},
      {"nk_textedit_text over a selection", utf, 0, 13, 13, [=](Target& t, const void* p, int n) {
         t.e.select_start = 1;
         t.e.select_end = 5;
         nk_textedit_text(&t.e, C(p), n);
         return t.e.cursor;
       }},
      {"nk_textedit_paste at the end", abc, 0, 30, 30, [=](Target& t, const void* p, int n) {
         t.e.cursor = 30;
         return nk_textedit_paste(&t.e, C(p), n);
       }},
      {"nk_textedit_paste over all of it", abc, 0, 30, 30, [=](Target& t, const void* p, int n) {
         t.e.select_start = 0;
         t.e.select_end = 30;
         return nk_textedit_paste(&t.e, C(p), n);
       }},
      {"nk_textedit_paste over a selection inside it", utf, 2, 8, 8, [=](Target& t, const void* p, int n) {
         t.e.select_start = 2;
         t.e.select_end = 4;
         return nk_textedit_paste(&t.e, C(p), n);
       }},
  };
  return r;
}

// One row on one block, with the bytes handed in from the string itself or
// from a copy of them: the result, the text and its back part, then (for
// the editor) the text after an undo and a redo.
std::string run(const Row& row, Block block, bool own) {
  Target t(block, row.content);
  const char* at = (const char*)t.buf()->memory.ptr + row.from;
  std::vector<char> copy(at, at + row.bytes);
  const void* src = own ? (const void*)at : (const void*)copy.data();
  const int result = row.call(t, src, row.n);
  std::string out = std::to_string(result) + "|" + t.state();
  if (row.name.rfind("nk_textedit_", 0) == 0) {
    nk_textedit_undo(&t.e);
    out += "|undone " + t.state();
    nk_textedit_redo(&t.e);
    out += "|redone " + t.state();
  }
  return out;
}

TEST(OwnText, EveryCallReadsItsOwnTextAsACopy) {
  for (const Row& row : rows()) {
    for (Block block : {GROWING, ROOMY, FIXED}) {
      SCOPED_TRACE(row.name + ", " + block_name(block));
      EXPECT_EQ(run(row, block, true), run(row, block, false));
    }
  }
}

// The named cases, stated: the text doubled.
TEST(OwnText, TheTextDoubled) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123";
  for (Block block : {GROWING, ROOMY, FIXED}) {
    SCOPED_TRACE(block_name(block));
    {
      Target t(block, text);
      ASSERT_EQ(nk_str_insert_at_char(t.str(), 0, nk_str_get(t.str()), nk_str_len_char(t.str())), 1);
      EXPECT_EQ(std::string(nk_str_get(t.str()), (size_t)nk_str_len_char(t.str())), text + text);
      EXPECT_EQ(nk_str_len(t.str()), 60);
    }
    {
      Target t(block, text);
      t.e.cursor = 30;
      ASSERT_EQ(nk_textedit_paste(&t.e, nk_str_get(t.str()), nk_str_len_char(t.str())), 1);
      EXPECT_EQ(std::string(nk_str_get(t.str()), (size_t)nk_str_len_char(t.str())), text + text);
      EXPECT_EQ(t.e.cursor, 60);
      nk_textedit_undo(&t.e);
      EXPECT_EQ(std::string(nk_str_get(t.str()), (size_t)nk_str_len_char(t.str())), text);
    }
  }
}

// A back record pushed again from the buffer's own back part, while the
// push makes the block grow.
TEST(OwnText, ABackRecordPushedFromTheBackPart) {
  nk_buffer b;
  nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
  nk_buffer_init(&b, &a, 64);
  const char record[] = "0123456789abcdef";
  nk_buffer_push(&b, NK_BUFFER_BACK, record, 16, 8);
  ASSERT_NE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 40, 0), nullptr);
  const void* own = (const char*)b.memory.ptr + b.size;
  const nk_size old_capacity = b.memory.size;
  nk_buffer_push(&b, NK_BUFFER_BACK, own, 16, 8);
  ASSERT_GT(b.memory.size, old_capacity) << "the push grew the block";
  const char* mem = (const char*)b.memory.ptr;
  EXPECT_EQ(std::string(mem + b.size, 16), std::string(record, 16));
  EXPECT_EQ(std::string(mem + b.memory.size - 16, 16), std::string(record, 16));
  nk_buffer_free(&b);
}

// Every function of the header named nk_str_*, nk_buffer_* or nk_textedit_*
// that takes a text, bytes or runes.
std::set<std::string> calls_taking_a_text() {
  std::ifstream f(KLVR_SOURCE_DIR "/gui/nk.h");
  std::stringstream ss;
  ss << f.rdbuf();
  std::string header = ss.str();
  // Declarations may span lines.
  std::set<std::string> names;
  const std::regex decl(R"((nk_(?:str|buffer|textedit)_\w+)\s*\(([^;{)]*)\)\s*;)");
  const std::regex text_param(R"((const\s+(char|void|nk_rune)\s*\*)|(char\s+const\s*\*))");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), decl); it != std::sregex_iterator(); ++it) {
    const std::string params = (*it)[2];
    if (std::regex_search(params, text_param)) names.insert((*it)[1]);
  }
  return names;
}

TEST(OwnText, TheTableHoldsEveryCallThatTakesAText) {
  std::set<std::string> covered;
  for (const Row& row : rows()) covered.insert(row.name.substr(0, row.name.find(' ')));
  const std::set<std::string> calls = calls_taking_a_text();
  ASSERT_GT(calls.size(), 15u) << "the header was read";
  for (const std::string& c : calls) {
    EXPECT_TRUE(covered.count(c)) << c << " takes a text or bytes and has no row";
  }
}

}  // namespace
