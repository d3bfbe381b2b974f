# The first step of an install, run by cmake --install and by cpack before any file is in
# place. Given: MUNDO_CARPETAS (the folders it installs into, under the prefix) and
# MUNDO_INSTALADOS (where a direct install lists what it put in place).

# A direct install (no DESTDIR: not the staging of a package) notes every folder that it
# is about to make, the prefix and its parents included: those of the folders it installs
# into that do not exist yet. The folders of an earlier install not yet removed are kept.
if("$ENV{DESTDIR}" STREQUAL "")
  set(MUNDO_CARPETAS_HECHAS)
  if(EXISTS "${MUNDO_INSTALADOS}")
    file(STRINGS "${MUNDO_INSTALADOS}" aAnteriores REGEX "/$")
    list(TRANSFORM aAnteriores REPLACE "/$" "" OUTPUT_VARIABLE MUNDO_CARPETAS_HECHAS)
  endif()
  foreach(sCarpeta IN LISTS MUNDO_CARPETAS)
    cmake_path(ABSOLUTE_PATH sCarpeta BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
    string(REGEX REPLACE "(.)/$" "\\1" sCarpeta "${sCarpeta}")  # as "prefix/" may end
    while(NOT EXISTS "${sCarpeta}")
      list(APPEND MUNDO_CARPETAS_HECHAS "${sCarpeta}")
      cmake_path(GET sCarpeta PARENT_PATH sCarpeta)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES MUNDO_CARPETAS_HECHAS)
endif()
