# What the cross build to WebAssembly needs of the host.

# emcc's linker runs node scripts that need Debian's node-acorn, which a node that is not
# Debian's own finds only through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# nlohmann_json's own CMake target, found on the host, would add the host's /usr/include
# to the cross build, whose compiler would then take the host's C library headers. Its
# headers are copied alone into the build tree and used from there.
find_path(
  MUNDO_JSON_CARPETA nlohmann/json.hpp
  PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(sCopiaJson ${CMAKE_BINARY_DIR}/cruzado/json)
file(COPY ${MUNDO_JSON_CARPETA}/nlohmann DESTINATION ${sCopiaJson})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${sCopiaJson})
