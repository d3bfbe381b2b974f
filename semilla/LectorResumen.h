#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "semilla/Resumen.h"

// The checks a whole summary's content is held to once it has been read, in the order they
// are made: each follows from what a world is (kiMaxOrganismos organisms, each changing its
// energy every generation by the same sum of its kiMaterialesPorOrganismo reactions of +1 or
// -1, and so dying in the one generation that change leads to; a run lasting until its last
// organism dies).
enum class EComprobacion {
    SumaGeneraciones,    // one run length a seed
    SumaCambios,         // one change an organism a seed
    SumaMuertes,         // one death an organism a seed
    SumaUltimos,         // one count of the organisms dying last a seed, when counted
    SumaGanan,           // one count of the organisms gaining energy a seed, when counted
    PrimeraSemilla,      // the lowest seed has a run length and organisms
    CambioYMuerte,       // each change row is the row of the death it leads to
    GananYCambios,       // the organisms that gain, those of the positive changes
    MasLarga,            // mas_larga is the longest run of the generaciones rows
    MasCorta,            // mas_corta is the shortest
    CorridaConMuerte,    // the runs of G generations, each with an organism dying in G
    NadieSobrevive,      // those dying in g or later, no more than the runs that long hold
    SemillasDeCorridas,  // a run's lowest seed has an organism dying then; a death's, a run as long
    CuentasCaben,        // a row's count, within the seeds from its lowest on
    RangosSuman,         // the ranges, or the positions, hold as many seeds as are counted
    RangosEmpiezan,      // the first range starts at the lowest seed
    SemillasEnRangos,    // every row's lowest seed lies in the ranges, or the positions
};
constexpr EComprobacion kaComprobaciones[] = {
    EComprobacion::SumaGeneraciones,   EComprobacion::SumaCambios,
    EComprobacion::SumaMuertes,        EComprobacion::SumaUltimos,
    EComprobacion::SumaGanan,          EComprobacion::PrimeraSemilla,
    EComprobacion::CambioYMuerte,      EComprobacion::GananYCambios,
    EComprobacion::MasLarga,           EComprobacion::MasCorta,
    EComprobacion::CorridaConMuerte,   EComprobacion::NadieSobrevive,
    EComprobacion::SemillasDeCorridas, EComprobacion::CuentasCaben,
    EComprobacion::RangosSuman,        EComprobacion::RangosEmpiezan,
    EComprobacion::SemillasEnRangos,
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
    CLectorResumen();

    // Takes the next bytes of the text; false at the first fault, described by Error().
    bool Leer(const char* pDatos, size_t iTamano);
    // The text has ended: false when it is cut short or its content fails a check.
    bool Terminar();

    const std::string& Error() const { return m_sError; }
    const SResumen& Resumen() const { return m_oResumen; }
    // The line of the i-th range row, or positions row.
    uint64_t LineaDeRango(size_t i) const { return m_aLineasRango[i]; }
    // The line of the seed-count row.
    uint64_t LineaDeSemillas() const { return m_iLineaSemillas; }
    // The line of the row of iValor in the histogram of resumen::kaMedidas[iMedida].
    uint64_t LineaDeValor(size_t iMedida, int64_t iValor) const;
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
    bool Rango(const std::string& sValor, const SCuenta& oCuenta, bool bPosiciones);
    bool Fin(uint64_t iFilas, const std::string& sSuma);
    bool Fallar(uint64_t iLinea, const std::string& sQue);

    TFallo Comprobar(EComprobacion eComprobacion) const;
    TFallo ComprobarSuma(const char* sMedida, uint64_t iSuma, uint64_t iEsperada) const;
    TFallo ComprobarPrimeraSemilla() const;
    TFallo ComprobarCambioYMuerte() const;
    TFallo ComprobarGananYCambios() const;
    TFallo ComprobarMas(bool bLarga) const;
    TFallo ComprobarCorridaConMuerte() const;
    TFallo ComprobarNadieSobrevive() const;
    TFallo ComprobarSemillasDeCorridas() const;
    TFallo ComprobarCuentasCaben() const;
    TFallo ComprobarRangos(bool bSuma) const;
    TFallo ComprobarSemillasEnRangos() const;
    uint64_t LineaDe(int iFila, int64_t iValor) const;
    uint64_t SemillasDesde(uint32_t iSemilla) const;
    uint64_t SemillasCubiertas() const;

    SResumen m_oResumen;
    std::string m_sLinea;  // the current line, up to its newline
    std::string m_sError;
    uint64_t m_iLineas = 0;  // whole lines taken
    uint64_t m_iSuma;        // checksum of the whole lines before the closing row
    int m_iOrden = -1;       // the kind of the last row, in the order rows come
    int64_t m_iUltimoValor = 0;
    uint64_t m_iLineaSemillas = 0, m_iLineaMasLarga = 0, m_iLineaMasCorta = 0;
    SCuenta m_oMasLarga, m_oMasCorta;
    int64_t m_iMasLarga = 0, m_iMasCorta = 0;
    std::vector<uint64_t> m_aLineasRango;
    std::map<int64_t, uint64_t> m_aLineasValor[5];  // of each measure's rows (kaMedidas)
    bool m_bFin = false;
    bool m_bFallo = false;
};
