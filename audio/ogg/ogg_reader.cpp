// Ogg Vorbis reader: vorbisfile over a file or a block in memory.
#include "audio/ogg/ogg_reader.h"

#include <sys/types.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "klvr/game_file.h"

struct ogg_reader {
  const u8* data = nullptr;  // memory source, not owned
  u64 position = 0;          // read position, both sources
  u64 size = 0;              // the stream's extent in its source, both sources
  u64 bytes_read = 0;        // read from the source since the open began
  u8 opened = 0;
  FILE* file = nullptr;  // file source (owned by the decoder once it is open)
  OggVorbis_File vorbis_file;
};

namespace {

size_t file_read(void* dst, size_t size, size_t count, void* source) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  if (!r->file || !dst || size == 0) return 0;
  const u64 left_items = (r->size - r->position) / size;
  const size_t items = count < left_items ? count : static_cast<size_t>(left_items);
  if (items == 0) return 0;
  const size_t got = std::fread(dst, size, items, r->file);
  r->position += static_cast<u64>(got) * size;
  r->bytes_read += static_cast<u64>(got) * size;
  return got;
}

// The target of a seek within [0, size], or -1.
ogg_int64_t seek_target(const ogg_reader* r, ogg_int64_t offset, int whence) {
  // Sizes are far below 2^62, so the sums cannot overflow for any offset
  // that could land inside the stream; others are refused first.
  constexpr ogg_int64_t limit = ogg_int64_t{1} << 62;
  if (offset > limit || offset < -limit) return -1;
  ogg_int64_t base;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<ogg_int64_t>(r->position); break;
    case SEEK_END: base = static_cast<ogg_int64_t>(r->size); break;
    default: return -1;
  }
  const ogg_int64_t result = base + offset;
  if (result < 0 || static_cast<u64>(result) > r->size) return -1;
  return result;
}

int file_seek(void* source, ogg_int64_t offset, int whence) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  if (!r->file) return -1;
  const ogg_int64_t to = seek_target(r, offset, whence);
  if (to < 0 || fseeko(r->file, static_cast<off_t>(to), SEEK_SET) != 0) return -1;
  r->position = static_cast<u64>(to);
  return 0;
}

int file_close(void* source) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  int rc = 0;
  if (r->file) rc = std::fclose(r->file);
  r->file = nullptr;
  return rc;
}

long file_tell(void* source) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  return r->file ? static_cast<long>(r->position) : -1;
}

int memory_close(void*) { return 0; }

const ov_callbacks k_file_callbacks = {file_read, file_seek, file_close, file_tell};
const ov_callbacks k_memory_callbacks = {ogg_memory_read, ogg_memory_seek, memory_close, ogg_memory_tell};

ogg_reader* new_reader() {
  ogg_reader* r = new (std::nothrow) ogg_reader;
  if (r) std::memset(&r->vorbis_file, 0, sizeof r->vorbis_file);
  return r;
}

// The CRC of Ogg pages: polynomial 0x04C11DB7, most significant bit
// first, no initial or final inversion.
constexpr std::array<u32, 256> make_page_crc_table() {
  std::array<u32, 256> t{};
  for (u32 i = 0; i < 256; ++i) {
    u32 r = i << 24;
    for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    t[i] = r;
  }
  return t;
}
constexpr std::array<u32, 256> k_page_crc_table = make_page_crc_table();

u32 page_crc(u32 crc, const u8* p, u64 n) {
  for (u64 i = 0; i < n; ++i) crc = (crc << 8) ^ k_page_crc_table[((crc >> 24) ^ p[i]) & 0xFF];
  return crc;
}

// Where the Ogg stream in a source ends. The decoder is shown only that
// much, so data after the last page (junk appended to a file or to a
// block) is never read: vorbisfile's open searches backwards from the end
// of its source for the last page, and through megabytes of junk that
// search takes seconds.
//
// The pages are walked by their headers (capture pattern, version 0,
// segment table) from the first page that checks (header and CRC) within
// the first 64 KiB, as far as vorbisfile looks for one; a source without
// one keeps its size. The stream ends after a page with the end-of-stream
// flag that checks, unless a page that checks follows it at once (the next
// link of a chain). A byte that does not begin a page, a page cut short by
// the end of the source, or an end-of-stream page whose CRC fails is
// damage, which vorbisfile passes over: the walk goes on at the next page
// that checks within one largest page's length of it, and where there is
// none the stream ends with the page before the damage. A page stepped
// over by its header alone counts as whole only once a page header
// follows it (or its CRC matches): a damaged length in its header leads
// the walk into the middle of the stream, and the search for the next page
// then starts just after that page's own start, not where the wrong
// length led. So a damaged page inside a stream costs only its own sound.
// read_at(offset, dst, n) reads up to n bytes at offset and gives the
// count.
template <typename ReadAt>
u64 stream_extent(u64 size, ReadAt read_at) {
  constexpr u64 k_header = 27;  // the fixed part of a page header
  constexpr u64 k_max_page = k_header + 255 + 255 * 255;
  constexpr u64 k_first_page_search = 65536;
  constexpr int k_candidates_checked = 8;  // per search, so junk full of headers costs little
  constexpr u8 k_end_of_stream = 4;
  u8 head[k_header + 255];
  // The page header at `at`: its whole length and flags.
  const auto header_at = [&](u64 at, u64& length, u8& flags) {
    if (at + k_header > size || read_at(at, head, k_header) != k_header ||
        std::memcmp(head, "OggS", 4) != 0 || head[4] != 0)
      return false;
    const u64 segments = head[26];
    if (read_at(at + k_header, head + k_header, segments) != segments) return false;
    length = k_header + segments;
    for (u64 i = 0; i < segments; ++i) length += head[k_header + i];
    flags = head[5];
    return true;
  };
  // Whether the page at `at` is whole and its CRC matches.
  const auto page_checks = [&](u64 at) {
    u64 length = 0;
    u8 flags = 0;
    if (!header_at(at, length, flags) || at + length > size) return false;
    const u64 header_length = k_header + head[26];
    const u32 stored = u32{head[22]} | u32{head[23]} << 8 | u32{head[24]} << 16 | u32{head[25]} << 24;
    std::memset(head + 22, 0, 4);
    u32 crc = page_crc(0, head, header_length);
    u8 chunk[4096];
    for (u64 done = header_length; done < length;) {
      const u64 want = length - done < sizeof chunk ? length - done : sizeof chunk;
      if (read_at(at + done, chunk, want) != want) return false;
      crc = page_crc(crc, chunk, want);
      done += want;
    }
    return crc == stored;
  };
  // The first page that checks beginning in [from, to), or size.
  const auto next_page = [&](u64 from, u64 to) {
    if (to > size) to = size;
    u8 window[4096 + 3];
    int candidates = 0;
    for (u64 at = from; at < to; at += 4096) {
      const u64 n = read_at(at, window, to - at + 3 < sizeof window ? to - at + 3 : sizeof window);
      for (u64 i = 0; i + 4 <= n && i < 4096 && at + i < to; ++i) {
        if (std::memcmp(window + i, "OggS", 4) != 0) continue;
        if (page_checks(at + i)) return at + i;
        if (++candidates == k_candidates_checked) return size;
      }
    }
    return size;
  };

  u64 pos = next_page(0, k_first_page_search);
  if (pos >= size) return size;
  u64 end = pos;  // the end of the pages known whole so far
  constexpr u64 k_none = ~u64{0};
  u64 stepped = k_none;  // a page stepped over by its header, not yet confirmed
  // The stepped page's end when its CRC matches (it was whole after all).
  const auto stepped_page_end = [&]() {
    u64 length = 0;
    u8 flags = 0;
    return page_checks(stepped) && header_at(stepped, length, flags) ? stepped + length : end;
  };
  while (pos < size) {
    u64 length = 0;
    u8 flags = 0;
    if (header_at(pos, length, flags) && pos + length <= size) {
      if (stepped != k_none) end = pos;  // a header follows the stepped page
      stepped = k_none;
      if (!(flags & k_end_of_stream)) {
        stepped = pos;
        pos += length;
        continue;
      }
      if (page_checks(pos)) {
        end = pos + length;
        if (end >= size || !page_checks(end)) return end;
        pos = end;
        continue;
      }
    }
    // Damage at pos: perhaps the stepped page's own length led here.
    u64 from = pos + 1;
    if (stepped != k_none) {
      end = stepped_page_end();
      from = stepped + 1;
      stepped = k_none;
    }
    const u64 next = next_page(from, pos + 1 + k_max_page);
    if (next >= size) return end;
    pos = next;
  }
  // The last page stepped over ends the source exactly.
  return stepped != k_none ? stepped_page_end() : end;
}

u64 memory_extent(const u8* data, u64 size) {
  return stream_extent(size, [&](u64 at, u8* dst, u64 n) -> u64 {
    if (at >= size) return 0;
    const u64 k = n < size - at ? n : size - at;
    std::memcpy(dst, data + at, static_cast<size_t>(k));
    return k;
  });
}

u64 file_extent(ogg_reader* r) {
  if (fseeko(r->file, 0, SEEK_END) != 0) return 0;
  const off_t end = ftello(r->file);
  if (end <= 0) return 0;
  const u64 extent = stream_extent(static_cast<u64>(end), [&](u64 at, u8* dst, u64 n) -> u64 {
    if (fseeko(r->file, static_cast<off_t>(at), SEEK_SET) != 0) return 0;
    const size_t got = std::fread(dst, 1, static_cast<size_t>(n), r->file);
    r->bytes_read += got;
    return got;
  });
  return fseeko(r->file, 0, SEEK_SET) == 0 ? extent : 0;
}

}  // namespace

size_t ogg_memory_read(void* dst, size_t size, size_t count, void* source) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  if (!r || !dst || size == 0) return 0;
  const u64 left = r->size - r->position;
  // size x count without overflow: more than is left is as good as all.
  const u64 wanted = count > left / size ? left : static_cast<u64>(size) * count;
  const u64 n = wanted < left ? wanted : left;
  if (n == 0) return 0;
  std::memcpy(dst, r->data + r->position, static_cast<size_t>(n));
  r->position += n;
  r->bytes_read += n;
  return static_cast<size_t>(n);
}

int ogg_memory_seek(void* source, ogg_int64_t offset, int whence) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  if (!r) return -1;
  const ogg_int64_t to = seek_target(r, offset, whence);
  if (to < 0) return -1;
  r->position = static_cast<u64>(to);
  return 0;
}

long ogg_memory_tell(void* source) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  return r ? static_cast<long>(r->position) : -1;
}

u64 ogg_reader_memory_position(const ogg_reader* reader) { return reader ? reader->position : 0; }
u64 ogg_reader_memory_size(const ogg_reader* reader) { return reader ? reader->size : 0; }
u64 ogg_reader_bytes_read(const ogg_reader* reader) { return reader ? reader->bytes_read : 0; }

ogg_reader* ogg_reader_open_file(const char* path, i32* error) {
  if (error) *error = 1;
  if (!path) return nullptr;
  ogg_reader* r = new_reader();
  if (!r) return nullptr;
  r->file = open_game_file(path);
  if (!r->file) {
    delete r;
    return nullptr;
  }
  r->size = file_extent(r);
  if (ov_open_callbacks(r, &r->vorbis_file, nullptr, 0, k_file_callbacks) != 0) {
    // A failed open leaves the source to its owner.
    std::fclose(r->file);
    delete r;
    return nullptr;
  }
  r->opened = 1;
  if (error) *error = 0;
  return r;
}

ogg_reader* ogg_reader_open_memory(const void* data, i64 length, i32* error) {
  // A block of length 0 or less names a file: data holds its path.
  if (length <= 0) return ogg_reader_open_file(static_cast<const char*>(data), error);
  if (error) *error = 1;
  if (!data) return nullptr;
  ogg_reader* r = new_reader();
  if (!r) return nullptr;
  r->data = static_cast<const u8*>(data);
  r->position = 0;
  r->size = memory_extent(r->data, static_cast<u64>(length));
  if (ov_open_callbacks(r, &r->vorbis_file, nullptr, 0, k_memory_callbacks) != 0) {
    delete r;
    return nullptr;
  }
  r->opened = 1;
  if (error) *error = 0;
  return r;
}

i32 ogg_reader_read(ogg_reader* reader, void* buffer, i32 frames) {
  if (!reader || !reader->opened || !buffer || frames <= 0) return 0;
  char* out = static_cast<char*>(buffer);
  const i64 wanted = static_cast<i64>(frames) * 4;
  i64 done = 0;
  while (done < wanted) {
    int section = 0;
    const i64 ask = wanted - done;
    const long got = ov_read(&reader->vorbis_file, out + done, static_cast<int>(ask), 0, 2, 1, &section);
    if (got <= 0) break;
    done += got > ask ? ask : got;
  }
  return static_cast<i32>(done / 4);
}

bool ogg_reader_seek_time(ogg_reader* reader, double seconds) {
  if (!reader || !reader->opened) return false;
  return ov_time_seek(&reader->vorbis_file, seconds) == 0;
}

OggVorbis_File* ogg_reader_vorbis_file(ogg_reader* reader) {
  return reader && reader->opened ? &reader->vorbis_file : nullptr;
}

void ogg_reader_close(ogg_reader* reader) {
  if (!reader) return;
  if (reader->opened) ov_clear(&reader->vorbis_file);
  if (reader->file) std::fclose(reader->file);
  delete reader;
}
