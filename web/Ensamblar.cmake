# Writes the explorer, one self-contained page: cmake -DPLANTILLA=... -DMODULO=... -DAPI=...
# -DTRABAJADOR=... -DPAGINA=... -DSALIDA=... -P Ensamblar.cmake. Each script goes inline in
# its own element; none may hold "</script", which would end its element early.
file(READ ${PLANTILLA} sPagina)
foreach(sMarca MODULO API TRABAJADOR PAGINA)
  file(READ ${${sMarca}} sTexto)
  # The module's interface is written as an ES module for node; inline, it is a plain script.
  string(REGEX REPLACE "(^|\n)export " "\\1" sTexto "${sTexto}")
  string(TOLOWER "${sTexto}" sMinusculas)
  string(FIND "${sMinusculas}" "</script" iCierre)
  if(NOT iCierre EQUAL -1)
    message(FATAL_ERROR "${${sMarca}} holds </script: it cannot stand inline in the page")
  endif()
  string(REPLACE "@@${sMarca}@@" "${sTexto}" sPagina "${sPagina}")
endforeach()
file(WRITE ${SALIDA} "${sPagina}")
