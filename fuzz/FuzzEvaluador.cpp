// Fuzz target for CEvaluador::Evaluar: any bytes, as a NUL-terminated text, at points with
// large, zero, negative, subnormal and non-finite coordinates. Aborts unless, for every
// input and point: Evaluar gives the bits and the rewritten buffer of the reference form
// (Preparar, Tokenizar, Calcular and the error rule); the text is rewritten into its
// lower-cased, cleaned form; m_bError is 0 after Evaluar; the reference form leaves its
// object in a consistent state; evaluating the rewritten text again gives the same bits;
// and an object reused by every input of the process gives the bits of a fresh one whose
// storage was filled with arbitrary bytes; and EvaluarEnPuntos at all the points at once
// gives, point by point, what Evaluar gives there, and the same rewritten buffer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "apoyo/Flotantes.h"
#include "expressions/CEvaluador.h"

namespace {

struct SPunto {
    float fX, fY;
};
constexpr SPunto kaPuntos[] = {
    {0.0f, 0.0f},    {5.0f, 4.0f},    {-0.0f, -7.5f},
    {199.0f, 1e-3f}, {1e30f, -1e30f}, {kfMaximo, kfSubnormal},
    {kfInf, -kfInf}, {kfNaN, 3.0f},   {-kfSubnormal, kfNaNSenal},
};

void Exigir(bool bCumple, const char* sQue) {
    if (!bCumple) {
        std::fprintf(stderr, "evaluator check failed: %s\n", sQue);
        std::abort();
    }
}

// The text up to its first NUL, lower-cased and cleaned by the rule itself: keep 0x1F and
// 0x21 to 0x7F, change 'A' to 'Z' into 'a' to 'z'.
std::vector<char> Limpio(const std::vector<char>& aTexto) {
    std::vector<char> aLimpio;
    for (const char c : aTexto) {
        const unsigned char cByte = static_cast<unsigned char>(c);
        if (cByte == '\0') {
            break;
        }
        if (cByte == 0x1F || (cByte >= 0x21 && cByte <= 0x7F)) {
            aLimpio.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
    }
    aLimpio.push_back('\0');
    return aLimpio;
}

// The reference form on a copy of the original text, with the error rule of Evaluar.
float EvaluarPorPasos(CEvaluador& oEvaluador, const std::vector<char>& aOriginal,
                      const SPunto& oPunto, std::vector<char>& aTexto) {
    aTexto = aOriginal;
    oEvaluador.Preparar(aTexto.data());
    oEvaluador.Tokenizar();
    const float fValor = oEvaluador.Calcular(oPunto.fX, oPunto.fY);
    return oEvaluador.m_bError == 1 ? 0.0f : fValor;
}

// What Preparar leaves in every case: the top-level slot within the tables, every used
// slot terminated inside its slot, every slot above it empty.
void ExigirEstado(const CEvaluador& oEvaluador) {
    Exigir(oEvaluador.m_cUltima >= 0 && oEvaluador.m_cUltima <= kiMaxPares, "m_cUltima in range");
    for (int32_t k = 0; k < kiNumSlots; ++k) {
        const size_t iLongitud = strnlen(oEvaluador.m_sSubexpresiones[k], kiLongitudSlot);
        Exigir(iLongitud < static_cast<size_t>(kiLongitudSlot), "slot text terminated");
        Exigir(k <= oEvaluador.m_cUltima || iLongitud == 0, "slots above the last are empty");
    }
}

float Evaluar(CEvaluador& oEvaluador, const std::vector<char>& aOriginal, const SPunto& oPunto,
              std::vector<char>& aTexto) {
    aTexto = aOriginal;
    const float fValor = oEvaluador.Evaluar(aTexto.data(), oPunto.fX, oPunto.fY);
    Exigir(oEvaluador.m_bError == 0, "m_bError is 0 after Evaluar");
    return fValor;
}

// Shared by every input of the process, so that each evaluation meets the leftovers of
// all the earlier ones.
CEvaluador& Reutilizado() {
    static CEvaluador oEvaluador;
    return oEvaluador;
}

// EvaluarEnPuntos at every point of kaPuntos against Evaluar at each in turn.
void ExigirEnPuntos(const std::vector<char>& aOriginal) {
    constexpr size_t kiNumPuntos = std::size(kaPuntos);
    float afX[kiNumPuntos];
    float afY[kiNumPuntos];
    for (size_t p = 0; p < kiNumPuntos; ++p) {
        afX[p] = kaPuntos[p].fX;
        afY[p] = kaPuntos[p].fY;
    }
    std::vector<char> aEnPuntos = aOriginal;
    float afValores[kiNumPuntos];
    CEvaluador oEnPuntos;
    oEnPuntos.EvaluarEnPuntos(aEnPuntos.data(), afX, afY, kiNumPuntos, afValores);
    Exigir(oEnPuntos.m_bError == 0, "m_bError is 0 after EvaluarEnPuntos");
    std::vector<char> aUnoAUno = aOriginal;
    for (size_t p = 0; p < kiNumPuntos; ++p) {
        CEvaluador oNuevo;
        Exigir(MismoValorEnElPunto(oNuevo.Evaluar(aUnoAUno.data(), afX[p], afY[p]), afValores[p],
                                   afX[p], afY[p]),
               "EvaluarEnPuntos gives the bits of Evaluar at each point, where promised");
    }
    Exigir(aEnPuntos == aUnoAUno, "EvaluarEnPuntos rewrites the buffer as Evaluar does");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t iTamano) {
    std::vector<char> aOriginal(pDatos, pDatos + iTamano);
    aOriginal.push_back('\0');
    const std::vector<char> aLimpio = Limpio(aOriginal);
    // Leftovers that change from input to input and from point to point: the fresh
    // object's storage is filled with a byte taken from the input or with its complement.
    const int iRelleno = iTamano > 0 ? pDatos[iTamano - 1] : 0x5A;

    std::vector<char> aTexto;
    for (size_t p = 0; p < std::size(kaPuntos); ++p) {
        const SPunto& oPunto = kaPuntos[p];
        CEvaluador oNuevo;
        std::memset(&oNuevo, p % 2 == 0 ? iRelleno : iRelleno ^ 0xFF, sizeof oNuevo);
        const float fValor = Evaluar(oNuevo, aOriginal, oPunto, aTexto);
        const uint32_t iValor = Bits(fValor);
        Exigir(std::strcmp(aTexto.data(), aLimpio.data()) == 0,
               "the text is lower-cased and cleaned in place");

        CEvaluador oPorPasos;
        std::memset(&oPorPasos, p % 2 == 0 ? iRelleno ^ 0xFF : iRelleno, sizeof oPorPasos);
        std::vector<char> aPorPasos;
        Exigir(MismoNumero(EvaluarPorPasos(oPorPasos, aOriginal, oPunto, aPorPasos), fValor),
               "Evaluar gives the bits of Preparar, Tokenizar and Calcular");
        Exigir(aPorPasos == aTexto, "Evaluar rewrites the buffer as Preparar does");
        ExigirEstado(oPorPasos);

        // The same object again, on the text as it was rewritten.
        Exigir(Bits(oNuevo.Evaluar(aTexto.data(), oPunto.fX, oPunto.fY)) == iValor,
               "the rewritten text gives the same value");
        Exigir(oNuevo.m_bError == 0, "m_bError is 0 after Evaluar");
        Exigir(std::strcmp(aTexto.data(), aLimpio.data()) == 0, "a cleaned text stays as it is");

        Exigir(Bits(Evaluar(Reutilizado(), aOriginal, oPunto, aTexto)) == iValor,
               "a reused evaluator gives the value of a fresh one");
    }
    ExigirEnPuntos(aOriginal);
    return 0;
}
