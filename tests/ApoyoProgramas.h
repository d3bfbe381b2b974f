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

// Writes sTexto to sRuta as it is; a write that fails fails the test, so that no test
// goes on to read a file it never wrote.
inline void EscribirFichero(const std::string& sRuta, const std::string& sTexto) {
    std::ofstream oArchivo(sRuta, std::ios::binary);
    oArchivo << sTexto;
    oArchivo.close();
    if (!oArchivo) {
        ADD_FAILURE() << "cannot write " << sRuta;
    }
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

// The built programs with sArgumentos, as a user runs them, standard error kept too.
#ifdef MUNDO_PROGRAMA
inline SCorrida CorrerMundo(const std::string& sArgumentos) {
    return CorrerPrograma(MUNDO_PROGRAMA, sArgumentos, RutaTemporal("mundo", "errores"));
}
#endif
#ifdef MUNDO_SEMILLA
inline SCorrida CorrerMundoSemilla(const std::string& sArgumentos) {
    return CorrerPrograma(MUNDO_SEMILLA, sArgumentos, RutaTemporal("semilla", "errores"));
}
#endif

// sErrores is one line of mundo-semilla's, "mundo-semilla: " and a message, that holds
// sMensaje.
inline ::testing::AssertionResult UnaLineaDeSemilla(const std::string& sErrores,
                                                    const std::string& sMensaje = "") {
    if (sErrores.rfind("mundo-semilla: ", 0) != 0) {
        return ::testing::AssertionFailure() << "no \"mundo-semilla: \" first: " << sErrores;
    }
    if (sErrores.find('\n') + 1 != sErrores.size()) {
        return ::testing::AssertionFailure() << "not one whole line: " << sErrores;
    }
    if (sErrores.find(sMensaje) == std::string::npos) {
        return ::testing::AssertionFailure() << "no \"" << sMensaje << "\" in: " << sErrores;
    }
    return ::testing::AssertionSuccess();
}

// oCorrida is a refusal: status 2, nothing on standard output, and on standard error one
// line of mundo-semilla's that holds sMensaje.
inline ::testing::AssertionResult EsRechazo(const SCorrida& oCorrida,
                                            const std::string& sMensaje = "") {
    if (oCorrida.iEstado != 2) {
        return ::testing::AssertionFailure()
               << "status " << oCorrida.iEstado << ", not 2: " << oCorrida.sErrores;
    }
    if (!oCorrida.sSalida.empty()) {
        return ::testing::AssertionFailure()
               << "standard output is not empty: " << oCorrida.sSalida.substr(0, 200);
    }
    return UnaLineaDeSemilla(oCorrida.sErrores, sMensaje);
}
