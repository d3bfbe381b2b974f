#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "semilla/Donde.h"

// What a command line of mundo-semilla asks for.
enum class EModo {
    Repetir,  // print the output of one seed
    Buscar,   // find the seeds of a saved output
    Resumen,  // survey the worlds of a range of seeds
    Unir,     // merge surveys of separate ranges
    Ayuda,
    Version,
};

struct SOrden {
    EModo eModo = EModo::Ayuda;
    uint32_t iSemilla = 0;
    std::string sFichero;                 // --buscar
    std::vector<std::string> aFicheros;   // --unir
    bool bDesde = false, bHasta = false;  // given on the command line
    uint32_t iDesde = 0, iHasta = 0;
    uint32_t iHilos = 0;  // 0: one per core
    bool bTabla = false;
    bool bParejas = false;              // --parejas: each world also counted for its seed + 2^31
    bool bPosiciones = false;           // --posiciones: DESDE and HASTA are positions of the cycle
    bool bJson = false, bHtml = false;  // a seed's world as JSON, a world or a survey as a page
    bool bDonde = false;                // --donde: the table lines of the worlds that meet oDonde
    SCondicion oDonde;
};

// Reads a seed: decimal digits only, 0 to 4294967295.
bool LeerSemilla(const std::string& sTexto, uint32_t& iSemilla);

// Reads the command line (without the program name) into oOrden; on a mistake returns
// false with a one-line description of it in sError. Options may stand before or after
// the operands, and take their value as "--opcion valor" or "--opcion=valor"; the first
// operand of --buscar, --resumen and --unir may come as "--buscar=FICHERO" too. It parses
// with the C library's getopt_long, whose state is global: call it from one thread.
bool LeerOrden(const std::vector<std::string>& aArgumentos, SOrden& oOrden, std::string& sError);

// sTexto on one line, for a message: control characters and the backslash escaped as in
// C ("\n", "\t", "\\", "\x1b"), the C1 controls too, U+0080 to U+009F, whether as their
// UTF-8 form ("\xc2\x9b") or as bytes of their own ("\x9b"); every other byte as it is.
std::string EnUnaLinea(const std::string& sTexto);

// The text of --help, up to the lines on where to report bugs, which the program adds.
const char* TextoAyuda();

// The text of --version for the version sVersion, in the usual form: "mundo-semilla (mundo)
// VERSION", then the copyright, the licence and the warranty, a line each.
std::string TextoVersion(const char* sVersion);
