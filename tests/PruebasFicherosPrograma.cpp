#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "semilla/Buscar.h"
#include "semilla/Corrida.h"
#include "tests/ApoyoProgramas.h"

namespace {

void Escribir(const std::string& sRuta, const std::string& sTexto) {
    std::ofstream(sRuta, std::ios::binary) << sTexto;
}

std::string Temporal(const std::string& sNombre) {
    return ::testing::TempDir() + "mundo_ficheros_" + std::to_string(getpid()) + "_" + sNombre;
}

SCorrida Semilla(const std::string& sArgumentos) {
    return CorrerPrograma(MUNDO_SEMILLA, sArgumentos, Temporal("errores"));
}

size_t Lineas(const std::string& sTexto) {
    return static_cast<size_t>(std::count(sTexto.begin(), sTexto.end(), '\n'));
}

bool Contiene(const std::string& sTexto, const std::string& sQue) {
    return sTexto.find(sQue) != std::string::npos;
}

// AddressSanitizer reserves far more address space than any limit that would show a
// fault: built with it, the programs run without one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kbConAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kbConAsan = true;
#else
constexpr bool kbConAsan = false;
#endif
#else
constexpr bool kbConAsan = false;
#endif

// A memory limit for a run that must not grow with its input.
std::string LimiteDeMemoria() {
    return kbConAsan ? "" : "ulimit -v 400000; ";
}

// Shards of a survey, written once for the tests below.
class Trozos : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* sRango : {"0 99", "100 199", "300 399", "0 199"}) {
            std::string sNombre = sRango;
            std::replace(sNombre.begin(), sNombre.end(), ' ', '_');
            Escribir(Temporal(sNombre + ".tsv"),
                     Semilla(std::string("--resumen ") + sRango).sSalida);
        }
    }
    static std::string Trozo(const std::string& sNombre) { return "'" + Temporal(sNombre) + "'"; }
};

TEST_F(Trozos, LosTrozosContiguosSeUnenEnElResumenDelTodo) {
    const SCorrida oUnido = Semilla("--unir " + Trozo("100_199.tsv") + " " + Trozo("0_99.tsv"));
    EXPECT_EQ(oUnido.iEstado, 0);
    EXPECT_EQ(oUnido.sErrores, "");
    EXPECT_EQ(oUnido.sSalida, LeerFichero(Temporal("0_199.tsv")));
    EXPECT_TRUE(Contiene(oUnido.sSalida, "\nrango\t0-199\t200\t0\n")) << oUnido.sSalida;
}

TEST_F(Trozos, UnHuecoSeDiceYNoEsUnError) {
    const SCorrida oUnido = Semilla("--unir " + Trozo("0_99.tsv") + " " + Trozo("300_399.tsv"));
    EXPECT_EQ(oUnido.iEstado, 0);
    EXPECT_EQ(oUnido.sErrores,
              "mundo-semilla: no summary covers seeds 100 to 299: the merged "
              "summary lists the ranges it covers\n");
    EXPECT_TRUE(Contiene(oUnido.sSalida, "\nrango\t0-99\t100\t0\nrango\t300-399\t100\t300\n"))
        << oUnido.sSalida;
}

TEST_F(Trozos, SeRechazaLoQueNoSuma) {
    const std::string sEntero = LeerFichero(Temporal("100_199.tsv"));
    const std::string sCortado = Temporal("cortado.tsv");
    Escribir(sCortado, sEntero.substr(0, sEntero.find("cambio")));
    const std::string sViejo = Temporal("viejo.tsv");
    std::string sSinCobertura = LeerFichero(Temporal("0_99.tsv"));
    sSinCobertura.erase(sSinCobertura.find("rango"),
                        sSinCobertura.find("generaciones") - sSinCobertura.find("rango"));
    sSinCobertura.erase(sSinCobertura.find("fin\t"));
    Escribir(sViejo, sSinCobertura);
    const std::string sGrande = Temporal("grande.tsv");
    Escribir(sGrande,
             "medida\tvalor\tcantidad\tprimera_semilla\nsemillas\ttodas\t"
             "18446744073709551615\t0\n");
    struct SCaso {
        std::string sArgumentos;
        std::string sMensaje;
    };
    const SCaso aCasos[] = {
        {Trozo("0_99.tsv") + " '" + sCortado + "'",
         sCortado + " is not a summary: line 5 is the last, and no closing row came"},
        {Trozo("0_99.tsv") + " " + Trozo("0_99.tsv"),
         Temporal("0_99.tsv") + " line 3 covers seeds 0 to 99, and " + Temporal("0_99.tsv") +
             " line 3 covers seeds 0 to 99"},
        {Trozo("0_99.tsv") + " " + Trozo("300_399.tsv") + " " + Trozo("0_199.tsv"),
         Temporal("0_199.tsv") + " line 3 covers seeds 0 to 199, and " + Temporal("0_99.tsv") +
             " line 3 covers seeds 0 to 99"},
        {"'" + sGrande + "'", sGrande + " is not a summary: line 2 has a count of "
                                        "18446744073709551615, which no survey gives"},
        {"/dev/null", "/dev/null is not a summary: it does not begin with the header"},
        {"/no/such/file", "cannot read /no/such/file"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sArgumentos);
        const SCorrida oCorrida = Semilla("--unir " + oCaso.sArgumentos);
        EXPECT_EQ(oCorrida.iEstado, 2);
        EXPECT_EQ(oCorrida.sSalida, "");
        EXPECT_TRUE(Contiene(oCorrida.sErrores, "mundo-semilla: " + oCaso.sMensaje))
            << oCorrida.sErrores;
        EXPECT_EQ(Lineas(oCorrida.sErrores), 1u) << oCorrida.sErrores;
    }

    // A summary of an earlier version is read, with a warning.
    const SCorrida oViejo = Semilla("--unir '" + sViejo + "' " + Trozo("100_199.tsv"));
    EXPECT_EQ(oViejo.iEstado, 0);
    EXPECT_EQ(oViejo.sErrores, "mundo-semilla: " + sViejo +
                                   " does not say which seeds it covers (it was written by an "
                                   "earlier version, or merged with such a summary): whether "
                                   "it overlaps the others cannot be checked\n");
    EXPECT_TRUE(Contiene(oViejo.sSalida, "semillas\ttodas\t200\t0\n"));
    EXPECT_FALSE(Contiene(oViejo.sSalida, "rango"));
}

TEST(Ficheros, UnFicheroSinFinSeLeeEnMemoriaAcotada) {
    const SCorrida oUnir = CorrerPrograma(
        "/bin/sh", "-c \"" + LimiteDeMemoria() + "'" + MUNDO_SEMILLA + "' --unir /dev/zero\"",
        Temporal("errores"));
    EXPECT_EQ(oUnir.iEstado, 2);
    EXPECT_EQ(oUnir.sErrores,
              "mundo-semilla: /dev/zero is not a summary: line 1 is longer than "
              "any line of a summary\n");

    const SCorrida oBuscar = CorrerPrograma(
        "/bin/sh", "-c \"" + LimiteDeMemoria() + "'" + MUNDO_SEMILLA + "' --buscar /dev/zero\"",
        Temporal("errores"));
    EXPECT_EQ(oBuscar.iEstado, 1);
    EXPECT_EQ(oBuscar.sSalida, "");
    EXPECT_EQ(oBuscar.sErrores,
              "mundo-semilla: /dev/zero is longer than any output of mundo: no seed gives it\n");

    // One byte past the longest copy is too long; an output with a byte added is not found.
    const std::string sLargo = Temporal("largo.txt");
    Escribir(sLargo, std::string(LongitudMaximaCopia() + 1, 'x'));
    EXPECT_EQ(Semilla("--buscar '" + sLargo + "' --desde 0 --hasta 9").iEstado, 1);
    EXPECT_TRUE(Contiene(LeerFichero(Temporal("errores")), "is longer than any output"));
}

TEST(Ficheros, BuscarTomaUnaCopiaConvertida) {
    const uint32_t iSemilla = 1766361600u + 77;
    const std::string sSalida = SalidaDeSemilla(iSemilla);
    const std::string sRango =
        " --desde " + std::to_string(iSemilla - 20) + " --hasta " + std::to_string(iSemilla + 20);
    struct SCaso {
        const char* sNombre;
        const char* sOrden;  // what made the copy, from mundo's own bytes on standard input
        const char* sConversion;
        bool bCortada;
    };
    const SCaso aCasos[] = {
        {"raw", "cat", nullptr, false},
        {"iconv to UTF-8", "iconv -f latin1 -t utf-8", "UTF-8", false},
        {"a UTF-8 terminal", "sed 's/\\xF3/\\xEF\\xBF\\xBD/g'", "U+FFFD replacement characters",
         false},
        {"CR LF", "sed 's/$/\\r/'", "CR LF line ends", false},
        {"UTF-8, CR LF, cut short", "iconv -f latin1 -t utf-8 | sed 's/$/\\r/' | head -c 3001",
         "CR LF line ends, UTF-8", true},
    };
    const std::string sCruda = Temporal("cruda.txt");
    Escribir(sCruda, sSalida);
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        const std::string sCopia = Temporal("copia.txt");
        ASSERT_EQ(CorrerPrograma("/bin/sh", "-c \"(" + std::string(oCaso.sOrden) + ") < '" +
                                                sCruda + "' > '" + sCopia + "'\"")
                      .iEstado,
                  0);
        const SCorrida oCorrida = Semilla("--buscar '" + sCopia + "'" + sRango);
        EXPECT_EQ(oCorrida.iEstado, 0);
        EXPECT_EQ(oCorrida.sSalida, std::to_string(iSemilla) + "\n");
        std::string sEsperado;
        if (oCaso.sConversion != nullptr) {
            sEsperado += "mundo-semilla: " + sCopia + " is a converted copy (" + oCaso.sConversion +
                         "): it is compared as mundo wrote it\n";
        }
        if (oCaso.bCortada) {
            sEsperado += "mundo-semilla: " + sCopia +
                         " is cut short: it is the beginning of the output of seed " +
                         std::to_string(iSemilla) + "\n";
        }
        EXPECT_EQ(oCorrida.sErrores, sEsperado);
    }
}

TEST(Ficheros, LoQueNoSeEncuentraDiceComoBuscarMas) {
    const std::string sSalida = SalidaDeSemilla(123456);
    const std::string sCopia = Temporal("sin_fecha.txt");
    Escribir(sCopia, sSalida);
    struct utimbuf oTiempos {};
    oTiempos.actime = oTiempos.modtime = 2000000000;  // long after the run
    ASSERT_EQ(utime(sCopia.c_str(), &oTiempos), 0);
    const SCorrida oPorDefecto = Semilla("--buscar '" + sCopia + "'");
    EXPECT_EQ(oPorDefecto.iEstado, 1);
    EXPECT_EQ(Lineas(oPorDefecto.sErrores), 1u);
    EXPECT_TRUE(Contiene(oPorDefecto.sErrores, "no seed from 1999395200 to 2000000000"));
    EXPECT_TRUE(Contiene(oPorDefecto.sErrores, "the week before the file was last changed"));
    EXPECT_TRUE(Contiene(oPorDefecto.sErrores, "--desde 0 --hasta 4294967295"));

    // A range given is searched as given: nothing to add.
    const SCorrida oRango = Semilla("--buscar '" + sCopia + "' --desde 0 --hasta 99");
    EXPECT_EQ(oRango.iEstado, 1);
    EXPECT_EQ(oRango.sErrores,
              "mundo-semilla: no seed from 0 to 99 gives the output in " + sCopia + "\n");
}

TEST(Ficheros, UnInicioComunDiceCuantasSemillasEmpieza) {
    const std::string sInicio = Temporal("inicio.txt");
    Escribir(sInicio, "Este es el ambiente [0]\n");
    const SCorrida oCorrida = Semilla("--buscar '" + sInicio + "' --desde 10 --hasta 109");
    EXPECT_EQ(oCorrida.iEstado, 0);
    EXPECT_EQ(Lineas(oCorrida.sSalida), 100u);
    EXPECT_EQ(oCorrida.sSalida.substr(0, 6), "10\n11\n");
    EXPECT_EQ(oCorrida.sErrores, "mundo-semilla: " + sInicio +
                                     " is cut short: it is the beginning of the output of 100 "
                                     "seeds\n");

    // Up to three are named one by one.
    const SCorrida oPocas = Semilla("--buscar '" + sInicio + "' --desde 10 --hasta 12");
    EXPECT_EQ(oPocas.sSalida, "10\n11\n12\n");
    EXPECT_EQ(Lineas(oPocas.sErrores), 3u);
    EXPECT_TRUE(Contiene(oPocas.sErrores, "output of seed 12\n"));
}

TEST(Ficheros, MundoSinDondeEscribirTerminaConEstadoDos) {
    struct SCaso {
        const char* sRedireccion;
        const char* sMensaje;
    };
    const SCaso aCasos[] = {
        {"> /dev/full", "mundo: cannot write the report: No space left on device\n"},
        {">&-", "mundo: cannot write the report: Bad file descriptor\n"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sRedireccion);
        const SCorrida oCorrida = CorrerPrograma(
            "/bin/sh", std::string("-c \"'") + MUNDO_PROGRAMA + "' " + oCaso.sRedireccion + "\"",
            Temporal("errores_mundo"));
        EXPECT_EQ(oCorrida.iEstado, 2);
        EXPECT_EQ(oCorrida.sErrores, oCaso.sMensaje);
    }
    // A run that could write says nothing on standard error and ends with status 1.
    const SCorrida oNormal =
        CorrerPrograma(MUNDO_PROGRAMA, "> /dev/null", Temporal("errores_mundo"));
    EXPECT_EQ(oNormal.iEstado, 1);
    EXPECT_EQ(oNormal.sErrores, "");
}

}  // namespace
