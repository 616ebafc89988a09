// The frame ring: writes, reads, wrap-around, full and short transfers with
// their log lines, the checks, and reset against a running reader.
#include "audio/ring_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<u32> frames(u32 first, int n) {
  std::vector<u32> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), first);
  return v;
}

TEST(RingBuffer, ShortReadDeliversWhatIsThereAndSaysSo) {
  LogCapture log;
  RingBuffer ring(16384);
  const std::vector<u32> in = frames(1, 300);
  EXPECT_EQ(ring.write(in.data(), 300), 300);
  std::vector<u32> out(1024, 0);
  EXPECT_EQ(ring.read(out.data(), 1024), 300);
  EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
  EXPECT_EQ(log.take(), Lines{"RingBuffer::read() asked for 4096 bytes. Only 1200 bytes were available"});
  EXPECT_EQ(ring.available_for_read(), 0);
  EXPECT_EQ(ring.available_for_write(), 16384);
}

TEST(RingBuffer, WrapsAroundAndEndsExactlyAtTheEnd) {
  LogCapture log;
  RingBuffer ring(8);
  std::vector<u32> out(8);
  // 5 in, 5 out, then 6 in: 3 at the end of the buffer, 3 at its start.
  ASSERT_EQ(ring.write(frames(100, 5).data(), 5), 5);
  ASSERT_EQ(ring.read(out.data(), 5), 5);
  ASSERT_EQ(ring.write(frames(200, 6).data(), 6), 6);
  ASSERT_EQ(ring.read(out.data(), 6), 6);
  EXPECT_EQ(std::vector<u32>(out.begin(), out.begin() + 6), frames(200, 6));
  // 5 from position 3 end exactly at the end; the next write starts at 0.
  ASSERT_EQ(ring.write(frames(300, 5).data(), 5), 5);  // positions 3..7
  ASSERT_EQ(ring.read(out.data(), 5), 5);
  EXPECT_EQ(std::vector<u32>(out.begin(), out.begin() + 5), frames(300, 5));
  ASSERT_EQ(ring.write(frames(400, 8).data(), 8), 8);  // 0..7, full
  ASSERT_EQ(ring.read(out.data(), 8), 8);
  EXPECT_EQ(out, frames(400, 8));
  EXPECT_TRUE(log.take().empty());
}

TEST(RingBuffer, FullRingTakesNothingUntilARead) {
  LogCapture log;
  RingBuffer ring(16384);
  const std::vector<u32> in = frames(0, 16384);
  EXPECT_EQ(ring.write(in.data(), 16384), 16384);
  EXPECT_EQ(ring.available_for_read(), 16384);
  EXPECT_EQ(ring.write(in.data(), 1), 0);
  EXPECT_EQ(log.take(), Lines{"RingBuffer::write() asked for 4 bytes. Only 0 bytes were available"});
  std::vector<u32> out(10);
  EXPECT_EQ(ring.read(out.data(), 10), 10);
  EXPECT_EQ(ring.write(in.data(), 20), 10);
  EXPECT_EQ(log.take(), Lines{"RingBuffer::write() asked for 80 bytes. Only 40 bytes were available"});
}

// A count of more frames than 32 bits of bytes hold: the ring takes and
// gives what it can, and the short-transfer lines give the byte counts in
// full.
TEST(RingBuffer, HugeCountsAreSaidInFullBytes) {
  struct row {
    i32 frames;
    const char* bytes;
  } rows[] = {
      {536870911, "2147483644"},
      {536870912, "2147483648"},
      {1 << 30, "4294967296"},
      {std::numeric_limits<i32>::max(), "8589934588"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.frames);
    LogCapture log;
    RingBuffer ring(16);
    const std::vector<u32> in = frames(1, 16);
    EXPECT_EQ(ring.write(in.data(), r.frames), 16);
    std::vector<u32> out(16, 0);
    EXPECT_EQ(ring.read(out.data(), r.frames), 16);
    EXPECT_EQ(out, in);
    EXPECT_EQ(log.take(), (Lines{std::string("RingBuffer::write() asked for ") + r.bytes +
                                     " bytes. Only 64 bytes were available",
                                 std::string("RingBuffer::read() asked for ") + r.bytes +
                                     " bytes. Only 64 bytes were available"}));
  }
}

TEST(RingBuffer, ChecksPrintAndLeaveTheRingAlone) {
  struct Case {
    const char* name;
    bool write;
    bool null;
    i32 n;
    Lines lines;
  };
  const Case cases[] = {
      {"negative_write", true, false, -1, {"[RING_ASSERT]: nWriteSize >= 0", "Invalid Write size.", ""}},
      {"null_source", true, true, 4, {"[RING_ASSERT]: pSrc != nullptr", "", ""}},
      {"negative_read", false, false, -1, {"[RING_ASSERT]: nReadSize >= 0", "Invalid Read size.", ""}},
      {"null_destination", false, true, 4, {"[RING_ASSERT]: pDst != nullptr", "Invalid dst.", ""}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    RingBuffer ring(64);
    ASSERT_EQ(ring.write(frames(7, 10).data(), 10), 10);
    std::vector<u32> buf(16);
    void* p = c.null ? nullptr : buf.data();
    const i32 got = c.write ? ring.write(p, c.n) : ring.read(p, c.n);
    EXPECT_EQ(got, 0) << c.name;
    EXPECT_EQ(log.take(), c.lines) << c.name;
    EXPECT_EQ(ring.available_for_read(), 10) << c.name;
    ASSERT_EQ(ring.read(buf.data(), 10), 10);
    EXPECT_EQ(std::vector<u32>(buf.begin(), buf.begin() + 10), frames(7, 10)) << c.name;
  }
}

TEST(RingBuffer, ResetDropsWhatWasReadable) {
  LogCapture log;
  RingBuffer ring(64);
  ASSERT_EQ(ring.write(frames(1, 40).data(), 40), 40);
  ring.reset();
  EXPECT_EQ(ring.available_for_read(), 0);
  ASSERT_EQ(ring.write(frames(500, 10).data(), 10), 10);
  std::vector<u32> out(64);
  EXPECT_EQ(ring.read(out.data(), 64), 10);
  EXPECT_EQ(std::vector<u32>(out.begin(), out.begin() + 10), frames(500, 10));
  // The dropped frames' space is free again once the reader skipped them.
  EXPECT_EQ(ring.available_for_write(), 64);
  EXPECT_EQ(ring.write(frames(0, 64).data(), 64), 64);
}

// ---- threads (also run under ThreadSanitizer) ----

// Frame value: epoch in the top 8 bits, sequence number in the low 24.
constexpr u32 frame_of(u32 epoch, u32 seq) { return (epoch << 24) | (seq & 0xFFFFFF); }

// The writer starts a new "sound" (reset, new epoch, sequence from 0) now
// and then while the reader drains in blocks. The reader must see each
// epoch in order from its frame 0 with no gap or repeat, until a later
// reset cuts it; the counts must come out whole.
TEST(TsanRingBuffer, WriterResetsWhileReaderReads) {
  LogCapture log(false);
  RingBuffer ring(4096);
  constexpr u32 kEpochs = 250;
  constexpr u32 kFramesPerEpoch = 6000;
  constexpr u32 kLast = frame_of(kEpochs - 1, kFramesPerEpoch - 1);

  std::thread writer([&] {
    std::mt19937 rng(1);
    std::vector<u32> buf(700);
    for (u32 e = 0; e < kEpochs; ++e) {
      if (e > 0) ring.reset();
      u32 seq = 0;
      while (seq < kFramesPerEpoch) {
        const u32 n = std::min<u32>(1 + rng() % 700, kFramesPerEpoch - seq);
        for (u32 i = 0; i < n; ++i) buf[i] = frame_of(e, seq + i);
        u32 put = 0;
        while (put < n) {
          const i32 w = ring.write(buf.data() + put, static_cast<i32>(n - put));
          put += static_cast<u32>(w);
          if (w == 0) std::this_thread::yield();
        }
        seq += n;
      }
    }
  });

  std::mt19937 rng(2);
  std::vector<u32> buf(1024);
  i64 last_epoch = -1;
  u32 last_seq = 0;
  bool saw_last = false;
  u64 frames_read = 0;
  std::string failure;
  while (!saw_last && failure.empty()) {
    const i32 n = ring.read(buf.data(), static_cast<i32>(1 + rng() % 1024));
    for (i32 i = 0; i < n && failure.empty(); ++i) {
      const u32 e = buf[static_cast<size_t>(i)] >> 24;
      const u32 s = buf[static_cast<size_t>(i)] & 0xFFFFFF;
      if (static_cast<i64>(e) < last_epoch)
        failure = "old epoch after a newer one";
      else if (static_cast<i64>(e) > last_epoch && s != 0)
        failure = "epoch " + std::to_string(e) + " starts at " + std::to_string(s);
      else if (static_cast<i64>(e) == last_epoch && s != last_seq + 1)
        failure = "gap or repeat in epoch " + std::to_string(e);
      last_epoch = e;
      last_seq = s;
      ++frames_read;
      if (buf[static_cast<size_t>(i)] == kLast) saw_last = true;
    }
    if (n == 0) std::this_thread::yield();
  }
  writer.join();
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(saw_last);
  // Whole counts: nothing left, all space free.
  EXPECT_EQ(ring.available_for_read(), 0);
  std::vector<u32> rest(16);
  EXPECT_EQ(ring.read(rest.data(), 16), 0);
  EXPECT_EQ(ring.available_for_write(), 4096);
  EXPECT_GE(frames_read, static_cast<u64>(kFramesPerEpoch));
}

// A third thread resets at random moments: frames still arrive in order
// (with gaps where a reset dropped them) and the counts stay whole.
TEST(TsanRingBuffer, ResetFromAnyThreadKeepsCountsWhole) {
  LogCapture log(false);
  RingBuffer ring(2048);
  constexpr u32 kTotal = 3000000;
  std::atomic<bool> writing{true};

  std::thread writer([&] {
    std::vector<u32> buf(512);
    u32 seq = 1;
    while (seq <= kTotal) {
      const u32 n = std::min<u32>(1 + seq % 509, kTotal + 1 - seq);
      for (u32 i = 0; i < n; ++i) buf[i] = seq + i;
      const i32 w = ring.write(buf.data(), static_cast<i32>(n));
      seq += static_cast<u32>(w);
      if (w == 0) std::this_thread::yield();
    }
    writing.store(false);
  });
  std::thread resetter([&] {
    std::mt19937 rng(3);
    while (writing.load()) {
      ring.reset();
      for (u32 spin = rng() % 20000; spin > 0; --spin) std::atomic_signal_fence(std::memory_order_seq_cst);
      std::this_thread::yield();
    }
  });

  std::vector<u32> buf(1024);
  u32 last = 0;
  bool ordered = true;
  while (writing.load() || ring.available_for_read() > 0) {
    const i32 n = ring.read(buf.data(), 1 + static_cast<i32>(last % 1024));
    for (i32 i = 0; i < n; ++i) {
      if (buf[static_cast<size_t>(i)] <= last) ordered = false;
      last = buf[static_cast<size_t>(i)];
    }
    if (n == 0) std::this_thread::yield();
  }
  writer.join();
  resetter.join();
  EXPECT_TRUE(ordered);
  std::vector<u32> rest(16);
  EXPECT_EQ(ring.read(rest.data(), 16), 0);
  EXPECT_EQ(ring.available_for_read(), 0);
  EXPECT_EQ(ring.available_for_write(), 2048);
}

}  // namespace
