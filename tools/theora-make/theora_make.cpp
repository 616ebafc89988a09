// Solid-colour Theora frames and a Vorbis tone, muxed into one Ogg file.
#include "tools/theora-make/theora_make.h"

#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace {

// Encodes the colour runs and the optional tone as two separate Ogg streams, then merges their
// pages into one file. Each stream is sorted into its first page, its other header pages and its
// data pages with a time in seconds. The final step writes the headers of both streams before any
// data, then picks data pages by time. Pages are held as copies because libogg's page pointers
// refer to buffers that later calls reuse.
struct timed_page {
  double time;
  std::vector<u8> bytes;
};

std::vector<u8> page_bytes(const ogg_page& page) {
  std::vector<u8> b(page.header, page.header + page.header_len);
  b.insert(b.end(), page.body, page.body + page.body_len);
  return b;
}

bool encode_video(const movie_spec& desc, std::vector<u8>& header, std::vector<u8>& rest_headers,
                  std::vector<timed_page>& pages) {
  th_info ti;
  th_info_init(&ti);
  // Theora codes whole 16 x 16 blocks, so a width of 50 is coded as 64 while the picture size
  // stays 50.
  ti.frame_width = static_cast<u32>((desc.width + 15) & ~15);
  ti.frame_height = static_cast<u32>((desc.height + 15) & ~15);
  ti.pic_width = static_cast<u32>(desc.width);
  ti.pic_height = static_cast<u32>(desc.height);
  ti.pic_x = ti.pic_y = 0;
  ti.fps_numerator = static_cast<u32>(desc.fps_num);
  ti.fps_denominator = static_cast<u32>(desc.fps_den);
  ti.aspect_numerator = ti.aspect_denominator = 1;
  ti.colorspace = TH_CS_UNSPECIFIED;
  ti.pixel_fmt = TH_PF_420;
  // The top of Theora's 0 to 63 scale; the zero bitrate below selects constant quality.
  ti.quality = 63;
  ti.target_bitrate = 0;
  th_enc_ctx* enc = th_encode_alloc(&ti);
  th_info_clear(&ti);
  if (!enc) return false;
  ogg_stream_state os;
  // The serial number must differ from the 1 that ogg_encode_stereo uses, since a player tells the
  // merged streams apart by it.
  ogg_stream_init(&os, 0x7e0);
  th_comment tc;
  th_comment_init(&tc);
  ogg_packet op;
  ogg_page page;
  bool first = true;
  // Each call gives one header packet, and all must be fetched before the first frame goes in. The
  // first is flushed alone because Ogg wants a stream's opening packet on its own page.
  while (th_encode_flushheader(enc, &tc, &op) > 0) {
    ogg_stream_packetin(&os, &op);
    if (first) {
      while (ogg_stream_flush(&os, &page) != 0) {
        const std::vector<u8> b = page_bytes(page);
        header.insert(header.end(), b.begin(), b.end());
      }
      first = false;
    }
  }
  while (ogg_stream_flush(&os, &page) != 0) {
    const std::vector<u8> b = page_bytes(page);
    rest_headers.insert(rest_headers.end(), b.begin(), b.end());
  }
  th_comment_clear(&tc);

  const i32 fw = (desc.width + 15) & ~15, fh = (desc.height + 15) & ~15;
  // In 4:2:0 each chroma plane has half the width and height: a 64 x 32 frame takes 2048 luma
  // bytes and 512 for each chroma plane.
  std::vector<u8> yp(static_cast<size_t>(fw) * fh), cbp(yp.size() / 4), crp(yp.size() / 4);
  // The total is needed in advance so that the encoder can be told which frame is the last and
  // mark the end of the stream.
  i32 total = 0;
  for (const colour_run& r : desc.runs) total += r.frames;
  i32 n = 0;
  bool ok = true;
  for (const colour_run& r : desc.runs) {
    std::memset(yp.data(), r.y, yp.size());
    std::memset(cbp.data(), r.cb, cbp.size());
    std::memset(crp.data(), r.cr, crp.size());
    th_ycbcr_buffer buf;
    buf[0] = {fw, fh, fw, yp.data()};
    buf[1] = {fw / 2, fh / 2, fw / 2, cbp.data()};
    buf[2] = {fw / 2, fh / 2, fw / 2, crp.data()};
    for (i32 i = 0; i < r.frames && ok; ++i) {
      ++n;
      if (th_encode_ycbcr_in(enc, buf) != 0) {
        ok = false;
        break;
      }
      while (th_encode_packetout(enc, n == total, &op) > 0) ogg_stream_packetin(&os, &op);
      // Flushing after each frame keeps frames from sharing a page, so a page can carry its
      // frame's start time: at 30 fps the 31st frame has n = 31 and time 1.0.
      while (ogg_stream_flush(&os, &page) != 0)
        pages.push_back({static_cast<double>(n - 1) * desc.fps_den / desc.fps_num, page_bytes(page)});
    }
  }
  ogg_stream_clear(&os);
  th_encode_free(enc);
  return ok;
}

// Splits an Ogg Vorbis file of ogg_encode_stereo into its header pages
// (the first apart) and its timed data pages.
bool split_audio(const std::vector<u8>& file, std::vector<u8>& header, std::vector<u8>& rest_headers,
                 std::vector<timed_page>& pages) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buf = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::memcpy(buf, file.data(), file.size());
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  ogg_page page;
  int index = 0;
  while (ogg_sync_pageout(&sync, &page) > 0) {
    const std::vector<u8> b = page_bytes(page);
    // For Vorbis this counts the samples finished by the end of the page, so 48000 means 1.0 s.
    // Header pages have 0, which separates them from data, and -1 means that no packet ends on the
    // page.
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    if (index == 0)
      header = b;
    else if (granule == 0)
      rest_headers.insert(rest_headers.end(), b.begin(), b.end());
    else
      pages.push_back({granule < 0 ? 0.0 : static_cast<double>(granule) / 48000.0, b});
    ++index;
  }
  ogg_sync_clear(&sync);
  return index > 0;
}

}  // namespace

bool theora_make(const movie_spec& desc, std::vector<u8>& out) {
  out.clear();
  // Positive values are needed before the plane sizes are computed and before a page time is
  // divided by fps_num.
  if (desc.width <= 0 || desc.height <= 0 || desc.fps_num <= 0 || desc.fps_den <= 0) return false;
  std::vector<u8> v_head, v_rest, a_head, a_rest;
  std::vector<timed_page> v_pages, a_pages;
  if (!encode_video(desc, v_head, v_rest, v_pages)) return false;
  // Without a tone the audio lists stay empty, and the steps below write the video alone.
  if (!desc.tone.empty()) {
    std::vector<u8> ogg;
    if (!ogg_encode_stereo(tone_pcm(desc.tone), ogg) || !split_audio(ogg, a_head, a_rest, a_pages))
      return false;
  }
  // Both first pages, then the other headers, then the data by time.
  for (const auto* part : {&v_head, &a_head, &v_rest, &a_rest})
    out.insert(out.end(), part->begin(), part->end());
  size_t vi = 0, ai = 0;
  while (vi < v_pages.size() || ai < a_pages.size()) {
    // Only the front pages of the two lists are compared, so each stream keeps its own page order,
    // which Ogg needs. Equal times go to video: video at 0 and 0.033 precedes audio at 0.05, then
    // video at 0.067 follows.
    const bool take_video =
        ai >= a_pages.size() || (vi < v_pages.size() && v_pages[vi].time <= a_pages[ai].time);
    const std::vector<u8>& b = take_video ? v_pages[vi++].bytes : a_pages[ai++].bytes;
    out.insert(out.end(), b.begin(), b.end());
  }
  return true;
}
