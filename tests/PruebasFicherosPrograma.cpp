/*
 * Runs the mundo-semilla and mundo programs as child processes and compares their exit status,
 * output and error text with what each input must give. Inputs are scratch files under ksPrueba:
 * the Trozos fixture surveys four seed ranges once and its tests merge, cut or edit those results,
 * while the Ficheros tests build summaries in memory with EscribirResumen or start from the output
 * of a known seed. Arguments are shell text, so paths are quoted and redirections may follow them.
 * For mundo-semilla the tests expect status 0 after a merge or a successful search, 1 when a
 * search finds no seed, and 2 when --unir refuses its input.
 */
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <map>
#include <string>

#include "semilla/Buscar.h"
#include "semilla/Corrida.h"
#include "semilla/Encuesta.h"
#include "semilla/Resumen.h"
#include "tests/ApoyoProgramas.h"

namespace {

// The name of this file's scratch files.
const char* const ksPrueba = "ficheros";

// The newlines of sTexto: its lines, when it ends with one.
size_t FinesDeLinea(const std::string& sTexto) {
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
// Clang announces the sanitizer through __has_feature, GCC through the macro tested above. The two
// conditions are nested because a preprocessor that lacks __has_feature cannot parse the call,
// even behind a defined() that is false.
constexpr bool kbConAsan = true;
#else
constexpr bool kbConAsan = false;
#endif
#else
constexpr bool kbConAsan = false;
#endif

// A memory limit for a run that must not grow with its input.
std::string LimiteDeMemoria() {
    // The limit is in KiB, and ulimit is built into the shell, so this text goes in front of the
    // command inside the same sh -c. The trailing "; " belongs to it: with AddressSanitizer the
    // empty string leaves the command as it was.
    return kbConAsan ? "" : "ulimit -v 400000; ";
}

// Shards of a survey, written once for the tests below.
class Trozos : public ::testing::Test {
  protected:
    // Runs once, before the first test of the fixture. The four files are shared, so a test that
    // needs a damaged one writes its copy under another name. 0_199 is the direct survey of what
    // 0_99 and 100_199 cover together, and 300_399 leaves a gap behind them.
    static void SetUpTestSuite() {
        for (const char* sRango : {"0 99", "100 199", "300 399", "0 199"}) {
            std::string sNombre = sRango;
            // The range serves as the program's two arguments and, with its space replaced, as the
            // file name: "0 99" is written to 0_99.tsv.
            std::replace(sNombre.begin(), sNombre.end(), ' ', '_');
            EscribirFichero(RutaTemporal(ksPrueba, sNombre + ".tsv"),
                            CorrerMundoSemilla(std::string("--resumen ") + sRango).sSalida);
        }
    }
    // Quoted for the shell. Expected messages use RutaTemporal directly, because the program
    // prints the path without the quotes.
    static std::string Trozo(const std::string& sNombre) {
        return "'" + RutaTemporal(ksPrueba, sNombre) + "'";
    }
};

// The shards are given in descending order, so the merge must not depend on the order of its
// arguments. The result has to equal the survey of 0 to 199 byte for byte, which also means that
// the touching ranges 0-99 and 100-199 come out as one row of 200 seeds starting at 0.
TEST_F(Trozos, LosTrozosContiguosSeUnenEnElResumenDelTodo) {
    const SCorrida oUnido =
        CorrerMundoSemilla("--unir " + Trozo("100_199.tsv") + " " + Trozo("0_99.tsv"));
    EXPECT_EQ(oUnido.iEstado, 0);
    EXPECT_EQ(oUnido.sErrores, "");
    EXPECT_EQ(oUnido.sSalida, LeerFichero(RutaTemporal(ksPrueba, "0_199.tsv")));
    EXPECT_TRUE(Contiene(oUnido.sSalida, "\nrango\t0-199\t200\t0\n")) << oUnido.sSalida;
}

// "-" is standard input, among the files or alone, and the messages call it so.
TEST_F(Trozos, ElGuionEsLaEntradaEstandar) {
    // The redirection feeds the second shard to the program, which has to treat it like a named
    // file: same result and no warning.
    const SCorrida oUnido =
        CorrerMundoSemilla("--unir " + Trozo("0_99.tsv") + " - < " + Trozo("100_199.tsv"));
    EXPECT_EQ(oUnido.iEstado, 0);
    EXPECT_EQ(oUnido.sErrores, "");
    EXPECT_EQ(oUnido.sSalida, LeerFichero(RutaTemporal(ksPrueba, "0_199.tsv")));
    // Empty input is refused. Only the beginning of the message is compared, up to the reason.
    const SCorrida oMalo = CorrerMundoSemilla("--unir - < /dev/null");
    EXPECT_EQ(oMalo.iEstado, 2);
    EXPECT_EQ(oMalo.sErrores.rfind("mundo-semilla: standard input is not a summary: ", 0), 0u)
        << oMalo.sErrores;
    // The two "-" are not adjacent, so the check has to look at the whole list of arguments. The
    // exact message shows that the repetition is reported instead of the empty input behind it.
    const SCorrida oDoble = CorrerMundoSemilla("--unir - " + Trozo("0_99.tsv") + " - < /dev/null");
    EXPECT_EQ(oDoble.iEstado, 2);
    EXPECT_EQ(oDoble.sErrores,
              "mundo-semilla: standard input ('-') is given more than once: it can be read once\n");
}

// A gap only produces a warning on standard error: the status stays 0 and the merged summary is
// still written. Its two rango rows stay apart, each with its own count and first seed, 100 seeds
// from 0 and 100 seeds from 300.
TEST_F(Trozos, UnHuecoSeDiceYNoEsUnError) {
    const SCorrida oUnido =
        CorrerMundoSemilla("--unir " + Trozo("0_99.tsv") + " " + Trozo("300_399.tsv"));
    EXPECT_EQ(oUnido.iEstado, 0);
    EXPECT_EQ(oUnido.sErrores,
              "mundo-semilla: no summary covers seeds 100 to 299: the merged "
              "summary lists the ranges it covers\n");
    EXPECT_TRUE(Contiene(oUnido.sSalida, "\nrango\t0-99\t100\t0\nrango\t300-399\t100\t300\n"))
        << oUnido.sSalida;
}

TEST_F(Trozos, SeRechazaLoQueNoSuma) {
    const std::string sEntero = LeerFichero(RutaTemporal(ksPrueba, "100_199.tsv"));
    const std::string sCortado = RutaTemporal(ksPrueba, "cortado.tsv");
    // Cutting where the first "cambio" begins leaves whole lines only, so what gives the cut away
    // is the absence of the closing row and not a broken line.
    EscribirFichero(sCortado, sEntero.substr(0, sEntero.find("cambio")));
    const std::string sViejo = RutaTemporal(ksPrueba, "viejo.tsv");
    std::string sSinCobertura = LeerFichero(RutaTemporal(ksPrueba, "0_99.tsv"));
    // Takes out the rows from "rango" up to "generaciones", and then everything from the closing
    // "fin" row on. What is left has the form of a summary that names no ranges, which --unir
    // still accepts with a warning.
    sSinCobertura.erase(sSinCobertura.find("rango"),
                        sSinCobertura.find("generaciones") - sSinCobertura.find("rango"));
    sSinCobertura.erase(sSinCobertura.find("fin\t"));
    EscribirFichero(sViejo, sSinCobertura);
    const std::string sGrande = RutaTemporal(ksPrueba, "grande.tsv");
    // The count is 2^64 - 1, the largest that 64 bits hold. It is well formed as a number, so it
    // has to be refused for its size.
    EscribirFichero(sGrande,
                    "medida\tvalor\tcantidad\tprimera_semilla\nsemillas\ttodas\t"
                    "18446744073709551615\t0\n");
    struct SCaso {
        std::string sArgumentos;
        std::string sMensaje;
    };
    // The overlap cases name both files and the line of each range. In the third one 0_199
    // collides with 0_99 although 300_399 stands between them among the arguments, so comparing
    // neighbouring arguments would not be enough.
    const SCaso aCasos[] = {
        {Trozo("0_99.tsv") + " '" + sCortado + "'",
         sCortado + " is not a summary: line 5 is the last, and no closing row came"},
        {Trozo("0_99.tsv") + " " + Trozo("0_99.tsv"),
         RutaTemporal(ksPrueba, "0_99.tsv") + " line 3 covers seeds 0 to 99, and " +
             RutaTemporal(ksPrueba, "0_99.tsv") + " line 3 covers seeds 0 to 99"},
        {Trozo("0_99.tsv") + " " + Trozo("300_399.tsv") + " " + Trozo("0_199.tsv"),
         RutaTemporal(ksPrueba, "0_199.tsv") + " line 3 covers seeds 0 to 199, and " +
             RutaTemporal(ksPrueba, "0_99.tsv") + " line 3 covers seeds 0 to 99"},
        {"'" + sGrande + "'", sGrande + " is not a summary: line 2 has a count of "
                                        "18446744073709551615, which no survey gives"},
        {"/dev/null", "/dev/null is not a summary: it does not begin with the header"},
        {"/no/such/file", "cannot read /no/such/file"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sArgumentos);
        EXPECT_TRUE(EsRechazo(CorrerMundoSemilla("--unir " + oCaso.sArgumentos), oCaso.sMensaje));
    }

    // A summary of an earlier version is read, with a warning.
    const SCorrida oViejo = CorrerMundoSemilla("--unir '" + sViejo + "' " + Trozo("100_199.tsv"));
    // The counts are still added, 100 + 100 seeds with 0 as the first, but the result carries no
    // rango row: with one input of unknown coverage, the ranges of the other would not describe
    // the total.
    EXPECT_EQ(oViejo.iEstado, 0);
    EXPECT_EQ(oViejo.sErrores, "mundo-semilla: " + sViejo +
                                   " does not say which seeds it covers (it was written by an "
                                   "earlier version, or merged with such a summary): whether "
                                   "it overlaps the others cannot be checked\n");
    EXPECT_TRUE(Contiene(oViejo.sSalida, "semillas\ttodas\t200\t0\n"));
    EXPECT_FALSE(Contiene(oViejo.sSalida, "rango"));
}

// A summary without ranges among the inputs hides no file given twice.
TEST_F(Trozos, UnResumenSinRangosNoEscondeUnFicheroRepetido) {
    std::string sViejo = LeerFichero(RutaTemporal(ksPrueba, "100_199.tsv"));
    // Same reduction as in SeRechazaLoQueNoSuma, here on seeds 100 to 199, so that the first seed
    // the file names is 100 and not 0.
    sViejo.erase(sViejo.find("rango"), sViejo.find("generaciones") - sViejo.find("rango"));
    sViejo.erase(sViejo.find("fin\t"));
    const std::string sRutaVieja = RutaTemporal(ksPrueba, "viejo_100_199.tsv");
    EscribirFichero(sRutaVieja, sViejo);
    const std::string sAviso = "mundo-semilla: " + sRutaVieja + " does not say which seeds";
    struct SCaso {
        std::string sArgumentos;
        std::string sMensaje;
    };
    const SCaso aCasos[] = {
        {Trozo("0_99.tsv") + " '" + sRutaVieja + "' " + Trozo("0_99.tsv"),
         RutaTemporal(ksPrueba, "0_99.tsv") + " line 3 covers seeds 0 to 99, and " +
             RutaTemporal(ksPrueba, "0_99.tsv") +
             " line 3 covers seeds 0 to 99: a seed may be counted once only"},
        {"'" + sRutaVieja + "' '" + sRutaVieja + "'",
         sRutaVieja + " line 2 counts seed 100, and " + sRutaVieja + " line 2 counts seed 100"},
        {"'" + sRutaVieja + "' " + Trozo("0_199.tsv"), RutaTemporal(ksPrueba, "0_199.tsv") +
                                                           " line 3 covers seeds 0 to 199, and " +
                                                           sRutaVieja + " line 2 counts seed 100"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sArgumentos);
        const SCorrida oCorrida = CorrerMundoSemilla("--unir " + oCaso.sArgumentos);
        EXPECT_EQ(oCorrida.iEstado, 2);
        EXPECT_EQ(oCorrida.sSalida, "");
        // The warning about the file without ranges comes first and the refusal last, so the two
        // are checked separately.
        EXPECT_EQ(oCorrida.sErrores.rfind(sAviso, 0), 0u) << oCorrida.sErrores;
        // Takes the last line with its newline. The search starts at size - 2 to skip the final
        // newline: in "a\nb\n" it starts at 2, finds the newline at 1 and returns "b\n". With a
        // single line rfind gives npos, and npos + 1 wraps to 0, which returns the whole text.
        const std::string sUltima = oCorrida.sErrores.substr(
            oCorrida.sErrores.rfind('\n', oCorrida.sErrores.size() - 2) + 1);
        EXPECT_TRUE(UnaLineaDeSemilla(sUltima, oCaso.sMensaje)) << oCorrida.sErrores;
    }
}

// Summaries whose checksum is right but whose counts no worlds give are refused.
TEST(Ficheros, UnirRechazaLosResumenesQueNingunMundoDa) {
    // Builds a summary of seeds 0 to iSemillas - 1, so iSemillas must be at least 1. Each SCuenta
    // holds a count and the first seed that contributes to it. The changes are derived from the
    // deaths so that those two tables agree, and the refusal comes from the contradiction that the
    // case is about.
    const auto Hecho = [](uint32_t iSemillas, std::map<int64_t, SCuenta> aGeneraciones,
                          std::map<int64_t, SCuenta> aMuertes) {
        SResumen o;
        o.oSemillas = {iSemillas, 0};
        o.aRangos = {{0, iSemillas - 1}};
        o.aGeneraciones = std::move(aGeneraciones);
        // Pairs each generation of death with the change per generation that leads to it. The
        // lookup below uses at(), which throws for a generation that is not listed, so a new case
        // must use one of these six or extend the table.
        const std::map<int64_t, int64_t> aCambioDe = {{51, 1},  {17, 3},  {11, 5},
                                                      {41, -1}, {14, -3}, {9, -5}};
        for (const auto& [iMuerte, oCuenta] : aMuertes) {
            o.aCambios[aCambioDe.at(iMuerte)] = oCuenta;
        }
        // Moved only after the loop above, which still reads it.
        o.aMuertes = std::move(aMuertes);
        return EscribirResumen(o);
    };
    struct SCaso {
        const char* sNombre;
        std::string sTexto;
        const char* sMensaje;
    };
    // In the third case the totals add up: 1 + 99 worlds, and 10 + 990 organisms at ten a world.
    // The fault is in the first seed: 99 worlds are said to begin at seed 99, but a summary of 0
    // to 99 has one seed from there on. The first and last cases have a run that ends in a
    // generation where nobody dies, and the second has nine organisms that outlive the only run.
    const SCaso aCasos[] = {
        {"a run of 14, every organism dead in 51", Hecho(1, {{14, {1, 0}}}, {{51, {10, 0}}}),
         "line 4 counts 1 runs of 14 generations, but 0 organisms die in generation 14"},
        {"a run of 9 generations", Hecho(1, {{9, {1, 0}}}, {{9, {1, 0}}, {41, {9, 0}}}),
         "line 8 counts 9 organisms dying in generation 41 or later, but only 0 runs last that "
         "long"},
        {"99 worlds from seed 99 of 0 to 99",
         Hecho(100, {{41, {1, 0}}, {51, {99, 99}}}, {{41, {10, 0}}, {51, {990, 99}}}),
         "line 5 counts 99 worlds from seed 99 on, but the summary can hold only 1 seeds"},
        {"a run of 51, every organism dead in 14", Hecho(1, {{51, {1, 0}}}, {{14, {10, 0}}}),
         "line 4 counts 1 runs of 51 generations, but 0 organisms die in generation 51"},
    };
    const std::string sRuta = RutaTemporal(ksPrueba, "imposible.tsv");
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        EscribirFichero(sRuta, oCaso.sTexto);
        EXPECT_TRUE(EsRechazo(CorrerMundoSemilla("--unir '" + sRuta + "'"),
                              sRuta + " is not a summary: " + oCaso.sMensaje));
    }
}

// Gaps between ranges: a few named one by one, the rest counted on one line.
TEST(Ficheros, LosHuecosSeDicenEnPocasLineas) {
    const std::string sRuta = RutaTemporal(ksPrueba, "huecos.tsv");
    // These give 1, 3 and 4 gaps and the largest number a summary can hold, so both sides of the
    // limit of three named gaps are covered.
    for (const uint32_t iRangos : {2u, 4u, 5u, uint32_t{kiMaxRangosResumen}}) {
        SCOPED_TRACE(iRangos);
        SResumen o;  // one seed in every other
        // All the tables must agree with the number of worlds, or the summary would be refused
        // before its gaps are looked at. Each world adds ten organisms, 4 + 6, to the changes and
        // to the deaths alike.
        o.oSemillas = {iRangos, 0};
        o.aGeneraciones[51] = {iRangos, 0};
        // Each world four organisms at +1 a generation and six at -1, as seed 0's world has
        // both, and as it has, one organism dying last and four that gain.
        o.aCambios[1] = o.aMuertes[51] = {4 * uint64_t{iRangos}, 0};
        o.aCambios[-1] = o.aMuertes[41] = {6 * uint64_t{iRangos}, 0};
        o.aUltimos[1] = o.aGanan[4] = {iRangos, 0};
        for (uint32_t i = 0; i < iRangos; ++i) {
            // Gives the ranges 0-0, 2-2, 4-4 and so on. Each gap is a single seed, which is why
            // the number of gaps left over and the number of their seeds are the same below.
            o.aRangos.push_back({2 * i, 2 * i});
        }
        const std::string sTexto = EscribirResumen(o);
        EscribirFichero(sRuta, sTexto);
        const SCorrida oCorrida = CorrerMundoSemilla("--unir '" + sRuta + "'");
        EXPECT_EQ(oCorrida.iEstado, 0);
        // Merging a single summary must give it back unchanged.
        EXPECT_EQ(oCorrida.sSalida, sTexto);
        const uint32_t iHuecos = iRangos - 1;
        // With five ranges there are four gaps: three lines name one each and a fourth says "1
        // more gaps, 1 seeds in all". With four ranges there are three gaps and no closing line.
        EXPECT_EQ(FinesDeLinea(oCorrida.sErrores), std::min(iHuecos, 3u) + (iHuecos > 3 ? 1 : 0))
            << oCorrida.sErrores;
        EXPECT_TRUE(Contiene(oCorrida.sErrores, "no summary covers seeds 1 to 1: "));
        if (iHuecos > 3) {
            const std::string sResto = std::to_string(iHuecos - 3);
            EXPECT_TRUE(Contiene(oCorrida.sErrores, "no summary covers the seeds of " + sResto +
                                                        " more gaps, " + sResto + " seeds in all"))
                << oCorrida.sErrores;
        }
    }
}

// A thread that cannot be started (no room for its stack under the memory limit) ends the
// program with one line and status 2; what it wrote before is whole lines of the table,
// which --unir refuses.
TEST(Ficheros, UnHiloQueNoArrancaTerminaConEstadoDos) {
    if (kbConAsan) {
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit allows";
    }
    const std::string sGuardada = RutaTemporal(ksPrueba, "guardada.txt");
    EscribirFichero(sGuardada, SalidaDeSemilla(5));
    const std::string sTabla = RutaTemporal(ksPrueba, "tabla_cortada.tsv");
    // Covers the three commands that start threads. The second sends its table to a file, because
    // the test needs the rows written before the failure and a refusal is expected to leave
    // standard output empty.
    const std::string aOrdenes[] = {
        "--resumen 0 99999 --hilos 1024",
        "--resumen 0 999999 --hilos 1024 --tabla > '" + sTabla + "'",
        "--buscar '" + sGuardada + "' --desde 0 --hasta 99999 --hilos 1024",
    };
    for (const std::string& sOrden : aOrdenes) {
        SCOPED_TRACE(sOrden);
        // The limit is set by an inner shell, so it holds for the program and not for the test
        // itself. The double quotes enclose the inner command, which leaves single quotes for the
        // paths.
        const SCorrida oCorrida = CorrerPrograma(
            "/bin/sh",
            "-c \"ulimit -v 50000; '" + std::string(MUNDO_SEMILLA) + "' " + sOrden + "\"",
            RutaTemporal(ksPrueba, "errores"));
        EXPECT_TRUE(EsRechazo(oCorrida, "cannot start thread "));
        EXPECT_TRUE(Contiene(oCorrida.sErrores,
                             ": Resource temporarily unavailable (--hilos sets "
                             "fewer)\n"))
            << oCorrida.sErrores;
    }
    const std::string sEscrita = LeerFichero(sTabla);
    ASSERT_EQ(sEscrita.rfind(CabeceraTabla(), 0), 0u);
    // The table is rebuilt from seed 0, one whole row at a time, until it is at least as long as
    // the file. If the file ended in the middle of a row, the rebuilt text would be longer and the
    // comparison would fail; a missing or misplaced row shows as a difference. A file with only
    // the header needs no row.
    std::string sEsperada = CabeceraTabla();
    for (uint32_t s = 0; sEsperada.size() < sEscrita.size(); ++s) {
        sEsperada += LineaTabla(s, ResumirSemilla(s));
    }
    EXPECT_EQ(sEscrita, sEsperada);  // whole lines, in order
    EXPECT_TRUE(EsRechazo(CorrerMundoSemilla("--unir '" + sTabla + "'"), "is not a summary"));
}

TEST(Ficheros, UnFicheroSinFinSeLeeEnMemoriaAcotada) {
    // /dev/zero has no end and no newline, so neither the end of the file nor the end of a line
    // can stop the reader: only its own bound on the length of a line does. Without that bound the
    // run would reach the memory limit.
    const SCorrida oUnir = CorrerPrograma(
        "/bin/sh", "-c \"" + LimiteDeMemoria() + "'" + MUNDO_SEMILLA + "' --unir /dev/zero\"",
        RutaTemporal(ksPrueba, "errores"));
    EXPECT_EQ(oUnir.iEstado, 2);
    EXPECT_EQ(oUnir.sErrores,
              "mundo-semilla: /dev/zero is not a summary: line 1 is longer than "
              "any line of a summary\n");

    const SCorrida oBuscar = CorrerPrograma(
        "/bin/sh", "-c \"" + LimiteDeMemoria() + "'" + MUNDO_SEMILLA + "' --buscar /dev/zero\"",
        RutaTemporal(ksPrueba, "errores"));
    // Too long a file is an answer for a search, no seed gives it, hence status 1 where --unir
    // ends with 2.
    EXPECT_EQ(oBuscar.iEstado, 1);
    EXPECT_EQ(oBuscar.sSalida, "");
    EXPECT_EQ(oBuscar.sErrores,
              "mundo-semilla: /dev/zero is longer than any output of mundo: no seed gives it\n");

    // One byte past the longest copy is too long, even when what was read of it, converted
    // back, would be short enough.
    const std::string sLargo = RutaTemporal(ksPrueba, "largo.txt");
    // The second text is built by a lambda called on the spot. It is 50000 times "ab\r\n", 200000
    // bytes, and each group of 4 bytes shrinks to 3 once CR LF becomes LF. The length must
    // therefore be judged on the bytes read, before they are converted.
    for (const std::string& sTexto : {std::string(LongitudMaximaCopia() + 1, 'x'), [] {
                                          std::string sCrLf;
                                          while (sCrLf.size() < 200000) {
                                              sCrLf += "ab\r\n";
                                          }
                                          return sCrLf;
                                      }()}) {
        SCOPED_TRACE(sTexto.substr(0, 4));
        EscribirFichero(sLargo, sTexto);
        const SCorrida oCorrida =
            CorrerMundoSemilla("--buscar '" + sLargo + "' --desde 0 --hasta 9");
        EXPECT_EQ(oCorrida.iEstado, 1);
        EXPECT_EQ(oCorrida.sErrores, "mundo-semilla: " + sLargo +
                                         " is longer than any output of mundo: no seed gives it\n");
    }
}

// What is read of a file: --buscar asks for no byte past one more than the longest copy,
// --unir for 64 KiB at a time and stops at the first fault. The rest of a pipe is left
// for the next reader.
TEST(Ficheros, LoQueSeLeeDeUnFichero) {
    struct SCaso {
        const char* sOrden;
        size_t iLeidos;
    };
    // Each command is run on /dev/stdin and on "-", which must read the same amount. The zeros
    // contain no newline, so --unir finds its fault in the first block and asks for no second one.
    const SCaso aCasos[] = {
        {"--buscar /dev/stdin --desde 0 --hasta 9", LongitudMaximaCopia() + 1},
        {"--unir /dev/stdin", size_t{1} << 16},
        {"--buscar - --desde 0 --hasta 9", LongitudMaximaCopia() + 1},
        {"--unir -", size_t{1} << 16},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sOrden);
        // The program and wc share one pipe, so wc counts exactly what the program left in it. For
        // --unir that is 100000 - 65536 = 34464. The 100000 bytes must stay above the longest copy
        // plus one, because the subtraction below is unsigned.
        const SCorrida oCorrida = CorrerPrograma(
            "/bin/sh", "-c \"head -c 100000 /dev/zero | { '" + std::string(MUNDO_SEMILLA) + "' " +
                           oCaso.sOrden + " 2>/dev/null; wc -c; }\"");
        EXPECT_EQ(oCorrida.sSalida, std::to_string(100000 - oCaso.iLeidos) + "\n");
    }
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
    // mundo writes "ó" as the single Latin-1 byte F3. iconv turns it into the two bytes of UTF-8,
    // while the sed of the third case puts the three bytes of U+FFFD there, which no longer tell
    // which character was lost. The last case joins two conversions and a cut, and its message has
    // to name both conversions. The doubled backslashes leave one for sed to interpret.
    const SCaso aCasos[] = {
        {"raw", "cat", nullptr, false},
        {"iconv to UTF-8", "iconv -f latin1 -t utf-8", "UTF-8", false},
        {"a UTF-8 terminal", "sed 's/\\xF3/\\xEF\\xBF\\xBD/g'", "U+FFFD replacement characters",
         false},
        {"CR LF", "sed 's/$/\\r/'", "CR LF line ends", false},
        {"UTF-8, CR LF, cut short", "iconv -f latin1 -t utf-8 | sed 's/$/\\r/' | head -c 3001",
         "CR LF line ends, UTF-8", true},
    };
    const std::string sCruda = RutaTemporal(ksPrueba, "cruda.txt");
    EscribirFichero(sCruda, sSalida);
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        const std::string sCopia = RutaTemporal(ksPrueba, "copia.txt");
        // Stops the test if the copy could not be made, so that a failing tool is not taken for a
        // failing search.
        ASSERT_EQ(CorrerPrograma("/bin/sh", "-c \"(" + std::string(oCaso.sOrden) + ") < '" +
                                                sCruda + "' > '" + sCopia + "'\"")
                      .iEstado,
                  0);
        const SCorrida oCorrida = CorrerMundoSemilla("--buscar '" + sCopia + "'" + sRango);
        EXPECT_EQ(oCorrida.iEstado, 0);
        EXPECT_EQ(oCorrida.sSalida, std::to_string(iSemilla) + "\n");
        // Follows the order in which the program speaks: first the conversion, then the cut. For
        // the raw copy neither part is added, so standard error must be empty.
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

// A copy cut inside a converted "ó" is the beginning of the outputs with an "ó" there; a
// file that ends in the start of a converted character anywhere else is no copy.
TEST(Ficheros, UnCaracterPartidoSoloDondeHayUnaO) {
    const std::string sSalida = SalidaDeSemilla(0);
    // Position of the first "ó" as mundo writes it. The cases that cut at iO leave that byte out
    // and put the start of its converted form in its place.
    const size_t iO = sSalida.find('\xF3');
    ASSERT_NE(iO, std::string::npos);
    struct SCaso {
        const char* sNombre;
        std::string sCopia;
        int iEstado;
    };
    // C3 begins the UTF-8 form of "ó" and EF BF begins U+FFFD. At iO they can stand for the
    // missing letter, so seed 0 is found; after 30 bytes, or just behind a complete "ó", the
    // output has another character there and the same bytes must match no seed.
    const SCaso aCasos[] = {
        {"UTF-8 cut inside the o", sSalida.substr(0, iO) + "\xC3", 0},
        {"U+FFFD cut inside it", sSalida.substr(0, iO) + "\xEF\xBF", 0},
        {"a UTF-8 start after 30 bytes", sSalida.substr(0, 30) + "\xC3", 1},
        {"a U+FFFD start after 30 bytes", sSalida.substr(0, 30) + "\xEF\xBF", 1},
        {"a U+FFFD start after the o", sSalida.substr(0, iO + 1) + "\xEF", 1},
    };
    const std::string sCopia = RutaTemporal(ksPrueba, "partida.txt");
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        EscribirFichero(sCopia, oCaso.sCopia);
        const SCorrida oCorrida =
            CorrerMundoSemilla("--buscar '" + sCopia + "' --desde 0 --hasta 20");
        EXPECT_EQ(oCorrida.iEstado, oCaso.iEstado) << oCorrida.sErrores;
        EXPECT_EQ(oCorrida.sSalida, oCaso.iEstado == 0 ? "0\n" : "");
        EXPECT_TRUE(Contiene(oCorrida.sErrores,
                             oCaso.iEstado == 0 ? "is cut short" : "no seed from 0 to 20"))
            << oCorrida.sErrores;
    }
}

TEST(Ficheros, LoQueNoSeEncuentraDiceComoBuscarMas) {
    const std::string sSalida = SalidaDeSemilla(123456);
    const std::string sCopia = RutaTemporal(ksPrueba, "sin_fecha.txt");
    EscribirFichero(sCopia, sSalida);
    struct utimbuf oTiempos {};
    // Without a range the search covers the 604800 seconds, seven days, up to the file's
    // modification time: 2000000000 - 604800 = 1999395200, the start expected below. Seed 123456
    // lies far outside, so the search fails and has to say how to look further.
    oTiempos.actime = oTiempos.modtime = 2000000000;  // long after the run
    ASSERT_EQ(utime(sCopia.c_str(), &oTiempos), 0);
    const SCorrida oPorDefecto = CorrerMundoSemilla("--buscar '" + sCopia + "'");
    EXPECT_EQ(oPorDefecto.iEstado, 1);
    EXPECT_EQ(FinesDeLinea(oPorDefecto.sErrores), 1u);
    EXPECT_TRUE(Contiene(oPorDefecto.sErrores, "no seed from 1999395200 to 2000000000"));
    EXPECT_TRUE(Contiene(oPorDefecto.sErrores, "the week before the file was last changed"));
    EXPECT_TRUE(Contiene(oPorDefecto.sErrores, "--desde 0 --hasta 4294967295"));

    // A range given is searched as given: nothing to add.
    const SCorrida oRango = CorrerMundoSemilla("--buscar '" + sCopia + "' --desde 0 --hasta 99");
    EXPECT_EQ(oRango.iEstado, 1);
    EXPECT_EQ(oRango.sErrores,
              "mundo-semilla: no seed from 0 to 99 gives the output in " + sCopia + "\n");
}

TEST(Ficheros, UnInicioComunDiceCuantasSemillasEmpieza) {
    const std::string sInicio = RutaTemporal(ksPrueba, "inicio.txt");
    // The line begins the output of each of the seeds 10 to 109, so all hundred are listed in
    // ascending order, while standard error gives a single line with their number.
    EscribirFichero(sInicio, "Este es el ambiente [0]\n");
    const SCorrida oCorrida =
        CorrerMundoSemilla("--buscar '" + sInicio + "' --desde 10 --hasta 109");
    EXPECT_EQ(oCorrida.iEstado, 0);
    EXPECT_EQ(FinesDeLinea(oCorrida.sSalida), 100u);
    EXPECT_EQ(oCorrida.sSalida.substr(0, 6), "10\n11\n");
    EXPECT_EQ(oCorrida.sErrores, "mundo-semilla: " + sInicio +
                                     " is cut short: it is the beginning of the output of 100 "
                                     "seeds\n");

    // Up to three are named one by one.
    const SCorrida oPocas = CorrerMundoSemilla("--buscar '" + sInicio + "' --desde 10 --hasta 12");
    EXPECT_EQ(oPocas.sSalida, "10\n11\n12\n");
    EXPECT_EQ(FinesDeLinea(oPocas.sErrores), 3u);
    EXPECT_TRUE(Contiene(oPocas.sErrores, "output of seed 12\n"));
}

TEST(Ficheros, MundoSinDondeEscribirTerminaConEstadoDos) {
    struct SCaso {
        const char* sAntes;  // what runs the program
        const char* sRedireccion;
        const char* sMensaje;
    };
    // Unbuffered, every write fails as it is made and the last flush has nothing left to
    // fail on: the error is still seen. (stdbuf preloads a library, which AddressSanitizer
    // would otherwise refuse to follow.)
    const char* sSinBufer =
        "ASAN_OPTIONS=\\${ASAN_OPTIONS:+\\$ASAN_OPTIONS:}verify_asan_link_order=0 stdbuf -o0";
    // The escaped dollar signs of sSinBufer pass through the outer shell and are expanded by the
    // inner one. Its ":+" form keeps the options already set and adds a colon only when there are
    // some: "a=1" becomes "a=1:verify_asan_link_order=0". Of the cases, /dev/full fails each write
    // for lack of space and ">&-" starts the program with standard output closed. In the third,
    // the final flush has no error of its own to report, so the message gives no system reason.
    const SCaso aCasos[] = {
        {"", "> /dev/full", "mundo: cannot write the report: No space left on device\n"},
        {"", ">&-", "mundo: cannot write the report: Bad file descriptor\n"},
        {sSinBufer, "> /dev/full", "mundo: cannot write the report: a write failed\n"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::string(oCaso.sAntes) + " " + oCaso.sRedireccion);
        const SCorrida oCorrida =
            CorrerPrograma("/bin/sh",
                           std::string("-c \"") + oCaso.sAntes + " '" + MUNDO_PROGRAMA + "' " +
                               oCaso.sRedireccion + "\"",
                           RutaTemporal(ksPrueba, "errores_mundo"));
        EXPECT_EQ(oCorrida.iEstado, 2);
        EXPECT_EQ(oCorrida.sErrores, oCaso.sMensaje);
    }
    // A run that could write says nothing on standard error and ends with status 1.
    const SCorrida oNormal =
        CorrerPrograma(MUNDO_PROGRAMA, "> /dev/null", RutaTemporal(ksPrueba, "errores_mundo"));
    EXPECT_EQ(oNormal.iEstado, 1);
    EXPECT_EQ(oNormal.sErrores, "");
}

}  // namespace
