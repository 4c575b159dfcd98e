#pragma once
// The images the game's code draws or sets by name, one constant each. Start-up checks every
// name here, with the kinds' images and the image columns of the game's tables, against the
// image store (game/app/image_check), so a mistyped name stops the game at launch.
//
// Naming another image in code: its constant here and its entry in kCodeImages.
namespace orb::img {

// Hazards.
inline constexpr const char* kSolid = "spr_solid";
inline constexpr const char* kCrusherGlow = "spr_lv7_crusherGlow";
inline constexpr const char* kFinaleGlow = "spr_lvfinaleGlow";
inline constexpr const char* kTurretMount = "spr_turretDecor";
inline constexpr const char* kSliderShadow = "spr_lv10_sliderShadow";
inline constexpr const char* kBulletGlow = "spr_bulletGlow";
inline constexpr const char* kTurretAimDot = "spr_turretAimDot";
inline constexpr const char* kTurretCharge = "spr_turretCharge";
// Levels and the ship.
inline constexpr const char* kLevelCover = "spr_win";
inline constexpr const char* kDeathBlast = "spr_blast_hr";
inline constexpr const char* kPickupPulse = "spr_pickupPulse";
inline constexpr const char* kSpark = "spr_spark";
inline constexpr const char* kShipDebris = "spr_shipDebris";
// Menus, pause and loading.
inline constexpr const char* kLoadingScreen = "spr_loadingScreen";
inline constexpr const char* kMainMenu = "bg_mainMenu";
inline constexpr const char* kMenuTextStrip = "spr_ui_singleLineText";
inline constexpr const char* kMenuArrow = "spr_menuArrow";
inline constexpr const char* kLoadScreen = "bg_loadScreen";
inline constexpr const char* kLoadScreenNoSave = "bg_loadScreenNoSave";
inline constexpr const char* kControlsSwitch = "spr_ui_controls_switch";
inline constexpr const char* kControlsPc = "spr_ui_pcControlSplash";
inline constexpr const char* kControlsDemo = "spr_ui_demoControls";
inline constexpr const char* kBackFrame = "spr_ui_shipSelectorText";  // BACK under the ship and pointer lists
inline constexpr const char* kShipFrame = "spr_ui_shipSelector";
inline constexpr const char* kCurrentShipFrame = "spr_ui_CurrentShip";
inline constexpr const char* kPointerFrame = "spr_ui_pointerSelect";
inline constexpr const char* kCurrentPointerFrame = "spr_ui_CurrentPointer";
inline constexpr const char* kLevelSelectGuide = "spr_levelSelectMenuGuide";
inline constexpr const char* kLevelSelectGuideTouch = "spr_levelSelectMenuGuideTouch";  // with the key overlay
inline constexpr const char* kLevelSelectPreviews = "spr_levelSelectPreviews";
inline constexpr const char* kLevelSelectBorder = "spr_levelSelectBorder";
inline constexpr const char* kLevelSelectTextBorder = "spr_levelSelectTextBorder";
inline constexpr const char* kYoloMedal = "spr_ui_YoloMedal";
inline constexpr const char* kAchievementToastBar = "spr_achToastBar";
inline constexpr const char* kAchievementToastFlash = "spr_achToastFlash";
// Touch builds.
inline constexpr const char* kTouchOverlay = "spr_mobileTouchOverlay";
inline constexpr const char* kTouchOverlayNoPause = "spr_mobileTouchOverlayNoPause";  // rooms without a pause
inline constexpr const char* kTouchControlsScreen = "spr_mobileControlsScreen";

inline constexpr const char* kCodeImages[] = {
    kSolid, kCrusherGlow, kFinaleGlow, kTurretMount, kSliderShadow, kLevelCover, kDeathBlast, kLoadingScreen,
    kMainMenu, kMenuTextStrip, kMenuArrow, kLoadScreen, kLoadScreenNoSave, kControlsSwitch, kControlsPc,
    kControlsDemo, kBackFrame, kShipFrame, kCurrentShipFrame, kPointerFrame, kCurrentPointerFrame,
    kLevelSelectGuide, kLevelSelectGuideTouch, kLevelSelectPreviews, kLevelSelectBorder, kLevelSelectTextBorder, kYoloMedal,
    kAchievementToastBar, kAchievementToastFlash, kTouchOverlay, kTouchOverlayNoPause, kTouchControlsScreen,
    kBulletGlow, kTurretAimDot, kTurretCharge, kPickupPulse, kSpark, kShipDebris,
};

}  // namespace orb::img
