/*
 * Holds the search for a seed's output to two things: undoing the conversions a saved copy has
 * gone through, and comparing the result with a real output. The copies are made here from
 * SalidaDeSemilla by the conversion helpers, so the text to recover is known exactly. The longest
 * of those copies also checks the length bounds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "semilla/Buscar.h"
#include "semilla/Corrida.h"

namespace {

// Builds a new string, so the text put in is not scanned again: '\n' can become "\r\n" without its
// own '\n' being replaced in turn.
std::string Cambiar(const std::string& sTexto, char cQue, const std::string& sPor) {
    std::string sNuevo;
    for (const char c : sTexto) {
        sNuevo += c == cQue ? sPor : std::string(1, c);
    }
    return sNuevo;
}

// What a UTF-8 terminal, iconv or a Windows editor makes of mundo's bytes.
std::string ComoUtf8(const std::string& s) {
    return Cambiar(s, '\xF3', "\xC3\xB3");
}
std::string ConReemplazo(const std::string& s) {
    return Cambiar(s, '\xF3', "\xEF\xBF\xBD");
}
std::string ConCrLf(const std::string& s) {
    return Cambiar(s, '\n', "\r\n");
}

TEST(Buscar, NingunaSalidaPasaDeLaLongitudMaxima) {
    for (uint32_t iSemilla = 0; iSemilla < 300; ++iSemilla) {
        // The factor spreads the 300 seeds from 0 to 2367781, well within 32 bits.
        const std::string sSalida = SalidaDeSemilla(iSemilla * 7919u);
        ASSERT_LE(sSalida.size(), LongitudMaximaSalida()) << iSemilla;
        // U+FFFD takes three bytes for one and CR LF two for one, so together they give the
        // longest copy; UTF-8 takes only two for the same byte.
        ASSERT_LE(ConCrLf(ConReemplazo(sSalida)).size(), LongitudMaximaCopia()) << iSemilla;
    }
}

TEST(Buscar, DeshaceLasConversionesDeUnaCopia) {
    const std::string sSalida = SalidaDeSemilla(1766361600u);
    const size_t iO = sSalida.find('\xF3');
    // Without an \xF3, substr would take the whole output and the cases cut inside the o would no
    // longer end where one stands.
    ASSERT_NE(iO, std::string::npos);
    const std::string sAntesDeO = sSalida.substr(0, iO);
    const size_t iLinea = sSalida.find('\n');
    struct SCaso {
        const char* sNombre;
        std::string sCopia;
        std::string sEsperado;
        const char* sConversion;
    };
    // Each row gives the copy, the text to recover and the conversions to be named, with line ends
    // first; an empty name means that the copy comes back unchanged.
    const SCaso aCasos[] = {
        {"raw", sSalida, sSalida, ""},
        {"raw, cut before the first o", sAntesDeO, sAntesDeO, ""},
        {"UTF-8", ComoUtf8(sSalida), sSalida, "UTF-8"},
        {"U+FFFD", ConReemplazo(sSalida), sSalida, "U+FFFD replacement characters"},
        {"CR LF", ConCrLf(sSalida), sSalida, "CR LF line ends"},
        {"U+FFFD and CR LF", ConCrLf(ConReemplazo(sSalida)), sSalida,
         "CR LF line ends, U+FFFD replacement characters"},
        {"UTF-8 and CR LF", ConCrLf(ComoUtf8(sSalida)), sSalida, "CR LF line ends, UTF-8"},
        // Cut inside the o: the o it began, which only an output with an o there has.
        {"UTF-8 cut inside the o", ComoUtf8(sAntesDeO) + "\xC3", sAntesDeO + "\xF3", "UTF-8"},
        {"U+FFFD cut inside it", sAntesDeO + "\xEF\xBF", sAntesDeO + "\xF3",
         "U+FFFD replacement characters"},
        {"U+FFFD cut after its first byte", sAntesDeO + "\xEF", sAntesDeO + "\xF3",
         "U+FFFD replacement characters"},
        {"a UTF-8 start where no o stands", sSalida.substr(0, 30) + "\xC3",
         sSalida.substr(0, 30) + "\xF3", "UTF-8"},
        {"CR LF cut between CR and LF", ConCrLf(sSalida.substr(0, iLinea)) + "\r",
         sSalida.substr(0, iLinea), "CR LF line ends"},
        {"CR LF cut after a line", ConCrLf(sSalida.substr(0, iLinea + 1)),
         sSalida.substr(0, iLinea + 1), "CR LF line ends"},
        // Not a consistent conversion: left as it is.
        {"CR LF and a bare LF", ConCrLf(sAntesDeO) + "\n", ConCrLf(sAntesDeO) + "\n", ""},
        {"a stray CR", "ab\rc\r\n", "ab\rc\r\n", ""},
        {"mundo's own byte and UTF-8", "\xF3\xC3\xB3", "\xF3\xC3\xB3", ""},
        {"mundo's own byte, CR LF", "\xF3\xC3\xB3\r\n", "\xF3\xC3\xB3\n", "CR LF line ends"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        const SGuardado oGuardado = DeshacerConversion(oCaso.sCopia);
        // Whole outputs differ by a byte here and there: their sizes show it shortly.
        EXPECT_TRUE(oGuardado.sTexto == oCaso.sEsperado)
            << oGuardado.sTexto.size() << " bytes, not " << oCaso.sEsperado.size();
        EXPECT_EQ(oGuardado.sConversion, oCaso.sConversion);
    }
}

// The result is 1 for equal texts, 0 when the second is a shorter beginning of the first, and -1
// when it differs or runs past the end. Length alone does not decide: 100 right bytes and a wrong
// one give -1, though the text is still shorter than the output.
TEST(Buscar, CompararSalida) {
    const std::string sSalida = SalidaDeSemilla(0);
    EXPECT_EQ(CompararSalida(sSalida, sSalida), 1);
    EXPECT_EQ(CompararSalida(sSalida, sSalida.substr(0, 1)), 0);
    EXPECT_EQ(CompararSalida(sSalida, sSalida.substr(0, sSalida.size() - 1)), 0);
    EXPECT_EQ(CompararSalida(sSalida, sSalida + "\n"), -1);
    EXPECT_EQ(CompararSalida(sSalida, "X" + sSalida.substr(1)), -1);
    // This holds only while the output of seed 0 has no X at index 100; with one there, the text
    // would be a true beginning and give 0.
    EXPECT_EQ(CompararSalida(sSalida, sSalida.substr(0, 100) + "X"), -1);
}

}  // namespace
