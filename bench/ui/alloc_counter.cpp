/*
 * Replaces the program's global operator new and delete with malloc and free, adding one to a
 * shared atomic counter per allocation request; callers read the counter before and after a
 * stretch of work and subtract.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> counted{0};
}  // namespace

long allocations_so_far() { return counted.load(std::memory_order_relaxed); }
void count_allocation() { counted.fetch_add(1, std::memory_order_relaxed); }

void* operator new(std::size_t n) {
  count_allocation();
  // A request for 0 bytes must still give a non-null pointer, which malloc(0) need not do.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  count_allocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
