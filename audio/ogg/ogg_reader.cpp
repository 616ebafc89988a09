// Ogg Vorbis reader: vorbisfile over a file or a block in memory.
#include "audio/ogg/ogg_reader.h"

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

struct ogg_reader {
  const u8* data = nullptr;  // memory source, not owned
  u64 position = 0;
  u64 size = 0;
  u8 opened = 0;
  FILE* file = nullptr;  // file source (owned by the decoder once it is open)
  OggVorbis_File vorbis_file;
};

namespace {

size_t file_read(void* dst, size_t size, size_t count, void* source) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  return r->file ? std::fread(dst, size, count, r->file) : 0;
}

int file_seek(void* source, ogg_int64_t offset, int whence) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  if (!r->file) return -1;
  return fseeko(r->file, static_cast<off_t>(offset), whence);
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
  return r->file ? static_cast<long>(ftello(r->file)) : -1;
}

int memory_close(void*) { return 0; }

const ov_callbacks k_file_callbacks = {file_read, file_seek, file_close, file_tell};
const ov_callbacks k_memory_callbacks = {ogg_memory_read, ogg_memory_seek, memory_close, ogg_memory_tell};

ogg_reader* new_reader() {
  ogg_reader* r = new (std::nothrow) ogg_reader;
  if (r) std::memset(&r->vorbis_file, 0, sizeof r->vorbis_file);
  return r;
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
  return static_cast<size_t>(n);
}

int ogg_memory_seek(void* source, ogg_int64_t offset, int whence) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  if (!r) return -1;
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
  r->position = static_cast<u64>(result);
  return 0;
}

long ogg_memory_tell(void* source) {
  ogg_reader* r = static_cast<ogg_reader*>(source);
  return r ? static_cast<long>(r->position) : -1;
}

u64 ogg_reader_memory_position(const ogg_reader* reader) { return reader ? reader->position : 0; }
u64 ogg_reader_memory_size(const ogg_reader* reader) { return reader ? reader->size : 0; }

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
  if (length <= 0) return ogg_reader_open_file(static_cast<const char*>(data), error);
  if (error) *error = 1;
  if (!data) return nullptr;
  ogg_reader* r = new_reader();
  if (!r) return nullptr;
  r->data = static_cast<const u8*>(data);
  r->position = 0;
  r->size = static_cast<u64>(length);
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
