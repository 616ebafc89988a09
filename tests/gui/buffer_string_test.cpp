// nk_buffer (growth, both ends, markers, fixed blocks, failing allocators),
// the string helpers and nk_str.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/nk.h"

namespace {

// An allocator that hands out up to `budget` blocks, then fails.
struct Budget {
  int budget;
  int live = 0;
};
void* budget_alloc(nk_handle h, void*, nk_size size) {
  Budget* b = static_cast<Budget*>(h.ptr);
  if (b->budget <= 0) return nullptr;
  b->budget--;
  b->live++;
  return malloc(size);
}
void budget_free(nk_handle h, void* p) {
  static_cast<Budget*>(h.ptr)->live--;
  free(p);
}
nk_allocator budget_allocator(Budget* b) {
  nk_allocator a;
  a.userdata = nk_handle_ptr(b);
  a.alloc = budget_alloc;
  a.free = budget_free;
  return a;
}

nk_size offset_of(const nk_buffer& b, const void* p) {
  return (nk_size)((const char*)p - (const char*)b.memory.ptr);
}

TEST(Buffer, DynamicGrowthKeepsFrontAndBack) {
  nk_buffer b;
  nk_buffer_init_default(&b);
  ASSERT_EQ(b.memory.size, 4096u);
  // Two back records, 8-aligned, from the end.
  auto* r1 = (uint64_t*)nk_buffer_alloc(&b, NK_BUFFER_BACK, 32, 8);
  auto* r2 = (uint64_t*)nk_buffer_alloc(&b, NK_BUFFER_BACK, 32, 8);
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(offset_of(b, r1), 4064u);
  EXPECT_EQ(offset_of(b, r2), 4032u);
  r1[0] = 0x1111;
  r2[0] = 0x2222;
  auto* front = (unsigned char*)nk_buffer_alloc(&b, NK_BUFFER_FRONT, 3900, 0);
  ASSERT_TRUE(front);
  for (int i = 0; i < 3900; ++i) front[i] = (unsigned char)i;
  auto* more = nk_buffer_alloc(&b, NK_BUFFER_FRONT, 200, 0);
  ASSERT_TRUE(more);
  EXPECT_EQ(b.memory.size, 8192u);
  EXPECT_EQ(offset_of(b, more), 3900u);
  const unsigned char* mem = (const unsigned char*)b.memory.ptr;
  for (int i = 0; i < 3900; ++i) ASSERT_EQ(mem[i], (unsigned char)i);
  // Back records keep their distance from the end.
  EXPECT_EQ(b.size, 8192u - 64u);
  EXPECT_EQ(*(const uint64_t*)(mem + 8160), 0x1111u);
  EXPECT_EQ(*(const uint64_t*)(mem + 8128), 0x2222u);
  nk_buffer_free(&b);
}

TEST(Buffer, GrowthIsDoubleOrNextPowerOfTwo) {
  nk_buffer b;
  nk_buffer_init_default(&b);
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 4000, 0));
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 200, 0));
  EXPECT_EQ(b.memory.size, 8192u);
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 30000, 0));
  EXPECT_EQ(b.memory.size, 65536u) << "next power of two above 34200";
  EXPECT_EQ(b.calls, 3u);
  nk_buffer_free(&b);
}

TEST(Buffer, FixedBlockCountsWhatItRefuses) {
  char block[100];
  nk_buffer b;
  nk_buffer_init_fixed(&b, block, sizeof block);
  EXPECT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 60, 0));
  EXPECT_EQ(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 50, 0), nullptr);
  EXPECT_EQ(b.needed, 110u);
  EXPECT_EQ(b.allocated, 60u);
  EXPECT_EQ(b.memory.ptr, block);
  EXPECT_EQ(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 0, 0), nullptr);
  nk_memory_status s;
  memset(&s, 0, sizeof s);
  nk_buffer_info(&s, &b);
  EXPECT_EQ(s.needed, 110u);
  EXPECT_EQ(s.calls, 1u);
  nk_buffer_free(&b);  // leaves the caller's block alone
}

TEST(Buffer, MarkersGiveBackARun) {
  nk_buffer b;
  nk_buffer_init_default(&b);
  nk_buffer_alloc(&b, NK_BUFFER_FRONT, 10, 0);
  nk_buffer_mark(&b, NK_BUFFER_FRONT);
  const nk_size marked = b.allocated;
  for (int i = 0; i < 3; ++i) nk_buffer_alloc(&b, NK_BUFFER_FRONT, 24, 8);
  nk_buffer_reset(&b, NK_BUFFER_FRONT);
  EXPECT_EQ(b.allocated, marked);
  EXPECT_EQ(b.needed, marked) << "the reset gives its bytes back to needed";
  nk_buffer_mark(&b, NK_BUFFER_BACK);
  nk_buffer_alloc(&b, NK_BUFFER_BACK, 64, 8);
  nk_buffer_reset(&b, NK_BUFFER_BACK);
  EXPECT_EQ(b.size, b.memory.size);
  nk_buffer_clear(&b);
  EXPECT_EQ(b.allocated, 0u);
  EXPECT_EQ(b.needed, 0u);
  EXPECT_EQ(b.calls, 0u);
  nk_buffer_free(&b);
}

TEST(Buffer, FailingAllocator) {
  Budget budget{1};
  nk_allocator a = budget_allocator(&budget);
  nk_buffer b;
  nk_buffer_init(&b, &a, 64);
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 60, 0));
  EXPECT_EQ(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 60, 0), nullptr) << "growth failed";
  EXPECT_EQ(b.memory.size, 64u);
  EXPECT_EQ(b.allocated, 60u);
  nk_buffer_free(&b);
  EXPECT_EQ(budget.live, 0);

  Budget none{0};
  nk_allocator a0 = budget_allocator(&none);
  nk_buffer dead;
  nk_buffer_init(&dead, &a0, 64);
  EXPECT_EQ(dead.memory.ptr, nullptr);
  none.budget = 5;
  EXPECT_EQ(nk_buffer_alloc(&dead, NK_BUFFER_FRONT, 8, 0), nullptr)
      << "a buffer whose set-up failed hands nothing out";
  EXPECT_EQ(none.live, 0);
}

TEST(Strings, Helpers) {
  const char* end = nullptr;
  const char* text = "  -42x";
  EXPECT_EQ(nk_strtoi(text, &end), -42);
  EXPECT_EQ(end, text + 5);
  EXPECT_DOUBLE_EQ(nk_strtod("1.5e2", &end), 150.0);
  EXPECT_DOUBLE_EQ(nk_strtod("-2.25", nullptr), -2.25);
  EXPECT_DOUBLE_EQ(nk_strtod("5e-1", nullptr), 0.5);
  // Short decimal texts read back as the nearest double exactly.
  struct {
    const char* text;
    double value;
  } exact[] = {{"0.3", 0.3},         {"0.29", 0.29},       {"123.456", 123.456}, {"-2.5e+9", -2.5e9},
               {"1.5e+15", 1.5e15}, {"0.003", 0.003},     {"1e-5", 1e-5},       {"-0.1", -0.1}};
  for (auto& c : exact) EXPECT_EQ(nk_strtod(c.text, nullptr), c.value) << c.text;
  EXPECT_FLOAT_EQ(nk_strtof(" 3.5", nullptr), 3.5f);
  EXPECT_EQ(nk_strlen(nullptr), 0);
  EXPECT_EQ(nk_strlen("abc"), 3);
  EXPECT_EQ(nk_stricmp("Abc", "aBC"), 0);
  EXPECT_EQ(nk_stricmp("abd", "ABC"), 1);
  EXPECT_EQ(nk_stricmp("ab", "abc"), -1);
  EXPECT_EQ(nk_stricmpn("abcX", "ABCy", 3), 0);
  struct Filter {
    const char *text, *pattern;
    int want;
  } filters[] = {{"hello", "^h.*o$", 1}, {"hello", "^e", 0}, {"hello", "ll", 1},
                 {"hello", "l*o$", 1},   {"hello", "x*", 1}, {"hello", "o$", 1},
                 {"hello", "h$", 0},     {"", "^$", 1},      {"abc", "a.c", 1}};
  for (const auto& f : filters) EXPECT_EQ(nk_strfilter(f.text, f.pattern), f.want) << f.pattern;
  int score = 1234;
  EXPECT_EQ(nk_strmatch_fuzzy_string("main_menu", "mm", &score), 1);
  int other = 0;
  EXPECT_EQ(nk_strmatch_fuzzy_string("xmainxmenu", "mm", &other), 1);
  EXPECT_GT(score, other) << "separator and start bonuses";
  score = 77;
  EXPECT_EQ(nk_strmatch_fuzzy_string("abc", "abd", &score), 0);
  EXPECT_EQ(score, 77) << "score untouched without a match";
  EXPECT_EQ(nk_strmatch_fuzzy_string("", "a", &score), 0);
}

std::string text_of(const nk_str& s) {
  return std::string((const char*)s.buffer.memory.ptr, s.buffer.allocated);
}

struct Str : ::testing::Test {
  nk_str s;
  void SetUp() override { nk_str_init_default(&s); }
  void TearDown() override { nk_str_free(&s); }
};

TEST_F(Str, EditsOnMultiByteText) {
  // a é € 😀 b
  ASSERT_EQ(nk_str_append_str_utf8(&s,
                                   "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                                   "b"),
            5);
  EXPECT_EQ(nk_str_len(&s), 5);
  EXPECT_EQ(nk_str_len_char(&s), 11);
  EXPECT_EQ(nk_str_rune_at(&s, 2), 0x20ACu);
  EXPECT_EQ(nk_str_rune_at(&s, 99), (nk_rune)'b') << "past the end: the last rune";
  EXPECT_EQ(nk_str_rune_at(&s, -1), 0u);

  nk_rune r;
  int gl;
  EXPECT_EQ(nk_str_at_rune(&s, 3, &r, &gl), nk_str_get(&s) + 6);
  EXPECT_EQ(gl, 4);
  EXPECT_EQ(nk_str_at_rune(&s, 5, &r, &gl), nullptr);
  EXPECT_EQ(nk_str_at_rune(&s, -2, &r, &gl), nullptr);
  EXPECT_EQ(r, 0u);
  EXPECT_EQ(gl, 0);

  EXPECT_EQ(nk_str_insert_text_utf8(&s, 1, "\xE2\x82\xACZ", 2), 2);
  EXPECT_EQ(text_of(s),
            "a\xE2\x82\xACZ\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(s.len, 7);
  nk_str_delete_runes(&s, 2, 2);  // Z é
  EXPECT_EQ(text_of(s),
            "a\xE2\x82\xAC\xE2\x82\xAC\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(s.len, 5);
  nk_str_delete_runes(&s, 3, 10);  // 😀 b: as many as remain
  EXPECT_EQ(text_of(s), "a\xE2\x82\xAC\xE2\x82\xAC");
  nk_str_remove_runes(&s, 1);
  EXPECT_EQ(text_of(s), "a\xE2\x82\xAC");
  EXPECT_EQ(s.len, 2);
  nk_rune runes[] = {0x1F600, 0x41, 0};
  EXPECT_EQ(nk_str_insert_str_runes(&s, 1, runes), 2);
  EXPECT_EQ(text_of(s),
            "a\xF0\x9F\x98\x80"
            "A\xE2\x82\xAC");
  EXPECT_EQ(nk_str_append_str_runes(&s, runes), 2);
  EXPECT_EQ(s.len, 6);
}

TEST_F(Str, InsertAtRuneAndRemove) {
  nk_str_append_str_char(&s, "abc");
  EXPECT_EQ(nk_str_insert_at_rune(&s, 1, "XY", 2), 1);
  EXPECT_EQ(text_of(s), "aXYbc");
  EXPECT_EQ(s.len, 5);
  EXPECT_EQ(nk_str_insert_at_rune(&s, 7, "Q", 1), 0);
  EXPECT_EQ(text_of(s), "aXYbc");
  nk_str_clear(&s);
  nk_str_append_str_char(&s, "abc");
  nk_str_remove_runes(&s, 1);
  EXPECT_EQ(text_of(s), "ab");
  nk_str_remove_runes(&s, 5);
  EXPECT_EQ(nk_str_len_char(&s), 0);
  EXPECT_EQ(nk_str_get(&s), nullptr);
  nk_str_append_str_char(&s, "hello");
  nk_str_delete_chars(&s, 1, 3);
  EXPECT_EQ(text_of(s), "ho");
  nk_str_remove_chars(&s, 1);
  EXPECT_EQ(text_of(s), "h");
  EXPECT_EQ(nk_str_insert_at_char(&s, 1, "ey", 2), 1) << "insert at the end";
  EXPECT_EQ(text_of(s), "hey");
  EXPECT_EQ(nk_str_insert_at_char(&s, 9, "!", 1), 0);
}

// The rune inserts give the count asked for (the zero-ended form: the runes
// it read), also where a rune could not go in; the text keeps what went in.
TEST(StrInsertRunes, ResultIsTheCountAskedForEvenWhenRefused) {
  const nk_rune xy[] = {'X', 'Y', 0};
  const nk_rune three[] = {'1', '2', '3', 0};
  struct {
    const char* what;
    const char* start;
    int pos;
    const nk_rune* runes;
    int n;  // -1: the zero-ended form
    int want;
    const char* want_text;
  } cases[] = {
      {"between runes: all go in", "abc", 1, xy, 2, 2, "aXYbc"},
      {"zero-ended between runes", "abc", 1, three, -1, 3, "a123bc"},
      {"a rune position that does not exist", "abc", 7, xy, 2, 2, "abc"},
      {"zero-ended at a position that does not exist", "abc", 9, three, -1, 3, "abc"},
      // The first rune is appended; the end of a non-empty text is no rune
      // position, so the second stays out.
      {"two runes into an empty text", "", 0, xy, 2, 2, "X"},
      {"zero-ended into an empty text", "", 0, three, -1, 3, "1"},
      {"no runes", "abc", 1, xy, 0, 0, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nk_str s;
    nk_str_init_default(&s);
    nk_str_append_str_char(&s, c.start);
    int got = c.n < 0 ? nk_str_insert_str_runes(&s, c.pos, c.runes)
                      : nk_str_insert_text_runes(&s, c.pos, c.runes, c.n);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(text_of(s), c.want_text);
    EXPECT_EQ(s.len, (int)strlen(c.want_text));
    nk_str_free(&s);
  }
}

TEST_F(Str, TruncatedSequencesEndEveryWalk) {
  // A cut-off euro sign at the end of the text.
  ASSERT_EQ(nk_str_append_text_char(&s, "ab\xE2\x82", 4), 4);
  EXPECT_EQ(s.len, 2);
  EXPECT_EQ(nk_str_rune_at(&s, 5), (nk_rune)'b');
  nk_rune r;
  int gl;
  EXPECT_EQ(nk_str_at_rune(&s, 2, &r, &gl), nullptr);
  nk_str_delete_runes(&s, 1, 5);
  EXPECT_EQ(text_of(s), "a");
  nk_str_clear(&s);
  nk_str_append_str_char(&s, "x");
  // insert_str_char passes a byte count: multi-byte text is inserted whole.
  EXPECT_EQ(nk_str_insert_str_char(&s, 0, "\xC3\xA9\xC3\xA9"), 4);
  EXPECT_EQ(text_of(s), "\xC3\xA9\xC3\xA9x");
  EXPECT_EQ(s.len, 3);
}

TEST(StrAllocator, FailuresLeaveTheTextAndReportZero) {
  Budget budget{1};  // the set-up block only
  nk_allocator a = budget_allocator(&budget);
  nk_str s;
  nk_str_init(&s, &a, 8);
  ASSERT_EQ(nk_str_append_str_char(&s, "abcdef"), 6);
  // Each of these needs the buffer to grow, which fails.
  EXPECT_EQ(nk_str_insert_at_char(&s, 6, "ghi", 3), 0) << "insert at the end reports failure";
  EXPECT_EQ(nk_str_insert_at_char(&s, 2, "ghi", 3), 0);
  EXPECT_EQ(nk_str_insert_at_rune(&s, 1, "ghi", 3), 0);
  EXPECT_EQ(nk_str_insert_text_utf8(&s, 1, "ghi", 3), 0);
  EXPECT_EQ(nk_str_append_str_char(&s, "ghi"), 0);
  EXPECT_EQ(nk_str_append_text_utf8(&s, "ghi", 3), 0);
  nk_rune runes[] = {'g', 'h', 'i', 0};
  EXPECT_EQ(nk_str_append_str_runes(&s, runes), 2) << "runes go in one by one until full";
  EXPECT_EQ(text_of(s), "abcdefgh");
  EXPECT_EQ(s.len, 8);
  // The rune inserts give the count asked for when the buffer cannot grow.
  EXPECT_EQ(nk_str_insert_str_runes(&s, 1, runes), 3);
  EXPECT_EQ(nk_str_insert_text_runes(&s, 1, runes, 2), 2);
  EXPECT_EQ(text_of(s), "abcdefgh");
  nk_str_free(&s);
  EXPECT_EQ(budget.live, 0);

  // A fixed block is never filled to its last byte by an insertion.
  char block[4];
  nk_str f;
  nk_str_init_fixed(&f, block, sizeof block);
  EXPECT_EQ(nk_str_insert_at_char(&f, 0, "abc", 3), 1);
  EXPECT_EQ(nk_str_insert_at_char(&f, 3, "d", 1), 0);
  EXPECT_EQ(f.len, 3);
}

}  // namespace
