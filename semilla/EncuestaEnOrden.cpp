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
        TEntrada& oEntrada = m_aEntradas[Ranura(iClave)];
        if (__builtin_expect(oEntrada.iClave == iClave, 1)) {
            return oEntrada;
        }
        return Calcular(oEntrada, iClave, fCalcular);
    }

    // The entry of iClave where its slot holds it, else null; a slot to fill by Guardar.
    [[gnu::always_inline]] const TEntrada* Buscar(uint64_t iClave) {
        const TEntrada& oEntrada = m_aEntradas[Ranura(iClave)];
        if (__builtin_expect(oEntrada.iClave == iClave, 1)) {
            return &oEntrada;
        }
        ++m_iFallos;
        return nullptr;
    }
    TEntrada& Guardar(uint64_t iClave) {
        TEntrada& oEntrada = m_aEntradas[Ranura(iClave)];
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
    size_t Ranura(uint64_t iClave) const {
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

uint64_t ClaveDeValor(uint32_t iZona, uint32_t x, uint32_t y) {
    return uint64_t{iZona} << 16 | x << 8 | y;
}

uint64_t ClaveDeReaccion(uint32_t iComportamiento, float fEstimulo) {
    uint32_t iBits;
    std::memcpy(&iBits, &fEstimulo, sizeof iBits);
    return uint64_t{iComportamiento} << 32 | iBits;
}

}  // namespace

struct CEncuestaEnOrden::SCaches {
    explicit SCaches(const SCapacidades& o)
        : oZonas(o.iBitsZonas),
          oMateriales(o.iBitsMateriales),
          oElecciones(o.iBitsElecciones),
          oValores(o.iBitsValores),
          oReacciones(o.iBitsReacciones),
          oEleccion(CMundo::SinReloj()) {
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
    // The field at the world's material points, from the zones of states aiZonas and
    // bounds aLimites.
    void Campos(const uint32_t (&aiZonas)[kiMaxAmbientes],
                const CAmbiente (&aLimites)[kiMaxAmbientes], const SPuntosDelMundo& oPuntos,
                float (&afCampo)[kiPuntosDelMundo]);
    // The values of zone k, of state iZona, at the points of the bits of iPuntos, into
    // afValores[p][k] and the cache.
    [[gnu::noinline, gnu::cold]] void Evaluar(uint32_t iZona, uint64_t iPuntos,
                                              const SPuntosDelMundo& oPuntos,
                                              float (&afValores)[kiPuntosDelMundo][kiMaxAmbientes],
                                              uint32_t k);
    // The reactions of the world's points, each material's of state aiComportamientos[p] to
    // the field afCampo[p]: those not kept computed together in lanes.
    void Reacciones(const uint32_t (&aiComportamientos)[kiPuntosDelMundo],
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

void CEncuestaEnOrden::SCaches::Campos(const uint32_t (&aiZonas)[kiMaxAmbientes],
                                       const CAmbiente (&aLimites)[kiMaxAmbientes],
                                       const SPuntosDelMundo& oPuntos,
                                       float (&afCampo)[kiPuntosDelMundo]) {
    float afValores[kiPuntosDelMundo][kiMaxAmbientes];  // of zone k where it holds point p
    uint32_t aiMascaras[kiPuntosDelMundo];
    MascarasDePuntos(aLimites, oPuntos.aiX, oPuntos.aiY, kiPuntosDelMundo, aiMascaras);
    uint64_t aiFaltan[kiMaxAmbientes] = {};  // each zone's points whose value is not kept
    uint32_t iConsultas = 0;
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
        const uint32_t x = oPuntos.aiX[p];
        const uint32_t y = oPuntos.aiY[p];
        for (uint32_t iMascara = aiMascaras[p]; iMascara != 0; iMascara &= iMascara - 1) {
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
    // The field as CMundo::Campo sums it: from +0.0, the zones in order.
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
        float fCampo = +0.0f;
        for (uint32_t iMascara = aiMascaras[p]; iMascara != 0; iMascara &= iMascara - 1) {
            fCampo = afValores[p][__builtin_ctz(iMascara)] + fCampo;
        }
        afCampo[p] = fCampo;
    }
}

// Fewer reactions than this are computed one by one: a call of the lanes takes about as long
// for one as for eight, and as long as six computed one by one.
constexpr uint32_t kiMinimoEnCarriles = 6;

// Each reaction that its cache does not hold claims its slot at once, as a computation
// would, and the reactions claimed are computed together: the same lookups, the same slots
// and the same material records asked for, in the same order, as one reaction at a time.
// A world's points have distinct materials, so that no lookup meets a slot it claimed.
void CEncuestaEnOrden::SCaches::Reacciones(const uint32_t (&aiComportamientos)[kiPuntosDelMundo],
                                           const float (&afCampo)[kiPuntosDelMundo],
                                           int32_t (&aiReacciones)[kiPuntosDelMundo]) {
    SComportamientoSorteado aSorteados[kiPuntosDelMundo];
    const SComportamientoSorteado* apSorteados[kiPuntosDelMundo];
    float afEstimulos[kiPuntosDelMundo];
    SReaccion* apRanuras[kiPuntosDelMundo];
    uint8_t aiPunto[kiPuntosDelMundo];
    uint32_t iFaltan = 0;
    oReacciones.Contar(kiPuntosDelMundo);
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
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
    oMateriales.Contar(uint64_t{kiMundos} * kiMaxMateriales);
    for (uint32_t i = 0; i < kiMaxMateriales; ++i) {
        for (uint32_t w = 0; w < kiMundos; ++w) {
            const SMaterial& oMaterial = Material(aiEstados[w]);
            aRegistros[w].aiMateriales[i] = aiEstados[w];
            aRegistros[w].aiX[i] = oMaterial.iX;
            aRegistros[w].aiY[i] = oMaterial.iY;
            aiEstados[w] = oMaterial.iFin;
        }
    }
    for (uint32_t w = 0; w < kiMundos; ++w) {
        aRegistros[w].iEstado = aiEstados[w];
    }
}

inline SMundoResumido CEncuestaEnOrden::SCaches::Resumir(const SRegistros& oRegistros) {
    oElecciones.Contar(1);
    const SEleccion& oElegidos = Eleccion(oRegistros.iEstado);
    SPuntosDelMundo oPuntos{};
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
        oPuntos.aiX[p] = oRegistros.aiX[oElegidos.aiMateriales[p]];
        oPuntos.aiY[p] = oRegistros.aiY[oElegidos.aiMateriales[p]];
    }
    float afCampo[kiPuntosDelMundo];
    Campos(oRegistros.aiZonas, oRegistros.aLimites, oPuntos, afCampo);
    uint32_t aiComportamientos[kiPuntosDelMundo];
    for (uint32_t p = 0; p < kiPuntosDelMundo; ++p) {
        aiComportamientos[p] = oRegistros.aiMateriales[oElegidos.aiMateriales[p]];
    }
    int32_t aiReacciones[kiPuntosDelMundo];
    Reacciones(aiComportamientos, afCampo, aiReacciones);
    int32_t aiCambio[kiMaxOrganismos];
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        int32_t iCambio = 0;
        for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
            iCambio += aiReacciones[i * kiMaterialesPorOrganismo + j];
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
    return {o.oZonas.Aciertos(), o.oMateriales.Aciertos(), o.oElecciones.Aciertos(),
            o.oValores.Aciertos(), o.oReacciones.Aciertos()};
}

uint64_t CEncuestaEnOrden::Bytes() const {
    const SCaches& o = *m_pCaches;
    return o.oZonas.Bytes() + o.oMateriales.Bytes() + o.oElecciones.Bytes() + o.oValores.Bytes() +
           o.oReacciones.Bytes();
}
