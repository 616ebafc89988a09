#pragma once
// Ogg Vorbis reader over vorbisfile, with source callbacks of its own for a
// file and for a block in memory. Delivers signed 16-bit little-endian
// stereo frames (4 bytes); no rate conversion or channel mapping is done
// after it, so the music and menu-sound files are 2-channel 48000 Hz
// streams.
//
// A reader is used by one thread at a time; readers are independent.
#include <vorbis/vorbisfile.h>

#include "klvr/types.h"

struct ogg_reader;

// Both sources show the decoder only the Ogg stream itself: from the start
// of the source up to the end of its last page, so data after the stream
// is never read. A damaged page inside the stream does not end it: the
// decoder passes over it and plays on.
//
// Opens the file and the decoder on it. Null (with error = 1) when the file
// is missing, is not a Vorbis stream or memory runs out; else error = 0.
ogg_reader* ogg_reader_open_file(const char* path, i32* error);
// Opens a stream held in memory (not copied: data must outlive the
// reader). With a length of 0 or less, data is the path of a file (a
// NUL-terminated text), opened as ogg_reader_open_file does.
ogg_reader* ogg_reader_open_memory(const void* data, i64 length, i32* error);
// Reads up to frames frames into buffer; the frames delivered. 0 is the end
// of the stream (or a decode error).
i32 ogg_reader_read(ogg_reader* reader, void* buffer, i32 frames);
// Seeks to a time in seconds; true on success.
bool ogg_reader_seek_time(ogg_reader* reader, double seconds);
OggVorbis_File* ogg_reader_vorbis_file(ogg_reader* reader);
// Nothing for null; else clears the decoder (closing a file source) and
// frees the reader.
void ogg_reader_close(ogg_reader* reader);

// The memory source's callbacks, as vorbisfile calls them (the source is a
// reader opened on memory). For tests.
size_t ogg_memory_read(void* dst, size_t size, size_t count, void* source);
int ogg_memory_seek(void* source, ogg_int64_t offset, int whence);
long ogg_memory_tell(void* source);
// The source's read position and the stream's extent in it.
u64 ogg_reader_memory_position(const ogg_reader* reader);
u64 ogg_reader_memory_size(const ogg_reader* reader);
// The bytes read from the source so far, the open included. For tests.
u64 ogg_reader_bytes_read(const ogg_reader* reader);

// A decoder as the stream player uses it.
class snd_format {
 public:
  virtual ~snd_format() = default;
  // Frames delivered into buffer (stereo 16-bit), 0 at the end.
  virtual i32 read_frames(void* buffer, i32 frames) = 0;
  virtual bool seek_time(double seconds) = 0;
};

// snd_format over one ogg_reader (owned; may be null).
class snd_ogg_s16_format final : public snd_format {
 public:
  explicit snd_ogg_s16_format(ogg_reader* reader) : m_reader(reader) {}
  ~snd_ogg_s16_format() override { ogg_reader_close(m_reader); }
  snd_ogg_s16_format(const snd_ogg_s16_format&) = delete;
  snd_ogg_s16_format& operator=(const snd_ogg_s16_format&) = delete;
  i32 read_frames(void* buffer, i32 frames) override {
    return m_reader ? ogg_reader_read(m_reader, buffer, frames) : 0;
  }
  bool seek_time(double seconds) override { return m_reader && ogg_reader_seek_time(m_reader, seconds); }

 private:
  ogg_reader* m_reader;
};
