/*
 * Checks, byte for byte, what CAvance writes to its stream when it shows a count, is cleared
 * through LimpiarActivo, is destroyed, or is hidden.
 */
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

}  // namespace
