#pragma once
// Names of the settings and progress files in the saved-data folder.
namespace orb {
constexpr const char* kOptionsFile = "config.cfg";
constexpr const char* kKeysFile = "keyConfig.cfg";
constexpr const char* kProgressFile = "runs.runs";
constexpr const char* kQuicksaveFile = "orbivaneQuickSave.sav";
}  // namespace orb
