// Replays every file of the given folders through a fuzz target, once each, in name
// order: the checked-in corpus runs with the other tests in every build, libFuzzer or not.
// Exits 1 when a folder cannot be read or holds no file; a failing input aborts.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t iTamano);

namespace {

std::vector<uint8_t> Leer(const std::filesystem::path& oRuta) {
    std::ifstream oArchivo(oRuta, std::ios::binary);
    const std::vector<char> aBytes((std::istreambuf_iterator<char>(oArchivo)),
                                   std::istreambuf_iterator<char>());
    std::vector<uint8_t> aDatos(aBytes.size());
    std::transform(aBytes.begin(), aBytes.end(), aDatos.begin(),
                   [](char c) { return static_cast<uint8_t>(c); });
    return aDatos;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
        return 1;
    }
    size_t iEntradas = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code oError;
        std::vector<std::filesystem::path> aRutas;
        for (std::filesystem::directory_iterator it(argv[i], oError), fin; !oError && it != fin;
             it.increment(oError)) {
            if (it->is_regular_file()) {
                aRutas.push_back(it->path());
            }
        }
        if (oError) {
            std::fprintf(stderr, "%s: %s\n", argv[i], oError.message().c_str());
            return 1;
        }
        std::sort(aRutas.begin(), aRutas.end());
        for (const std::filesystem::path& oRuta : aRutas) {
            const std::vector<uint8_t> aDatos = Leer(oRuta);
            LLVMFuzzerTestOneInput(aDatos.data(), aDatos.size());
            ++iEntradas;
        }
    }
    std::printf("%zu inputs replayed\n", iEntradas);
    return iEntradas > 0 ? 0 : 1;
}
