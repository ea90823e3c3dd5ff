// The names of the game's scenes and of the catalogues it reads, shared by every module that
// goes to a scene or looks up a record. A scene and its catalogue often share a word; they are
// different things and keep separate names.
#pragma once

namespace makeover {

namespace scene_names {
inline constexpr const char* home = "home";
inline constexpr const char* spa = "spa";
inline constexpr const char* makeup = "makeup";
inline constexpr const char* dressup = "dressup";
inline constexpr const char* show = "show";
// The empty scene an ad break passes through while its interstitial comes on screen.
inline constexpr const char* ads = "ads_scene";
// The dialogs, shown as overlays above the play scene.
inline constexpr const char* more_games_scene = "more_games_scene";
inline constexpr const char* send_email_scene = "send_email_scene";
inline constexpr const char* social_scene = "social_scene";
}  // namespace scene_names

namespace catalogues {
inline constexpr const char* home = "home";
inline constexpr const char* spa = "spa";
inline constexpr const char* makeup = "makeup";
inline constexpr const char* dressup = "dressup";
inline constexpr const char* show = "show";
inline constexpr const char* misc = "misc";
inline constexpr const char* brushes = "brushes";
}  // namespace catalogues

}  // namespace makeover
