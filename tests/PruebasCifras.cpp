// The floats' text, the same in every build: CifrasMasCortas against the standard
// library's shortest std::to_chars, where the standard library has it.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "semilla/Cifras.h"

namespace {

float DeBits(uint32_t iBits) {
    float f;
    std::memcpy(&f, &iBits, sizeof f);
    return f;
}

std::string PorLaBiblioteca(float f) {
    char sTexto[64];
    const std::to_chars_result oFin = std::to_chars(sTexto, sTexto + sizeof sTexto, f);
    return std::string(sTexto, oFin.ptr);
}

// The bit patterns where a writer goes wrong first: every power of two (whose lower
// neighbour is nearer than its upper one) and the floats beside it, both signs, the
// subnormals' ends, the whole numbers past 2^24 (written exactly, not in their shortest
// digits), and the floats where plain and scientific notation trade places.
std::vector<uint32_t> BitsDificiles() {
    std::vector<uint32_t> aBits;
    for (uint32_t iExponente = 0; iExponente < 256; ++iExponente) {
        for (uint32_t iSigno : {0u, 0x80000000u}) {
            const uint32_t iPotencia = iSigno | (iExponente << 23);
            for (uint32_t iCerca = 0; iCerca < 3; ++iCerca) {
                aBits.push_back(iPotencia + iCerca);
                aBits.push_back(iPotencia - iCerca);
            }
        }
    }
    for (uint32_t i = 1; i < 4096; ++i) {
        aBits.push_back(i);                // the least subnormals
        aBits.push_back(0x00800000u - i);  // the greatest
    }
    for (float fDecimal = 1e-10f; fDecimal < 1e30f; fDecimal *= 10.0f) {
        uint32_t iBits;
        std::memcpy(&iBits, &fDecimal, sizeof iBits);
        for (uint32_t iCerca = 0; iCerca < 64; ++iCerca) {
            aBits.push_back(iBits + iCerca);
            aBits.push_back(iBits - iCerca);
        }
    }
    return aBits;
}

TEST(Cifras, IgualesALaBibliotecaEnLosCasosDificiles) {
    for (uint32_t iBits : BitsDificiles()) {
        const float f = DeBits(iBits);
        if (std::isnan(f)) {
            continue;  // below, on its own: the library's sign of a NaN varies
        }
        ASSERT_EQ(CifrasMasCortas(f), PorLaBiblioteca(f)) << std::hex << iBits;
    }
}

// One pattern in every 4093 (a prime, so every exponent and every low mantissa bit is
// reached): about a million floats.
TEST(Cifras, IgualesALaBibliotecaEnUnMillonDeFloats) {
    for (uint64_t iBits = 0; iBits <= UINT32_MAX; iBits += 4093) {
        const float f = DeBits(static_cast<uint32_t>(iBits));
        if (std::isnan(f)) {
            continue;
        }
        ASSERT_EQ(CifrasMasCortas(f), PorLaBiblioteca(f)) << std::hex << iBits;
    }
}

TEST(Cifras, CasosConocidos) {
    const struct {
        float f;
        const char* sTexto;
    } aCasos[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {1e10f, "1e+10"},
        {1.5e-7f, "1.5e-07"},
        {0.0001f, "1e-04"},  // shorter than 0.0001
        {0.001f, "0.001"},   // as long as 1e-03: plain
        {123456792.0f, "123456792"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
    };
    for (const auto& oCaso : aCasos) {
        EXPECT_EQ(CifrasMasCortas(oCaso.f), oCaso.sTexto) << oCaso.sTexto;
    }
}

}  // namespace
