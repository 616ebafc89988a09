// Frame ring between one writer thread and one reader thread.
#include "audio/ring_buffer.h"

#include <algorithm>
#include <cstring>

#include "klvr/log.h"

namespace {

// Moves stereo frames between two threads through a circular block of memory. Both directions
// follow the same path: take a frame count under the lock, copy outside it in one or two pieces,
// then change the shared free count under the lock again. Each side moves only its own position,
// so the copies need no lock. A reset only records how many frames to drop, and the next read
// skips them.
void ring_assert_fail(const char* condition, const char* message) {
  // The three lines in one piece: the reader and the writer run on
  // different threads.
  log_line_once("[RING_ASSERT]: %s\n%s\n", condition, message);
}

constexpr size_t kFrameBytes = 4;

// The bytes of n frames for a line: a count past 536,870,911 frames is more
// bytes than 32 bits hold.
long long bytes(i32 frames) { return static_cast<long long>(frames) * static_cast<long long>(kFrameBytes); }

}  // namespace

// At least one frame is kept even for a size of 0 or less, so the modulo in read never divides by
// zero.
RingBuffer::RingBuffer(i32 frames)
    : m_pBuffer(new u32[static_cast<size_t>(std::max(frames, 1))]()),
      m_nSize(std::max(frames, 1)),
      m_nSizeAvailable(std::max(frames, 1)) {}

RingBuffer::~RingBuffer() = default;

i32 RingBuffer::write(const void* pSrc, i32 nWriteSize) {
  if (!(nWriteSize >= 0)) {
    ring_assert_fail("nWriteSize >= 0", "Invalid Write size.");
    return 0;
  }
  if (!(pSrc != nullptr)) {
    ring_assert_fail("pSrc != nullptr", "");
    return 0;
  }
  i32 count;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!(m_nSizeAvailable >= 0)) {
      ring_assert_fail("m_nSizeAvailable >= 0", "Write too much.");
      return 0;
    }
    // Only the reader raises the free count, so the room found here cannot shrink before the copy
    // is published.
    count = std::min(m_nSizeAvailable, nWriteSize);
  }
  if (!(m_nWritePos <= m_nSize)) {
    ring_assert_fail("m_nWritePos <= m_nSize", "No mans land");
    return 0;
  }
  if (count < nWriteSize)
    log_line_once("RingBuffer::write() asked for %lld bytes. Only %lld bytes were available", bytes(nWriteSize),
                  bytes(count));
  if (count > 0) {
    const u8* src = static_cast<const u8*>(pSrc);
    u8* buf = reinterpret_cast<u8*>(m_pBuffer.get());
    // With 8 frames, a write position of 6 and a count of 5, 2 frames go to the end, 3 to the
    // start, and the position becomes 3.
    const i32 first = std::min(count, m_nSize - m_nWritePos);
    std::memcpy(buf + m_nWritePos * kFrameBytes, src, static_cast<size_t>(first) * kFrameBytes);
    const i32 rest = count - first;
    if (rest > 0) {
      std::memcpy(buf, src + first * kFrameBytes, static_cast<size_t>(rest) * kFrameBytes);
      m_nWritePos = rest;
    } else {
      m_nWritePos += first;
    }
    if (m_nWritePos == m_nSize) m_nWritePos = 0;
    std::lock_guard<std::mutex> lock(m_lock);
    m_nSizeAvailable -= count;
  }
  return count;
}

i32 RingBuffer::read(void* pDst, i32 nReadSize) {
  if (!(nReadSize >= 0)) {
    ring_assert_fail("nReadSize >= 0", "Invalid Read size.");
    return 0;
  }
  if (!(pDst != nullptr)) {
    ring_assert_fail("pDst != nullptr", "Invalid dst.");
    return 0;
  }
  i32 count;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!(m_nSizeAvailable <= m_nSize)) {
      ring_assert_fail("m_nSizeAvailable <= m_nSize", "Read too much.");
      return 0;
    }
    // With 8 frames, a read position of 6 and 5 dropped, reading resumes at (6 + 5) % 8 = 3.
    if (m_nDrop > 0) {
      // Frames dropped by a reset: skip them and free their space.
      m_nReadPos = (m_nReadPos + m_nDrop) % m_nSize;
      m_nSizeAvailable += m_nDrop;
      m_nDrop = 0;
    }
    count = std::min(m_nSize - m_nSizeAvailable, nReadSize);
  }
  if (!(m_nReadPos <= m_nSize)) {
    ring_assert_fail("m_nReadPos <= m_nSize", "No mans land");
    return 0;
  }
  if (count < nReadSize)
    log_line_once("RingBuffer::read() asked for %lld bytes. Only %lld bytes were available", bytes(nReadSize),
                  bytes(count));
  if (count > 0) {
    u8* dst = static_cast<u8*>(pDst);
    const u8* buf = reinterpret_cast<const u8*>(m_pBuffer.get());
    const i32 first = std::min(count, m_nSize - m_nReadPos);
    std::memcpy(dst, buf + m_nReadPos * kFrameBytes, static_cast<size_t>(first) * kFrameBytes);
    const i32 rest = count - first;
    if (rest > 0) {
      std::memcpy(dst + first * kFrameBytes, buf, static_cast<size_t>(rest) * kFrameBytes);
      m_nReadPos = rest;
    } else {
      m_nReadPos += first;
    }
    if (m_nReadPos == m_nSize) m_nReadPos = 0;
    // If 5 frames were readable, 3 were taken and a reset then set the drop to 5, the drop becomes
    // 2: just the frames still in the ring.
    std::lock_guard<std::mutex> lock(m_lock);
    m_nSizeAvailable += count;
    // A reset during the copy counted these frames among the dropped ones.
    m_nDrop = std::max(m_nDrop - count, 0);
  }
  return count;
}

void RingBuffer::reset() {
  std::lock_guard<std::mutex> lock(m_lock);
  // Assigned rather than added: the filled count still includes frames of an earlier reset, so two
  // resets in a row do not count them twice.
  m_nDrop = m_nSize - m_nSizeAvailable;
}

i32 RingBuffer::available_for_write() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nSizeAvailable;
}

i32 RingBuffer::available_for_read() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nSize - m_nSizeAvailable - m_nDrop;
}
