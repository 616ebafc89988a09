// nk_buffer (growth, both ends, markers, fixed blocks, failing allocators),
// the string helpers and nk_str.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gui/nk.h"

namespace {

// An allocator that hands out up to `budget` blocks, then fails.
struct Budget {
  // Allocations still allowed. Each block handed out lowers it and a free does not raise it again,
  // so Budget{1} covers one block for the whole test, however early that block is given back.
  int budget;
  // Blocks handed out less blocks given back. A value of 0 at the end of a test shows that every
  // block came back, and a double free would take it below 0.
  int live = 0;
};
// The unnamed second parameter is ignored: a call yields a fresh block and carries nothing over
// from an older one. A refused call returns before either counter changes, so `live` counts just
// the blocks that were handed out.
void* budget_alloc(nk_handle h, void*, nk_size size) {
  Budget* b = static_cast<Budget*>(h.ptr);
  if (b->budget <= 0) return nullptr;
  b->budget--;
  b->live++;
  return malloc(size);
}
// Lowers `live` on every call, also for a null pointer, so a needless free shows up as a negative
// count.
void budget_free(nk_handle h, void* p) {
  static_cast<Budget*>(h.ptr)->live--;
  free(p);
}
// The allocator keeps the address of `b` in its userdata, so the Budget has to outlive whatever
// was set up with the allocator. A test may change `b->budget` later to let calls through or
// refuse them.
nk_allocator budget_allocator(Budget* b) {
  nk_allocator a;
  a.userdata = nk_handle_ptr(b);
  a.alloc = budget_alloc;
  a.free = budget_free;
  return a;
}

// Measures from where the block is now. A pointer obtained before the buffer grew belongs to the
// old block, so its offset has to be taken before the next request that may grow the buffer.
nk_size offset_of(const nk_buffer& b, const void* p) {
  return (nk_size)((const char*)p - (const char*)b.memory.ptr);
}

// One growth with both ends in use. The back records take 64 bytes of 4096, which leaves the front
// 4032; 3900 fit, and the next 200 would end at 4100, so the block doubles to 8192.
TEST(Buffer, DynamicGrowthKeepsFrontAndBack) {
  nk_buffer b;
  nk_buffer_init_default(&b);
  // The offsets below are worked out from this capacity: 4096 - 32 = 4064 for the first record and
  // 4064 - 32 = 4032 for the second.
  ASSERT_EQ(b.memory.size, 4096u);
  // Two back records, 8-aligned, from the end.
  auto* r1 = (uint64_t*)nk_buffer_alloc(&b, NK_BUFFER_BACK, 32, 8);
  auto* r2 = (uint64_t*)nk_buffer_alloc(&b, NK_BUFFER_BACK, 32, 8);
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(offset_of(b, r1), 4064u);
  EXPECT_EQ(offset_of(b, r2), 4032u);
  // Written before the growth, so that the reads through `mem` later show that the bytes were
  // moved along with the records.
  r1[0] = 0x1111;
  r2[0] = 0x2222;
  auto* front = (unsigned char*)nk_buffer_alloc(&b, NK_BUFFER_FRONT, 3900, 0);
  ASSERT_TRUE(front);
  // The value wraps every 256 bytes; the check after the growth applies the same cast, so it
  // compares all 3900 bytes.
  for (int i = 0; i < 3900; ++i) front[i] = (unsigned char)i;
  auto* more = nk_buffer_alloc(&b, NK_BUFFER_FRONT, 200, 0);
  ASSERT_TRUE(more);
  EXPECT_EQ(b.memory.size, 8192u);
  EXPECT_EQ(offset_of(b, more), 3900u);
  // The base is read again here because the growth may have moved the block; `front`, `r1` and
  // `r2` must not be used from this point on.
  const unsigned char* mem = (const unsigned char*)b.memory.ptr;
  for (int i = 0; i < 3900; ++i) ASSERT_EQ(mem[i], (unsigned char)i);
  // Back records keep their distance from the end.
  EXPECT_EQ(b.size, 8192u - 64u);
  // The first record began 32 bytes before the old end, so it is now at 8192 - 32 = 8160; the
  // second began 64 bytes before it and is at 8128.
  EXPECT_EQ(*(const uint64_t*)(mem + 8160), 0x1111u);
  EXPECT_EQ(*(const uint64_t*)(mem + 8128), 0x2222u);
  nk_buffer_free(&b);
}

// Two growths, one by each rule. 4000 + 200 = 4200 is past 4096 and doubling to 8192 is enough.
// 4200 + 30000 = 34200 is past the next doubling, 16384, so the power of two above the need is
// taken.
TEST(Buffer, GrowthIsDoubleOrNextPowerOfTwo) {
  nk_buffer b;
  nk_buffer_init_default(&b);
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 4000, 0));
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 200, 0));
  EXPECT_EQ(b.memory.size, 8192u);
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 30000, 0));
  EXPECT_EQ(b.memory.size, 65536u) << "next power of two above 34200";
  // Three requests were met; the two growths behind them are not counted as calls.
  EXPECT_EQ(b.calls, 3u);
  nk_buffer_free(&b);
}

// A fixed block cannot grow, but `needed` goes on counting: 60 bytes are handed out and 50
// refused, which makes 110 needed against 60 allocated. A caller can read from it how large the
// block should have been.
TEST(Buffer, FixedBlockCountsWhatItRefuses) {
  char block[100];
  nk_buffer b;
  nk_buffer_init_fixed(&b, block, sizeof block);
  EXPECT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 60, 0));
  EXPECT_EQ(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 50, 0), nullptr);
  EXPECT_EQ(b.needed, 110u);
  EXPECT_EQ(b.allocated, 60u);
  // The buffer works in the caller's memory itself and does not move to a block of its own when a
  // request fails.
  EXPECT_EQ(b.memory.ptr, block);
  // A request for zero bytes gives null as well, and the checks below show that it leaves `needed`
  // at 110.
  EXPECT_EQ(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 0, 0), nullptr);
  nk_memory_status s;
  memset(&s, 0, sizeof s);
  nk_buffer_info(&s, &b);
  EXPECT_EQ(s.needed, 110u);
  // Three requests were made and one was met: neither the refused one nor the empty one counts as
  // a call.
  EXPECT_EQ(s.calls, 1u);
  nk_buffer_free(&b);  // leaves the caller's block alone
}

// The mark is set at 10 bytes. Aligning the first 24-byte run to 8 skips 6 bytes, so the three
// runs end at 16 + 72 = 88; the reset has to give back the skipped bytes too for `allocated` to be
// 10 again.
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
  // The back mark is set while the back part is empty, so after the reset `size`, where the back
  // part begins, is the full capacity again.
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

// Two ways for the allocator to fail: during a growth, where the old block has to stay usable, and
// during the set-up, where there is no block at all.
TEST(Buffer, FailingAllocator) {
  Budget budget{1};
  nk_allocator a = budget_allocator(&budget);
  nk_buffer b;
  nk_buffer_init(&b, &a, 64);
  ASSERT_TRUE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 60, 0));
  // 60 + 60 = 120 bytes do not fit in 64, and the set-up has already used up the single allowed
  // block. The capacity and the count below must still describe the old block.
  EXPECT_EQ(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 60, 0), nullptr) << "growth failed";
  EXPECT_EQ(b.memory.size, 64u);
  EXPECT_EQ(b.allocated, 60u);
  nk_buffer_free(&b);
  // The failed growth must not have lost the old block: nk_buffer_free still finds it and gives it
  // back.
  EXPECT_EQ(budget.live, 0);

  Budget none{0};
  nk_allocator a0 = budget_allocator(&none);
  nk_buffer dead;
  nk_buffer_init(&dead, &a0, 64);
  EXPECT_EQ(dead.memory.ptr, nullptr);
  // The allocator could serve requests again from here on, so the null below comes from the state
  // of the buffer and not from a refused allocation; `live` staying 0 shows that no block was left
  // out.
  none.budget = 5;
  EXPECT_EQ(nk_buffer_alloc(&dead, NK_BUFFER_FRONT, 8, 0), nullptr)
      << "a buffer whose set-up failed hands nothing out";
  EXPECT_EQ(none.live, 0);
}

// Sizes and alignments a caller passes to nk_buffer_alloc, at the limits
// of their type: none is added in a way that wraps around, so a request
// that cannot be met gives null and leaves the buffer as it was.
TEST(Buffer, RequestsAtTheLimitsOfTheirTypeFail) {
  // All bits set, the largest nk_size. Adding even a small padding to it wraps around to a small
  // number that would seem to fit.
  const nk_size huge = ~(nk_size)0;
  // One request per row. `fixed` picks the kind of buffer it is made on, because a fixed block has
  // to refuse without the growth step that a default buffer goes through.
  struct {
    const char* what;
    bool fixed;
    nk_buffer_allocation_type type;
    nk_size size, align;
  } rows[] = {
      {"front, the largest size after one byte, 8-aligned", false, NK_BUFFER_FRONT, huge, 8},
      {"front, the largest size less 6 after one byte, 8-aligned", false, NK_BUFFER_FRONT, huge - 6, 8},
      {"front, the largest size", false, NK_BUFFER_FRONT, huge, 0},
      {"front, 2^31 + 1 bytes (past the 32-bit growth)", false, NK_BUFFER_FRONT, 0x80000001u, 0},
      {"front, the largest alignment", false, NK_BUFFER_FRONT, 8, huge},
      {"front, alignment 2^63", false, NK_BUFFER_FRONT, 8, (nk_size)1 << 63},
      {"back, the largest size", false, NK_BUFFER_BACK, huge, 8},
      {"back, the largest alignment", false, NK_BUFFER_BACK, 8, huge},
      {"fixed front, the largest size after one byte, 8-aligned", true, NK_BUFFER_FRONT, huge, 8},
      {"fixed front, the largest alignment", true, NK_BUFFER_FRONT, 8, huge},
      {"fixed back, the largest size", true, NK_BUFFER_BACK, huge, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The alignment to 8 makes the count at the end of the loop exact: an 8-aligned request after
    // one byte lands at offset 8 of this block. The rows share the block, but none reads what
    // another left there.
    alignas(8) static unsigned char block[256];
    nk_buffer b;
    if (r.fixed)
      nk_buffer_init_fixed(&b, block, sizeof block);
    else
      nk_buffer_init_default(&b);
    // One byte puts the front at offset 1, so aligning to 8 needs 7 bytes of padding. With `huge`
    // the sum of padding and size wraps to 6, and with `huge - 6` it wraps to exactly 0.
    ASSERT_NE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 1, 0), nullptr);
    const nk_size capacity = b.memory.size, back = b.size;
    EXPECT_EQ(nk_buffer_alloc(&b, r.type, r.size, r.align), nullptr);
    EXPECT_EQ(b.allocated, 1u);
    EXPECT_EQ(b.size, back);
    // The call that counts is the one-byte request; the refused one must add nothing.
    EXPECT_EQ(b.calls, 1u);
    // Holds for the rows whose size is extreme. The rows with an extreme alignment ask for 8
    // bytes, and for them the test makes no claim about the capacity.
    if (r.size > 0x80000000u) {
      EXPECT_EQ(b.memory.size, capacity) << "no growth for what could never fit";
    }
    // The buffer still hands out what fits.
    EXPECT_NE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 8, 8), nullptr);
    // The single byte, 7 bytes of padding and the 8 bytes asked for. A refused request that had
    // moved the front would show here.
    EXPECT_EQ(b.allocated, 16u);
    nk_buffer_free(&b);
  }
}

// Growth moves the back part to the new block's end; at any capacity the
// records there keep their alignment (also when the request that makes the
// buffer grow asks for less), their bytes and their distance from the end.
TEST(Buffer, BackPartStaysAlignedWhenABufferOfAnyCapacityGrows) {
  // Capacities on and off a multiple of the alignment. With 4100 bytes the first 16-byte record
  // starts at 4080, 20 bytes before the end; plain doubling to 8200 would put it at 8180, which is
  // no multiple of 8. Growth therefore has to choose the new end with the records in mind.
  const struct {
    nk_size initial, align;
  } rows[] = {{4096, 8}, {4097, 8},  {4099, 8},  {4100, 8},  {4103, 8},
              {33, 8},   {4104, 16}, {4097, 16}, {4100, 16}, {33, 16}};
  for (const auto& r : rows) {
    const nk_size initial = r.initial;
    SCOPED_TRACE(std::to_string(initial) + " bytes, records aligned to " + std::to_string(r.align));
    nk_buffer b;
    nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
    nk_buffer_init(&b, &a, initial);
    // Distances from the end, since these are what a growth preserves; offsets from the start
    // change with the capacity.
    std::vector<nk_size> from_end;
    for (uint64_t i = 0; i < 3; ++i) {
      auto* rec = (uint64_t*)nk_buffer_alloc(&b, NK_BUFFER_BACK, 16, r.align);
      ASSERT_NE(rec, nullptr);
      ASSERT_EQ((uintptr_t)rec % r.align, 0u);
      rec[0] = 0xA0 + i;
      // Uses the capacity of this moment. The 33-byte buffers cannot hold three 16-byte records,
      // so they grow inside this loop, and the distances noted earlier must still hold after it.
      from_end.push_back(b.memory.size - offset_of(b, rec));
    }
    // Read after the records are in place, because a small buffer has already grown by then and
    // `initial` is no longer its capacity.
    const nk_size old_capacity = b.memory.size;
    // The request has no alignment of its own, so the growth cannot take the records' alignment
    // from it and has to know it from the earlier requests.
    ASSERT_NE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, initial, 0), nullptr) << "makes it grow";
    ASSERT_GT(b.memory.size, old_capacity);
    const char* mem = (const char*)b.memory.ptr;
    for (uint64_t i = 0; i < 3; ++i) {
      const char* rec = mem + b.memory.size - from_end[i];
      EXPECT_EQ((uintptr_t)rec % r.align, 0u) << i;
      uint64_t v;
      // Copied rather than read through a uint64_t pointer: the alignment check above does not
      // stop the test, and a misaligned record should be reported, not dereferenced.
      memcpy(&v, rec, sizeof v);
      EXPECT_EQ(v, 0xA0 + i) << i;
    }
    // New back requests after the growth must be aligned as well, not just the records that were
    // moved.
    auto* more = nk_buffer_alloc(&b, NK_BUFFER_BACK, 16, r.align);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ((uintptr_t)more % r.align, 0u);
    nk_buffer_free(&b);
  }
}

// Without a back part the growth is the capacity times the grow factor (or
// the power of two the request needs), whatever the capacity: what
// nk_buffer_info and a string made at an odd size report.
TEST(Buffer, GrowthWithoutABackPartIsTwiceAnyCapacity) {
  // Each `grown` is exactly twice `initial`, odd capacities included: with no back records there
  // is nothing whose alignment would call for another size.
  const struct { nk_size initial, grown; } rows[] = {{4097, 8194}, {100, 200}, {33, 66}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.initial);
    nk_buffer b;
    nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
    nk_buffer_init(&b, &a, r.initial);
    // Fills the block to its last byte without growing it; the single byte requested next is what
    // forces the growth.
    ASSERT_NE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, r.initial, 0), nullptr);
    ASSERT_NE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 1, 0), nullptr);
    nk_memory_status info;
    memset(&info, 0, sizeof info);
    nk_buffer_info(&info, &b);
    EXPECT_EQ(info.size, r.grown);
    // With no back part, `size` has to follow the capacity. Left at the old value it would shut
    // the front out of the new half.
    EXPECT_EQ(b.size, r.grown);
    nk_buffer_free(&b);

    nk_str s;
    nk_str_init(&s, &a, r.initial);
    // One byte more than the capacity, so the append makes the string's buffer grow: 34 bytes into
    // 33 gives 66.
    const std::string text(r.initial + 1, 'x');
    ASSERT_EQ(nk_str_append_str_char(&s, text.c_str()), (int)text.size());
    EXPECT_EQ(nk_buffer_total(&s.buffer), r.grown);
    nk_str_free(&s);
  }
}

// A buffer set up smaller than its first back request grows for it and
// hands it out at the new block's end, also when the request then fills
// the block exactly.
TEST(Buffer, ATinyBufferGrowsForItsFirstBackRequest) {
  // 16 reaches 32 by doubling, while 1 and 7 would only reach 2 and 14 and take the power of two
  // that the request needs. All three end at 32 bytes, so the record fills the block: it starts at
  // offset 0 and leaves `size` at 0.
  for (nk_size initial : {1u, 7u, 16u}) {
    SCOPED_TRACE(initial);
    nk_buffer b;
    nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
    nk_buffer_init(&b, &a, initial);
    void* rec = nk_buffer_alloc(&b, NK_BUFFER_BACK, 32, 8);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(b.memory.size, 32u);
    EXPECT_EQ(offset_of(b, rec), 0u);
    EXPECT_EQ(b.size, 0u);
    EXPECT_EQ(b.calls, 1u);
    nk_buffer_free(&b);
  }
}

// Number parsing, comparison and matching helpers on small inputs with known results, including
// null arguments and the places where parsing stops.
TEST(Strings, Helpers) {
  const char* end = nullptr;
  const char* text = "  -42x";
  EXPECT_EQ(nk_strtoi(text, &end), -42);
  // Two spaces, the sign and two digits are consumed, so `end` points at the 'x', the first
  // character that is not part of the number.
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
  // Compares with EXPECT_EQ, not within a tolerance: a result that is off in its last bit fails.
  for (auto& c : exact) EXPECT_EQ(nk_strtod(c.text, nullptr), c.value) << c.text;
  EXPECT_FLOAT_EQ(nk_strtof(" 3.5", nullptr), 3.5f);
  EXPECT_EQ(nk_strlen(nullptr), 0);
  EXPECT_EQ(nk_strlen("abc"), 3);
  EXPECT_EQ(nk_stricmp("Abc", "aBC"), 0);
  // The result is the sign of the order and not the difference of the characters; a text that is a
  // prefix of the other sorts first.
  EXPECT_EQ(nk_stricmp("abd", "ABC"), 1);
  EXPECT_EQ(nk_stricmp("ab", "abc"), -1);
  EXPECT_EQ(nk_stricmpn("abcX", "ABCy", 3), 0);
  // A pattern may match anywhere in the text unless '^' ties it to the start, which is why \"ll\"
  // is found in \"hello\" and \"^e\" is not. \"x*\" matches although there is no x, since a star
  // accepts zero repeats.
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
  // A value set by hand, so that the check after the failed match can tell a score left alone from
  // one that was reset.
  score = 77;
  EXPECT_EQ(nk_strmatch_fuzzy_string("abc", "abd", &score), 0);
  EXPECT_EQ(score, 77) << "score untouched without a match";
  EXPECT_EQ(nk_strmatch_fuzzy_string("", "a", &score), 0);
}

// Takes the length from `allocated`, because the text in the buffer need not be zero-ended. It
// reads the block directly since nk_str_get gives null for an empty text, while this yields an
// empty string.
std::string text_of(const nk_str& s) {
  return std::string((const char*)s.buffer.memory.ptr, s.buffer.allocated);
}

// Gives each test a fresh growing string. TearDown also runs when an ASSERT leaves the test body
// early, so the string is freed then too.
struct Str : ::testing::Test {
  nk_str s;
  void SetUp() override { nk_str_init_default(&s); }
  void TearDown() override { nk_str_free(&s); }
};

// The five runes take 1, 2, 3, 4 and 1 bytes, so they start at bytes 0, 1, 3, 6 and 10 of 11. Rune
// counts and byte counts differ throughout, and an operation that mixed them up would cut a
// sequence in half.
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
  // Rune 3 is the four-byte one and starts at byte 1 + 2 + 3 = 6; `gl` receives its length in
  // bytes.
  EXPECT_EQ(nk_str_at_rune(&s, 3, &r, &gl), nk_str_get(&s) + 6);
  EXPECT_EQ(gl, 4);
  EXPECT_EQ(nk_str_at_rune(&s, 5, &r, &gl), nullptr);
  EXPECT_EQ(nk_str_at_rune(&s, -2, &r, &gl), nullptr);
  // These are the values after the negative position: the look-up clears both outputs, which were
  // not initialised here, as well as giving null.
  EXPECT_EQ(r, 0u);
  EXPECT_EQ(gl, 0);

  // Both the position and the count are in runes: two runes, four bytes, go in before the é.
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
  // The closing 0 ends the list for the `_str_runes` forms, which take no count.
  nk_rune runes[] = {0x1F600, 0x41, 0};
  EXPECT_EQ(nk_str_insert_str_runes(&s, 1, runes), 2);
  EXPECT_EQ(text_of(s),
            "a\xF0\x9F\x98\x80"
            "A\xE2\x82\xAC");
  EXPECT_EQ(nk_str_append_str_runes(&s, runes), 2);
  EXPECT_EQ(s.len, 6);
}

// The insert_at functions report success as 1, not as the number of bytes or runes inserted, and
// their last argument is a length in bytes.
TEST_F(Str, InsertAtRuneAndRemove) {
  nk_str_append_str_char(&s, "abc");
  EXPECT_EQ(nk_str_insert_at_rune(&s, 1, "XY", 2), 1);
  EXPECT_EQ(text_of(s), "aXYbc");
  EXPECT_EQ(s.len, 5);
  // The text has 5 runes, so position 7 does not exist; the insert is refused and not moved to the
  // end.
  EXPECT_EQ(nk_str_insert_at_rune(&s, 7, "Q", 1), 0);
  EXPECT_EQ(text_of(s), "aXYbc");
  nk_str_clear(&s);
  nk_str_append_str_char(&s, "abc");
  nk_str_remove_runes(&s, 1);
  EXPECT_EQ(text_of(s), "ab");
  // Asks for more runes than the two that are left: the text becomes empty, and nk_str_get then
  // gives null rather than a pointer to an empty text.
  nk_str_remove_runes(&s, 5);
  EXPECT_EQ(nk_str_len_char(&s), 0);
  EXPECT_EQ(nk_str_get(&s), nullptr);
  nk_str_append_str_char(&s, "hello");
  nk_str_delete_chars(&s, 1, 3);
  EXPECT_EQ(text_of(s), "ho");
  nk_str_remove_chars(&s, 1);
  EXPECT_EQ(text_of(s), "h");
  // A byte position equal to the length is accepted and appends. Position 9 in a text of 3 bytes
  // is refused.
  EXPECT_EQ(nk_str_insert_at_char(&s, 1, "ey", 2), 1) << "insert at the end";
  EXPECT_EQ(text_of(s), "hey");
  EXPECT_EQ(nk_str_insert_at_char(&s, 9, "!", 1), 0);
}

// The rune inserts give the count asked for (the zero-ended form: the runes
// it read), also where a rune could not go in; the text keeps what went in.
TEST(StrInsertRunes, ResultIsTheCountAskedForEvenWhenRefused) {
  // The closing 0 serves the zero-ended form; the counted rows pass 2 and so stop before it.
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
  // Checks the result and the text apart from each other, because they may disagree: a caller
  // cannot tell from the count whether the runes went in.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nk_str s;
    nk_str_init_default(&s);
    nk_str_append_str_char(&s, c.start);
    int got = c.n < 0 ? nk_str_insert_str_runes(&s, c.pos, c.runes)
                      : nk_str_insert_text_runes(&s, c.pos, c.runes, c.n);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(text_of(s), c.want_text);
    // The texts are plain ASCII, one byte per rune, so strlen gives the number of runes expected
    // in `len`.
    EXPECT_EQ(s.len, (int)strlen(c.want_text));
    nk_str_free(&s);
  }
}

TEST_F(Str, TruncatedSequencesEndEveryWalk) {
  // A cut-off euro sign at the end of the text.
  ASSERT_EQ(nk_str_append_text_char(&s, "ab\xE2\x82", 4), 4);
  // The append reports all 4 bytes, but `len` counts complete runes, and the two bytes of the
  // cut-off sequence make none.
  EXPECT_EQ(s.len, 2);
  EXPECT_EQ(nk_str_rune_at(&s, 5), (nk_rune)'b');
  nk_rune r;
  int gl;
  EXPECT_EQ(nk_str_at_rune(&s, 2, &r, &gl), nullptr);
  // Deleting from rune 1 to the end also takes the incomplete bytes that follow 'b'; they do not
  // stay behind as a tail that no rune position reaches.
  nk_str_delete_runes(&s, 1, 5);
  EXPECT_EQ(text_of(s), "a");
  nk_str_clear(&s);
  nk_str_append_str_char(&s, "x");
  // insert_str_char passes a byte count: multi-byte text is inserted whole.
  EXPECT_EQ(nk_str_insert_str_char(&s, 0, "\xC3\xA9\xC3\xA9"), 4);
  EXPECT_EQ(text_of(s), "\xC3\xA9\xC3\xA9x");
  // Five bytes but three runes: `len` must be counted from the text and not raised by the 4 bytes
  // inserted.
  EXPECT_EQ(s.len, 3);
}

// Every position, length and count an nk_str operation takes, at 0, -1,
// INT_MAX and INT_MIN, on "abc": nothing is ever added in a way that could
// overflow (the sanitizer build stops at the first signed overflow), and
// each result is what the operation's rule gives. A caller's length that
// claims more bytes than its text holds is not tried: the text must hold
// them.
struct StrEdge {
  // One row per operation and argument. `value` goes to the argument under test, the row's lambda
  // fixes the others, and `want_text` is the whole text afterwards.
  const char* what;
  int value;
  std::function<int(nk_str*, int)> op;  // the operation's result, or 0
  const char* want_text;
  int want_result;
};

// Turns a look-up into an int that a row can state: null becomes -1, which keeps it apart from
// offset 0, the start of the text.
int offset_or_minus1(const nk_str* s, const char* p) {
  return p ? (int)(p - (const char*)s->buffer.memory.ptr) : -1;
}

// Has the signature of StrEdge::op, so rows can name it directly. The rune and its length are
// required outputs of the call and are dropped here.
int at_rune_offset(nk_str* s, int pos) {
  nk_rune r;
  int n;
  return offset_or_minus1(s, nk_str_at_rune(s, pos, &r, &n));
}

// Zero-ended, so the same array would suit both forms; the counted rows pass at most 2 and do not
// reach the 0.
const nk_rune XY[] = {'X', 'Y', 0};
const nk_rune X_only[] = {'X', 0};

// Rows for removals and deletions end in `, 0`, which makes the lambda's result 0 and leaves the
// text as the thing checked. Byte and rune forms differ for a count that is too large:
// remove_chars and delete_chars do nothing, while remove_runes and delete_runes take as many as
// there are.
const StrEdge str_edges[] = {
    // append: the count of bytes, runes or code points
    {"append_text_char n 0", 0, [](nk_str* s, int v) { return nk_str_append_text_char(s, "X", v); }, "abc",
     0},
    {"append_text_char n -1", -1, [](nk_str* s, int v) { return nk_str_append_text_char(s, "X", v); }, "abc",
     0},
    {"append_text_char n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_append_text_char(s, "X", v); }, "abc", 0},
    {"append_text_utf8 n -1", -1, [](nk_str* s, int v) { return nk_str_append_text_utf8(s, "X", v); }, "abc",
     0},
    {"append_text_utf8 n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_append_text_utf8(s, "X", v); }, "abc", 0},
    {"append_text_runes n -1", -1, [](nk_str* s, int v) { return nk_str_append_text_runes(s, XY, v); }, "abc",
     0},
    {"append_text_runes n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_append_text_runes(s, XY, v); }, "abc", 0},
    // insert_at_char: byte position and byte count
    {"insert_at_char pos 0", 0, [](nk_str* s, int v) { return nk_str_insert_at_char(s, v, "X", 1); }, "Xabc",
     1},
    {"insert_at_char pos -1", -1, [](nk_str* s, int v) { return nk_str_insert_at_char(s, v, "X", 1); }, "abc",
     0},
    {"insert_at_char pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_at_char(s, v, "X", 1); }, "abc", 0},
    {"insert_at_char pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_at_char(s, v, "X", 1); }, "abc", 0},
    {"insert_at_char n 0", 0, [](nk_str* s, int v) { return nk_str_insert_at_char(s, 1, "X", v); }, "abc", 0},
    {"insert_at_char n -1", -1, [](nk_str* s, int v) { return nk_str_insert_at_char(s, 1, "X", v); }, "abc",
     0},
    {"insert_at_char n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_at_char(s, 1, "X", v); }, "abc", 0},
    // insert_at_rune and the text forms: rune position, then the count
    {"insert_at_rune pos 0", 0, [](nk_str* s, int v) { return nk_str_insert_at_rune(s, v, "X", 1); }, "Xabc",
     1},
    {"insert_at_rune pos -1", -1, [](nk_str* s, int v) { return nk_str_insert_at_rune(s, v, "X", 1); }, "abc",
     0},
    {"insert_at_rune pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_at_rune(s, v, "X", 1); }, "abc", 0},
    {"insert_at_rune pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_at_rune(s, v, "X", 1); }, "abc", 0},
    {"insert_at_rune n -1", -1, [](nk_str* s, int v) { return nk_str_insert_at_rune(s, 1, "X", v); }, "abc",
     0},
    {"insert_at_rune n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_at_rune(s, 1, "X", v); }, "abc", 0},
    {"insert_text_utf8 pos 0", 0, [](nk_str* s, int v) { return nk_str_insert_text_utf8(s, v, "X", 1); },
     "Xabc", 1},
    {"insert_text_utf8 pos -1", -1, [](nk_str* s, int v) { return nk_str_insert_text_utf8(s, v, "X", 1); },
     "abc", 0},
    {"insert_text_utf8 pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_text_utf8(s, v, "X", 1); }, "abc", 0},
    {"insert_text_utf8 pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_text_utf8(s, v, "X", 1); }, "abc", 0},
    {"insert_text_utf8 n 0", 0, [](nk_str* s, int v) { return nk_str_insert_text_utf8(s, 1, "X", v); }, "abc",
     0},
    {"insert_text_utf8 n -1", -1, [](nk_str* s, int v) { return nk_str_insert_text_utf8(s, 1, "X", v); },
     "abc", 0},
    {"insert_text_utf8 n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_text_utf8(s, 1, "X", v); }, "abc", 0},
    {"insert_text_char pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_text_char(s, v, "X", 1); }, "abc", 0},
    {"insert_text_char n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_text_char(s, 1, "X", v); }, "abc", 0},
    {"insert_str_char pos 0", 0, [](nk_str* s, int v) { return nk_str_insert_str_char(s, v, "X"); }, "Xabc",
     1},
    {"insert_str_char pos -1", -1, [](nk_str* s, int v) { return nk_str_insert_str_char(s, v, "X"); }, "abc",
     0},
    {"insert_str_char pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_str_char(s, v, "X"); }, "abc", 0},
    {"insert_str_char pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_str_char(s, v, "X"); }, "abc", 0},
    {"insert_str_utf8 pos 0", 0, [](nk_str* s, int v) { return nk_str_insert_str_utf8(s, v, "X"); }, "Xabc",
     1},
    {"insert_str_utf8 pos -1", -1, [](nk_str* s, int v) { return nk_str_insert_str_utf8(s, v, "X"); }, "abc",
     0},
    {"insert_str_utf8 pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_str_utf8(s, v, "X"); }, "abc", 0},
    {"insert_str_utf8 pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_str_utf8(s, v, "X"); }, "abc", 0},
    // the rune inserts give the count asked for, also when refused
    {"insert_text_runes pos 0", 0, [](nk_str* s, int v) { return nk_str_insert_text_runes(s, v, XY, 2); },
     "XYabc", 2},
    {"insert_text_runes pos -1", -1, [](nk_str* s, int v) { return nk_str_insert_text_runes(s, v, XY, 2); },
     "abc", 2},
    {"insert_text_runes pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_text_runes(s, v, XY, 2); }, "abc", 2},
    {"insert_text_runes pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_text_runes(s, v, XY, 2); }, "abc", 2},
    {"insert_text_runes n 0", 0, [](nk_str* s, int v) { return nk_str_insert_text_runes(s, 1, XY, v); },
     "abc", 0},
    {"insert_text_runes n -1", -1, [](nk_str* s, int v) { return nk_str_insert_text_runes(s, 1, XY, v); },
     "abc", 0},
    {"insert_text_runes n INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_text_runes(s, 1, XY, v); }, "abc", 0},
    {"insert_text_runes into an empty text at INT_MAX: the first appends, the second is past every position",
     INT_MAX,
     [](nk_str* s, int v) {
       // Empties the \"abc\" that the test put in, since the first rune is taken at any position
       // only when the text is empty. Stepping on from INT_MAX for the second rune is where a
       // plain addition would overflow.
       nk_str_clear(s);
       return nk_str_insert_text_runes(s, v, XY, 2);
     },
     "X", 2},
    {"insert_str_runes pos 0", 0, [](nk_str* s, int v) { return nk_str_insert_str_runes(s, v, X_only); },
     "Xabc", 1},
    {"insert_str_runes pos -1", -1, [](nk_str* s, int v) { return nk_str_insert_str_runes(s, v, X_only); },
     "abc", 1},
    {"insert_str_runes pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return nk_str_insert_str_runes(s, v, X_only); }, "abc", 1},
    {"insert_str_runes pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return nk_str_insert_str_runes(s, v, X_only); }, "abc", 1},
    // removal from the end
    {"remove_chars n 0", 0, [](nk_str* s, int v) { return nk_str_remove_chars(s, v), 0; }, "abc", 0},
    {"remove_chars n -1", -1, [](nk_str* s, int v) { return nk_str_remove_chars(s, v), 0; }, "abc", 0},
    {"remove_chars n INT_MAX: more than the text", INT_MAX,
     [](nk_str* s, int v) { return nk_str_remove_chars(s, v), 0; }, "abc", 0},
    {"remove_chars n INT_MIN", INT_MIN, [](nk_str* s, int v) { return nk_str_remove_chars(s, v), 0; }, "abc",
     0},
    {"remove_runes n 0", 0, [](nk_str* s, int v) { return nk_str_remove_runes(s, v), 0; }, "abc", 0},
    {"remove_runes n -1", -1, [](nk_str* s, int v) { return nk_str_remove_runes(s, v), 0; }, "abc", 0},
    {"remove_runes n INT_MAX empties", INT_MAX, [](nk_str* s, int v) { return nk_str_remove_runes(s, v), 0; },
     "", 0},
    {"remove_runes n INT_MIN", INT_MIN, [](nk_str* s, int v) { return nk_str_remove_runes(s, v), 0; }, "abc",
     0},
    // deletion of a run: [pos, pos + n) in bytes, n runes from pos
    {"delete_chars pos 0", 0, [](nk_str* s, int v) { return nk_str_delete_chars(s, v, 1), 0; }, "bc", 0},
    {"delete_chars pos -1", -1, [](nk_str* s, int v) { return nk_str_delete_chars(s, v, 1), 0; }, "abc", 0},
    {"delete_chars pos INT_MAX", INT_MAX, [](nk_str* s, int v) { return nk_str_delete_chars(s, v, 1), 0; },
     "abc", 0},
    {"delete_chars pos INT_MIN", INT_MIN, [](nk_str* s, int v) { return nk_str_delete_chars(s, v, 1), 0; },
     "abc", 0},
    {"delete_chars n 0", 0, [](nk_str* s, int v) { return nk_str_delete_chars(s, 1, v), 0; }, "abc", 0},
    {"delete_chars n -1", -1, [](nk_str* s, int v) { return nk_str_delete_chars(s, 1, v), 0; }, "abc", 0},
    {"delete_chars n INT_MAX: past the end, nothing", INT_MAX,
     [](nk_str* s, int v) { return nk_str_delete_chars(s, 1, v), 0; }, "abc", 0},
    {"delete_chars n INT_MIN", INT_MIN, [](nk_str* s, int v) { return nk_str_delete_chars(s, 1, v), 0; },
     "abc", 0},
    {"delete_runes pos 0", 0, [](nk_str* s, int v) { return nk_str_delete_runes(s, v, 1), 0; }, "bc", 0},
    {"delete_runes pos -1", -1, [](nk_str* s, int v) { return nk_str_delete_runes(s, v, 1), 0; }, "abc", 0},
    {"delete_runes pos INT_MAX", INT_MAX, [](nk_str* s, int v) { return nk_str_delete_runes(s, v, 1), 0; },
     "abc", 0},
    {"delete_runes pos INT_MIN", INT_MIN, [](nk_str* s, int v) { return nk_str_delete_runes(s, v, 1), 0; },
     "abc", 0},
    {"delete_runes n 0", 0, [](nk_str* s, int v) { return nk_str_delete_runes(s, 1, v), 0; }, "abc", 0},
    {"delete_runes n -1", -1, [](nk_str* s, int v) { return nk_str_delete_runes(s, 1, v), 0; }, "abc", 0},
    {"delete_runes n INT_MAX: as many as remain", INT_MAX,
     [](nk_str* s, int v) { return nk_str_delete_runes(s, 1, v), 0; }, "a", 0},
    {"delete_runes n INT_MIN", INT_MIN, [](nk_str* s, int v) { return nk_str_delete_runes(s, 1, v), 0; },
     "abc", 0},
    // look-ups: the byte offset found (-1 for null), or the code point
    {"at_char pos 0", 0, [](nk_str* s, int v) { return offset_or_minus1(s, nk_str_at_char(s, v)); }, "abc",
     0},
    {"at_char pos -1", -1, [](nk_str* s, int v) { return offset_or_minus1(s, nk_str_at_char(s, v)); }, "abc",
     -1},
    {"at_char pos INT_MAX", INT_MAX,
     [](nk_str* s, int v) { return offset_or_minus1(s, nk_str_at_char(s, v)); }, "abc", -1},
    {"at_char pos INT_MIN", INT_MIN,
     [](nk_str* s, int v) { return offset_or_minus1(s, nk_str_at_char(s, v)); }, "abc", -1},
    {"at_rune pos 0", 0, at_rune_offset, "abc", 0},
    {"at_rune pos -1", -1, at_rune_offset, "abc", -1},
    {"at_rune pos INT_MAX", INT_MAX, at_rune_offset, "abc", -1},
    {"at_rune pos INT_MIN", INT_MIN, at_rune_offset, "abc", -1},
    {"rune_at pos 0", 0, [](nk_str* s, int v) { return (int)nk_str_rune_at(s, v); }, "abc", 'a'},
    {"rune_at pos -1", -1, [](nk_str* s, int v) { return (int)nk_str_rune_at(s, v); }, "abc", 0},
    {"rune_at pos INT_MAX: the last rune", INT_MAX,
     [](nk_str* s, int v) { return (int)nk_str_rune_at(s, v); }, "abc", 'c'},
    {"rune_at pos INT_MIN", INT_MIN, [](nk_str* s, int v) { return (int)nk_str_rune_at(s, v); }, "abc", 0},
};

// Each row starts from a new string holding \"abc\", so no row depends on the one before it, and a
// failing row does not spoil the next.
TEST(StrEdges, PositionsLengthsAndCountsAtTheIntLimits) {
  for (const StrEdge& c : str_edges) {
    SCOPED_TRACE(c.what);
    nk_str s;
    nk_str_init_default(&s);
    ASSERT_EQ(nk_str_append_str_char(&s, "abc"), 3);
    EXPECT_EQ(c.op(&s, c.value), c.want_result);
    EXPECT_EQ(text_of(s), c.want_text);
    // Recounts the runes from the bytes and compares them with the stored `len`, so an operation
    // that changed the text without its count, or the count without the text, fails even when the
    // text is as wanted.
    EXPECT_EQ(s.len, nk_utf_len(nk_str_get(&s), nk_str_len_char(&s))) << "len counts the runes";
    nk_str_free(&s);
  }
}

// The string has room for 8 bytes and holds 6, so any 3-byte insert or append needs a ninth byte
// and with it a second block, which the budget refuses.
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
  // The 'g' and the 'h' fill bytes 7 and 8 and the 'i' needs a growth, so the result is 2 and the
  // text keeps the two. The text forms above go in whole or not at all.
  EXPECT_EQ(nk_str_append_str_runes(&s, runes), 2) << "runes go in one by one until full";
  EXPECT_EQ(text_of(s), "abcdefgh");
  EXPECT_EQ(s.len, 8);
  // The rune inserts give the count asked for when the buffer cannot grow.
  EXPECT_EQ(nk_str_insert_str_runes(&s, 1, runes), 3);
  // The block is full and cannot grow, so nothing goes in, yet the result is still the count asked
  // for; the text check that follows is what shows the refusal.
  EXPECT_EQ(nk_str_insert_text_runes(&s, 1, runes, 2), 2);
  EXPECT_EQ(text_of(s), "abcdefgh");
  nk_str_free(&s);
  EXPECT_EQ(budget.live, 0);

  // A fixed block is never filled to its last byte by an insertion.
  char block[4];
  nk_str f;
  nk_str_init_fixed(&f, block, sizeof block);
  EXPECT_EQ(nk_str_insert_at_char(&f, 0, "abc", 3), 1);
  // Three of the four bytes are in use and this one would fit exactly, but the insertion is
  // refused and `len` stays at 3.
  EXPECT_EQ(nk_str_insert_at_char(&f, 3, "d", 1), 0);
  EXPECT_EQ(f.len, 3);
}

}  // namespace

namespace {

// The pattern's meaning worked out another way: which (text position,
// pattern position) pairs can be reached, filled in from the end.
int filter_reference(const std::string& text, const std::string& regexp) {
  // A '^' is an anchor only as the first character. It is cut off here, so one further on, as in
  // \"a^b\", is compared as a plain character.
  const bool anchored = !regexp.empty() && regexp[0] == '^';
  const std::string p = anchored ? regexp.substr(1) : regexp;
  const size_t n = text.size(), m = p.size();
  // at[i][j]: the pattern from byte j matches a start of the text from i.
  char at[33][33];
  // The table holds indices 0 to 32, and index n or m stands for the end. Longer inputs give -1,
  // which is neither of the two results a filter is expected to give, so a comparison made with
  // them fails instead of passing by chance.
  if (n > 32 || m > 32) return -1;
  // Runs from the end because an entry depends on `at[i + 1]` and on `j + 1` or `j + 2`, which
  // have to be filled in already. The test `i-- > 0` lets the unsigned index reach 0 without
  // wrapping.
  for (size_t i = n + 1; i-- > 0;) {
    for (size_t j = m + 1; j-- > 0;) {
      // With the pattern used up the match stands, whatever text is left; only a closing '$'
      // demands the end of the text.
      if (j == m) {
        at[i][j] = 1;
      } else if (j + 1 < m && p[j + 1] == '*') {
        // A starred character either matches nothing and the pattern goes on at `j + 2`, or takes
        // one byte and stays at `j`. This case comes before the '$' case, so in \"$*\" the '$' is
        // a starred plain character.
        const bool takes = i < n && (p[j] == '.' || p[j] == text[i]);
        at[i][j] = at[i][j + 2] || (takes && at[i + 1][j]);
      } else if (p[j] == '$' && j + 1 == m) {
        // Only a '$' in the last place means the end of the text. Any other, as in \"a$b\", is
        // compared as itself.
        at[i][j] = i == n;
      } else {
        // A backslash has no special meaning here either: in \"^x\\.y\" it has to match a
        // backslash in the text, so \"x.y\" gives 0.
        at[i][j] = i < n && (p[j] == '.' || p[j] == text[i]) && at[i + 1][j + 1];
      }
    }
  }
  if (anchored) return at[0][0];
  // Without an anchor any start will do, including i = n, the empty rest of the text, where
  // patterns such as \"x*\" or \"$\" still match.
  for (size_t i = 0; i <= n; ++i)
    if (at[i][0]) return 1;
  return 0;
}

// Builds the long patterns of the timing test; zero or fewer times gives an empty string.
std::string repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

}  // namespace

// Compares nk_strfilter with filter_reference on 1 + 6 + 36 + 216 + 1296 = 1555 patterns and 1 + 3
// + 9 + 27 + 81 = 121 texts, 188155 pairs in all, so odd forms such as a leading star or a '^' in
// the middle are covered without being listed.
TEST(StrFilter, MeansWhatTheReferenceMeans) {
  // Every pattern of up to four characters from an alphabet that holds
  // each special character, against every text of up to four characters
  // (a star among them, as a literal).
  const std::string pattern_chars = "ab.*^$";
  std::vector<std::string> patterns = {""}, texts = {""};
  for (size_t len = 1; len <= 4; ++len) {
    // The size is fixed before the loop because the loop appends to the same vector. Only entries
    // of length `len - 1` are extended, so each string is made exactly once.
    const size_t before = patterns.size();
    for (size_t k = 0; k < before; ++k)
      if (patterns[k].size() == len - 1)
        for (char c : pattern_chars) patterns.push_back(patterns[k] + c);
  }
  for (size_t len = 1; len <= 4; ++len) {
    const size_t before = texts.size();
    for (size_t k = 0; k < before; ++k)
      if (texts[k].size() == len - 1)
        for (char c : std::string("ab*")) texts.push_back(texts[k] + c);
  }
  // Uses ASSERT so that the first difference ends the test; a wrong rule would otherwise print a
  // message for thousands of pairs.
  for (const auto& p : patterns) {
    for (const auto& t : texts) {
      ASSERT_EQ(nk_strfilter(t.c_str(), p.c_str()), filter_reference(t, p)) << "'" << t << "' ~ '" << p << "'";
    }
  }
  // Longer texts with runs that the stars must share out.
  const struct {
    // No expected results are written down, as the reference works them out. Each text and pattern
    // has to stay within the reference's 32 characters.
    const char *text, *pattern;
  } longer[] = {{"aaaaaaaaab", "a*a*a*a*b"}, {"aaaaaaaaaa", "a*a*a*a*b"}, {"abababab", "^a.*b$"},
                {"xyzzy", "z*y$"},           {"hello", "^h.*o$"},         {"hello", "l*o$"},
                {"aab", "^a*a*b$"},          {"ab", "^a*ab*$"},           {"ab", "^$"},
                {"a$b", "a$b"},              {"a^b", "a^b"},              {"x.y", "^x\\.y"},
                {"**", "^**"},               {"a.$", "^a.\\$"}};
  for (const auto& c : longer)
    EXPECT_EQ(nk_strfilter(c.text, c.pattern), filter_reference(c.text, c.pattern)) << c.text << " ~ " << c.pattern;
}

// Inputs that are costly for a matcher that tries every way of sharing the text among the stars,
// and for one that recurses once per atom.
TEST(StrFilter, StarsThatBacktrackAndLongPatterns) {
  // (a*)^14 b against 40 'a': no match, each start tried once per atom.
  // Backtracking took far longer than ten seconds here; the budget is far
  // from both.
  const std::string as(40, 'a');
  // Fourteen stars can divide the 40 letters in a huge number of ways, and the missing 'b' makes
  // all of them fail, so a matcher without a bound on its steps would try them all.
  const std::string stars = repeated("a*", 14) + "b";
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(nk_strfilter(as.c_str(), stars.c_str()), 0);
  // The same pattern with the 'b' present, so that the quick answer above cannot come from always
  // refusing such patterns.
  EXPECT_EQ(nk_strfilter((as + "b").c_str(), stars.c_str()), 1);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Covers the two matches above only; the long patterns below come after the clock was read.
  EXPECT_LT(ms, 500.0);
  // 600 KB of pattern: no stack frame per atom.
  const std::string huge = repeated("a*", 300000);
  // Every one of the 300000 stars has to match nothing here. These patterns are far too long for
  // filter_reference, so the results are stated directly.
  EXPECT_EQ(nk_strfilter("", huge.c_str()), 1);
  EXPECT_EQ(nk_strfilter("aaa", huge.c_str()), 1);
  // After all the stars the 'b' still needs a character that the empty text does not have, so the
  // whole pattern must be walked to its end to find that out.
  EXPECT_EQ(nk_strfilter("", (huge + "b").c_str()), 0);
  EXPECT_EQ(nk_strfilter("", ("^" + huge + "$").c_str()), 1);
}

// Back records of any alignment keep it when the block grows, for a back
// or a front request, from any capacity: the allocator's blocks are
// aligned to 16 only, so a 32- or 64-byte record keeps its alignment only
// when the growth places the new end for it.
TEST(Buffer, BackRecordsOfAnyAlignmentStayAlignedAfterGrowth) {
  // 48 is not a power of two, so the alignment has to be worked out by remainder; masking off low
  // bits would not do for it.
  for (nk_size align : {32, 64, 48, 128}) {
    // Grows by half plus 7 each time: 4096, 6151, 9233 and so on. The odd step keeps most
    // capacities off every alignment tried, and the varied sizes give the allocator a chance to
    // return blocks at different offsets from a 64-byte boundary.
    for (nk_size initial = 4096; initial <= 200000; initial = initial * 3 / 2 + 7) {
      for (bool back_request : {true, false}) {
        SCOPED_TRACE(std::to_string(initial) + " bytes, records aligned to " + std::to_string(align) +
                     (back_request ? ", grown by a back request" : ", grown by a front request"));
        nk_buffer b;
        nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
        nk_buffer_init(&b, &a, initial);
        std::vector<nk_size> from_end;
        for (uint64_t i = 0; i < 3; ++i) {
          auto* rec = (uint64_t*)nk_buffer_alloc(&b, NK_BUFFER_BACK, 24, align);
          ASSERT_NE(rec, nullptr);
          // Checks the address and not the offset in the block: with a block aligned to 16 only,
          // an offset that is a multiple of 64 does not make the address one.
          ASSERT_EQ((uintptr_t)rec % align, 0u);
          *rec = 0xB0 + i;
          // A record of 24 bytes with a larger alignment leaves gaps, so the distance cannot be
          // worked out from the sizes alone and is noted for each record.
          from_end.push_back(b.memory.size - offset_of(b, rec));
        }
        const nk_size old_capacity = b.memory.size;
        // Either request asks for as many bytes as the buffer began with, which cannot fit beside
        // the three records. Both ask for less alignment than the records have, so the growth must
        // use the largest alignment handed out so far and not that of the request at hand.
        if (back_request)
          ASSERT_NE(nk_buffer_alloc(&b, NK_BUFFER_BACK, initial, 8), nullptr);
        else
          ASSERT_NE(nk_buffer_alloc(&b, NK_BUFFER_FRONT, initial, 0), nullptr);
        ASSERT_GT(b.memory.size, old_capacity) << "it grew";
        const char* mem = (const char*)b.memory.ptr;
        for (uint64_t i = 0; i < 3; ++i) {
          // Finds the record again from the new end. If the growth had moved the back part by a
          // different amount, the value read here would not be the one stored.
          const char* rec = mem + b.memory.size - from_end[i];
          EXPECT_EQ((uintptr_t)rec % align, 0u) << i;
          uint64_t v;
          memcpy(&v, rec, sizeof v);
          EXPECT_EQ(v, 0xB0 + i) << i;
        }
        nk_buffer_free(&b);
      }
    }
  }
}
