#include "semilla/EncuestaEnOrden.h"

#include <algorithm>
#include <cstring>

#include "common/Plataforma.h"
#include "expressions/ReaccionesEnCarriles.h"
#include "simulation/CAmbiente.h"
#include "simulation/CMaterial.h"
#include "simulation/CMundo.h"
#include "simulation/MundoEncuestado.h"
#include "simulation/ZonasConPunto.h"

uint32_t EstadoTrasPasos(uint32_t iEstado, uint64_t iPasos) {
    // (a, c) is the affine map of 2^i steps while the bits of iPasos are taken from the
    // lowest; (iMult, iSuma) the steps taken so far.
    uint32_t a = SSaltoAzar<1>::kiMultiplicador;
    uint32_t c = SSaltoAzar<1>::kiIncremento;
    uint32_t iMult = 1;
    uint32_t iSuma = 0;
    for (; iPasos != 0; iPasos >>= 1) {
        if ((iPasos & 1) != 0) {
            iMult *= a;
            iSuma = iSuma * a + c;
        }
        c = c * a + c;
        a *= a;
    }
    return iEstado * iMult + iSuma;
}

namespace {

// An organism's change is the sum of five reactions of +1 or -1.
constexpr int32_t kiMaxCambio = kiMaterialesPorOrganismo;

// The generation of death of each change, computed once.
struct SMuertes {
    uint32_t ai[2 * kiMaxCambio + 1];

    SMuertes() : ai{} {
        for (int32_t c = -kiMaxCambio; c <= kiMaxCambio; ++c) {
            ai[c + kiMaxCambio] = MuerteDeCambio(c);
        }
    }
};

}  // namespace

SMundoResumido MundoDeCambios(const int32_t (&aiCambio)[kiMaxOrganismos]) {
    static const SMuertes koMuertes;
    SMundoResumido oResumen;
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        oResumen.aCambio[i] = aiCambio[i];
        oResumen.aMuerte[i] = koMuertes.ai[aiCambio[i] + kiMaxCambio];
        oResumen.iGeneraciones = std::max(oResumen.iGeneraciones, oResumen.aMuerte[i]);
    }
    return oResumen;
}

namespace {

// A direct-mapped cache: slot i holds the last entry whose key's hash was i. An entry
// says its own key; a slot that was never filled holds a key no state gives.
template <class TEntrada>
class CCacheDirecta {
  public:
    explicit CCacheDirecta(uint32_t iBits)
        : m_iDesplaza(64 - iBits), m_iDesplazaEstado(31 - iBits), m_aEntradas(size_t{1} << iBits) {}

    // The entry of iClave, computed by fCalcular(iClave, entry) where the slot holds another.
    template <class FCalcular>
    [[gnu::always_inline]] const TEntrada& Obtener(uint64_t iClave, FCalcular fCalcular) {
        TEntrada& oEntrada = m_aEntradas[Indice(iClave)];
        if (__builtin_expect(oEntrada.iClave == iClave, 1)) {
            return oEntrada;
        }
        return Calcular(oEntrada, iClave, fCalcular);
    }

    // The entry of iClave where its slot holds it, else null; a slot to fill by Guardar.
    [[gnu::always_inline]] const TEntrada* Buscar(uint64_t iClave) {
        const TEntrada& oEntrada = m_aEntradas[Indice(iClave)];
        if (__builtin_expect(oEntrada.iClave == iClave, 1)) {
            return &oEntrada;
        }
        ++m_iFallos;
        return nullptr;
    }
    // The slot of iClave, whichever key it holds.
    TEntrada& Ranura(uint64_t iClave) { return m_aEntradas[Indice(iClave)]; }
    bool MismaRanura(uint64_t iUna, uint64_t iOtra) const { return Indice(iUna) == Indice(iOtra); }
    TEntrada& Guardar(uint64_t iClave) {
        TEntrada& oEntrada = m_aEntradas[Indice(iClave)];
        oEntrada.iClave = iClave;
        return oEntrada;
    }

    // Lookups are counted by their callers, iNum at a time, so that a lookup that finds
    // its entry costs no count of its own; the fallos are counted here.
    void Contar(uint64_t iNum) { m_iConsultas += iNum; }
    SAciertos Aciertos() const { return {m_iConsultas - m_iFallos, m_iFallos}; }
    uint64_t Bytes() const { return m_aEntradas.size() * sizeof(TEntrada); }

  private:
    // Out of the lookup's way: a world finds most of what it asks for.
    template <class FCalcular>
    [[gnu::noinline, gnu::cold]] TEntrada& Calcular(TEntrada& oEntrada, uint64_t iClave,
                                                    FCalcular& fCalcular) {
        ++m_iFallos;
        oEntrada.iClave = iClave;
        fCalcular(iClave, oEntrada);
        return oEntrada;
    }

    // A state's own high bits are as evenly spread as a hash's, and come a multiplication
    // sooner, which the chain of a world's records waits for at every step; the other
    // keys, a state with a point or a stimulus below it, are mixed first.
    size_t Indice(uint64_t iClave) const {
        if constexpr (TEntrada::kbClaveEsEstado) {
            return static_cast<size_t>(iClave >> m_iDesplazaEstado);
        } else {
            return static_cast<size_t>((iClave * 0x9E3779B97F4A7C15ull) >> m_iDesplaza);
        }
    }

    uint32_t m_iDesplaza;
    uint32_t m_iDesplazaEstado;
    std::vector<TEntrada> m_aEntradas;
    uint64_t m_iConsultas = 0;
    uint64_t m_iFallos = 0;
};

// No state has more than 31 bits (kiBitsDeRegistro): a key no lookup asks for.
constexpr uint64_t kiSinClave = UINT64_MAX;

// A zone whose draws start from the key's state, as CMundo's set-up draws zone k of a
// world: the rectangle, the text and the state after them.
struct SZona {
    static constexpr bool kbClaveEsEstado = true;
    uint64_t iClave = kiSinClave;
    uint32_t iFin;
    CAmbiente oAmbiente;
};

// A material as PoblarSinTextos draws one from the key's state.
struct SMaterial {
    static constexpr bool kbClaveEsEstado = true;
    uint64_t iClave = kiSinClave;
    uint32_t iFin;
    uint8_t iX;
    uint8_t iY;
    SComportamientoSorteado oSorteado;
};
static_assert(kiLadoCampo <= 256, "a coordinate in a byte");

// The materials each organism takes, in order, as PoblarOrganismos picks them from the
// key's state.
struct SEleccion {
    static constexpr bool kbClaveEsEstado = true;
    uint64_t iClave = kiSinClave;
    uint8_t aiMateriales[kiMaxOrganismos * kiMaterialesPorOrganismo];
};
static_assert(kiMaxMateriales <= 256, "a material's number in a byte");

// A zone's value at a point: the key is the zone's state, then x and y, a byte each.
struct SValor {
    static constexpr bool kbClaveEsEstado = false;
    uint64_t iClave = kiSinClave;
    float fValor;
};

// A behaviour's reaction: the key is the behaviour's state, then the stimulus's bits.
struct SReaccion {
    static constexpr bool kbClaveEsEstado = false;
    uint64_t iClave = kiSinClave;
    int32_t iReaccion;
};

// The points of a world's organisms' materials, organism by organism, each organism's in
// the order it took them.
constexpr uint32_t kiPuntosDelMundo = kiMaxOrganismos * kiMaterialesPorOrganismo;
static_assert(kiPuntosDelMundo <= 64, "a zone's points in 64 bits");
struct SPuntosDelMundo {
    uint32_t aiX[kiPuntosDelMundo];
    uint32_t aiY[kiPuntosDelMundo];
};

// A world kept whole, keyed by the state of its first material. The worlds that follow
// one another in the source's cycle mostly share their materials' chain and all but a zone
// or two: a world whose first material's state is a kept one's has its points and
// behaviours, and asks only of the zones it does not share and of the points they change.
struct SMundoEnMano {
    static constexpr bool kbClaveEsEstado = true;
    uint64_t iClave = kiSinClave;
    uint32_t aiZonas[kiMaxAmbientes];
    SPuntosDelMundo oPuntos;
    uint32_t aiComportamientos[kiPuntosDelMundo];
    uint32_t aiMascaras[kiPuntosDelMundo];
    float afValores[kiPuntosDelMundo][kiMaxAmbientes];  // of zone k where it holds point p
    float afCampo[kiPuntosDelMundo];
    int32_t aiReacciones[kiPuntosDelMundo];
};

uint64_t ClaveDeValor(uint32_t iZona, uint32_t x, uint32_t y) {
    return uint64_t{iZona} << 16 | x << 8 | y;
}

uint32_t BitsDe(float f) {
    uint32_t iBits;
    std::memcpy(&iBits, &f, sizeof iBits);
    return iBits;
}

uint64_t ClaveDeReaccion(uint32_t iComportamiento, float fEstimulo) {
    return uint64_t{iComportamiento} << 32 | BitsDe(fEstimulo);
}

}  // namespace

struct CEncuestaEnOrden::SCaches {
    explicit SCaches(const SCapacidades& o)
        : oZonas(o.iBitsZonas),
          oMateriales(o.iBitsMateriales),
          oElecciones(o.iBitsElecciones),
          oValores(o.iBitsValores),
          oReacciones(o.iBitsReacciones),
          oEleccion(CMundo::SinReloj()),
          oMundos(o.iBitsMundos) {
        for (uint32_t i = 0; i < kiMaxMateriales; ++i) {
            oEleccion.m_aMateriales[i].m_iId = i;
            oEleccion.m_aMateriales[i].m_bAsignado = 0;
        }
    }

    // The records of the worlds of aiSemillas, world w's into aRegistros[w].
    template <uint32_t kiMundos>
    void Registros(const uint32_t (&aiSemillas)[kiMundos], SRegistros (&aRegistros)[kiMundos]);
    // The survey of the world of oRegistros.
    SMundoResumido Resumir(const SRegistros& oRegistros);
    const SZona& Zona(uint32_t iEstado);
    const SMaterial& Material(uint32_t iEstado);
    const SEleccion& Eleccion(uint32_t iEstado);
    // The values at the world's points of the zones of the bits of iZonas, of states
    // aiZonas, each where its point's mask says the zone holds it, into afValores[p][k].
    void Valores(const uint32_t (&aiZonas)[kiMaxAmbientes], uint32_t iZonas,
                 const SPuntosDelMundo& oPuntos, const uint32_t (&aiMascaras)[kiPuntosDelMundo],
                 float (&afValores)[kiPuntosDelMundo][kiMaxAmbientes]);
    // The values of zone k, of state iZona, at the points of the bits of iPuntos, into
    // afValores[p][k] and the cache.
    [[gnu::noinline, gnu::cold]] void Evaluar(uint32_t iZona, uint64_t iPuntos,
                                              const SPuntosDelMundo& oPuntos,
                                              float (&afValores)[kiPuntosDelMundo][kiMaxAmbientes],
                                              uint32_t k);
    // The reactions of the world's points of the bits of iPuntos, each material's of state
    // aiComportamientos[p] to the field afCampo[p]: those not kept computed together in lanes.
    void Reacciones(uint64_t iPuntos, const uint32_t (&aiComportamientos)[kiPuntosDelMundo],
                    const float (&afCampo)[kiPuntosDelMundo],
                    int32_t (&aiReacciones)[kiPuntosDelMundo]);

    CCacheDirecta<SZona> oZonas;
    CCacheDirecta<SMaterial> oMateriales;
    CCacheDirecta<SEleccion> oElecciones;
    CCacheDirecta<SValor> oValores;
    CCacheDirecta<SReaccion> oReacciones;
    // The world whose organisms' set-up picks materials; only its materials' numbers and
    // whether each is taken are read.
    CMundo oEleccion;

    // Worlds surveyed whole, by the state of their first material (SMundoEnMano).
    CCacheDirecta<SMundoEnMano> oMundos;
    // The world of oRegistros into oMundo, every record asked of the caches.
    void Entero(const SRegistros& oRegistros, SMundoEnMano& oMundo);
    // The world of oRegistros into oMundo, which holds a world of the same materials whose
    // zones differ from these in the bits of iDistintas.
    void Cambiado(const SRegistros& oRegistros, uint32_t iDistintas, SMundoEnMano& oMundo);
    // The materials of the worlds of the first iNum states aiEstados, each walked from its
    // state into its apRegistros[w], side by side.
    template <uint32_t kiMundos>
    void Materiales(uint32_t (&aiEstados)[kiMundos], SRegistros* (&apRegistros)[kiMundos],
                    uint32_t iNum);
};

inline const SZona& CEncuestaEnOrden::SCaches::Zona(uint32_t iEstado) {
    return oZonas.Obtener(iEstado, [](uint64_t iClave, SZona& oZona) {
        CSalidaDescartada oSilencio;
        SembrarAzar(static_cast<uint32_t>(iClave));
        oZona.oAmbiente.Inicializar(0, 0, 0, kiLadoCampo, kiLadoCampo);
        oZona.iFin = LeerEstadoAzar() & kiBitsDeRegistro;
    });
}

inline const SMaterial& CEncuestaEnOrden::SCaches::Material(uint32_t iEstado) {
    return oMateriales.Obtener(iEstado, [](uint64_t iClave, SMaterial& oEntrada) {
        SembrarAzar(static_cast<uint32_t>(iClave));
        CMaterial oMaterial;
        InicializarSinTexto(oMaterial, oEntrada.oSorteado, 0, 0, 0, kiLadoCampo, kiLadoCampo);
        oEntrada.iFin = LeerEstadoAzar() & kiBitsDeRegistro;
        oEntrada.iX = static_cast<uint8_t>(oMaterial.m_iPosX);
        oEntrada.iY = static_cast<uint8_t>(oMaterial.m_iPosY);
    });
}

inline const SEleccion& CEncuestaEnOrden::SCaches::Eleccion(uint32_t iEstado) {
    return oElecciones.Obtener(iEstado, [this](uint64_t iClave, SEleccion& oEntrada) {
        oEleccion.PoblarOrganismos(static_cast<uint32_t>(iClave));
        uint32_t n = 0;
        for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
            for (uint32_t iMaterial : oEleccion.m_aOrganismos[i].m_iMateriales) {
                oEntrada.aiMateriales[n++] = static_cast<uint8_t>(iMaterial);
                oEleccion.m_aMateriales[iMaterial].m_bAsignado = 0;  // free for the next
            }
        }
    });
}

void CEncuestaEnOrden::SCaches::Evaluar(uint32_t iZona, uint64_t iPuntos,
                                        const SPuntosDelMundo& oPuntos,
                                        float (&afValores)[kiPuntosDelMundo][kiMaxAmbientes],
                                        uint32_t k) {
    float afX[kiPuntosDelMundo];
    float afY[kiPuntosDelMundo];
    uint8_t aiPunto[kiPuntosDelMundo];
    uint32_t iNum = 0;
    for (; iPuntos != 0; iPuntos &= iPuntos - 1) {
        const auto p = static_cast<uint32_t>(__builtin_ctzll(iPuntos));
        afX[iNum] = static_cast<float>(oPuntos.aiX[p]);
        afY[iNum] = static_cast<float>(oPuntos.aiY[p]);
        aiPunto[iNum++] = static_cast<uint8_t>(p);
    }
    // The zone's record may have left its cache since the world asked for it: asked
    // again, it is the same record.
    oZonas.Contar(1);
    SZona oZona = Zona(iZona);
    float afEvaluados[kiPuntosDelMundo];
    oZona.oAmbiente.EvaluarEnPuntos(afX, afY, iNum, afEvaluados);
    for (uint32_t i = 0; i < iNum; ++i) {
        const uint32_t p = aiPunto[i];
        afValores[p][k] = afEvaluados[i];
        oValores.Guardar(ClaveDeValor(iZona, oPuntos.aiX[p], oPuntos.aiY[p])).fValor =
            afEvaluados[i];
    }
}

void CEncuestaEnOrden::SCaches::Valores(const uint32_t (&aiZonas)[kiMaxAmbientes], uint32_t iZonas,
                                        const SPuntosDelMundo& oPuntos,
                                        const uint32_t (&aiMascaras)[kiPuntosDelMundo],
                                        float (&afValores)[kiPuntosDelMundo][kiMaxAmbientes]) {
    uint64_t aiFaltan[kiMaxAmbientes] = {};  // each zone's points whose value is not kept
    uint32_t iConsultas = 0;
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
        const uint32_t x = oPuntos.aiX[p];
        const uint32_t y = oPuntos.aiY[p];
        for (uint32_t iMascara = aiMascaras[p] & iZonas; iMascara != 0; iMascara &= iMascara - 1) {
            const auto k = static_cast<uint32_t>(__builtin_ctz(iMascara));
            ++iConsultas;
            const SValor* pValor = oValores.Buscar(ClaveDeValor(aiZonas[k], x, y));
            if (pValor != nullptr) {
                afValores[p][k] = pValor->fValor;
            } else {
                aiFaltan[k] |= uint64_t{1} << p;
            }
        }
    }
    oValores.Contar(iConsultas);
    // Each zone's text walked once for all its points that no cache holds.
    for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
        if (aiFaltan[k] != 0) {
            Evaluar(aiZonas[k], aiFaltan[k], oPuntos, afValores, k);
        }
    }
}

namespace {

// The field at the points of the bits of iPuntos as CMundo::Campo sums it: from +0.0, the
// zones in order.
void SumarCampos(uint64_t iPuntos, const uint32_t (&aiMascaras)[kiPuntosDelMundo],
                 const float (&afValores)[kiPuntosDelMundo][kiMaxAmbientes],
                 float (&afCampo)[kiPuntosDelMundo]) {
    for (; iPuntos != 0; iPuntos &= iPuntos - 1) {
        const auto p = static_cast<uint32_t>(__builtin_ctzll(iPuntos));
        float fCampo = +0.0f;
        for (uint32_t iMascara = aiMascaras[p]; iMascara != 0; iMascara &= iMascara - 1) {
            fCampo = afValores[p][__builtin_ctz(iMascara)] + fCampo;
        }
        afCampo[p] = fCampo;
    }
}

constexpr uint64_t kiTodosLosPuntos = ~0ull >> (64 - kiPuntosDelMundo);
constexpr uint32_t kiTodasLasZonas = (1u << kiMaxAmbientes) - 1;

}  // namespace

// Fewer reactions than this are computed one by one: a call of the lanes takes about as long
// for one as for eight, and as long as six computed one by one.
constexpr uint32_t kiMinimoEnCarriles = 6;

// Each reaction that its cache does not hold claims its slot at once, as a computation
// would, and the reactions claimed are computed together: the same lookups, the same slots
// and the same material records asked for, in the same order, as one reaction at a time.
// A world's points have distinct materials, so that no lookup meets a slot it claimed.
void CEncuestaEnOrden::SCaches::Reacciones(uint64_t iPuntos,
                                           const uint32_t (&aiComportamientos)[kiPuntosDelMundo],
                                           const float (&afCampo)[kiPuntosDelMundo],
                                           int32_t (&aiReacciones)[kiPuntosDelMundo]) {
    SComportamientoSorteado aSorteados[kiPuntosDelMundo];
    const SComportamientoSorteado* apSorteados[kiPuntosDelMundo];
    float afEstimulos[kiPuntosDelMundo];
    SReaccion* apRanuras[kiPuntosDelMundo];
    uint8_t aiPunto[kiPuntosDelMundo];
    uint32_t iFaltan = 0;
    oReacciones.Contar(static_cast<uint64_t>(__builtin_popcountll(iPuntos)));
    for (; iPuntos != 0; iPuntos &= iPuntos - 1) {
        const auto p = static_cast<uint32_t>(__builtin_ctzll(iPuntos));
        const uint64_t iClave = ClaveDeReaccion(aiComportamientos[p], afCampo[p]);
        const SReaccion* pReaccion = oReacciones.Buscar(iClave);
        if (pReaccion != nullptr) {
            aiReacciones[p] = pReaccion->iReaccion;
            continue;
        }
        apRanuras[iFaltan] = &oReacciones.Guardar(iClave);
        oMateriales.Contar(1);
        aSorteados[iFaltan] = Material(aiComportamientos[p]).oSorteado;
        apSorteados[iFaltan] = &aSorteados[iFaltan];
        afEstimulos[iFaltan] = afCampo[p];
        aiPunto[iFaltan++] = static_cast<uint8_t>(p);
    }
    if (iFaltan < kiMinimoEnCarriles) {
        for (uint32_t i = 0; i < iFaltan; ++i) {
            const int32_t iReaccion = ReaccionSorteada(aSorteados[i], afEstimulos[i]);
            apRanuras[i]->iReaccion = iReaccion;
            aiReacciones[aiPunto[i]] = iReaccion;
        }
        return;
    }
    for (uint32_t i = 0; i < iFaltan; i += kiMaxReaccionesJuntas) {
        int32_t aiCalculadas[kiMaxReaccionesJuntas];
        const uint32_t iNum = std::min(kiMaxReaccionesJuntas, iFaltan - i);
        ReaccionesEnCarriles(apSorteados + i, afEstimulos + i, iNum, aiCalculadas);
        // In the order claimed: a slot claimed twice keeps the last key and its reaction.
        for (uint32_t j = 0; j < iNum; ++j) {
            apRanuras[i + j]->iReaccion = aiCalculadas[j];
            aiReacciones[aiPunto[i + j]] = aiCalculadas[j];
        }
    }
}

CEncuestaEnOrden::CEncuestaEnOrden(const SCapacidades& oCapacidades)
    : m_pCaches(std::make_unique<SCaches>(oCapacidades)) {}

CEncuestaEnOrden::~CEncuestaEnOrden() = default;

// A world's records as the caches give them: its zones' states, with their bounds where the
// field's mask reads them, and its materials' states and points, each the state after the
// one before; the state after the last material, which the picks start from.
struct CEncuestaEnOrden::SRegistros {
    uint32_t aiZonas[kiMaxAmbientes];
    CAmbiente aLimites[kiMaxAmbientes];
    uint32_t aiMateriales[kiMaxMateriales];
    uint8_t aiX[kiMaxMateriales];
    uint8_t aiY[kiMaxMateriales];
    uint32_t iEstado;
    // The state of the first material; the materials and iEstado are walked only where no
    // world of this state is kept.
    uint32_t iMateriales;
};

// The records of kiMundos worlds, a step of each world's chain after a step of the
// other's: the chains do not wait for each other, and the processor walks them side by
// side. Each entry is copied before the next lookup, which may take its slot.
template <uint32_t kiMundos>
inline void CEncuestaEnOrden::SCaches::Registros(const uint32_t (&aiSemillas)[kiMundos],
                                                 SRegistros (&aRegistros)[kiMundos]) {
    uint32_t aiEstados[kiMundos];
    for (uint32_t w = 0; w < kiMundos; ++w) {
        aiEstados[w] = aiSemillas[w] & kiBitsDeRegistro;
    }
    oZonas.Contar(uint64_t{kiMundos} * kiMaxAmbientes);
    for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
        for (uint32_t w = 0; w < kiMundos; ++w) {
            const SZona& oZona = Zona(aiEstados[w]);
            aRegistros[w].aiZonas[k] = aiEstados[w];
            CAmbiente& oLimites = aRegistros[w].aLimites[k];
            oLimites.m_iXini = oZona.oAmbiente.m_iXini;
            oLimites.m_iYini = oZona.oAmbiente.m_iYini;
            oLimites.m_iXfin = oZona.oAmbiente.m_iXfin;
            oLimites.m_iYfin = oZona.oAmbiente.m_iYfin;
            aiEstados[w] = oZona.iFin;
        }
    }
    // A world walks its materials unless a world of its first material's state is kept,
    // and kept in a slot that no other world here, of another state, is to fill.
    SRegistros* apFaltan[kiMundos];
    uint32_t aiFaltan[kiMundos];
    uint32_t iFaltan = 0;
    oMundos.Contar(kiMundos);
    for (uint32_t w = 0; w < kiMundos; ++w) {
        aRegistros[w].iMateriales = aiEstados[w];
        bool bEnMano = oMundos.Buscar(aiEstados[w]) != nullptr;
        for (uint32_t v = 0; v < kiMundos; ++v) {
            bEnMano = bEnMano && (aiEstados[v] == aiEstados[w] ||
                                  !oMundos.MismaRanura(aiEstados[v], aiEstados[w]));
        }
        if (!bEnMano) {
            apFaltan[iFaltan] = &aRegistros[w];
            aiFaltan[iFaltan++] = aiEstados[w];
        }
    }
    Materiales(aiFaltan, apFaltan, iFaltan);
}

template <uint32_t kiMundos>
inline void CEncuestaEnOrden::SCaches::Materiales(uint32_t (&aiEstados)[kiMundos],
                                                  SRegistros* (&apRegistros)[kiMundos],
                                                  uint32_t iNum) {
    if (iNum < kiMundos) {  // one at a time
        for (uint32_t w = 0; w < iNum; ++w) {
            uint32_t aiUno[1] = {aiEstados[w]};
            SRegistros* apUno[1] = {apRegistros[w]};
            Materiales(aiUno, apUno, 1);
        }
        return;
    }
    oMateriales.Contar(uint64_t{kiMundos} * kiMaxMateriales);
    for (uint32_t i = 0; i < kiMaxMateriales; ++i) {
        for (uint32_t w = 0; w < kiMundos; ++w) {
            const SMaterial& oMaterial = Material(aiEstados[w]);
            apRegistros[w]->aiMateriales[i] = aiEstados[w];
            apRegistros[w]->aiX[i] = oMaterial.iX;
            apRegistros[w]->aiY[i] = oMaterial.iY;
            aiEstados[w] = oMaterial.iFin;
        }
    }
    for (uint32_t w = 0; w < kiMundos; ++w) {
        apRegistros[w]->iEstado = aiEstados[w];
    }
}

void CEncuestaEnOrden::SCaches::Entero(const SRegistros& oRegistros, SMundoEnMano& u) {
    oElecciones.Contar(1);
    const SEleccion& oElegidos = Eleccion(oRegistros.iEstado);
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
        u.oPuntos.aiX[p] = oRegistros.aiX[oElegidos.aiMateriales[p]];
        u.oPuntos.aiY[p] = oRegistros.aiY[oElegidos.aiMateriales[p]];
        u.aiComportamientos[p] = oRegistros.aiMateriales[oElegidos.aiMateriales[p]];
    }
    std::copy(std::begin(oRegistros.aiZonas), std::end(oRegistros.aiZonas), u.aiZonas);
    MascarasDePuntos(oRegistros.aLimites, u.oPuntos.aiX, u.oPuntos.aiY, kiPuntosDelMundo,
                     u.aiMascaras);
    Valores(u.aiZonas, kiTodasLasZonas, u.oPuntos, u.aiMascaras, u.afValores);
    SumarCampos(kiTodosLosPuntos, u.aiMascaras, u.afValores, u.afCampo);
    Reacciones(kiTodosLosPuntos, u.aiComportamientos, u.afCampo, u.aiReacciones);
}

namespace {

// More zones changed than this and every point's mask is computed again, all zones at once.
constexpr uint32_t kiMaxZonasUnaAUna = 3;

// The masks of the points of oTanda after the zones of the bits of iDistintas took the
// bounds aLimites: zone by zone where they are few. The points whose masks or values
// these zones change, those that one of them holds before or now.
uint64_t CambiarMascaras(const CAmbiente (&aLimites)[kiMaxAmbientes], uint32_t iDistintas,
                         const SPuntosDelMundo& oPuntos, uint32_t (&aiMascaras)[kiPuntosDelMundo]) {
    uint32_t aiAntes[kiPuntosDelMundo];
    std::copy(std::begin(aiMascaras), std::end(aiMascaras), aiAntes);
    if (static_cast<uint32_t>(__builtin_popcount(iDistintas)) > kiMaxZonasUnaAUna) {
        MascarasDePuntos(aLimites, oPuntos.aiX, oPuntos.aiY, kiPuntosDelMundo, aiMascaras);
    } else {
        const SPuntosDeTanda oTanda(oPuntos.aiX, oPuntos.aiY, kiPuntosDelMundo);
        for (uint32_t iZonas = iDistintas; iZonas != 0; iZonas &= iZonas - 1) {
            const auto k = static_cast<uint32_t>(__builtin_ctz(iZonas));
            const uint64_t iDentro = PuntosEnZona(aLimites[k], oTanda, kiPuntosDelMundo);
            for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
                const auto iAhora = static_cast<uint32_t>(iDentro >> p & 1);
                aiMascaras[p] = (aiMascaras[p] & ~(1u << k)) | iAhora << k;
            }
        }
    }
    uint64_t iTocados = 0;
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
        iTocados |= uint64_t{((aiAntes[p] | aiMascaras[p]) & iDistintas) != 0} << p;
    }
    return iTocados;
}

}  // namespace

void CEncuestaEnOrden::SCaches::Cambiado(const SRegistros& oRegistros, uint32_t iDistintas,
                                         SMundoEnMano& u) {
    std::copy(std::begin(oRegistros.aiZonas), std::end(oRegistros.aiZonas), u.aiZonas);
    const uint64_t iTocados =
        CambiarMascaras(oRegistros.aLimites, iDistintas, u.oPuntos, u.aiMascaras);
    Valores(u.aiZonas, iDistintas, u.oPuntos, u.aiMascaras, u.afValores);
    // A point whose field comes out as it was keeps its reaction: the same behaviour.
    float afAntes[kiPuntosDelMundo];
    std::copy(std::begin(u.afCampo), std::end(u.afCampo), afAntes);
    SumarCampos(iTocados, u.aiMascaras, u.afValores, u.afCampo);
    uint64_t iNuevos = 0;
    for (uint64_t iPuntos = iTocados; iPuntos != 0; iPuntos &= iPuntos - 1) {
        const auto p = static_cast<uint32_t>(__builtin_ctzll(iPuntos));
        if (BitsDe(afAntes[p]) != BitsDe(u.afCampo[p])) {
            iNuevos |= uint64_t{1} << p;
        }
    }
    Reacciones(iNuevos, u.aiComportamientos, u.afCampo, u.aiReacciones);
}

inline SMundoResumido CEncuestaEnOrden::SCaches::Resumir(const SRegistros& oRegistros) {
    SMundoEnMano& u = oMundos.Ranura(oRegistros.iMateriales);
    if (u.iClave == oRegistros.iMateriales) {
        uint32_t iDistintas = 0;
        for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
            iDistintas |= static_cast<uint32_t>(u.aiZonas[k] != oRegistros.aiZonas[k]) << k;
        }
        Cambiado(oRegistros, iDistintas, u);
    } else {
        u.iClave = oRegistros.iMateriales;
        Entero(oRegistros, u);
    }
    int32_t aiCambio[kiMaxOrganismos];
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        int32_t iCambio = 0;
        for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
            iCambio += u.aiReacciones[i * kiMaterialesPorOrganismo + j];
        }
        aiCambio[i] = iCambio;
    }
    return MundoDeCambios(aiCambio);
}

SMundoResumido CEncuestaEnOrden::Resumir(uint32_t iSemilla) {
    const uint32_t aiSemillas[1] = {iSemilla};
    SRegistros aRegistros[1];
    m_pCaches->Registros(aiSemillas, aRegistros);
    return m_pCaches->Resumir(aRegistros[0]);
}

void CEncuestaEnOrden::ResumirDos(uint32_t iSemilla, uint32_t iOtra, SMundoResumido (&aMundos)[2]) {
    const uint32_t aiSemillas[2] = {iSemilla, iOtra};
    SRegistros aRegistros[2];
    m_pCaches->Registros(aiSemillas, aRegistros);
    aMundos[0] = m_pCaches->Resumir(aRegistros[0]);
    aMundos[1] = m_pCaches->Resumir(aRegistros[1]);
}

SAciertosEncuesta CEncuestaEnOrden::Aciertos() const {
    const SCaches& o = *m_pCaches;
    return {o.oZonas.Aciertos(),   o.oMateriales.Aciertos(), o.oElecciones.Aciertos(),
            o.oValores.Aciertos(), o.oReacciones.Aciertos(), o.oMundos.Aciertos()};
}

uint64_t CEncuestaEnOrden::Bytes() const {
    const SCaches& o = *m_pCaches;
    return o.oZonas.Bytes() + o.oMateriales.Bytes() + o.oElecciones.Bytes() + o.oValores.Bytes() +
           o.oReacciones.Bytes() + o.oMundos.Bytes();
}
