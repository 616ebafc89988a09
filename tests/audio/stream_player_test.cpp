// The stream player: menu effects and menu music from the fixture data,
// mixed as the audio callback mixes them, against vorbisfile's decode.
#include "audio/stream/stream_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "klvr/base_dir.h"
#include "log_capture.h"
#include "ogg_test_util.h"
#include "support/scratch_dir.h"

namespace {

snd_stream_player* player() { return snd_stream_player_get(); }

class StreamPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    set_base_dir(fixture_data_dir());
    menu_sounds_reset_preload();
  }
  void TearDown() override { menu_sounds_reset_preload(); }

  // Waits for the worker until the channel holds frames or its sound ended
  // (a generous limit: a loaded machine may decode slowly). The test is
  // the ring's reader: a read of no frames takes up what a reset dropped,
  // so that a ring left full by an earlier sound has room for the new one.
  static void wait_for(i32 ch, i32 frames) {
    snd_stream_channel& c = player()->channels[ch];
    i16 none[2];
    for (int i = 0; i < 30000; ++i) {
      c.ring.read(none, 0);
      if (c.ring.available_for_read() >= frames || (c.state.load() & SND_STATE_ENDED)) return;
      snd_stream_player_wake(player());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // One block of channels [first, last) as the callback mixes it; the frames
  // it gave are appended to out.
  static i32 mix(i32 first, i32 last, std::vector<i16>& out) {
    std::vector<i16> block(2048);
    const i32 n = mix_stream_channels(player(), block.data(), first, last, 1024);
    out.insert(out.end(), block.begin(), block.begin() + n * 2);
    return n;
  }
  // Plays channel ch out block by block (waiting for the worker before
  // each) for at most max_blocks.
  static std::vector<i16> play_blocks(i32 ch, int max_blocks) {
    LogCapture quiet(false);  // the short reads at a sound's end
    std::vector<i16> out;
    for (int b = 0; b < max_blocks; ++b) {
      wait_for(ch, 1024);
      if (mix(ch, ch + 1, out) == 0) break;
    }
    return out;
  }
};

TEST_F(StreamPlayer, PreloadReadsTheFiveEffectsOnce) {
  preload_menu_sounds();
  for (i32 e = 0; e < MENU_SOUND_COUNT; ++e) {
    const menu_sound_entry& entry = menu_sound_table[e];
    if (e < 5) {
      EXPECT_EQ(entry.block, nullptr) << e;
      continue;
    }
    ASSERT_NE(entry.block, nullptr) << entry.path;
    EXPECT_EQ(entry.block->data.size(), std::filesystem::file_size(fixture_asset(entry.path))) << entry.path;
  }
  const u8* first = menu_sound_table[5].block->data.data();
  preload_menu_sounds();  // once per run
  EXPECT_EQ(menu_sound_table[5].block->data.data(), first);
  EXPECT_EQ(menu_sound_path(menu_sound_table[0]), fixture_data_dir() + "assets/sound/ps_bgm/ps_name.ogg");
}

TEST_F(StreamPlayer, AnEffectPlaysOnceAndItsChannelGoesIdle) {
  preload_menu_sounds();
  const char* names[] = {"start", "valid", "cancel", "text", "slot"};
  for (i32 e = 0; e < 5; ++e) {
    play_menu_sound(e, 0);
    snd_stream_channel& c = player()->channels[2];
    EXPECT_EQ(c.state.load() & SND_STATE_PLAYING, SND_STATE_PLAYING);
    const std::vector<i16> out = play_blocks(2, 10);
    EXPECT_EQ(out, reference_decode(fixture_asset(std::string("sound/se/sfx_") + names[e] + ".ogg")))
        << names[e];
    EXPECT_EQ(c.state.load(), SND_STATE_IDLE) << names[e];
  }
}

TEST_F(StreamPlayer, ASecondEffectOnTheSlotCutsTheFirst) {
  preload_menu_sounds();
  play_menu_sound(0, 0);
  wait_for(2, 1024);
  std::vector<i16> out;
  ASSERT_EQ(mix(2, 6, out), 1024);
  play_menu_sound(4, 0);
  const std::vector<i16> second = play_blocks(2, 10);
  EXPECT_EQ(second, reference_decode(fixture_asset("sound/se/sfx_slot.ogg")));
}

TEST_F(StreamPlayer, EffectsOnTwoSlotsAddUp) {
  preload_menu_sounds();
  play_menu_sound(1, 0);
  play_menu_sound(2, 3);
  wait_for(2, 1024);
  wait_for(5, 1024);
  std::vector<i16> out;
  ASSERT_EQ(mix(2, 6, out), 1024);
  const std::vector<i16> a = reference_decode(fixture_asset("sound/se/sfx_valid.ogg"), -1, 1024);
  const std::vector<i16> b = reference_decode(fixture_asset("sound/se/sfx_cancel.ogg"), -1, 1024);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], static_cast<i16>(a[i] + b[i])) << i;
  // The music channels are mixed apart.
  std::vector<i16> none;
  EXPECT_EQ(mix(0, 2, none), 0);
}

TEST_F(StreamPlayer, MenuMusicLoopsAtItsPointAndRestartsAfterAStop) {
  const std::string path = fixture_asset("sound/ps_bgm/ps_name.ogg");
  const std::vector<i16> whole = reference_decode(path);
  ASSERT_EQ(whole.size(), 48000u * 2);
  std::vector<i16> expected = whole;
  const std::vector<i16> looped = reference_decode(path, 0.16108844);
  expected.insert(expected.end(), looped.begin(), looped.end());

  play_menu_music();
  std::vector<i16> out;
  for (int b = 0; b < 60; ++b) {
    if (b == 20) play_menu_music();  // playing already: no restart
    wait_for(0, 1024);
    ASSERT_EQ(mix(0, 2, out), 1024) << b;
  }
  ASSERT_EQ(out.size(), 61440u * 2);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin()));
  // After the jump it plays the middle segment (600 Hz), not the last one.
  EXPECT_NEAR(left_pitch(out, 44000, 3000), 1200.0, 40.0);
  EXPECT_NEAR(left_pitch(out, 49000, 3000), 600.0, 40.0);

  stop_menu_music();
  EXPECT_EQ(player()->channels[0].state.load(), SND_STATE_IDLE);
  std::vector<i16> none;
  EXPECT_EQ(mix(0, 2, none), 0);
  play_menu_music();
  std::vector<i16> again;
  wait_for(0, 1024);
  ASSERT_EQ(mix(0, 2, again), 1024);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin()));
  stop_menu_music();
}

TEST_F(StreamPlayer, MissingFilesAreSilence) {
  const test_files::scratch_dir empty("no-sounds");
  set_base_dir(empty.dir() + "/");
  preload_menu_sounds();
  for (const menu_sound_entry& e : menu_sound_table) EXPECT_EQ(e.block, nullptr);
  play_menu_sound(1, 0);
  play_menu_music();
  for (i32 ch = 0; ch < SND_STREAM_CHANNELS; ++ch)
    EXPECT_EQ(player()->channels[ch].state.load(), SND_STATE_IDLE);
  std::vector<i16> out;
  EXPECT_EQ(mix(0, 6, out), 0);
  // A damaged effect is not started either, and numbers out of range do
  // nothing.
  play_menu_sound(5, 0);
  play_menu_sound(0, 4);
  play_menu_sound(-1, 0);
  EXPECT_EQ(mix(0, 6, out), 0);
}

TEST_F(StreamPlayer, MixClearsItsOutputAndKeepsTheLargestCount) {
  std::vector<i16> block(2048, 77);
  EXPECT_EQ(mix_stream_channels(player(), block.data(), 0, 6, 1024), 0);
  for (i16 s : block) ASSERT_EQ(s, 0);
  EXPECT_EQ(mix_stream_channels(nullptr, block.data(), 0, 6, 1024), 0);
}

// Rapid presses while an audio thread mixes: every press replaces the
// last; the last one is heard and its channel then goes idle.
class TsanStreamPlayer : public StreamPlayer {};

TEST_F(TsanStreamPlayer, RapidPresses) {
  preload_menu_sounds();
  LogCapture quiet(false);
  std::atomic<bool> stop{false};
  std::atomic<long> mixed{0};
  std::thread audio([&] {
    std::vector<i16> block(2048);
    while (!stop.load()) {
      mixed.fetch_add(mix_stream_channels(player(), block.data(), 2, 6, 1024));
      mix_stream_channels(player(), block.data(), 0, 2, 1024);
      snd_stream_player_wake(player());
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  for (int i = 0; i < 300; ++i) {
    play_menu_sound(i % 5, i % 3 == 0 ? 0 : 1);
    if (i % 7 == 0) play_menu_music();
    if (i % 11 == 0) stop_menu_music();
    std::this_thread::sleep_for(std::chrono::microseconds(50 * (i % 4)));
  }
  // Once every slot has gone quiet, one more press.
  auto all_idle = [] {
    for (i32 ch = 2; ch < 6; ++ch)
      if (player()->channels[ch].state.load() != SND_STATE_IDLE) return false;
    return true;
  };
  for (int i = 0; i < 3000 && !all_idle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(all_idle());
  const long before = mixed.load();
  play_menu_sound(3, 0);
  snd_stream_channel& c = player()->channels[2];
  for (int i = 0; i < 3000 && c.state.load() == SND_STATE_IDLE && mixed.load() == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (int i = 0; i < 3000 && c.state.load() != SND_STATE_IDLE; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop.store(true);
  audio.join();
  EXPECT_EQ(c.state.load(), SND_STATE_IDLE);
  EXPECT_EQ(mixed.load() - before, 3840);  // the last press was heard whole
  stop_menu_music();
}

// The number of threads of this process.
long thread_count() {
  long n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory() ? 1 : 0;
  return n;
}

// Whether the process comes down to n threads: a thread that a join has
// waited for is still listed by the kernel for a moment while its exit
// ends, so a loaded machine is given time (about 20 s) before the answer is no.
bool threads_settle_at(long n) {
  for (int i = 0; i < 20000; ++i) {
    if (thread_count() == n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The shut-down's stop: the worker has ended once it returns, so that no
// thread of the player runs on into the program's exit; a second stop
// does nothing. In a process of its own, whose player is built here.
using StreamPlayerDeathTest = StreamPlayer;
TEST_F(StreamPlayerDeathTest, StopEndsTheWorkerBeforeItReturns) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        play_menu_music();  // the worker has something to fill
        const long running = thread_count();
        if (!player()->worker.joinable()) std::_Exit(3);
        snd_stream_player_stop();
        if (player()->worker.joinable() || !threads_settle_at(running - 1)) std::_Exit(4);
        snd_stream_player_stop();
        std::_Exit(thread_count() == running - 1 ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
