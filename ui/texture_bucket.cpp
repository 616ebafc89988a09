// Texture sets and the active-set stack.
#include "ui/texture_bucket.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "klvr/log.h"

namespace {

std::vector<texture_bucket> g_list;  // sorted by name
// Holds set ids rather than pointers, because inserting or erasing a set moves others within
// g_list. Id 0 stands for no set.
std::deque<i32> g_stack;             // back: the active set
// Keeps counting through bucket_reset, so an id is not reused.
i32 g_last_id = 0;

// Gives the first set whose name is not below `name`, which is also the insertion point. Among
// sets of equal name this is the one created last, so that one is found and freed first.
std::vector<texture_bucket>::iterator lower(const std::string& name) {
  return std::lower_bound(g_list.begin(), g_list.end(), name,
                          [](const texture_bucket& b, const std::string& n) { return b.name < n; });
}

// The pointer is good only until the next bucket_create or bucket_free, which may move the sets.
texture_bucket* find(const std::string& name) {
  auto it = lower(name);
  if (it == g_list.end() || it->name != name) {
    log_warning_once("No texture set \"%s\"", name.c_str());
    return nullptr;
  }
  return &*it;
}

bool entry_ok(const texture_bucket& b, int index) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. Entry 0 is refused as well.
  if (index > 0 && static_cast<size_t>(index) < b.textures.size()) return true;
  log_warning_once("Texture set \"%s\" has no entry %d", b.name.c_str(), index);
  return false;
}

texture_params set_params(const texture_bucket& b, int width, int height, int format) {
  return {width, height, format, b.min_filter, b.mag_filter, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
}

// The only place that adds entries after creation; it grows both vectors together so that live[i]
// keeps describing textures[i].
int append(texture_bucket& b, const ui_texture& tex, bool owned) {
  b.textures.push_back(tex);
  b.live.push_back(owned);
  return static_cast<int>(b.textures.size() - 1);
}

}  // namespace

void bucket_create(const std::string& name, texture_filters filters) {
  texture_bucket b;
  b.name = name;
  b.id = ++g_last_id;
  b.min_filter = filters.min;
  b.mag_filter = filters.mag;
  b.live.reserve(64);
  // Entry 0 takes a place in both vectors, so the first appended entry gets index 1 and 0 can mean
  // failure.
  b.live.push_back(false);
  b.textures.push_back(ui_texture{});
  g_list.insert(lower(name), std::move(b));
}

void bucket_create_default(const std::string& name) { bucket_create(name, {GL_LINEAR, GL_NEAREST}); }

int bucket_load(const std::string& name, const std::string& path) {
  texture_bucket* b = find(name);
  if (!b) return 0;
  // The size is left 0 because the cache finds it from the file. The set's filters take effect
  // only if this is the first load of the path; an already cached texture keeps its own.
  const texture_params params = set_params(*b, 0, 0, texture_rgba);
  ui_texture tex{};
  ui_load_texture(tex, path.c_str(), &params);
  return append(*b, tex, false);
}

int bucket_add_slot(const std::string& name) {
  texture_bucket* b = find(name);
  // Marked as owned before any GL texture exists; until the first upload the id is 0 and deleting
  // it does nothing.
  return b ? append(*b, ui_texture{}, true) : 0;
}

void bucket_upload(const std::string& name, int index, const void* pixels, int width, int height,
                   int format) {
  texture_bucket* b = find(name);
  if (!b || !entry_ok(*b, index)) return;
  if (!b->live[static_cast<size_t>(index)]) {
    // Entries from the texture cache share its GL texture; writing into
    // them would change every other user's picture.
    log_warning_once("Texture set \"%s\" entry %d is not an upload slot", name.c_str(), index);
    return;
  }
  ui_texture& tex = b->textures[static_cast<size_t>(index)];
  ui_upload_texture(tex, pixels, set_params(*b, width, height, format));
  // The upload does not touch the record's size, so it is set here.
  tex.tex_w = static_cast<f32>(width);
  tex.tex_h = static_cast<f32>(height);
}

void bucket_free(const std::string& name) {
  auto it = lower(name);
  if (it == g_list.end() || it->name != name) {
    log_warning_once("No texture set \"%s\"", name.c_str());
    return;
  }
  for (size_t i = 1; i < it->textures.size(); ++i) {
    // Cache entries are skipped: their GL texture may be in use elsewhere and is the cache's to
    // delete.
    if (!it->live[i]) continue;
    ui_delete_texture(it->textures[i]);
    it->live[i] = false;
  }
  // The stack is not touched. If this set is still pushed, its id matches nothing, and bucket_top
  // gives null until the caller pops it.
  g_list.erase(it);
}

void bucket_push(const std::string& name) {
  texture_bucket* b = find(name);
  g_stack.push_back(b ? b->id : 0);
}

void bucket_pop() {
  if (g_stack.empty()) {
    log_warning_once("Texture set stack is empty");
    return;
  }
  g_stack.pop_back();
}

texture_bucket* bucket_top() {
  if (g_stack.empty()) {
    log_warning_once("Texture set stack is empty");
    return nullptr;
  }
  const i32 id = g_stack.back();
  if (id == 0) return nullptr;  // pushed under a name that named no set (logged then)
  for (texture_bucket& b : g_list)
    if (b.id == id) return &b;
  return nullptr;  // freed while active
}

const ui_texture* bucket_texture(int index) {
  texture_bucket* b = bucket_top();
  // Index 0 is a normal request for no texture, so it returns before entry_ok would log it.
  if (!b || index == 0) return nullptr;
  if (!entry_ok(*b, index)) return nullptr;
  return &b->textures[static_cast<size_t>(index)];
}

const std::vector<texture_bucket>& bucket_list() { return g_list; }
size_t bucket_stack_depth() { return g_stack.size(); }

// Owned GL textures are not deleted here; bucket_free does that while the context still exists.
void bucket_reset() {
  g_list.clear();
  g_stack.clear();
}
