// Ogg Vorbis reader: vorbisfile over a file or a block in memory.
#include "audio/ogg/ogg_reader.h"

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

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

// Where the Ogg stream that begins a source ends: its pages are walked by
// their headers (capture pattern, version 0, segment table), and the first
// byte that does not begin a page ends the stream. The decoder is shown
// only that much, so data after the last page (junk appended to a file or
// to a block) is never read: vorbisfile's open searches backwards from the
// end of its source for the last page, and through megabytes of junk that
// search takes seconds. A source that does not begin with a page within
// the first 64 KiB (as far as vorbisfile looks for one) keeps its size.
// read_at(offset, dst, n) reads up to n bytes at offset and gives the
// count.
template <typename ReadAt>
u64 stream_extent(u64 size, ReadAt read_at) {
  constexpr u64 k_header = 27;  // the fixed part of a page header
  constexpr u64 k_first_page_search = 65536;
  u8 head[k_header + 255];
  const auto page_at = [&](u64 at) {
    return at + k_header <= size && read_at(at, head, k_header) == k_header &&
           std::memcmp(head, "OggS", 4) == 0 && head[4] == 0;
  };
  // The first page.
  u64 pos = 0;
  {
    u8 window[4096 + 3];
    bool found = false;
    for (u64 at = 0; at < k_first_page_search && at < size && !found; at += 4096) {
      const u64 n = read_at(at, window, sizeof window);
      for (u64 i = 0; i + 4 <= n && i < 4096; ++i)
        if (std::memcmp(window + i, "OggS", 4) == 0 && page_at(at + i)) {
          pos = at + i;
          found = true;
          break;
        }
    }
    if (!found) return size;
  }
  while (page_at(pos)) {
    const u64 segments = head[26];
    if (read_at(pos + k_header, head + k_header, segments) != segments) return size;  // cut in its header
    u64 body = 0;
    for (u64 i = 0; i < segments; ++i) body += head[k_header + i];
    pos += k_header + segments + body;
    if (pos >= size) return size;  // the last page, whole or cut short
  }
  return pos;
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
  r->file = std::fopen(path, "rb");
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
  // An empty block is refused: a block is never taken for a path.
  if (error) *error = 1;
  if (!data || length <= 0) return nullptr;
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
