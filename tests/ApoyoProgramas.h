#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// What a run of a built program left: its standard output and error and its exit status.
struct SCorrida {
    std::string sSalida;
    std::string sErrores;
    int iEstado = -1;
};

inline std::string LeerFichero(const std::string& sRuta) {
    std::ifstream oArchivo(sRuta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(oArchivo)),
                       std::istreambuf_iterator<char>());
}

// Runs sPrograma with sArgumentos through the shell, as a user does. Standard error goes
// to the scratch file sRutaErrores, when one is given, and is read back from it.
inline SCorrida CorrerPrograma(const std::string& sPrograma, const std::string& sArgumentos,
                               const std::string& sRutaErrores = "") {
    SCorrida oCorrida;
    std::string sOrden = "'" + sPrograma + "' " + sArgumentos;
    if (!sRutaErrores.empty()) {
        sOrden += " 2>'" + sRutaErrores + "'";
    }
    FILE* pTubo = popen(sOrden.c_str(), "r");
    if (pTubo == nullptr) {
        return oCorrida;
    }
    char sBloque[4096];
    for (size_t n; (n = fread(sBloque, 1, sizeof sBloque, pTubo)) > 0;) {
        oCorrida.sSalida.append(sBloque, n);
    }
    const int iEstado = pclose(pTubo);
    oCorrida.iEstado = WIFEXITED(iEstado) ? WEXITSTATUS(iEstado) : -1;
    if (!sRutaErrores.empty()) {
        oCorrida.sErrores = LeerFichero(sRutaErrores);
    }
    return oCorrida;
}
