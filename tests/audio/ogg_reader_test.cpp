// The Ogg Vorbis reader: file and memory sources against vorbisfile's own
// decode, the memory callbacks, the end of a stream and open failures.
#include "audio/ogg/ogg_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "ogg_test_util.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tools/ogg-tone/ogg_tone.h"

namespace {

std::vector<i16> read_all(ogg_reader* r, i32 chunk) {
  return read_until_empty([&](i16* buf, i32 frames) { return ogg_reader_read(r, buf, frames); }, chunk);
}

const std::string k_church = "sound/ps_bgm/ps_church.ogg";

TEST(OggReader, FileAndMemorySourcesDecodeAsVorbisfileDoes) {
  const std::vector<i16> ref = reference_decode(fixture_asset(k_church));
  ASSERT_EQ(ref.size(), 57600u * 2);  // 1.2 s
  const std::vector<u8> bytes = test_files::read_file(fixture_asset(k_church));
  struct source {
    const char* what;
    bool file;  // opened as a file, else as a block
    const void* data;
    i64 length;
    i32 chunk;
  };
  const std::string path = fixture_asset(k_church);
  const source sources[] = {
      {"file, music reads", true, path.c_str(), 0, 1024},
      {"memory, menu-sound reads", false, bytes.data(), static_cast<i64>(bytes.size()), 8192},
      {"memory, odd reads", false, bytes.data(), static_cast<i64>(bytes.size()), 333},
      // A block of length 0 or less holds the path of a file.
      {"an empty block that holds a path", false, path.c_str(), 0, 1024},
      {"a block of negative length that holds a path", false, path.c_str(), -1, 8192},
  };
  for (const source& s : sources) {
    i32 error = -1;
    ogg_reader* r = s.file ? ogg_reader_open_file(static_cast<const char*>(s.data), &error)
                           : ogg_reader_open_memory(s.data, s.length, &error);
    ASSERT_NE(r, nullptr) << s.what;
    EXPECT_EQ(error, 0) << s.what;
    EXPECT_NE(ogg_reader_vorbis_file(r), nullptr) << s.what;
    EXPECT_EQ(read_all(r, s.chunk), ref) << s.what;
    ogg_reader_close(r);
  }
}

TEST(OggReader, LastFramesThenZero) {
  ogg_reader* r = ogg_reader_open_file(fixture_asset(k_church).c_str(), nullptr);
  ASSERT_NE(r, nullptr);
  std::vector<i16> buf(2048);
  // Read up to 300 frames before the end.
  i32 left = 57600 - 300;
  while (left > 0) {
    const i32 n = ogg_reader_read(r, buf.data(), std::min(left, 1024));
    ASSERT_GT(n, 0);
    left -= n;
  }
  EXPECT_EQ(ogg_reader_read(r, buf.data(), 1024), 300);
  EXPECT_EQ(ogg_reader_read(r, buf.data(), 1024), 0);
  EXPECT_EQ(ogg_reader_read(r, buf.data(), 1024), 0);
  // A seek brings the sound back, at the sample vorbisfile seeks to.
  ASSERT_TRUE(ogg_reader_seek_time(r, 0.5));
  ASSERT_EQ(ogg_reader_read(r, buf.data(), 1024), 1024);
  const std::vector<i16> ref = reference_decode(fixture_asset(k_church), 0.5, 1024);
  EXPECT_EQ(std::vector<i16>(buf.begin(), buf.begin() + 2048), ref);
  EXPECT_FALSE(ogg_reader_seek_time(r, 99.0));
  ogg_reader_close(r);
}

TEST(OggReader, OpenFailuresGiveTheirError) {
  const std::vector<u8> bytes = test_files::read_file(fixture_asset(k_church));
  const std::vector<u8> text = test_files::read_file(fixture_asset("sound/ps_bgm/ps_broken.ogg"));
  ASSERT_FALSE(text.empty());
  const std::vector<u8> cut(bytes.begin(), bytes.begin() + 40);  // inside the first header
  struct failure {
    const char* what;
    const char* path;  // a file source, else the block
    const void* data;
    i64 length;
  };
  const std::string missing = fixture_asset("sound/ps_bgm/none.ogg");
  const std::string broken = fixture_asset("sound/ps_bgm/ps_broken.ogg");
  const failure failures[] = {
      {"missing file", missing.c_str(), nullptr, 0},
      {"file that is not Vorbis", broken.c_str(), nullptr, 0},
      {"memory that is not Vorbis", nullptr, text.data(), static_cast<i64>(text.size())},
      {"headers cut short", nullptr, cut.data(), static_cast<i64>(cut.size())},
      // An empty block names a file, which must open as one.
      {"an empty block that holds a missing file's path", nullptr, missing.c_str(), 0},
      {"an empty block that holds the path of a file that is not Vorbis", nullptr, broken.c_str(), 0},
      {"an empty block without a path", nullptr, nullptr, 0},
  };
  for (const failure& f : failures) {
    i32 error = 0;
    ogg_reader* r =
        f.path ? ogg_reader_open_file(f.path, &error) : ogg_reader_open_memory(f.data, f.length, &error);
    EXPECT_EQ(r, nullptr) << f.what;
    EXPECT_EQ(error, 1) << f.what;
    ogg_reader_close(r);
  }
  ogg_reader_close(nullptr);  // nothing
  std::vector<i16> buf(4);
  EXPECT_EQ(ogg_reader_read(nullptr, buf.data(), 1), 0);
  EXPECT_FALSE(ogg_reader_seek_time(nullptr, 0.0));
}

// Data after a stream's last page (a file or a block with junk appended) is
// never read: the open reads little more than the stream, and the stream
// decodes whole.
TEST(OggReader, DataAfterTheLastPageIsNeverRead) {
  const std::vector<u8> track = test_files::read_file(fixture_asset(k_church));
  const std::vector<i16> ref = reference_decode(fixture_asset(k_church));
  ASSERT_FALSE(track.empty());
  struct source {
    const char* what;
    bool file;
    size_t junk_size;
    u8 junk;
  };
  const source sources[] = {
      {"a file with 16 MB of zeros after it", true, 16u << 20, 0x00},
      {"a file with 1 MB of capture-pattern bytes after it", true, 1u << 20, 'O'},
      {"a block with 4 MB of 0xFF after it", false, 4u << 20, 0xFF},
  };
  const test_files::scratch_dir dir("ogg");
  const std::string path = dir.path("junk.ogg");
  for (const source& s : sources) {
    SCOPED_TRACE(s.what);
    std::vector<u8> bytes = track;
    bytes.resize(track.size() + s.junk_size, s.junk);
    ogg_reader* r = nullptr;
    if (s.file) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      r = ogg_reader_open_file(path.c_str(), nullptr);
    } else {
      r = ogg_reader_open_memory(bytes.data(), static_cast<i64>(bytes.size()), nullptr);
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ogg_reader_memory_size(r), track.size());
    EXPECT_LE(ogg_reader_bytes_read(r), track.size() + 65536);
    EXPECT_EQ(read_all(r, 1024), ref);
    ASSERT_TRUE(ogg_reader_seek_time(r, 0.5));  // seeks stay inside the stream too
    EXPECT_EQ(read_all(r, 1024), reference_decode(fixture_asset(k_church), 0.5));
    EXPECT_LE(ogg_reader_bytes_read(r), 3 * track.size() + 65536);
    ogg_reader_close(r);
  }
}

// Where the pages of an intact stream begin.
std::vector<size_t> page_offsets(const std::vector<u8>& s) {
  std::vector<size_t> pages;
  size_t at = 0;
  while (at + 27 <= s.size() && std::memcmp(&s[at], "OggS", 4) == 0) {
    pages.push_back(at);
    size_t body = 0;
    for (size_t i = 0; i < s[at + 26]; ++i) body += s[at + 27 + i];
    at += 27 + s[at + 26] + body;
  }
  return pages;
}

// The stream with another serial number (the next link of a chain holds
// another logical stream), its pages' CRCs set again.
std::vector<u8> with_serial(std::vector<u8> s, u32 serial) {
  for (const size_t at : page_offsets(s)) {
    ogg_page page{};
    page.header = &s[at];
    page.header_len = 27 + s[at + 26];
    page.body = &s[at] + page.header_len;
    for (size_t i = 0; i < s[at + 26]; ++i) page.body_len += s[at + 27 + i];
    for (int i = 0; i < 4; ++i) s[at + 14 + i] = static_cast<u8>(serial >> (8 * i));
    ogg_page_checksum_set(&page);
  }
  return s;
}

// A 20 s track of our encoder, a new pitch every 2 s; made once.
const std::vector<u8>& long_track() {
  static const std::vector<u8> bytes = [] {
    std::vector<tone_segment> segments;
    for (int i = 0; i < 10; ++i) segments.push_back({2.0, 300.0 + 60.0 * i});
    std::vector<u8> out;
    if (!ogg_encode_stereo(tone_pcm(segments), out)) out.clear();
    return out;
  }();
  return bytes;
}

// A music track with a damaged stretch (one byte of a page, a page cut off,
// junk before or after the stream) plays what vorbisfile plays from the
// whole file, read 1024 frames at a time as the music thread reads, and
// loops as it does: damaged pages inside the stream are passed over, not
// taken for its end. Junk after the last page is still not read.
TEST(OggReader, DamagedTrackPlaysAsVorbisfilePlaysTheWholeFile) {
  const std::vector<u8>& track = long_track();
  const std::vector<size_t> pages = page_offsets(track);
  ASSERT_GE(pages.size(), 12u);
  const size_t mid = pages[pages.size() / 2];
  const size_t next = pages[pages.size() / 2 + 1];
  const size_t last = pages.back();
  const u8 lacing = static_cast<u8>(track[mid + 27] ^ 0x11);
  // Header lengths that lead the walk into the middle of the stream.
  const size_t before_last = pages[pages.size() - 2], late = pages[pages.size() * 3 / 4];
  const u8 before_last_lacing = static_cast<u8>(track[before_last + 27] ^ 0x80);
  const u8 late_segments = static_cast<u8>(track[late + 26] ^ 0x80);
  constexpr size_t k_largest_page = 27 + 255 + 255 * 255;
  constexpr size_t k_mb = 1u << 20;
  std::vector<u8> junk_before(200, 0);
  std::memcpy(junk_before.data(), "OggS", 5);  // a capture pattern and version 0 at byte 0
  for (size_t i = 5; i < junk_before.size(); ++i) junk_before[i] = static_cast<u8>(i * 37 + 11);
  struct damage {
    const char* what;
    std::vector<std::pair<size_t, u8>> bytes;  // (offset, new value)
    const std::vector<u8>* before;             // inserted before the stream
    const std::vector<u8>* link;               // a second link of a chain
    size_t cut;                                // bytes cut off the end
    size_t junk_after;                         // zero bytes appended
    size_t may_read_past;                      // of them, at most, by the open
  };
  std::vector<u8> link_damaged = with_serial(track, 2);
  link_damaged[mid + 4] = 1;
  const damage cases[] = {
      {"intact", {}, nullptr, nullptr, 0, 0, 0},
      {"a middle page's capture pattern", {{mid, 'o'}}, nullptr, nullptr, 0, 0, 0},
      {"a middle page's lacing value", {{mid + 27, lacing}}, nullptr, nullptr, 0, 0, 0},
      {"a middle page's version byte", {{mid + 4, 1}}, nullptr, nullptr, 0, 0, 0},
      {"the fourth page's capture pattern", {{pages[3], 'o'}}, nullptr, nullptr, 0, 0, 0},
      {"the second-to-last page's first lacing value",
       {{before_last + 27, before_last_lacing}},
       nullptr,
       nullptr,
       0,
       0,
       0},
      {"a late page's segment count", {{late + 26, late_segments}}, nullptr, nullptr, 0, 0, 0},
      {"two pages in a row", {{mid, 'o'}, {next + 1, 'h'}}, nullptr, nullptr, 0, 0, 0},
      {"the last page's capture pattern", {{last, 'o'}}, nullptr, nullptr, 0, 0, 0},
      {"200 junk bytes before the stream, a page header at byte 0", {}, &junk_before, nullptr, 0, 0, 0},
      {"two links of a chain, the second damaged", {{mid, 'o'}}, nullptr, &link_damaged, 0, 0, 0},
      {"the last page cut short", {}, nullptr, nullptr, 100, 0, 0},
      {"a middle page damaged, 1 MB of zeros after", {{mid, 'o'}}, nullptr, nullptr, 0, k_mb, 0},
      {"the last page damaged, 1 MB of zeros after",
       {{last, 'o'}},
       nullptr,
       nullptr,
       0,
       k_mb,
       k_largest_page},
  };
  const test_files::scratch_dir dir("ogg");
  const std::string path = dir.path("damaged.ogg");
  constexpr double k_loop_start = 2.5;
  for (const damage& d : cases) {
    SCOPED_TRACE(d.what);
    std::vector<u8> bytes = track;
    for (const auto& [at, value] : d.bytes) bytes[at] = value;
    if (d.before) bytes.insert(bytes.begin(), d.before->begin(), d.before->end());
    if (d.link) bytes.insert(bytes.end(), d.link->begin(), d.link->end());
    bytes.resize(bytes.size() - d.cut);
    const size_t stream_size = bytes.size();
    bytes.resize(stream_size + d.junk_after, 0);
    test_files::write_file(path, bytes);

    // The judge: vorbisfile on the whole file, then a loop back.
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
    const auto ref_read = [&](i16* buf, i32 frames) { return vorbisfile_read_frames(&vf, buf, frames); };
    const std::vector<i16> ref = read_until_empty(ref_read, 1024);
    const bool ref_looped = ov_time_seek(&vf, k_loop_start) == 0;
    const std::vector<i16> ref_loop = read_until_empty(ref_read, 1024);
    ov_clear(&vf);

    for (const bool from_file : {true, false}) {
      SCOPED_TRACE(from_file ? "file" : "memory");
      ogg_reader* r = from_file
                          ? ogg_reader_open_file(path.c_str(), nullptr)
                          : ogg_reader_open_memory(bytes.data(), static_cast<i64>(bytes.size()), nullptr);
      ASSERT_NE(r, nullptr);
      if (d.junk_after) {
        // What vorbisfile's open reads of the stream, and of the junk no
        // more than the search past a damaged last page.
        EXPECT_LE(ogg_reader_bytes_read(r), stream_size + 65536 + d.may_read_past);
      }
      const std::vector<i16> got = read_all(r, 1024);
      EXPECT_EQ(got.size() / 2, ref.size() / 2);
      EXPECT_TRUE(got == ref);
      EXPECT_EQ(ogg_reader_seek_time(r, k_loop_start), ref_looped);
      const std::vector<i16> loop = read_all(r, 1024);
      EXPECT_EQ(loop.size() / 2, ref_loop.size() / 2);
      EXPECT_TRUE(loop == ref_loop);
      ogg_reader_close(r);
    }
  }
}

TEST(OggReader, MemoryCallbacksSeekTellAndRead) {
  // An in-memory stream of our encoder; the callbacks are tried on its
  // reader after it opened.
  std::vector<u8> bytes;
  ASSERT_TRUE(ogg_encode_stereo(tone_pcm({{0.05, 440.0}}), bytes));
  ogg_reader* r = ogg_reader_open_memory(bytes.data(), static_cast<i64>(bytes.size()), nullptr);
  ASSERT_NE(r, nullptr);
  const i64 size = static_cast<i64>(bytes.size());
  ASSERT_EQ(ogg_reader_memory_size(r), static_cast<u64>(size));
  struct seek_case {
    const char* what;
    i64 start;  // position before the seek
    i64 offset;
    int whence;
    int result;
    i64 position;  // after
  };
  const seek_case cases[] = {
      {"set", 10, 100, SEEK_SET, 0, 100},
      {"set to the size", 10, size, SEEK_SET, 0, size},
      {"set past the size", 10, size + 1, SEEK_SET, -1, 10},
      {"set before the start", 10, -1, SEEK_SET, -1, 10},
      {"current forward", 10, 5, SEEK_CUR, 0, 15},
      {"current back", 10, -10, SEEK_CUR, 0, 0},
      {"current before the start", 10, -11, SEEK_CUR, -1, 10},
      {"end", 10, 0, SEEK_END, 0, size},
      {"end back", 10, -4, SEEK_END, 0, size - 4},
      {"end past", 10, 1, SEEK_END, -1, 10},
      {"huge offset", 10, i64{1} << 62, SEEK_CUR, -1, 10},
      {"unknown whence", 10, 0, 7, -1, 10},
  };
  for (const seek_case& c : cases) {
    ASSERT_EQ(ogg_memory_seek(r, c.start, SEEK_SET), 0);
    EXPECT_EQ(ogg_memory_seek(r, c.offset, c.whence), c.result) << c.what;
    EXPECT_EQ(ogg_memory_tell(r), c.position) << c.what;
  }
  // Reads stop at the end.
  u8 buf[64];
  ASSERT_EQ(ogg_memory_seek(r, -10, SEEK_END), 0);
  EXPECT_EQ(ogg_memory_read(buf, 1, sizeof buf, r), 10u);
  EXPECT_EQ(std::vector<u8>(buf, buf + 10), std::vector<u8>(bytes.end() - 10, bytes.end()));
  EXPECT_EQ(ogg_memory_read(buf, 1, sizeof buf, r), 0u);
  ASSERT_EQ(ogg_memory_seek(r, 0, SEEK_SET), 0);
  EXPECT_EQ(ogg_memory_read(buf, 4, 8, r), 32u);  // the count is in bytes
  ASSERT_EQ(ogg_memory_seek(r, -5, SEEK_END), 0);
  EXPECT_EQ(ogg_memory_read(buf, ~size_t{0}, ~size_t{0}, r), 5u);  // no overflow of size x count
  ogg_reader_close(r);
}

TEST(OggReader, DecoderClassWrapsTheReader) {
  std::vector<u8> bytes;
  ASSERT_TRUE(ogg_encode_stereo(tone_pcm({{0.05, 440.0}}), bytes));
  std::unique_ptr<snd_format> d = std::make_unique<snd_ogg_s16_format>(
      ogg_reader_open_memory(bytes.data(), static_cast<i64>(bytes.size()), nullptr));
  std::vector<i16> buf(2 * 4096);
  EXPECT_EQ(d->read_frames(buf.data(), 4096), 2400);
  EXPECT_EQ(d->read_frames(buf.data(), 4096), 0);
  EXPECT_TRUE(d->seek_time(0.0));
  EXPECT_EQ(d->read_frames(buf.data(), 4096), 2400);
  snd_ogg_s16_format empty(nullptr);
  EXPECT_EQ(empty.read_frames(buf.data(), 16), 0);
  EXPECT_FALSE(empty.seek_time(0.0));
}

}  // namespace
