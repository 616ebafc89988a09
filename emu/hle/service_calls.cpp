// The calls answered through the interface tables of emu/services/.
#include "emu/hle/service_calls.h"

#include "emu/hle/syscall_args.h"
#include "emu/services/audio_calls.h"
#include "emu/services/card.h"
#include "emu/services/play_hooks.h"
#include "emu/services/text_calls.h"

namespace {

u32 as_u32(i32 v) { return static_cast<u32>(v); }

const card_service& card() { return *installed_card_service(); }
const movie_service& movie() { return *installed_movie_service(); }
const music_service& music() { return *installed_music_service(); }
const sound_effect_service& sound() { return *installed_sound_effect_service(); }
const play_hooks_service& play() { return *installed_play_hooks_service(); }
const text_overlay_service& text() { return *installed_text_overlay_service(); }
const shop_window_service& shop() { return *installed_shop_window_service(); }

}  // namespace

namespace card_call {
u32 PsSearchCardFile(const syscall_args& a) { return as_u32(card().PsSearchCardFile(a.str(0))); }
u32 PsGetCardFreeBlocks(const syscall_args&) { return as_u32(card().PsGetCardFreeBlocks()); }
u32 PsDeleteCardFile(const syscall_args& a) { return as_u32(card().PsDeleteCardFile(a.str(0), a.i(1))); }
u32 PsWriteCardFile(const syscall_args& a) {
  return as_u32(card().PsWriteCardFile(a.p[0], a.str(1), a.v[2], a.i(3)));
}
u32 PsReadCardFile(const syscall_args& a) { return as_u32(card().PsReadCardFile(a.p[0], a.str(1), a.v[2])); }
u32 PsGetAreaSaveLinkTarget(const syscall_args&) { return as_u32(card().PsGetAreaSaveLinkTarget()); }
u32 PsDeleteAreaSave(const syscall_args&) { return as_u32(card().PsDeleteAreaSave()); }
u32 PsRestoreAreaSave(const syscall_args& a) {
  card().PsRestoreAreaSave(a.i(0));
  return 0;
}
u32 PsWriteAreaSave(const syscall_args& a) { return as_u32(card().PsWriteAreaSave(a.p[0], a.v[1], a.i(2))); }
u32 PsReadAreaSave(const syscall_args& a) { return as_u32(card().PsReadAreaSave(a.p[0], a.v[1])); }
u32 ProcSaveLoad(const syscall_args& a) { return as_u32(card().ProcSaveLoad(a.i(0))); }
}  // namespace card_call

namespace movie_call {
u32 PlayMovieFile(const syscall_args& a) {
  movie().PlayMovieFile(a.i(0), a.v[1]);
  return 0;
}
u32 PlayingMovieFile(const syscall_args&) {
  movie().PlayingMovieFile();
  return 0;
}
}  // namespace movie_call

namespace music_call {
u32 PlayAT3(const syscall_args& a) {
  return as_u32(music().PlayAT3(a.i(0), a.str(1), a.i(2), a.v[3], a.v[4], a.v[5]));
}
u32 StopAT3(const syscall_args& a) { return as_u32(music().StopAT3(a.i(0), a.i(1))); }
u32 PauseAT3(const syscall_args& a) { return as_u32(music().PauseAT3(a.i(0))); }
u32 ResumeAT3(const syscall_args& a) { return as_u32(music().ResumeAT3(a.i(0))); }
u32 GetStatusAT3(const syscall_args& a) { return as_u32(music().GetStatusAT3(a.i(0))); }
u32 StopAllAT3(const syscall_args&) {
  music().StopAllAT3();
  return 0;
}
u32 CallbackPlayerAT3(const syscall_args&) {
  music().CallbackPlayerAT3();
  return 0;
}
u32 AT3_SetFinish(const syscall_args& a) {
  music().AT3_SetFinish(a.i(0));
  return 0;
}
u32 AT3_SetClearAll(const syscall_args&) {
  music().AT3_SetClearAll();
  return 0;
}
u32 atrac3_set_volume(const syscall_args& a) {
  music().atrac3_set_volume(a.i(0));
  return 0;
}
}  // namespace music_call

namespace sound_call {
u32 SoundPlayerMain(const syscall_args&) {
  sound().SoundPlayerMain();
  return 0;
}
u32 SoundPlayerLoadSpkFile(const syscall_args& a) {
  sound().SoundPlayerLoadSpkFile(a.str(0), a.i(1));
  return 0;
}
u32 SoundPlayerLoadVabFile(const syscall_args& a) {
  sound().SoundPlayerLoadVabFile(a.str(0), a.i(1), a.i(2));
  return 0;
}
u32 SpuGetAllKeysStatus(const syscall_args& a) {
  sound().SpuGetAllKeysStatus(a.p[0]);
  return 0;
}
u32 SsUtKeyOnV(const syscall_args& a) {
  return as_u32(sound().SsUtKeyOnV(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6), a.i(7)));
}
u32 SsUtSetVVol(const syscall_args& a) { return as_u32(sound().SsUtSetVVol(a.i(0), a.i(1), a.i(2))); }
u32 SpuSetKey(const syscall_args& a) {
  sound().SpuSetKey(a.i(0), a.v[1]);
  return 0;
}
u32 SpuSetVoiceAttr(const syscall_args& a) {
  sound().SpuSetVoiceAttr(a.p[0], guest_room(a.v[0]));
  return 0;
}
u32 SoundPlayerAllStopSE(const syscall_args&) {
  sound().SoundPlayerAllStopSE();
  return 0;
}
}  // namespace sound_call

namespace play_call {
u32 post_game(const syscall_args&) {
  play().post_game();
  return 0;
}
u32 post_filter_man(const syscall_args&) {
  play().post_filter_man();
  return 0;
}
}  // namespace play_call

namespace text_call {
u32 post_k_moji(const syscall_args&) {
  text().post_k_moji();
  return 0;
}
u32 post_t_moji(const syscall_args&) {
  text().post_t_moji();
  return 0;
}
u32 post_item_m3(const syscall_args&) {
  text().post_item_m3();
  return 0;
}
u32 post_oyaji_menu(const syscall_args&) {
  shop().post_oyaji_menu();
  return 0;
}
u32 post_oyaji_win1(const syscall_args&) {
  shop().post_oyaji_win1();
  return 0;
}
u32 post_oyaji_win2(const syscall_args&) {
  shop().post_oyaji_win2();
  return 0;
}
u32 post_oyaji_menu2(const syscall_args&) {
  shop().post_oyaji_menu2();
  return 0;
}
u32 post_oyaji_winb(const syscall_args&) {
  shop().post_oyaji_winb();
  return 0;
}
u32 post_oyaji_wine(const syscall_args&) {
  shop().post_oyaji_wine();
  return 0;
}
u32 post_oyaji_winf(const syscall_args&) {
  shop().post_oyaji_winf();
  return 0;
}
u32 post_oyaji_wing(const syscall_args&) {
  shop().post_oyaji_wing();
  return 0;
}
u32 post_oyaji_winm(const syscall_args&) {
  shop().post_oyaji_winm();
  return 0;
}
u32 post_read_monster(const syscall_args&) {
  shop().post_read_monster();
  return 0;
}
}  // namespace text_call
