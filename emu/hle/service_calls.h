#pragma once
// The handlers of the calls that other subsystems answer: each unpacks its
// arguments and calls through the interface table of emu/services/ that
// its row names. The dispatcher runs them only while that table is
// installed, so they call it without a check.
#include "klvr/types.h"

struct syscall_args;

namespace card_call {  // 15 to 25, card_service
u32 PsSearchCardFile(const syscall_args& a);
u32 PsGetCardFreeBlocks(const syscall_args& a);
u32 PsDeleteCardFile(const syscall_args& a);
u32 PsWriteCardFile(const syscall_args& a);
u32 PsReadCardFile(const syscall_args& a);
u32 PsGetAreaSaveLinkTarget(const syscall_args& a);
u32 PsDeleteAreaSave(const syscall_args& a);
u32 PsRestoreAreaSave(const syscall_args& a);
u32 PsWriteAreaSave(const syscall_args& a);
u32 PsReadAreaSave(const syscall_args& a);
u32 ProcSaveLoad(const syscall_args& a);
}  // namespace card_call

namespace movie_call {  // 13 and 14, movie_service
u32 PlayMovieFile(const syscall_args& a);
u32 PlayingMovieFile(const syscall_args& a);
}  // namespace movie_call

namespace music_call {  // 172 to 181, music_service
u32 PlayAT3(const syscall_args& a);
u32 StopAT3(const syscall_args& a);
u32 PauseAT3(const syscall_args& a);
u32 ResumeAT3(const syscall_args& a);
u32 GetStatusAT3(const syscall_args& a);
u32 StopAllAT3(const syscall_args& a);
u32 CallbackPlayerAT3(const syscall_args& a);
u32 AT3_SetFinish(const syscall_args& a);
u32 AT3_SetClearAll(const syscall_args& a);
u32 atrac3_set_volume(const syscall_args& a);
}  // namespace music_call

namespace sound_call {  // 182 to 190, sound_effect_service
u32 SoundPlayerMain(const syscall_args& a);
u32 SoundPlayerLoadSpkFile(const syscall_args& a);
u32 SoundPlayerLoadVabFile(const syscall_args& a);
u32 SpuGetAllKeysStatus(const syscall_args& a);
u32 SsUtKeyOnV(const syscall_args& a);
u32 SsUtSetVVol(const syscall_args& a);
u32 SpuSetKey(const syscall_args& a);
u32 SpuSetVoiceAttr(const syscall_args& a);
u32 SoundPlayerAllStopSE(const syscall_args& a);
}  // namespace sound_call

namespace play_call {  // 229 and 230, play_hooks_service
u32 post_game(const syscall_args& a);
u32 post_filter_man(const syscall_args& a);
}  // namespace play_call

namespace text_call {  // 226 to 228, text_overlay_service; 231 to 240, shop_window_service
u32 post_k_moji(const syscall_args& a);
u32 post_t_moji(const syscall_args& a);
u32 post_item_m3(const syscall_args& a);
u32 post_oyaji_menu(const syscall_args& a);
u32 post_oyaji_win1(const syscall_args& a);
u32 post_oyaji_win2(const syscall_args& a);
u32 post_oyaji_menu2(const syscall_args& a);
u32 post_oyaji_winb(const syscall_args& a);
u32 post_oyaji_wine(const syscall_args& a);
u32 post_oyaji_winf(const syscall_args& a);
u32 post_oyaji_wing(const syscall_args& a);
u32 post_oyaji_winm(const syscall_args& a);
u32 post_read_monster(const syscall_args& a);
}  // namespace text_call
