#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// What a run of a built program left: its standard output and error and its exit status.
struct SCorrida {
    std::string sSalida;
    std::string sErrores;
    int iEstado = -1;
};

// A path for the scratch file sNombre of the tests of sPrueba, apart for each process, so that
// tests run at once do not share their files.
inline std::string RutaTemporal(const std::string& sPrueba, const std::string& sNombre) {
    return ::testing::TempDir() + "mundo_" + sPrueba + "_" + std::to_string(getpid()) + "_" +
           sNombre;
}

// The lines of sTexto without their newlines; a last line without one counts too.
inline std::vector<std::string> Lineas(const std::string& sTexto) {
    std::vector<std::string> aLineas;
    std::istringstream oEntrada(sTexto);
    for (std::string sLinea; std::getline(oEntrada, sLinea);) {
        aLineas.push_back(sLinea);
    }
    return aLineas;
}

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
