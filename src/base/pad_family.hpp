#pragma once
// The families of pads whose buttons the game draws as they are printed on the pad: the
// buttons keep their places (face 1 is the bottom one on every pad), only their pictures
// differ. A pad the machine cannot name is drawn as a generic one.
namespace orb {

enum class PadFamily { generic, xbox, playStation, nintendo };
constexpr int kPadFamilyCount = 4;

}  // namespace orb
