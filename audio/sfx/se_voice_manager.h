#pragma once
// The sound-effect voices: synthesizer voices 0 to 23, allocated by sound
// priority, each tracked from its assignment until the synthesizer reports
// it ended. Every synthesizer call is made holding the manager's semaphore
// (count 1); the synthesizer's own mutex is taken inside it, never the
// other way round. Main thread only, like the sound calls.
#include <condition_variable>
#include <mutex>

#include "audio/sfx/clist.h"
#include "audio/sfx/se_container.h"
#include "klvr/types.h"

inline constexpr i32 SE_VOICES = 24;
inline constexpr u32 SE_VOICE_MASK = (1u << SE_VOICES) - 1;

class SE_VOICE_LIST : public CList<SE_VOICE_LIST> {
 public:
  i32 m_nVoice = -1;  // -1 while free
  SE_CONTAINER* m_pBank = nullptr;
  u32 m_nIndex = 0;
};

class SEVoiceManager {
 public:
  SEVoiceManager();

  // Starts the synthesizer and sets every voice to the default envelope
  // and full volume, all free.
  void init();
  // Stops the synthesizer; every voice is free again (the banks it played
  // are the container's to clear).
  void shutdown();
  // Releases every voice in use that the synthesizer reports ended.
  void update();

  // Voice 0 to 23 in use: back to the free list, its bank's count down.
  void release_voice(i32 voice);
  // The lowest free voice; when none is free, the oldest playing a sound
  // of lower priority (it is taken over); -1 when there is none.
  i32 alloc_voice(u8 priority);
  // Voice 0 to 23 now plays sound index of the bank (a voice in use is
  // first silenced and released).
  void assign_voice(i32 voice, SE_CONTAINER* bank, u32 index);
  // Programs and keys on the voice in one step; pitch limited to 1..0x4000.
  void start_voice(i32 voice, const u8* vag_header, u32 size, u32 pitch, i32 left, i32 right, i32 loop);
  void set_volume(i32 voice, i32 left, i32 right);
  void key_off_voice(i32 voice);
  void key_off_mask(u32 mask);
  void stop_all();

  // Plays sound index of the bank at its own pitch and volume; a paired
  // sound plays on two voices. The voice (the second of a pair), or -1.
  i32 play_sound(se_bank_key key, u32 index, bool allow_loop);
  // Plays sound index at a note (60 = its own pitch) on the voice (-1: any)
  // with the volumes (left -1: the sound's own); a paired sound as
  // play_sound. The voice, or -1.
  i32 play_note(se_bank_key key, u32 index, i32 note, bool allow_loop, i32 voice, i32 left, i32 right);

  u32 in_use_mask() const { return m_nInUse; }
  // The node of a voice in use, or null (for checks).
  const SE_VOICE_LIST* voice_node(i32 voice) const;

 private:
  // The counting semaphore around synthesizer calls.
  class semaphore_hold {
   public:
    explicit semaphore_hold(SEVoiceManager& m);
    ~semaphore_hold();
    semaphore_hold(const semaphore_hold&) = delete;
    semaphore_hold& operator=(const semaphore_hold&) = delete;

   private:
    SEVoiceManager& m_manager;
  };

  SE_VOICE_LIST* node_of(i32 voice);
  void free_all_nodes();

  i32 m_nEffectVolume[2] = {0, 0};
  u32 m_nInUse = 0;
  u32 m_nLastEndFlags = ~0u;
  SE_VOICE_LIST m_nodes[SE_VOICES];
  CListCtrl<SE_VOICE_LIST> m_play;  // oldest first
  CListCtrl<SE_VOICE_LIST> m_free;
  std::mutex m_semMutex;
  std::condition_variable m_semCond;
  i32 m_nSemCount = 1;
};

extern SEVoiceManager g_se_voices;
