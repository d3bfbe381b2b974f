#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <string>
#include <vector>

#include "semilla/Corrida.h"
#include "tests/ApoyoProgramas.h"

namespace {

// The name of this file's scratch files.
const char* const ksPrueba = "semilla";

TEST(MundoSemilla, RepiteLaSalidaDeUnaSemilla) {
    const SCorrida oCero = CorrerMundoSemilla("0");
    EXPECT_EQ(oCero.iEstado, 0);
    EXPECT_EQ(oCero.sSalida, LeerFichero(MUNDO_DATOS_PRUEBA "/semilla_0.txt"));
    for (uint32_t iSemilla : {1u, 1766361600u, 4294967295u}) {
        SCOPED_TRACE(iSemilla);
        const SCorrida oCorrida = CorrerMundoSemilla(std::to_string(iSemilla));
        EXPECT_EQ(oCorrida.iEstado, 0);
        EXPECT_EQ(oCorrida.sSalida, SalidaDeSemilla(iSemilla));
        EXPECT_EQ(oCorrida.sErrores, "");
    }
}

TEST(MundoSemilla, BuscaLaSemillaDeUnaSalidaGuardada) {
    const uint32_t iSemilla = 1766361600u + 4321;
    const std::string sSalida = SalidaDeSemilla(iSemilla);
    const std::string sRango =
        " --desde " + std::to_string(iSemilla - 3000) + " --hasta " + std::to_string(iSemilla + 50);

    const std::string sEntera = RutaTemporal(ksPrueba, "entera.txt");
    EscribirFichero(sEntera, sSalida);
    SCorrida oCorrida = CorrerMundoSemilla("--buscar '" + sEntera + "'" + sRango);
    EXPECT_EQ(oCorrida.iEstado, 0);
    EXPECT_EQ(oCorrida.sSalida, std::to_string(iSemilla) + "\n");
    EXPECT_EQ(oCorrida.sErrores, "");

    // The file as the value of --buscar, and threads for the search.
    oCorrida = CorrerMundoSemilla("--buscar='" + sEntera + "'" + sRango + " --hilos 3");
    EXPECT_EQ(oCorrida.iEstado, 0);
    EXPECT_EQ(oCorrida.sSalida, std::to_string(iSemilla) + "\n");

    // By default the week before the file's last change is searched.
    struct utimbuf oTiempos {};
    oTiempos.actime = oTiempos.modtime = iSemilla + 2;
    ASSERT_EQ(utime(sEntera.c_str(), &oTiempos), 0);
    oCorrida = CorrerMundoSemilla("--buscar '" + sEntera + "'");
    EXPECT_EQ(oCorrida.iEstado, 0);
    EXPECT_EQ(oCorrida.sSalida, std::to_string(iSemilla) + "\n");

    // A run cut short in its survivors report still names its seed, and says it is cut.
    const std::string sCortada = RutaTemporal(ksPrueba, "cortada.txt");
    EscribirFichero(sCortada, sSalida.substr(0, sSalida.size() - 100));
    oCorrida = CorrerMundoSemilla("--buscar '" + sCortada + "'" + sRango);
    EXPECT_EQ(oCorrida.iEstado, 0);
    EXPECT_EQ(oCorrida.sSalida, std::to_string(iSemilla) + "\n");
    EXPECT_NE(oCorrida.sErrores.find("cut short"), std::string::npos);

    // One changed byte: no seed of the range gives it.
    std::string sCambiada = sSalida;
    sCambiada[sCambiada.size() / 2] ^= 1;
    const std::string sAjena = RutaTemporal(ksPrueba, "ajena.txt");
    EscribirFichero(sAjena, sCambiada);
    oCorrida = CorrerMundoSemilla("--buscar '" + sAjena + "'" + sRango);
    EXPECT_EQ(oCorrida.iEstado, 1);
    EXPECT_EQ(oCorrida.sSalida, "");
    EXPECT_NE(oCorrida.sErrores.find("no seed"), std::string::npos);
}

TEST(MundoSemilla, ElResumenNoDependeDeLosHilos) {
    const SCorrida oUno = CorrerMundoSemilla("--resumen 100 1099 --hilos 1");
    const SCorrida oVarios = CorrerMundoSemilla("--resumen 100 1099 --hilos 5");
    EXPECT_EQ(oUno.iEstado, 0);
    EXPECT_EQ(oVarios.iEstado, 0);
    EXPECT_EQ(oUno.sSalida, oVarios.sSalida);
    EXPECT_EQ(oUno.sSalida.rfind("medida\tvalor\tcantidad\tprimera_semilla\n"
                                 "semillas\ttodas\t1000\t100\n",
                                 0),
              0u);

    EXPECT_EQ(CorrerMundoSemilla("--resumen=100 1099 --hilos 2").sSalida, oUno.sSalida);

    const SCorrida oTablaUno = CorrerMundoSemilla("--resumen 100 1099 --hilos 1 --tabla");
    const SCorrida oTablaVarios = CorrerMundoSemilla("--resumen 100 1099 --tabla --hilos 7");
    EXPECT_EQ(oTablaUno.sSalida, oTablaVarios.sSalida);
    EXPECT_EQ(std::count(oTablaUno.sSalida.begin(), oTablaUno.sSalida.end(), '\n'), 1001);

    // Summaries of two halves merge into the summary of the whole.
    const std::string sPrimera = RutaTemporal(ksPrueba, "primera.tsv"),
                      sSegunda = RutaTemporal(ksPrueba, "segunda.tsv");
    EscribirFichero(sPrimera, CorrerMundoSemilla("--resumen 100 599").sSalida);
    EscribirFichero(sSegunda, CorrerMundoSemilla("--resumen 600 1099").sSalida);
    const SCorrida oUnido = CorrerMundoSemilla("--unir '" + sPrimera + "' '" + sSegunda + "'");
    EXPECT_EQ(oUnido.iEstado, 0);
    EXPECT_EQ(oUnido.sSalida, oUno.sSalida);
}

TEST(MundoSemilla, LaEntradaMalaSeRechazaConEstadoDos) {
    const std::string sVacio = RutaTemporal(ksPrueba, "vacio.txt");
    EscribirFichero(sVacio, "");
    struct SCaso {
        std::string sArgumentos;
        const char* sMensaje;
    };
    const SCaso aCasos[] = {
        {"", "no seed"},
        {"-1", "not a seed"},
        {"4294967296", "not a seed"},
        {"12abc", "not a seed"},
        {"1 2", "unexpected argument"},
        {"--nada", "unknown option"},
        {"--buscar", "needs a value"},
        {"--buscar /no/such/file", "cannot read /no/such/file"},
        {"--buscar /", "cannot read /"},
        {"--buscar '" + sVacio + "'", "is empty"},
        {"--buscar x --desde 9 --hasta 3", "past its end"},
        {"--buscar x --desde", "needs a value"},
        {"--buscar x --hasta -4", "not a seed"},
        {"--buscar x --otra", "unknown option"},
        {"--resumen 5", "needs the first and the last"},
        {"--resumen 9 3", "past its end"},
        {"--resumen 1 2 --hilos 0", "not a thread count"},
        {"--resumen 1 2 --hilos x", "not a thread count"},
        {"--resumen 1 2 --tablas", "unknown option"},
        {"--unir", "needs at least one"},
        {"--unir '" + sVacio + "'", "is not a summary"},
        // An argument that holds a newline is quoted on the one line of the message.
        {"\"$(printf '4\\n2')\"", "'4\\n2' is not a seed"},
        {"--buscar \"$(printf '/no/such\\nfile')\"", "cannot read /no/such\\nfile"},
        {"--buscar --desde 0 --hasta 9", "needs a value"},
        {"--h 1", "ambiguous"},
        {"--json", "no seed"},
        {"--json --html 0", "cannot be used together"},
        {"--buscar x --json", "only for the replay of a seed"},
        // C1 controls reach the message escaped, as bytes or as UTF-8.
        {"\"$(printf '\\233[2J')\"", "'\\x9b[2J' is not a seed"},
        {"\"$(printf '\\302\\233[2J')\"", "'\\xc2\\x9b[2J' is not a seed"},
        {"--unir x --hilos 2", "option --hilos is only for --resumen and --buscar"},
        {"--buscar=x y", "unexpected argument 'y'"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sArgumentos);
        EXPECT_TRUE(EsRechazo(CorrerMundoSemilla(oCaso.sArgumentos), oCaso.sMensaje));
    }
}

TEST(MundoSemilla, UnaEscrituraFallidaDetieneLaEncuesta) {
    // A survey of a hundred million seeds takes minutes: one that stops at the first failed
    // write ends at once, well within the test's timeout.
    // So does a search, which writes each seed as it finds it: seed 0's first zone block
    // is found at once, in the first block of seeds; a file that begins every output
    // matches every seed of the range, for a pipe that takes one line and closes.
    const std::string sInicio = RutaTemporal(ksPrueba, "inicio_escritura.txt");
    EscribirFichero(sInicio, "Este es el ambiente [0]\n");
    const std::string sCero = RutaTemporal(ksPrueba, "cero_escritura.txt");
    EscribirFichero(sCero, InicioDeSemilla(0));
    const std::string sBuscar = "--buscar '" + sInicio + "' --desde 0 --hasta 100000000";
    const std::string sBuscarCero = "--buscar '" + sCero + "' --desde 0 --hasta 100000000";
    struct SCaso {
        std::string sOrden;
        const char* sMensaje;
        const char* sInicio;  // of what a pipe took
    };
    const SCaso aCasos[] = {
        {"--resumen 0 100000000 --tabla > /dev/full", "cannot write the output: No space left", ""},
        {"--resumen 0 3000 > /dev/full", "cannot write the output: No space left", ""},
        // With SIGPIPE ignored, a closed pipe is a failed write like any other.
        {"--resumen 0 100000000 --tabla --hilos 3", "cannot write the output: Broken pipe",
         "semilla\tgeneraciones\t"},
        // Every seed but one: a walk that writes each line as it finds it (the whole
        // space's lines come out only once they are all found and sorted).
        {"--resumen 0 4294967294 --donde generaciones=51 --hilos 3",
         "cannot write the output: Broken pipe", "semilla\tgeneraciones\t"},
        {sBuscarCero + " > /dev/full", "cannot write the output: No space left", ""},
        {sBuscar + " --hilos 3", "cannot write the output: Broken pipe", "0\n"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sOrden);
        const bool bTubo = oCaso.sOrden.find('>') == std::string::npos;
        const std::string sErrores = RutaTemporal(ksPrueba, "errores_escritura");
        const std::string sEstado = RutaTemporal(ksPrueba, "estado_escritura");
        std::string sOrden = "(trap '' PIPE; '" MUNDO_SEMILLA "' " + oCaso.sOrden + " 2>'" +
                             sErrores + "'; echo \\$? > '" + sEstado + "')";
        if (bTubo) {
            sOrden += " | head -n 1";
        }
        const SCorrida oCorrida = CorrerPrograma("sh", "-c \"" + sOrden + "\"");
        EXPECT_EQ(LeerFichero(sEstado), "2\n");
        EXPECT_TRUE(UnaLineaDeSemilla(LeerFichero(sErrores), oCaso.sMensaje));
        if (bTubo) {
            EXPECT_EQ(oCorrida.sSalida.rfind(oCaso.sInicio, 0), 0u);
        }
    }
}

// A walk that writes as it goes into a file that cannot grow past 2 KiB or so (as on a
// small full disk: the first writes are taken, a later one fails) ends with the error of
// that write. Any of the threads may make it, and errno is each thread's own: a message
// made from the calling thread's would most often name another error, so each walk runs a
// few times.
TEST(MundoSemilla, UnaEscrituraQueNoCabeDiceSuError) {
    const std::string sInicio = RutaTemporal(ksPrueba, "inicio_llena.txt");
    EscribirFichero(sInicio, "Este es el ambiente [0]\n");  // begins every seed's output
    const std::string sSalida = RutaTemporal(ksPrueba, "salida_llena");
    const std::string sErrores = RutaTemporal(ksPrueba, "errores_llena");
    for (const std::string& sOrden : std::vector<std::string>{
             "--resumen 0 39999 --tabla", "--resumen 0 39999 --donde generaciones\\>=9",
             "--buscar '" + sInicio + "' --desde 0 --hasta 1999"}) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(sOrden + ", run " + std::to_string(i));
            const SCorrida oCorrida =
                CorrerPrograma("sh",
                               "-c \"trap '' XFSZ; ulimit -f 4; '" MUNDO_SEMILLA "' " + sOrden +
                                   " --hilos 16 > '" + sSalida + "'\"",
                               sErrores);
            EXPECT_EQ(oCorrida.iEstado, 2);
            EXPECT_EQ(oCorrida.sErrores,
                      "mundo-semilla: cannot write the output: File too large\n");
        }
    }
}

// Whether sTexto is three groups of digits joined by dots, as 1.0.0.
bool EsNumeroDeVersion(const std::string& sTexto) {
    int iGrupos = 1;
    bool bCifraAntes = false;
    for (const char c : sTexto) {
        if (c == '.' && bCifraAntes) {
            ++iGrupos;
            bCifraAntes = false;
        } else if (c >= '0' && c <= '9') {
            bCifraAntes = true;
        } else {
            return false;
        }
    }
    return iGrupos == 3 && bCifraAntes;
}

// Whether sLinea is the usual last line of --help: "Report bugs to: " and an address (one
// word with one '@', not at either end), or "mundo home page: <" a URL without spaces ">".
bool EsLineaDeContacto(const std::string& sLinea) {
    const std::string sBugs = "Report bugs to: ";
    const std::string sPagina = "mundo home page: <";
    if (sLinea.rfind(sBugs, 0) == 0) {
        const std::string sDireccion = sLinea.substr(sBugs.size());
        const size_t iArroba = sDireccion.find('@');
        return sDireccion.find(' ') == std::string::npos && iArroba != std::string::npos &&
               iArroba > 0 && iArroba + 1 < sDireccion.size() &&
               sDireccion.find('@', iArroba + 1) == std::string::npos;
    }
    return sLinea.rfind(sPagina, 0) == 0 && sLinea.size() > sPagina.size() + 1 &&
           sLinea.back() == '>' && sLinea.find(' ', sPagina.size()) == std::string::npos;
}

TEST(MundoSemilla, AyudaYVersion) {
    const SCorrida oAyuda = CorrerMundoSemilla("--help");
    EXPECT_EQ(oAyuda.iEstado, 0);
    EXPECT_EQ(CorrerMundoSemilla("-h").sSalida, oAyuda.sSalida);
    for (const char* sQue :
         {"mundo-semilla --buscar FICHERO", "[--hilos N]", "mundo-semilla -h | --help\n",
          "from 0 to 4294967295", "from 1 to 1024", "at most 2147483647", "--buscar=FICHERO"}) {
        EXPECT_NE(oAyuda.sSalida.find(sQue), std::string::npos) << sQue;
    }
    // The usual end of --help: where to report bugs, an address.
    const std::vector<std::string> aLineas = Lineas(oAyuda.sSalida);
    ASSERT_FALSE(aLineas.empty());
    EXPECT_TRUE(EsLineaDeContacto(aLineas.back())) << aLineas.back();
    EXPECT_NE(oAyuda.sSalida.find("\nReport bugs to: "), std::string::npos);
    // --version as usual: PROGRAM (PACKAGE) VERSION, then copyright, licence, warranty.
    const SCorrida oVersion = CorrerMundoSemilla("--version");
    EXPECT_EQ(oVersion.iEstado, 0);
    const std::string sPrimera = oVersion.sSalida.substr(0, oVersion.sSalida.find('\n'));
    const std::string sPrograma = "mundo-semilla (mundo) ";
    EXPECT_TRUE(sPrimera.rfind(sPrograma, 0) == 0 &&
                EsNumeroDeVersion(sPrimera.substr(sPrograma.size())))
        << sPrimera;
    const std::string sResto = oVersion.sSalida.substr(oVersion.sSalida.find('\n') + 1);
    EXPECT_EQ(sResto,
              "Copyright (C) 2026 the mundo developers\n"
              "License MIT: <https://opensource.org/licenses/MIT>\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace
