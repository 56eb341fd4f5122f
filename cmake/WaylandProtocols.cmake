# korvane_wayland_protocols(TARGET xml...): the client code of Wayland
# protocols, made from their files by wayland-scanner into the build
# folder's wayland/ and built into TARGET, whose sources include each
# header by the file's name: FILE.xml gives FILE-client-protocol.h.
# KORVANE_WAYLAND_SCANNER is the scanner, false where none is found.
include_guard(GLOBAL)

find_program(KORVANE_WAYLAND_SCANNER wayland-scanner)

function(korvane_wayland_protocols target)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/wayland")
  foreach(xml IN LISTS ARGN)
    get_filename_component(name "${xml}" NAME_WE)
    set(header "${dir}/${name}-client-protocol.h")
    set(code "${dir}/${name}-protocol.c")
    add_custom_command(
      OUTPUT "${header}" "${code}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
      COMMAND ${KORVANE_WAYLAND_SCANNER} client-header "${xml}" "${header}"
      COMMAND ${KORVANE_WAYLAND_SCANNER} private-code "${xml}" "${code}"
      DEPENDS "${xml}"
      COMMENT "Generating the ${name} client code"
      VERBATIM)
    target_sources(${target} PRIVATE "${header}" "${code}")
  endforeach()
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
