// Asset paths and file calls: the path mapping, the size query with its
// ".ogg" and edition-folder rules, reads into host and guest memory with
// their clamps, and the pack-folder fallback.
#include "emu/hle/files.h"

#include <functional>
#include <string>

#include "emu/asset_fixture.h"
#include "emu/cpu_fixture.h"
#include "klvr/base_dir.h"
#include "klvr/log.h"
#include "support/stdout_capture.h"

namespace {

// scratch is declared before base because members are initialised in that order and base is built
// from scratch.dir(). The trailing "/" in base matters: the tests join it straight to
// "assets/...".
struct files_fixture : ::testing::Test {
  const test_files::scratch_dir scratch{"assets"};
  const std::string base = scratch.dir() + "/";
  // Language 1 is the starting point for every test here; with it the xa folder maps to "en", as
  // the "assets/sound/xa/en/v.at3" case below relies on.
  void SetUp() override {
    fresh_cpu();
    set_base_dir(base);
    set_asset_language_source(test_language);
    g_test_language = 1;
  }
  // The language source and the base folder are settings outside the fixture object, so they are
  // put back by hand or the next test would still see this test's folder.
  void TearDown() override {
    set_asset_language_source(nullptr);
    set_base_dir("");
  }
};

// The mapped path is kept without its base, which is only known once the scratch folder exists;
// the test joins the two.
struct path_case {
  const char* what;
  const char* game_path;
  i32 language;
  const char* mapped;  // after base; "" when refused
};

// The language folder goes in only when "xa" or "hdbin" directly holds the file and has a folder
// before it, so "SOUND/XA/SUB/V.AT3" and "XA/V.AT3" are merely lowered. Only the last ';' cuts:
// "A/B.BIN;1;2" keeps its ";1". A ".." is refused as a whole component, which is why "..A/B"
// passes.
const path_case k_paths[] = {
    {"xa folder, Japanese", "SOUND/XA/VOICE01.AT3;1", 0, "assets/sound/xa/jp/voice01.at3"},
    {"xa folder, other language", "SOUND/XA/VOICE01.AT3;1", 2, "assets/sound/xa/en/voice01.at3"},
    {"hdbin folder", "SOUND/HDBIN/SE00.BIN;1", 0, "assets/sound/hdbin/jp/se00.bin"},
    {"pack folder gets no edition folder", "PACK/JP/W0P03.BIN;1", 0, "assets/pack/jp/w0p03.bin"},
    {"no folder: lowered and prefixed", "F_MAP.BIN", 1, "assets/f_map.bin"},
    {"cut at the last ';'", "A/B.BIN;1;2", 1, "assets/a/b.bin;1"},
    {"xa that is not the file's folder", "SOUND/XA/SUB/V.AT3", 1, "assets/sound/xa/sub/v.at3"},
    {"xa without a folder before it", "XA/V.AT3", 1, "assets/xa/v.at3"},
    {"a name that only starts with dots", "..A/B", 1, "assets/..a/b"},
    {"absolute path refused", "/etc/passwd", 1, ""},
    {"'..' component refused", "PACK/../../SECRET", 1, ""},
    {"trailing '..' refused", "PACK/..", 1, ""},
    {"'..' after the cut refused", "../X;1", 1, ""},
    {"backslash refused", "PACK\\STP00.BIN", 1, ""},
};

using Files = files_fixture;

TEST_F(Files, MapsGamePathsToAssetPaths) {
  for (const path_case& c : k_paths) {
    g_test_language = c.language;
    // A refused path must give an empty string, not the bare base folder, so base is added only
    // when something is expected after it.
    const std::string want = *c.mapped ? base + c.mapped : std::string();
    EXPECT_EQ(map_asset_path(c.game_path), want) << c.what;
  }
}

TEST_F(Files, SizeQueryTakesTheOggAndTheEditionFolder) {
  // The three sizes differ (10, 7 and 3), so the number returned also tells which file answered
  // the query.
  write_scratch_file(base, "assets/sound/ps_bgm/en/ps_name.ogg", counting_bytes(10));
  write_scratch_file(base, "assets/sound/ps_bgm/title.ogg", counting_bytes(7));
  write_scratch_file(base, "assets/sound/ps_bgm/raw.bin", counting_bytes(3));
  // Both rules are needed here: ".AT3" is looked up as ".ogg", and that file exists only in the
  // "en" folder below ps_bgm.
  EXPECT_EQ(GetFileSizeNoRetry("SOUND/PS_BGM/PS_NAME.AT3;1"), 10);
  EXPECT_EQ(GetFileSizeNoRetry("SOUND/PS_BGM/TITLE.AT3;1"), 7);
  EXPECT_EQ(GetFileSizeNoRetry("SOUND/PS_BGM/RAW.BIN;1"), 3);
  EXPECT_EQ(GetFileSizeNoRetry("SOUND/PS_BGM/NONE.AT3;1"), -1);
  EXPECT_EQ(GetFileSizeNoRetry("NOFOLDER.AT3"), -1);
  EXPECT_EQ(GetFileSizeNoRetry("SOUND/PS_BGM"), -1);  // a folder is no file
  // Only is_jp_edition changes between this query and the first one, so the edition folder follows
  // it and not g_test_language.
  is_jp_edition = 1;
  EXPECT_EQ(GetFileSizeNoRetry("SOUND/PS_BGM/PS_NAME.AT3;1"), -1);  // no jp folder
}

// read_asset_file reads the file at the mapped path and no other: neither
// the size query's ".ogg" for an ".at3" nor its edition-folder retry.
TEST_F(Files, ReadAssetFileReadsTheMappedPathOnly) {
  // The second argument is the first byte and the rest count up from it, so each file is known by
  // its contents: 0x40 for the .at3, 0x80 for files that must not be read, 0x20 for the one in the
  // language folder.
  write_scratch_file(base, "assets/data/x.at3", counting_bytes(16, 0x40));
  write_scratch_file(base, "assets/data/x.ogg", counting_bytes(16, 0x80));
  write_scratch_file(base, "assets/data/only.ogg", counting_bytes(16, 0x80));
  write_scratch_file(base, "assets/data/en/y.bin", counting_bytes(16, 0x80));
  write_scratch_file(base, "assets/sound/xa/en/v.at3", counting_bytes(16, 0x20));
  struct row {
    const char* what;
    const char* path;
    u32 offset, count;
    u32 want;  // the count read
    // Looked at only when want is not 0; otherwise the buffer must still hold its fill.
    u8 first;  // the first byte read
  } rows[] = {
      {"an .at3 read as itself beside its .ogg", "DATA/X.AT3;1", 4, 32, 12, 0x44},
      {"an .at3 without a file of its own", "DATA/ONLY.AT3;1", 0, 4, 0, 0},
      {"a missing file is not looked for in the edition folder", "DATA/Y.BIN", 0, 4, 0, 0},
      {"the xa folder's language folder, as the mapping gives it", "SOUND/XA/V.AT3;1", 0, 4, 4, 0x20},
      {"an offset at the end", "DATA/X.AT3;1", 16, 4, 0, 0},
      {"an offset far past the end", "DATA/X.AT3;1", 0xFFFFFFF0u, 4, 0, 0},
      {"a path that leaves the assets folder", "../X.AT3", 0, 4, 0, 0},
  };
  for (const row& r : rows) {
    u8 buf[32];
    // The fill of 9 shows what was written. In the first row 16 - 4 = 12 bytes are read, so buf[0]
    // is 0x44 and buf[12] is still 9. When nothing is read, both checks look at buf[0].
    std::memset(buf, 9, sizeof buf);
    EXPECT_EQ(read_asset_file(r.path, buf, r.offset, r.count), r.want) << r.what;
    EXPECT_EQ(buf[0], r.want ? r.first : 9) << r.what;
    EXPECT_EQ(buf[r.want], 9) << r.what;
  }
}

// The count read is the smallest of three: the rest of the file after the offset, the maximum, and
// the room up to the end of the memory region that holds the destination. With 0x80 bytes of RAM
// left, a file of 0x400 gives 0x80.
TEST_F(Files, LoadFileToGuestClampsToTheFileAndToGuestMemory) {
  write_scratch_file(base, "assets/data/blk.bin", counting_bytes(0x400));
  struct {
    const char* what;
    guest_addr dest;
    u32 offset, max, want;
  } rows[] = {
      {"offset 0x100, no limit: the rest", k_data_base, 0x100, 0x7FFFFFFF, 0x300},
      {"limited by the maximum", k_data_base, 0, 0x20, 0x20},
      {"offset at the end reads nothing", k_data_base, 0x400, 0x7FFFFFFF, 0},
      {"offset past the end reads nothing", k_data_base, 0x1000, 0x7FFFFFFF, 0},
      {"cut at the end of RAM", guest_ram_end - 0x80, 0, 0x7FFFFFFF, 0x80},
      {"cut at the end of the scratchpad", guest_scratchpad_end - 0x10, 0, 0x7FFFFFFF, 0x10},
      {"outside guest memory reads nothing", 0x00100000u, 0, 0x7FFFFFFF, 0},
  };
  for (const auto& r : rows) {
    // Filled again for each row, so that bytes of the row before can't pass for a read or hide an
    // overrun. The largest read here is 0x300, so the byte after it still lies in the fill.
    std::memset(guest_ptr(k_data_base), 0xEE, 0x400);
    EXPECT_EQ(load_file_to_guest("DATA/BLK.BIN;1", r.dest, r.offset, r.max), r.want) << r.what;
    // The contents are checked only for rows that load to k_data_base, where the fill is; the
    // others are judged by their count.
    if (r.want && r.dest == k_data_base) {
      // The file counts up from 0 and wraps at 256, so the byte at an offset is the offset's low
      // byte: 0x100 gives 0.
      EXPECT_EQ(guest_read8(k_data_base), static_cast<u8>(r.offset)) << r.what;
      EXPECT_EQ(guest_read8(k_data_base + r.want), 0xEE) << r.what;
    }
  }
}

TEST_F(Files, LoadFileToGuestFallsBackToTheCommonPackFolder) {
  // The file is in the pack folder itself, with no "jp" or "eu" folder beside it, so both loads
  // can succeed only through the fallback. It starts with 1 to differ from the zeroed word.
  write_scratch_file(base, "assets/pack/stp01.bin", counting_bytes(0x40, 1));
  guest_write32(k_data_base, 0);
  EXPECT_EQ(load_file_to_guest("pack/jp/stp01.bin", k_data_base, 0, 0x7FFFFFFF), 0x40u);
  EXPECT_EQ(guest_read8(k_data_base), 1);
  EXPECT_EQ(load_file_to_guest("pack/eu/stp01.bin", k_data_base, 0, 0x7FFFFFFF), 0x40u);

  // A marker for the two failing loads below: neither may touch the destination.
  guest_write32(k_data_base, 0x12345678u);
  // Each in a capture of its own: in one frame the second would be counted.
  test_output::stdout_capture printed;
  EXPECT_EQ(load_file_to_guest("pack/jp/stp02.bin", k_data_base, 0, 0x7FFFFFFF), 0u);
  EXPECT_NE(printed.take().find("Missing file: \"pack/jp/stp02.bin\"\n"), std::string::npos);
  test_output::stdout_capture printed_again;
  // stp01.bin does exist in the pack folder, but a path under "data/" must not fall back to it.
  EXPECT_EQ(load_file_to_guest("data/xx/stp01.bin", k_data_base, 0, 0x7FFFFFFF), 0u);
  EXPECT_NE(printed_again.take().find("Missing file: \"data/xx/stp01.bin\"\n"), std::string::npos);
  EXPECT_EQ(guest_read32(k_data_base), 0x12345678u);
}

TEST_F(Files, DvdOpenSeekReadClampsAndChecksItsPointers) {
  write_scratch_file(base, "assets/data/blk.bin", counting_bytes(0x100));
  // The path lies 0x1000 above the destination, so the reads of at most 0x100 bytes leave it
  // intact for the next call.
  const guest_addr path = k_data_base + 0x1000;
  // 14 characters and the terminator, which the guest string needs.
  std::memcpy(guest_ptr(path), "DATA/BLK.BIN;1", 15);
  EXPECT_EQ(DVD_OpenSeekRead(path, k_data_base, 0x10, 0x20), 0x20u);
  EXPECT_EQ(guest_read8(k_data_base), 0x10);
  // The file has 0x100 bytes, so 0x10 are left after offset 0xF0.
  EXPECT_EQ(DVD_OpenSeekRead(path, k_data_base, 0xF0, 0x7FFFFFFF), 0x10u);
  EXPECT_EQ(DVD_OpenSeekRead(path, guest_ram_end - 4, 0, 0x100), 4u);
  // First the destination and then the path lies outside guest memory; each gives 0.
  EXPECT_EQ(DVD_OpenSeekRead(path, 0x00100000u, 0, 0x100), 0u);
  EXPECT_EQ(DVD_OpenSeekRead(0x00100000u, k_data_base, 0, 0x100), 0u);
  std::memcpy(guest_ptr(path), "DATA/NONE.BIN", 14);
  EXPECT_EQ(DVD_OpenSeekRead(path, k_data_base, 0, 0x100), 0u);
}

TEST_F(Files, DvdOpenSeekReadReadsTheMappedPathOnly) {
  // The two files differ in length as well as contents, so the count 0x10 alone shows that the
  // .ogg was not taken.
  write_scratch_file(base, "assets/data/x.at3", counting_bytes(0x10, 0x40));
  write_scratch_file(base, "assets/data/x.ogg", counting_bytes(0x20, 0x80));
  write_scratch_file(base, "assets/data/en/y.bin", counting_bytes(0x10));
  const guest_addr path = k_data_base + 0x1000;
  std::memcpy(guest_ptr(path), "DATA/X.AT3;1", 13);
  EXPECT_EQ(DVD_OpenSeekRead(path, k_data_base, 0, 0x100), 0x10u);
  EXPECT_EQ(guest_read8(k_data_base), 0x40);
  std::memcpy(guest_ptr(path), "DATA/Y.BIN;1", 13);
  EXPECT_EQ(DVD_OpenSeekRead(path, k_data_base, 0, 0x100), 0u);
}

TEST(CopyBaseName, TakesTheNameBetweenFolderAndExtension) {
  // Eight bytes with the terminator: "long_file_name" is cut to the seven characters "long_fi".
  char out[8];
  copy_base_name(out, "sound/xa/voice01.at3", sizeof out);
  EXPECT_STREQ(out, "voice01");
  // The dot belongs to the folder, so it must not be taken as the start of an extension.
  copy_base_name(out, "a.b/name", sizeof out);
  EXPECT_STREQ(out, "name");
  copy_base_name(out, "long_file_name.bin", sizeof out);
  EXPECT_STREQ(out, "long_fi");
}

// A path the guest gives goes into a line quoted whole up to its bound,
// and past it cut there with its whole length said: a 4 MB path costs a
// line or two of a few hundred bytes.
TEST_F(Files, ALongGamePathIsQuotedUpToItsBound) {
  // 4194304 characters. The totals in the expected lines add what stands before them: 1 for "/"
  // gives 4194305, 5 for "data/" gives 4194309.
  const std::string tail(size_t{4} << 20, 'a');
  const std::string refused = "/" + tail, missing = "data/" + tail, unnamed = "name/" + tail;
  // The call carries its own check of the result, so one run tests both the value returned and the
  // line written.
  struct line_case {
    const char* what;
    std::function<void()> call;
    std::string line;  // one of the lines written
  };
  // The bound counts the bytes inside the quotes, prefix included, so "data/" leaves log_quote_max
  // - 5 for the tail. The unreadable file is quoted by its full mapped path, where "assets/name/"
  // adds 12 bytes to the base.
  const line_case cases[] = {
      {"a path that leaves the assets folder", [&] { EXPECT_EQ(GetFileSizeNoRetry(refused.c_str()), -1); },
       "WARNING: game path \"/" + tail.substr(0, log_quote_max - 1) +
           "\"... (4194305 bytes in all) refused: it would leave the assets folder"},
      {"a missing file", [&] { EXPECT_EQ(load_file_to_guest(missing.c_str(), k_data_base, 0, 16), 0u); },
       "Missing file: \"data/" + tail.substr(0, log_quote_max - 5) + "\"... (4194309 bytes in all)"},
      {"a file whose name no folder can hold",
       [&] { EXPECT_EQ(load_file_to_guest(unnamed.c_str(), k_data_base, 0, 16), 0u); },
       "WARNING: the game file \"" + (base + "assets/name/" + tail).substr(0, log_quote_max) + "\"... (" +
           std::to_string(base.size() + 12 + tail.size()) + " bytes in all) cannot be read"},
      {"a short path, as it was", [&] { EXPECT_EQ(load_file_to_guest("DATA/NONE.BIN", k_data_base, 0, 16), 0u); },
       "Missing file: \"DATA/NONE.BIN\""},
  };
  for (const line_case& c : cases) {
    test_output::stdout_capture printed;
    c.call();
    const std::string out = printed.take();
    EXPECT_NE(out.find(c.line), std::string::npos) << c.what << ": " << out;
    // Walks the output one line at a time; the 200 bytes allow for the words around the quoted
    // path.
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
      EXPECT_LE(end - at, log_quote_max + 200) << c.what;
  }
}
}  // namespace
