#include "simulation/CMundo.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/Azar.h"

// The plain form: each zone's Contiene.
uint32_t ZonasConPuntoLlano(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                            uint32_t x, uint32_t y) {
    uint32_t iMascara = 0;
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        iMascara |= static_cast<uint32_t>(aZonas[k].Contiene(x, y)) << k;
    }
    return iMascara;
}

#ifdef __SSE2__

namespace {

static_assert(offsetof(CAmbiente, m_iYini) == offsetof(CAmbiente, m_iXini) + 4 &&
                  offsetof(CAmbiente, m_iXfin) == offsetof(CAmbiente, m_iXini) + 8 &&
                  offsetof(CAmbiente, m_iYfin) == offsetof(CAmbiente, m_iXini) + 12,
              "a zone's four bounds are read as one vector");

// SSE2 compares signed lanes only. Flipping the sign bit orders unsigned values as signed
// ones; flipping every other bit as well reverses that order. So with the lanes
// (xini, yini, xfin, yfin) of a zone and (x, y, x, y) of the point, both flipped by this,
// one "greater than" finds xini > x, yini > y, x > xfin and y > yfin at once.
__m128i Volteo() {
    return _mm_set_epi32(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
}

// All ones in every lane whose bound leaves the point out of the zone.
__m128i Fuera(const uint32_t* pLimites, __m128i vPunto) {
    const __m128i vLimites = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pLimites));
    return _mm_cmpgt_epi32(_mm_xor_si128(vLimites, Volteo()), vPunto);
}

// Two zones' lanes narrowed to 16 bits each, side by side.
__m128i Palabras(__m128i vA, __m128i vB) {
    return _mm_packs_epi32(vA, vB);
}

// Bit i is 1 when no lane of the i-th zone of the two narrowed pairs is set: each lane
// narrows once more, to a byte, and each zone's four bytes then make up one 32-bit lane.
uint32_t Dentro(__m128i vPalabrasAB, __m128i vPalabrasCD) {
    const __m128i vBytes = _mm_packs_epi16(vPalabrasAB, vPalabrasCD);
    const __m128i vVacias = _mm_cmpeq_epi32(vBytes, _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(vVacias)));
}

// The mask of all kiMaxAmbientes zones, the bounds of zone k at pLimites(k). The two places
// past the last zone are filled as outside. Contiene's rule (DentroDelRectangulo) with a
// zone's four bounds in the lanes of one register, where PuntosEnZona puts four points:
// written apart, as its lanes compare two ways at once; ZonasConPunto's test
// (tests/PruebasCampo.cpp) holds it to Contiene.
template <typename FLimites>
__attribute__((always_inline)) inline uint32_t MascaraDeZonas(FLimites pLimites, uint32_t x,
                                                              uint32_t y) {
    static_assert(kiMaxAmbientes == 10, "three groups of four zones, the last of two");
    const __m128i vPunto =
        _mm_xor_si128(_mm_set_epi32(static_cast<int32_t>(y), static_cast<int32_t>(x),
                                    static_cast<int32_t>(y), static_cast<int32_t>(x)),
                      Volteo());
    const auto fFuera = [&pLimites, vPunto](uint32_t k) { return Fuera(pLimites(k), vPunto); };
    const uint32_t iPrimeras =
        Dentro(Palabras(fFuera(0), fFuera(1)), Palabras(fFuera(2), fFuera(3)));
    const uint32_t iMedias = Dentro(Palabras(fFuera(4), fFuera(5)), Palabras(fFuera(6), fFuera(7)));
    const uint32_t iUltimas = Dentro(Palabras(fFuera(8), fFuera(9)), _mm_set1_epi32(-1));
    return iPrimeras | iMedias << 4 | iUltimas << 8;
}

// A world with fewer zones, as the tests make: zones past iNumZonas hold nothing defined,
// so their bounds are not read; copies of the others, with zeros after them, go through
// the same compares. Kept out of line, off the survey's path.
__attribute__((noinline)) uint32_t MascaraDeMenosZonas(const CAmbiente (&aZonas)[kiMaxAmbientes],
                                                       uint32_t iNumZonas, uint32_t x, uint32_t y) {
    uint32_t aCopia[kiMaxAmbientes][4] = {};
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        aCopia[k][0] = aZonas[k].m_iXini;
        aCopia[k][1] = aZonas[k].m_iYini;
        aCopia[k][2] = aZonas[k].m_iXfin;
        aCopia[k][3] = aZonas[k].m_iYfin;
    }
    const uint32_t iTodas = MascaraDeZonas([&aCopia](uint32_t k) { return &aCopia[k][0]; }, x, y);
    return iTodas & ((1u << iNumZonas) - 1);
}

// The mask for the field: a world's ten zones straight from their records, inline in
// Campo; fewer zones through the copy.
__attribute__((always_inline)) inline uint32_t ZonasConPuntoEnLinea(
    const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas, uint32_t x, uint32_t y) {
    if (iNumZonas == kiMaxAmbientes) {  // every world that Poblar sets up
        return MascaraDeZonas([&aZonas](uint32_t k) { return &aZonas[k].m_iXini; }, x, y);
    }
    return MascaraDeMenosZonas(aZonas, iNumZonas, x, y);
}

}  // namespace

uint32_t ZonasConPuntoSSE2(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                           uint32_t x, uint32_t y) {
    return ZonasConPuntoEnLinea(aZonas, iNumZonas, x, y);
}

#endif  // __SSE2__

namespace {

// The mask of the zones that contain (x, y), in the form the target allows.
__attribute__((always_inline)) inline uint32_t ZonasConPunto(
    const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas, uint32_t x, uint32_t y) {
#ifdef __SSE2__
    return ZonasConPuntoEnLinea(aZonas, iNumZonas, x, y);
#else
    return ZonasConPuntoLlano(aZonas, iNumZonas, x, y);
#endif
}

// The field at (x, y) of the first iNumZonas zones; inline both in Campo and in the
// survey's loop over an organism's materials, which would otherwise pay a call per point.
// The zones that leave the point out are skipped instead of adding their +0.0: adding
// +0.0 changes nothing but a sum of -0.0, and a sum that starts at +0.0 never is -0.0 (in
// rounding to nearest a sum is -0.0 only when both terms are). The start at +0.0 is what
// must stay: it turns a first value of -0.0 into +0.0.
__attribute__((always_inline)) inline float CampoDeZonas(CAmbiente (&aZonas)[kiMaxAmbientes],
                                                         uint32_t iNumZonas, uint32_t x,
                                                         uint32_t y) {
    uint32_t iMascara = ZonasConPunto(aZonas, iNumZonas, x, y);
    float fSuma = +0.0f;
    for (; iMascara != 0; iMascara &= iMascara - 1) {  // lowest bit first: zone order
        const auto k = static_cast<uint32_t>(__builtin_ctz(iMascara));
        fSuma = aZonas[k].EvaluarEn(x, y) + fSuma;
    }
    return fSuma;
}

}  // namespace

// The zones, materials and organisms hold nothing defined until PoblarConSemilla (or its
// steps) sets each of them up, as a world is made: clearing them here would be work that
// it undoes.
// cppcheck-suppress uninitMemberVarPrivate
CMundo::CMundo(TSegundos tLectura)
    : m_iNumAmbientes(kiMaxAmbientes),
      m_iNumMateriales(kiMaxMateriales),
      m_iNumOrganismos(kiMaxOrganismos),
      m_iXmin(0),
      m_iYmin(0),
      m_iXmax(kiLadoCampo),
      m_iYmax(kiLadoCampo),
      m_tSemilla(tLectura) {}

// cppcheck-suppress uninitMemberVar
CMundo::CMundo() : CMundo(LeerReloj()) {}

// m_tSemilla holds nothing read until the set-up gives it the seed.
CMundo CMundo::SinReloj() {
    return CMundo(TSegundos{0});
}

void CMundo::Sembrar() {
    TSegundos tLectura = LeerReloj();
    while (tLectura == m_tSemilla) {
        tLectura = LeerReloj();
    }
    m_tSemilla = tLectura;
}

void CMundo::Poblar() {
    Sembrar();
    PoblarConSemilla(m_tSemilla);
}

uint32_t CMundo::PoblarConSemilla(TSegundos tSemilla) {
    return PoblarOrganismos(PoblarMaterialesCon<true>(PoblarZonas(tSemilla)));
}

uint32_t CMundo::PoblarSinTextos(TSegundos tSemilla) {
    return PoblarOrganismos(PoblarMaterialesCon<false>(PoblarZonas(tSemilla)));
}

// Every record's set-up draws from the thread's random source; each step sows the state it
// is given there and returns the state it leaves, so that the order of the steps is the
// order of the calls.
uint32_t CMundo::PoblarZonas(TSegundos tSemilla) {
    m_tSemilla = tSemilla;
    SembrarAzar(tSemilla);
    for (uint32_t i = 0; i < m_iNumAmbientes; ++i) {
        m_aAmbientes[i].Inicializar(i, m_iXmin, m_iYmin, m_iXmax, m_iYmax);
    }
    return LeerEstadoAzar();
}

template <bool kbTextos>
uint32_t CMundo::PoblarMaterialesCon(uint32_t iEstado) {
    SembrarAzar(iEstado);
    for (uint32_t i = 0; i < m_iNumMateriales; ++i) {
        if constexpr (kbTextos) {
            m_aMateriales[i].Inicializar(i, m_iXmin, m_iYmin, m_iXmax, m_iYmax);
        } else {
            m_aMateriales[i].InicializarSinTexto(i, m_iXmin, m_iYmin, m_iXmax, m_iYmax);
        }
    }
    return LeerEstadoAzar();
}

uint32_t CMundo::PoblarOrganismos(uint32_t iEstado) {
    SembrarAzar(iEstado);
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        m_aOrganismos[i].Inicializar();
        AsignarMateriales(m_aOrganismos[i]);
    }
    return LeerEstadoAzar();
}

// Five picks among the free materials: a pick of a taken one is drawn again.
void CMundo::AsignarMateriales(COrganismo& oOrganismo) {
    for (uint32_t& iMaterial : oOrganismo.m_iMateriales) {
        CMaterial* pMaterial = nullptr;
        do {
            pMaterial = &m_aMateriales[Resto<kiMaxMateriales>(static_cast<uint32_t>(SacarAzar()),
                                                              m_iNumMateriales)];
        } while (pMaterial->m_bAsignado == 1);
        iMaterial = pMaterial->m_iId;
        pMaterial->m_bAsignado = 1;
    }
}

int32_t CMundo::Ejecutar() {
    while (ImprimirSobrevivientes()) {
        Generacion();
    }
    return Imprimir("\n");
}

// Prints one survivors line; tells whether anybody is alive.
bool CMundo::ImprimirSobrevivientes() const {
    Imprimir("\nSobreviven: ");
    bool bAlguienVive = false;
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        if (m_aOrganismos[i].m_bVivo == 1) {
            Imprimir("%d,", static_cast<int>(i));
            bAlguienVive = true;
        }
    }
    return bAlguienVive;
}

void CMundo::Generacion() {
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        if (m_aOrganismos[i].m_bVivo == 1) {
            VivirGeneracion(m_aOrganismos[i]);
        }
    }
}

// Only the energy after all five materials is held against the bounds, so adding their
// sum is adding them one by one.
void CMundo::VivirGeneracion(COrganismo& oOrganismo) {
    oOrganismo.m_iEnergia += static_cast<uint32_t>(CambioPorGeneracion(oOrganismo));  // wraps
    if (!oOrganismo.SobreviveCon(oOrganismo.m_iEnergia)) {
        oOrganismo.m_bVivo = 0;
    }
}

namespace {

// A material's reaction to its stimulus, from its text or from its draws; as lambdas, so
// that each summing loop is made with its own inline.
constexpr auto ReaccionDelTexto = [](CMaterial& oMaterial, float fEstimulo) {
    return oMaterial.Reaccion(fEstimulo);
};
constexpr auto ReaccionDeLosSorteos = [](const CMaterial& oMaterial, float fEstimulo) {
    return oMaterial.ReaccionSinTexto(fEstimulo);
};

}  // namespace

int32_t CMundo::CambioPorGeneracion(const COrganismo& oOrganismo) {
    float afEstimulos[kiMaterialesPorOrganismo];
    for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
        const CMaterial& oMaterial = m_aMateriales[oOrganismo.m_iMateriales[j]];
        afEstimulos[j] =
            CampoDeZonas(m_aAmbientes, m_iNumAmbientes, oMaterial.m_iPosX, oMaterial.m_iPosY);
    }
    return SumaDeReacciones(oOrganismo, afEstimulos, ReaccionDelTexto);
}

template <class FReaccion>
int32_t CMundo::SumaDeReacciones(const COrganismo& oOrganismo,
                                 const float (&afEstimulos)[kiMaterialesPorOrganismo],
                                 FReaccion fReaccion) {
    int32_t iCambio = 0;
    for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
        iCambio += fReaccion(m_aMateriales[oOrganismo.m_iMateriales[j]], afEstimulos[j]);
    }
    return iCambio;
}

void CMundo::CambiosPorGeneracion(int32_t (&aiCambios)[kiMaxOrganismos]) {
    CambiosCon(aiCambios, ReaccionDelTexto);
}

void CMundo::CambiosPorGeneracionSinTextos(int32_t (&aiCambios)[kiMaxOrganismos]) {
    CambiosCon(aiCambios, ReaccionDeLosSorteos);
}

template <class FReaccion>
void CMundo::CambiosCon(int32_t (&aiCambios)[kiMaxOrganismos], FReaccion fReaccion) {
    constexpr uint32_t kiNumPuntos = kiMaxOrganismos * kiMaterialesPorOrganismo;
    uint32_t aiX[kiNumPuntos];
    uint32_t aiY[kiNumPuntos];
    uint32_t iNumPuntos = 0;
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        for (uint32_t iNumero : m_aOrganismos[i].m_iMateriales) {
            aiX[iNumPuntos] = m_aMateriales[iNumero].m_iPosX;
            aiY[iNumPuntos] = m_aMateriales[iNumero].m_iPosY;
            ++iNumPuntos;
        }
    }
    float afCampo[kiMaxOrganismos][kiMaterialesPorOrganismo];
    CampoEnPuntos(aiX, aiY, iNumPuntos, &afCampo[0][0]);
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        aiCambios[i] = SumaDeReacciones(m_aOrganismos[i], afCampo[i], fReaccion);
    }
}

float CMundo::Campo(uint32_t x, uint32_t y) {
    return CampoDeZonas(m_aAmbientes, m_iNumAmbientes, x, y);
}

namespace {

// The points of one call of CampoEnTanda: those of a world's organisms' materials.
constexpr uint32_t kiPuntosPorTanda = kiMaxOrganismos * kiMaterialesPorOrganismo;

// The points of a call of CampoEnTanda, each zone's as the bits of one mask.
static_assert(kiPuntosPorTanda <= 64, "a zone's points in 64 bits");

#ifdef __SSE2__
// Padded to whole groups of four for the compares that take four at a time.
constexpr uint32_t kiGruposPorTanda = (kiPuntosPorTanda + 3) / 4;
constexpr uint32_t kiBitDeSigno = 0x80000000u;

// The points, each coordinate with its sign bit flipped, so that SSE2's signed compares
// order them as unsigned values (see Volteo).
struct SPuntosVolteados {
    alignas(16) uint32_t aiX[4 * kiGruposPorTanda];
    alignas(16) uint32_t aiY[4 * kiGruposPorTanda];

    SPuntosVolteados(const uint32_t* aiXPuntos, const uint32_t* aiYPuntos, uint32_t iNumPuntos)
        : aiX{}, aiY{} {
        for (uint32_t i = 0; i < iNumPuntos; ++i) {
            aiX[i] = aiXPuntos[i] ^ kiBitDeSigno;
            aiY[i] = aiYPuntos[i] ^ kiBitDeSigno;
        }
    }
};

// Four points' coordinates, or a bound four times, with the sign bit flipped.
using VVolteados = int32_t __attribute__((vector_size(16)));

// Bit i set when the zone contains point i: DentroDelRectangulo, Contiene's rule, over four
// points at a time, as signed lanes of the flipped coordinates and bounds, which order as
// the unsigned ones do. Its compares are made together without a jump.
uint64_t PuntosEnZona(const CAmbiente& oZona, const SPuntosVolteados& oPuntos,
                      uint32_t iNumPuntos) {
    const auto fVolteado = [](uint32_t i) {
        return VVolteados{} + static_cast<int32_t>(i ^ kiBitDeSigno);
    };
    const VVolteados vXini = fVolteado(oZona.m_iXini);
    const VVolteados vYini = fVolteado(oZona.m_iYini);
    const VVolteados vXfin = fVolteado(oZona.m_iXfin);
    const VVolteados vYfin = fVolteado(oZona.m_iYfin);
    uint64_t iDentro = 0;
    for (uint32_t g = 0; g < (iNumPuntos + 3) / 4; ++g) {
        const size_t iPrimero = size_t{4} * g;
        VVolteados vX;
        VVolteados vY;
        std::memcpy(&vX, &oPuntos.aiX[iPrimero], sizeof vX);
        std::memcpy(&vY, &oPuntos.aiY[iPrimero], sizeof vY);
        const VVolteados vDentro = DentroDelRectangulo(vXini, vYini, vXfin, vYfin, vX, vY);
        const auto iGrupo = static_cast<uint32_t>(
            _mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(vDentro))));
        iDentro |= static_cast<uint64_t>(iGrupo) << (4 * g);
    }
    return iDentro & (~0ull >> (64 - iNumPuntos));
}
#else
struct SPuntosVolteados {
    const uint32_t* aiX;
    const uint32_t* aiY;

    SPuntosVolteados(const uint32_t* aiXPuntos, const uint32_t* aiYPuntos, uint32_t /*iNum*/)
        : aiX(aiXPuntos), aiY(aiYPuntos) {}
};

uint64_t PuntosEnZona(const CAmbiente& oZona, const SPuntosVolteados& oPuntos,
                      uint32_t iNumPuntos) {
    uint64_t iDentro = 0;
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        iDentro |= static_cast<uint64_t>(oZona.Contiene(oPuntos.aiX[i], oPuntos.aiY[i])) << i;
    }
    return iDentro;
}
#endif

}  // namespace

void CMundo::CampoEnPuntos(const uint32_t* aiX, const uint32_t* aiY, uint32_t iNumPuntos,
                           float* afCampo) {
    for (uint32_t i = 0; i < iNumPuntos; i += kiPuntosPorTanda) {
        CampoEnTanda(aiX + i, aiY + i, std::min(iNumPuntos - i, kiPuntosPorTanda), afCampo + i);
    }
}

// CampoEnPuntos for at most kiPuntosPorTanda points: which zones contain each point, then
// zone by zone, in zone order, the zone's text at all its points in one walk, each value
// added to its point's sum from +0.0, so that every point's sum is made as CampoDeZonas
// makes it.
void CMundo::CampoEnTanda(const uint32_t* aiX, const uint32_t* aiY, uint32_t iNumPuntos,
                          float* afCampo) {
    static_assert(kiPuntosPorTanda <= UINT8_MAX + 1, "a point's index fits a byte");
    if (iNumPuntos == 0) {
        return;
    }
    const SPuntosVolteados oVolteados(aiX, aiY, iNumPuntos);
    float afXPuntos[kiPuntosPorTanda];
    float afYPuntos[kiPuntosPorTanda];
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        afCampo[i] = +0.0f;
        afXPuntos[i] = static_cast<float>(aiX[i]);
        afYPuntos[i] = static_cast<float>(aiY[i]);
    }
    for (uint32_t k = 0; k < m_iNumAmbientes; ++k) {
        // The zone's points in the order asked, its mask's lowest bit first.
        float afX[kiPuntosPorTanda];
        float afY[kiPuntosPorTanda];
        uint8_t aiIndice[kiPuntosPorTanda];
        uint32_t iNum = 0;
        for (uint64_t iDentro = PuntosEnZona(m_aAmbientes[k], oVolteados, iNumPuntos); iDentro != 0;
             iDentro &= iDentro - 1) {
            const auto i = static_cast<uint32_t>(__builtin_ctzll(iDentro));
            afX[iNum] = afXPuntos[i];
            afY[iNum] = afYPuntos[i];
            aiIndice[iNum] = static_cast<uint8_t>(i);
            ++iNum;
        }
        if (iNum == 0) {
            continue;
        }
        float afValores[kiPuntosPorTanda];
        m_aAmbientes[k].EvaluarEnPuntos(afX, afY, iNum, afValores);
        for (uint32_t j = 0; j < iNum; ++j) {
            float& fSuma = afCampo[aiIndice[j]];
            fSuma = afValores[j] + fSuma;
        }
    }
}
