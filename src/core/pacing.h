#pragma once
// How the table's effects are paced: step counts, step sizes and pauses (ms).

namespace zolvena::pacing {

inline constexpr int kCardWidth = 80;
inline constexpr int kCardHeight = 123;

// Black Jack card flight and row close-up.
inline constexpr int kFlightStep = 15;
inline constexpr int kFlightAxisPause = 2;
inline constexpr int kCloseUpPause = 5;
inline constexpr int kDealerRowTop = 7;
inline constexpr int kPlayerRowTop = 302;
inline constexpr int kWideSpacing = 90;   // rows of up to six cards
inline constexpr int kNarrowSpacing = 35;  // rows of seven and more
inline constexpr int kWideRowMaxCards = 6;
inline constexpr int kBlackJackTableWidth = 624;

// Poker.
inline constexpr int kFlipSteps = 40;      // per half-turn
inline constexpr int kFlipLeftStep = 1;
inline constexpr int kFlipWidthStep = 2;
inline constexpr int kDealPasses = 100;
inline constexpr int kBlinkToggles = 8;
inline constexpr int kBlinkPause = 200;

// Black Jack banner and shoe.
inline constexpr int kBannerPause = 1500;
inline constexpr int kShoeCardPause = 2;

}  // namespace zolvena::pacing
