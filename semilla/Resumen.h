#pragma once

#include <cstdint>
#include <map>
#include <string>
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

// Reads one summary as its bytes arrive, a line at a time, in memory bounded whatever the
// input: it holds one line and one summary, whose histograms can only have the values a
// world can give. Refuses, naming the line, a text that is not what EscribirResumen
// writes, is cut short, or whose counts do not add up.
class CLectorResumen {
  public:
    static constexpr uint64_t kiSumaInicial = 14695981039346656037ull;  // FNV-1a, 64 bits

    // Takes the next bytes of the text; false at the first fault, described by Error().
    bool Leer(const char* pDatos, size_t iTamano);
    // The text has ended: false when it is cut short or its totals do not add up.
    bool Terminar();

    const std::string& Error() const { return m_sError; }
    const SResumen& Resumen() const { return m_oResumen; }
    // The line of the i-th range row.
    uint64_t LineaDeRango(size_t i) const { return m_aLineasRango[i]; }
    // The line of the seed-count row.
    uint64_t LineaDeSemillas() const { return m_iLineaSemillas; }

  private:
    bool Linea(const std::string& sLinea);
    bool Fila(const std::string& sMedida, const std::string& sValor, const SCuenta& oCuenta);
    bool Rango(const std::string& sValor, const SCuenta& oCuenta);
    bool Fin(uint64_t iFilas, const std::string& sSuma);
    bool ComprobarTotales();
    bool ComprobarRangos();
    bool Fallar(uint64_t iLinea, const std::string& sQue);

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
    std::map<int64_t, uint64_t> m_aLineasMuerte;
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
// every seed there is, or one that would leave more ranges than a summary may have. On an overlap,
// *pSolapado (when given) is the index of the first range of oNuevo that overlaps.
bool AgregarResumen(SResumen& oTotal, const SResumen& oNuevo, std::string& sError,
                    size_t* pSolapado = nullptr);

// The seeds between the ranges of oResumen: those a merge of summaries left out.
std::vector<SRango> Huecos(const SResumen& oResumen);
