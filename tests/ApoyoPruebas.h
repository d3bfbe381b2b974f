#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/Azar.h"
#include "common/Plataforma.h"
#include "expressions/CGenerador.h"
#include "semilla/Corrida.h"
#include "simulation/CMundo.h"

// Two surveys of a world say the same.
inline bool operator==(const SMundoResumido& oUno, const SMundoResumido& oOtro) {
    return oUno.iGeneraciones == oOtro.iGeneraciones &&
           std::equal(std::begin(oUno.aCambio), std::end(oUno.aCambio), oOtro.aCambio) &&
           std::equal(std::begin(oUno.aMuerte), std::end(oUno.aMuerte), oOtro.aMuerte);
}

// The world of tSemilla, set up as mundo sets it up after its wait for the clock; what
// set-up printed goes to *pInforme when it is given (without it, nothing is printed or
// formatted).
inline CMundo MundoDeSemilla(TSegundos tSemilla, std::string* pInforme = nullptr) {
    if (pInforme == nullptr) {
        return MundoEnSilencio(tSemilla);
    }
    CMundo oMundo = CMundo::SinReloj();
    CSalidaCapturada oSalida;
    oMundo.PoblarConSemilla(tSemilla);
    *pInforme = oSalida.m_sTexto;
    return oMundo;
}

// iCuantos texts of the generator, seeded 0, 1, 2, ...: a zone's pool for even seeds, a
// material's for odd ones, with the world's length bound.
inline std::vector<std::string> TextosGenerados(uint32_t iCuantos) {
    std::vector<std::string> aTextos;
    for (uint32_t iSemilla = 0; iSemilla < iCuantos; ++iSemilla) {
        SembrarAzar(iSemilla);
        CGenerador oGenerador;
        if (iSemilla % 2 == 0) {
            oGenerador.PrepararSimbolos(25, 25, 25, 25);  // a zone's pool
            oGenerador.Generar(25, 25, 25, 25, 10);
        } else {
            oGenerador.PrepararSimbolos(33, 33, 0, 34);  // a material's pool
            oGenerador.Generar(33, 33, 0, 34, 10);
        }
        aTextos.push_back(oGenerador.m_sSalida);
    }
    return aTextos;
}

// iVeces copies of sPieza, with sSeparador between each two.
inline std::string Repetir(const std::string& sPieza, int iVeces, const std::string& sSeparador) {
    std::string sTexto;
    for (int i = 0; i < iVeces; ++i) {
        sTexto += (i == 0 ? "" : sSeparador) + sPieza;
    }
    return sTexto;
}

// Puts a zone with the given rectangle and text after the zones oMundo has in use.
inline CAmbiente& PonerZona(CMundo& oMundo, uint32_t iXini, uint32_t iYini, uint32_t iXfin,
                            uint32_t iYfin, const char* sExpresion) {
    CAmbiente& oZona = oMundo.m_aAmbientes[oMundo.m_iNumAmbientes];
    oZona.m_iId = oMundo.m_iNumAmbientes++;
    oZona.m_iXini = iXini;
    oZona.m_iYini = iYini;
    oZona.m_iXfin = iXfin;
    oZona.m_iYfin = iYfin;
    std::strcpy(oZona.m_sExpresion, sExpresion);
    return oZona;
}

// Every file of a fuzz target's corpus folder, whole.
inline std::vector<std::string> FicherosDelCorpus(const char* sCarpeta) {
    std::vector<std::string> aFicheros;
    for (const auto& oEntrada : std::filesystem::directory_iterator(sCarpeta)) {
        std::ifstream oArchivo(oEntrada.path(), std::ios::binary);
        aFicheros.emplace_back(std::istreambuf_iterator<char>(oArchivo),
                               std::istreambuf_iterator<char>());
    }
    return aFicheros;
}

#ifdef MUNDO_CORPUS_EVALUADOR
// The texts of the evaluator's fuzz corpus, each up to its first NUL, as the fuzz target
// passes it on.
inline std::vector<std::string> TextosDelCorpusDelEvaluador() {
    std::vector<std::string> aTextos = FicherosDelCorpus(MUNDO_CORPUS_EVALUADOR);
    for (std::string& sTexto : aTextos) {
        sTexto.resize(std::min(sTexto.size(), sTexto.find('\0')));
    }
    return aTextos;
}
#endif
