// The context: set-up on an allocator, a fixed block or two caller buffers,
// release, and the end-of-frame reset that frees what a frame left unused.
#include "gui/nk_internal.h"

enum { NK_POOL_PAGE_HEAD = 528, NK_POOL_ELEMENT = 512 };

static void nk_setup(struct nk_context* ctx, const struct nk_user_font* font) {
  nk_zero(ctx, sizeof(*ctx));
  nk_style_default(ctx);
  ctx->seq = 1;
  if (font) ctx->style.font = font;
  nk_draw_list_init(&ctx->draw_list);
}

static void nk_pool_init_dynamic(struct nk_pool* pool, const struct nk_allocator* alloc) {
  nk_zero(pool, sizeof(*pool));
  pool->alloc = *alloc;
  pool->type = NK_BUFFER_DYNAMIC;
  pool->capacity = NK_POOL_DEFAULT_CAPACITY;
}

int nk_init(struct nk_context* ctx, const struct nk_allocator* alloc, const struct nk_user_font* font) {
  if (!ctx || !alloc) return 0;
  nk_setup(ctx, font);
  nk_buffer_init(&ctx->memory, alloc, 4096);
  // A context without command memory could never draw: report it.
  if (!ctx->memory.memory.ptr) {
    nk_zero(ctx, sizeof(*ctx));
    return 0;
  }
  nk_pool_init_dynamic(&ctx->pool, alloc);
  ctx->use_pool = 1;
  return 1;
}

int nk_init_default(struct nk_context* ctx, const struct nk_user_font* font) {
  struct nk_allocator alloc;
  alloc.userdata.bits = 0;
  alloc.alloc = nk_malloc;
  alloc.free = nk_mfree;
  return nk_init(ctx, &alloc, font);
}

// Records lie at multiples of 8 from the command memory's start and are
// read and written as structures: a fixed command memory starts at its
// block's first 8-byte boundary, so that those offsets are aligned
// addresses too. The few bytes before it go unused.
static nk_size nk_bytes_to_boundary(const void* p) { return (nk_size)((8 - (uintptr_t)p % 8) % 8); }

static void nk_command_memory_on_boundary(struct nk_buffer* b) {
  if (b->type != NK_BUFFER_FIXED || !b->memory.ptr || b->allocated || b->size != b->memory.size) return;
  const nk_size skip = nk_bytes_to_boundary(b->memory.ptr);
  if (!skip) return;
  if (b->memory.size <= skip) {
    nk_zero(b, sizeof(*b));  // no room: nothing is ever handed out
    return;
  }
  nk_buffer_init_fixed(b, (char*)b->memory.ptr + skip, b->memory.size - skip);
}

int nk_init_fixed(struct nk_context* ctx, void* memory, nk_size size, const struct nk_user_font* font) {
  if (!ctx || !memory) return 0;
  nk_setup(ctx, font);
  if (size) nk_buffer_init_fixed(&ctx->memory, memory, size);
  nk_command_memory_on_boundary(&ctx->memory);
  ctx->use_pool = 0;
  return 1;
}

int nk_init_custom(struct nk_context* ctx, struct nk_buffer* cmds, struct nk_buffer* pool,
                   const struct nk_user_font* font) {
  if (!ctx || !cmds || !pool) return 0;
  nk_setup(ctx, font);
  ctx->memory = *cmds;
  nk_command_memory_on_boundary(&ctx->memory);
  if (pool->type == NK_BUFFER_DYNAMIC) {
    nk_pool_init_dynamic(&ctx->pool, &pool->pool);
  } else if (pool->memory.ptr) {
    // The page is a structure of pointers: it starts at the block's first
    // 8-byte boundary, and the bytes before it go unused.
    const nk_size skip = nk_bytes_to_boundary(pool->memory.ptr);
    const nk_size size = pool->memory.size > skip ? pool->memory.size - skip : 0;
    if (size >= NK_POOL_PAGE_HEAD) {
      struct nk_pool* p = &ctx->pool;
      nk_zero(p, sizeof(*p));
      p->alloc = pool->pool;
      p->type = NK_BUFFER_FIXED;
      p->capacity = (unsigned)NK_MIN((size - NK_POOL_PAGE_HEAD) / NK_POOL_ELEMENT, (nk_size)UINT_MAX);
      p->pages = (struct nk_page*)((char*)pool->memory.ptr + skip);
      p->pages->size = 0;
      p->pages->next = 0;
      p->page_count = 1;
      p->size = size;
    }
  }
  ctx->use_pool = 1;
  return 1;
}

void nk_free(struct nk_context* ctx) {
  if (!ctx) return;
  nk_buffer_free(&ctx->memory);
  if (ctx->use_pool && ctx->pool.type == NK_BUFFER_DYNAMIC && ctx->pool.alloc.free) {
    struct nk_page* page = ctx->pool.pages;
    while (page) {
      struct nk_page* next = page->next;
      ctx->pool.alloc.free(ctx->pool.alloc.userdata, page);
      page = next;
    }
    ctx->pool.pages = 0;
    ctx->pool.page_count = 0;
  }
  nk_zero(&ctx->input, sizeof(ctx->input));
  nk_zero(&ctx->style, sizeof(ctx->style));
  nk_zero(&ctx->memory, sizeof(ctx->memory));
  ctx->seq = 0;
  ctx->build = 0;
  ctx->begin = 0;
  ctx->end = 0;
  ctx->active = 0;
  ctx->current = 0;
  ctx->freelist = 0;
  ctx->count = 0;
}

void nk_clear(struct nk_context* ctx) {
  if (!ctx) return;
  if (ctx->use_pool)
    nk_buffer_clear(&ctx->memory);
  else
    nk_buffer_reset(&ctx->memory, NK_BUFFER_FRONT);

  ctx->build = 0;
  ctx->memory.calls = 0;
  ctx->last_widget_state = 0;
  ctx->style.cursor_active = ctx->style.cursors[NK_CURSOR_ARROW];
  nk_zero(&ctx->overlay, sizeof(ctx->overlay));
  nk_draw_list_clear(&ctx->draw_list);

  struct nk_window* iter = ctx->begin;
  while (iter) {
    struct nk_window* next = iter->next;
    // A minimized window begun this frame keeps everything.
    if ((iter->flags & NK_WINDOW_MINIMIZED) && !(iter->flags & NK_WINDOW_CLOSED) && iter->seq == ctx->seq) {
      iter = next;
      continue;
    }
    // A hidden or closed window gives the focus to the one behind it. The
    // list itself is only changed by removal below, so its end stays the
    // last window.
    if ((iter->flags & (NK_WINDOW_HIDDEN | NK_WINDOW_CLOSED)) && iter == ctx->active) {
      ctx->active = iter->prev;
      if (ctx->active) ctx->active->flags &= ~(nk_flags)NK_WINDOW_ROM;
    }
    if (iter->popup.win && iter->popup.win->seq != ctx->seq) {
      nk_free_window(ctx, iter->popup.win);
      iter->popup.win = 0;
    }
    struct nk_table* t = iter->tables;
    while (t) {
      struct nk_table* tn = t->next;
      if (t->seq != ctx->seq) {
        nk_remove_table(iter, t);
        nk_zero(t, sizeof(*t));
        nk_free_table(ctx, t);
      }
      t = tn;
    }
    if (iter->seq != ctx->seq || (iter->flags & NK_WINDOW_CLOSED)) {
      nk_remove_window(ctx, iter);
      nk_free_window(ctx, iter);
    }
    iter = next;
  }
  ctx->seq++;
}
