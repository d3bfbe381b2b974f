#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "semilla/Avance.h"

namespace {

// Reading on to EOF leaves the position at the end, so the next write appends; C also lets a write
// follow a read directly only when that read met the end of the file.
std::string Contenido(std::FILE* pFichero) {
    std::rewind(pFichero);
    std::string sTexto;
    for (int c; (c = std::fgetc(pFichero)) != EOF;) {
        sTexto += static_cast<char>(c);
    }
    return sTexto;
}

TEST(Avance, LaLineaSeBorraAntesDeUnMensajeYAlTerminar) {
    std::FILE* pFichero = std::tmpfile();
    ASSERT_NE(pFichero, nullptr);
    const std::string sLinea = "\r5 / 10 seeds (50.0 %)";
    // Both returns are needed: for this line, 21 blanks between them cover its 21 visible
    // characters and leave the cursor at the start.
    const std::string sBorrado = "\r" + std::string(sLinea.size() - 1, ' ') + "\r";
    {
        CAvance oAvance(10, pFichero, true);
        oAvance(5);
        CAvance::LimpiarActivo();  // what every message does first
        EXPECT_EQ(Contenido(pFichero), sLinea + sBorrado);
        CAvance::LimpiarActivo();  // nothing is shown: nothing to clear
        oAvance(5);
    }
    // The second erasure comes from the destructor, as the block ended with the line still shown.
    EXPECT_EQ(Contenido(pFichero), sLinea + sBorrado + sLinea + sBorrado);
    CAvance::LimpiarActivo();  // none is alive
    EXPECT_EQ(Contenido(pFichero), sLinea + sBorrado + sLinea + sBorrado);

    // Hidden, it writes nothing at all.
    {
        CAvance oOculto(10, pFichero, false);
        oOculto(3);
    }
    EXPECT_EQ(Contenido(pFichero), sLinea + sBorrado + sLinea + sBorrado);
    std::fclose(pFichero);
}

double g_fAhora = 0;  // the seconds of the test's clock
double AhoraDePrueba() {
    return g_fAhora;
}

// Away from a terminal, a whole line every few seconds, for a log: the seeds done, the
// rate since the start and the time left at that rate; nothing in between, nothing when
// no interval is set, nothing left to clear at the end.
TEST(Avance, EnUnRegistroUnaLineaCadaTantosSegundosConRitmoYTiempoRestante) {
    std::FILE* pFichero = std::tmpfile();
    ASSERT_NE(pFichero, nullptr);
    g_fAhora = 1000;
    {
        CAvance oAvance(100000, pFichero, SVistaAvance{false, 10, AhoraDePrueba});
        g_fAhora = 1005;
        oAvance(1000);  // five seconds: too soon
        g_fAhora = 1010;
        oAvance(2000);
        g_fAhora = 1015;
        oAvance(3000);  // five seconds after the last line
        g_fAhora = 1020;
        oAvance(4000);
        g_fAhora = 1400;
        oAvance(80000);
        CAvance::LimpiarActivo();
    }
    const std::string sLineas =
        "2000 / 100000 seeds (2.0 %), 200 seeds/s, 8 min 10 s left\n"
        "4000 / 100000 seeds (4.0 %), 200 seeds/s, 8 min 00 s left\n"
        "80000 / 100000 seeds (80.0 %), 200 seeds/s, 1 min 40 s left\n";
    EXPECT_EQ(Contenido(pFichero), sLineas);
    {
        CAvance oCallado(100000, pFichero, SVistaAvance{false, 0, AhoraDePrueba});
        g_fAhora = 99999;
        oCallado(5000);
    }
    EXPECT_EQ(Contenido(pFichero), sLineas);

    std::FILE* pLargo = std::tmpfile();
    ASSERT_NE(pLargo, nullptr);
    g_fAhora = 0;
    {
        CAvance oAvance(4000000000, pLargo, SVistaAvance{false, 60, AhoraDePrueba});
        g_fAhora = 60;
        oAvance(0);
        g_fAhora = 120;
        oAvance(120000);
    }
    EXPECT_EQ(Contenido(pLargo),
              "0 / 4000000000 seeds (0.0 %), 0 seeds/s, time left not known yet\n"
              "120000 / 4000000000 seeds (0.0 %), 1000 seeds/s, 1111 h 04 min left\n");
    std::fclose(pLargo);
    std::fclose(pFichero);
}

}  // namespace
