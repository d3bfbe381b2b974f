#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <vector>

#include "semilla/Buscar.h"
#include "semilla/Corrida.h"
#include "tests/ApoyoProgramas.h"

namespace {

constexpr uint32_t kiSemana = 7 * 24 * 60 * 60;

// The name of this file's scratch files.
const char* const ksPrueba = "busqueda";

SCorrida Buscar(const std::string& sArgumentos) {
    return CorrerMundoSemilla("--buscar " + sArgumentos);
}

// Writes sTexto to sRuta and sets the file's last change to tCambio.
void EscribirConFecha(const std::string& sRuta, const std::string& sTexto, int64_t tCambio) {
    EscribirFichero(sRuta, sTexto);
    struct utimbuf oTiempos {};
    oTiempos.actime = oTiempos.modtime = static_cast<time_t>(tCambio);
    ASSERT_EQ(utime(sRuta.c_str(), &oTiempos), 0);
}

// Every seed of [iDesde, iHasta] whose output is sGuardado or begins with it, in order.
std::vector<SHallazgo> Hallazgos(const std::string& sGuardado, uint32_t iDesde, uint32_t iHasta,
                                 uint32_t iHilos) {
    std::vector<SHallazgo> aHallazgos;
    BuscarSalida(
        sGuardado, iDesde, iHasta, iHilos,
        [&](const SHallazgo& oHallazgo) {
            aHallazgos.push_back(oHallazgo);
            return true;
        },
        [](uint64_t) {});
    return aHallazgos;
}

std::vector<uint32_t> Semillas(const std::vector<SHallazgo>& aHallazgos) {
    std::vector<uint32_t> aSemillas;
    for (const SHallazgo& oHallazgo : aHallazgos) {
        aSemillas.push_back(oHallazgo.iSemilla);
    }
    return aSemillas;
}

// A text no seed gives, so that every search reports the range it went through; the
// range is read from that report.
TEST(Busqueda, ElRangoQueSeRecorre) {
    const std::string sRuta = RutaTemporal(ksPrueba, "ajena.txt");
    struct SCaso {
        const char* sNombre;
        int64_t tCambio;  // the file's last change
        std::string sOpciones;
        uint32_t iDesde, iHasta;
        const char* sComo;  // how the message says the range was chosen
    };
    const int64_t tCambio = 1766361600;
    const char* kDefecto =
        " (the week before the file was last changed; a copy that did not keep its time, as cp "
        "without -p or a download, needs --desde 0 --hasta 4294967295 to search every seed)";
    const char* kHasta = " (the week before --hasta; --desde 0 searches every seed up to it)";
    const char* kDesde =
        " (from --desde to the file's last change; --hasta 4294967295 searches every seed "
        "from it)";
    const SCaso aCasos[] = {
        {"neither: the week before the change", tCambio, "", tCambio - kiSemana, tCambio, kDefecto},
        {"only --hasta: the week before it", tCambio, " --hasta 2000000", 2000000 - kiSemana,
         2000000, kHasta},
        {"only --hasta, near 0", tCambio, " --hasta 1000", 0, 1000, kHasta},
        {"only --desde: up to the change", 3000, " --desde 1000", 1000, 3000, kDesde},
        {"only --desde, at the change", 3000, " --desde 3000", 3000, 3000, kDesde},
        {"both", tCambio, " --desde 5 --hasta 900", 5, 900, ""},
        {"both, one seed", tCambio, " --hasta 77 --desde 77", 77, 77, ""},
        {"neither, a change near 0", 30, "", 0, 30, kDefecto},
        {"neither, a change at 0", 0, "", 0, 0, kDefecto},
        {"the last seeds", tCambio, " --desde 4294967000 --hasta 4294967295", 4294967000u,
         4294967295u, ""},
        {"two threads", tCambio, " --desde 5 --hasta 900 --hilos 2", 5, 900, ""},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        EscribirConFecha(sRuta, "no es la salida de nadie\n", oCaso.tCambio);
        const SCorrida oCorrida = Buscar("'" + sRuta + "'" + oCaso.sOpciones);
        EXPECT_EQ(oCorrida.iEstado, 1) << oCorrida.sErrores;
        EXPECT_EQ(oCorrida.sSalida, "");
        EXPECT_EQ(oCorrida.sErrores, "mundo-semilla: no seed from " + std::to_string(oCaso.iDesde) +
                                         " to " + std::to_string(oCaso.iHasta) +
                                         " gives the output in " + sRuta + oCaso.sComo + "\n");
    }

    // --desde past the file's change leaves an empty range.
    EscribirConFecha(sRuta, "no es la salida de nadie\n", 500);
    const SCorrida oCorrida = Buscar("'" + sRuta + "' --desde 501");
    EXPECT_TRUE(EsRechazo(oCorrida, "501"));
    EXPECT_NE(oCorrida.sErrores.find("500"), std::string::npos) << oCorrida.sErrores;
}

// A seed's output found at each end of the default window and just outside it.
TEST(Busqueda, LosExtremosDeLaSemanaPorDefecto) {
    const uint32_t iSemilla = 1766361600u;
    const std::string sRuta = RutaTemporal(ksPrueba, "salida.txt");
    const std::string sSalida = SalidaDeSemilla(iSemilla);
    struct SCaso {
        int64_t tCambio;
        int iEstado;
    };
    const SCaso aCasos[] = {
        {iSemilla, 0}, {iSemilla + kiSemana, 0}, {iSemilla - 1, 1}, {iSemilla + kiSemana + 1, 1}};
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.tCambio);
        EscribirConFecha(sRuta, sSalida, oCaso.tCambio);
        // The file by its name, and as standard input ("-"): the same change, the same week.
        for (const std::string& sFichero : {"'" + sRuta + "'", "- < '" + sRuta + "'"}) {
            SCOPED_TRACE(sFichero);
            const SCorrida oCorrida = Buscar(sFichero);
            EXPECT_EQ(oCorrida.iEstado, oCaso.iEstado) << oCorrida.sErrores;
            EXPECT_EQ(oCorrida.sSalida, oCaso.iEstado == 0 ? std::to_string(iSemilla) + "\n" : "");
        }
    }
}

// Through a pipe, whose own time is when it was made, the default week ends when the last
// of the output came: a run of mundo piped as it happens is found, though its seed, the
// next whole second, is later than the pipe.
TEST(Busqueda, PorUnaTuberiaLaSemanaTerminaAlLeerla) {
    const std::string sRuta = RutaTemporal(ksPrueba, "tuberia.txt");
    const uint32_t iSemilla = static_cast<uint32_t>(std::time(nullptr)) + 1;
    EscribirFichero(sRuta, SalidaDeSemilla(iSemilla));
    const SCorrida oCorrida = CorrerPrograma(
        "/bin/sh", "-c \"(sleep 2; cat '" + sRuta + "') | '" MUNDO_SEMILLA "' --buscar -\"");
    EXPECT_EQ(oCorrida.iEstado, 0);
    EXPECT_EQ(oCorrida.sSalida, std::to_string(iSemilla) + "\n");
}

// Every seed of the range is tried: those at both ends of a block of 1,024 and of the
// range, and a range of one seed.
TEST(Busqueda, CadaSemillaDelRangoSePrueba) {
    struct SCaso {
        uint32_t iSemilla, iDesde, iHasta;
    };
    const SCaso aCasos[] = {
        {0, 0, 0},
        {1023, 1023, 1023},
        {1023, 0, 2047},
        {1024, 0, 2047},
        {2047, 0, 2047},
        {0, 0, 2047},
        {1500, 1000, 1500},
        {1000, 1000, 1500},
        {3000, 2990, 3010},
        {4294967295u, 4294967295u, 4294967295u},
        {4294967295u, 4294966000u, 4294967295u},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::to_string(oCaso.iSemilla) + " in " + std::to_string(oCaso.iDesde) + ".." +
                     std::to_string(oCaso.iHasta));
        const std::string sSalida = SalidaDeSemilla(oCaso.iSemilla);
        for (uint32_t iHilos : {1u, 3u}) {
            const std::vector<SHallazgo> aHallazgos =
                Hallazgos(sSalida, oCaso.iDesde, oCaso.iHasta, iHilos);
            EXPECT_EQ(Semillas(aHallazgos), std::vector<uint32_t>{oCaso.iSemilla});
            ASSERT_EQ(aHallazgos.size(), 1u);
            EXPECT_TRUE(aHallazgos[0].bCompleto);
        }
        // Cut short, it is still found.
        const std::vector<SHallazgo> aCortada =
            Hallazgos(sSalida.substr(0, 2000), oCaso.iDesde, oCaso.iHasta, 2);
        ASSERT_EQ(Semillas(aCortada), std::vector<uint32_t>{oCaso.iSemilla});
        EXPECT_FALSE(aCortada[0].bCompleto);
    }

    // The program too, on a range of one seed at the end of a block.
    const std::string sRuta = RutaTemporal(ksPrueba, "bloque.txt");
    EscribirConFecha(sRuta, SalidaDeSemilla(2047), 9);
    const SCorrida oCorrida = Buscar("'" + sRuta + "' --desde 2047 --hasta 2047");
    EXPECT_EQ(oCorrida.iEstado, 0) << oCorrida.sErrores;
    EXPECT_EQ(oCorrida.sSalida, "2047\n");
}

}  // namespace
