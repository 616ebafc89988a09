// The allocator record, nk_buffer (front and back allocation, markers,
// geometric growth) and the overlap-safe copy.
#include "gui/nk_internal.h"

#include <stdlib.h>

void* nk_malloc(union nk_handle unused, void* old, nk_size size) {
  (void)unused;
  (void)old;
  return malloc((size_t)size);
}

void nk_mfree(union nk_handle unused, void* ptr) {
  (void)unused;
  free(ptr);
}

void nk_memcopy(void* dst, const void* src, nk_size n) {
  if (!dst || !src || !n) return;
  memmove(dst, src, (size_t)n);
}

void nk_buffer_init_default(struct nk_buffer* b) {
  struct nk_allocator a;
  a.userdata.bits = 0;
  a.alloc = nk_malloc;
  a.free = nk_mfree;
  nk_buffer_init(b, &a, 4096);
}

void nk_buffer_init(struct nk_buffer* b, const struct nk_allocator* a, nk_size initial_size) {
  if (!b || !a || !initial_size) return;
  nk_zero(b, sizeof(*b));
  b->type = NK_BUFFER_DYNAMIC;
  b->pool = *a;
  b->grow_factor = 2.0f;
  b->memory.ptr = a->alloc ? a->alloc(a->userdata, 0, initial_size) : 0;
  // Without a block nothing is ever handed out (see nk_buffer_alloc).
  b->memory.size = b->memory.ptr ? initial_size : 0;
  b->size = b->memory.size;
}

void nk_buffer_init_fixed(struct nk_buffer* b, void* memory, nk_size size) {
  if (!b || !memory || !size) return;
  nk_zero(b, sizeof(*b));
  b->type = NK_BUFFER_FIXED;
  b->memory.ptr = memory;
  b->memory.size = size;
  b->size = size;
}

void nk_buffer_info(struct nk_memory_status* s, const struct nk_buffer* b) {
  if (!s || !b) return;
  s->memory = b->memory.ptr;
  s->size = b->memory.size;
  s->allocated = b->allocated;
  s->needed = b->needed;
  s->calls = b->calls;
}

static nk_uint nk_round_up_pow2(nk_uint v) {
  v--;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  v++;
  return v;
}

// Where a request of size bytes would start, and its alignment padding;
// returns 0 when it does not fit the free space [allocated, size). The
// alignment is of the address, or with from_start of the offset from the
// block's start. A back request that would end exactly at the front is
// full, so that the buffer grows for it; in a block that has just grown
// for the request it only must not overlap the front.
static int nk_buffer_place(const struct nk_buffer* b, enum nk_buffer_allocation_type type, nk_size size,
                           nk_size align, int from_start, int grown, nk_size* start, nk_size* padding) {
  uintptr_t base = from_start ? 0 : (uintptr_t)b->memory.ptr;
  if (type == NK_BUFFER_FRONT) {
    // Worked out without sums that a caller's size or align could overflow.
    uintptr_t unaligned = base + b->allocated;
    uintptr_t rest = align ? unaligned % align : 0;
    *padding = rest ? align - rest : 0;
    *start = b->allocated + *padding;
    const nk_size free_bytes = b->size - b->allocated;
    return *padding <= free_bytes && size <= free_bytes - *padding;
  }
  if (size > b->size) return 0;
  uintptr_t unaligned = base + b->size - size;
  uintptr_t aligned = align ? unaligned / align * align : unaligned;
  *padding = unaligned - aligned;
  if (aligned < base) return 0;
  *start = aligned - base;
  return grown ? *start >= b->allocated : *start > b->allocated;
}

static nk_size nk_gcd(nk_size a, nk_size b) {
  while (b) {
    nk_size t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// A multiple of the back records' alignments too large to keep: the
// buffer then refuses to grow while they are there.
static const nk_size nk_align_unkept = (nk_size)-1;

// The least common multiple of two alignments (0 and 1: none), or
// nk_align_unkept past the 32-bit range.
static nk_size nk_align_lcm(nk_size a, nk_size b) {
  if (a == nk_align_unkept || b == nk_align_unkept) return nk_align_unkept;
  if (a <= 1) return b > 1 ? b : 1;
  if (b <= 1) return a;
  const nk_size g = nk_gcd(a, b);
  const nk_size limit = 0x80000000u;
  if (a / g > limit / b) return nk_align_unkept;
  return a / g * b;
}

static int nk_buffer_grow(struct nk_buffer* b, nk_size size, nk_size align) {
  if (b->type != NK_BUFFER_DYNAMIC || !b->pool.alloc || !b->pool.free) return 0;
  nk_size old_capacity = b->memory.size;
  float grown = (float)old_capacity * b->grow_factor;
  nk_size capacity = grown > 0.0f && grown < 4294967296.0f ? (nk_size)grown : 0;
  // The least capacity is worked out in 32 bits: a request (or an
  // alignment) beyond that could never be met, and growing for it would
  // only waste the block.
  const nk_size limit = 0x80000000u;
  if (size > limit || align > limit || b->allocated > limit - size) return 0;
  nk_size at_least = nk_round_up_pow2((nk_uint)(b->allocated + size));
  if (at_least > capacity) capacity = at_least;
  if (capacity <= old_capacity) return 0;
  // The back part keeps its distance from the end, so its records keep
  // their alignment only when the new block's end lies as the old one's
  // did modulo every alignment they were made with. The allocator's block
  // may lie anywhere (malloc aligns to 16 only), so the block is taken
  // that much larger and its end placed within it.
  const nk_size back_len = old_capacity - b->size;
  const nk_size unit = back_len ? nk_align_lcm(b->back_align, 1) : 1;
  if (unit == nk_align_unkept) return 0;
  const nk_size slack = unit - 1;
  if (capacity > (nk_size)-1 - slack) return 0;
  void* old = b->memory.ptr;
  void* block = b->pool.alloc(b->pool.userdata, old, capacity + slack);
  if (!block) return 0;
  if (unit > 1) {
    const nk_size want = (nk_size)(((uintptr_t)old + old_capacity) % unit);
    const nk_size have = (nk_size)(((uintptr_t)block + capacity) % unit);
    capacity += (want + unit - have) % unit;
  }
  if (block != old) {
    nk_memcopy(block, old, old_capacity);
    b->pool.free(b->pool.userdata, old);
  }
  if (back_len) {
    nk_memcopy((char*)block + capacity - back_len, (char*)block + b->size, back_len);
    b->size = capacity - back_len;
  } else {
    b->size = capacity;
  }
  b->memory.ptr = block;
  b->memory.size = capacity;
  return 1;
}

static void* nk_buffer_take(struct nk_buffer* b, enum nk_buffer_allocation_type type, nk_size size,
                            nk_size align, int from_start) {
  if (!b || !size) return 0;
  b->needed += size;
  if (!b->memory.ptr) return 0;  // a failed set-up never hands anything out

  nk_size start = 0, padding = 0;
  if (!nk_buffer_place(b, type, size, align, from_start, 0, &start, &padding)) {
    if (!nk_buffer_grow(b, size, align)) return 0;
    // The start and padding again, in the new block. A back part plus a
    // request larger than the growth: fail, never overlap.
    if (!nk_buffer_place(b, type, size, align, from_start, 1, &start, &padding)) return 0;
  }
  if (type == NK_BUFFER_FRONT) {
    b->allocated += size + padding;
  } else {
    b->size -= size + padding;
    if (!from_start) b->back_align = nk_align_lcm(b->back_align, align);
  }
  b->needed += padding;
  b->calls += 1;
  return (char*)b->memory.ptr + start;
}

void* nk_buffer_alloc(struct nk_buffer* b, enum nk_buffer_allocation_type type, nk_size size, nk_size align) {
  return nk_buffer_take(b, type, size, align, 0);
}

void* nk_buffer_alloc_at_offset(struct nk_buffer* b, enum nk_buffer_allocation_type type, nk_size size,
                                nk_size align) {
  return nk_buffer_take(b, type, size, align, 1);
}

void nk_buffer_push(struct nk_buffer* b, enum nk_buffer_allocation_type type, const void* memory,
                    nk_size size, nk_size align) {
  // Nothing to copy from: nothing is allocated either.
  if (!memory) return;
  // Bytes of this buffer's own block are read where the growth put them.
  const struct nk_buffer_spot spot = nk_buffer_spot_of(b, memory);
  void* mem = nk_buffer_alloc(b, type, size, align);
  if (!mem) return;
  nk_memcopy(mem, nk_buffer_spot_find(b, spot), size);
}

struct nk_buffer_spot nk_buffer_spot_of(const struct nk_buffer* b, const void* p) {
  struct nk_buffer_spot spot;
  spot.ptr = p;
  spot.offset = 0;
  spot.part = 0;
  if (!b || !b->memory.ptr || !p) return spot;
  const uintptr_t at = (uintptr_t)p, base = (uintptr_t)b->memory.ptr;
  if (at < base || at - base >= b->memory.size) return spot;
  if (at - base < b->size) {
    spot.part = 1;
    spot.offset = (nk_size)(at - base);
  } else {
    spot.part = 2;
    spot.offset = (nk_size)(base + b->memory.size - at);
  }
  return spot;
}

const void* nk_buffer_spot_find(const struct nk_buffer* b, struct nk_buffer_spot spot) {
  if (!spot.part || !b || !b->memory.ptr) return spot.ptr;
  const char* base = (const char*)b->memory.ptr;
  return spot.part == 1 ? base + spot.offset : base + b->memory.size - spot.offset;
}

int nk_buffer_holds(const struct nk_buffer* b, const void* p, nk_size n) {
  if (!b || !b->memory.ptr || !p || !n) return 0;
  const uintptr_t at = (uintptr_t)p, base = (uintptr_t)b->memory.ptr;
  if (at >= base) return at - base < b->memory.size;
  return base - at < n;
}

void* nk_buffer_scratch(const struct nk_buffer* b, const void* p, nk_size n) {
  if (!b || !p || !n) return 0;
  const int pooled = b->type == NK_BUFFER_DYNAMIC && b->pool.alloc && b->pool.free;
  void* copy = pooled ? b->pool.alloc(b->pool.userdata, 0, n) : malloc((size_t)n);
  if (copy) memcpy(copy, p, (size_t)n);
  return copy;
}

void nk_buffer_scratch_free(const struct nk_buffer* b, void* scratch) {
  if (!scratch) return;
  if (b && b->type == NK_BUFFER_DYNAMIC && b->pool.alloc && b->pool.free)
    b->pool.free(b->pool.userdata, scratch);
  else
    free(scratch);
}

void nk_buffer_mark(struct nk_buffer* b, enum nk_buffer_allocation_type type) {
  if (!b || (type != NK_BUFFER_FRONT && type != NK_BUFFER_BACK)) return;
  b->marker[type].active = 1;
  b->marker[type].offset = type == NK_BUFFER_BACK ? b->size : b->allocated;
}

void nk_buffer_reset(struct nk_buffer* b, enum nk_buffer_allocation_type type) {
  if (!b) return;
  if (type == NK_BUFFER_BACK) {
    nk_size target = b->marker[1].active ? b->marker[1].offset : b->memory.size;
    b->needed -= target - b->size;
    b->size = target;
    if (b->size == b->memory.size) b->back_align = 0;
    b->marker[1].active = 0;
  } else if (type == NK_BUFFER_FRONT) {
    nk_size target = b->marker[0].active ? b->marker[0].offset : 0;
    b->needed -= b->allocated - target;
    b->allocated = target;
    b->marker[0].active = 0;
  }
}

void nk_buffer_clear(struct nk_buffer* b) {
  if (!b) return;
  b->allocated = 0;
  b->size = b->memory.size;
  b->back_align = 0;
  b->calls = 0;
  b->needed = 0;
}

void nk_buffer_free(struct nk_buffer* b) {
  if (!b || !b->memory.ptr) return;
  if (b->type == NK_BUFFER_FIXED) return;
  if (!b->pool.free) return;
  b->pool.free(b->pool.userdata, b->memory.ptr);
}

void* nk_buffer_memory(struct nk_buffer* b) { return b ? b->memory.ptr : 0; }
const void* nk_buffer_memory_const(const struct nk_buffer* b) { return b ? b->memory.ptr : 0; }
nk_size nk_buffer_total(const struct nk_buffer* b) { return b ? b->memory.size : 0; }
