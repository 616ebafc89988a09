// Tone segments encoded as Ogg Vorbis.
#include "tools/ogg-tone/ogg_tone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns tone segments into interleaved 48000 Hz stereo PCM and encodes such PCM as an Ogg Vorbis
// stream in memory. The encoder takes the samples in chunks as floats, draws finished packets from
// libvorbis, and packs them into Ogg pages that are appended to the output. Its states are built
// on one another, info before dsp state before block, and are cleared in the reverse order.
std::vector<i16> tone_pcm(const std::vector<tone_segment>& segments) {
  std::vector<i16> pcm;
  // Kept outside the segment loop, so a change of pitch continues the wave where it stood instead
  // of jumping, which would click.
  double phase = 0.0;
  for (const tone_segment& s : segments) {
    // Frames in this segment, rounded for each segment on its own: 0.5 s gives 24000 frames, so
    // 48000 values are pushed.
    const long n = std::lround(s.seconds * 48000.0);
    for (long i = 0; i < n; ++i) {
      pcm.push_back(static_cast<i16>(std::lround(9000.0 * std::sin(phase))));
      pcm.push_back(static_cast<i16>(std::lround(4500.0 * std::cos(phase))));
      phase += 2.0 * M_PI * s.hz / 48000.0;
    }
  }
  return pcm;
}

namespace {

void append_page(const ogg_page& page, std::vector<u8>& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool ogg_encode_stereo(const std::vector<i16>& pcm, std::vector<u8>& out) {
  out.clear();
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, 48000, 0.3f) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // Flushing forces the three headers out at once, so that audio packets begin on a new page, as
  // Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append_page(page, out);

  const size_t frames = pcm.size() / 2;
  size_t done = 0;
  bool eos = false;
  // 2500 frames go in as 1024, 1024 and 452; the next pass has nothing left and submits 0, which
  // tells libvorbis that the input has ended. The loop then stops on the page that carries the
  // end-of-stream flag, not on the last sample.
  while (!eos) {
    const size_t chunk = std::min<size_t>(1024, frames - done);
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      for (size_t i = 0; i < chunk; ++i) {
        buf[0][i] = static_cast<float>(pcm[(done + i) * 2]) / 32768.0f;
        buf[1][i] = static_cast<float>(pcm[(done + i) * 2 + 1]) / 32768.0f;
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      done += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page) != 0) {
          append_page(page, out);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}
