# Turns a page template into a C++ header holding it as one array of bytes, so that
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
# As an array of bytes rather than a string literal: a page may outgrow the 65536
# characters that compilers are required to take in one literal.
string(HEX "${sTexto}" sHex)
# Each byte as a character literal, which a char takes whatever its sign.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," sBytes "${sHex}")
file(WRITE "${SALIDA}"
     "#pragma once\n// Made at build time from ${ENTRADA}; edit that file instead.\n"
     "inline constexpr char ${NOMBRE}Bytes[] = {\n${sBytes}0};\n"
     "inline constexpr const char* ${NOMBRE} = ${NOMBRE}Bytes;\n")
