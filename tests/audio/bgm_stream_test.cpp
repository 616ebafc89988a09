// The game's music streams: the fixture tracks through PlayAT3 and the
// audio callback against vorbisfile's decode, loops, the language folders,
// the flag word, stops, pauses, fades and the streaming thread.
#include "audio/music/bgm_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "audio/audio_sources.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/game_tables.h"
#include "klvr/base_dir.h"
#include "ogg_test_util.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

using namespace bgm_flag;

const std::string k_church = "sound/ps_bgm/ps_church.ogg";  // 1.2 s: 400, 800, 1600 Hz; loops from 0.5 s

struct recorded_bgm {
  i32 channel;
  std::string name;  // "-" for a cleared record
  i32 loop;
  guest_addr address;
  u32 size;
};
std::vector<recorded_bgm> g_records;
bool g_regular = true;
bool test_is_regular(const char*) { return g_regular; }
void test_set_bgm(i32 channel, const char* name, i32 loop, guest_addr address, u32 size) {
  g_records.push_back({channel, name ? name : "-", loop, address, size});
}

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    set_base_dir(fixture_data_dir());
    is_jp_edition = 0;
    ASSERT_TRUE(load_game_tables(fixture_data_dir() + "assets/tables/game_tables.txt"));
    // A clean pair of channels, without the streaming thread: the tests
    // fill the rings themselves.
    bgm_stream_start();
    bgm_stream_stop();
    atrac3_set_volume(32768);
    set_music_volume(1.0f);
    g_records.clear();
    g_regular = true;
    const bgm_host host = {test_is_regular, test_set_bgm};
    bgm_set_host(&host);
    block(false);  // the callback's part of the reset
  }
  void TearDown() override {
    // The channels left clean (what a test put in their rings would play
    // on in the next test's callback), at the default volume.
    bgm_stream_start();
    bgm_stream_stop();
    block(false);
    atrac3_set_volume(32768);
    bgm_set_host(nullptr);
    is_jp_edition = 0;
  }

  // One output block through the callback's mix, after the thread's fill
  // (unless fill is false); appended to out when given.
  static std::vector<i16> block(bool fill = true) {
    if (fill) bgm_stream_fill();
    std::vector<i16> out(2048);
    audio_mix_block(reinterpret_cast<u8*>(out.data()), 4096, AUDIO_FORMAT_S16, 4, false,
                    audio_default_sources);
    return out;
  }
  static std::vector<i16> blocks(int n) {
    std::vector<i16> out;
    for (int i = 0; i < n; ++i) {
      const std::vector<i16> b = block();
      out.insert(out.end(), b.begin(), b.end());
    }
    return out;
  }
  static bool starts_with(const std::vector<i16>& out, const std::vector<i16>& ref) {
    return out.size() >= ref.size() && std::equal(ref.begin(), ref.end(), out.begin());
  }
};

TEST_F(Music, ATrackThroughTheCallbackEqualsVorbisfilesDecode) {
  const std::vector<i16> ref = reference_decode(fixture_asset(k_church));
  ASSERT_EQ(ref.size(), 57600u * 2);
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 0, 0, 0, 0), 0);
  EXPECT_EQ(bgm_channel_flags(0), started | playing);
  const std::vector<i16> out = blocks(56);  // 57344 frames
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ref[i]) << i;
  EXPECT_EQ(GetStatusAT3(0), started | playing);

  // The last 256 frames, then the last sample held over the rest.
  std::vector<i16> last = block();
  EXPECT_TRUE(bgm_channel_flags(0) & played_out);
  EXPECT_TRUE(std::equal(last.begin(), last.begin() + 512, ref.begin() + 57344 * 2));
  const i16 hl = ref[ref.size() - 2], hr = ref[ref.size() - 1];
  for (size_t i = 512; i < 2048; i += 2) {
    ASSERT_EQ(last[i], hl) << i;
    ASSERT_EQ(last[i + 1], hr) << i;
  }
  // Ended: 8 with 1 and 16; the decoder's own bit is gone.
  EXPECT_EQ(bgm_channel_flags(0), started | playing | stopping | played_out);
  EXPECT_EQ(GetStatusAT3(0), started | playing | stopping);
  EXPECT_FALSE(bgm_channel_has_reader(0));
  // The next block fades the held sample out; then silence.
  const std::vector<i16> fade = block();
  EXPECT_EQ(fade[0], hl);
  EXPECT_LE(std::abs(fade[2046]), std::abs(hl) / 512 + 1);
  for (size_t i = 2; i < 2048; i += 2) ASSERT_LE(std::abs(fade[i]), std::abs(fade[i - 2])) << i;
  for (i16 s : block()) ASSERT_EQ(s, 0);
}

TEST_F(Music, ALoopingTrackJumpsToTheTablesPoint) {
  const std::string path = fixture_asset(k_church);
  std::vector<i16> expected = reference_decode(path);
  const std::vector<i16> again = reference_decode(path, 0.5);
  expected.insert(expected.end(), again.begin(), again.end());
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 0);
  const std::vector<i16> out = blocks(80);  // 81920 frames
  EXPECT_TRUE(starts_with(expected, out));
  // Before the end the last segment; after the jump the middle one.
  EXPECT_NEAR(left_pitch(out, 54000, 3000), 1600.0, 50.0);
  EXPECT_NEAR(left_pitch(out, 58000, 3000), 800.0, 50.0);
  EXPECT_EQ(GetStatusAT3(0), started | playing);
}

TEST_F(Music, TheLoopTableDecidesAndTheSnapshotRecordsLoopingTracks) {
  struct row {
    const char* what;
    const char* name;
    i32 loop;
    bool regular;
    bool loops;
    bool recorded;
  };
  const row rows[] = {
      {"looping track", "sound/ps_bgm/ps_church.at3", 1, true, true, true},
      {"upper case and a version", "SOUND/PS_BGM/PS_CHURCH.AT3;1", 1, true, true, true},
      {"played once", "sound/ps_bgm/ps_church.at3", 0, true, false, false},
      {"table says -1.0", "sound/ps_bgm/ps_credit.at3", 1, true, false, false},
      {"not a regular tune", "sound/ps_bgm/ps_church.at3", 1, false, true, false},
  };
  for (const row& r : rows) {
    g_records.clear();
    g_regular = r.regular;
    ASSERT_EQ(PlayAT3(1, r.name, r.loop, 0, 0, 0), 0) << r.what;
    // 0.3 s (credit) or 1.2 s (church): 80 blocks play past either end
    // when the track does not loop.
    blocks(80);
    EXPECT_EQ((bgm_channel_flags(1) & played_out) == 0, r.loops) << r.what;
    if (r.recorded) {
      ASSERT_EQ(g_records.size(), 2u) << r.what;
      EXPECT_EQ(g_records[0].channel, 0);
      EXPECT_EQ(g_records[0].name, "-");
      EXPECT_EQ(g_records[1].channel, 1);
      EXPECT_EQ(g_records[1].name, r.name);
      EXPECT_EQ(g_records[1].loop, 1);
    } else {
      EXPECT_TRUE(g_records.empty()) << r.what;
    }
  }
}

TEST_F(Music, ANameFoundInItsLanguageFolderOpensThere) {
  struct row {
    u8 jp;
    const char* file;
    double hz;
  };
  const row rows[] = {{0, "sound/ps_bgm/en/ps_gameover.ogg", 500.0},
                      {1, "sound/ps_bgm/jp/ps_gameover.ogg", 700.0}};
  for (const row& r : rows) {
    is_jp_edition = r.jp;
    ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_gameover.at3", 1, 0, 0, 0), 0) << r.file;
    const std::vector<i16> out = blocks(3);
    EXPECT_TRUE(starts_with(reference_decode(fixture_asset(r.file)), out)) << r.file;
    EXPECT_NEAR(left_pitch(out, 0, 3000), r.hz, 40.0);
    blocks(30);  // its row is -1.0: it ends although the game asked for a loop
    EXPECT_TRUE(bgm_channel_flags(0) & played_out) << r.file;
    EXPECT_TRUE(g_records.empty());
  }
}

TEST_F(Music, MusicInGuestMemoryPlaysFromACopy) {
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  const std::vector<u8> bytes = test_files::read_file(fixture_asset(k_church));
  const guest_addr at = 0x08A00000u;
  std::memcpy(guest_ptr(at), bytes.data(), bytes.size());
  ASSERT_EQ(PlayAT3(1, "ignored.at3", 0, 0, at, static_cast<u32>(bytes.size())), 0);
  std::memset(guest_ptr(at), 0, bytes.size());  // the game reuses its memory
  const std::vector<i16> out = blocks(20);
  EXPECT_TRUE(starts_with(reference_decode(fixture_asset(k_church)), out));
  // A block that does not lie inside guest memory is refused.
  EXPECT_EQ(PlayAT3(1, "x.at3", 0, 0, guest_ram_end - 16, 64), 1);
  EXPECT_EQ(PlayAT3(1, "x.at3", 0, 0, 0x1000u, 64), 1);
}

TEST_F(Music, TracksThatCannotOpenAreNotStarted) {
  const char* names[] = {"sound/ps_bgm/none.at3", "sound/ps_bgm/ps_broken.at3", "../outside.at3", "/abs.at3",
                         "noslash.at3"};
  for (const char* n : names) {
    EXPECT_EQ(PlayAT3(0, n, 1, 0, 0, 0), 1) << n;
    EXPECT_EQ(GetStatusAT3(0), 0) << n;
  }
  // A file or a block that is there but is no stream: one line each.
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  std::memset(guest_ptr(0x08A00000u), 0x5A, 4096);
  test_output::stdout_capture printed;
  EXPECT_EQ(PlayAT3(0, "sound/ps_bgm/ps_broken.at3", 1, 0, 0, 0), 1);
  EXPECT_EQ(PlayAT3(0, "block.at3", 1, 0, 0x08A00000u, 4096), 1);
  EXPECT_EQ(PlayAT3(0, "sound/ps_bgm/none.at3", 1, 0, 0, 0), 1);
  EXPECT_EQ(
      printed.take(),
      "WARNING: PlayAT3(): music \"sound/ps_bgm/ps_broken.ogg\" is not an Ogg Vorbis stream; nothing plays\n"
      "WARNING: PlayAT3(): music data 08A00000 + 4096 is not an Ogg Vorbis stream; nothing plays\n");
  EXPECT_EQ(GetStatusAT3(0), 0);
  EXPECT_EQ(PlayAT3(2, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 1);
  EXPECT_EQ(PlayAT3(-1, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 1);
  EXPECT_EQ(PlayAT3(0, nullptr, 1, 0, 0, 0), 1);
}

// A track with 16 MB of junk after its last page opens without reading the
// junk (the guest's frame does not wait on it) and plays its track to its
// end, as the file without the junk does.
TEST_F(Music, AFileWithJunkAfterItsLastPagePlaysItsTrack) {
  const test_files::scratch_dir dir("music");
  const std::string base = dir.dir() + "/";
  std::filesystem::create_directories(base + "assets/sound/ps_bgm");
  std::vector<u8> bytes = test_files::read_file(fixture_asset(k_church));
  bytes.resize(bytes.size() + (16u << 20), 0);
  test_files::write_file(base + "assets/sound/ps_bgm/ps_church.ogg", bytes);
  set_base_dir(base);
  test_output::stdout_capture printed;
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 0, 0, 0, 0), 0);
  // The open read the track's pages and not the junk after them.
  EXPECT_LE(bgm_channel_bytes_read(0), bytes.size() - (16u << 20) + 65536);
  const std::vector<i16> out = blocks(57);
  EXPECT_EQ(printed.take(), "");
  const std::vector<i16> ref = reference_decode(fixture_asset(k_church));
  EXPECT_TRUE(starts_with(out, ref));
  EXPECT_TRUE(bgm_channel_flags(0) & played_out);
  EXPECT_FALSE(bgm_channel_has_reader(0));
}

TEST_F(Music, StopAT3DropsTheMusicAndWalksTheFlagWord) {
  EXPECT_EQ(StopAT3(0, 0), 0);  // never started: at once
  EXPECT_EQ(StopAT3(2, 0), -1);
  EXPECT_EQ(StopAT3(-1, 0), -1);
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 0);
  const std::vector<i16> first = block();
  // No callback runs meanwhile: the stop is acknowledged without it.
  EXPECT_EQ(StopAT3(0, 0), 0);
  EXPECT_EQ(bgm_channel_flags(0), started | playing | stopping | stop_requested | stop_acknowledged);
  EXPECT_EQ(GetStatusAT3(0), started | playing | stopping | stop_acknowledged);
  // The buffered music is gone: the next block only fades the last sample.
  const std::vector<i16> fade = block();
  EXPECT_EQ(fade[0], first[2046]);
  EXPECT_LE(std::abs(fade[2046]), std::abs(first[2046]) / 512 + 1);
  EXPECT_FALSE(bgm_channel_has_reader(0));  // the thread closed it
  EXPECT_EQ(bgm_channel_flags(0),
            started | playing | stopping | stop_requested | stop_acknowledged | played_out);
  for (i16 s : block()) ASSERT_EQ(s, 0);
  // A new track starts afresh, and a stop at once stops reading at once.
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 0);
  EXPECT_EQ(bgm_channel_flags(0), started | playing);
  EXPECT_TRUE(starts_with(reference_decode(fixture_asset(k_church)), block()));
  EXPECT_EQ(StopAT3(0, 1), 0);
  EXPECT_TRUE(bgm_channel_flags(0) & stop_at_once);
  StopAllAT3();
}

TEST_F(Music, PauseHoldsAndResumeGoesOnWhereItStopped) {
  const std::vector<i16> ref = reference_decode(fixture_asset(k_church));
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 0, 0, 0, 0), 0);
  std::vector<i16> out = blocks(3);
  EXPECT_EQ(PauseAT3(0), -1);
  EXPECT_EQ(GetStatusAT3(0), started | playing | paused);
  for (int b = 0; b < 3; ++b)
    for (i16 s : block()) ASSERT_EQ(s, 0);
  EXPECT_EQ(ResumeAT3(0), -1);
  EXPECT_EQ(GetStatusAT3(0), started | playing);
  const std::vector<i16> more = blocks(3);
  out.insert(out.end(), more.begin(), more.end());
  EXPECT_TRUE(starts_with(ref, out));
  EXPECT_EQ(PauseAT3(5), -1);
  EXPECT_EQ(ResumeAT3(5), -1);
}

TEST_F(Music, AnUnderrunFadesRatherThanClicks) {
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 0, 0, 0, 0), 0);
  bgm_stream_fill();
  ASSERT_EQ(bgm_buffered_frames(0), 16384u);
  std::vector<i16> prev;
  for (int b = 0; b < 16; ++b) prev = block(false);  // the thread falls behind
  const std::vector<i16> dry = block(false);
  const i16 last = prev[2046];
  ASSERT_NE(last, 0);
  EXPECT_EQ(dry[0], last);
  const int step = std::abs(last) / 1024 + 2;
  for (size_t i = 2; i < 2048; i += 2) ASSERT_LE(std::abs(dry[i] - dry[i - 2]), step) << i;
  EXPECT_LE(std::abs(dry[2046]), step);
  for (i16 s : block(false)) ASSERT_EQ(s, 0);
  EXPECT_EQ(GetStatusAT3(0), started | playing);  // still playing
}

TEST_F(Music, TheGamesVolumeScalesChannelZero) {
  const std::vector<i16> ref = reference_decode(fixture_asset(k_church), -1, 1024);
  atrac3_set_volume(16384);
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 0, 0, 0, 0), 0);
  const std::vector<i16> half = block();
  for (size_t i = 0; i < ref.size(); ++i) ASSERT_EQ(half[i], ref[i] >> 1) << i;
  StopAT3(0, 0);
  block();  // channel 0 fades out
  ASSERT_EQ(PlayAT3(1, "sound/ps_bgm/ps_church.at3", 0, 0, 0, 0), 0);
  EXPECT_TRUE(starts_with(ref, std::vector<i16>(block())));  // channel 1 at full level
}

TEST_F(Music, BookkeepingCalls) {
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 0);
  CallbackPlayerAT3();
  EXPECT_EQ(GetStatusAT3(0), started | polled | playing);
  EXPECT_EQ(GetStatusAT3(1), 0);
  AT3_SetFinish(0);
  AT3_SetFinish(7);
  EXPECT_TRUE(GetStatusAT3(0) & stop_acknowledged);
  EXPECT_EQ(StopAT3(0, 0), 0);  // acknowledged already
  AT3_SetClearAll();
  EXPECT_EQ(GetStatusAT3(0), 0xBB);
  EXPECT_EQ(GetStatusAT3(1), 0xBB);
  EXPECT_EQ(GetStatusAT3(2), 0);
  block();
  block();
  EXPECT_FALSE(bgm_channel_has_reader(0));
}

TEST_F(Music, LoopsThatCannotGoOnStopTheTrack) {
  const char* names[] = {"sound/ps_bgm/ps_loopend.at3", "sound/ps_bgm/ps_loopfar.at3"};
  for (const char* n : names) {
    ASSERT_EQ(PlayAT3(0, n, 1, 0, 0, 0), 0) << n;
    test_output::stdout_capture printed;
    for (int b = 0; b < 30; ++b) block();  // returns: no endless seeking
    const std::string log = printed.take();
    EXPECT_NE(log.find("WARNING: music channel 0"), std::string::npos) << n;
    EXPECT_FALSE(bgm_channel_has_reader(0)) << n;
    EXPECT_TRUE(bgm_channel_flags(0) & played_out) << n;
  }
}

TEST_F(Music, TheLoopTableTakesTheGameTablesRowsAndKeepsItsOwn) {
  struct row {
    const char* suffix;
    bool found;
    double loop_start;
  };
  const row rows[] = {
      {"/ps_name.ogg", true, 0.16108844},  {"/ps_library.ogg", true, 2.26721088},
      {"/ps_credit.ogg", true, -1.0},      {"/en/ps_gameover.ogg", true, -1.0},
      {"/jp/ps_gameover.ogg", true, -1.0}, {"/ps_church.ogg", true, 0.5},
      {"/ps_loopfar.ogg", true, 5.0},      {"/ps_gameover.ogg", false, 0.0},
      {"ps_church.ogg", false, 0.0},
  };
  for (const row& r : rows) {
    double v = 123.0;
    EXPECT_EQ(bgm_loop_lookup(r.suffix, &v), r.found) << r.suffix;
    if (r.found) {
      EXPECT_EQ(v, r.loop_start) << r.suffix;
    }
  }
  u64 bits;
  double menu = 0.0;
  ASSERT_TRUE(bgm_loop_lookup("/ps_name.ogg", &menu));
  std::memcpy(&bits, &menu, 8);
  EXPECT_EQ(bits, 0x3FC49E8BC6C825F4ull);

  clear_game_tables();
  parse_game_tables("bgm_loop /ps_name.ogg 1.5\nbgm_loop /ps_new.ogg 3.25\n", "t.txt");
  test_output::stdout_capture printed;
  bgm_loop_table_build();
  const std::string log = printed.take();
  EXPECT_NE(log.find("WARNING: t.txt:1: bgm_loop /ps_name.ogg"), std::string::npos) << log;
  ASSERT_TRUE(bgm_loop_lookup("/ps_name.ogg", &menu));
  EXPECT_EQ(menu, 0.16108844);
  double added = 0.0;
  EXPECT_TRUE(bgm_loop_lookup("/ps_new.ogg", &added));
  EXPECT_EQ(added, 3.25);
}

// A stand-in audio thread: one block every period, as the device's
// callback would run it.
class FakeOutput {
 public:
  explicit FakeOutput(std::chrono::microseconds period)
      : thread_([this, period] {
          std::vector<i16> out(2048);
          while (!stop_.load()) {
            audio_mix_block(reinterpret_cast<u8*>(out.data()), 4096, AUDIO_FORMAT_S16, 4, false,
                            audio_default_sources);
            blocks_.fetch_add(1);
            std::this_thread::sleep_for(period);
          }
        }) {}
  ~FakeOutput() {
    stop_.store(true);
    thread_.join();
  }
  long blocks() const { return blocks_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> blocks_{0};
  std::thread thread_;
};

// The threaded tests, run again under ThreadSanitizer.
class TsanMusic : public Music {};

TEST_F(TsanMusic, QuickPlayAfterStopWithTheThreadAndAnOutput) {
  bgm_stream_start();
  ASSERT_TRUE(bgm_stream_running());
  {
    FakeOutput output(std::chrono::microseconds(2000));
    const char* tracks[] = {"sound/ps_bgm/ps_church.at3", "sound/ps_bgm/ps_credit.at3",
                            "sound/ps_bgm/ps_name.at3"};
    for (int i = 0; i < 40; ++i) {
      const i32 ch = i % 2;
      ASSERT_EQ(PlayAT3(ch, tracks[i % 3], i % 2, 0, 0, 0), 0);
      // A new track never reports ended at once.
      ASSERT_EQ(GetStatusAT3(ch), started | playing) << i;
      std::this_thread::sleep_for(std::chrono::microseconds(500 * (i % 5)));
      if (i % 3 == 0) PauseAT3(ch);
      if (i % 3 == 1) ResumeAT3(ch);
      CallbackPlayerAT3();
      ASSERT_EQ(StopAT3(ch, i % 4 == 0), 0);
      EXPECT_TRUE(GetStatusAT3(ch) & (stop_acknowledged | stopping));
    }
    ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 0);
    // The thread keeps the ring topped up while the output drains it.
    for (int i = 0; i < 2000 && bgm_buffered_frames(0) < 8192; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(bgm_buffered_frames(0), 8192u);
    // Acknowledged by the output, which dropped the buffered music in the
    // same block (a stop acknowledged without it would leave it there).
    EXPECT_EQ(StopAT3(0, 0), 0);
    EXPECT_TRUE(GetStatusAT3(0) & stop_acknowledged);
    EXPECT_EQ(bgm_buffered_frames(0), 0u);
  }
  bgm_stream_stop();
  EXPECT_FALSE(bgm_stream_running());
  EXPECT_FALSE(bgm_channel_has_reader(0));
  EXPECT_FALSE(bgm_channel_has_reader(1));
}

TEST_F(TsanMusic, StopWithoutAnOutputReturns) {
  bgm_stream_start();
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 0);
  EXPECT_EQ(StopAT3(0, 0), 0);
  EXPECT_TRUE(GetStatusAT3(0) & stop_acknowledged);
  ASSERT_EQ(PlayAT3(0, "sound/ps_bgm/ps_church.at3", 1, 0, 0, 0), 0);
  EXPECT_EQ(GetStatusAT3(0), started | playing);
  bgm_stream_stop();
}

}  // namespace
