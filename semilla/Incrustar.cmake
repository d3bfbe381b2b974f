# Turns a page template into a C++ header holding it as one raw string literal, so that
# the program carries its page with it: cmake -DENTRADA=Vista.html -DSALIDA=VistaPlantilla.h
# [-DNOMBRE=ksPlantillaVista] -P Incrustar.cmake. NOMBRE names the constant; it defaults to
# the world's page's.
if(NOT DEFINED NOMBRE)
  set(NOMBRE ksPlantillaVista)
endif()
file(READ "${ENTRADA}" sTexto)
string(FIND "${sTexto}" ")plantilla\"" iCierre)
if(NOT iCierre EQUAL -1)
  message(FATAL_ERROR "${ENTRADA} holds the raw string's closing sequence )plantilla\"")
endif()
file(WRITE "${SALIDA}"
     "#pragma once\n// Made at build time from ${ENTRADA}; edit that file instead.\n"
     "inline constexpr const char* ${NOMBRE} = R\"plantilla(${sTexto})plantilla\";\n")
