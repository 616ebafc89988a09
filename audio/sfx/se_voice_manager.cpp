// The sound-effect voice manager.
#include "audio/sfx/se_voice_manager.h"

#include <algorithm>

#include "audio/sas.h"

// Hands out the synthesizer's voices to sounds of loaded banks and keeps track of which bank each
// voice plays. A start goes through alloc_voice, assign_voice and start_voice in that order: pick,
// tie to the bank, then play. The tie raises the bank's reference count, and release_voice lowers
// it, either when update sees that the sound has ended or when the voice is taken for another
// sound. Calls that start, stop or change the synthesizer or read its end flags are made under a
// counting semaphore, held while a semaphore_hold lives.
SEVoiceManager g_se_voices;

namespace {

bool voice_ok(i32 voice) { return voice >= 0 && voice < SE_VOICES; }

}  // namespace

SEVoiceManager::semaphore_hold::semaphore_hold(SEVoiceManager& m) : m_manager(m) {
  std::unique_lock<std::mutex> lock(m.m_semMutex);
  m.m_semCond.wait(lock, [&] { return m.m_nSemCount > 0; });
  --m.m_nSemCount;
}

SEVoiceManager::semaphore_hold::~semaphore_hold() {
  {
    std::lock_guard<std::mutex> lock(m_manager.m_semMutex);
    ++m_manager.m_nSemCount;
  }
  m_manager.m_semCond.notify_one();
}

SEVoiceManager::SEVoiceManager() { free_all_nodes(); }

// Puts the nodes back without lowering any bank's reference count, so the banks have to be reset
// as well, as se_init and se_shutdown do right after.
void SEVoiceManager::free_all_nodes() {
  while (m_play.pop_front()) {
  }
  while (m_free.pop_front()) {
  }
  for (SE_VOICE_LIST& n : m_nodes) {
    n.m_nVoice = -1;
    n.m_pBank = nullptr;
    n.m_nIndex = 0;
    m_free.append(&n);
  }
  m_nInUse = 0;
  m_nLastEndFlags = ~0u;
}

void SEVoiceManager::init() {
  {
    semaphore_hold hold(*this);
    sas_init();
  }
  free_all_nodes();
  for (i32 v = 0; v < SE_VOICES; ++v) {
    semaphore_hold hold(*this);
    sas_set_adsr(v, 0, 0);
    sas_set_volume(v, 4096, 4096, m_nEffectVolume[0], m_nEffectVolume[1]);
  }
}

void SEVoiceManager::shutdown() {
  {
    semaphore_hold hold(*this);
    sas_shutdown();
  }
  free_all_nodes();
}

SE_VOICE_LIST* SEVoiceManager::node_of(i32 voice) {
  for (SE_VOICE_LIST* n = m_play.head(); n; n = n->m_pNext)
    if (n->m_nVoice == voice) return n;
  return nullptr;
}

const SE_VOICE_LIST* SEVoiceManager::voice_node(i32 voice) const {
  for (const SE_VOICE_LIST* n = m_play.head(); n; n = n->m_pNext)
    if (n->m_nVoice == voice) return n;
  return nullptr;
}

void SEVoiceManager::update() {
  u32 flags;
  {
    semaphore_hold hold(*this);
    flags = sas_get_end_flags();
  }
  m_nLastEndFlags = flags;
  // Every voice in use that has ended, not only those whose bit changed
  // since the last update: a sound that started and ended in between
  // leaves the bit as it was.
  const u32 ended = flags & m_nInUse & SE_VOICE_MASK;
  for (i32 v = 0; v < SE_VOICES; ++v)
    if (ended & (1u << v)) release_voice(v);
}

void SEVoiceManager::release_voice(i32 voice) {
  if (!voice_ok(voice) || !(m_nInUse & (1u << voice))) return;
  m_nInUse &= ~(1u << voice);
  SE_VOICE_LIST* n = node_of(voice);
  if (!n) return;
  SE_CONTAINER* bank = n->m_pBank;
  m_play.unlink(n);
  n->m_nVoice = -1;
  n->m_pBank = nullptr;
  n->m_nIndex = 0;
  m_free.append(n);
  // The node has already let go of the bank here, since bank_released may drop the bank's data at
  // once.
  if (bank && --bank->m_nRefCount <= 0) g_se_container.bank_released(bank);
}

// Takes the lowest free voice, else the voice of the earliest started sound whose priority is
// strictly lower; equal priorities do not steal. It only picks: the old sound is let go in
// assign_voice.
i32 SEVoiceManager::alloc_voice(u8 priority) {
  for (i32 v = 0; v < SE_VOICES; ++v)
    if (!(m_nInUse & (1u << v))) return v;
  for (const SE_VOICE_LIST* n = m_play.head(); n; n = n->m_pNext) {
    const SE_CONTAINER* bank = n->m_pBank;
    if (bank && n->m_nIndex < bank->sound_count() && bank->m_sounds[n->m_nIndex].priority < priority)
      return n->m_nVoice;
  }
  return -1;
}

void SEVoiceManager::assign_voice(i32 voice, SE_CONTAINER* bank, u32 index) {
  if (!voice_ok(voice) || !bank) return;
  if (m_nInUse & (1u << voice)) {
    // The synthesizer lets go of the old sound before its bank may be
    // freed: the voice is left without data until it is started again.
    {
      semaphore_hold hold(*this);
      sas_set_voice(voice, nullptr, 0, 0);
    }
    // Does not free the bank passed in, even if this voice was its last: a bank from find_bank is
    // still in its slot, and bank_released leaves those alone.
    release_voice(voice);
  }
  SE_VOICE_LIST* n = m_free.pop_front();
  if (!n) return;
  n->m_nVoice = voice;
  n->m_pBank = bank;
  n->m_nIndex = index;
  ++bank->m_nRefCount;
  m_play.append(n);
  m_nInUse |= 1u << voice;
}

void SEVoiceManager::start_voice(i32 voice, const u8* vag_header, u32 size, u32 pitch, i32 left, i32 right,
                                 i32 loop) {
  if (!voice_ok(voice) || !vag_header) return;
  // Holds the pitch between 1 and 0x4000, which is 4 times 4096, or 192000 Hz.
  pitch = std::clamp<u32>(pitch, 1, 0x4000);
  const i32 bytes = static_cast<i32>(std::min<u32>(size, 0x7FFFFFF0u));
  semaphore_hold hold(*this);
  sas_start_voice(voice, vag_header + SPK_VAG_HEADER_BYTES, bytes, loop, left, right, pitch);
}

void SEVoiceManager::set_volume(i32 voice, i32 left, i32 right) {
  if (!voice_ok(voice)) return;
  semaphore_hold hold(*this);
  sas_set_volume(voice, left, right, m_nEffectVolume[0], m_nEffectVolume[1]);
}

void SEVoiceManager::key_off_voice(i32 voice) {
  if (!voice_ok(voice)) return;
  semaphore_hold hold(*this);
  sas_key_off(voice);
}

// Key-off does not free a voice: it stays in use until update finds its end flag set or another
// sound takes it.
void SEVoiceManager::key_off_mask(u32 mask) {
  for (i32 v = 0; v < SE_VOICES; ++v)
    if (mask & (1u << v)) key_off_voice(v);
}

void SEVoiceManager::stop_all() {
  for (i32 v = 0; v < SE_VOICES; ++v) key_off_voice(v);
}

i32 SEVoiceManager::play_sound(se_bank_key key, u32 index, bool allow_loop) {
  SE_CONTAINER* bank = g_se_container.find_bank(key);
  if (!bank || index >= bank->sound_count()) return -1;
  const se_sound& s = bank->m_sounds[index];
  const i32 v = alloc_voice(s.priority);
  if (v < 0) return -1;
  assign_voice(v, bank, index);
  // A paired sound is the left half, so its right volume is 0; the next entry then plays on a
  // voice picked for it, with left volume 0.
  start_voice(v, s.header, s.size, s.base_pitch, s.volume, s.paired ? 0 : s.volume, allow_loop ? s.loop : 0);
  if (!s.paired) return v;
  if (index + 1 >= bank->sound_count()) return -1;
  const se_sound& r = bank->m_sounds[index + 1];
  const i32 v2 = alloc_voice(r.priority);
  if (v2 < 0) return -1;
  assign_voice(v2, bank, index + 1);
  start_voice(v2, r.header, r.size, r.base_pitch, 0, r.volume, allow_loop ? r.loop : 0);
  return v2;
}

i32 SEVoiceManager::play_note(se_bank_key key, u32 index, i32 note, bool allow_loop, i32 voice, i32 left,
                              i32 right) {
  SE_CONTAINER* bank = g_se_container.find_bank(key);
  if (!bank || index >= bank->sound_count()) return -1;
  const se_sound& s = bank->m_sounds[index];
  // A pair ignores note, voice, left and right: play_sound picks the voices and uses the bank's
  // pitch and volumes.
  if (s.paired) return play_sound(key, index, allow_loop);
  if (voice < 0) {
    voice = alloc_voice(s.priority);
    if (voice < 0) return -1;
  }
  if (!voice_ok(voice)) return -1;
  assign_voice(voice, bank, index);
  // A left of -1 selects the sound's own volume for both sides, whatever right holds.
  if (left == -1) left = right = s.volume;
  const u64 scale = sas_note_to_pitch(60, 0, note, 0) & 0xFFFFu;
  // A scale of 4096 leaves the base pitch alone, and 8192 turns 2048 into 4096. The product can
  // pass 32 bits, so it is capped before it is narrowed.
  const u64 pitch = u64{s.base_pitch} * scale / 4096;
  start_voice(voice, s.header, s.size, static_cast<u32>(std::min<u64>(pitch, 0xFFFFFFFFu)), left, right,
              allow_loop ? s.loop : 0);
  return voice;
}
