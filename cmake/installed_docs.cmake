# Run by `cmake --install` (install(CODE) in install.cmake): the documents
# and manual pages as they read once installed. In the source they name the
# programs under build/ and the guides under docs/; installed, the programs
# are on PATH and the guides in the documentation directory. Manual pages go
# in compressed, as man expects them.
#
# Set by the caller: VANTARO_SOURCE (the source tree), VANTARO_DOCS and
# VANTARO_MAN_PAGES (source files: docs/NAME.md or docs/LANG/NAME.md,
# man/NAME.1 or man/LANG/man1/NAME.1, each kept at its place below the
# directory), and the GNU directories relative to the prefix:
# VANTARO_DOCDIR, VANTARO_MANDIR, VANTARO_LIBDIR, VANTARO_DATADIR.

set(prefix "${CMAKE_INSTALL_PREFIX}")
set(stage "$ENV{DESTDIR}")

function(installed_text source out)
  file(READ "${source}" text)
  # The breaklog library first: its path holds "build/" too.
  string(REPLACE "/path/to/build/libvantaro-breaklog.so" "${prefix}/${VANTARO_LIBDIR}/vantaro/libvantaro-breaklog.so" text "${text}")
  string(REPLACE "build/libvantaro-breaklog.so" "${prefix}/${VANTARO_LIBDIR}/vantaro/libvantaro-breaklog.so" text "${text}")
  # The programs by name, not build/vantaro_0.1_amd64.deb nor build/bench/.
  string(REGEX REPLACE "(\\./)?build/(vantaro(-sim|-compare)?)([^A-Za-z0-9_.-]|$)" "\\2\\4" text "${text}")
  string(REGEX REPLACE "(^|[^A-Za-z0-9_./-])docs/(([a-z]+/)?[a-z-]+\\.md)" "\\1${prefix}/${VANTARO_DOCDIR}/\\2" text "${text}")
  string(REPLACE "/usr/share/doc/vantaro/" "${prefix}/${VANTARO_DOCDIR}/" text "${text}")
  # The example texts files by name (cmake/example_texts.cmake), not the directory alone.
  string(REGEX REPLACE "examples/((strings|faults|groups|actuators)\\.)" "${prefix}/${VANTARO_DATADIR}/vantaro/\\1" text "${text}")
  file(WRITE "${out}" "${text}")
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${out}" PARENT_SCOPE)
endfunction()

set(docdir "${stage}${prefix}/${VANTARO_DOCDIR}")
foreach(doc ${VANTARO_DOCS})
  file(RELATIVE_PATH name "${VANTARO_SOURCE}/docs" "${doc}")
  get_filename_component(dir "${docdir}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  message(STATUS "Installing: ${docdir}/${name}")
  installed_text("${doc}" "${docdir}/${name}")
endforeach()

foreach(page ${VANTARO_MAN_PAGES})
  file(RELATIVE_PATH name "${VANTARO_SOURCE}/man" "${page}")
  if(NOT name MATCHES "/")
    set(name "man1/${name}")
  endif()
  get_filename_component(mandir "${stage}${prefix}/${VANTARO_MANDIR}/${name}" DIRECTORY)
  get_filename_component(name "${name}" NAME)
  file(MAKE_DIRECTORY "${mandir}")
  message(STATUS "Installing: ${mandir}/${name}.gz")
  installed_text("${page}" "${mandir}/${name}")
  file(REMOVE "${mandir}/${name}.gz")
  execute_process(COMMAND gzip -9n "${mandir}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${mandir}/${name}")
  endif()
  list(REMOVE_ITEM CMAKE_INSTALL_MANIFEST_FILES "${mandir}/${name}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${mandir}/${name}.gz")
endforeach()
