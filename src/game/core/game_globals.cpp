/*
 * Ties the rule names to the fields of GameGlobals by handing them one after another to the
 * visitor it is given. The fields go by reference, so the same walk can read them or set them, and
 * its order is the key order of a dump. A field added to the struct stays unknown to visitors
 * until it gets a line here.
 */
#include "game/core/game_globals.hpp"

namespace orb {

std::string achievementFlagName(int n) { return "ach" + std::to_string(n); }

void visitGlobals(GameGlobals& g, GlobalsVisitor& v) {
    v.real("platform", g.platform);
    v.real("mobile", g.mobile);
    v.real("demo", g.demo);
    v.real("musVolume", g.musVolume);
    v.real("soundVolume", g.soundVolume);
    v.real("sfxEnable", g.sfxEnable);
    v.real("musEnable", g.musEnable);
    v.real("screenSize", g.screenSize);
    v.real("fullscreen", g.fullscreen);
    v.real("mobileOpacity", g.mobileOpacity);
    v.real("shipSprite", g.shipSprite);
    v.real("pointerSprite", g.pointerSprite);
    v.real("key_left", g.key_left);
    v.real("key_right", g.key_right);
    v.real("key_up", g.key_up);
    v.real("key_down", g.key_down);
    v.real("key_slowButton", g.key_slowButton);
    // Names count from 1 and the array from 0, so "ach14" is g.ach[13]. The name is a temporary
    // that dies after the call, so a visitor that wants to keep it must copy the text, not the
    // pointer.
    for (int n = 1; n <= kAchievementCount; ++n) v.real(achievementFlagName(n).c_str(), g.ach[std::size_t(n - 1)]);
    // The enum type of the field picks the overload of mode().
    v.mode("gameMode", g.gameMode);
    v.mode("soloMode", g.soloMode);
    v.real("timer", g.timer);
    v.real("deaths", g.deaths);
    v.real("timeCounter", g.timeCounter);
    v.text("timeDisp", g.timeDisp);
    v.real("slowTimer", g.slowTimer);
    v.real("secretCollectibles", g.secretCollectibles);
    v.real("gateLive", g.gateLive);
    v.real("lastLevelPlayed", g.lastLevelPlayed);
    v.text("lastLevelName", g.lastLevelName);
    v.real("levelGo", g.levelGo);
    v.real("startX", g.startX);
    v.real("startY", g.startY);
    v.real("solidColor", g.solidColor);
    v.real("pause", g.pause);
    v.real("pauseTimer", g.pauseTimer);
    v.real("hideHud", g.hideHud);
    v.text("achievementToastString", g.achievementToastString);
    v.real("songPlaying", g.songPlaying);
    v.real("targetSlow", g.targetSlow);
    v.real("menubg1x", g.menubg1x);
    v.real("menubg2x", g.menubg2x);
    v.real("menubg3x", g.menubg3x);
    v.real("menubg1y", g.menubg1y);
    v.real("menubg2y", g.menubg2y);
    v.real("menubg3y", g.menubg3y);
    v.real("threshold", g.threshold);
    // The array goes over whole under one name, so a visitor sees a direction and edge once, not
    // once for each controller.
    v.flags("stick_left_held", g.stick_left_held);
    v.flags("stick_left_pressed", g.stick_left_pressed);
    v.flags("stick_left_released", g.stick_left_released);
    v.flags("stick_right_held", g.stick_right_held);
    v.flags("stick_right_pressed", g.stick_right_pressed);
    v.flags("stick_right_released", g.stick_right_released);
    v.flags("stick_up_held", g.stick_up_held);
    v.flags("stick_up_pressed", g.stick_up_pressed);
    v.flags("stick_up_released", g.stick_up_released);
    v.flags("stick_down_held", g.stick_down_held);
    v.flags("stick_down_pressed", g.stick_down_pressed);
    v.flags("stick_down_released", g.stick_down_released);
}

}  // namespace orb
