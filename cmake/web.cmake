# The browser build (emcmake cmake; tools/web drives it, docs/WEB.md): the game as a
# WebAssembly module, on the web backend of the platform layer.

# clang's warnings beyond GCC's that the shared code trips without fault: typeid of the
# entity's fields (evaluated on purpose) and named constants kept beside their rule though no
# line reads them.
target_compile_options(orbivane_core PRIVATE -Wno-potentially-evaluated-expression -Wno-unused-const-variable)

# The headless game under node, reading and writing the host's files: the same flags and
# outputs as the native `orbivane --headless`, so a replay's hashes can be compared between
# the browser's numbers and the desktop's without a browser.
add_executable(orbivane_node src/main.cpp)
target_link_libraries(orbivane_node PRIVATE orbivane_core)
target_link_options(orbivane_node PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
