# What cmake --install, the .deb of cpack and the Debian package install, included by the
# top CMakeLists.txt after the programs are defined: the programs, every manual page of
# man/, the atlas scripts, every bash completion of completado/, the README with the files
# it links, the changelog and the copyright.

# debian/changelog is the one changelog: its first entry gives the version, which must be
# the project's, and its date is the time stamp of every file of the .deb.
file(STRINGS debian/changelog aPrimera LIMIT_COUNT 1)
if(NOT aPrimera MATCHES "^mundo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins '${aPrimera}', not the version ${PROJECT_VERSION}")
endif()

# debian/control is the one description of the package, for cpack too: the summary, the
# long description and the suggested packages of its binary package.
file(STRINGS debian/control aControl)
set(sCampo "")
set(MUNDO_DESCRIPCION "")
foreach(sLinea IN LISTS aControl)
  if(sLinea MATCHES "^([A-Za-z-]+):[ ]*(.*)$")
    set(sCampo "${CMAKE_MATCH_1}")
    set(MUNDO_CONTROL_${sCampo} "${CMAKE_MATCH_2}")
  elseif(sCampo STREQUAL "Description" AND sLinea MATCHES "^ (.*)$")
    string(APPEND MUNDO_DESCRIPCION "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(STRIP "${MUNDO_DESCRIPCION}" MUNDO_DESCRIPCION)
string(REGEX REPLACE "[ ,]+$" "" MUNDO_CONTROL_Suggests "${MUNDO_CONTROL_Suggests}")

set(MUNDO_MANTENEDOR "mundo developers <mundo@example.org>"
    CACHE STRING "The .deb's Maintainer and where --help says to report bugs, as NAME <ADDRESS>")
set(MUNDO_PAGINA "" CACHE STRING "The .deb's Homepage and the one --help gives (none when empty)")
option(MUNDO_CAMBIOS_Y_COPYRIGHT "Install the changelog and the copyright (debhelper does it)" ON)
string(REGEX REPLACE "^.*<(.*)>.*$" "\\1" sCorreo "${MUNDO_MANTENEDOR}")
target_compile_definitions(mundo-semilla PRIVATE MUNDO_CORREO="${sCorreo}"
                                                 MUNDO_PAGINA="${MUNDO_PAGINA}")

# The manual pages and the changelog are installed gzipped, as Debian wants them: made at
# build time with gzip -9n (no name or time stamp in the file, so the same bytes on every
# build).
find_program(MUNDO_GZIP gzip REQUIRED)
file(GLOB aPaginas CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
list(SORT aPaginas)
set(aComprimidos)
set(aPaginasComprimidas)
foreach(sEntrada ${aPaginas} ${PROJECT_SOURCE_DIR}/debian/changelog)
  cmake_path(GET sEntrada FILENAME sNombre)
  set(sCopia ${PROJECT_BINARY_DIR}/comprimidos/${sNombre})
  add_custom_command(
    OUTPUT ${sCopia}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${sEntrada} ${sCopia}
    COMMAND ${MUNDO_GZIP} -9nf ${sCopia}
    DEPENDS ${sEntrada}
    COMMENT "Compressing ${sNombre}")
  list(APPEND aComprimidos ${sCopia}.gz)
  if(sEntrada IN_LIST aPaginas)
    list(APPEND aPaginasComprimidas ${sCopia}.gz)
  endif()
endforeach()
add_custom_target(mundo_comprimidos ALL DEPENDS ${aComprimidos})

# The files a Markdown file links by a relative path, and the files those link in turn, to
# be installed beside it as they stand beside it in the tree, so that no link of the
# installed copy is dead: their paths in the tree, relative to its top, in aRelativas, and
# what to install for each in aFuentes. The licence, LICENSE, is installed as the
# copyright file (Debian's name for it): a Markdown file that links it is installed as a
# copy that links the copyright file instead. A link to a file the tree lacks is said at
# configure time.
function(mundo_enlazados sFichero aFuentes aRelativas)
  set(aPendientes "${sFichero}")
  set(aVistos "${sFichero}")
  set(aInstalar)
  string(ASCII 28 cAbre)
  string(ASCII 29 cCierra)
  while(aPendientes)
    list(POP_FRONT aPendientes sActual)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sActual})
    file(RELATIVE_PATH sRelativa ${PROJECT_SOURCE_DIR} ${sActual})
    if(NOT sActual MATCHES "\\.md$")
      list(APPEND aInstalar ${sActual})
      continue()
    endif()
    cmake_path(GET sActual PARENT_PATH sCarpeta)
    cmake_path(GET sRelativa PARENT_PATH sCarpetaRelativa)
    file(READ ${sActual} sOriginal)
    set(sCopia "${sOriginal}")
    # Brackets would break CMake's lists: each becomes a control character first.
    string(REPLACE "[" "${cAbre}" sTexto "${sOriginal}")
    string(REPLACE "]" "${cCierra}" sTexto "${sTexto}")
    # Inline links and images, ](PATH) or ](PATH "TITLE"), and reference definitions.
    string(REGEX MATCHALL "${cCierra}\\([^) ]+|\n${cAbre}[^${cCierra}\n]+${cCierra}: *[^ \n]+"
           aEnlaces "${sTexto}")
    foreach(sEnlace IN LISTS aEnlaces)
      string(REGEX REPLACE "^(${cCierra}\\(|\n${cAbre}[^${cCierra}]+${cCierra}: *)" "" sEnlace
                           "${sEnlace}")
      string(REGEX REPLACE "#.*$" "" sRuta "${sEnlace}")
      if(sRuta STREQUAL "" OR sRuta MATCHES "^([a-z]+:|/)")
        continue()  # a place in the same file, an address or an absolute path
      endif()
      cmake_path(ABSOLUTE_PATH sRuta BASE_DIRECTORY ${sCarpeta} NORMALIZE)
      if(sRuta STREQUAL "${PROJECT_SOURCE_DIR}/LICENSE")
        file(RELATIVE_PATH sCopyright /d/${sCarpetaRelativa} /d/copyright)
        string(REPLACE "](${sEnlace}" "](${sCopyright}" sCopia "${sCopia}")
        string(REPLACE "]: ${sEnlace}" "]: ${sCopyright}" sCopia "${sCopia}")
      elseif(NOT EXISTS ${sRuta} OR IS_DIRECTORY ${sRuta})
        message(WARNING "${sActual} links ${sRuta}, which is no file of the tree")
      elseif(NOT sRuta IN_LIST aVistos)
        list(APPEND aVistos ${sRuta})
        list(APPEND aPendientes ${sRuta})
      endif()
    endforeach()
    if(sCopia STREQUAL sOriginal)
      list(APPEND aInstalar ${sActual})
    else()
      set(sVariante ${PROJECT_BINARY_DIR}/documentos/${sRelativa})
      file(WRITE ${sVariante}.nueva "${sCopia}")
      file(COPY_FILE ${sVariante}.nueva ${sVariante} ONLY_IF_DIFFERENT)
      list(APPEND aInstalar ${sVariante})
    endif()
  endwhile()
  list(TRANSFORM aVistos REPLACE "^${PROJECT_SOURCE_DIR}/" "")
  set(${aFuentes} ${aInstalar} PARENT_SCOPE)
  set(${aRelativas} ${aVistos} PARENT_SCOPE)
endfunction()
mundo_enlazados(${PROJECT_SOURCE_DIR}/README.md aDocumentos aRelativasDocumentos)

# The folders, under the prefix, that the rules below install into. The atlas command is a
# command like the programs, with its manual page in section 1: it goes beside them.
set(MUNDO_SCRIPTSDIR ${CMAKE_INSTALL_BINDIR})
set(MUNDO_COMPLETADOSDIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(aDestinosDocumentos)
set(aCarpetasInstaladas
    ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR}
    ${MUNDO_SCRIPTSDIR} ${MUNDO_COMPLETADOSDIR})
# A page among them (HTML) is registered with doc-base, as Debian lists its documents, by
# its path and its title.
set(aPaginasDocumentos)
foreach(sRelativa IN LISTS aRelativasDocumentos)
  cmake_path(GET sRelativa PARENT_PATH sCarpeta)
  cmake_path(APPEND CMAKE_INSTALL_DOCDIR ${sCarpeta} OUTPUT_VARIABLE sCarpeta)
  list(APPEND aCarpetasInstaladas ${sCarpeta})
  list(APPEND aDestinosDocumentos ${sCarpeta})
  if(sRelativa MATCHES "\\.html$")
    file(STRINGS ${sRelativa} aTitulo REGEX "<title>" LIMIT_COUNT 1)
    string(REGEX REPLACE ".*<title>([^<]*)</title>.*" "\\1" sTitulo "${aTitulo}")
    list(APPEND aPaginasDocumentos "${sRelativa}|${sTitulo}")
  endif()
endforeach()
set(MUNDO_DOCBASEDIR ${CMAKE_INSTALL_DATADIR}/doc-base)
if(aPaginasDocumentos)
  list(APPEND aCarpetasInstaladas ${MUNDO_DOCBASEDIR})
endif()

# The first step of every install: a direct one (no DESTDIR, so not the staging of a
# package) notes which of those folders and their parents do not exist yet, so that
# desinstalar removes the folders it made and no other. The list of the last install not
# yet removed is kept: an install over another makes no folder, but its folders stay the
# earlier install's.
set(MUNDO_INSTALADOS ${PROJECT_BINARY_DIR}/instalados.txt)
install(CODE "set(MUNDO_INSTALADOS \"${MUNDO_INSTALADOS}\")
set(MUNDO_CARPETAS \"${aCarpetasInstaladas}\")")
install(SCRIPT empaque/AntesDeInstalar.cmake)

install(TARGETS mundo mundo-semilla RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${aPaginasComprimidas} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
file(GLOB aScripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/*)
install(PROGRAMS ${aScripts} DESTINATION ${MUNDO_SCRIPTSDIR})
file(GLOB aCompletados CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/completado/*)
install(FILES ${aCompletados} DESTINATION ${MUNDO_COMPLETADOSDIR})
foreach(sDocumento sCarpeta IN ZIP_LISTS aDocumentos aDestinosDocumentos)
  install(FILES ${sDocumento} DESTINATION ${sCarpeta})
endforeach()
install(CODE "set(MUNDO_PAGINAS_DOCUMENTOS \"${aPaginasDocumentos}\")
set(MUNDO_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
set(MUNDO_DOCBASEDIR \"${MUNDO_DOCBASEDIR}\")")
install(SCRIPT empaque/DocBase.cmake)
if(MUNDO_CAMBIOS_Y_COPYRIGHT)
  install(FILES debian/copyright ${PROJECT_BINARY_DIR}/comprimidos/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The last steps of every install (empaque/TrasInstalar.cmake): a stripped one (the
# .deb's, or --strip) also drops the sections that only name the compiler, as Debian's
# stripping does; a direct one lists what it put where for the target desinstalar, in a
# list of its own, since cpack rewrites install_manifest.txt with the package's paths.
install(CODE "set(MUNDO_STRIP \"${CMAKE_STRIP}\")
set(MUNDO_PROGRAMAS \"${CMAKE_INSTALL_BINDIR}/mundo;${CMAKE_INSTALL_BINDIR}/mundo-semilla\")")
install(SCRIPT empaque/TrasInstalar.cmake)
add_custom_target(
  desinstalar
  COMMAND ${CMAKE_COMMAND} -DLISTA=${MUNDO_INSTALADOS} -P
          ${PROJECT_SOURCE_DIR}/empaque/Desinstalar.cmake
  COMMENT "Removing what cmake --install put under its prefix")

# `cpack -G DEB` in a build tree makes the .deb of what the rules above install; its
# dependencies are read from the programs by dpkg-shlibdeps. Its file is named as Debian
# names a package, mundo_VERSION_ARCHITECTURE.deb. Every file in it has the time of the
# changelog's first entry (empaque/CPackProyecto.cmake sets SOURCE_DATE_EPOCH from it
# unless given), so that two runs give the same bytes.
set(CPACK_PACKAGE_NAME mundo)
set(CPACK_PACKAGE_VENDOR "mundo")
set(CPACK_PACKAGE_CONTACT "${MUNDO_MANTENEDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${MUNDO_CONTROL_Description}")
set(CPACK_PACKAGE_DESCRIPTION "${MUNDO_DESCRIPCION}")
if(MUNDO_PAGINA)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MUNDO_PAGINA}")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "${MUNDO_CONTROL_Suggests}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "${MUNDO_CONTROL_Section}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(MUNDO_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
configure_file(empaque/CPackProyecto.cmake.in CPackProyecto.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProyecto.cmake)
include(CPack)
