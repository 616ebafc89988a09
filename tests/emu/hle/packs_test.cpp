// Data packs on the fixture packs: reads into the slot buffers, the
// repeat rules of stp and plp, sub-file look-ups, clamps and failures.
#include "emu/hle/packs.h"
#include "emu/asset_fixture.h"
#include "emu/cpu_fixture.h"
#include "emu/hle/syscalls.h"
#include "klvr/base_dir.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

// Runs the handler of pack call n's row on a0 and a1, as the dispatcher
// does, and gives back its result.
u32 run_pack_call(u32 n, u32 a0, u32 a1) {
  mips_set_reg(MIPS_A0, a0);
  mips_set_reg(MIPS_A1, a1);
  return syscall_row(n).handler(syscall_marshal(n));
}

constexpr guest_addr k_prefix_text = 0x08B10000u;

struct packs_fixture : ::testing::Test {
  void SetUp() override {
    if (!fixture_file_exists(k_fixture_base, "pack/jp/stp03.bin")) GTEST_SKIP() << "no fixture data";
    fresh_cpu();
    set_base_dir(k_fixture_base);
  }
  void TearDown() override { set_base_dir(""); }
  // What the boot does: the slot records and the pack prefix.
  void boot(bool jp, const char* prefix = nullptr) {
    is_jp_edition = jp ? 1 : 0;
    init_pack_slots();
    const char* p = prefix ? prefix : (jp ? "pack/jp/" : "pack/eu/");
    std::memcpy(guest_ptr(k_prefix_text), p, std::strlen(p) + 1);
    guest_write32(pack_prefix_pointer_addr(), k_prefix_text);
  }
  static i32 slot(u32 kind, u32 offset) {
    return static_cast<i32>(guest_read32(pack_slot_addr(kind) + offset));
  }
  static std::string name(u32 kind) {
    return reinterpret_cast<const char*>(guest_ptr(pack_slot_addr(kind) + pack_slot_name));
  }
};

using Packs = packs_fixture;

TEST_F(Packs, InitWritesTheSlotRecords) {
  boot(true);
  EXPECT_EQ(pack_slot_addr(pack_stp), 0x08E2A238u);
  for (u32 k = 0; k < pack_kind_count; ++k) {
    EXPECT_EQ(slot(k, pack_slot_kind), static_cast<i32>(k));
    EXPECT_EQ(slot(k, pack_slot_loaded), -1);
    EXPECT_EQ(slot(k, pack_slot_requested), -1);
    EXPECT_EQ(slot(k, 40), -1);
    EXPECT_EQ(static_cast<u32>(slot(k, pack_slot_buffer)), pack_buffer_addr(k));
    EXPECT_EQ(static_cast<u32>(slot(k, pack_slot_buffer_size)), pack_buffer_size(k));
  }
  EXPECT_EQ(static_cast<u32>(slot(pack_plp, pack_slot_buffer)), 0x08FBC500u);
  boot(false);
  EXPECT_EQ(pack_slot_addr(pack_otp), 0x08E2E5F8u + 5 * 116);
}

TEST_F(Packs, StpIsReadOnceForTheSameNumberPlpEveryTime) {
  boot(true);
  run_pack_call(191, 3, 0);
  EXPECT_EQ(name(pack_stp), "pack/jp/stp03.bin");
  EXPECT_EQ(slot(pack_stp, pack_slot_loaded), 3);
  EXPECT_EQ(run_pack_call(193, 0, 0), 1u);
  const guest_addr spk = run_pack_call(195, 0, 0);
  EXPECT_EQ(spk, 0x08E2A780u);  // buffer + 128 + the 0x200 at offset 16
  EXPECT_EQ(guest_read32(0x08E2A500u + 16), 0x200u);
  EXPECT_EQ(guest_read8(spk), 0x22);
  guest_write8(spk, 0);
  run_pack_call(191, 3, 0);
  EXPECT_EQ(guest_read8(spk), 0) << "read again";

  run_pack_call(212, 2, 0);
  const guest_addr font = run_pack_call(216, 0, 0);
  EXPECT_EQ(guest_read8(font), 0x90);
  guest_write8(font, 0);
  run_pack_call(212, 2, 0);
  EXPECT_EQ(guest_read8(font), 0x90) << "plp is read every time";
  EXPECT_EQ(run_pack_call(213, 0, 0), 1u);
}

struct subfile_row {
  const char* what;
  u32 read_call, read_a0, read_a1;
  u32 call, a0;
  u32 want;  // a size, or the byte at the address
  bool is_size;
};

TEST_F(Packs, CallsHandOutTheirSubFiles) {
  const subfile_row rows[] = {
      {"Stp_GetPtr_PsOverRay", 191, 4, 0, 194, 0, 0x44, false},
      {"Stp_GetPtr_Font", 191, 4, 0, 196, 0, 0x46, false},
      {"Stp_GetPtr_PspOverRay", 191, 4, 0, 197, 0, 0x47, false},
      {"Stp_GetSize_PspOverRay", 191, 4, 0, 198, 0, 0x40, true},
      {"Wxp_GetPtr_PsOverRay of w1", 199, 1, 5, 201, 1, 0x70, false},
      {"Wxp_GetPtr_Font of w1", 199, 1, 5, 202, 1, 0x71, false},
      {"Wxp_GetPtr_PspOverRay of w0", 199, 0, 2, 203, 0, 0x62, false},
      {"Wxp_GetSize_PspOverRay of w0", 199, 0, 2, 204, 0, 0x200, true},
      {"Tp_GetPtr_Spk", 205, 1, 0, 208, 0, 0x81, false},
      {"Tp_GetPtr_PspOverRay", 205, 1, 0, 210, 0, 0x83, false},
      {"Tp_GetSize_PspOverRay", 205, 1, 0, 211, 0, 0x180, true},
      {"Plp_GetPtr_Spk is sub-file 1", 212, 2, 0, 214, 0, 0x91, false},
      {"Plp_GetPtr_Spk2 is sub-file 3", 212, 2, 0, 215, 0, 0x93, false},
      {"Plp_GetPtr_PspOverRay is sub-file 2", 212, 2, 0, 217, 0, 0x92, false},
      {"Plp_GetSize_PspOverRay", 212, 2, 0, 218, 0, 0x400, true},
      {"Otp_GetPtr_Font from the common folder", 219, 1, 0, 221, 0, 0xB0, false},
  };
  for (bool jp : {true, false}) {
    boot(jp);
    for (const subfile_row& r : rows) {
      run_pack_call(r.read_call, r.read_a0, r.read_a1);
      const u32 v = run_pack_call(r.call, r.a0, 0);
      if (r.is_size)
        EXPECT_EQ(v, r.want) << r.what;
      else
        EXPECT_EQ(guest_read8(v), r.want) << r.what;
    }
  }
  EXPECT_EQ(name(pack_w1p), "pack/eu/w1p05.bin");
  EXPECT_EQ(pack_subfile_addr(pack_w1p, 0), 0x08F958C0u + 128);
  EXPECT_EQ(run_pack_call(222, 0, 0), 0x0908C8C0u);
  EXPECT_EQ(run_pack_call(200, 1, 0), 1u);
  // The sound-bank loader's table: stp, plp, plp, tp.
  EXPECT_EQ(sound_bank_packs[1].addr(1), pack_subfile_addr(pack_plp, 1));
  EXPECT_EQ(sound_bank_packs[3].size(3), 0x180u);
}

TEST_F(Packs, AnOversizedPackIsCutAtItsBuffer) {
  boot(true);
  const guest_addr after = pack_buffer_addr(pack_w0p) + pack_buffer_size(pack_w0p);
  ASSERT_EQ(after, pack_buffer_addr(pack_w1p));
  guest_write32(after, 0xC0FFEE00u);
  test_output::stdout_capture printed;
  run_pack_call(199, 0, 9);
  const std::string out = printed.take();
  EXPECT_NE(out.find("WARNING: \"pack/jp/w0p09.bin\" has 49152 bytes, its buffer 45056"), std::string::npos)
      << out;
  EXPECT_EQ(guest_read32(after), 0xC0FFEE00u);
  EXPECT_EQ(slot(pack_w0p, pack_slot_loaded), 9);
  EXPECT_EQ(run_pack_call(201, 0, 0), pack_buffer_addr(pack_w0p) + 128);
}

// A missing pack still counts as loaded, so a game that waits for the
// number goes on; its buffer keeps the pack before it, whose sub-files the
// look-ups then serve.
TEST_F(Packs, AMissingPackClaimsItsNumberAndKeepsTheBuffer) {
  boot(true);
  run_pack_call(191, 3, 0);
  const u32 sub3 = run_pack_call(197, 0, 0), size3 = run_pack_call(198, 0, 0);
  ASSERT_NE(sub3, 0u);
  ASSERT_NE(size3, 0u);
  test_output::stdout_capture printed;
  run_pack_call(191, 99, 0);
  EXPECT_EQ(slot(pack_stp, pack_slot_loaded), 99);
  EXPECT_EQ(slot(pack_stp, pack_slot_requested), 99);
  EXPECT_EQ(run_pack_call(193, 0, 0), 1u);
  EXPECT_EQ(run_pack_call(197, 0, 0), sub3);
  EXPECT_EQ(run_pack_call(198, 0, 0), size3);
  const std::string out = printed.take();
  EXPECT_NE(out.find("Missing file: \"pack/jp/stp99.bin\"\n"), std::string::npos) << out;
  // A tp read of the same missing number is not tried again (each read in
  // a frame of its own, where a repeated line would be said again).
  const std::string tp_missing = "Missing file: \"pack/jp/tp99.bin\"\n";
  for (const bool first : {true, false}) {
    test_output::stdout_capture tp_printed;
    run_pack_call(205, 99, 0);
    const std::string tp_out = tp_printed.take();
    EXPECT_EQ(tp_out.find(tp_missing) != std::string::npos, first) << tp_out;
  }
  EXPECT_EQ(slot(pack_tp, pack_slot_loaded), 99);
  // The number asked before is read again.
  run_pack_call(191, 3, 0);
  EXPECT_EQ(slot(pack_stp, pack_slot_loaded), 3);
  EXPECT_EQ(run_pack_call(197, 0, 0), sub3);
}

TEST_F(Packs, SubFilesAreCheckedAgainstTheBuffer) {
  boot(true);
  run_pack_call(191, 4, 0);
  const guest_addr b = pack_buffer_addr(pack_stp);
  const u32 room = pack_buffer_size(pack_stp) - 128;
  guest_write32(b + 8 + 8 * 1, room + 1);  // offset past the buffer
  EXPECT_EQ(run_pack_call(195, 0, 0), 0u);
  guest_write32(b + 8 + 8 * 2, 0x10);
  guest_write32(b + 12 + 8 * 2, 0xFFFFFFF8u);  // size past the buffer (and past 2^32 with the offset)
  EXPECT_EQ(run_pack_call(196, 0, 0), 0u);
  guest_write32(b + 8 + 8 * 2, room - 0x10);
  guest_write32(b + 12 + 8 * 2, 0x10);  // the buffer's last 16 bytes
  EXPECT_EQ(run_pack_call(196, 0, 0), b + 128 + room - 0x10);
  EXPECT_EQ(pack_subfile_size(pack_stp, 15), 0u) << "no sub-file 15 in a 128-byte header";
  EXPECT_NE(run_pack_call(197, 0, 0), 0u);
}

// A pack that comes back with guest memory (a suspend snapshot copies the
// buffers and slot records back): its header in the buffer and the slot's
// loaded and requested numbers are all the getters need.
TEST_F(Packs, PackRestoredWithGuestMemoryServesItsSubFiles) {
  struct row {
    const char* what;
    u32 kind, call, a0;
    u32 sub;  // the sub-file the call reads
    bool is_size;
  } rows[] = {
      {"Stp_GetPtr_Spk", pack_stp, 195, 0, 1, false},
      {"Stp_GetSize_PspOverRay", pack_stp, 198, 0, 3, true},
      {"Wxp_GetPtr_Font of w1", pack_w1p, 202, 1, 1, false},
      {"Tp_GetPtr_PsOverRay", pack_tp, 207, 0, 0, false},
      {"Plp_GetPtr_Spk2", pack_plp, 215, 0, 3, false},
      {"Plp_GetSize_PspOverRay", pack_plp, 218, 0, 2, true},
      {"Otp_GetPtr_Font", pack_otp, 221, 0, 0, false},
  };
  for (bool jp : {true, false}) {
    boot(jp);
    for (const row& r : rows) {
      SCOPED_TRACE(r.what);
      const guest_addr b = pack_buffer_addr(r.kind);
      for (u32 n = 0; n < 4; ++n) {
        guest_write32(b + 8 + 8 * n, 0x40 * n);
        guest_write32(b + 12 + 8 * n, 0x20 + n);
      }
      guest_write32(pack_slot_addr(r.kind) + pack_slot_loaded, 7);
      guest_write32(pack_slot_addr(r.kind) + pack_slot_requested, 7);
      const u32 want = r.is_size ? 0x20 + r.sub : b + 128 + 0x40 * r.sub;
      EXPECT_EQ(run_pack_call(r.call, r.a0, 0), want);
    }
    EXPECT_EQ(sound_bank_packs[0].addr(1), pack_buffer_addr(pack_stp) + 128 + 0x40);
    EXPECT_EQ(sound_bank_packs[3].size(2), 0x22u);
  }
}

// A pack cut inside its header is reported and counts as loaded, like a
// missing one; the look-ups read the table as the buffer holds it and
// still serve only what lies inside the buffer.
TEST_F(Packs, APackShorterThanItsHeaderIsReportedAndCountsAsLoaded) {
  const test_files::scratch_dir scratch("assets");
  const std::string dir = scratch.dir() + "/";
  std::vector<u8> bytes(64, 0);
  bytes[12] = 0x10;  // sub-file 0: offset 0, 16 bytes
  bytes[16] = 0xFF;  // sub-file 1: offset past the buffer
  bytes[17] = 0xFF;
  bytes[18] = 0xFF;
  write_scratch_file(dir, "assets/pack/jp/stp05.bin", bytes);
  set_base_dir(dir);
  boot(true);
  const guest_addr b = pack_buffer_addr(pack_stp);
  guest_write32(b + 8 + 8 * 7, 0x40);  // sub-file 7 lies beyond the file's 64 bytes
  guest_write32(b + 12 + 8 * 7, 0x30);
  test_output::stdout_capture printed;
  run_pack_call(191, 5, 0);
  const u32 addr = run_pack_call(194, 0, 0);
  const u32 spk = run_pack_call(195, 0, 0);
  const std::string out = printed.take();
  EXPECT_NE(out.find("shorter than a pack header"), std::string::npos) << out;
  EXPECT_EQ(slot(pack_stp, pack_slot_loaded), 5);
  EXPECT_EQ(addr, b + 128);
  EXPECT_EQ(spk, 0u);
  EXPECT_EQ(pack_subfile_addr(pack_stp, 7), b + 128 + 0x40);
  EXPECT_EQ(pack_subfile_size(pack_stp, 7), 0x30u);
}

TEST_F(Packs, BadWeaponKindsAndNamesThatDoNotFitDoNothing) {
  boot(false);
  run_pack_call(199, 2, 5);
  for (u32 k = 0; k < pack_kind_count; ++k) EXPECT_EQ(slot(k, pack_slot_requested), -1);
  EXPECT_EQ(run_pack_call(200, 2, 0), 0u);
  EXPECT_EQ(run_pack_call(201, 0xFFFFFFFFu, 0), 0u);

  const std::string long_prefix(60, 'p');
  boot(false, (long_prefix + "/").c_str());
  run_pack_call(212, 2, 0);
  EXPECT_EQ(name(pack_plp), "");
  EXPECT_EQ(slot(pack_plp, pack_slot_requested), 2);
  EXPECT_EQ(slot(pack_plp, pack_slot_loaded), -1);
}

TEST_F(Packs, TexturePackStaysInTheTpBuffer) {
  boot(true);
  const guest_addr after = pack_buffer_addr(pack_tp) + pack_buffer_size(pack_tp);
  guest_write32(after, 0xC0FFEE00u);
  test_output::stdout_capture printed;
  EXPECT_EQ(load_texture_pack(6), pack_buffer_size(pack_tp));
  printed.take();
  EXPECT_EQ(guest_read32(after), 0xC0FFEE00u);
  EXPECT_EQ(load_texture_pack(3), 0x480u);
  EXPECT_EQ(guest_read8(0x08F90500u + 128), 0xA3);
}

}  // namespace
