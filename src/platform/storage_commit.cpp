#include "platform/storage_commit.hpp"

#if defined(__EMSCRIPTEN__)
// The page's script: writes the saved-data folder to IndexedDB and resumes the game once the
// browser has said it is stored (the only import the game waits for).
extern "C" int orbivane_flush_storage(void);
#endif

namespace orb {

bool commitSavedFiles() {
#if defined(__EMSCRIPTEN__)
    return orbivane_flush_storage() != 0;
#else
    return true;
#endif
}

}  // namespace orb
