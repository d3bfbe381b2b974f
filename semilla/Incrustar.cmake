# Turns a page template into a C++ header holding it as one raw string literal, so that
# the program carries its page with it: cmake -DENTRADA=Vista.html -DSALIDA=VistaPlantilla.h
# [-DNOMBRE=ksPlantillaVista] -P Incrustar.cmake. NOMBRE names the constant; it defaults to
# the world's page's.
if(NOT DEFINED NOMBRE)
  set(NOMBRE ksPlantillaVista)
endif()
file(READ "${ENTRADA}" sTexto)
# A line "@@INCLUIR FILE@@" stands for the whole text of FILE, beside the template: a
# piece that the pages share is written once.
get_filename_component(sCarpeta "${ENTRADA}" DIRECTORY)
string(REGEX MATCHALL "@@INCLUIR [A-Za-z0-9_.-]+@@\n" aMarcas "${sTexto}")
foreach(sMarca IN LISTS aMarcas)
  string(REGEX REPLACE "^@@INCLUIR ([A-Za-z0-9_.-]+)@@\n$" "\\1" sPieza "${sMarca}")
  file(READ "${sCarpeta}/${sPieza}" sTextoPieza)
  string(REPLACE "${sMarca}" "${sTextoPieza}" sTexto "${sTexto}")
endforeach()
if(sTexto MATCHES "@@INCLUIR")
  message(FATAL_ERROR "${ENTRADA} has an @@INCLUIR marker that is not a line of its own")
endif()
string(FIND "${sTexto}" ")plantilla\"" iCierre)
if(NOT iCierre EQUAL -1)
  message(FATAL_ERROR "${ENTRADA} holds the raw string's closing sequence )plantilla\"")
endif()
file(WRITE "${SALIDA}"
     "#pragma once\n// Made at build time from ${ENTRADA}; edit that file instead.\n"
     "inline constexpr const char* ${NOMBRE} = R\"plantilla(${sTexto})plantilla\";\n")
