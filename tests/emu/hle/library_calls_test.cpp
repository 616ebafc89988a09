// Small library calls: the guest sprintf against the host's snprintf,
// string and memory functions at the edges of guest memory, the pad
// filter, the vertical-blank counter, Krom2RawAdd and the table calls.
#include <cstdio>
#include <optional>

#include "emu/cpu_fixture.h"
#include "emu/hle/library_calls.h"
#include "emu/hle/syscalls.h"
#include "support/stdout_capture.h"

namespace {

// The three buffers are 0x1000 bytes apart, so the short strings put in them can't run into each
// other.
constexpr guest_addr OUT = 0x08B00000u;
constexpr guest_addr FMT = 0x08B01000u;
constexpr guest_addr STR = 0x08B02000u;
// The first addresses past the scratchpad and past RAM; the tests subtract a few bytes to place
// data right against the end.
constexpr guest_addr SPAD_END = 0x00014000u;
constexpr guest_addr RAM_END = 0x09300000u;

// Copies through a host pointer, so the whole string with its terminator must fit at the address.
void put_string(guest_addr a, const char* s) { std::memcpy(guest_ptr(a), s, std::strlen(s) + 1); }
std::string get_string(guest_addr a) { return reinterpret_cast<const char*>(guest_ptr(a)); }

// Arguments go into consecutive registers from A0; none go to the stack, so a test that needs more
// writes them at SP itself. The value returned is whatever V0 holds afterwards, also for calls
// that set no result.
u32 call(u32 n, std::vector<u32> args) {
  for (size_t i = 0; i < args.size(); ++i) mips_set_reg(MIPS_A0 + static_cast<u32>(i), args[i]);
  syscall_dispatch(n);
  return mips_get_reg(MIPS_V0);
}

// The destination and the format take the first two argument registers, so the caller's values
// start at the third. The count returned must equal the length of the text, terminator not
// counted.
std::string guest_sprintf(const char* fmt, std::vector<u32> args) {
  put_string(FMT, fmt);
  args.insert(args.begin(), {OUT, FMT});
  u32 n = call(5, args);
  std::string out = get_string(OUT);
  EXPECT_EQ(n, out.size()) << fmt;
  return out;
}

struct format_case {
  const char* fmt;
  u32 a, b, c;
};

// Formats on which the guest formatter and C's agree.
const format_case k_like_host[] = {
    {"plain text", 0, 0, 0},     {"%d", 42, 0, 0},          {"%d", 0xFFFFFFD6u, 0, 0},
    {"%d", 0x80000000u, 0, 0},   {"%u", 0x80000000u, 0, 0}, {"%u", 0xFFFFFFFFu, 0, 0},
    {"%5d", 42, 0, 0},           {"%05d", 42, 0, 0},        {"%+d", 7, 0, 0},
    {"%+d", 0xFFFFFFF9u, 0, 0},  {"% 3u", 5, 0, 0},         {"%x", 0xDEADBEEFu, 0, 0},
    {"%04x", 0x1F, 0, 0},        {"%X", 0xAB, 0, 0},        {"%08X", 0xAB, 0, 0},
    {"%c%c", 'h', 0x169, 0},     {"100%%", 0, 0, 0},        {"%d-%u-%x", 1, 2, 255},
    {"%3x|%2d", 0xABCD, 123, 0}, {"%0d", 9, 0, 0},          {"%1d", 77, 0, 0},
};

TEST(Sprintf, MatchesTheHostWhereTheFormatsAgree) {
  fresh_cpu();
  for (const format_case& c : k_like_host) {
    char host[128];
    // All three values are passed whatever the format uses; C ignores the surplus ones.
    std::snprintf(host, sizeof host, c.fmt, c.a, c.b, c.c);
    EXPECT_EQ(guest_sprintf(c.fmt, {c.a, c.b, c.c}), host) << c.fmt;
  }
}

struct own_case {
  const char* name;
  const char* fmt;
  std::vector<u32> args;
  const char* out;
};

// Where the guest formatter parts from C. For -42, "%5d" writes the sign and then pads the digits
// to five, giving "-   42" where C gives "  -42". With '+' the sign is part of the width, and the
// '0' after it is not taken as a fill: -7 in "%+04d" gives "-  7", not "-007".
const own_case k_own[] = {
    {"NegativeWidthDoesNotCountTheSign", "%5d", {0xFFFFFFD6u}, "-   42"},
    {"NegativeZeroFillAfterTheSign", "%05d", {0xFFFFFFD6u}, "-00042"},
    {"PlusSignCountsAndComesFirst", "%+5d", {7}, "+   7"},
    {"OneFlagOnlySoPlusFillsWithSpaces", "%+04d", {0xFFFFFFF9u}, "-  7"},
    {"StringCopiedUnpadded", "[%8s]", {STR}, "[guest]"},
    {"UnknownConversionUsesNoArgument", "%q%d", {5}, "5"},
    {"PercentAtTheEnd", "ab%", {}, "ab"},
    {"ArgumentsPastT3ComeFromTheStack", "%d%d%d%d%d%d%d%d", {1, 2, 3, 4, 5, 6}, "12345678"},
};

class SprintfOwn : public ::testing::TestWithParam<own_case> {};

TEST_P(SprintfOwn, WritesTheGuestFormattersText) {
  const own_case& c = GetParam();
  fresh_cpu();
  put_string(STR, "guest");
  const guest_addr sp = 0x09200000u;
  mips_set_reg(MIPS_SP, sp);
  // Eight argument registers less the destination and the format leave six for conversions, so the
  // seventh value is read at SP and the eighth at SP + 4.
  guest_write32(sp, 7);
  guest_write32(sp + 4, 8);
  EXPECT_EQ(guest_sprintf(c.fmt, c.args), c.out);
}

// The row's name becomes the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, SprintfOwn, ::testing::ValuesIn(k_own),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Sprintf, BadPointersAndTooLongOutputDoNothing) {
  fresh_cpu();
  // The last four bytes of the scratchpad hold no terminator, so a string that starts there runs
  // into the end of the region.
  std::memset(guest_ptr(SPAD_END - 4), 'x', 4);
  put_string(FMT, "%s");
  put_string(OUT, "keep");
  test_output::stdout_capture printed;
  EXPECT_EQ(call(5, {OUT, FMT, SPAD_END - 4}), 0xFFFFFFFFu);  // unterminated %s
  EXPECT_EQ(call(5, {OUT, SPAD_END - 4}), 0xFFFFFFFFu);       // unterminated format
  put_string(FMT, "%d%d%d%d%d%d%d");
  // Six of the seven values fit in registers; the seventh would be read at SP, the first address
  // past RAM.
  mips_set_reg(MIPS_SP, RAM_END);  // the 7th argument is past RAM
  EXPECT_EQ(call(5, {OUT, FMT, 1, 2, 3, 4, 5, 6}), 0xFFFFFFFFu);
  put_string(FMT, "0123456789");
  // Ten characters and a terminator need 11 bytes, and only 8 are left.
  EXPECT_EQ(call(5, {RAM_END - 8, FMT}), 0xFFFFFFFFu);  // output would leave RAM
  std::string out = printed.take();
  EXPECT_EQ(get_string(OUT), "keep");
  // The word still has the value it got from fresh_cpu(), so no part of the text was written
  // before the failure.
  EXPECT_EQ(guest_read32(RAM_END - 8), 0x0000000Du);
  EXPECT_NE(out.find("WARNING: sprintf"), std::string::npos);
}

// The text is formatted into the destination's room and no further: a
// format that would make gigabytes of text (a 5 MB guest string four
// thousand times) stops at the room's end, writes nothing and fails; a text
// that fills the room to its last byte is written whole.
TEST(Sprintf, FormatsNoFurtherThanTheDestinationsRoom) {
  fresh_cpu();
  // The areas must not overlap: the format takes 8001 bytes, the stacked pointers end below the
  // big string, and that string ends at 0x09100000, inside RAM. From OUT to the end of RAM there
  // are 8 MB, so the second 5 MB copy already goes past the room.
  constexpr guest_addr big = 0x08C00000u, fmt = 0x08A00000u, stack = 0x08BF0000u;
  constexpr u32 big_len = 5u << 20, count = 4000;
  std::memset(guest_ptr(big), 'a', big_len);
  guest_write8(big + big_len, 0);
  std::string f;
  for (u32 i = 0; i < count; ++i) f += "%s";
  put_string(fmt, f.c_str());
  // The first six pointers travel in registers, so the seventh conversion, i = 6, takes the first
  // stack word.
  for (u32 i = 6; i < count; ++i) guest_write32(stack + 4 * (i - 6), big);
  mips_set_reg(MIPS_SP, stack);
  put_string(OUT, "keep");
  test_output::stdout_capture printed;
  EXPECT_EQ(call(5, {OUT, fmt, big, big, big, big, big, big}), 0xFFFFFFFFu);
  const std::string out = printed.take();
  EXPECT_NE(out.find("WARNING: sprintf (system call 5): the text does not fit"), std::string::npos) << out;
  EXPECT_EQ(get_string(OUT), "keep");

  put_string(FMT, "0123456789");
  // Ten characters and the terminator fill the last 11 bytes exactly, while the result counts only
  // the ten.
  EXPECT_EQ(call(5, {RAM_END - 11, FMT}), 10u);
  EXPECT_EQ(get_string(RAM_END - 11), "0123456789");
}

// ---- string and memory functions ----

TEST(StringCalls, Results) {
  fresh_cpu();
  EXPECT_EQ(call(1, {0xFFFFFFFBu}), 5u);
  // The most negative value has no positive counterpart in 32 bits and comes back unchanged.
  EXPECT_EQ(call(2, {0x80000000u}), 0x80000000u);
  EXPECT_EQ(call(1, {12}), 12u);
  put_string(STR, "MiXed 9!");
  EXPECT_EQ(call(10, {STR}), STR);
  EXPECT_EQ(get_string(STR), "mixed 9!");
  EXPECT_EQ(call(9, {STR}), 8u);
  put_string(OUT, "ab");
  EXPECT_EQ(call(6, {OUT, STR}), OUT);
  EXPECT_EQ(get_string(OUT), "abmixed 9!");
  EXPECT_EQ(call(8, {OUT, STR}), OUT);
  EXPECT_EQ(get_string(OUT), "mixed 9!");
  EXPECT_EQ(call(7, {OUT, STR}), 0u);
  put_string(OUT, "\x80");
  put_string(STR, "a");
  // 0x80 is 128 unsigned and more than 'a' (97); as a signed char it would be -128 and the sign of
  // the result would turn.
  EXPECT_GT(static_cast<i32>(call(7, {OUT, STR})), 0);  // bytes compare unsigned
  put_string(OUT, "ab");
  put_string(STR, "abc");
  EXPECT_LT(static_cast<i32>(call(7, {OUT, STR})), 0);
  // Only the low byte of 0x1241 is stored, 0x41 or 'A'. The three bytes also cover the terminator
  // of "ab", so the next check takes a fixed length.
  EXPECT_EQ(call(4, {OUT, 0x1241, 3}), OUT);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(guest_ptr(OUT)), 3), "AAA");
}

TEST(StringCalls, OverlappingMemcpyIsAForwardByteCopy) {
  fresh_cpu();
  put_string(OUT, "abcdef");
  // Each byte written is the next one read, so the 'a' spreads over four places. A copy that
  // allowed for the overlap, as memmove does, would give "aabcdf".
  call(3, {OUT + 1, OUT, 4});
  EXPECT_EQ(get_string(OUT), "aaaaaf");
  put_string(OUT, "abcdef");
  call(3, {OUT, OUT + 1, 4});
  EXPECT_EQ(get_string(OUT), "bcdeef");
}

struct bound_case {
  const char* name;
  u32 n;
  std::vector<u32> args;
  // Left empty for calls whose result is not checked; the comparison calls must return 0xFFFFFFFF.
  std::optional<u32> v0{};  // the result, where the call gives one
};

const bound_case k_bounds[] = {
    {"MemcpyDestinationPastRam", 3, {RAM_END - 16, OUT, 32}},
    {"MemcpySourcePastScratchpad", 3, {OUT, SPAD_END - 16, 32}},
    {"MemcpyHugeLength", 3, {OUT, STR, 0xFFFFFFFFu}},
    {"MemsetPastRam", 4, {RAM_END - 4, 0, 8}},
    {"StrcpyNoRoom", 8, {RAM_END - 2, STR}},
    {"StrcpyUnterminatedSource", 8, {OUT, SPAD_END - 4}},
    {"StrcatNoRoom", 6, {RAM_END - 3, STR}},
    {"StrlenUnterminated", 9, {SPAD_END - 4}},
    {"StrlwrUnterminated", 10, {SPAD_END - 4}},
    {"StrcmpBadAddress", 7, {0x20000000u, STR}, 0xFFFFFFFFu},
    {"StrcmpBadRightAddress", 7, {STR, 0x20000000u}, 0xFFFFFFFFu},
    {"StrcmpUnterminatedRight", 7, {STR, SPAD_END - 4}, 0xFFFFFFFFu},
    {"StrcmpUnterminatedLeft", 7, {SPAD_END - 4, STR}, 0xFFFFFFFFu},
};

class Bounds : public ::testing::TestWithParam<bound_case> {};

TEST_P(Bounds, CallThatWouldLeaveGuestMemoryDoesNothing) {
  const bound_case& c = GetParam();
  fresh_cpu();
  std::memset(guest_ptr(SPAD_END - 4), 'X', 4);
  put_string(STR, "text");
  put_string(OUT, "out");
  // The zero byte is at RAM_END - 4 and '1' fills the last three bytes, so the strcat row, whose
  // destination is RAM_END - 3, finds no terminator before RAM ends.
  guest_write32(RAM_END - 4, 0x31313100u);  // "\0111" : a string "" that ends at once
  // Both regions are copied after the strings are in place and compared whole afterwards. That
  // also catches a partial write, such as the 16 bytes of a 32-byte memcpy that would still have
  // fitted.
  std::vector<u8> before(guest_static_ram(), guest_static_ram() + guest_ram_size);
  std::vector<u8> spad(guest_static_scratchpad(), guest_static_scratchpad() + guest_scratchpad_size);
  test_output::stdout_capture printed;
  const u32 v0 = call(c.n, c.args);
  if (c.v0) {
    EXPECT_EQ(v0, *c.v0);
  }
  std::string out = printed.take();
  EXPECT_EQ(out.rfind("WARNING: ", 0), 0u) << out;
  EXPECT_EQ(std::memcmp(before.data(), guest_static_ram(), guest_ram_size), 0);
  EXPECT_EQ(std::memcmp(spad.data(), guest_static_scratchpad(), guest_scratchpad_size), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, Bounds, ::testing::ValuesIn(k_bounds),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- pad ----

struct pad_case {
  const char* name;
  std::vector<u32> in, out;
};

// 0x20 is right, 0x80 left, 0x10 up and 0x40 down. When both of a pair are held, the one pressed
// later wins: after 0x80, 0xA0 gives 0x20 and goes on doing so while both stay down. If both
// arrive in the same read there is no newer one, and both are dropped.
const pad_case k_pads[] = {
    {"RightThenBothGivesLeft", {0x20, 0xA0}, {0x20, 0x80}},
    {"LeftThenBothGivesRight", {0x80, 0xA0, 0xA0}, {0x80, 0x20, 0x20}},
    {"BothFromNothingGivesNeither", {0xA0, 0xA0}, {0, 0}},
    {"UpThenBothGivesDown", {0x10, 0x50}, {0x10, 0x40}},
    {"PairsAreIndependent", {0x30, 0xF0}, {0x30, 0xC0}},
    {"OtherBitsPass", {0x8009, 0x80A9}, {0x8009, 0x8009}},
    {"NewerDirectionAfterRelease", {0x80, 0xA0, 0x20, 0xA0}, {0x80, 0x20, 0x20, 0x80}},
};

class Pad : public ::testing::TestWithParam<pad_case> {};

TEST_P(Pad, FilterKeepsTheNewerDirection) {
  const pad_case& c = GetParam();
  fresh_cpu();
  set_pad_state(0);
  // The filter remembers earlier reads, so without this one a row could start from the directions
  // left by the row before.
  read_pad_filtered();  // nothing held: a known filter state
  for (size_t i = 0; i < c.in.size(); ++i) {
    set_pad_state(c.in[i]);
    // System calls 27 and 26 take turns within a row, so the expected values hold only if both
    // share one filter state.
    EXPECT_EQ(call(i % 2 ? 26 : 27, {}), c.out[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, Pad, ::testing::ValuesIn(k_pads),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- vertical blank, constants ----

TEST(VerticalBlank, CountsFramesSinceTheClear) {
  fresh_cpu();
  is_jp_edition = 1;
  call(90, {});
  EXPECT_EQ(guest_read32(0x08C5F764u), frame_counter);
  // The result goes up in steps of 256 and starts at one step: 256 straight after call 90, 512
  // after one system call 225.
  EXPECT_EQ(call(91, {}), 256u);
  syscall_dispatch(225);
  EXPECT_EQ(call(91, {}), 512u);
  call(89, {});
  EXPECT_EQ(guest_read32(0x08C5F764u), 0u);
  is_jp_edition = 0;
  call(90, {});
  // The word that holds the counter has another address in each edition.
  EXPECT_EQ(guest_read32(0x08C63B24u), frame_counter);
}

// ---- font address ----

struct krom_case {
  u32 code;
  u32 base;   // 1, 2 or 3; 0 for none
  i32 index;  // glyph index, -1 for the range base itself
};

// Second byte 0x7F has no glyph and no index: 0x817E is 62 and 0x8180 is 63. So a lead byte spans
// 188 codes: 0x8940 is 94, and 0x9872, 15 lead bytes and 50 codes on, is 94 + 15 * 188 + 50 =
// 2964. The last row shows that only the low 16 bits of the code count.
const krom_case k_krom[] = {
    {0x8140, 1, 0},   {0x817E, 1, 62},  {0x817F, 1, -1},
    {0x8180, 1, 63},  {0x81AD, 1, -1},  {0x81FC, 1, 146},
    {0x824F, 1, 147}, {0x849F, 1, 492}, {0x84BE, 1, 523},
    {0x84BF, 0, 0},   {0x8540, 2, 0},   {0x8640, 2, 256},
    {0x8740, 2, 160}, {0x875B, 2, -1},  {0x8796, 2, 194 + 50},
    {0x8797, 0, 0},   {0x889E, 0, 0},   {0x889F, 3, 0},
    {0x88FC, 3, 93},  {0x8940, 3, 94},  {0x8941, 3, 95},
    {0x897E, 3, 156}, {0x897F, 3, -1},  {0x8980, 3, 157},
    {0x899E, 3, 187}, {0x899F, 3, 188}, {0x9872, 3, 50 + 94 * 31},
    {0x9873, 0, 0},   {0x0041, 0, 0},   {0x12348140, 1, 0},
};

TEST(Krom2RawAdd, GlyphAddressesInBothEditions) {
  for (u8 jp : {1, 0}) {
    is_jp_edition = jp;
    const u32 bases[4] = {0, jp ? 0x089406D4u : 0x089467C4u, jp ? 0x08959FB4u : 0x089600A4u,
                          jp ? 0x0894443Cu : 0x0894A52Cu};
    for (const krom_case& k : k_krom) {
      // A glyph takes 30 bytes, so index 62 lies 1860 bytes after its base.
      u32 want = k.base == 0 ? 0xFFFFFFFFu : bases[k.base] + (k.index < 0 ? 0 : 30u * k.index);
      EXPECT_EQ(Krom2RawAdd(k.code), want) << std::hex << k.code << " jp " << int(jp);
    }
  }
  is_jp_edition = 0;
  fresh_cpu();
  // The same glyph as the 0x8941 row, this time through the system call, to check the argument and
  // the result register.
  EXPECT_EQ(call(98, {0x8941}), 0x0894A52Cu + 30 * 95);
}

// ---- pointer tables ----

TEST(PointerTables, ConvertWordsIntoTheEditionsArea) {
  fresh_cpu();
  is_jp_edition = 1;
  guest_write32(OUT, 0x80123456u);
  guest_write32(OUT + 4, 0x00000010u);
  guest_write32(OUT + 8, 0x55555555u);
  // Call 164 gives no result, so this value must still be in V0 afterwards.
  mips_set_reg(MIPS_V0, 0x1234);
  call(164, {OUT, 2});
  // The top bit and bit 20 of 0x80123456 are dropped, and the 0x23456 left over is added to the
  // area's start.
  EXPECT_EQ(guest_read32(OUT), 0x08CA9880u + 0x23456u);
  EXPECT_EQ(guest_read32(OUT + 4), 0x08CA9890u);
  EXPECT_EQ(guest_read32(OUT + 8), 0x55555555u);
  EXPECT_EQ(mips_get_reg(MIPS_V0), 0x1234u);
  call(164, {OUT + 8, 0});
  // A count of 0xFFFFFFFF is taken as -1 and converts nothing, like 0.
  call(164, {OUT + 8, 0xFFFFFFFFu});
  EXPECT_EQ(guest_read32(OUT + 8), 0x55555555u);
  test_output::stdout_capture printed;
  // Three words need 12 bytes and 8 are left; the call must warn and leave even the two words that
  // fit.
  call(164, {RAM_END - 8, 3});
  EXPECT_NE(printed.take().find("WARNING: "), std::string::npos);
  EXPECT_EQ(guest_read32(RAM_END - 8), 0x0000000Du);
  // The edition is a global that outlives the test, so it goes back to 0 for the tests after it.
  is_jp_edition = 0;
}

TEST(PointerTables, EnemyTablesWaitForTheirPointers) {
  fresh_cpu();
  // These two words hold the addresses of the tables. While they are 0, call 165 must return
  // without a warning, hence the empty output.
  guest_write32(0x08C6BC38u, 0);
  guest_write32(0x08C6BC34u, 0);
  test_output::stdout_capture printed;
  call(165, {});
  EXPECT_EQ(printed.take(), "");
  for (u32 i = 0; i < 53; ++i) {
    guest_write32(OUT + 4 * i, 0x80000000u + i);
    guest_write32(STR + 4 * i, 0x80000100u + i);
  }
  // The word after the 53 entries; it must keep its value, which shows that the conversion stops
  // at the table's end.
  guest_write32(OUT + 4 * 53, 0x77u);
  guest_write32(0x08C6BC38u, OUT);
  guest_write32(0x08C6BC34u, STR);
  call(165, {});
  EXPECT_EQ(guest_read32(OUT), 0x08CADC40u);
  EXPECT_EQ(guest_read32(OUT + 4 * 52), 0x08CADC40u + 52);
  EXPECT_EQ(guest_read32(OUT + 4 * 53), 0x77u);
  EXPECT_EQ(guest_read32(STR + 4), 0x08CADC40u + 0x101);
}

}  // namespace
