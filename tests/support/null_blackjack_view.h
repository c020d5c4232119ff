#pragma once
// A Black Jack view with nothing on it, which remembers only what a player
// needs to play on: whether "Ещё карту" and "Хватит!" are live, and the last
// result banner.

#include <string>

#include "blackjack/blackjack_view.h"

namespace zolvena::testing {

class NullBlackJackView final : public BlackJackView {
public:
    std::string caption;  // the last result banner
    bool hitLive = false;
    bool standLive = false;

    void CreatePicture(const std::string&, int, int, const std::string&) override {}
    void MovePicture(const std::string&, int, int) override {}
    void LoadPicture(const std::string&, const std::string&) override {}
    void FreePicture(const std::string&) override {}
    void SetDealerScoreText(const std::string&) override {}
    void SetPlayerScoreText(const std::string&) override {}
    void SetButtonEnabled(BlackJackButton button, bool enabled) override {
        if (button == BlackJackButton::Button5) hitLive = enabled;
        if (button == BlackJackButton::Button6) standLive = enabled;
    }
    void SetBetText(const std::string&) override {}
    void ShowBanner(const std::string& text, BannerColour) override { caption = text; }
    void HideBanner() override {}
    void SetShoeBoxVisible(bool) override {}
    void SetShoeProgress(int) override {}
    void Pump() override {}
    void Pause(int) override {}
};

}  // namespace zolvena::testing
