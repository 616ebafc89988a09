#pragma once
// Single-producer, single-consumer queue of stereo 16-bit frames (4 bytes
// each) between a decoding thread and the audio thread. All counts are in
// frames.
//
// The lock guards only the free count (and the pending drop of a reset);
// each side owns its own position and copies outside the lock, publishing
// after the copy, so the reader never sees frames not yet written and the
// writer never overwrites frames not yet read.
//
// Reset may be called from any thread at any time, also while the reader is
// inside read() or the writer inside write(). It drops every frame that was
// readable when it ran, and it never touches either side's position: it
// hands the dropped count to the reader, which skips those frames at the
// start of its next read (a read already under way delivers the frames it
// had taken). Frames whose write finishes after the reset stay readable.
// Until the reader has skipped them, the dropped frames are not free for
// writing, so no copy ever overlaps another.
//
// Failed checks print "[RING_ASSERT]: " lines through the system log; the
// call then returns 0 and leaves the ring unchanged.
#include <memory>
#include <mutex>

#include "klvr/types.h"

class RingBuffer {
 public:
  explicit RingBuffer(i32 frames);
  ~RingBuffer();
  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;

  // Copies up to nWriteSize frames from pSrc; returns the frames taken.
  i32 write(const void* pSrc, i32 nWriteSize);
  // Copies up to nReadSize frames into pDst; returns the frames delivered.
  i32 read(void* pDst, i32 nReadSize);
  // Empties the ring (see above).
  void reset();

  i32 size() const { return m_nSize; }
  // Frames free for writing / readable, read under the lock.
  i32 available_for_write();
  i32 available_for_read();

 private:
  std::mutex m_lock;
  std::unique_ptr<u32[]> m_pBuffer;
  i32 m_nSize = 0;
  i32 m_nReadPos = 0;        // reader only
  i32 m_nWritePos = 0;       // writer only
  i32 m_nSizeAvailable = 0;  // under m_lock
  i32 m_nDrop = 0;           // under m_lock: readable frames a reset dropped
};
