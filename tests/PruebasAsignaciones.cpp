// Evaluar takes no heap memory: for the texts of real worlds, for the fuzz corpus and for
// texts beyond every capacity. The counter of ContarAsignaciones.cpp sees every allocation
// of this program, so the check is made call by call around Evaluar alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "apoyo/ContarAsignaciones.h"
#include "apoyo/Flotantes.h"
#include "expressions/CEvaluador.h"
#include "tests/ApoyoPruebas.h"

namespace {

// Called through pointers that the compiler cannot see through, so that the allocations
// of the counter's own check are really made.
void* (*volatile g_pfNuevo)(std::size_t) = &::operator new;
void (*volatile g_pfBorrar)(void*) = &::operator delete;
void* (*volatile g_pfMalloc)(std::size_t) = &std::malloc;
void (*volatile g_pfFree)(void*) = &std::free;

TEST(Asignaciones, ElContadorVeCadaAsignacion) {
    uint64_t iAntes = Asignaciones();
    void* p = g_pfNuevo(24);
    EXPECT_EQ(Asignaciones(), iAntes + 1);
    g_pfBorrar(p);
    EXPECT_EQ(Asignaciones(), iAntes + 1);  // a release is not an allocation

    iAntes = Asignaciones();
    std::vector<char> aTexto(100, 'x');
    EXPECT_EQ(Asignaciones(), iAntes + 1);

    if (CuentaFuncionesDeC()) {
        iAntes = Asignaciones();
        void* q = g_pfMalloc(40);
        EXPECT_EQ(Asignaciones(), iAntes + 1);
        g_pfFree(q);
    }
}

std::vector<std::string> TextosDeMundos() {
    std::vector<std::string> aTextos;
    for (TSegundos tSemilla = 0; tSemilla < 40; ++tSemilla) {
        const CMundo oMundo = MundoDeSemilla(tSemilla);
        for (const CAmbiente& oZona : oMundo.m_aAmbientes) {
            aTextos.push_back(oZona.m_sExpresion);
        }
        for (const CMaterial& oMaterial : oMundo.m_aMateriales) {
            aTextos.push_back(oMaterial.m_sComportamiento);
        }
    }
    return aTextos;
}

// Malformed texts and texts at and past every capacity.
std::vector<std::string> TextosRaros() {
    std::string sTodos;
    for (int i = 1; i < 256; ++i) {
        sTodos += static_cast<char>(i);
    }
    return {
        "",
        "@",
        "1+@",
        "((x)",
        "x))(((",
        "(x))(",
        "-",
        "--x",
        "2^3+1",
        "12+3",
        "x/(y-y)",
        "(1/0)*0+7",
        " X + (Y*2) ",
        sTodos,
        std::string(300, 'X'),
        std::string(126, '7'),
        std::string(127, '7'),
        std::string(26, '(') + "x" + std::string(26, ')'),
        std::string(27, '(') + "x" + std::string(27, ')'),
        std::string(40, '(') + "x" + std::string(40, ')'),
        std::string(20, '7'),
        "1" + std::string(20, '+'),
        "-" + std::string(48, '1'),
        "(" + std::string(49, '1') + ")",
        // At and one past the length of Evaluar's own walk.
        std::string(18, '(') + "x" + std::string(18, ')'),
        std::string(19, '(') + "x" + std::string(19, ')'),
    };
}

TEST(Asignaciones, EvaluarNoTomaMemoriaDelHeap) {
    const float aPuntos[][2] = {{0, 0}, {5, 4}, {199, 37}, {-0.0f, 1e30f}, {kfInf, 2}};
    std::vector<std::string> aTextos = TextosDeMundos();
    const std::vector<std::string> aCorpus = FicherosDelCorpus(MUNDO_CORPUS_EVALUADOR);
    ASSERT_FALSE(aCorpus.empty());
    aTextos.insert(aTextos.end(), aCorpus.begin(), aCorpus.end());
    const std::vector<std::string> aRaros = TextosRaros();
    aTextos.insert(aTextos.end(), aRaros.begin(), aRaros.end());

    size_t iEvaluaciones = 0;
    std::vector<char> aTexto;
    for (const std::string& sTexto : aTextos) {
        for (const auto& aPunto : aPuntos) {
            aTexto.assign(sTexto.begin(), sTexto.end());
            aTexto.push_back('\0');
            CEvaluador oEvaluador;
            const uint64_t iAntes = Asignaciones();
            oEvaluador.Evaluar(aTexto.data(), aPunto[0], aPunto[1]);
            const uint64_t iDespues = Asignaciones();
            ++iEvaluaciones;
            if (iDespues != iAntes) {
                ADD_FAILURE() << (iDespues - iAntes) << " allocations evaluating \"" << sTexto
                              << "\" at (" << aPunto[0] << ", " << aPunto[1] << ")";
            }
        }
    }
    EXPECT_EQ(iEvaluaciones, aTextos.size() * std::size(aPuntos));
}

}  // namespace
