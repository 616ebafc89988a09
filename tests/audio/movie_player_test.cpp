// The movie player: the fixture movies through the two movie calls, the
// guest wait loop, pacing by the audio clock, the movie sound against
// vorbisfile's decode of the same tone, cropping, and the failure paths.
#include "audio/movie/movie_player.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "audio/audio_sources.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/vram.h"
#include "klvr/base_dir.h"
#include "ogg_test_util.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "tools/ogg-tone/ogg_tone.h"

namespace {

constexpr u32 k_start = 0x8;  // the skip button of these tests
constexpr guest_addr k_sp = 0x09000000u, k_ra = 0x08904000u;
constexpr u16 k_white = 0xFFFF, k_black = 0x8000, k_red = 0x801F;

std::vector<i32> g_layouts;
void record_layout(i32 n) { g_layouts.push_back(n); }

// Waits (on the decoder, which never takes long) until pred holds.
template <class Pred>
bool eventually(Pred pred) {
  for (int i = 0; i < 2000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}

class Movie : public ::testing::Test {
 protected:
  void SetUp() override {
    set_base_dir(fixture_data_dir());
    is_jp_edition = 0;
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    mips_set_reg(MIPS_SP, k_sp);
    mips_set_reg(MIPS_RA, k_ra);
    set_pad_state(0);
    reset_render_targets();
    set_music_volume(1.0f);
    set_se_volume(1.0f);
    g_layouts.clear();
    const movie_host host = {record_layout};
    movie_set_host(&host);
    // Sanitizer builds on a busy machine decode the first picture slowly;
    // a file without one ends its decoder at once either way.
    movie_set_first_frame_wait(5000);
  }
  void TearDown() override {
    set_pad_state(k_start);
    if (movie_playing()) PlayingMovieFile();
    EXPECT_FALSE(movie_playing());
    set_pad_state(0);
    movie_set_host(nullptr);
    movie_set_first_frame_wait(0);
    is_jp_edition = 0;
    // The volumes are the process's: the next test finds them as a new run.
    set_music_volume(1.0f);
    set_se_volume(1.0f);
  }

  // Starts movie index and waits until its decoder has ended.
  static void start(i32 index) {
    PlayMovieFile(index, k_start);
    ASSERT_TRUE(movie_playing());
    ASSERT_TRUE(eventually(movie_decoder_ended));
  }
  // n output blocks through the movie's part of the mix; their samples.
  static std::vector<i32> mix(int n) {
    std::vector<i32> out;
    for (int i = 0; i < n; ++i) {
      std::array<i32, AUDIO_BLOCK_FRAMES * 2> acc{};
      movie_mix_audio(acc.data(), AUDIO_BLOCK_FRAMES);
      out.insert(out.end(), acc.begin(), acc.end());
    }
    return out;
  }
  static u16 pixel(i32 x, i32 y) { return render_target(0)[y * render_target_stride + x]; }
  // The colour of the 64 x 32 picture, or 0 when it is not one colour.
  static u16 picture(i32 w, i32 h) {
    const u16 c = pixel(0, 0);
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x)
        if (pixel(x, y) != c) return 0;
    return c;
  }
};

TEST_F(Movie, FileNamesFollowTheEdition) {
  struct row {
    u8 jp;
    i32 index;
    const char* name;
  };
  for (const row& r : {row{1, 0, "logo_jp.ogv"}, row{0, 0, "logo_en.ogv"}, row{1, 1, "clip_2.ogv"},
                       row{0, 3, "clip_4.ogv"}, row{0, 4, nullptr}, row{1, -1, nullptr}}) {
    is_jp_edition = r.jp;
    const char* got = movie_file_name(r.index);
    if (r.name)
      EXPECT_STREQ(got, r.name) << int(r.jp) << " " << r.index;
    else
      EXPECT_EQ(got, nullptr) << r.index;
  }
}

TEST_F(Movie, PlantsTheWaitLoopAndTheSkipMaskRestoresTheStack) {
  PlayMovieFile(0, k_start);
  ASSERT_TRUE(movie_playing());
  EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp - 8);
  EXPECT_EQ(mips_get_reg(MIPS_RA), k_sp - 8);
  EXPECT_EQ(guest_read32(k_sp - 8), 0x0000038Cu);  // syscall 14
  EXPECT_EQ(guest_read32(k_sp - 4), 0u);           // noop
  EXPECT_EQ(g_layouts, std::vector<i32>{3});

  set_pad_state(0x10);  // not a skip button
  PlayingMovieFile();
  EXPECT_TRUE(movie_playing());
  set_pad_state(0x10 | k_start);
  PlayingMovieFile();
  EXPECT_FALSE(movie_playing());
  EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp);
  EXPECT_EQ(mips_get_reg(MIPS_RA), k_ra);
}

TEST_F(Movie, PicturesAreTheVideoRangeColoursReleasedByTheAudioClock) {
  start(0);  // 30 fps: frames 0-3 white, 4-7 black, 8-11 red
  EXPECT_EQ(movie_queued_frames(), 12);
  PlayingMovieFile();  // frame 0 is due at once
  EXPECT_EQ(picture(64, 32), k_white);
  EXPECT_EQ(pixel(64, 0), 0) << "nothing right of the picture";
  EXPECT_EQ(pixel(0, 32), 0) << "nothing below it";
  EXPECT_EQ(disp_width(), 64);
  EXPECT_EQ(disp_height(), 32);

  // Frame 1 is due at 33 ms: not after one block (21 ms), after two.
  mix(1);
  for (int i = 0; i < 3; ++i) PlayingMovieFile();
  EXPECT_EQ(movie_queued_frames(), 11);
  mix(1);
  PlayingMovieFile();
  EXPECT_EQ(movie_queued_frames(), 10);

  // 149 ms: frames up to 4 (133 ms) are due, one per call; frame 5 is not.
  mix(5);
  for (int i = 0; i < 6; ++i) PlayingMovieFile();
  EXPECT_EQ(movie_queued_frames(), 7);
  EXPECT_EQ(picture(64, 32), k_black);
  mix(6);  // 277 ms: up to frame 8
  for (int i = 0; i < 6; ++i) PlayingMovieFile();
  EXPECT_EQ(picture(64, 32), k_red);
}

TEST_F(Movie, TheEditionChoosesTheLogo) {
  is_jp_edition = 1;
  start(0);
  PlayingMovieFile();
  EXPECT_EQ(picture(64, 32), k_black);
}

TEST_F(Movie, SoundIsTheDecodedToneAtTheMusicVolume) {
  // The movie's sound is the tone of ogg-tone; vorbisfile decodes the same
  // encoding as the reference.
  std::vector<u8> ogg;
  ASSERT_TRUE(ogg_encode_stereo(tone_pcm({{0.4, 1000}}), ogg));
  const test_files::scratch_dir dir("movie");
  const std::string ref_path = dir.file("movie_tone.ogg", ogg);
  const std::vector<i16> ref = reference_decode(ref_path);
  ASSERT_GT(ref.size(), 30000u);
  struct row {
    f32 music, se;
    i32 scale;  // reference sample x scale / 2
  };
  for (const row& r : {row{1.0f, 1.0f, 256}, row{0.5f, 0.0f, 128}}) {
    set_music_volume(r.music);
    set_se_volume(r.se);
    start(0);
    const std::vector<i32> got = mix(20);
    size_t bad = 0;
    for (size_t i = 0; i < ref.size(); ++i)
      if (std::abs(got[i] - ref[i] * r.scale / 2) > 2 * r.scale) ++bad;
    EXPECT_EQ(bad, 0u) << "music " << r.music;
    EXPECT_EQ(movie_queued_sound_frames(), 0u);
    set_pad_state(k_start);
    PlayingMovieFile();
    set_pad_state(0);
  }
}

TEST_F(Movie, AVideoOnlyMovieRunsOnTheClockInSilence) {
  start(1);  // 10 fps, 3 white and 3 black frames
  PlayingMovieFile();
  EXPECT_EQ(picture(32, 16), k_white);
  const std::vector<i32> sound = mix(4);  // 85 ms
  for (int i = 0; i < 3; ++i) PlayingMovieFile();
  EXPECT_EQ(movie_queued_frames(), 5);
  EXPECT_EQ(movie_audio_clock(), 4u * AUDIO_BLOCK_FRAMES);
  mix(1);  // 107 ms
  PlayingMovieFile();
  EXPECT_EQ(movie_queued_frames(), 4);
  for (i32 s : sound) ASSERT_EQ(s, 0);
}

TEST_F(Movie, EndsOnlyWhenPicturesAndSoundArePlayedOut) {
  start(0);
  // All pictures due (0.4 s), but sound is still queued: the movie goes on.
  mix(18);
  for (int i = 0; i < 12; ++i) PlayingMovieFile();
  EXPECT_EQ(movie_queued_frames(), 0);
  EXPECT_EQ(picture(64, 32), k_red);
  ASSERT_GT(movie_queued_sound_frames(), 0u);
  PlayingMovieFile();
  EXPECT_TRUE(movie_playing());
  mix(4);
  EXPECT_EQ(movie_queued_sound_frames(), 0u);
  PlayingMovieFile();
  EXPECT_FALSE(movie_playing());
  EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp);
  EXPECT_EQ(mips_get_reg(MIPS_RA), k_ra);
}

TEST_F(Movie, LargerPicturesAreCroppedToTheDisplayImage) {
  start(3);  // 1100 x 300 white
  const std::vector<u16> after(render_target(1), render_target(1) + render_target_stride);
  PlayingMovieFile();
  EXPECT_EQ(picture(render_target_stride, render_target_rows(0)), k_white);
  EXPECT_EQ(disp_width(), render_target_stride);
  EXPECT_EQ(disp_height(), render_target_rows(0));
  EXPECT_EQ(std::vector<u16>(render_target(1), render_target(1) + render_target_stride), after);
}

TEST_F(Movie, ANewMovieEndsTheOneBefore) {
  PlayMovieFile(0, k_start);
  PlayMovieFile(1, k_start);
  ASSERT_TRUE(movie_playing());
  EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp - 8);
  ASSERT_TRUE(eventually(movie_decoder_ended));
  PlayingMovieFile();
  EXPECT_EQ(disp_width(), 32);
  set_pad_state(k_start);
  PlayingMovieFile();
  EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp);
  EXPECT_EQ(mips_get_reg(MIPS_RA), k_ra);
}

TEST_F(Movie, FailuresLeaveTheGuestAsItWas) {
  struct row {
    const char* base;  // "" = the fixture data
    i32 index;
    const char* log;
  };
  const test_files::scratch_dir no_movies("no-movies");
  const std::string empty = no_movies.dir() + "/";
  for (const row& r : {row{"", 2, "WARNING: PlayMovieFile(\"movie/clip_3.ogv\") error.\n"}, row{"", 4, ""},
                       row{"", -1, ""}, row{"empty", 0, ""}}) {
    set_base_dir(*r.base ? empty : fixture_data_dir());
    test_output::stdout_capture printed;
    PlayMovieFile(r.index, k_start);
    EXPECT_EQ(printed.take(), r.log) << r.index;
    EXPECT_FALSE(movie_playing());
    EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp);
    EXPECT_EQ(mips_get_reg(MIPS_RA), k_ra);
    EXPECT_TRUE(g_layouts.empty());
  }
}

TEST_F(Movie, ConversionFollowsTheFixedPointFormula) {
  struct row {
    u8 y, cb, cr;
    u16 want;
  };
  // Y 235 / 16 at neutral chroma: white and black; the BT.601 primaries,
  // mid grey and a mixed colour (as the floating-point BT.601 matrix gives
  // them); values past the range clip (green of 255,255,255 to 15, of
  // 0,128,128 to 0).
  for (const row& r : {row{235, 128, 128, k_white}, row{16, 128, 128, k_black}, row{81, 90, 240, k_red},
                       row{145, 54, 34, 0x83E0}, row{41, 240, 110, 0xFC00}, row{126, 128, 128, 0xC210},
                       row{200, 100, 160, 0xCF1F}, row{255, 255, 255, 0xFDFF}, row{0, 128, 128, k_black}}) {
    std::array<u8, 16> yp;
    yp.fill(r.y);
    std::array<u8, 4> cbp, crp;
    cbp.fill(r.cb);
    crp.fill(r.cr);
    th_ycbcr_buffer buf;
    buf[0] = {4, 4, 4, yp.data()};
    buf[1] = {2, 2, 2, cbp.data()};
    buf[2] = {2, 2, 2, crp.data()};
    std::array<u16, 9> out{};
    movie_convert_picture(buf, 1, 1, 3, 3, out.data(), 3);  // the corner made even
    for (u16 p : out) EXPECT_EQ(p, r.want) << int(r.y) << "," << int(r.cb) << "," << int(r.cr);
  }
}

// The main thread runs the movie and reads the picture while the audio
// thread mixes; to its end, or skipped half-way.
using TsanMovie = Movie;
TEST_F(TsanMovie, PlaysWhileTheScreenReadsTheTarget) {
  for (bool skip : {false, true}) {
    PlayMovieFile(0, k_start);
    ASSERT_TRUE(movie_playing());
    std::atomic<bool> stop{false};
    std::thread audio([&] {
      std::array<i32, AUDIO_BLOCK_FRAMES * 2> acc{};
      while (!stop.load()) {
        movie_mix_audio(acc.data(), AUDIO_BLOCK_FRAMES);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    u64 sum = 0;
    for (int frame = 0; frame < 5000 && movie_playing(); ++frame) {
      if (skip && frame == 20) set_pad_state(k_start);
      PlayingMovieFile();
      for (i32 x = 0; x < 64; ++x) sum += pixel(x, 16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop.store(true);
    audio.join();
    set_pad_state(0);
    EXPECT_FALSE(movie_playing()) << skip;
    EXPECT_GT(sum, 0u);
    EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp);
  }
}

// A movie still playing when the game is left (audio_stop) or the run
// ends (movie_stop) is ended at once, while the audio thread mixes: the
// decoder is joined and the wait loop forgotten, so the guest booted next
// keeps its own stack and return address through a movie of its own.
TEST_F(TsanMovie, StoppingEndsAPlayingMovieAndForgetsItsGuestLoop) {
  struct row {
    const char* what;
    void (*stop)();
  };
  for (const row& r : {row{"audio_stop", audio_stop}, row{"movie_stop", movie_stop}}) {
    SCOPED_TRACE(r.what);
    mips_set_reg(MIPS_SP, k_sp);
    mips_set_reg(MIPS_RA, k_ra);
    PlayMovieFile(0, k_start);
    ASSERT_TRUE(movie_playing());
    std::atomic<bool> stop{false};
    std::thread audio([&] {
      std::array<i32, AUDIO_BLOCK_FRAMES * 2> acc{};
      while (!stop.load()) movie_mix_audio(acc.data(), AUDIO_BLOCK_FRAMES);
    });
    r.stop();
    EXPECT_FALSE(movie_playing());
    stop.store(true);
    audio.join();
    EXPECT_EQ(mips_get_reg(MIPS_SP), k_sp - 8) << "the guest is left as it was";
    r.stop();  // nothing more to end

    // The next guest: a movie and its skip give back its own SP and RA.
    constexpr guest_addr next_sp = 0x09100000u, next_ra = 0x08950000u;
    mips_set_reg(MIPS_SP, next_sp);
    mips_set_reg(MIPS_RA, next_ra);
    PlayMovieFile(1, k_start);
    ASSERT_TRUE(movie_playing());
    set_pad_state(k_start);
    PlayingMovieFile();
    set_pad_state(0);
    EXPECT_FALSE(movie_playing());
    EXPECT_EQ(mips_get_reg(MIPS_SP), next_sp);
    EXPECT_EQ(mips_get_reg(MIPS_RA), next_ra);
  }
}

}  // namespace

// The guest's end (BREAK 0 in memory no module filled) leaves through
// std::exit while a movie plays: the decoder, just started or already
// ended, is joined on the way out while the audio thread still mixes, and
// the process ends with the guest's code instead of aborting.
using MovieDeathTest = Movie;
TEST_F(MovieDeathTest, AnExitDuringAMovieEndsWithItsCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool wait_for_end : {false, true}) {
    SCOPED_TRACE(wait_for_end ? "decoder ended" : "decoder running");
    EXPECT_EXIT(
        {
          PlayMovieFile(0, k_start);
          if (!movie_playing()) std::_Exit(3);
          if (wait_for_end && !eventually(movie_decoder_ended)) std::_Exit(4);
          std::thread([] {
            std::array<i32, AUDIO_BLOCK_FRAMES * 2> acc{};
            for (;;) movie_mix_audio(acc.data(), AUDIO_BLOCK_FRAMES);
          }).detach();
          std::exit(-1);
        },
        ::testing::ExitedWithCode(255), "");
  }
}
