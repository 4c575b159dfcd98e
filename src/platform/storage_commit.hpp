#pragma once
// Where saved files live in memory and are kept elsewhere (the browser build: IndexedDB behind
// emscripten's file system), a write is done only once it has reached that store. Desktop files
// are durable once synced and renamed, so there this is always true at once.
namespace orb {

// Carries every saved-data change made so far to the lasting store and waits for it; false
// when the store refused it (full, or storage denied to the page).
bool commitSavedFiles();

}  // namespace orb
