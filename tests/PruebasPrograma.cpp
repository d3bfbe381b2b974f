#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

struct SCorrida {
    std::string sSalida;
    int iEstado = -1;
};

// Runs the built program as a user does, through the shell, and collects its output and
// exit status.
SCorrida Correr(const std::string& sArgumentos) {
    SCorrida oCorrida;
    const std::string sOrden = std::string("'") + MUNDO_PROGRAMA + "' " + sArgumentos;
    FILE* pTubo = popen(sOrden.c_str(), "r");
    if (pTubo == nullptr) {
        return oCorrida;
    }
    char sBloque[4096];
    for (size_t n; (n = fread(sBloque, 1, sizeof sBloque, pTubo)) > 0;) {
        oCorrida.sSalida.append(sBloque, n);
    }
    const int iEstado = pclose(pTubo);
    oCorrida.iEstado = WIFEXITED(iEstado) ? WEXITSTATUS(iEstado) : -1;
    return oCorrida;
}

size_t Contar(const std::string& sTexto, const std::regex& oPatron) {
    return static_cast<size_t>(std::distance(
        std::sregex_iterator(sTexto.begin(), sTexto.end(), oPatron), std::sregex_iterator()));
}

void ComprobarCorridaEntera(const SCorrida& oCorrida) {
    EXPECT_EQ(oCorrida.iEstado, 1);
    const std::string& s = oCorrida.sSalida;
    const std::regex oZona(
        "Este es el ambiente \\[[0-9]\\]\nm_iXini=\\[[0-9]+\\] m_iYini=\\[[0-9]+\\]\n"
        "m_iXfin=\\[[0-9]+\\] m_iYfin=\\[[0-9]+\\]\nExpresi\xF3n \\[[-+*/()xy1-9]+\\]\n\n");
    const std::regex oMaterial(
        "Material \\[[0-9]+\\] m_iPosX=\\[[0-9]+\\] m_iPosY=\\[[0-9]+\\] "
        "Comportamiento \\[[-+*/()x1-9]+\\]\n");
    const std::regex oSobreviven("\nSobreviven: ([0-9],)*");
    EXPECT_EQ(Contar(s, oZona), 10u);
    EXPECT_EQ(Contar(s, oMaterial), 100u);
    const size_t iLineas = Contar(s, oSobreviven);
    EXPECT_GE(iLineas, 2u);
    EXPECT_LE(iLineas, 52u);
    EXPECT_EQ(s.find("\nSobreviven: 0,1,2,3,4,5,6,7,8,9,\n"), s.find("\nSobreviven: "));
    ASSERT_GE(s.size(), 14u);
    EXPECT_EQ(s.substr(s.size() - 14), "\nSobreviven: \n");
}

TEST(Programa, UnaCorridaEnteraTerminaConEstadoUno) {
    ComprobarCorridaEntera(Correr(""));
}

TEST(Programa, NoLeeArgumentosNiEntrada) {
    ComprobarCorridaEntera(Correr("--help 12345 < /dev/null"));
}

}  // namespace
