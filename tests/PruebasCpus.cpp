#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "common/Plataforma.h"

namespace {

TEST(Cpus, LaCuotaEnCpusEnterasRedondeaHaciaArriba) {
    struct SCaso {
        int64_t iCuota, iPeriodo;
        uint32_t iCpus;
    };
    const SCaso aCasos[] = {
        {100000, 100000, 1}, {150000, 100000, 2}, {50000, 100000, 1}, {400000, 100000, 4},
        {-1, 100000, 0},     {0, 100000, 0},      {100000, 0, 0},     {1, 1000000, 1},
    };
    for (const SCaso& oCaso : aCasos) {
        EXPECT_EQ(CpusDeCuota(oCaso.iCuota, oCaso.iPeriodo), oCaso.iCpus)
            << oCaso.iCuota << " per " << oCaso.iPeriodo;
    }
}

// A thread held to some of the CPUs may use that many at most, whatever the host has.
TEST(Cpus, LasDeLaMascaraDelHiloNoLasDeLaMaquina) {
    cpu_set_t oTodas;
    ASSERT_EQ(sched_getaffinity(0, sizeof oTodas, &oTodas), 0);
    const auto iTodas = static_cast<uint32_t>(CPU_COUNT(&oTodas));
    EXPECT_GE(CpusUsables(), 1u);
    EXPECT_LE(CpusUsables(), iTodas);
    for (uint32_t iQueridas : {1u, 2u}) {
        if (iQueridas > iTodas) {
            continue;
        }
        uint32_t iVistas = 0;
        std::thread oHilo([&] {
            cpu_set_t oAlgunas;
            CPU_ZERO(&oAlgunas);
            uint32_t iPuestas = 0;
            for (size_t iCpu = 0; iPuestas < iQueridas; ++iCpu) {
                if (CPU_ISSET(iCpu, &oTodas)) {
                    CPU_SET(iCpu, &oAlgunas);
                    ++iPuestas;
                }
            }
            if (sched_setaffinity(0, sizeof oAlgunas, &oAlgunas) == 0) {
                iVistas = CpusUsables();
            }
        });
        oHilo.join();
        EXPECT_GE(iVistas, 1u);
        EXPECT_LE(iVistas, iQueridas);
        if (iQueridas == 1) {
            EXPECT_EQ(iVistas, 1u);
        }
    }
}

}  // namespace
