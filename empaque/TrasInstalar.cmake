# The last step of an install, run by cmake --install and by cpack after every file is in
# place. Given: MUNDO_STRIP (the strip program), MUNDO_PROGRAMAS (the programs' paths under
# the prefix), MUNDO_INSTALADOS (where a direct install lists its files) and, from
# empaque/AntesDeInstalar.cmake, MUNDO_CARPETAS_HECHAS (the folders a direct install made).

# A stripped install also drops .comment and .note, which only name the compiler and the
# linker, as Debian's own stripping of a package does.
if(CMAKE_INSTALL_DO_STRIP)
  foreach(sPrograma IN LISTS MUNDO_PROGRAMAS)
    execute_process(
      COMMAND "${MUNDO_STRIP}" --remove-section=.comment --remove-section=.note
              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${sPrograma}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

# A direct install (no DESTDIR: not the staging of a package) writes down every file it
# put in place, then every folder it made, each with a slash at its end, for the target
# desinstalar.
if("$ENV{DESTDIR}" STREQUAL "")
  set(aLista ${CMAKE_INSTALL_MANIFEST_FILES})
  foreach(sCarpeta IN LISTS MUNDO_CARPETAS_HECHAS)
    list(APPEND aLista "${sCarpeta}/")
  endforeach()
  list(JOIN aLista "\n" sLista)
  file(WRITE "${MUNDO_INSTALADOS}" "${sLista}\n")
endif()
