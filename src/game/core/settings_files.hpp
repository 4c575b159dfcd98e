#pragma once
// Names of the settings and progress files in the saved-data folder.
namespace orb {
constexpr const char* kOptionsFile = "config.cfg";
constexpr const char* kKeysFile = "keyConfig.cfg";
constexpr const char* kProgressFile = "runs.runs";
constexpr const char* kQuicksaveFile = "orbivaneQuickSave.sav";

// The keys of a level's section in runs.runs: its best time (frames) and fewest deaths.
constexpr const char* kRunTimeKey = "runTime";
constexpr const char* kRunDeathsKey = "runDeaths";
// A missing record key reads as this; it stands for "no record" and is never written.
constexpr double kNoRecord = 999999999;
}  // namespace orb
