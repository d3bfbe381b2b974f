#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/Azar.h"
#include "expressions/CGenerador.h"
#include "expressions/ComportamientoSorteado.h"

namespace {

// States spread over the whole space, and two whose material text picks a parenthesis
// with kiMaxAbiertos open, so that the writer starts the text again from its first state.
std::vector<uint32_t> Estados() {
    std::vector<uint32_t> aiEstados = {91517914u, 2239001562u};
    for (uint32_t i = 0; i < 5000; ++i) {
        aiEstados.push_back(i * 2654435761u + 0x9E3779B9u);
    }
    return aiEstados;
}

using FGenerar = uint32_t (*)(char (&)[kiLongitudMaximaTexto + 1]);
using FEscribir = uint32_t (*)(char (&)[kiLongitudMaximaTexto + 1], uint32_t&);

struct STexto {
    const char* sNombre;
    FGenerar pfGenerar;
    FEscribir pfEscribir;
};
const STexto kaTextos[] = {{"zone", GenerarTextoDeZona, EscribirTextoDeZona},
                           {"material", GenerarTextoDeMaterial, EscribirTextoDeMaterial}};

}  // namespace

// A text written from a state held as a value is the one the thread's source gives from
// that state, with the same length and the same state after it, and the thread's state is
// not touched.
TEST(EstadoComoValor, LosTextosSonLosDelAzarDelHilo) {
    for (const STexto& oTexto : kaTextos) {
        for (uint32_t iInicio : Estados()) {
            SembrarAzar(iInicio);
            char sEsperado[kiLongitudMaximaTexto + 1];
            const uint32_t iLargoEsperado = oTexto.pfGenerar(sEsperado);
            const uint32_t iEstadoEsperado = LeerEstadoAzar();

            SembrarAzar(~iInicio);
            uint32_t iEstado = iInicio;
            char sTexto[kiLongitudMaximaTexto + 1];
            const uint32_t iLargo = oTexto.pfEscribir(sTexto, iEstado);
            ASSERT_EQ(LeerEstadoAzar(), ~iInicio) << oTexto.sNombre << " from " << iInicio;
            ASSERT_EQ(iLargo, iLargoEsperado) << oTexto.sNombre << " from " << iInicio;
            ASSERT_STREQ(sTexto, sEsperado) << oTexto.sNombre << " from " << iInicio;
            ASSERT_EQ(iEstado, iEstadoEsperado) << oTexto.sNombre << " from " << iInicio;
        }
    }
}

// A behaviour's draws taken from a state held as a value are those taken from the
// thread's source, and leave the same state.
TEST(EstadoComoValor, LosSorteosDeUnComportamientoSonLosDelAzarDelHilo) {
    for (uint32_t iInicio : Estados()) {
        SembrarAzar(iInicio);
        SComportamientoSorteado oEsperado;
        SortearComportamiento(oEsperado);
        const uint32_t iEstadoEsperado = LeerEstadoAzar();

        SembrarAzar(~iInicio);
        uint32_t iEstado = iInicio;
        SComportamientoSorteado oSorteado;
        SortearComportamiento(oSorteado, iEstado);
        SCOPED_TRACE(testing::Message() << "from " << iInicio);
        ASSERT_EQ(LeerEstadoAzar(), ~iInicio);
        ASSERT_EQ(iEstado, iEstadoEsperado);
        ASSERT_EQ(oSorteado.iEstado, iInicio);
        ASSERT_EQ(oSorteado.bComoTexto, oEsperado.bComoTexto);
        if (!oSorteado.bComoTexto) {  // else the text is written: nothing more is kept
            ASSERT_EQ(oSorteado.iNumPasos, oEsperado.iNumPasos);
            ASSERT_EQ(oSorteado.iUltimo, oEsperado.iUltimo);
            ASSERT_EQ(oSorteado.iCierres, oEsperado.iCierres);
            ASSERT_EQ(std::memcmp(oSorteado.aiPasos, oEsperado.aiPasos,
                                  oSorteado.iNumPasos * sizeof oSorteado.aiPasos[0]),
                      0);
        }
    }
}
