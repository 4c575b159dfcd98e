# The browser build (emcmake cmake; tools/web drives it, docs/WEB.md): the game as a
# WebAssembly module, on the web backend of the platform layer.

# clang's warnings beyond GCC's that the shared code trips without fault: typeid of the
# entity's fields (evaluated on purpose) and named constants kept beside their rule though no
# line reads them.
target_compile_options(orbivane_core PUBLIC -Wno-potentially-evaluated-expression -Wno-unused-const-variable -flto)
# The four-pixel blending and the walls' shading are written with SSE2 intrinsics, which emscripten
# carries onto WebAssembly SIMD lane for lane (the same sums, so the same pixels). The compiler's own
# vectorizing stays off: its vector code changed pixels against the native picture.
target_compile_options(orbivane_core PUBLIC -msimd128 -msse2 -fno-vectorize -fno-slp-vectorize)

# The headless game under node, reading and writing the host's files: the same flags and
# outputs as the native `orbivane --headless`, so a replay's hashes can be compared between
# the browser's numbers and the desktop's without a browser.
add_executable(orbivane_node src/main.cpp)
target_link_libraries(orbivane_node PRIVATE orbivane_core)
target_link_options(orbivane_node PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
target_link_options(orbivane_node PRIVATE --js-library ${CMAKE_SOURCE_DIR}/web/node_library.js)

# The page: index.html (web/shell.html), orbivane.js, orbivane.wasm and orbivane.data (the room
# files, packed at the path the game looks for them, its build's data folder). Saves wait for IndexedDB through the one function ASYNCIFY may pause in.
set(WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/page.js
                   ${CMAKE_SOURCE_DIR}/web/page_library.js)
add_executable(orbivane src/web_main.cpp src/platform/web_backend.cpp)
target_link_libraries(orbivane PRIVATE orbivane_core)
set_target_properties(orbivane PROPERTIES SUFFIX ".html" LINK_DEPENDS "${WEB_PAGE_FILES};${SHIPPED_ROOMS}")
target_link_options(orbivane PRIVATE
  -O3
  -flto
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['orbivane_flush_storage']"
  -sASYNCIFY_STACK_SIZE=1048576
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  -lidbfs.js
  --js-library ${CMAKE_SOURCE_DIR}/web/page_library.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --preload-file ${CMAKE_SOURCE_DIR}/data/rooms@${CMAKE_SOURCE_DIR}/data/rooms)
