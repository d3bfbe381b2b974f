# Registers the installed HTML pages with doc-base, as Debian lists a package's documents:
# one file a page in MUNDO_DOCBASEDIR, mundo.NAME, naming it by its path under the prefix
# as installed, so written at install time. Given: MUNDO_PAGINAS_DOCUMENTOS (each
# "PATH|TITLE", the path relative to MUNDO_DOCDIR), MUNDO_DOCDIR and MUNDO_DOCBASEDIR
# (under the prefix).
foreach(sPagina IN LISTS MUNDO_PAGINAS_DOCUMENTOS)
  string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\1" sRuta "${sPagina}")
  string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\2" sTitulo "${sPagina}")
  cmake_path(GET sRuta STEM sNombre)
  set(sPaginaInstalada "${CMAKE_INSTALL_PREFIX}/${MUNDO_DOCDIR}/${sRuta}")
  set(sRegistro "${CMAKE_INSTALL_PREFIX}/${MUNDO_DOCBASEDIR}/mundo.${sNombre}")
  message(STATUS "Installing: $ENV{DESTDIR}${sRegistro}")
  file(WRITE "$ENV{DESTDIR}${sRegistro}" "Document: mundo-${sNombre}
Title: ${sTitulo}
Author: the mundo developers
Abstract: ${sTitulo}, a page of the documentation of mundo.
Section: Science/Biology

Format: HTML
Index: ${sPaginaInstalada}
Files: ${sPaginaInstalada}
")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${sRegistro}")
endforeach()
