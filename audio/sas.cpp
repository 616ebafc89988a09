// The synthesizer instance, its voice operations and the grain renderer.
#include "audio/sas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "audio/sas_private.h"
#include "klvr/log.h"

// Holds the single synthesizer and turns its voices into stereo output. The set and key calls look
// up a voice under one mutex and change its fields; sas_mix, under the same mutex, has each
// sounding voice decode, resample and scale its samples into a shared 32-bit mix, then clips that
// mix to 16 bits and clears it. A key-on starts the decoder on the sample recorded in the voice,
// so the sample must be set first. A voice counts as sounding until its release or its data runs
// out, not until its key-off.
Sas* g_sas = nullptr;

namespace {

std::mutex g_sas_mutex;
constexpr i32 kDefaultGrain = 1024;

bool voice_id_ok(i32 voice_id) {
  if (voice_id >= 0 && voice_id < SCE_SAS_VOICES_MAX) return true;
  sas_assert_fail("(voice_id >= 0) && (voice_id < SCE_SAS_VOICES_MAX)", "Invalid voice ID.");
  return false;
}

// The voice under the lock, or null (bad number or no instance).
SasVoice* voice_of(i32 voice_id) {
  if (!voice_id_ok(voice_id) || !g_sas) return nullptr;
  return &g_sas->voices[voice_id];
}

// A voice with nothing to play has ended.
void end_voice(SasVoice& v) {
  v.envelope->level = 0;
  v.envelope->phase = SAS_PHASE_OFF;
  v.on = false;
  v.key_on = false;
}

}  // namespace

void sas_assert_fail(const char* condition, const char* message) {
  log_line_once("[SAS_ASSERT]: %s\n%s\n", condition, message);
}

const u16 sas_pitch_table[140] = {
    32768, 34716, 36780, 38967, 41285, 43740, 46340, 49096, 52015, 55108, 58385, 61857, 32768, 32782,
    32797, 32812, 32827, 32842, 32856, 32871, 32886, 32901, 32916, 32931, 32945, 32960, 32975, 32990,
    33005, 33020, 33035, 33050, 33065, 33080, 33094, 33109, 33124, 33139, 33154, 33169, 33184, 33199,
    33214, 33229, 33244, 33259, 33274, 33289, 33304, 33319, 33334, 33349, 33364, 33379, 33394, 33410,
    33425, 33440, 33455, 33470, 33485, 33500, 33515, 33530, 33546, 33561, 33576, 33591, 33606, 33621,
    33636, 33652, 33667, 33682, 33697, 33712, 33728, 33743, 33758, 33773, 33789, 33804, 33819, 33834,
    33850, 33865, 33880, 33896, 33911, 33926, 33941, 33957, 33972, 33987, 34003, 34018, 34033, 34049,
    34064, 34080, 34095, 34110, 34126, 34141, 34157, 34172, 34187, 34203, 34218, 34234, 34249, 34265,
    34280, 34296, 34311, 34327, 34342, 34358, 34373, 34389, 34404, 34420, 34435, 34451, 34466, 34482,
    34497, 34513, 34528, 34544, 34560, 34575, 34591, 34606, 34622, 34638, 34653, 34669, 34685, 34700,
};

void Sas::set_grain_size(i32 grain) {
  if (!((grain >= SCE_SAS_GRAIN_MIN) && (grain <= SCE_SAS_GRAIN_MAX) && ((grain & 0x1F) == 0))) {
    sas_assert_fail(
        "(m_nGrainSize >= SCE_SAS_GRAIN_MIN) && (m_nGrainSize <= SCE_SAS_GRAIN_MAX) && "
        "((m_nGrainSize & 0x1F) == 0)",
        "Invalid grain size");
    return;
  }
  // render indexes mix by the grain, so the two change together. A grain of 100 is refused: 100 &
  // 0x1F is 4.
  m_nGrainSize = grain;
  mix.assign(static_cast<size_t>(grain) * 2, 0);
  std::memset(samples, 0, sizeof(samples));
}

void Sas::render(SasVoice& voice) {
  SasVoice* pVoice = &voice;
  if (!pVoice->valid()) {
    sas_assert_fail("pVoice->valid()", "Invalid Voice data");
    return;
  }
  // Work on copies: the output writes could otherwise alias them.
  SasEnvelope env = *voice.envelope;
  const i32 grain = m_nGrainSize;
  const i64 pitch = voice.pitch;

  // A voice just keyed on starts a little into the grain.
  const i32 skip = env.phase == SAS_PHASE_KEY_ON ? static_cast<i32>((voice.pitch >> 7) + 1) : 0;
  // At pitch 4096 the skip is 33, leaving 991 of 1024 frames. A huge pitch can skip past the
  // grain; the count is then 0 and neither loop below runs.
  const i32 frames = std::max(grain - skip, 0);

  i64 need = (static_cast<i64>(voice.position) + pitch * frames) >> 12;
  bool clamped = false;
  if (need > SCE_SAS_MAX_GRAIN_SAMPLES) {
    log_line_once("Trying to read too many samples : %d / %d.", static_cast<int>(need),
                   SCE_SAS_MAX_GRAIN_SAMPLES);
    need = SCE_SAS_MAX_GRAIN_SAMPLES;
    clamped = true;
  }
  const i32 n = static_cast<i32>(need);

  // The last two samples of the previous grain come first, so interpolation runs across the grain
  // border without a gap.
  i16* s = samples;
  s[0] = voice.carry[0];
  s[1] = voice.carry[1];
  voice.decoder->decode(s + 2, n);

  // S holds n + 2 samples; frame j reads S[k] and S[k + 1], so k <= n.
  const i64 last_pos = (static_cast<i64>(n) << 12) | 0xFFF;
  i64 position = voice.position;
  const i32 lvol = voice.left_volume;
  const i32 rvol = voice.right_volume;
  i32* out = mix.data();
  i32 j = skip;
  // Held at full gain (a rising sustain at full, the usual case): the gain
  // stays 32768 and the level stays at full, so the envelope's steps come
  // to one afterwards.
  if (env.phase == SAS_PHASE_SUSTAIN && env.sustain_mode == SAS_CURVE_LINEAR_UP && env.sustain_rate >= 0 &&
      env.level >= SAS_ENVELOPE_FULL) {
    const i32 start = j;
    for (; j < grain; ++j) {
      if (position > last_pos) break;  // only after a clamped count
      const i32 k = static_cast<i32>(position >> 12);
      const i32 f = static_cast<i32>(position & 0xFFF);
      // The weights add up to 4095, not 4096, so a steady 1000 comes out as 999.
      const i32 v = (s[k] * (4095 - f) + s[k + 1] * f) >> 12;
      const i32 e = (v * 32768 + 0x4000) >> 15;
      out[2 * j] += (e * lvol) >> 12;
      out[2 * j + 1] += (e * rvol) >> 12;
      position += pitch;
    }
    if (j > start) env.level = SAS_ENVELOPE_FULL;
  }
  // After the held-gain loop nothing is left to do here: j has reached the grain, or the position
  // is past last_pos and the first test breaks.
  for (; j < grain; ++j) {
    if (position > last_pos) break;  // only after a clamped count
    const i32 k = static_cast<i32>(position >> 12);
    const i32 f = static_cast<i32>(position & 0xFFF);
    const i32 v = (s[k] * (4095 - f) + s[k + 1] * f) >> 12;
    const i32 g = env.gain();
    const i32 e = (v * g + 0x4000) >> 15;
    // A volume of 4096 is full: 999 at 2048 adds 499. The sum may pass 16 bits, as sas_mix clips
    // it later; 32 voices stay far within 32 bits.
    out[2 * j] += (e * lvol) >> 12;
    out[2 * j + 1] += (e * rvol) >> 12;
    position += pitch;
    envelope_step(env);
  }
  // A clamped grain gives up the distance it could not cover, so the saved position is 0 and not a
  // backlog for the next grain.
  if (clamped) position = std::min<i64>(position, static_cast<i64>(n) << 12);

  voice.carry[0] = s[n];
  voice.carry[1] = s[n + 1];
  // Rebased to the carried samples: from position 0, 1024 frames at pitch 4097 cover 4195328, so n
  // is 1024 and 1024 stays as the fraction.
  voice.position = static_cast<i32>(position - (static_cast<i64>(n) << 12));

  // The end of the data turns the voice off in whatever phase the envelope is, even while its key
  // is held.
  if (voice.decoder->m_bEnd && voice.decoder->used_up()) {
    env.level = 0;
    env.phase = SAS_PHASE_OFF;
  }
  *voice.envelope = env;
  // Clearing key_on matters as well: key_on_locked ignores a voice whose key still counts as held.
  if (env.phase == SAS_PHASE_OFF) {
    voice.on = false;
    voice.key_on = false;
  }
}

void sas_init() {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (g_sas != nullptr) {
    sas_assert_fail("g_sas == nullptr", "Sas was already Initialized.");
    delete g_sas;
    g_sas = nullptr;
  }
  Sas* sas = new Sas();
  sas->set_grain_size(kDefaultGrain);
  g_sas = sas;
}

void sas_shutdown() {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  delete g_sas;
  g_sas = nullptr;
}

void sas_mix(i16* out) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (!g_sas) {
    std::memset(out, 0, static_cast<size_t>(kDefaultGrain) * 2 * sizeof(i16));
    return;
  }
  Sas& sas = *g_sas;
  for (SasVoice& v : sas.voices) {
    if (!v.on) continue;
    // A voice keyed on without data is ended here, so that its end flag is raised.
    if (v.valid())
      sas.render(v);
    else
      end_voice(v);
  }
  const i32 count = sas.m_nGrainSize * 2;
  for (i32 i = 0; i < count; ++i) {
    out[i] = static_cast<i16>(std::clamp(sas.mix[i], -32768, 32767));
    sas.mix[i] = 0;
  }
}

u32 sas_get_end_flags() {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (!g_sas) return 0;
  u32 flags = 0;
  for (i32 i = 0; i < SCE_SAS_VOICES_MAX; ++i)
    if (!g_sas->voices[i].on) flags |= 1u << i;
  return flags;
}

void sas_set_adsr(i32 voice, u16 adsr1, u16 adsr2) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (SasVoice* v = voice_of(voice)) sas_adsr_from_registers(*v->envelope, adsr1, adsr2);
}

namespace {

// The voice operations under the lock, on a voice already looked up.
void set_volume_locked(SasVoice* v, i32 left, i32 right, i32 effect_left, i32 effect_right) {
  auto in_range = [](i32 x) { return x >= -4096 && x <= 4096; };
  // One value out of range refuses all four. The effect volumes are checked but not stored; a
  // negative volume inverts that channel.
  if (in_range(left) && in_range(right) && in_range(effect_left) && in_range(effect_right)) {
    v->left_volume = left;
    v->right_volume = right;
  }
}

void set_voice_locked(SasVoice* v, const u8* data, i32 size, i32 loop) {
  if (size < 0) {
    log_line_once("Set Voice with negative size value (%d).", size);
  }
  if (data != nullptr && size > 0 && (size % SCE_SAS_VAG_BLOCK_BYTES) == 0 && (loop == 0 || loop == 1)) {
    // Only recorded: a sounding voice's decoder stays on the old data until the next key-on.
    v->sample = data;
    v->size = static_cast<u32>(size);
    v->loop = loop != 0;
    return;
  }
  // Refused: the voice keeps no data, so it cannot go on playing the
  // previous sample (which its owner may already have released).
  v->sample = nullptr;
  v->size = 0;
  // The decoder has pointers of its own into the old sample, so clearing the voice's fields alone
  // would not let go of it.
  v->decoder->start(nullptr, 0, false);
}

// A pitch above the limit is reported and stored all the same: the render
// never reads past the samples it decoded, whatever the pitch.
void set_pitch_locked(SasVoice* v, u32 pitch) {
  if (pitch > SCE_SAS_VOICE_PITCH_MAX)
    sas_assert_fail("(pitch >= SCE_SAS_VOICE_PITCH_MIN) && (pitch <= SCE_SAS_VOICE_PITCH_MAX)",
                    "Invalid pitch.");
  v->pitch = pitch;
}

void key_on_locked(SasVoice* v) {
  // A held voice is not restarted; it needs a key-off, or its own end, first.
  if (v->key_on) return;
  SasEnvelope& env = *v->envelope;
  env.level = std::min(env.level, SAS_ENVELOPE_FULL);
  env.phase = SAS_PHASE_KEY_ON;
  v->decoder->start(v->sample, v->size, v->loop);
  v->on = true;
  v->key_on = true;
  v->position = 0;
}

void key_off_locked(SasVoice* v) {
  if (!v->key_on) return;
  v->key_on = false;
  SasEnvelope& env = *v->envelope;
  env.level = std::min(env.level, SAS_ENVELOPE_FULL);
  env.phase = SAS_PHASE_RELEASE;
}

}  // namespace

void sas_set_volume(i32 voice, i32 left, i32 right, i32 effect_left, i32 effect_right) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (SasVoice* v = voice_of(voice)) set_volume_locked(v, left, right, effect_left, effect_right);
}

void sas_set_voice(i32 voice, const u8* data, i32 size, i32 loop) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (SasVoice* v = voice_of(voice)) set_voice_locked(v, data, size, loop);
}

void sas_set_pitch(i32 voice, u32 pitch) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (SasVoice* v = voice_of(voice)) set_pitch_locked(v, pitch);
}

void sas_key_on(i32 voice) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (SasVoice* v = voice_of(voice)) key_on_locked(v);
}

void sas_key_off(i32 voice) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  if (SasVoice* v = voice_of(voice)) key_off_locked(v);
}

void sas_start_voice(i32 voice, const u8* data, i32 size, i32 loop, i32 left, i32 right, u32 pitch) {
  std::lock_guard<std::mutex> lock(g_sas_mutex);
  SasVoice* v = voice_of(voice);
  if (!v) return;
  // Without this key-off a voice still held would ignore the key-on below and keep its old sample
  // playing.
  key_off_locked(v);
  set_voice_locked(v, data, size, loop);
  set_volume_locked(v, left, right, 0, 0);
  set_pitch_locked(v, pitch);
  key_on_locked(v);
}

u32 sas_note_to_pitch(i32 center, i16 fine1, i32 note, i16 fine2) {
  const i64 f = static_cast<i64>(fine1) + fine2;
  const i64 semis = static_cast<i64>(note) - center + f / 128;
  i64 frac = f % 128;
  // Division rounds towards zero, so a note below the centre can give a negative remainder. One
  // semitone down: q = 0 and r = -1 become r = 11, one octave lower.
  const i64 q = semis / 12;
  i64 r = semis % 12;
  i64 octave = q - 2;
  if (r < 0 || (r == 0 && frac < 0)) {
    r += 12;
    octave = q - 3;
  }
  // Borrows a semitone to make frac positive, leaving r in 0..11 and frac in 0..127, inside the
  // table's two parts.
  if (frac < 0) {
    frac += 128;
    r -= 1;
  }
  const u64 fine_index = static_cast<u64>(12 + frac);
  if (!(fine_index < 140)) {
    sas_assert_fail("_t1.u32 < ARRAY_SIZE(_0x893BEA8)", "Invalid offset");
    return 0;
  }
  if (!(static_cast<u64>(r) < 128)) {
    sas_assert_fail("_t7.u32 < (ARRAY_SIZE(_0x893BEA8) - 12)", "Invalid offset");
    return 0;
  }
  // Two ratios of 1, 32768 each, give 16384. That is four times the unit pitch of 4096, which is
  // why octave starts at q - 2.
  u64 p = (static_cast<u64>(sas_pitch_table[r]) * sas_pitch_table[fine_index]) >> 16;
  if (octave < 0) {
    const i64 down = -octave;
    // p is below 2^16: from 17 octaves down nothing is left.
    if (down > 17) return 0;
    // Rounds to nearest: the centre note itself gives (16384 + 2) >> 2 = 4096.
    p = (p + (u64{1} << (down - 1))) >> down;
  }
  return static_cast<u32>(p);
}
