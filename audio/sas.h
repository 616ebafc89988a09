#pragma once
// The voice synthesizer: 32 voices of VAG ADPCM samples with ADSR envelopes,
// resampled and mixed in grains of 1024 stereo frames at 48000 Hz.
//
// The sound-effect layer programs voices from the main thread; the audio
// callback renders one grain per output block with sas_mix. One mutex guards
// g_sas and every operation below. Failed checks print "[SAS_ASSERT]: "
// lines on standard output and the operation carries on safely.
//
// Sample data is taken as a host pointer and a byte size; the caller has
// checked it (guest ranges included) and keeps it alive while a voice plays
// it. The synthesizer never reads outside [data, data + size).
#include <memory>
#include <vector>

#include "klvr/types.h"

inline constexpr i32 SCE_SAS_VOICES_MAX = 32;
inline constexpr i32 SCE_SAS_GRAIN_MIN = 64;
inline constexpr i32 SCE_SAS_GRAIN_MAX = 2048;
inline constexpr u32 SCE_SAS_VOICE_PITCH_MIN = 0;
inline constexpr u32 SCE_SAS_VOICE_PITCH_MAX = 0x4000;
inline constexpr i32 SCE_SAS_DECODER_VAG_BLOCK_SAMPLES = 28;
inline constexpr i32 SCE_SAS_VAG_BLOCK_BYTES = 16;
// Source samples decoded for one voice in one grain, at most.
inline constexpr i32 SCE_SAS_MAX_GRAIN_SAMPLES = 8200;
inline constexpr i64 SAS_ENVELOPE_FULL = 0x40000000;

// Envelope phases.
enum sas_phase : i32 {
  SAS_PHASE_KEY_ON = -2,
  SAS_PHASE_KEY_ON_DELAY = -42,
  SAS_PHASE_ATTACK = 0,
  SAS_PHASE_DECAY = 1,
  SAS_PHASE_SUSTAIN = 2,
  SAS_PHASE_RELEASE = 3,
  SAS_PHASE_OFF = -1,
};

// Envelope curve modes (rate r, level L).
enum sas_curve : i32 {
  SAS_CURVE_LINEAR_UP = 0,         // L + r
  SAS_CURVE_LINEAR_DOWN = 1,       // L - r
  SAS_CURVE_BENT_UP = 2,           // L + r, then L + r / 4 above 0x30000000
  SAS_CURVE_EXPONENTIAL_DOWN = 3,  // towards 0
  SAS_CURVE_EXPONENTIAL_UP = 4,    // towards full
  SAS_CURVE_DIRECT = 5,            // L = r
};

struct SasEnvelope {
  i32 attack_rate = 0;
  i32 attack_mode = SAS_CURVE_LINEAR_UP;
  i32 decay_rate = 0;
  i32 decay_mode = SAS_CURVE_LINEAR_DOWN;
  i32 sustain_rate = 0;
  i32 sustain_mode = SAS_CURVE_LINEAR_DOWN;
  i32 sustain_level = 0;
  i32 release_rate = 0;
  i32 release_mode = SAS_CURVE_LINEAR_DOWN;
  i32 phase = SAS_PHASE_OFF;
  i64 level = 0;

  // One curve step of the level (a mode above 5 leaves it unchanged).
  void apply_curve(i32 mode, i32 rate);
  // Once per output frame, after the frame's gain was taken.
  void step();
  // Gain 0..32768 of the current level.
  i32 gain() const {
    i64 l = level < SAS_ENVELOPE_FULL ? level : SAS_ENVELOPE_FULL;
    return static_cast<i32>((l + 0x4000) >> 15);
  }
};

// Decoder of one voice's VAG blocks (16 bytes: predictor and shift, flags,
// 28 four-bit samples).
struct VagDecoder {
  const u8* m_pStart = nullptr;
  const u8* m_pBlock = nullptr;
  i16 m_samples[SCE_SAS_DECODER_VAG_BLOCK_SAMPLES] = {};
  i32 m_nHist1 = 0;  // newest previous sample
  i32 m_nHist2 = 0;  // the one before
  i32 m_nSample_Curr = SCE_SAS_DECODER_VAG_BLOCK_SAMPLES;
  i32 m_nBlock = -1;
  i32 m_nLoopStart = -1;
  i32 m_nBlockCount = 0;
  bool m_bEnd = false;
  bool m_bLoop = false;
  bool m_bLoopPending = false;

  // Restart at the first block of [data, data + size).
  void start(const u8* data, u32 size, bool loop);
  // Writes n samples to dst (zeros once the data has ended).
  void decode(i16* dst, i32 n);
  bool used_up() const { return m_nSample_Curr >= SCE_SAS_DECODER_VAG_BLOCK_SAMPLES; }

 private:
  bool next_block(i16* target);
};

// Decodes one 16-byte VAG block into 28 samples, updating the two history
// samples. A predictor above 4 decodes without prediction.
void vag_decode_block(const u8* block, i16* out, i32& hist1, i32& hist2);

struct SasVoice {
  bool on = false;
  bool loop = false;
  bool key_on = false;
  const u8* sample = nullptr;
  u32 size = 0;
  i32 position = 0;  // in the sample buffer, 12 fractional bits
  u32 pitch = 4096;
  i32 left_volume = 4096;
  i32 right_volume = 4096;
  i16 carry[2] = {};
  std::unique_ptr<SasEnvelope> envelope = std::make_unique<SasEnvelope>();
  std::unique_ptr<VagDecoder> decoder = std::make_unique<VagDecoder>();

  bool valid() const { return sample != nullptr && size != 0; }
};

struct Sas {
  i32 m_nGrainSize = 0;
  std::vector<i32> mix;  // grain x 2
  i16 samples[2 + SCE_SAS_MAX_GRAIN_SAMPLES] = {};
  SasVoice voices[SCE_SAS_VOICES_MAX];

  // Grains outside 64..2048 or not a multiple of 32 are refused (the grain
  // stays as it was).
  void set_grain_size(i32 grain);
  // Adds one grain of the voice into the mix buffer.
  void render(SasVoice& voice);
};

// The one instance, from sas_init to sas_shutdown. Touch only under the
// synthesizer mutex (tests on one thread may read it directly).
extern Sas* g_sas;

void sas_init();
void sas_shutdown();
// Renders one grain (1024 frames) of all voices into out, as stereo 16-bit
// frames; silence without an instance.
void sas_mix(i16* out);
// Bit n set when voice n is not sounding; 0 without an instance.
u32 sas_get_end_flags();
void sas_set_adsr(i32 voice, u16 adsr1, u16 adsr2);
void sas_set_volume(i32 voice, i32 left, i32 right, i32 effect_left, i32 effect_right);
// Size must be a positive multiple of 16 and loop 0 or 1; a refused sample
// leaves the voice without data (it ends and stays silent).
void sas_set_voice(i32 voice, const u8* data, i32 size, i32 loop);
// A pitch above 0x4000 prints the check lines and is kept as given.
void sas_set_pitch(i32 voice, u32 pitch);
void sas_key_on(i32 voice);
void sas_key_off(i32 voice);
// Key-off, sample, volumes (effect volumes 0), pitch and key-on of one
// voice in one step under the lock, as the five calls above one after the
// other would do: the audio thread never renders the voice half set, nor
// its old sample after its new one was given.
void sas_start_voice(i32 voice, const u8* data, i32 size, i32 loop, i32 left, i32 right, u32 pitch);

void sas_adsr_from_registers(SasEnvelope& envelope, u16 adsr1, u16 adsr2);
// Pitch (4096 = the sample's own rate) of a note against a centre note,
// with fine tunes in 1/128 semitones.
u32 sas_note_to_pitch(i32 center, i16 fine1, i32 note, i16 fine2);

// The pitch table: 12 semitones, then 128 fine steps of 1/128 semitone.
extern const u16 sas_pitch_table[140];
