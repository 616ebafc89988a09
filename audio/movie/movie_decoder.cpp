// The movie decoder thread: Ogg demux, Theora pictures converted into the
// display format, Vorbis sound through libvorbis's synthesis calls.
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "audio/audio_output.h"
#include "audio/movie/movie_player.h"
#include "audio/movie/movie_private.h"
#include "klvr/log.h"
#include "klvr/saturate.h"

namespace {

constexpr size_t k_chunk = 4096;

// One 8-bit-in, 5-bit-out channel of the BT.601 video-range conversion
// (16.16 fixed point, shifted down to five bits).
inline u16 channel5(i32 sum) {
  if (sum < 0) return 0;
  if (sum > 0xFFFFFF) return 31;
  return static_cast<u16>(sum >> 19);
}

inline u16 pixel(i32 y, i32 cb, i32 cr) {
  const i32 p = y * 76309 + 0x8000;
  const u16 r = channel5(p + cr * 104597 - 14609360);
  const u16 g = channel5(p - (cr * 53279 + cb * 25675 - 8885168));
  const u16 b = channel5(p + cb * 132201 - 18142672);
  return static_cast<u16>(r | g << 5 | b << 10 | 0x8000);
}

struct decoder {
  movie_player* player;
  ogg_sync_state sync;
  ogg_page page;
  ogg_stream_state video_stream, audio_stream;
  bool have_video = false, have_audio = false;
  th_info ti;
  th_comment tc;
  th_setup_info* setup = nullptr;
  th_dec_ctx* video = nullptr;
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  bool audio_ready = false;
  i32 video_headers = 0, audio_headers = 0;
  double fps = 0.0;
  u64 frame_number = 0;

  explicit decoder(movie_player* p) : player(p) {
    ogg_sync_init(&sync);
    th_info_init(&ti);
    th_comment_init(&tc);
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
  }
  ~decoder() {
    if (audio_ready) {
      vorbis_block_clear(&vb);
      vorbis_dsp_clear(&vd);
    }
    if (video) th_decode_free(video);
    th_setup_free(setup);
    if (have_video) ogg_stream_clear(&video_stream);
    if (have_audio) ogg_stream_clear(&audio_stream);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    th_comment_clear(&tc);
    th_info_clear(&ti);
    ogg_sync_clear(&sync);
  }

  bool quitting() const { return player->quit.load() != 0; }

  // The next 4096 bytes into the sync state; false at the end of the file.
  bool read_chunk() {
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(k_chunk));
    if (!buf) return false;
    const size_t n = std::fread(buf, 1, k_chunk, player->file);
    ogg_sync_wrote(&sync, static_cast<long>(n));
    return n > 0;
  }

  void queue_page() {
    if (have_video) ogg_stream_pagein(&video_stream, &page);
    if (have_audio) ogg_stream_pagein(&audio_stream, &page);
  }

  // A stream's first page: kept as the picture or the sound stream when it
  // is the first of its kind, else dropped.
  void try_first_page() {
    ogg_stream_state test;
    if (ogg_stream_init(&test, ogg_page_serialno(&page)) != 0) return;
    ogg_stream_pagein(&test, &page);
    ogg_packet op;
    if (ogg_stream_packetpeek(&test, &op) == 1) {
      if (!have_video && th_decode_headerin(&ti, &tc, &setup, &op) > 0) {
        ogg_stream_packetout(&test, &op);
        video_stream = test;
        have_video = true;
        video_headers = 1;
        return;
      }
      if (!have_audio && vorbis_synthesis_headerin(&vi, &vc, &op) == 0) {
        ogg_stream_packetout(&test, &op);
        audio_stream = test;
        have_audio = true;
        audio_headers = 1;
        return;
      }
    }
    ogg_stream_clear(&test);
  }

  bool headers_done() const {
    return (!have_video || video_headers >= 3) && (!have_audio || audio_headers >= 3);
  }

  // The header pass; false on quit, an early end of the file, a header
  // error or a file without a picture stream.
  bool read_headers() {
    bool first_pages = true;
    while (first_pages) {
      if (quitting() || !read_chunk()) return false;
      while (ogg_sync_pageout(&sync, &page) > 0) {
        if (!ogg_page_bos(&page)) {
          queue_page();
          first_pages = false;
          break;
        }
        try_first_page();
      }
    }
    if (!have_video) return false;
    while (!headers_done()) {
      if (quitting()) return false;
      ogg_packet op;
      int r;
      while (video_headers < 3 && (r = ogg_stream_packetpeek(&video_stream, &op)) != 0) {
        if (r < 0 || th_decode_headerin(&ti, &tc, &setup, &op) <= 0) return false;
        ogg_stream_packetout(&video_stream, &op);
        ++video_headers;
      }
      while (have_audio && audio_headers < 3 && (r = ogg_stream_packetout(&audio_stream, &op)) != 0) {
        if (r < 0 || vorbis_synthesis_headerin(&vi, &vc, &op) != 0) return false;
        ++audio_headers;
      }
      if (headers_done()) break;
      if (ogg_sync_pageout(&sync, &page) > 0)
        queue_page();
      else if (!read_chunk())
        return false;
    }
    return true;
  }

  bool setup_video() {
    if (ti.frame_width > 1920 || ti.frame_height > 1080 || ti.colorspace > 2 || ti.pixel_fmt != TH_PF_420)
      return false;
    fps = ti.fps_denominator ? static_cast<double>(ti.fps_numerator) / ti.fps_denominator : 0.0;
    video = th_decode_alloc(&ti, setup);
    if (!video) return false;
    int level = 0;
    th_decode_ctl(video, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
    return true;
  }

  // The mixer neither resamples nor remaps: other sound than one or two
  // channels at 48000 Hz is left out, and the picture runs on the clock.
  void setup_audio() {
    if (!have_audio) return;
    if (vi.rate != 48000 || vi.channels < 1 || vi.channels > 2) {
      log_warning_once("movie sound of %d channels at %ld Hz is not played.", vi.channels, vi.rate);
      ogg_stream_clear(&audio_stream);
      have_audio = false;
      return;
    }
    if (vorbis_synthesis_init(&vd, &vi) != 0) {
      ogg_stream_clear(&audio_stream);
      have_audio = false;
      return;
    }
    vorbis_block_init(&vd, &vb);
    audio_ready = true;
    std::lock_guard<std::mutex> guard(movie_mutex());
    player->audio_rate = static_cast<i32>(vi.rate);
  }

  // Queues every block of sound ready to be taken; true when the sound
  // side needs more of the file.
  bool decode_audio() {
    if (!audio_ready) return true;
    for (;;) {
      float** pcm = nullptr;
      const int n = vorbis_synthesis_pcmout(&vd, &pcm);
      if (n > 0) {
        auto block = std::make_unique<movie_audio_block>();
        block->channels = vi.channels;
        block->frames = n;
        block->samples.resize(static_cast<size_t>(n) * vi.channels);
        const f32 volume = get_music_volume();
        for (int i = 0; i < n; ++i)
          for (int c = 0; c < vi.channels; ++c)
            block->samples[static_cast<size_t>(i) * vi.channels + c] = pcm[c][i] * volume;
        vorbis_synthesis_read(&vd, n);
        std::lock_guard<std::mutex> guard(movie_mutex());
        movie_audio_block* raw = block.get();
        if (player->audio_tail)
          player->audio_tail->next = std::move(block);
        else
          player->audio_head = std::move(block);
        player->audio_tail = raw;
        player->audio_frames += static_cast<u64>(n);
        continue;
      }
      ogg_packet op;
      if (ogg_stream_packetout(&audio_stream, &op) > 0) {
        if (vorbis_synthesis(&vb, &op) == 0) vorbis_synthesis_blockin(&vd, &vb);
        continue;
      }
      return true;
    }
  }

  // Decodes one picture packet; true when the picture side needs more of
  // the file. new_frame tells whether a new picture was queued.
  bool decode_video(bool& new_frame) {
    new_frame = false;
    ogg_packet op;
    const int r = ogg_stream_packetout(&video_stream, &op);
    if (r == 0) return true;
    if (r < 0) return false;  // a gap in the stream: go on with the next packet
    const int d = th_decode_packetin(video, &op, nullptr);
    if (d != 0 && d != TH_DUPFRAME) return false;
    auto frame = std::make_unique<movie_frame>();
    frame->time_ms =
        fps > 0.0 ? klvr::saturate_cast<u32>(static_cast<double>(frame_number) / fps * 1000.0) : 0;
    ++frame_number;
    if (d == 0) {
      th_ycbcr_buffer buf;
      if (th_decode_ycbcr_out(video, buf) == 0) {
        const i32 x = static_cast<i32>(ti.pic_x & ~1u), y = static_cast<i32>(ti.pic_y & ~1u);
        frame->w = std::min<i32>(static_cast<i32>(ti.pic_width), MOVIE_MAX_PICTURE_W);
        frame->h = std::min<i32>(static_cast<i32>(ti.pic_height), MOVIE_MAX_PICTURE_H);
        // Keep the picture inside the decoded planes.
        frame->w = std::min(frame->w, buf[0].width - x);
        frame->h = std::min(frame->h, buf[0].height - y);
        if (frame->w > 0 && frame->h > 0) {
          frame->pixels.resize(static_cast<size_t>(frame->w) * frame->h);
          movie_convert_picture(buf, x, y, frame->w, frame->h, frame->pixels.data(), frame->w);
        } else {
          frame->w = frame->h = 0;
        }
        new_frame = true;
      }
    }
    {
      std::lock_guard<std::mutex> guard(movie_mutex());
      movie_frame* raw = frame.get();
      if (player->frame_tail)
        player->frame_tail->next = std::move(frame);
      else
        player->frame_head = std::move(frame);
      player->frame_tail = raw;
      player->frame_count.fetch_add(1);
    }
    if (!new_frame) signal();
    return false;
  }

  void signal() {
    std::lock_guard<std::mutex> guard(player->lock);
    player->frame_ready.notify_all();
  }

  void run() {
    if (!read_headers() || !setup_video()) return;
    setup_audio();
    while (!quitting()) {
      const bool audio_needs = decode_audio();
      bool new_frame = false;
      const bool video_needs = decode_video(new_frame);
      if (audio_needs && video_needs) {
        // Pages the header pass left in the sync state come first.
        if (ogg_sync_pageout(&sync, &page) > 0) {
          queue_page();
        } else {
          if (!read_chunk()) break;
          while (ogg_sync_pageout(&sync, &page) > 0) queue_page();
        }
      }
      if (new_frame) {
        signal();
        while (player->frame_count.load() >= MOVIE_MAX_QUEUED_FRAMES && !quitting())
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    // Sound still held by the synthesis at the end of the file.
    if (!quitting()) decode_audio();
  }
};

}  // namespace

void movie_convert_picture(const th_ycbcr_buffer frame, i32 x, i32 y, i32 w, i32 h, u16* out, i32 stride) {
  x &= ~1;
  y &= ~1;
  const th_img_plane& yp = frame[0];
  const th_img_plane& cbp = frame[1];
  const th_img_plane& crp = frame[2];
  for (i32 row = 0; row < h; ++row) {
    const u8* ys = yp.data + static_cast<ptrdiff_t>(y + row) * yp.stride + x;
    const ptrdiff_t crow = static_cast<ptrdiff_t>((y + row) >> 1);
    const u8* cbs = cbp.data + crow * cbp.stride + (x >> 1);
    const u8* crs = crp.data + crow * crp.stride + (x >> 1);
    u16* o = out + static_cast<ptrdiff_t>(row) * stride;
    for (i32 col = 0; col < w; ++col) o[col] = pixel(ys[col], cbs[col >> 1], crs[col >> 1]);
  }
}

void movie_decoder_thread(movie_player* player) {
  {
    decoder d(player);
    d.run();
  }
  std::fclose(player->file);
  player->file = nullptr;
  player->ended.store(1);
  std::lock_guard<std::mutex> guard(player->lock);
  player->frame_ready.notify_all();
}
