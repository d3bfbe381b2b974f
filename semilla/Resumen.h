#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "semilla/Corrida.h"

// How many seeds show one value of a measure, and the lowest of them.
struct SCuenta {
    uint64_t iCantidad = 0;
    uint32_t iPrimeraSemilla = UINT32_MAX;

    void Agregar(uint32_t iSemilla, uint64_t iVeces = 1);
    void Unir(const SCuenta& oOtra);
    bool operator==(const SCuenta& oOtra) const {
        return iCantidad == oOtra.iCantidad && iPrimeraSemilla == oOtra.iPrimeraSemilla;
    }
};

// Consecutive seeds, both ends included.
struct SRango {
    uint32_t iDesde = 0;
    uint32_t iHasta = 0;

    uint64_t Semillas() const { return uint64_t{iHasta} - iDesde + 1; }
    bool operator==(const SRango& oOtro) const {
        return iDesde == oOtro.iDesde && iHasta == oOtro.iHasta;
    }
};

// Every seed there is: a summary counts at most this many worlds.
constexpr uint64_t kiTodasLasSemillas = uint64_t{UINT32_MAX} + 1;

// The survey of a set of worlds: histograms that add up across separate ranges.
struct SResumen {
    SCuenta oSemillas;                         // every world surveyed
    std::map<int64_t, SCuenta> aGeneraciones;  // run length in generations
    std::map<int64_t, SCuenta> aCambios;       // an organism's energy change per generation
    std::map<int64_t, SCuenta> aMuertes;       // an organism's generation of death
    // The seeds surveyed, ascending, neither overlapping nor touching; empty when not known
    // (a summary written before summaries recorded them, or merged with one).
    std::vector<SRango> aRangos;

    void Agregar(uint32_t iSemilla, const SMundoResumido& oMundo);
    // Adds the counts of oOtro; the ranges are left as they are.
    void Unir(const SResumen& oOtro);
    bool operator==(const SResumen& oOtro) const;
};

// The longest line a summary can hold; a longer one is refused as soon as it is seen.
constexpr size_t kiMaxLineaResumen = 128;
// The most range rows one summary may have: more than any set of shards leaves.
constexpr size_t kiMaxRangosResumen = 1 << 16;

// The survey as tab-separated lines under a header: the seed count, the ranges covered,
// one line per measure and value with its count and its lowest seed, the longest and the
// shortest runs, and a closing row with the number of rows and a checksum of the text.
std::string EscribirResumen(const SResumen& oResumen);

// The checks a whole summary's content is held to once it has been read, in the order they
// are made: each follows from what a world is (ten organisms, each changing its energy by
// the same odd amount from -5 to +5 every generation, and so dying in the one generation
// that change leads to; a run lasting until its last organism dies).
enum class EComprobacion {
    SumaGeneraciones,    // one run length a seed
    SumaCambios,         // ten changes a seed
    SumaMuertes,         // ten deaths a seed
    PrimeraSemilla,      // the lowest seed has a run length and organisms
    CambioYMuerte,       // each change row is the row of the death it leads to
    MasLarga,            // mas_larga is the longest run of the generaciones rows
    MasCorta,            // mas_corta is the shortest
    CorridaConMuerte,    // the runs of G generations, each with an organism dying in G
    NadieSobrevive,      // the organisms dying in g or later, ten at most a run lasting that long
    SemillasDeCorridas,  // a run's lowest seed has an organism dying then; a death's, a run as long
    CuentasCaben,        // a row's count, within the seeds from its lowest on
    RangosSuman,         // the ranges hold as many seeds as are counted
    RangosEmpiezan,      // the first range starts at the lowest seed
    SemillasEnRangos,    // every row's lowest seed lies in the ranges
};
constexpr EComprobacion kaComprobaciones[] = {
    EComprobacion::SumaGeneraciones, EComprobacion::SumaCambios,
    EComprobacion::SumaMuertes,      EComprobacion::PrimeraSemilla,
    EComprobacion::CambioYMuerte,    EComprobacion::MasLarga,
    EComprobacion::MasCorta,         EComprobacion::CorridaConMuerte,
    EComprobacion::NadieSobrevive,   EComprobacion::SemillasDeCorridas,
    EComprobacion::CuentasCaben,     EComprobacion::RangosSuman,
    EComprobacion::RangosEmpiezan,   EComprobacion::SemillasEnRangos,
};

// A seed a summary names as the lowest of one of its rows, and that row's line: a seed the
// summary counted.
struct SSemillaNombrada {
    uint32_t iSemilla;
    uint64_t iLinea;
};

// Reads one summary as its bytes arrive, a line at a time, in memory bounded whatever the
// input: it holds one line and one summary, whose histograms can only have the values a
// world can give. Refuses, naming the line, a text that is not what EscribirResumen
// writes, is cut short, or whose counts do not add up.
class CLectorResumen {
  public:
    static constexpr uint64_t kiSumaInicial = 14695981039346656037ull;  // FNV-1a, 64 bits

    // Takes the next bytes of the text; false at the first fault, described by Error().
    bool Leer(const char* pDatos, size_t iTamano);
    // The text has ended: false when it is cut short or its content fails a check.
    bool Terminar();

    const std::string& Error() const { return m_sError; }
    const SResumen& Resumen() const { return m_oResumen; }
    // The line of the i-th range row.
    uint64_t LineaDeRango(size_t i) const { return m_aLineasRango[i]; }
    // The line of the seed-count row.
    uint64_t LineaDeSemillas() const { return m_iLineaSemillas; }
    // The seeds named by the seed-count row and the histogram rows, each once, with the
    // first line that names it.
    std::vector<SSemillaNombrada> SemillasNombradas() const;
    // Every content check that the rows read so far fail, in order; Terminar refuses at the
    // first of them.
    std::vector<EComprobacion> ComprobacionesFallidas() const;

  private:
    struct SFallo {
        uint64_t iLinea;
        std::string sQue;
    };
    using TFallo = std::optional<SFallo>;

    bool Linea(const std::string& sLinea);
    bool Fila(const std::string& sMedida, const std::string& sValor, const SCuenta& oCuenta);
    bool EnSuSitio(int iFila);
    bool Valor(int iFila, bool bNueva, const std::string& sValor, const SCuenta& oCuenta);
    bool Rango(const std::string& sValor, const SCuenta& oCuenta);
    bool Fin(uint64_t iFilas, const std::string& sSuma);
    bool Fallar(uint64_t iLinea, const std::string& sQue);

    TFallo Comprobar(EComprobacion eComprobacion) const;
    TFallo ComprobarSuma(const char* sMedida, uint64_t iSuma, uint64_t iEsperada) const;
    TFallo ComprobarPrimeraSemilla() const;
    TFallo ComprobarCambioYMuerte() const;
    TFallo ComprobarMas(bool bLarga) const;
    TFallo ComprobarCorridaConMuerte() const;
    TFallo ComprobarNadieSobrevive() const;
    TFallo ComprobarSemillasDeCorridas() const;
    TFallo ComprobarCuentasCaben() const;
    TFallo ComprobarRangos(bool bSuma) const;
    TFallo ComprobarSemillasEnRangos() const;
    uint64_t LineaDe(int iFila, int64_t iValor) const;
    uint64_t SemillasDesde(uint32_t iSemilla) const;

    SResumen m_oResumen;
    std::string m_sLinea;  // the current line, up to its newline
    std::string m_sError;
    uint64_t m_iLineas = 0;            // whole lines taken
    uint64_t m_iSuma = kiSumaInicial;  // checksum of the whole lines before the closing row
    int m_iOrden = -1;                 // the kind of the last row, in the order rows come
    int64_t m_iUltimoValor = 0;
    uint64_t m_iLineaSemillas = 0, m_iLineaMasLarga = 0, m_iLineaMasCorta = 0;
    SCuenta m_oMasLarga, m_oMasCorta;
    int64_t m_iMasLarga = 0, m_iMasCorta = 0;
    std::vector<uint64_t> m_aLineasRango;
    std::map<int64_t, uint64_t> m_aLineasValor[3];  // of the generaciones, cambio, muerte rows
    bool m_bFin = false;
    bool m_bFallo = false;
};

// Reads a whole summary from sTexto and adds it to oResumen as AgregarResumen does; false
// with a one-line description of the first fault otherwise.
bool LeerResumen(const std::string& sTexto, SResumen& oResumen, std::string& sError);

// Adds oNuevo, a summary that was read whole, to oTotal: its counts, and its ranges when
// both say what they cover (the result covers the ranges of both, merged where they meet;
// when either does not say, neither does the result). Refuses, leaving oTotal as it was,
// a summary that covers seeds oTotal covers already, one that would take the count past
// every seed there is, or one that would leave more ranges than a summary may have.
bool AgregarResumen(SResumen& oTotal, const SResumen& oNuevo, std::string& sError);

// The seeds between the ranges of oResumen: those a merge of summaries left out.
std::vector<SRango> Huecos(const SResumen& oResumen);

// A merge of summaries read one after another, as --unir makes it, that counts no seed
// twice. An input is refused when a range it covers overlaps a range an earlier input
// covers or a seed an earlier input names, and, for a summary without ranges, when a seed
// it names lies in what an earlier input covers or names: every seed a summary names as the
// lowest of a row is one it counted. (Two summaries without ranges that overlap but name no
// seed in common cannot be told from two that do not.)
class CUnionResumenes {
  public:
    // Adds the summary that oLector read whole from sNombre; false, the merge left as it
    // was, with a one-line reason in sError that names both inputs and their lines, or that
    // AgregarResumen gave.
    bool Agregar(const std::string& sNombre, const CLectorResumen& oLector, std::string& sError);
    const SResumen& Total() const { return m_oTotal; }

  private:
    // Seeds an input covers (a range row) or names (a row of a summary without ranges).
    struct STomadas {
        uint32_t iHasta;
        size_t iEntrada;
        uint64_t iLinea;
        bool bRango;
    };
    const std::pair<const uint32_t, STomadas>* Tomada(uint32_t iDesde, uint32_t iHasta) const;
    std::string Describir(const std::pair<const uint32_t, STomadas>& oTomadas) const;
    std::vector<std::pair<uint32_t, STomadas>> Toma(const CLectorResumen& oLector) const;

    SResumen m_oTotal;
    std::vector<std::string> m_aNombres;
    std::map<uint32_t, STomadas> m_aTomadas;  // by first seed; none overlaps another
};
