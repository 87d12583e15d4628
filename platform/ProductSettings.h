#pragma once

// Settings of the product rather than of the game: where the host side lives and what the
// share button sends. The native method names the library exports derive from the host
// activity's and the reward-video class's paths (see platform/natives.h);
// change them together.
namespace product {

// The host activity: exit dialog, sharing, rating, sponsor videos, open mode.
inline constexpr const char* kHostActivityClassPath = "org/stylegame/app/AppActivity";

// The ad SDK's host-side bridge: banners, interstitials, icon ads, reward videos.
inline constexpr const char* kAdBridgeClassPath = "org/stylegame/ads/AdBridge";

// The ad SDK's reward-video class, which calls the three reward entry points.
inline constexpr const char* kAdRewardClassPath = "org/stylegame/ads/RewardVideo";

// The game's store page, passed to the host when the player shares the game.
inline constexpr const char* kStorePageUrl =
    "https://apps.stylegame.example/store/org.stylegame.app";

}  // namespace product
