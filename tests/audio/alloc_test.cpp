// The audio callback allocates nothing after its first block. The test
// program replaces the global allocation functions to count calls.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "audio/audio_output.h"
#include "audio/sas.h"
#include "audio_test_util.h"

namespace {
// Every operator new replaced here adds to one shared counter and takes its memory from malloc, so
// the matching deletes must use free. The test starts all voices, lets one block pass, then
// requires the counter to stand still over twenty more.
std::atomic<long> g_allocations{0};

void* counted_alloc(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so zero bytes become one.
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
// Failure is returned as null; counted_alloc would throw out of a noexcept function and end the
// program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST_F(SasTest, CallbackAllocatesNothingAfterTheFirstBlock) {
  static const std::vector<u8> loop =
      vag_join({vag_const_block(3, 0, 6), vag_const_block(-2, 0, 0), vag_const_block(1, 0, 3)});
  for (int v = 0; v < SCE_SAS_VOICES_MAX; ++v) {
    sas_set_adsr(v, 0, 0);
    sas_set_voice(v, loop.data(), static_cast<i32>(loop.size()), 1);
    sas_set_pitch(v, 1000 + 400u * static_cast<u32>(v));
    sas_key_on(v);
  }
  // With null getters the callback writes signed 16-bit stereo, so 4096 bytes are 1024 frames.
  audio_bind_device({nullptr, nullptr, nullptr});
  std::vector<u8> block(4096);
  audio_callback(nullptr, block.data(), 4096);
  const long before = g_allocations.load();
  for (int i = 0; i < 20; ++i) {
    // Ten blocks run before the key-off and ten after, so releasing a voice is covered too.
    if (i == 10) sas_key_off(3);
    audio_callback(nullptr, block.data(), 4096);
  }
  EXPECT_EQ(g_allocations.load(), before);
  // The mask drops bit 3, since voice 3 was keyed off and may have ended.
  EXPECT_EQ(sas_get_end_flags() & 0xFFFFFFF7u, 0u);  // the voices were playing
}

}  // namespace
