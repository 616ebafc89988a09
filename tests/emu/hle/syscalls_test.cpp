// System-call layer: installation from the built-in addresses and the game
// tables, the dispatcher's argument rows, post calls and the frame step.
#include "emu/hle/syscalls.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emu/core_services.h"
#include "emu/cpu_fixture.h"
#include "emu/gfx_fixture.h"
#include "emu/gpu/gpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/vram.h"
#include "emu/gte/gte_state.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/hooks.h"
#include "emu/hle/library_calls.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "emu/services/card.h"
#include "emu/services/play_hooks.h"
#include "emu/services/text_calls.h"
#include "klvr/base_dir.h"
#include "klvr/log.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

struct syscalls_fixture : ::testing::Test {
  void SetUp() override {
    fresh_cpu();
    clear_game_tables();
    install_core_services();
    reset_syscall_reports();
  }
  void TearDown() override {
    clear_game_tables();
    while (consume_skip_frame(true)) {
    }
  }
};

using Install = syscalls_fixture;

// Rows for every call but the built-in ones, at made-up addresses; rows
// for 14 and 229 too, which must never be written.
std::string table_text() {
  std::string t = "# test rows\n";
  for (u32 n = 2; n <= 240; ++n) {
    if (syscall_table[n - 1].entry.jp) continue;
    char line[64];
    std::snprintf(line, sizeof line, "syscall %u 0x%08X 0x%08X\n", n, 0x08A00000u + 8 * n,
                  0x08A10000u + 8 * n);
    t += line;
  }
  return t;
}

TEST_F(Install, WritesSyscallWordsAtTheEditionsEntries) {
  for (u8 jp : {1, 0}) {
    is_jp_edition = jp;
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    clear_game_tables();
    test_output::stdout_capture printed;
    parse_game_tables(table_text(), "t.txt");
    install_syscalls();
    std::string out = printed.take();
    for (u32 n = 1; n <= 240; ++n) {
      const syscall_entry& e = syscall_table[n - 1];
      ASSERT_EQ(e.number, static_cast<i32>(n));
      guest_addr a = e.entry.jp ? by_edition(e.entry) : (jp ? 0x08A00000u : 0x08A10000u) + 8 * n;
      if (n == 14 || n >= 226) {
        EXPECT_EQ(syscall_entry_address(n), 0u) << n;
        EXPECT_EQ(guest_read32(a), 0x0000000Du) << n;
      } else {
        EXPECT_EQ(guest_read32(a), (n << 6) | 0x0Cu) << n;
      }
    }
    EXPECT_NE(out.find("WARNING: t.txt:"), std::string::npos) << out;  // the rows for 14, 226-240
  }
  EXPECT_STREQ(syscall_table[240].name, "<error>");
  EXPECT_EQ(syscall_table[240].number, 0);
}

TEST(SyscallTable, EveryRowHasItsNumberANameAndAHandler) {
  for (u32 n = 1; n <= syscall_count; ++n) {
    const syscall_entry& e = syscall_table[n - 1];
    EXPECT_EQ(e.number, static_cast<i32>(n));
    ASSERT_NE(e.name, nullptr) << n;
    EXPECT_STRNE(e.name, "") << n;
    EXPECT_NE(e.handler, nullptr) << n;
    EXPECT_EQ(&syscall_row(n), &e) << n;
    EXPECT_EQ(syscall_name(n), e.name) << n;
  }
  for (u32 n : {0u, 241u, 0xFFFFFu}) EXPECT_STREQ(syscall_name(n), "<error>") << n;
}

TEST_F(Install, KnownWordsOfTheBuiltInRows) {
  is_jp_edition = 1;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  install_syscalls();
  EXPECT_EQ(guest_read32(0x08906AF0u), 0x0000004Cu);
  EXPECT_EQ(guest_read32(0x090E3AC8u), 0x0000384Cu);
  is_jp_edition = 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  install_syscalls();
  EXPECT_EQ(guest_read32(0x090F5520u), 0x0000384Cu);
  EXPECT_EQ(guest_read32(0x0890FA7Cu), (11u << 6) | 0x0Cu);
}

TEST_F(Install, FileRowThatDisagreesWithABuiltInOneIsReportedAndIgnored) {
  test_output::stdout_capture printed;
  parse_game_tables("syscall 225 0x090E3AC8 0x090F5524\nsyscall 2 0x08906B00 0x08906B00\n", "g.txt");
  install_syscalls();
  std::string out = printed.take();
  EXPECT_NE(out.find("WARNING: g.txt:1:"), std::string::npos) << out;
  EXPECT_EQ(guest_read32(0x090F5520u), 0x0000384Cu);
  EXPECT_EQ(guest_read32(0x090F5524u), 0x0000000Du);
  EXPECT_EQ(guest_read32(0x08906B00u), (2u << 6) | 0x0Cu);
}

TEST_F(Install, EntryOutsideRamIsNotWritten) {
  test_output::stdout_capture printed;
  parse_game_tables("syscall 3 0x00010000 0x00010000\nsyscall 4 0x08A00002 0x08A00002\n", "g.txt");
  install_syscalls();
  std::string out = printed.take();
  EXPECT_EQ(guest_read32(0x00010000u), 0u);
  EXPECT_EQ(guest_read32(0x08A00000u), 0x0000000Du);
  EXPECT_NE(out.find("WARNING: g.txt:1: entry address 00010000 of system call 3"), std::string::npos) << out;
  EXPECT_NE(out.find("WARNING: g.txt:2: entry address 08A00002 of system call 4"), std::string::npos) << out;
}

// ---- game tables ----

struct table_line_case {
  const char* name;
  const char* line;
  bool accepted;
};

const table_line_case k_table_lines[] = {
    {"HexValues", "syscall 12 0x08910000 0x08914000", true},
    {"DecimalValues", "syscall 12 143720448 143736832", true},
    {"CommentAfterRow", "syscall 12 1 2   # note", true},
    {"TabsBetweenFields", "syscall\t12\t1\t2", true},
    {"UnknownTable", "sound 12 1 2", false},
    {"KeyOutOfRange", "syscall 241 1 2", false},
    {"KeyZero", "syscall 0 1 2", false},
    {"TooFewValues", "syscall 12 1", false},
    {"TooManyValues", "syscall 12 1 2 3", false},
    {"NotANumber", "syscall 12 1 2x", false},
    {"HexTooLong", "syscall 12 0x100000000 2", false},
    {"DecimalTooLarge", "syscall 12 4294967296 2", false},
    {"BareHexPrefix", "syscall 12 0x 2", false},
    {"NoKey", "syscall", false},
};

class TableLine : public ::testing::TestWithParam<table_line_case> {};

TEST_P(TableLine, IsAcceptedOrReportedWithItsLine) {
  const table_line_case& c = GetParam();
  clear_game_tables();
  test_output::stdout_capture printed;
  parse_game_tables(std::string("# header\n\n") + c.line + "\n", "tables.txt");
  std::string out = printed.take();
  const game_table_row* row = game_table_find("syscall", 12);
  if (c.accepted) {
    EXPECT_EQ(out, "");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->line, 3u);
  } else {
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(out.rfind("WARNING: tables.txt:3: ", 0), 0u) << out;
  }
  clear_game_tables();
}

INSTANTIATE_TEST_SUITE_P(Rows, TableLine, ::testing::ValuesIn(k_table_lines),
                         [](const auto& i) { return std::string(i.param.name); });

// Rows that contradict what the program knows are reported as the file is
// read, before and whether or not the value is ever looked up (a module
// whose entry is never loaded still has its row checked).
TEST(GameTables, RowsAgainstTheProgramsOwnValuesAreCheckedAsTheFileIsRead) {
  clear_game_tables();
  test_output::stdout_capture printed;
  parse_game_tables(
      "syscall 1 0x08906AF0 0x08906AF0\n"    // agrees
      "syscall 225 0x090E3AC8 0x090F5524\n"  // the other edition's differs
      "overlay_entry 1 0x12345678 0\n"       // a module's own entries differ
      "syscall 12 0x08910000 0x08914000\n",  // the program has none: taken
      "g.txt");
  const std::string out = printed.take();
  EXPECT_EQ(out.find("g.txt:1:"), std::string::npos) << out;
  EXPECT_NE(out.find("WARNING: g.txt:2: syscall 225 value 2 is 0x090F5524, the program's own is 0x090F5520"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("WARNING: g.txt:3: overlay_entry 1 value 1 is 0x12345678"), std::string::npos) << out;
  EXPECT_EQ(out.find("g.txt:4:"), std::string::npos) << out;
  clear_game_tables();
}

TEST(GameTables, SecondRowForAKeyIsIgnoredAndMissingFileReported) {
  clear_game_tables();
  test_output::stdout_capture printed;
  parse_game_tables("syscall 12 1 2\nsyscall 12 3 4\n", "t");
  std::string out = printed.take();
  ASSERT_NE(game_table_find("syscall", 12), nullptr);
  EXPECT_EQ(game_table_find("syscall", 12)->values[0], 1u);
  EXPECT_NE(out.find("WARNING: t:2: "), std::string::npos) << out;
  test_output::stdout_capture missing;
  EXPECT_FALSE(load_game_tables("/nonexistent/game_tables.txt"));
  out = missing.take();
  EXPECT_EQ(out, "ERROR: game tables \"/nonexistent/game_tables.txt\" not found\n");
  EXPECT_EQ(game_table_find("syscall", 12), nullptr);
  // A file without a single row is no file of tables either.
  const test_files::scratch_dir dir("tables");
  const std::string empty = dir.path("game_tables.txt");
  for (const char* text : {"", "# only a comment\n\n"}) {
    std::FILE* f = std::fopen(empty.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
    parse_game_tables("syscall 12 1 2\n", "t");
    test_output::stdout_capture printed;
    EXPECT_FALSE(load_game_tables(empty));
    EXPECT_EQ(printed.take(), "ERROR: game tables \"" + empty + "\" hold no rows\n");
    EXPECT_EQ(game_table_find("syscall", 12), nullptr);
  }
}

// ---- the dispatcher's argument rows ----

using Dispatch = syscalls_fixture;

constexpr u32 k_keep = 0xDEADBEEFu;

// The post calls 226 to 240 (the text overlays and the shop windows, which
// this program does not link, and the play hooks): each answer counts its
// call.
u32 g_post_runs[syscall_count + 1];
template <u32 N>
void count_post() {
  ++g_post_runs[N];
}
constexpr play_hooks_service k_counted_play = {
    .consume_skip_frame = [](bool) { return false; },
    .request_skip_frames = [](i32) {},
    .post_game = count_post<229>,
    .post_filter_man = count_post<230>,
};
static_assert(every_field_set(k_counted_play));
constexpr text_overlay_service k_counted_text = {count_post<226>, count_post<227>, count_post<228>};
static_assert(every_field_set(k_counted_text));
constexpr shop_window_service k_counted_shop = {
    count_post<231>, count_post<232>, count_post<233>, count_post<234>, count_post<235>,
    count_post<236>, count_post<237>, count_post<238>, count_post<239>, count_post<240>};
static_assert(every_field_set(k_counted_shop));

TEST_F(Dispatch, CallsWithoutAResultKeepV0) {
  const text_overlay_service* text = installed_text_overlay_service();
  const shop_window_service* shop = installed_shop_window_service();
  const play_hooks_service* play = installed_play_hooks_service();
  set_text_overlay_service(&k_counted_text);
  set_shop_window_service(&k_counted_shop);
  set_play_hooks_service(&k_counted_play);
  std::fill(std::begin(g_post_runs), std::end(g_post_runs), 0u);
  for (u32 n : {13u,  22u,  70u,  71u,  73u,  84u,  88u,  94u,  95u,  96u,  97u,  164u, 165u, 166u,
                167u, 168u, 169u, 170u, 171u, 177u, 178u, 179u, 180u, 181u, 182u, 188u, 190u, 191u,
                192u, 199u, 205u, 212u, 219u, 224u, 226u, 227u, 228u, 229u, 230u, 231u, 232u, 233u,
                234u, 235u, 236u, 237u, 238u, 239u, 240u, 0u,   241u, 0xFFFFFu}) {
    mips_set_reg(MIPS_A0, 200);  // an overlay, channel, pack or count nothing acts on
    mips_set_reg(MIPS_A1, 0);
    mips_set_reg(MIPS_V0, k_keep);
    EXPECT_EQ(syscall_dispatch(n), 0) << n;
    EXPECT_EQ(mips_get_reg(MIPS_V0), k_keep) << n;
    // Every post call reached its answer, once.
    if (n >= 226 && n <= 240) {
      EXPECT_EQ(g_post_runs[n], 1u) << n;
    }
  }
  set_text_overlay_service(text);
  set_shop_window_service(shop);
  set_play_hooks_service(play);
}

TEST_F(Dispatch, ConstantCallsSetV0) {
  for (auto [n, v] :
       {std::pair{92u, 2u}, {93u, 2u}, {69u, 0u}, {72u, 0u}, {80u, 0u}, {85u, 0u}, {87u, 0u}, {223u, 0u}}) {
    mips_set_reg(MIPS_V0, k_keep);
    EXPECT_EQ(syscall_dispatch(n), 0) << n;
    EXPECT_EQ(mips_get_reg(MIPS_V0), v) << n;
  }
}

struct result_case {
  u32 n;
  syscall_result rule;
};

TEST_F(Dispatch, ResultRulesFollowTheArgumentTable) {
  std::vector<result_case> rows;
  auto add = [&](u32 lo, u32 hi, syscall_result r) {
    for (u32 n = lo; n <= hi; ++n) rows.push_back({n, r});
  };
  const auto S = syscall_result::store, N = syscall_result::none, X = syscall_result::sext16;
  add(11, 12, S);
  add(13, 14, N);
  add(15, 21, S);
  add(22, 22, N);
  add(23, 25, S);
  add(164, 171, N);
  add(172, 176, S);
  add(177, 185, N);
  add(186, 187, X);
  add(188, 192, N);
  add(193, 198, S);
  add(199, 199, N);
  add(200, 204, S);
  add(205, 205, N);
  add(206, 211, S);
  add(212, 212, N);
  add(213, 218, S);
  add(219, 219, N);
  add(220, 222, S);
  add(224, 240, N);
  for (const result_case& r : rows) EXPECT_EQ(syscall_result_rule(r.n), r.rule) << r.n;

  for (auto [r, v0] : {std::pair{0x00018005u, 0xFFFF8005u},
                       {0x7FFFu, 0x7FFFu},
                       {0xFFFFFFFFu, 0xFFFFFFFFu},
                       {0x12345u, 0x2345u}}) {
    for (u32 n : {186u, 187u}) {
      mips_set_reg(MIPS_V0, k_keep);
      syscall_store_result(n, r);
      EXPECT_EQ(mips_get_reg(MIPS_V0), v0) << n;
    }
  }
  mips_set_reg(MIPS_V0, k_keep);
  syscall_store_result(173, 0x12345678u);
  EXPECT_EQ(mips_get_reg(MIPS_V0), 0x12345678u);
}

struct marshal_case {
  const char* name;
  u32 n;
  std::vector<u32> regs;  // a0, a1, ...
  std::vector<u32> ptrs;  // argument numbers turned into host pointers
  bool ok;
};

constexpr guest_addr S0 = 0x08B00000u;  // "name"
constexpr guest_addr B0 = 0x08B00100u;  // a buffer
constexpr guest_addr SPAD_END = 0x00014000u;

const marshal_case k_marshal[] = {
    {"FilePath", 11, {S0}, {0}, true},
    {"CardName", 15, {S0}, {0}, true},
    {"CardWriteDataAndName", 18, {B0, S0, 64, 0}, {0, 1}, true},
    {"CardReadDestinationAndName", 19, {B0, S0, 64}, {0, 1}, true},
    {"AreaSaveData", 23, {B0, 64, 3}, {0}, true},
    {"AreaReadDestination", 24, {B0, 64}, {0}, true},
    {"TrackName", 172, {0, S0, 1, 0, 0, 0}, {1}, true},
    {"BankName", 183, {S0, 2}, {0}, true},
    {"VabName", 184, {S0, 2, 3}, {0}, true},
    {"KeyStatusArray", 185, {B0}, {0}, true},
    {"VoiceAttr", 189, {B0}, {0}, true},
    {"IntegersOnly", 12, {S0, B0, 0, 16}, {}, true},
    {"CardWriteLengthLeavesMemory", 18, {SPAD_END - 16, S0, 64, 0}, {}, false},
    {"CardReadNameUnterminated", 19, {B0, SPAD_END - 4, 4}, {}, false},
    {"AreaSaveHugeLength", 23, {B0, 0xFFFFFFF0u, 0}, {}, false},
    {"PathAtZero", 11, {0}, {}, false},
    {"KeyStatusPastEnd", 185, {SPAD_END - 16}, {}, false},
};

class Marshal : public ::testing::TestWithParam<marshal_case> {};

TEST_P(Marshal, PointerArgumentsAreCheckedAndConverted) {
  const marshal_case& c = GetParam();
  fresh_cpu();
  install_core_services();
  std::memcpy(guest_ptr(S0), "name", 5);
  std::memset(guest_ptr(SPAD_END - 4), 'x', 4);  // no NUL before the end of the scratchpad
  for (size_t i = 0; i < c.regs.size(); ++i) mips_set_reg(MIPS_A0 + static_cast<u32>(i), c.regs[i]);
  test_output::stdout_capture printed;
  syscall_args a = syscall_marshal(c.n);
  std::string out = printed.take();
  EXPECT_EQ(a.ok, c.ok);
  EXPECT_EQ(out.empty(), c.ok) << out;
  for (u32 i = 0; i < 8; ++i) {
    bool want = false;
    for (u32 p : c.ptrs) want |= p == i;
    if (want) {
      EXPECT_EQ(a.p[i], guest_ptr(c.regs[i])) << i;
    } else if (c.ok) {
      EXPECT_EQ(a.p[i], nullptr) << i;
    }
    if (i < c.regs.size()) {
      EXPECT_EQ(a.v[i], c.regs[i]);
    }
  }
  if (!c.ok && syscall_result_rule(c.n) == syscall_result::store) {
    mips_set_reg(MIPS_V0, k_keep);
    test_output::stdout_capture printed;
    syscall_dispatch(c.n);
    printed.take();
    EXPECT_EQ(mips_get_reg(MIPS_V0), 0xFFFFFFFFu);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, Marshal, ::testing::ValuesIn(k_marshal),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the calls other subsystems answer ----

// Each answer records what it was handed: integers as numbers (u32 with a
// "u"), strings in quotes, buffers by their name (S0 and B0 above).
std::string g_answered;
std::string text(i32 v) { return std::to_string(v); }
std::string text(u32 v) { return std::to_string(v) + "u"; }
std::string text(const char* s) {
  return s == reinterpret_cast<const char*>(guest_ptr(S0)) ? "\"name\"" : "?";
}
std::string text(const u8* p) { return p == guest_ptr(B0) ? "B0" : "?"; }
template <typename... T>
void answered(const char* call, T... v) {
  g_answered = std::string(call) + "(";
  [[maybe_unused]] const char* sep = "";
  ((g_answered += sep + text(v), sep = ","), ...);
  g_answered += ")";
}

constexpr card_service k_recording_card = {
    .PsSearchCardFile = [](const char* n) { return answered("PsSearchCardFile", n), 0; },
    .PsGetCardFreeBlocks = [] { return answered("PsGetCardFreeBlocks"), 0; },
    .PsDeleteCardFile = [](const char* n, i32 f) { return answered("PsDeleteCardFile", n, f), 0; },
    .PsWriteCardFile = [](const u8* d, const char* n, u32 l,
                          i32 f) { return answered("PsWriteCardFile", d, n, l, f), 0; },
    .PsReadCardFile = [](u8* d, const char* n, u32 l) { return answered("PsReadCardFile", d, n, l), 0; },
    .PsGetAreaSaveLinkTarget = [] { return answered("PsGetAreaSaveLinkTarget"), 0; },
    .PsDeleteAreaSave = [] { return answered("PsDeleteAreaSave"), 0; },
    .PsRestoreAreaSave = [](i32 l) { answered("PsRestoreAreaSave", l); },
    .PsWriteAreaSave = [](const u8* d, u32 n, i32 l) { return answered("PsWriteAreaSave", d, n, l), 0; },
    .PsReadAreaSave = [](u8* d, u32 n) { return answered("PsReadAreaSave", d, n), 0; },
    .ProcSaveLoad = [](i32 m) { return answered("ProcSaveLoad", m), 0; },
};
static_assert(every_field_set(k_recording_card));
constexpr movie_service k_recording_movies = {
    .PlayMovieFile = [](i32 i, u32 m) { answered("PlayMovieFile", i, m); },
    .PlayingMovieFile = [] { answered("PlayingMovieFile"); },
};
static_assert(every_field_set(k_recording_movies));
constexpr music_service k_recording_music = {
    .PlayAT3 = [](i32 c, const char* n, i32 l, u32 a3, guest_addr d,
                  u32 z) { return answered("PlayAT3", c, n, l, a3, d, z), 0; },
    .StopAT3 = [](i32 c, i32 f) { return answered("StopAT3", c, f), 0; },
    .PauseAT3 = [](i32 c) { return answered("PauseAT3", c), 0; },
    .ResumeAT3 = [](i32 c) { return answered("ResumeAT3", c), 0; },
    .GetStatusAT3 = [](i32 c) { return answered("GetStatusAT3", c), 0; },
    .StopAllAT3 = [] { answered("StopAllAT3"); },
    .CallbackPlayerAT3 = [] { answered("CallbackPlayerAT3"); },
    .AT3_SetFinish = [](i32 c) { answered("AT3_SetFinish", c); },
    .AT3_SetClearAll = [] { answered("AT3_SetClearAll"); },
    .atrac3_set_volume = [](i32 v) { answered("atrac3_set_volume", v); },
};
static_assert(every_field_set(k_recording_music));
constexpr sound_effect_service k_recording_sound = {
    .SoundPlayerMain = [] { answered("SoundPlayerMain"); },
    .SoundPlayerLoadSpkFile = [](const char* n, i32 s) { answered("SoundPlayerLoadSpkFile", n, s); },
    .SoundPlayerLoadVabFile = [](const char* n, i32 a,
                                 i32 b) { answered("SoundPlayerLoadVabFile", n, a, b); },
    .SpuGetAllKeysStatus = [](u8* s) { answered("SpuGetAllKeysStatus", s); },
    .SsUtKeyOnV = [](i32 v, i32 s, i32 p, i32 t, i32 n, i32 u, i32 l,
                     i32 r) { return answered("SsUtKeyOnV", v, s, p, t, n, u, l, r), 0; },
    .SsUtSetVVol = [](i32 v, i32 l, i32 r) { return answered("SsUtSetVVol", v, l, r), 0; },
    .SpuSetKey = [](i32 o, u32 m) { answered("SpuSetKey", o, m); },
    .SpuSetVoiceAttr = [](const u8* a, u32 room) { answered("SpuSetVoiceAttr", a, room); },
    .SoundPlayerAllStopSE = [] { answered("SoundPlayerAllStopSE"); },
};
static_assert(every_field_set(k_recording_sound));

struct answer_case {
  u32 n;
  std::vector<u32> regs;  // a0, a1, ...
  std::string answered;
};

TEST_F(Dispatch, EachServiceCallHandsItsArgumentsToItsAnswer) {
  const std::string room = std::to_string(guest_ram_end - B0) + "u";
  const answer_case cases[] = {
      {13, {2, 0x40}, "PlayMovieFile(2,64u)"},
      {14, {}, "PlayingMovieFile()"},
      {15, {S0}, "PsSearchCardFile(\"name\")"},
      {16, {}, "PsGetCardFreeBlocks()"},
      {17, {S0, 0xFFFFFFFFu}, "PsDeleteCardFile(\"name\",-1)"},
      {18, {B0, S0, 64, 3}, "PsWriteCardFile(B0,\"name\",64u,3)"},
      {19, {B0, S0, 32}, "PsReadCardFile(B0,\"name\",32u)"},
      {20, {}, "PsGetAreaSaveLinkTarget()"},
      {21, {}, "PsDeleteAreaSave()"},
      {22, {0xFFFFFFFEu}, "PsRestoreAreaSave(-2)"},
      {23, {B0, 16, 4}, "PsWriteAreaSave(B0,16u,4)"},
      {24, {B0, 8}, "PsReadAreaSave(B0,8u)"},
      {25, {3}, "ProcSaveLoad(3)"},
      {172, {1, S0, 1, 7, 0x08C00000u, 4096}, "PlayAT3(1,\"name\",1,7u,146800640u,4096u)"},
      {173, {1, 2}, "StopAT3(1,2)"},
      {174, {1}, "PauseAT3(1)"},
      {175, {0}, "ResumeAT3(0)"},
      {176, {1}, "GetStatusAT3(1)"},
      {177, {}, "StopAllAT3()"},
      {178, {}, "CallbackPlayerAT3()"},
      {179, {1}, "AT3_SetFinish(1)"},
      {180, {}, "AT3_SetClearAll()"},
      {181, {80}, "atrac3_set_volume(80)"},
      {182, {}, "SoundPlayerMain()"},
      {183, {S0, 2}, "SoundPlayerLoadSpkFile(\"name\",2)"},
      {184, {S0, 2, 3}, "SoundPlayerLoadVabFile(\"name\",2,3)"},
      {185, {B0}, "SpuGetAllKeysStatus(B0)"},
      {186, {1, 2, 3, 4, 5, 6, 7, 0xFFFFFFF8u}, "SsUtKeyOnV(1,2,3,4,5,6,7,-8)"},
      {187, {3, 100, 90}, "SsUtSetVVol(3,100,90)"},
      {188, {1, 0x00800001u}, "SpuSetKey(1,8388609u)"},
      {189, {B0}, "SpuSetVoiceAttr(B0," + room + ")"},
      {190, {}, "SoundPlayerAllStopSE()"},
  };
  set_card_service(&k_recording_card);
  set_movie_service(&k_recording_movies);
  set_music_service(&k_recording_music);
  set_sound_effect_service(&k_recording_sound);
  std::memcpy(guest_ptr(S0), "name", 5);
  for (const answer_case& c : cases) {
    for (u32 i = 0; i < 8; ++i) mips_set_reg(MIPS_A0 + i, i < c.regs.size() ? c.regs[i] : 0);
    g_answered.clear();
    syscall_dispatch(c.n);
    EXPECT_EQ(g_answered, c.answered) << c.n;
  }
  install_core_services();
}

TEST_F(Dispatch, StereoNoteArgumentsComeFromA0ToT3) {
  for (u32 i = 0; i < 8; ++i) mips_set_reg(MIPS_A0 + i, 100 + i);
  syscall_args a = syscall_marshal(186);
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(a.v[i], 100 + i);
}

// ---- post calls ----

u32 g_post_v0 = 0, g_post_sp = 0, g_post_calls = 0;
int post_observer(MIPS_machine& cpu, u32 code) {
  if (code == 226) {
    ++g_post_calls;
    g_post_v0 = cpu.gpr[MIPS_V0];
    g_post_sp = cpu.gpr[MIPS_SP];
  }
  return syscall_dispatch(code);
}
int plant_post_call() {
  add_post_syscall(226);
  return 0;
}

TEST_F(Dispatch, PostCallSeesTheFunctionsResultAndTheCallerResumes) {
  assemble_snippet({
      "addiu r29, r29, -8",
      "sw r31, 4(r29)",
      "jal @8",
      "noop",
      "addu r3, r29, r0",
      "lw r31, 4(r29)",
      "jr r31",
      "addiu r29, r29, 8",
      // the hooked function, with a frame of its own
      "addiu r29, r29, -16",
      "addiu r2, r0, 42",
      "jr r31",
      "addiu r29, r29, 16",
  });
  mips_add_hook(k_code_base + 32, plant_post_call, -1);
  mips_set_syscall_handler(post_observer);
  const u32 sp = 0x09200000u;
  mips_set_reg(MIPS_SP, sp);
  g_post_calls = 0;
  mips_call(k_code_base);
  EXPECT_FALSE(mips_faulted());
  EXPECT_EQ(g_post_calls, 1u);
  EXPECT_EQ(g_post_v0, 42u);
  EXPECT_EQ(g_post_sp, sp - 8);        // the stub has released its 20 bytes
  EXPECT_EQ(mips_get_reg(3), sp - 8);  // the caller's frame as before the call
  EXPECT_EQ(mips_get_reg(MIPS_SP), sp);
  EXPECT_EQ(mips_get_reg(MIPS_V0), 42u);
}

// ---- the frame step ----

using FrameStep = syscalls_fixture;

void frame_program(u32 call) {
  char sys[24];
  std::snprintf(sys, sizeof sys, "syscall %u", call);
  assemble_snippet({"jal @7", "noop", "jal @7", "noop", "addu r31, r0, r0", "jr r31", "noop", sys, "noop"});
  mips_set_syscall_handler([](MIPS_machine&, u32 c) { return syscall_dispatch(c); });
  mips_set_reg(MIPS_RA, 0);
  mips_set_reg(MIPS_PC, k_code_base);
}

TEST_F(FrameStep, EndsTheRunAtTheCallersReturnAddress) {
  for (u32 call : {225u, 14u}) {
    fresh_cpu();
    frame_program(call);
    const u32 frames = frame_counter;
    mips_run();
    EXPECT_EQ(mips_get_reg(MIPS_PC), k_code_base + 8) << call;
    EXPECT_EQ(frame_counter, frames + 1);
    mips_run();
    EXPECT_EQ(mips_get_reg(MIPS_PC), k_code_base + 16);
    EXPECT_EQ(frame_counter, frames + 2);
    mips_run();
    EXPECT_TRUE(mips_cpu.reached_zero);
  }
}

// A program that installs no movie service: call 14 is reported, keeps v0
// and still ends the guest frame.
TEST_F(FrameStep, PlayingMovieFileWithoutAMovieServiceStillEndsTheFrame) {
  set_movie_service(nullptr);
  frame_program(14);
  mips_set_reg(MIPS_V0, k_keep);
  const u32 frames = frame_counter;
  test_output::stdout_capture printed;
  mips_run();
  const std::string out = printed.take();
  install_core_services();
  EXPECT_EQ(out, "WARNING: PlayingMovieFile (system call 14): no movie service installed\n");
  EXPECT_EQ(mips_get_reg(MIPS_PC), k_code_base + 8);
  EXPECT_EQ(frame_counter, frames + 1);
  EXPECT_EQ(mips_get_reg(MIPS_V0), k_keep);
}

TEST_F(FrameStep, PendingSkipFrameRunsOnIntoTheNextFrame) {
  frame_program(225);
  request_skip_frames(1);
  const u32 frames = frame_counter;
  mips_run();
  EXPECT_EQ(mips_get_reg(MIPS_PC), k_code_base + 16);
  EXPECT_EQ(frame_counter, frames + 2);
  EXPECT_FALSE(consume_skip_frame(false));
}

// A guest that loops on a costly call without reaching its frame step meets
// the step limit and the stop check after about as much work as one that
// loops on its own code: each call counts the bytes it moves or looks
// through, the pixels it fills, as instructions.
constexpr u32 k_unknown_word = 0x60000000u;  // primary opcode 24

struct watched_loop {
  const char* name;
  std::vector<std::string> body;  // one turn, r16 counted by the turn itself
  u64 least_cost;                 // instructions a turn counts at the least
  void (*setup)();                // more data for the turn, or null
  bool writes_lines = false;      // each turn logs what went wrong (a line, then repeats held back)
};

// A drawing list at the data base + 128 KB of n tiles of 256 x 240, each
// filling the whole draw area (and the draw and display environments of
// that area).
constexpr guest_addr k_tile_list = k_data_base + 0x20000;
void full_screen_tiles(u32 n) {
  for (u32 k = 0; k < n; ++k) {
    u8* r = guest_ptr(k_tile_list + 20 * k);
    std::memset(r, 0, 20);
    klvr::store_le32(r, k + 1 == n ? 0xFFFFFFFFu : k_tile_list + 20 * (k + 1));
    r[8] = 200;  // colour
    r[11] = prim_tile;
    klvr::store_le16(r + 16, 256);
    klvr::store_le16(r + 18, 240);
  }
  u8 env[draw_env_size] = {};
  klvr::store_le16(env + draw_env_layout::clip + 4, 256);
  klvr::store_le16(env + draw_env_layout::clip + 6, 240);
  put_draw_env(env);
  u8 disp[disp_env_size] = {};
  klvr::store_le16(disp + disp_env_layout::disp + 4, 256);
  klvr::store_le16(disp + disp_env_layout::disp + 6, 240);
  put_disp_env(disp);
}

// A path no data folder holds, at the data base + 512.
constexpr guest_addr k_missing_path = k_data_base + 0x200;
void missing_path() { std::strcpy(reinterpret_cast<char*>(guest_ptr(k_missing_path)), "no/such/file.bin"); }

// The pack prefix an empty string, so that a pack read looks its file up.
void empty_pack_prefix() {
  guest_ptr(k_data_base + 0x300)[0] = 0;
  klvr::store_le32(guest_ptr(pack_prefix_pointer_addr()), k_data_base + 0x300);
}

// A module image of 256 bytes of text at the data base + 192 KB, for
// overlay 0 (its load address slot 1's base).
constexpr guest_addr k_module_image = k_data_base + 0x30000;
void main_program_image() {
  u8* h = guest_ptr(k_module_image);
  std::memset(h, 0, 64);
  klvr::store_le32(h + 8, slot_base_addr(1));
  klvr::store_le32(h + 12, 0x100);
}

// The stp buffer's sub-file table all ones: no sub-file lies inside it.
void bad_stp_table() { std::memset(guest_ptr(pack_buffer_addr(pack_stp)), 0xFF, 128); }

// An unknown instruction word where the loop's first turn word stands.
void unknown_word() { guest_write32(k_code_base + 16, k_unknown_word); }

// r4 the destination (a rectangle for ClearImage), r5 a 4096-byte string
// (or source) at the data base + 64 KB, RA the turn's first word.
const watched_loop k_watched_loops[] = {
    {"a loop without calls", {"addiu r16, r16, 1", "beq r0, r0, @4", "noop"}, 2, nullptr},
    {"a loop on an unknown instruction word",
     {"noop", "addiu r16, r16, 1", "beq r0, r0, @4", "noop"},
     unknown_word_cost + log_held_line_cost,
     unknown_word,
     true},
    {"a loop on abs", {"addiu r16, r16, 1", "syscall 1"}, 8, nullptr},
    {"a loop on memcpy of 4 KB", {"addiu r6, r0, 4096", "addiu r16, r16, 1", "syscall 3"}, 1024, nullptr},
    {"a loop on memset of 4 KB", {"addiu r6, r0, 4096", "addiu r16, r16, 1", "syscall 4"}, 512, nullptr},
    {"a loop on strlen of 4 KB", {"addu r4, r5, r0", "addiu r16, r16, 1", "syscall 9"}, 512, nullptr},
    {"a loop on ClearImage of 256 x 256", {"addiu r16, r16, 1", "syscall 38"}, 16384, nullptr},
    {"a loop on DrawOTag of a full-screen tile",
     {"lui r4, $08B2", "addiu r16, r16, 1", "syscall 56"},
     256 * 240,
     [] { full_screen_tiles(1); }},
    // One call, its list past the limit and the watch interval: the walk
    // itself stops (RA 0 ends the run after the call).
    {"one DrawOTag of 1024 full-screen tiles",
     {"lui r4, $08B2", "addu r31, r0, r0", "addiu r16, r16, 1", "syscall 56"},
     256 * 240,
     [] { full_screen_tiles(1024); }},
    // Work that lies in the host, not in bytes: file look-ups (a failed
    // one as much as one that succeeds), a module patched, lines logged.
    {"a loop on GetFileSizeNoRetry of a missing file",
     {"lui r4, $08B0", "ori r4, r4, $0200", "addiu r16, r16, 1", "syscall 11"},
     2 * file_lookup_cost,
     missing_path},
    {"a loop on DVD_OpenSeekRead of a missing file",
     {"lui r4, $08B0", "ori r4, r4, $0200", "lui r5, $08B2", "addu r6, r0, r0", "lui r7, 1",
      "addiu r16, r16, 1", "syscall 12"},
     file_lookup_cost,
     missing_path},
    {"a loop on Plp_Read of a missing pack",
     {"addiu r4, r0, 9", "addiu r16, r16, 1", "syscall 212"},
     file_lookup_cost + log_held_line_cost,
     empty_pack_prefix,
     true},
    {"a loop on LoadOverlayProgram of a missing module",
     {"addiu r4, r0, 1", "addiu r16, r16, 1", "syscall 167"},
     file_lookup_cost + log_held_line_cost,
     nullptr,
     true},
    {"a loop on LoadOverlayProgramOnMemmory of overlay 0",
     {"addu r4, r0, r0", "lui r5, $08B3", "addiu r6, r0, $0140", "addiu r16, r16, 1", "syscall 166"},
     2 * guest_ram_size / syscall_bytes_per_instruction,
     main_program_image,
     true},
    {"a loop on strlen of a bad pointer",
     {"lui r4, $FFFF", "addiu r16, r16, 1", "syscall 9"},
     syscall_base_cost + log_held_line_cost,
     nullptr,
     true},
    {"a loop on Stp_GetPtr_Spk with a bad table",
     {"addiu r4, r0, 0", "addiu r16, r16, 1", "syscall 195"},
     syscall_base_cost + log_held_line_cost,
     bad_stp_table,
     true},
};

struct WatchedLoop : syscalls_fixture {
  void SetUp() override {
    syscalls_fixture::SetUp();
    mips_set_syscall_handler([](MIPS_machine&, u32 n) { return syscall_dispatch(n); });
    g_checks = 0;
  }
  void TearDown() override {
    mips_set_stop_check(nullptr);
    mips_set_step_limit(0);
    syscalls_fixture::TearDown();
  }
  // The loop of c at the code base, its data at the data base; the turns
  // it made once the run has ended.
  u32 run_loop(const watched_loop& c, std::string& out, const std::function<void()>& in_capture = {}) {
    fresh_cpu();
    mips_set_syscall_handler([](MIPS_machine&, u32 n) { return syscall_dispatch(n); });
    std::vector<std::string> code = {"lui r4, $08B0", "lui r5, $08B1", "lui r31, $08A0",
                                     "ori r31, r31, $0010"};
    code.insert(code.end(), c.body.begin(), c.body.end());
    assemble_snippet(code);
    const u8 rect[8] = {0, 0, 0, 0, 0, 1, 0, 1};  // 0, 0, 256, 256
    std::memcpy(guest_ptr(k_data_base), rect, sizeof rect);
    std::memset(guest_ptr(k_data_base + 0x10000), 'a', 4096);
    guest_ptr(k_data_base + 0x10000)[4096] = 0;
    if (c.setup) c.setup();
    test_output::stdout_capture printed;
    if (in_capture) in_capture();
    mips_call(k_code_base);
    out = printed.take();
    return mips_get_reg(16);
  }
  static inline int g_checks = 0;
  static bool stop_now() {
    ++g_checks;
    return true;
  }
};

TEST_F(WatchedLoop, TheStepLimitEndsALoopOnACostlyCallAfterItsWork) {
  constexpr u64 limit = u64{1} << 22;
  for (const watched_loop& c : k_watched_loops) {
    SCOPED_TRACE(c.name);
    mips_set_step_limit(limit);
    std::string out;
    const u32 turns = run_loop(c, out);
    EXPECT_TRUE(mips_faulted());
    EXPECT_FALSE(mips_stopped());
    EXPECT_LE(turns, limit / c.least_cost + 1);
    const u64 work = mips_work(mips_cpu);
    EXPECT_GE(work, limit);
    char want[160];
    std::snprintf(want, sizeof want,
                  "ERROR: the guest ran %llu instructions without reaching its frame step (pc %08X)\n",
                  static_cast<unsigned long long>(work), mips_get_reg(MIPS_PC));
    if (c.writes_lines)
      EXPECT_NE(out.find(want), std::string::npos) << out.substr(0, 2000);
    else
      EXPECT_EQ(out, want);
  }
}

// A quit request is seen at the first watch point, after the interval's
// work whatever the loop calls; the run ends there without a fault.
TEST_F(WatchedLoop, AQuitRequestStopsALoopOnACostlyCallAtTheFirstWatchPoint) {
  for (const watched_loop& c : k_watched_loops) {
    SCOPED_TRACE(c.name);
    mips_set_stop_check(stop_now);
    g_checks = 0;
    std::string out;
    const u32 turns = run_loop(c, out);
    EXPECT_TRUE(mips_stopped());
    EXPECT_FALSE(mips_faulted());
    EXPECT_EQ(g_checks, 1);
    EXPECT_LE(turns, mips_watch_interval / c.least_cost + 1);
    if (c.writes_lines)
      EXPECT_EQ(out.find("ERROR: "), std::string::npos);
    else
      EXPECT_EQ(out, "");
  }
}

// The unknown word's loop leaves one line for the word and, at the run's
// end, the count of its repeats; the limit's line between them.
TEST_F(WatchedLoop, ALoopOnAnUnknownWordWritesItsLineOnceAndCountsTheRest) {
  constexpr u64 limit = u64{1} << 22;
  mips_set_step_limit(limit);
  const watched_loop& c = *std::find_if(std::begin(k_watched_loops), std::end(k_watched_loops),
                                        [](const watched_loop& l) { return l.setup == unknown_word; });
  std::string out;
  const u32 turns = run_loop(c, out);
  EXPECT_TRUE(mips_faulted());
  char word_line[96];
  std::snprintf(word_line, sizeof word_line, "%08X: %08X      ", k_code_base + 16, k_unknown_word);
  const std::string first = out.substr(0, out.find('\n'));
  EXPECT_EQ(first.rfind(word_line, 0), 0u) << out;
  // The run ends at the watch after a word's report, before its turn is
  // counted: turns + 1 reports.
  const std::string count = first + " ... said " + std::to_string(turns) + " more times\n";
  ASSERT_GE(out.size(), count.size());
  EXPECT_EQ(out.substr(out.size() - count.size()), count);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
}

// A path of the guest's at guest address at: "/" and length - 1 bytes
// more, which the assets folder refuses.
void put_refused_path(guest_addr at, u32 length) {
  char* p = reinterpret_cast<char*>(guest_ptr(at));
  p[0] = '/';
  std::memset(p + 1, 'p', length - 1);
  p[length] = 0;
}

// The best of n runs of c to its first watch point, where a quit request
// stops it, in seconds.
double seconds_to_first_watch(WatchedLoop& fixture, const watched_loop& c, int n) {
  double best = 1e9;
  for (int i = 0; i < n; ++i) {
    mips_set_stop_check(WatchedLoop::stop_now);
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    fixture.run_loop(c, out);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_TRUE(mips_stopped());
  }
  return best;
}

// After a 1 MB line (a path the guest made that long), a loop on a
// failing call meets its first watch point, and a quit request, about as
// soon as a loop of plain instructions does: a held line costs what it
// did before.
TEST_F(WatchedLoop, ALongLineLeavesALoopOnAFailingCallAsQuickToStop) {
  const auto row = [](const char* name) {
    return *std::find_if(std::begin(k_watched_loops), std::end(k_watched_loops),
                         [&](const watched_loop& l) { return std::strcmp(l.name, name) == 0; });
  };
  const watched_loop& plain = row("a loop without calls");
  const watched_loop& failing = row("a loop on strlen of a bad pointer");
  {
    test_output::stdout_capture printed;
    put_refused_path(k_data_base, 1u << 20);
    mips_set_reg(MIPS_A0, k_data_base);
    syscall_dispatch(11);
    EXPECT_NE(printed.take().find("... (1048576 bytes in all) refused"), std::string::npos);
  }
  const double plain_s = seconds_to_first_watch(*this, plain, 3);
  const double failing_s = seconds_to_first_watch(*this, failing, 3);
  EXPECT_LE(failing_s, 4 * plain_s) << "plain " << plain_s << " s, failing " << failing_s << " s";
}

// A thread of the program's own (the music thread, say) that has said a
// line twice, so it holds a count back, and waits until it is let go.
class holding_thread {
 public:
  holding_thread()
      : thread_([this] {
          for (int i = 0; i < 2; ++i) log_warning_once("music channel %d: cannot seek to the loop start", 0);
          go_to(1);
          wait_for(2);
        }) {
    wait_for(1);
  }
  ~holding_thread() {
    go_to(2);
    thread_.join();
  }

 private:
  void go_to(int s) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      stage_ = s;
    }
    changed_.notify_all();
  }
  void wait_for(int s) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return stage_ >= s; });
  }
  std::mutex lock_;
  std::condition_variable changed_;
  int stage_ = 0;
  std::thread thread_;
};

// What frames of the guest cost does not hang on another thread's log:
// the count that thread held back is its own to write.
TEST_F(WatchedLoop, FrameStepsChargeTheSameBesideAThreadThatHeldALine) {
  const auto steps = [](bool beside) {
    test_output::stdout_capture printed;
    std::optional<holding_thread> other;
    if (beside) other.emplace();
    const u64 before = mips_work(mips_cpu);
    for (unsigned long long f = 0; f <= log_repeat_interval; ++f) syscall_dispatch(225);
    return mips_work(mips_cpu) - before;
  };
  const u64 alone = steps(false);
  EXPECT_EQ(steps(true), alone);
}

// A guest that runs on through frame steps (skip frames pending) meets
// the step limit at the same turn whatever another thread holds back.
TEST_F(WatchedLoop, AStepLimitThroughFrameStepsEndsAtTheSameTurnBesideAThreadThatHeldALine) {
  constexpr u64 limit = u64{1} << 22;
  const watched_loop frames = {"a loop on frame steps that skip",
                               {"addiu r16, r16, 1", "syscall 225"},
                               syscall_base_cost,
                               [] { request_skip_frames(1 << 20); }};
  const auto turns = [&](bool beside) {
    mips_set_step_limit(limit);
    std::optional<holding_thread> other;
    std::string out;
    const u32 t = run_loop(frames, out, [&] {
      if (beside) other.emplace();
    });
    EXPECT_TRUE(mips_faulted()) << out;
    return std::pair<u32, u64>{t, mips_work(mips_cpu)};
  };
  const auto alone = turns(false);
  EXPECT_GT(alone.first, 10 * log_repeat_interval);
  EXPECT_EQ(turns(true), alone);
}

// Every row of the table, with a bad pointer in every argument register
// (the worst case of the calls that check their pointers: a line logged,
// nothing done): the call charges at least its row's cost, and each line
// it wrote at what a line costs.
TEST_F(Dispatch, EveryCallChargesItsRowsCostAndTheLinesItWrote) {
  mips_set_syscall_handler([](MIPS_machine&, u32 n) { return syscall_dispatch(n); });
  for (u32 n = 1; n <= syscall_count; ++n) {
    const syscall_entry& e = syscall_row(n);
    SCOPED_TRACE(e.name);
    for (u32 r = MIPS_A0; r < MIPS_A0 + 8; ++r) mips_cpu.gpr[r] = 0xFFFFFFF0u;
    test_output::stdout_capture printed;
    const u64 before = mips_work(mips_cpu);
    syscall_dispatch(n);
    const u64 charged = mips_work(mips_cpu) - before;
    const std::string out = printed.take();
    const auto lines = static_cast<u64>(std::count(out.begin(), out.end(), '\n'));
    EXPECT_GE(charged, e.cost + lines * log_line_cost) << out;
  }
}

// A line that a call nested inside another (a module's entry function
// calling back into the system) wrote is charged once, by the inner call.
TEST_F(Dispatch, ALineIsChargedOnceWhateverCallsItIsNestedIn) {
  test_output::stdout_capture printed;
  const u64 before = mips_work(mips_cpu);
  {
    const mips_line_charge outer;
    log_line("one");
    {
      const mips_line_charge inner;
      log_line("two");
    }
    EXPECT_EQ(mips_work(mips_cpu) - before, log_line_cost);
    log_line("three");
  }
  EXPECT_EQ(mips_work(mips_cpu) - before, 3 * log_line_cost);
}

// What a line costs the guest, as a figure: 1024 instructions for one
// written (formatted and handed to the stream: about a microsecond here),
// 256 for one held back (formatted and looked up among the texts said: a
// few hundred nanoseconds).
TEST_F(Dispatch, ALineWrittenCosts1024InstructionsAndOneHeldBack256) {
  mips_set_syscall_handler([](MIPS_machine&, u32 n) { return syscall_dispatch(n); });
  test_output::stdout_capture printed;
  mips_set_reg(MIPS_A0, 0xFFFF0000u);  // strlen of no string: a line, then the same line held back
  const u64 row = syscall_row(9).cost;
  u64 before = mips_work(mips_cpu);
  syscall_dispatch(9);
  EXPECT_EQ(mips_work(mips_cpu) - before, row + 1024);
  before = mips_work(mips_cpu);
  syscall_dispatch(9);
  EXPECT_EQ(mips_work(mips_cpu) - before, row + 256);
}

// What glibc's allocator holds in use, in bytes.
size_t heap_in_use() { return mallinfo2().uordblks; }

// The guest says eight new long texts a frame (a 64 KB path that changes
// at each call) for 300 frames, to a call that refuses the path and to one
// that opens its file: the log gets a few KB, not the texts, and what the
// log keeps stays a bounded few.
TEST_F(Dispatch, NewLongTextsEveryFrameKeepTheLogAndItsTablesSmall) {
  mips_set_syscall_handler([](MIPS_machine&, u32 n) { return syscall_dispatch(n); });
  constexpr u32 length = 64 * 1024, per_frame = 8, frames = 300;
  const auto path = [](u32 k) { return k_data_base + k * (length + 16); };
  struct call_case {
    const char* name;
    u32 call;
    char first;        // the path's first byte
    const char* line;  // how its lines start
  };
  const call_case cases[] = {
      {"GetFileSizeNoRetry of a path that leaves the assets folder", 11, '/', "WARNING: game path \"/"},
      {"DVD_OpenSeekRead of a file no folder can hold", 12, 'd', "WARNING: the game file \""},
  };
  // The game files said once are said once in the program's life: each
  // run of the test names files of its own.
  static u32 run = 0;
  ++run;
  for (const call_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (u32 k = 0; k < per_frame; ++k) {
      put_refused_path(path(k), length);
      guest_ptr(path(k))[0] = static_cast<u8>(c.first);
    }
    test_output::stdout_capture printed;
    const size_t heap_before = heap_in_use();
    size_t heap_most = heap_before;
    for (u32 f = 0; f < frames; ++f) {
      for (u32 k = 0; k < per_frame; ++k) {
        char turn[16];
        std::snprintf(turn, sizeof turn, "%08X", run << 16 | (f * per_frame + k));
        std::memcpy(guest_ptr(path(k) + 1), turn, 8);
        mips_set_reg(MIPS_A0, path(k));
        mips_set_reg(MIPS_A1, k_data_base + 0x100000);
        mips_set_reg(MIPS_A2, 0);
        mips_set_reg(MIPS_A3, 16);
        syscall_dispatch(c.call);
      }
      syscall_dispatch(225);
      heap_most = std::max(heap_most, heap_in_use());
    }
    const std::string out = printed.take();
    EXPECT_LE(out.size(), size_t{2} << 20);
    EXPECT_LE(heap_most - heap_before, size_t{32} << 20);
    EXPECT_EQ(out.rfind(c.line, 0), 0u) << out.substr(0, 3000);
    EXPECT_LE(std::count(out.begin(), out.end(), '\n'), log_texts_per_interval + 1) << out.substr(0, 3000);
  }
}

// The lines another thread writes while a call runs (the music thread's,
// say) are not the guest's: only the call's own are charged.
TEST_F(Dispatch, ALineAnotherThreadWritesWhileACallRunsIsNotCharged) {
  test_output::stdout_capture printed;
  const auto other_thread_logs = [] {
    std::thread([] {
      for (int i = 0; i < 5; ++i) log_warning("music channel %d: a line of the music thread", i);
      for (int i = 0; i < 5; ++i) log_warning_once("music channel %d: cannot seek", 0);
    }).join();
    return 0;
  };
  u64 before = mips_work(mips_cpu);
  mips_hook_call(other_thread_logs);
  EXPECT_EQ(mips_work(mips_cpu) - before, hook_base_cost);
  before = mips_work(mips_cpu);
  mips_hook_call([] {
    log_line("a line of the hook's own");
    return 0;
  });
  EXPECT_EQ(mips_work(mips_cpu) - before, hook_base_cost + log_line_cost);
}

// ---- every call at its costliest ----

// What the rows cost before their variable work: the base, but for the
// calls that write the card file (a whole watch interval each), open a
// movie (half of one), a music stream or a sound bank, or stop every sound
// effect: the figures the README gives.
u64 row_cost(u32 n) {
  switch (n) {
    case 17:
    case 18:
    case 25: return 16777216;
    case 13: return 8388608;
    case 172:
    case 183:
    case 184: return 131072;
    case 190: return 256;
    default: return 8;
  }
}

// The big case's size, and where its two strings (or buffers) of that many
// 'a's and a NUL lie, below the guest addresses the game's own data takes
// (the first with room for the second after it); a short text (a name, a
// format) and a RECT of the whole of vram.
constexpr u32 k_big = 0x40000;
constexpr u64 k_big_work = k_big / syscall_bytes_per_instruction;
constexpr guest_addr k_big_a = 0x089B0000u;
constexpr guest_addr k_big_b = 0x08A40000u;
constexpr guest_addr k_text = 0x08A90000u;
constexpr guest_addr k_vram_rect = 0x08A98000u;
constexpr u64 k_vram_work = vram_bytes / syscall_bytes_per_instruction;
// What looking through a text and its NUL costs.
constexpr u64 text_work(const char* s) {
  return (std::char_traits<char>::length(s) + 1) / syscall_bytes_per_instruction;
}
// The main program's two searches of guest RAM, neither text found.
constexpr u64 k_main_program_searches = 2 * guest_ram_size / syscall_bytes_per_instruction;

constexpr char k_missing_sound[] = "SOUND/NO/SUCH.AT3";
constexpr char k_data_file[] = "DATA/BIG.BIN";
constexpr char k_card_file[] = "BESLES-00000GAME00";
constexpr char k_track[] = "SOUND/PS_BGM/TITLE.AT3";
constexpr char k_pack_prefix_text[] = "pack/eu/";

void put_text(guest_addr at, const char* s) { std::strcpy(reinterpret_cast<char*>(guest_ptr(at)), s); }
// A main program of k_big bytes, all text, at slot 1's base.
std::vector<u8> big_main_program() {
  std::vector<u8> m(k_big, 0);
  klvr::store_le32(m.data() + 8, slot_base_addr(1));
  klvr::store_le32(m.data() + 12, k_big - 64);
  return m;
}

// One call's costliest case: its argument registers (a0 to t3), a text put
// at k_text (or none), what else it needs in guest memory or the data
// folder, and the work it does beyond its row's cost and its log lines.
struct costly_case {
  u32 call;
  const char* what;
  std::array<u32, 8> args;
  const char* text;
  void (*prepare)(const test_files::scratch_dir& data);
  u64 work;
};

void big_file(const test_files::scratch_dir& data) {
  data.file("assets/data/big.bin", std::vector<u8>(k_big, 1));
}
void big_main_program_file(const test_files::scratch_dir& data) {
  data.file("assets/pspbin/eu/qor.bin", big_main_program());
}
void big_main_program_image(const test_files::scratch_dir&) {
  const std::vector<u8> m = big_main_program();
  std::memcpy(guest_ptr(k_big_b), m.data(), m.size());
}
void vram_rect(const test_files::scratch_dir&) {
  const u8 rect[8] = {0, 0, 0, 0, 0, 4, 0, 2};  // 0, 0, 1024, 512
  std::memcpy(guest_ptr(k_vram_rect), rect, sizeof rect);
}
void tile_and_screen_shot(const test_files::scratch_dir&) {
  full_screen_tiles(1);
  gpu_state.screenshot_request = {1, 0, 0};
}
// The pack of the cases below in the data folder's pack/eu/, 8 bytes
// longer than the buffer of its kind.
template <u32 kind>
void big_pack(const test_files::scratch_dir& data) {
  static constexpr const char* names[] = {"stp03.bin", "w0p05.bin", "w1p05.bin",
                                          "tp03.bin",  "plp2.bin",  "otp1.bin"};
  data.file(std::string("assets/pack/eu/") + names[kind], std::vector<u8>(pack_buffer_size(kind) + 8, 0));
}

// Pixels, bytes and look-ups as the step bound counts them.
constexpr u64 bytes_work(u64 n) { return n / syscall_bytes_per_instruction; }
constexpr u64 k_frame_pixels = 256 * 240;
// A pack read looks its file up in pack/eu/, then in pack/.
constexpr u64 k_missing_pack = text_work(k_pack_prefix_text) + 2 * file_lookup_cost;
constexpr u64 big_pack_work(u32 kind_buffer_size) {
  return text_work(k_pack_prefix_text) + file_lookup_cost + bytes_work(kind_buffer_size);
}

// Laid out by hand: the formatter would give each field of a long row a
// line of its own.
// clang-format off
const costly_case k_costly_cases[] = {
    {3, "memcpy of the big buffer", {k_big_b, k_big_a, k_big}, nullptr, nullptr, 2 * k_big_work},
    {4, "memset of the big buffer", {k_big_a, 0x55, k_big}, nullptr, nullptr, k_big_work},
    {5, "sprintf of the big string, read and written", {k_big_b, k_text, k_big_a}, "%s", nullptr,
     2 * k_big_work},
    {6, "strcat of the big string to the other", {k_big_a, k_big_b}, nullptr, nullptr, 3 * k_big_work},
    {7, "strcmp of two equal big strings", {k_big_a, k_big_b}, nullptr, nullptr, 2 * k_big_work},
    {8, "strcpy of the big string", {k_big_b, k_big_a}, nullptr, nullptr, 2 * k_big_work},
    {9, "strlen of the big string", {k_big_a}, nullptr, nullptr, k_big_work},
    {10, "strlwr of the big string, read and written back", {k_big_a}, nullptr, nullptr, 2 * k_big_work},
    {11, "GetFileSizeNoRetry of a file in neither folder", {k_text}, k_missing_sound, nullptr,
     text_work(k_missing_sound) + 2 * file_lookup_cost},
    {12, "DVD_OpenSeekRead of a missing file", {k_text, k_big_a, 0, k_big}, k_data_file, nullptr,
     text_work(k_data_file) + file_lookup_cost},
    {12, "DVD_OpenSeekRead of a big file, read whole", {k_text, k_big_a, 0, k_big}, k_data_file, big_file,
     text_work(k_data_file) + file_lookup_cost + k_big_work},
    {15, "PsSearchCardFile", {k_text}, k_card_file, nullptr, text_work(k_card_file)},
    {17, "PsDeleteCardFile", {k_text}, k_card_file, nullptr, text_work(k_card_file)},
    {18, "PsWriteCardFile of the big buffer", {k_big_a, k_text, k_big}, k_card_file, nullptr,
     k_big_work + text_work(k_card_file)},
    {19, "PsReadCardFile into the big buffer", {k_big_a, k_text, k_big}, k_card_file, nullptr,
     k_big_work + text_work(k_card_file)},
    {23, "PsWriteAreaSave of the big buffer", {k_big_a, k_big}, nullptr, nullptr, k_big_work},
    {24, "PsReadAreaSave into the big buffer", {k_big_a, k_big}, nullptr, nullptr, k_big_work},
    // The RECT, then the pixels.
    {36, "LoadImage of the whole of vram", {k_vram_rect, k_big_a}, nullptr, vram_rect, 1 + k_vram_work},
    {37, "StoreImage of the whole of vram", {k_vram_rect, k_big_a}, nullptr, vram_rect, 1 + k_vram_work},
    {38, "ClearImage of the whole of vram", {k_vram_rect, 255}, nullptr, vram_rect, 1 + k_vram_work},
    {39, "MoveImage of the whole of vram", {k_vram_rect}, nullptr, vram_rect, 1 + k_vram_work},
    {40, "MoveImageXYWH of the whole of vram", {0, 0, 1024, 512}, nullptr, nullptr, k_vram_work},
    {44, "LoadTPage of the whole of vram, 16-bit", {k_big_a, 2, 0, 0, 0, 1024, 512}, nullptr, nullptr,
     k_vram_work},
    {47, "ClearOTag of 64 K nodes", {k_big_a, 0x10000}, nullptr, nullptr,
     bytes_work(0x10000 * prim_header_layout::size)},
    // The record, then the last frame into vram, the tile and the frame shown.
    {56, "DrawOTag of a full-screen tile with a screen shot asked for", {k_tile_list}, nullptr,
     tile_and_screen_shot, bytes_work(20) + 3 * k_frame_pixels},
    {66, "FrameImageMostBitOn of the whole of vram", {0, 0, 1024, 512}, nullptr, nullptr, k_vram_work},
    {119, "InitGeom", {}, nullptr, nullptr, bytes_work(2 * 4 * gte_trig_entries)},  // both tables
    {164, "ConvAddressTablePS of the big buffer's words", {k_big_a, k_big / 4}, nullptr, nullptr, k_big_work},
    {166, "LoadOverlayProgramOnMemmory of a big main program", {0, k_big_b, k_big}, nullptr,
     big_main_program_image, k_big_work + k_main_program_searches},
    {167, "LoadOverlayProgram of a missing module", {5}, nullptr, nullptr, file_lookup_cost},
    {167, "LoadOverlayProgram of a big main program", {0}, nullptr, big_main_program_file,
     file_lookup_cost + k_big_work + k_main_program_searches},
    {172, "PlayAT3", {0, k_text, 1}, k_track, nullptr, text_work(k_track)},
    {183, "SoundPlayerLoadSpkFile", {k_text}, k_track, nullptr, text_work(k_track)},
    {184, "SoundPlayerLoadVabFile", {k_text}, k_track, nullptr, text_work(k_track)},
    {191, "Stp_Read of a missing pack", {3}, nullptr, nullptr, k_missing_pack},
    {191, "Stp_Read of a pack past its buffer", {3}, nullptr, big_pack<pack_stp>, big_pack_work(0x15C000)},
    {199, "Wxp_Read of a missing pack", {1, 5}, nullptr, nullptr, k_missing_pack},
    {199, "Wxp_Read of a pack past its buffer", {1, 5}, nullptr, big_pack<pack_w1p>, big_pack_work(0xB000)},
    {205, "Tp_Read of a missing pack", {3}, nullptr, nullptr, k_missing_pack},
    {205, "Tp_Read of a pack past its buffer", {3}, nullptr, big_pack<pack_tp>, big_pack_work(0x2C000)},
    {212, "Plp_Read of a missing pack", {2}, nullptr, nullptr, k_missing_pack},
    {212, "Plp_Read of a pack past its buffer", {2}, nullptr, big_pack<pack_plp>, big_pack_work(0xA0000)},
    {219, "Otp_Read of a missing pack", {1}, nullptr, nullptr, k_missing_pack},
    {219, "Otp_Read of a pack past its buffer", {1}, nullptr, big_pack<pack_otp>, big_pack_work(0xA0000)},
    // The calls that read or write records of a fixed size, each with good
    // pointers to all of them: each record counts as its bytes.
    {41, "LoadClut of a whole row of 256 colours", {k_big_a, 0, 0}, nullptr, nullptr, bytes_work(256 * 2)},
    {42, "LoadClut16colors", {k_big_a, 0, 0}, nullptr, nullptr, bytes_work(16 * 2)},
    {48, "SetSemiTrans", {k_big_a, 1}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {49, "SetShadeTex", {k_big_a, 1}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {50, "SetDrawMode with a texture window", {k_big_a, 1, 1, 0, k_big_b}, nullptr, nullptr,
     bytes_work(draw_mode_layout::size) + bytes_work(rect_layout::size)},
    {51, "SetDrawEnv from an environment", {k_big_a, k_big_b}, nullptr, nullptr,
     bytes_work(draw_env_rec_layout::size) + bytes_work(draw_env_layout::fields_size)},
    {52, "PutDrawEnv", {k_big_a}, nullptr, nullptr, bytes_work(draw_env_size)},
    {53, "PutDispEnv", {k_big_a}, nullptr, nullptr, bytes_work(disp_env_size)},
    {54, "SetDefDrawEnv", {k_big_a, 0, 0, 1024, 512}, nullptr, nullptr, bytes_work(draw_env_layout::fields_size)},
    {55, "SetDefDispEnv", {k_big_a, 0, 0, 1024, 512}, nullptr, nullptr, bytes_work(disp_env_layout::fields_size)},
    {58, "SetLineG2", {k_big_a}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {59, "SetPolyG4", {k_big_a}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {60, "SetPolyGT3", {k_big_a}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {61, "SetPolyGT4", {k_big_a}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {62, "SetSprt", {k_big_a}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {63, "SetSprt16", {k_big_a}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    {64, "SetTile", {k_big_a}, nullptr, nullptr, bytes_work(prim_header_layout::size)},
    // The colours, then the palette's mirror.
    {95, "LoadGamePalette256", {0, k_big_a, 0}, nullptr, nullptr,
     bytes_work(256 * 2) + bytes_work(std::min<u64>(256 * 2, palette_mirror_table_bytes))},
    {96, "LoadGamePalette", {0, k_big_a}, nullptr, nullptr, 2 * bytes_work(16 * 2)},
    {97, "LoadGamePaletteDirect", {0, k_big_a}, nullptr, nullptr, 2 * bytes_work(16 * 2)},
    {99, "ApplyRotMatrix", {k_big_a, k_big_b}, nullptr, nullptr,
     bytes_work(gte_svector::xyz) + bytes_work(gte_vector::xyz)},
    {100, "ScaleMatrix", {k_big_a, k_big_b}, nullptr, nullptr,
     bytes_work(gte_matrix::m_size) + bytes_work(gte_vector::xyz)},
    {101, "CompMatrix", {k_big_a, k_big_a + 0x100, k_big_b}, nullptr, nullptr, 3 * bytes_work(gte_matrix::size)},
    {104, "RotTrans", {k_big_a, k_big_b, k_big_b + 0x100}, nullptr, nullptr,
     bytes_work(gte_svector::xyz) + bytes_work(gte_vector::xyz) + bytes_work(gte_long_size)},
    {115, "VectorNormalS", {k_big_a, k_big_b}, nullptr, nullptr,
     bytes_work(gte_vector::xyz) + bytes_work(gte_svector::xyz)},
    {124, "SetMulMatrix", {k_big_a, k_big_b}, nullptr, nullptr, 2 * bytes_work(gte_matrix::m_size)},
    {125, "InitRotMatrixZ", {0, k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::size)},
    {126, "RotMatrixX", {0, k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::m_size)},
    {127, "RotMatrixY", {0, k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::m_size)},
    {128, "RotMatrixZ", {0, k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::m_size)},
    {129, "RotMatrix", {k_big_a, k_big_b}, nullptr, nullptr,
     bytes_work(gte_svector::xyz) + bytes_work(gte_matrix::m_size)},
    {130, "RotMatrixYXZ", {k_big_a, k_big_b}, nullptr, nullptr,
     bytes_work(gte_svector::xyz) + bytes_work(gte_matrix::m_size)},
    {131, "SetRotMatrix", {k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::m_size)},
    {132, "TransMatrix", {k_big_a, k_big_b}, nullptr, nullptr,
     bytes_work(gte_matrix::size) + bytes_work(gte_vector::xyz)},
    {133, "SetTransMatrix", {k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::size)},
    {134, "gte_SetTransVector", {k_big_a}, nullptr, nullptr, bytes_work(gte_vector::xyz)},
    {138, "gte_ldv3c of three vectors", {k_big_a}, nullptr, nullptr,
     bytes_work(2 * gte_svector::size + gte_svector::xyz)},
    {146, "_gte_stsxy3_gt4", {k_big_a}, nullptr, nullptr, bytes_work(gte_poly_gt4::xy012_span)},
    {158, "gte_ldv01c of two vectors", {k_big_a}, nullptr, nullptr, bytes_work(gte_svector::size + gte_svector::xyz)},
    {159, "_gte_stsxy01c", {k_big_a}, nullptr, nullptr, bytes_work(2 * gte_sxy_size)},
    {160, "SetColorMatrix", {k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::m_size)},
    {161, "SetLightMatrix", {k_big_a}, nullptr, nullptr, bytes_work(gte_matrix::m_size)},
    {185, "SpuGetAllKeysStatus", {k_big_a}, nullptr, nullptr, bytes_work(24)},
};

// The calls whose work does not grow with their arguments (what they read
// or write through a pointer, if anything, is under a step's 8 bytes):
// their costliest case is their row's cost.
constexpr u32 k_no_variable_work[] = {
    1, 2, 13, 14, 16, 20, 21, 22, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 43,
    45, 46, 57, 65, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82,
    83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 98, 102, 103, 105, 106, 107, 108, 109,
    110, 111, 112, 113, 114, 116, 117, 118, 120, 121, 122, 123, 135, 136, 137, 139, 140, 141, 142, 143,
    144, 145, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 162, 163, 165, 168, 169, 170, 171,
    173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 186, 187, 188, 189, 190, 192, 193, 194, 195, 196,
    197, 198, 200, 201, 202, 203, 204, 206, 207, 208, 209, 210, 211, 213, 214, 215, 216, 217, 218, 220,
    221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240,
};
// clang-format on

// Every row of the table at its costliest: each call states its costly
// case, a row of k_costly_cases (its arguments at its largest legitimate
// work) or k_no_variable_work, and charges exactly its row's cost, the
// case's work and its log lines (what they cost as the log counted them).
// A call of no variable work is run with 0 in every argument register (a
// bad pointer: its line is the most it costs) and with a good buffer
// behind each.
struct CostliestCall : syscalls_fixture {
  const test_files::scratch_dir data{"assets"};
  void SetUp() override {
    syscalls_fixture::SetUp();
    set_base_dir(data.dir() + "/");
  }
  void TearDown() override {
    set_base_dir("");
    reset_overlay_slots();
    syscalls_fixture::TearDown();
  }
  // A fresh machine with the big strings, the pack slots and their prefix.
  static void fresh_machine() {
    gfx_reset();
    gpu_state.screenshot_request = {0, 0, 0};
    gpu_state.current_target = 0;
    mips_set_syscall_handler([](MIPS_machine&, u32 n) { return syscall_dispatch(n); });
    for (guest_addr a : {k_big_a, k_big_b}) {
      std::memset(guest_ptr(a), 'a', k_big);
      guest_ptr(a)[k_big] = 0;
    }
    init_pack_slots();
    constexpr guest_addr prefix = k_text + 0x1000;
    put_text(prefix, k_pack_prefix_text);
    guest_write32(pack_prefix_pointer_addr(), prefix);
    mips_set_reg(MIPS_PC, k_code_base);
  }
  // What call n charged, beside its log lines' cost.
  static u64 charged_beyond_lines(u32 n) {
    test_output::stdout_capture printed;
    const u64 written = log_lines_written(), held = log_lines_held_back();
    const u64 before = mips_work(mips_cpu);
    syscall_dispatch(n);
    const u64 charged = mips_work(mips_cpu) - before;
    const u64 lines =
        (log_lines_written() - written) * log_line_cost + (log_lines_held_back() - held) * log_held_line_cost;
    EXPECT_GE(charged, lines) << printed.take();
    return charged - lines;
  }
};

// Each call states its costly case, in one of the two lists.
TEST(CostliestCallTable, EveryCallStatesItsCostlyCase) {
  for (u32 n = 1; n <= syscall_count; ++n) {
    const bool has_case = std::any_of(std::begin(k_costly_cases), std::end(k_costly_cases),
                                      [n](const costly_case& c) { return c.call == n; });
    const bool no_work = std::count(std::begin(k_no_variable_work), std::end(k_no_variable_work), n);
    EXPECT_TRUE(has_case != no_work)
        << "call " << n << " (" << syscall_name(n) << ") "
        << (has_case ? "has a costly case and is listed as of no variable work"
                     : "states no costly case: a row of k_costly_cases with its costliest arguments, or "
                       "k_no_variable_work");
  }
  for (u32 n : k_no_variable_work)
    EXPECT_EQ(std::count(std::begin(k_no_variable_work), std::end(k_no_variable_work), n), 1) << n;
}

TEST_F(CostliestCall, ChargesItsRowsCostAndItsWork) {
  for (u32 n = 1; n <= syscall_count; ++n) EXPECT_EQ(syscall_row(n).cost, row_cost(n)) << syscall_name(n);
  for (const costly_case& c : k_costly_cases) {
    SCOPED_TRACE(c.what);
    fresh_machine();
    for (u32 i = 0; i < 8; ++i) mips_cpu.gpr[MIPS_A0 + i] = c.args[i];
    if (c.text) put_text(k_text, c.text);
    if (c.prepare) c.prepare(data);
    EXPECT_EQ(charged_beyond_lines(c.call), row_cost(c.call) + c.work);
  }
  constexpr guest_addr buffers = k_text + 0x2000;
  for (u32 n : k_no_variable_work) {
    SCOPED_TRACE(syscall_name(n));
    fresh_machine();
    for (u32 r = MIPS_A0; r < MIPS_A0 + 8; ++r) mips_cpu.gpr[r] = 0;
    EXPECT_EQ(charged_beyond_lines(n), row_cost(n)) << "0 in every argument";
    fresh_machine();
    std::memset(guest_ptr(buffers), 0, 8 * 0x100);
    for (u32 i = 0; i < 8; ++i) mips_cpu.gpr[MIPS_A0 + i] = buffers + i * 0x100;
    EXPECT_EQ(charged_beyond_lines(n), row_cost(n)) << "a buffer behind every argument";
  }
}

// ---- a failing call made again and again ----

// One kind of fault per row: the call, its arguments in turn i (which may
// change from turn to turn) and what its line starts with.
struct repeated_fault {
  const char* name;
  u32 call;
  void (*args)(u32 turn);
  const char* line_start;
};

constexpr guest_addr k_pack_prefix = k_data_base + 0x100;

const repeated_fault k_repeated_faults[] = {
    {"strlen of a bad pointer, the address changing", 9, [](u32 i) { mips_set_reg(MIPS_A0, 0x10 + 4 * i); },
     "WARNING: strlen (system call 9): no string inside guest memory at guest address 00000010 (pc "},
    {"memcpy to a buffer that leaves guest memory", 3,
     [](u32) {
       mips_set_reg(MIPS_A0, 0x09300000u - 16);
       mips_set_reg(MIPS_A1, k_data_base);
       mips_set_reg(MIPS_A2, 64);
     },
     "WARNING: memcpy (system call 3): 64 bytes at guest address 092FFFF0 leave guest memory (pc "},
    {"Stp_GetPtr_Spk with a bad table", 195,
     [](u32) { guest_write32(pack_buffer_addr(pack_stp) + 12 + 8, 0xFFFFFFF0u); },
     "WARNING: stp pack -1 holds no sub-file 1 inside its buffer of "},
    {"Plp_Read of a missing pack, the number changing", 212, [](u32 i) { mips_set_reg(MIPS_A0, i % 100); },
     "Missing file: \"pack/eu/plp0.bin\""},
    {"Wxp_Read of a weapon pack that does not exist", 199, [](u32 i) { mips_set_reg(MIPS_A0, 2 + i); },
     "WARNING: weapon pack 2 does not exist (0 or 1); call ignored"},
    {"LoadOverlayProgram of a missing module", 167, [](u32) { mips_set_reg(MIPS_A0, 5); },
     "Missing file: \""},
    {"LoadOverlayProgram of an overlay that does not exist", 167,
     [](u32 i) { mips_set_reg(MIPS_A0, 181 + i); },
     "WARNING: overlay index 181 is not 0 to 180; nothing loaded"},
    {"DVD_OpenSeekRead of a path outside memory", 12,
     [](u32 i) {
       mips_set_reg(MIPS_A0, 0x10 + i);
       mips_set_reg(MIPS_A1, k_data_base);
     },
     "WARNING: DVD_OpenSeekRead: path at guest address 00000010 is no string"},
    {"DrawOTag of a list outside memory", 56, [](u32) { mips_set_reg(MIPS_A0, 0x10); },
     "WARNING: DrawOTag: "},
};

struct RepeatedFault : syscalls_fixture {
  const test_files::scratch_dir scratch{"assets"};
  void SetUp() override {
    syscalls_fixture::SetUp();
    set_base_dir(scratch.dir() + "/");  // an empty data folder: every file is missing
    is_jp_edition = 0;
    init_pack_slots();
    std::memcpy(guest_ptr(k_pack_prefix), "pack/eu/", 9);
    guest_write32(pack_prefix_pointer_addr(), k_pack_prefix);
    mips_set_reg(MIPS_PC, k_code_base);
  }
  void TearDown() override {
    set_base_dir("");
    syscalls_fixture::TearDown();
  }
  // turns calls of c (with the arguments of the first turn each time, or
  // of each turn in turn), then the frame step (WaitDrawAndVSync); what
  // they printed.
  static std::string frame(const repeated_fault& c, u32 turns, bool same) {
    test_output::stdout_capture printed;
    for (u32 i = 0; i < turns; ++i) {
      c.args(same ? 0 : i);
      syscall_dispatch(c.call);
    }
    syscall_dispatch(225);
    return printed.take();
  }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at));
  return out;
}

// The same fault again and again: its line once, then (at the run's end)
// the count of the repeats; a capture is a run of its own.
TEST_F(RepeatedFault, TheSameFaultIsWrittenOnceThenCounted) {
  for (const repeated_fault& c : k_repeated_faults) {
    SCOPED_TRACE(c.name);
    const std::string out = frame(c, 500, true);
    const std::string line = out.substr(0, out.find('\n'));
    EXPECT_EQ(line.rfind(c.line_start, 0), 0u) << out;
    EXPECT_EQ(out, line + "\n" + line + " ... said 499 more times\n");
    EXPECT_EQ(frame(c, 1, true), line + "\n") << "the next run";
  }
}

// Where the arguments change the text, each text is a fault of its own:
// two are both written; past the bound, the bound's lines and one count
// line of the site's, which names the first line it is like.
TEST_F(RepeatedFault, DifferentFaultsAreEachWrittenUpToTheBoundThenCountedInOneLine) {
  int changing = 0;
  for (const repeated_fault& c : k_repeated_faults) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> two = lines_of(frame(c, 2, false));
    ASSERT_EQ(two.size(), 2u);
    if (two[1] == two[0] + " ... said 1 more time") continue;  // the arguments do not change its text
    ++changing;
    const std::vector<std::string> many = lines_of(frame(c, 50, false));
    ASSERT_EQ(many.size(), log_texts_per_frame + 1u);
    EXPECT_EQ(std::set<std::string>(many.begin(), many.end() - 1).size(), log_texts_per_frame);
    EXPECT_EQ(many.back(), many[0] + " ... and " + std::to_string(50 - log_texts_per_frame) +
                               " other lines like it");
  }
  EXPECT_GE(changing, 5);
}

// A module and then a pack missed in one frame: both are named, and the
// pack's repeat is counted as its own.
TEST_F(RepeatedFault, AMissingModuleAndAMissingPackAreBothNamed) {
  test_output::stdout_capture printed;
  mips_set_reg(MIPS_A0, 5);
  syscall_dispatch(167);
  for (int i = 0; i < 2; ++i) {
    mips_set_reg(MIPS_A0, 2);
    syscall_dispatch(212);
  }
  syscall_dispatch(225);
  const std::vector<std::string> out = lines_of(printed.take());
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].rfind("Missing file: \"", 0), 0u);
  EXPECT_EQ(out[1], "Missing file: \"pack/eu/plp2.bin\"");
  EXPECT_EQ(out[2], "Missing file: \"pack/eu/plp2.bin\" ... said 1 more time");
}

TEST_F(RepeatedFault, TwoMissingFilesAreBothNamed) {
  test_output::stdout_capture printed;
  EXPECT_EQ(load_file_to_guest("DATA/FIRST.BIN", k_data_base, 0, 16), 0u);
  EXPECT_EQ(load_file_to_guest("DATA/SECOND.BIN", k_data_base, 0, 16), 0u);
  EXPECT_EQ(printed.take(), "Missing file: \"DATA/FIRST.BIN\"\nMissing file: \"DATA/SECOND.BIN\"\n");
}

// A fault made in every frame: its line, then a count once an interval of
// frames has passed, not a line a frame.
TEST_F(RepeatedFault, AFaultInEveryFrameWritesAtTheRatesPace) {
  const repeated_fault& c = k_repeated_faults[0];
  test_output::stdout_capture printed;
  const unsigned frames = 2 * log_repeat_interval + 10;
  for (unsigned f = 0; f < frames; ++f) {
    c.args(0);
    syscall_dispatch(c.call);
    syscall_dispatch(225);
  }
  const std::vector<std::string> out = lines_of(printed.take());
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1], out[0] + " ... said " + std::to_string(log_repeat_interval - 1) + " more times");
  EXPECT_EQ(out[2], out[0] + " ... said " + std::to_string(log_repeat_interval) + " more times");
  EXPECT_EQ(out[3], out[0] + " ... said 10 more times");
}

}  // namespace
