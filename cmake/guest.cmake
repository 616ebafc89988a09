# Guest programs: C and assembly compiled with Debian's mipsel cross
# compiler into module files by our own packer (tools/modpack).
#
#   klvr_guest_module(NAME LOAD 0x08A00000 SOURCES a.c b.S
#                     [LINKER_SCRIPT file.ld] [OUTPUT path] [CFLAGS ...])
#
# Without LINKER_SCRIPT the module is linked by cmake/guest.ld.in: text at
# LOAD + 64 (the module header takes the first 64 bytes), then data, then
# bss. Makes a target NAME whose output file is NAME.bin in the current
# binary folder (or OUTPUT).
find_program(KLVR_MIPS_CC mipsel-linux-gnu-gcc)
set(KLVR_GUEST_CFLAGS
  -O2 -EL -mabi=eabi -march=mips2 -mno-abicalls -fno-pic -G0 -ffreestanding -nostdlib
  -mno-check-zero-division -msingle-float -fno-builtin -fno-stack-protector
  -fno-asynchronous-unwind-tables -fno-tree-loop-distribute-patterns -Wall -Wextra -Wa,--no-warn)

function(klvr_guest_module name)
  cmake_parse_arguments(ARG "" "LOAD;LINKER_SCRIPT;OUTPUT" "SOURCES;CFLAGS" ${ARGN})
  if(NOT KLVR_MIPS_CC)
    message(FATAL_ERROR "mipsel-linux-gnu-gcc not found: run scripts/install-deps")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.guest)
  file(MAKE_DIRECTORY ${dir})
  if(ARG_LINKER_SCRIPT)
    set(ld ${ARG_LINKER_SCRIPT})
  else()
    set(KLVR_LOAD_ADDR ${ARG_LOAD})
    configure_file(${CMAKE_SOURCE_DIR}/cmake/guest.ld.in ${dir}/link.ld @ONLY)
    set(ld ${dir}/link.ld)
  endif()
  set(objs)
  foreach(src ${ARG_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(base ${src} NAME)
    set(obj ${dir}/${base}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${KLVR_MIPS_CC} ${KLVR_GUEST_CFLAGS} ${ARG_CFLAGS}
              -I${CMAKE_SOURCE_DIR}/guest -I${CMAKE_CURRENT_SOURCE_DIR} -c ${abs} -o ${obj}
      DEPENDS ${abs} IMPLICIT_DEPENDS C ${abs}
      COMMENT "guest cc ${base}" VERBATIM)
    list(APPEND objs ${obj})
  endforeach()
  if(ARG_OUTPUT)
    set(out ${ARG_OUTPUT})
  else()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.bin)
  endif()
  add_custom_command(OUTPUT ${out} ${dir}/${name}.elf
    COMMAND ${KLVR_MIPS_CC} ${KLVR_GUEST_CFLAGS} -T ${ld} -static -no-pie -Wl,--build-id=none -Wl,--no-warn-rwx-segments
            -o ${dir}/${name}.elf ${objs}
    COMMAND modpack ${dir}/${name}.elf ${out}
    DEPENDS ${objs} ${ld} modpack
    COMMENT "guest module ${name}" VERBATIM)
  add_custom_target(${name} DEPENDS ${out})
  set_target_properties(${name} PROPERTIES MODULE_FILE ${out} ELF_FILE ${dir}/${name}.elf)
endfunction()
