// The 240 replaced library functions in number order, one row each: the
// entry addresses the program knows itself (the rest come from the game
// tables), the name, the handler, what each call costs the host before the
// variable work its handler charges (syscall_args.h), the pointer
// arguments the dispatcher checks, what becomes of the result, who answers
// the call and its flags.
// Trailing columns left out are: integer arguments, no result, answered
// by the core, no flags. The rows of the calls that other subsystems
// answer come from the lists of emu/services/.
#include "emu/gpu/gpu_calls.h"
#include "emu/gte/gte_calls.h"
#include "emu/hle/files.h"
#include "emu/hle/library_calls.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "emu/hle/service_calls.h"
#include "emu/hle/syscalls.h"

namespace {

// The graphics and geometry handlers read their own arguments and write v0
// (or F0) themselves.
template <u32 (*handler)()>
u32 regs(const syscall_args&) {
  // The handler is a template argument, so regs<gpu_call::DrawSync> and regs<gte_call::RotTrans>
  // are two separate functions, each with the plain signature that syscall_handler needs. The
  // value returned here is dropped: the rows built with regs<> stop after the cost column, which
  // leaves their result rule at none. If such a row asked for store as well, the dispatcher would
  // write this value over whatever v0 the handler had left. The form column stays at integer
  // arguments too, so a row of this kind asks the dispatcher for no checked host pointers.
  return handler();
}

using enum syscall_form;
using enum syscall_result;
using enum syscall_service;

}  // namespace

// A list's rows, answered through its table's handlers.
#define MOVIE_ROW(...) KLVR_CALL_ROW(movie, movie_call, __VA_ARGS__)
// Calls 15 to 25, between the movie rows and row 26. The same list builds the handlers in
// service_calls.cpp, so a row's number, name, handler and cost are written down once.
// KLVR_CALL_ROW puts them into the column order of syscall_entry and drops the signature and the
// argument list, which matter only to the handler's body. The entry addresses come in parentheses,
// since their commas would otherwise split them into several macro arguments; KLVR_UNPAREN takes
// the parentheses off again.
#define CARD_ROW(...) KLVR_CALL_ROW(card, card_call, __VA_ARGS__)
// Calls 172 to 181, so the list has to stand directly after row 171. KLVR_CALL_ROW ends each row
// with its own comma, which is why the lists stand in the table with no separator after them; a
// comma added there would leave an empty element and not compile. The service column set here ties
// the rows to the music interface: the handlers call through that table without a check and rely
// on the dispatcher to run them only while it is installed.
#define MUSIC_ROW(...) KLVR_CALL_ROW(music, music_call, __VA_ARGS__)
// Calls 182 to 190, between the music rows and row 191. The service is called sound_effects in the
// syscall_service enum, but its handlers live in sound_call, so the two names passed here differ
// by more than the ending. The first picks the interface that has to be installed, the second the
// namespace in which the handler of each row is looked up; a handler missing from that namespace
// stops the build.
#define SOUND_ROW(...) KLVR_CALL_ROW(sound_effects, sound_call, __VA_ARGS__)
// Calls 226 to 228, after row 225. The handlers share the namespace text_call with those of the
// shop windows, so a call name must not occur in both lists. The service still differs between the
// two, and that is what the dispatcher goes by: these rows depend on the text overlay interface
// alone, whether or not the shop window interface is installed.
#define TEXT_ROW(...) KLVR_CALL_ROW(text_overlays, text_call, __VA_ARGS__)
// Calls 229 and 230. In number order they fall between the text overlay rows and the shop window
// rows, so the table expands this list between the other two, although those two share a handler
// namespace. Swapping this list with the text overlay list would put call 229 at index 225, and
// the check below the table would then give 226 as the first call out of place.
#define PLAY_ROW(...) KLVR_CALL_ROW(play_hooks, play_call, __VA_ARGS__)
// Calls 231 to 240, the last rows before the closing "<error>" row. The handlers are in text_call,
// but the service is shop_windows, which is why the list needs a macro of its own. Expanded with
// TEXT_ROW it would still compile and pass both checks below, as those look only at numbers and
// costs; its handlers would then run on the strength of the text overlay interface while calling
// through the shop window one.
#define SHOP_ROW(...) KLVR_CALL_ROW(shop_windows, text_call, __VA_ARGS__)

// Laid out by hand: the formatter would give each field of a long row a
// line of its own.
// clang-format off
constexpr syscall_entry syscall_table[syscall_count + 1] = {
    {1, {.jp = 0x08906AF0u, .other = 0x08906AF0u}, "abs", library_call::abs, syscall_base_cost, ints, store},
    {2, {}, "labs", library_call::labs, syscall_base_cost, ints, store},
    {3, {}, "memcpy", library_call::memcpy, syscall_base_cost, ints, store},
    {4, {}, "memset", library_call::memset, syscall_base_cost, ints, store},
    {5, {}, "sprintf", library_call::sprintf, syscall_base_cost, ints, store},
    {6, {}, "strcat", library_call::strcat, syscall_base_cost, ints, store},
    {7, {}, "strcmp", library_call::strcmp, syscall_base_cost, ints, store},
    {8, {}, "strcpy", library_call::strcpy, syscall_base_cost, ints, store},
    {9, {}, "strlen", library_call::strlen, syscall_base_cost, ints, store},
    {10, {}, "strlwr", library_call::strlwr, syscall_base_cost, ints, store},
    {11, {.jp = 0x0890F9BCu, .other = 0x0890FA7Cu}, "GetFileSizeNoRetry",
     file_call::GetFileSizeNoRetry, syscall_base_cost, str_a0, store},
    {12, {}, "DVD_OpenSeekRead", file_call::DVD_OpenSeekRead, syscall_base_cost, ints, store},
    KLVR_MOVIE_CALLS(MOVIE_ROW)
    KLVR_CARD_CALLS(CARD_ROW)
    {26, {}, "psp_inkey", library_call::psp_inkey, syscall_base_cost, ints, store},
    {27, {}, "psp_inkey_ex", library_call::psp_inkey_ex, syscall_base_cost, ints, store},
    {28, {}, "StartGameOverTextureCache", regs<gpu_call::StartGameOverTextureCache>, syscall_base_cost},
    {29, {}, "EndGameOverTextureCache", regs<gpu_call::EndGameOverTextureCache>, syscall_base_cost},
    {30, {}, "EnableTransColor", regs<gpu_call::EnableTransColor>, syscall_base_cost},
    {31, {}, "MakeScreenShotOnFrameBuffer", regs<gpu_call::MakeScreenShotOnFrameBuffer>, syscall_base_cost},
    {32, {}, "DrawSync", regs<gpu_call::DrawSync>, syscall_base_cost},
    {33, {}, "VSync", regs<gpu_call::VSync>, syscall_base_cost},
    {34, {}, "ResetGraph", regs<gpu_call::ResetGraph>, syscall_base_cost},
    {35, {}, "Init256ClutTable", regs<gpu_call::Init256ClutTable>, syscall_base_cost},
    {36, {.jp = 0x08919E48u, .other = 0x0891BFE4u}, "LoadImage", regs<gpu_call::LoadImage>, syscall_base_cost},
    {37, {}, "StoreImage", regs<gpu_call::StoreImage>, syscall_base_cost},
    {38, {}, "ClearImage", regs<gpu_call::ClearImage>, syscall_base_cost},
    {39, {}, "MoveImage", regs<gpu_call::MoveImage>, syscall_base_cost},
    {40, {}, "MoveImageXYWH", regs<gpu_call::MoveImageXYWH>, syscall_base_cost},
    {41, {}, "LoadClut", regs<gpu_call::LoadClut>, syscall_base_cost},
    {42, {}, "LoadClut16colors", regs<gpu_call::LoadClut16colors>, syscall_base_cost},
    {43, {}, "ForceEntryClut256", regs<gpu_call::ForceEntryClut256>, syscall_base_cost},
    {44, {}, "LoadTPage", regs<gpu_call::LoadTPage>, syscall_base_cost},
    {45, {}, "AddPrim", regs<gpu_call::AddPrim>, syscall_base_cost},
    {46, {}, "VSyncCallback", regs<gpu_call::VSyncCallback>, syscall_base_cost},
    {47, {}, "ClearOTag", regs<gpu_call::ClearOTag>, syscall_base_cost},
    {48, {}, "SetSemiTrans", regs<gpu_call::SetSemiTrans>, syscall_base_cost},
    {49, {}, "SetShadeTex", regs<gpu_call::SetShadeTex>, syscall_base_cost},
    {50, {}, "SetDrawMode", regs<gpu_call::SetDrawMode>, syscall_base_cost},
    {51, {}, "SetDrawEnv", regs<gpu_call::SetDrawEnv>, syscall_base_cost},
    {52, {}, "PutDrawEnv", regs<gpu_call::PutDrawEnv>, syscall_base_cost},
    {53, {}, "PutDispEnv", regs<gpu_call::PutDispEnv>, syscall_base_cost},
    {54, {}, "SetDefDrawEnv", regs<gpu_call::SetDefDrawEnv>, syscall_base_cost},
    {55, {}, "SetDefDispEnv", regs<gpu_call::SetDefDispEnv>, syscall_base_cost},
    {56, {.jp = 0x0891CADCu, .other = 0x0891F2B0u}, "DrawOTag", regs<gpu_call::DrawOTag>, syscall_base_cost},
    {57, {}, "SetDispMask", regs<gpu_call::SetDispMask>, syscall_base_cost},
    {58, {}, "SetLineG2", regs<gpu_call::SetLineG2>, syscall_base_cost},
    {59, {}, "SetPolyG4", regs<gpu_call::SetPolyG4>, syscall_base_cost},
    {60, {}, "SetPolyGT3", regs<gpu_call::SetPolyGT3>, syscall_base_cost},
    {61, {}, "SetPolyGT4", regs<gpu_call::SetPolyGT4>, syscall_base_cost},
    {62, {}, "SetSprt", regs<gpu_call::SetSprt>, syscall_base_cost},
    {63, {}, "SetSprt16", regs<gpu_call::SetSprt16>, syscall_base_cost},
    {64, {}, "SetTile", regs<gpu_call::SetTile>, syscall_base_cost},
    {65, {}, "FntPrint", regs<gpu_call::FntPrint>, syscall_base_cost},
    {66, {}, "FrameImageMostBitOn", regs<gpu_call::FrameImageMostBitOn>, syscall_base_cost},
    {67, {}, "_Sin", regs<gpu_call::_Sin>, syscall_base_cost},
    {68, {}, "_Cos", regs<gpu_call::_Cos>, syscall_base_cost},
    {69, {}, "CdMix", library_call::returns_0, syscall_base_cost, ints, store},
    {70, {}, "ChangeClearPAD", syscall_no_effect, syscall_base_cost},
    {71, {}, "InitCARD", syscall_no_effect, syscall_base_cost},
    {72, {}, "StartCARD", library_call::returns_0, syscall_base_cost, ints, store},
    {73, {}, "_bu_init", syscall_no_effect, syscall_base_cost},
    {74, {}, "SsSetStereo", syscall_no_effect, syscall_base_cost},
    {75, {}, "SsSetMono", syscall_no_effect, syscall_base_cost},
    {76, {}, "SsSetMVol", syscall_no_effect, syscall_base_cost},
    {77, {}, "SsSetSerialAttr", syscall_no_effect, syscall_base_cost},
    {78, {}, "SsUtSetReverbDepth", syscall_no_effect, syscall_base_cost},
    {79, {}, "SsSeqPlay", syscall_no_effect, syscall_base_cost},
    {80, {}, "SsSeqOpen", library_call::returns_0, syscall_base_cost, ints, store},
    {81, {}, "SsSeqClose", syscall_no_effect, syscall_base_cost},
    {82, {}, "SsSeqStop", syscall_no_effect, syscall_base_cost},
    {83, {}, "SsSeqSetVol", syscall_no_effect, syscall_base_cost},
    {84, {}, "FntLoad", syscall_no_effect, syscall_base_cost},
    {85, {}, "FntOpen", library_call::returns_0, syscall_base_cost, ints, store},
    {86, {}, "SetDumpFnt", syscall_no_effect, syscall_base_cost},
    {87, {}, "SetGraphDebug", library_call::returns_0, syscall_base_cost, ints, store},
    {88, {}, "PadInit", syscall_no_effect, syscall_base_cost},
    {89, {}, "GsInitVcount", library_call::GsInitVcount, syscall_base_cost},
    {90, {}, "GsClearVcount", library_call::GsClearVcount, syscall_base_cost},
    {91, {}, "GsGetVcount", library_call::GsGetVcount, syscall_base_cost, ints, store},
    {92, {}, "CdControl", library_call::returns_2, syscall_base_cost, ints, store},
    {93, {}, "CdSync", library_call::returns_2, syscall_base_cost, ints, store},
    {94, {}, "KernelPowerTickDefault", syscall_no_effect, syscall_base_cost},
    {95, {}, "LoadGamePalette256", regs<gpu_call::LoadGamePalette256>, syscall_base_cost},
    {96, {}, "LoadGamePalette", regs<gpu_call::LoadGamePalette>, syscall_base_cost},
    {97, {}, "LoadGamePaletteDirect", regs<gpu_call::LoadGamePaletteDirect>, syscall_base_cost},
    {98, {}, "Krom2RawAdd", library_call::Krom2RawAdd, syscall_base_cost, ints, store},
    {99, {}, "ApplyRotMatrix", regs<gte_call::ApplyRotMatrix>, syscall_base_cost},
    {100, {}, "ScaleMatrix", regs<gte_call::ScaleMatrix>, syscall_base_cost},
    {101, {}, "CompMatrix", regs<gte_call::CompMatrix>, syscall_base_cost},
    {102, {}, "NormalColorDpq", regs<gte_call::NormalColorDpq>, syscall_base_cost},
    {103, {}, "NormalClip", regs<gte_call::NormalClip>, syscall_base_cost},
    {104, {}, "RotTrans", regs<gte_call::RotTrans>, syscall_base_cost},
    {105, {.jp = 0x089232DCu, .other = 0x089279C4u}, "RotTransPers", regs<gte_call::RotTransPers>, syscall_base_cost},
    {106, {}, "RotTransPers3", regs<gte_call::RotTransPers3>, syscall_base_cost},
    {107, {}, "RotTransPers4", regs<gte_call::RotTransPers4>, syscall_base_cost},
    {108, {}, "RotAverage3", regs<gte_call::RotAverage3>, syscall_base_cost},
    {109, {}, "RotAverage4", regs<gte_call::RotAverage4>, syscall_base_cost},
    {110, {}, "RotAverageNclip3", regs<gte_call::RotAverageNclip3>, syscall_base_cost},
    {111, {}, "RotAverageNclip4", regs<gte_call::RotAverageNclip4>, syscall_base_cost},
    {112, {}, "SquareRoot0", regs<gte_call::SquareRoot0>, syscall_base_cost},
    {113, {}, "SquareRoot12", regs<gte_call::SquareRoot12>, syscall_base_cost},
    {114, {}, "ratan2", regs<gte_call::ratan2>, syscall_base_cost},
    {115, {}, "VectorNormalS", regs<gte_call::VectorNormalS>, syscall_base_cost},
    {116, {}, "rcos", regs<gte_call::rcos>, syscall_base_cost},
    {117, {}, "rsin", regs<gte_call::rsin>, syscall_base_cost},
    {118, {}, "gte_command_dummy", regs<gte_call::gte_command_dummy>, syscall_base_cost},
    {119, {}, "InitGeom", regs<gte_call::InitGeom>, syscall_base_cost},
    {120, {}, "SetGeomScreen", regs<gte_call::SetGeomScreen>, syscall_base_cost},
    {121, {}, "SetGeomOffset", regs<gte_call::SetGeomOffset>, syscall_base_cost},
    {122, {}, "SetFarColor", regs<gte_call::SetFarColor>, syscall_base_cost},
    {123, {}, "SetFogNear", regs<gte_call::SetFogNear>, syscall_base_cost},
    {124, {}, "SetMulMatrix", regs<gte_call::SetMulMatrix>, syscall_base_cost},
    {125, {}, "InitRotMatrixZ", regs<gte_call::InitRotMatrixZ>, syscall_base_cost},
    {126, {}, "RotMatrixX", regs<gte_call::RotMatrixX>, syscall_base_cost},
    {127, {}, "RotMatrixY", regs<gte_call::RotMatrixY>, syscall_base_cost},
    {128, {}, "RotMatrixZ", regs<gte_call::RotMatrixZ>, syscall_base_cost},
    {129, {}, "RotMatrix", regs<gte_call::RotMatrix>, syscall_base_cost},
    {130, {}, "RotMatrixYXZ", regs<gte_call::RotMatrixYXZ>, syscall_base_cost},
    {131, {}, "SetRotMatrix", regs<gte_call::SetRotMatrix>, syscall_base_cost},
    {132, {}, "TransMatrix", regs<gte_call::TransMatrix>, syscall_base_cost},
    {133, {}, "SetTransMatrix", regs<gte_call::SetTransMatrix>, syscall_base_cost},
    {134, {}, "gte_SetTransVector", regs<gte_call::gte_SetTransVector>, syscall_base_cost},
    {135, {}, "gte_ldv0", regs<gte_call::gte_ldv0>, syscall_base_cost},
    {136, {}, "gte_ldv1", regs<gte_call::gte_ldv1>, syscall_base_cost},
    {137, {}, "gte_ldv2", regs<gte_call::gte_ldv2>, syscall_base_cost},
    {138, {}, "gte_ldv3c", regs<gte_call::gte_ldv3c>, syscall_base_cost},
    {139, {}, "gte_ldtrx", regs<gte_call::gte_ldtrx>, syscall_base_cost},
    {140, {}, "gte_ldtry", regs<gte_call::gte_ldtry>, syscall_base_cost},
    {141, {}, "gte_ldtrz", regs<gte_call::gte_ldtrz>, syscall_base_cost},
    {142, {}, "gte_ldtr", regs<gte_call::gte_ldtr>, syscall_base_cost},
    {143, {}, "gte_rtps", regs<gte_call::gte_rtps>, syscall_base_cost},
    {144, {}, "gte_rtpt", regs<gte_call::gte_rtpt>, syscall_base_cost},
    {145, {}, "_gte_stsxy", regs<gte_call::_gte_stsxy>, syscall_base_cost},
    {146, {}, "_gte_stsxy3_gt4", regs<gte_call::_gte_stsxy3_gt4>, syscall_base_cost},
    {147, {}, "_gte_stsxy3", regs<gte_call::_gte_stsxy3>, syscall_base_cost},
    {148, {}, "_gte_stszotz", regs<gte_call::_gte_stszotz>, syscall_base_cost},
    {149, {}, "_gte_stotz", regs<gte_call::_gte_stotz>, syscall_base_cost},
    {150, {}, "_gte_stopz", regs<gte_call::_gte_stopz>, syscall_base_cost},
    {151, {}, "gte_dpcs", regs<gte_call::gte_dpcs>, syscall_base_cost},
    {152, {}, "gte_strgb", regs<gte_call::gte_strgb>, syscall_base_cost},
    {153, {}, "gte_ldrgb", regs<gte_call::gte_ldrgb>, syscall_base_cost},
    {154, {}, "gte_nclip", regs<gte_call::gte_nclip>, syscall_base_cost},
    {155, {}, "gte_avsz3", regs<gte_call::gte_avsz3>, syscall_base_cost},
    {156, {}, "gte_avsz4", regs<gte_call::gte_avsz4>, syscall_base_cost},
    {157, {}, "gte_far_sz", regs<gte_call::gte_far_sz>, syscall_base_cost},
    {158, {}, "gte_ldv01c", regs<gte_call::gte_ldv01c>, syscall_base_cost},
    {159, {}, "_gte_stsxy01c", regs<gte_call::_gte_stsxy01c>, syscall_base_cost},
    {160, {}, "SetColorMatrix", regs<gte_call::SetColorMatrix>, syscall_base_cost},
    {161, {}, "SetLightMatrix", regs<gte_call::SetLightMatrix>, syscall_base_cost},
    {162, {}, "SetBackColor", regs<gte_call::SetBackColor>, syscall_base_cost},
    {163, {}, "NormalColorCol", regs<gte_call::NormalColorCol>, syscall_base_cost},
    {164, {}, "ConvAddressTablePS", library_call::ConvAddressTablePS, syscall_base_cost},
    {165, {}, "EnemySetTablesAddressConv", library_call::EnemySetTablesAddressConv, syscall_base_cost},
    {166, {}, "LoadOverlayProgramOnMemmory", overlay_call::LoadOverlayProgramOnMemmory, syscall_base_cost},
    {167, {.jp = 0x08925E80u, .other = 0x0892A1ECu}, "LoadOverlayProgram", overlay_call::LoadOverlayProgram, syscall_base_cost},
    {168, {}, "strFileAssign", syscall_no_effect, syscall_base_cost},
    {169, {}, "strFileUnassign", syscall_no_effect, syscall_base_cost},
    {170, {}, "InitPlayerAT3", syscall_no_effect, syscall_base_cost},
    {171, {}, "FinishPlayerAT3", syscall_no_effect, syscall_base_cost},
    KLVR_MUSIC_CALLS(MUSIC_ROW)
    KLVR_SOUND_EFFECT_CALLS(SOUND_ROW)
    {191, {.jp = 0x0892DE14u, .other = 0x08932AD4u}, "Stp_Read", pack_call::Stp_Read, syscall_base_cost},
    {192, {}, "Stp_Abort", pack_call::Stp_Abort, syscall_base_cost},
    {193, {}, "Stp_IsReadFinish", pack_call::Stp_IsReadFinish, syscall_base_cost, ints, store},
    {194, {}, "Stp_GetPtr_PsOverRay", pack_call::Stp_GetPtr_PsOverRay, syscall_base_cost, ints, store},
    {195, {}, "Stp_GetPtr_Spk", pack_call::Stp_GetPtr_Spk, syscall_base_cost, ints, store},
    {196, {}, "Stp_GetPtr_Font", pack_call::Stp_GetPtr_Font, syscall_base_cost, ints, store},
    {197, {}, "Stp_GetPtr_PspOverRay", pack_call::Stp_GetPtr_PspOverRay, syscall_base_cost, ints, store},
    {198, {}, "Stp_GetSize_PspOverRay", pack_call::Stp_GetSize_PspOverRay, syscall_base_cost, ints, store},
    {199, {}, "Wxp_Read", pack_call::Wxp_Read, syscall_base_cost},
    {200, {}, "Wxp_IsReadFinish", pack_call::Wxp_IsReadFinish, syscall_base_cost, ints, store},
    {201, {}, "Wxp_GetPtr_PsOverRay", pack_call::Wxp_GetPtr_PsOverRay, syscall_base_cost, ints, store},
    {202, {}, "Wxp_GetPtr_Font", pack_call::Wxp_GetPtr_Font, syscall_base_cost, ints, store},
    {203, {}, "Wxp_GetPtr_PspOverRay", pack_call::Wxp_GetPtr_PspOverRay, syscall_base_cost, ints, store},
    {204, {}, "Wxp_GetSize_PspOverRay", pack_call::Wxp_GetSize_PspOverRay, syscall_base_cost, ints, store},
    {205, {}, "Tp_Read", pack_call::Tp_Read, syscall_base_cost},
    {206, {}, "Tp_IsReadFinish", pack_call::Tp_IsReadFinish, syscall_base_cost, ints, store},
    {207, {}, "Tp_GetPtr_PsOverRay", pack_call::Tp_GetPtr_PsOverRay, syscall_base_cost, ints, store},
    {208, {}, "Tp_GetPtr_Spk", pack_call::Tp_GetPtr_Spk, syscall_base_cost, ints, store},
    {209, {}, "Tp_GetPtr_Font", pack_call::Tp_GetPtr_Font, syscall_base_cost, ints, store},
    {210, {}, "Tp_GetPtr_PspOverRay", pack_call::Tp_GetPtr_PspOverRay, syscall_base_cost, ints, store},
    {211, {}, "Tp_GetSize_PspOverRay", pack_call::Tp_GetSize_PspOverRay, syscall_base_cost, ints, store},
    {212, {}, "Plp_Read", pack_call::Plp_Read, syscall_base_cost},
    {213, {}, "Plp_IsReadFinish", pack_call::Plp_IsReadFinish, syscall_base_cost, ints, store},
    {214, {}, "Plp_GetPtr_Spk", pack_call::Plp_GetPtr_Spk, syscall_base_cost, ints, store},
    {215, {}, "Plp_GetPtr_Spk2", pack_call::Plp_GetPtr_Spk2, syscall_base_cost, ints, store},
    {216, {}, "Plp_GetPtr_Font", pack_call::Plp_GetPtr_Font, syscall_base_cost, ints, store},
    {217, {}, "Plp_GetPtr_PspOverRay", pack_call::Plp_GetPtr_PspOverRay, syscall_base_cost, ints, store},
    {218, {}, "Plp_GetSize_PspOverRay", pack_call::Plp_GetSize_PspOverRay, syscall_base_cost, ints, store},
    {219, {}, "Otp_Read", pack_call::Otp_Read, syscall_base_cost},
    {220, {}, "Otp_IsReadFinish", pack_call::Otp_IsReadFinish, syscall_base_cost, ints, store},
    {221, {}, "Otp_GetPtr_Font", pack_call::Otp_GetPtr_Font, syscall_base_cost, ints, store},
    {222, {}, "Backread_GetBGMPtr", pack_call::Backread_GetBGMPtr, syscall_base_cost, ints, store},
    {223, {}, "Backread_GetBGMSize", pack_call::Backread_GetBGMSize, syscall_base_cost, ints, store},
    {224, {}, "sceKernelDelayThreadCB", syscall_no_effect, syscall_base_cost},
    {225, {.jp = 0x090E3AC8u, .other = 0x090F5520u}, "WaitDrawAndVSync", syscall_no_effect, syscall_base_cost, ints, none, core,
     syscall_ends_frame},
    KLVR_TEXT_OVERLAY_CALLS(TEXT_ROW)
    KLVR_PLAY_HOOK_CALLS(PLAY_ROW)
    KLVR_SHOP_WINDOW_CALLS(SHOP_ROW)
    {0, {}, "<error>", syscall_no_effect, syscall_base_cost},
};
// clang-format on

namespace {

// The first call number whose row is out of place (row n - 1 must be call
// n, and the last row the "<error>" row), or 0 when every row is where the
// dispatcher looks for it: a list expanded at the wrong place, or a row
// left out, does not compile.
consteval u32 first_row_out_of_place() {
  // Walks the calls in order and stops at the first mismatch, so the result is the lowest call
  // number whose place is wrong. If row 26 were left out, index 25 would hold call 27 and the
  // result would be 26; all the rows behind it would be shifted too, but the first one shows where
  // to look. The rows that come from the service lists are checked like those written by hand,
  // because the table is read after the macros have been expanded. The cast is there because the
  // number column is signed and n is not.
  for (u32 n = 1; n <= syscall_count; ++n)
    if (syscall_table[n - 1].number != static_cast<i32>(n)) return n;
  // Reached only when calls 1 to syscall_count are all in place. The closing row sits at index
  // syscall_count, one past the last call, and is recognized by its number 0, which no call has.
  // The result syscall_count + 1 stands for that row, so it can be confused neither with a real
  // call number nor with the 0 that means everything is in order.
  return syscall_table[syscall_count].number == 0 ? 0 : syscall_count + 1;
}
// Keeps the rule that call n is found at index n - 1 without a search. The function is consteval
// and the table constexpr, so the test is done entirely while compiling and costs nothing at run
// time. Whoever adds a call has to put its row at the place its number gives and raise
// syscall_count with it, which also sets the array's size; a row too many for that size is refused
// by the compiler before this test matters.
static_assert(first_row_out_of_place() == 0, "row n - 1 of syscall_table is not call n");

// The first call number whose row has no cost (less than the base that
// every call costs), or 0: a row cannot come without one.
consteval u32 first_row_without_cost() {
  // The base cost is 8, so a row with 7 is refused and one with 8 passes. The test matters for the
  // rows from the service lists above all, since each of them brings its own cost column, while
  // the rows written by hand name syscall_base_cost directly. The closing "<error>" row at index
  // syscall_count is not visited, as it stands for no call.
  for (u32 n = 1; n <= syscall_count; ++n)
    if (syscall_table[n - 1].cost < syscall_base_cost) return n;
  // Calls are numbered from 1, so 0 is free to mean that no row failed.
  return 0;
}
// The cost is what lets a guest that loops on a call reach its step limit, even when the handler
// charges nothing more, as with the calls answered by syscall_no_effect. A row that cost nothing
// would let such a loop go on without being counted for the call. Since the assertion above has
// already fixed the order of the rows, the n found here is the number of the call to correct, and
// not just a position in the table.
static_assert(first_row_without_cost() == 0, "a row of syscall_table has no cost");

}  // namespace
