// The page pool: fixed-size page elements for windows, panels and value
// tables, recycled through the context's free list; and the value tables.
#include "gui/nk_internal.h"

// Hands out zeroed, equally sized elements that hold a window, a panel or a value table, and takes
// them back. nk_create_page_element tries the context's free list first, then the pool or the
// context's own memory; freed elements go onto that list and not back to their page. Each window
// keeps a chain of value tables, newest first, which nk_add_value extends and nk_find_value
// searches. nk_free_window returns the window together with its popup and tables.
enum { NK_POOL_PAGE_BYTES = 528 + NK_POOL_DEFAULT_CAPACITY * 496 };

// Does no range check; nk_pool_alloc only passes an index below the pool's capacity.
static struct nk_page_element* nk_page_slot(struct nk_page* page, unsigned i) {
  char* first = (char*)page + offsetof(struct nk_page, win);
  return (struct nk_page_element*)(first + (size_t)i * sizeof(struct nk_page_element));
}

static struct nk_page_element* nk_pool_alloc(struct nk_pool* pool) {
  // A page is full at the pool's capacity (16, or what a fixed block holds).
  if (!pool->pages || pool->pages->size >= pool->capacity) {
    // A fixed pool cannot grow, so it returns null once its block is used up.
    if (pool->type == NK_BUFFER_FIXED || !pool->alloc.alloc) return 0;
    struct nk_page* page = (struct nk_page*)pool->alloc.alloc(pool->alloc.userdata, 0, NK_POOL_PAGE_BYTES);
    if (!page) return 0;
    // The new page goes to the front, the only place elements are taken from. With a capacity of
    // 16, the 17th request opens a second page.
    page->next = pool->pages;
    page->size = 0;
    pool->pages = page;
    pool->page_count++;
  }
  return nk_page_slot(pool->pages, pool->pages->size++);
}

struct nk_page_element* nk_create_page_element(struct nk_context* ctx) {
  if (!ctx) return 0;
  struct nk_page_element* elem;
  if (ctx->freelist) {
    elem = ctx->freelist;
    ctx->freelist = elem->next;
  } else if (ctx->use_pool) {
    elem = nk_pool_alloc(&ctx->pool);
  } else {
    elem = (struct nk_page_element*)nk_buffer_alloc(&ctx->memory, NK_BUFFER_BACK,
                                                    sizeof(struct nk_page_element), 8);
  }
  if (!elem) return 0;
  // Recycled elements still hold their old record. Clearing must wait until the free list has
  // moved on, as it also wipes elem->next.
  nk_zero(elem, sizeof(*elem));
  return elem;
}

// The caller must have unlinked the record already. Freeing an element twice in a row would link
// it to itself.
void nk_free_page_element(struct nk_context* ctx, struct nk_page_element* elem) {
  if (!ctx || !elem) return;
  elem->next = ctx->freelist;
  ctx->freelist = elem;
}

// Every record sits at the start of its element.
static struct nk_page_element* nk_element_of(void* record) { return (struct nk_page_element*)record; }

struct nk_window* nk_create_window(struct nk_context* ctx) {
  struct nk_page_element* elem = nk_create_page_element(ctx);
  if (!elem) return 0;
  elem->data.win.seq = ctx->seq;
  return &elem->data.win;
}

struct nk_panel* nk_create_panel(struct nk_context* ctx) {
  struct nk_page_element* elem = nk_create_page_element(ctx);
  if (!elem) return 0;
  return &elem->data.pan;
}
void nk_free_panel(struct nk_context* ctx, struct nk_panel* pan) {
  nk_free_page_element(ctx, nk_element_of(pan));
}

struct nk_table* nk_create_table(struct nk_context* ctx) {
  struct nk_page_element* elem = nk_create_page_element(ctx);
  if (!elem) return 0;
  return &elem->data.tbl;
}
void nk_free_table(struct nk_context* ctx, struct nk_table* tbl) {
  nk_free_page_element(ctx, nk_element_of(tbl));
}

static void nk_push_table(struct nk_window* win, struct nk_table* tbl) {
  if (win->tables) win->tables->prev = tbl;
  tbl->next = win->tables;
  tbl->prev = 0;
  tbl->size = 0;
  win->tables = tbl;
}

// Only unlinks; the table still has to be freed. Its next pointer is cleared, so a loop must read
// it beforehand.
void nk_remove_table(struct nk_window* win, struct nk_table* tbl) {
  if (win->tables == tbl) win->tables = tbl->next;
  if (tbl->next) tbl->next->prev = tbl->prev;
  if (tbl->prev) tbl->prev->next = tbl->next;
  tbl->next = 0;
  tbl->prev = 0;
}

// Does not look for an existing key, so callers should try nk_find_value first. The returned
// pointer stays usable until the table is freed.
nk_uint* nk_add_value(struct nk_context* ctx, struct nk_window* win, nk_hash key, nk_uint value) {
  if (!ctx || !win) return 0;
  if (!win->tables || win->tables->size >= NK_VALUE_PAGE_CAPACITY) {
    struct nk_table* tbl = nk_create_table(ctx);
    if (!tbl) return 0;
    nk_push_table(win, tbl);
  }
  struct nk_table* tbl = win->tables;
  tbl->seq = win->seq;
  tbl->keys[tbl->size] = key;
  tbl->values[tbl->size] = value;
  return &tbl->values[tbl->size++];
}

nk_uint* nk_find_value(struct nk_window* win, nk_hash key) {
  if (!win) return 0;
  for (struct nk_table* tbl = win->tables; tbl; tbl = tbl->next) {
    for (nk_uint i = 0; i < tbl->size && i < NK_VALUE_PAGE_CAPACITY; ++i) {
      if (tbl->keys[i] != key) continue;
      // A hit marks the table as used in the window's current sequence, just as adding a value
      // does.
      tbl->seq = win->seq;
      return &tbl->values[i];
    }
  }
  return 0;
}

void nk_free_window(struct nk_context* ctx, struct nk_window* win) {
  if (!ctx || !win) return;
  if (win->popup.win) {
    nk_free_window(ctx, win->popup.win);
    win->popup.win = 0;
  }
  // Clears only the window's own links; neighbours that still point to it are the caller's
  // concern.
  win->next = 0;
  win->prev = 0;
  struct nk_table* it = win->tables;
  while (it) {
    struct nk_table* n = it->next;
    nk_remove_table(win, it);
    nk_free_table(ctx, it);
    it = n;
  }
  // Comes last, since the loop above still reads and changes the window.
  nk_free_page_element(ctx, nk_element_of(win));
}
