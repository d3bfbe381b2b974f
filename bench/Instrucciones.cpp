// A driver for counting instructions under callgrind (bench/instrucciones.sh runs it):
//
//   mundo-instrucciones evaluar [PASADAS]   the corpus of bench/Corpus.h, PASADAS times
//                                           (default 1), each text evaluated in place on
//                                           a fresh evaluator
//   mundo-instrucciones zonas PUNTOS [LOTES]
//                                           the zone texts of the corpus grouped by text,
//                                           each at its points (PUNTOS 0) or at exactly
//                                           PUNTOS points: Evaluar at each point, or with
//                                           LOTES 1 EvaluarEnPuntos at all of them at once,
//                                           inside PasarZonas (callgrind counts it alone)
//   mundo-instrucciones mundo               the world of seed 0 from set-up to the end,
//                                           printing discarded
//   mundo-instrucciones muparser [PASADAS]  the corpus through muparser's SetExpr and Eval
//                                           (only in builds that found muparser)
//
// Each mode prints how many evaluations or worlds it ran; "evaluar" also prints a hash of
// every result's bits, which changes when any single result bit changes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/Corpus.h"
#include "expressions/CEvaluador.h"
#include "semilla/Corrida.h"
#include "semilla/EncuestaEnOrden.h"

#ifdef MUNDO_MUPARSER
#include "bench/Referencia.h"
#endif

namespace {

constexpr TSegundos kiPrimeraSemilla = 0;
constexpr TSegundos kiUltimaSemilla = 99;

// FNV-1a over the four bytes of each value, in order.
uint64_t Mezclar(uint64_t iHash, float fValor) {
    uint32_t iBits;
    std::memcpy(&iBits, &fValor, sizeof iBits);
    for (int i = 0; i < 4; ++i) {
        iHash = (iHash ^ ((iBits >> (8 * i)) & 0xFFu)) * 1099511628211u;
    }
    return iHash;
}

int Evaluar(uint64_t iPasadas) {
    SCorpus oCorpus = CorpusDeSemillas(kiPrimeraSemilla, kiUltimaSemilla);
    uint64_t iHash = 14695981039346656037u;
    for (uint64_t p = 0; p < iPasadas; ++p) {
        for (const SEvaluacion& oEvaluacion : oCorpus.aEvaluaciones) {
            CEvaluador oEvaluador;
            iHash = Mezclar(iHash, oEvaluador.Evaluar(oCorpus.aTextos[oEvaluacion.iTexto].sTexto,
                                                      oEvaluacion.fX, oEvaluacion.fY));
        }
    }
    std::printf("textos %zu\n", oCorpus.aTextos.size());
    std::printf("evaluaciones %llu\n",
                static_cast<unsigned long long>(iPasadas * oCorpus.aEvaluaciones.size()));
    std::printf("hash %016llx\n", static_cast<unsigned long long>(iHash));
    return 0;
}

// One pass over the zone texts, kept out of line so that callgrind can count it alone.
__attribute__((noinline)) uint64_t PasarZonas(SCorpus& oCorpus,
                                              const std::vector<SZonaEnPuntos>& aZonas,
                                              bool bEnCarriles, uint64_t iHash) {
    std::vector<float> afValores;
    for (const SZonaEnPuntos& oZona : aZonas) {
        char* sTexto = oCorpus.aTextos[oZona.iTexto].sTexto;
        const auto iNumPuntos = static_cast<uint32_t>(oZona.afX.size());
        afValores.resize(iNumPuntos);
        if (bEnCarriles) {
            CEvaluador oEvaluador;
            oEvaluador.EvaluarEnPuntos(sTexto, oZona.afX.data(), oZona.afY.data(), iNumPuntos,
                                       afValores.data());
        } else {
            for (uint32_t i = 0; i < iNumPuntos; ++i) {
                CEvaluador oEvaluador;
                afValores[i] = oEvaluador.Evaluar(sTexto, oZona.afX[i], oZona.afY[i]);
            }
        }
        for (const float fValor : afValores) {
            iHash = Mezclar(iHash, fValor);
        }
    }
    return iHash;
}

int Zonas(uint32_t iPuntos, bool bEnCarriles) {
    SCorpus oCorpus = CorpusDeSemillas(kiPrimeraSemilla, kiUltimaSemilla);
    const std::vector<SZonaEnPuntos> aZonas = ZonasEnPuntos(oCorpus, iPuntos);
    size_t iTotal = 0;
    for (const SZonaEnPuntos& oZona : aZonas) {
        iTotal += oZona.afX.size();
    }
    const uint64_t iHash = PasarZonas(oCorpus, aZonas, bEnCarriles, 14695981039346656037u);
    std::printf("textos %zu\npuntos %zu\nhash %016llx\n", aZonas.size(), iTotal,
                static_cast<unsigned long long>(iHash));
    return 0;
}

int Mundo() {
    int32_t iResultado = 0;
    {
        CSalidaDescartada oSilencio;
        iResultado = CorrerSemilla(0);
    }
    std::printf("mundos 1\nresultado %d\n", static_cast<int>(iResultado));
    return 0;
}

// The rate of lookups that found their entry, in percent.
double Tasa(const SAciertos& o) {
    const uint64_t iTotal = o.iAciertos + o.iFallos;
    return iTotal == 0 ? 0.0
                       : 100.0 * static_cast<double>(o.iAciertos) / static_cast<double>(iTotal);
}

// iNum positions of the source's cycle from iSemilla, surveyed through the caches; out of
// line, so that callgrind can count it alone.
__attribute__((noinline)) uint64_t RecorrerPosiciones(CEncuestaEnOrden& oEncuesta,
                                                      uint32_t iSemilla, uint64_t iNum) {
    uint64_t iSuma = 0;
    RecorrerCiclo(oEncuesta, iSemilla, iNum, [&iSuma](uint32_t /*s*/, const SMundoResumido& o) {
        iSuma = iSuma * 31 + o.iGeneraciones;
    });
    return iSuma;
}

int Orden(uint32_t iSemilla, uint64_t iNum, const SCapacidades& oCapacidades) {
    CEncuestaEnOrden oEncuesta(oCapacidades);
    const uint64_t iSuma = RecorrerPosiciones(oEncuesta, iSemilla, iNum);
    const SAciertosEncuesta o = oEncuesta.Aciertos();
    std::printf("mundos %llu\nsuma %016llx\nbytes %llu\n", static_cast<unsigned long long>(iNum),
                static_cast<unsigned long long>(iSuma),
                static_cast<unsigned long long>(oEncuesta.Bytes()));
    const std::pair<const char*, const SAciertos*> aCaches[] = {
        {"zonas", &o.oZonas},     {"materiales", &o.oMateriales}, {"elecciones", &o.oElecciones},
        {"valores", &o.oValores}, {"reacciones", &o.oReacciones}, {"mundos", &o.oMundos}};
    for (const auto& [sNombre, pAciertos] : aCaches) {
        std::printf("aciertos_%s %.2f %llu\n", sNombre, Tasa(*pAciertos),
                    static_cast<unsigned long long>(pAciertos->iFallos));
    }
    return 0;
}

// The numeric survey of iNum seeds from iPrimera, 64 at a time as its workers take them
// (ResumirSemillas): a checksum of their generations.
int Semillas(uint32_t iPrimera, uint32_t iNum) {
    uint64_t iSuma = 0;
    ResumirEnTandas(iPrimera, uint64_t{iPrimera} + iNum - 1,
                    [&iSuma](uint32_t /*s*/, const SMundoResumido& o) {
                        iSuma = iSuma * 31 + o.iGeneraciones;
                    });
    std::printf("mundos %u\nsuma %016llx\n", iNum, static_cast<unsigned long long>(iSuma));
    return 0;
}

#ifdef MUNDO_MUPARSER
// The corpus through the reference (bench/Referencia.h); a refused text adds 0.
int Muparser(uint64_t iPasadas) {
    const SCorpus oCorpus = CorpusDeSemillas(kiPrimeraSemilla, kiUltimaSemilla);
    CReferencia oReferencia(oCorpus);
    double dSuma = 0.0;
    for (uint64_t p = 0; p < iPasadas; ++p) {
        for (const SEvaluacion& oEvaluacion : oCorpus.aEvaluaciones) {
            double dValor = 0.0;
            oReferencia.EvaluarConMuparser(oEvaluacion, dValor);
            dSuma += dValor;
        }
    }
    std::printf("evaluaciones %llu\n",
                static_cast<unsigned long long>(iPasadas * oCorpus.aEvaluaciones.size()));
    std::printf("suma %g\n", dSuma);
    return 0;
}
#endif

uint64_t Pasadas(int argc, char** argv) {
    return argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string sModo = argc > 1 ? argv[1] : "";
    if (sModo == "evaluar") {
        return Evaluar(Pasadas(argc, argv));
    }
    if (sModo == "zonas" && argc > 2) {
        return Zonas(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                     argc > 3 && std::string(argv[3]) == "1");
    }
    if (sModo == "mundo") {
        return Mundo();
    }
    if (sModo == "orden" && argc > 3) {
        // The caches' sizes in bits may follow, zones to reactions, to try others.
        SCapacidades oCapacidades;
        uint32_t* aBits[] = {&oCapacidades.iBitsZonas,      &oCapacidades.iBitsMateriales,
                             &oCapacidades.iBitsElecciones, &oCapacidades.iBitsValores,
                             &oCapacidades.iBitsReacciones, &oCapacidades.iBitsMundos};
        for (int i = 4; i < argc && i - 4 < 6; ++i) {
            *aBits[i - 4] = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        }
        return Orden(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                     std::strtoull(argv[3], nullptr, 10), oCapacidades);
    }
    if (sModo == "semillas" && argc > 3) {
        return Semillas(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                        static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    }
#ifdef MUNDO_MUPARSER
    if (sModo == "muparser") {
        return Muparser(Pasadas(argc, argv));
    }
#endif
    std::fprintf(stderr,
                 "usage: %s evaluar [PASADAS] | zonas PUNTOS [LOTES] | mundo | orden SEMILLA "
                 "POSICIONES [BITS...] | semillas PRIMERA NUMERO | "
                 "muparser [PASADAS]\n",
                 argv[0]);
    return 2;
}
