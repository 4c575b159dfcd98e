#pragma once
// The browser's names of keys (KeyboardEvent.code: the key's place on a US keyboard) and
// buttons (the Gamepad interface's standard layout), turned into the game's codes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/input_state.hpp"

namespace orb {

// The game's key code of a KeyboardEvent.code ("Space", "ArrowUp", "KeyZ", "Digit1",
// "ShiftLeft", "F5" ...); nullopt for a key the game has no code for.
std::optional<int> keyCodeFromDomCode(std::string_view code);

// Keys the page leaves to the browser even though the game knows them (reload, full screen,
// the developer tools), so pressing them does what a player expects of a web page.
bool browserKeepsKey(std::string_view code);

// Every code the game knows as "code=number" pairs joined by commas, for the page's script.
std::string domKeyTable();

// The game's button of a button index in the standard gamepad layout; nullopt for the stick
// clicks, the home button and beyond.
std::optional<PadButton> padButtonFromStandardIndex(int index);

}  // namespace orb
