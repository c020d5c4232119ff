/*
 * Stands in for the window in the Black Jack tests: the setters keep the latest state in public
 * fields, and log holds the order in which the calls came. Pictures are kept by name, and both
 * ways of loading one go through Load, which throws PictureError for a path listed in failing.
 * Button switches, bet texts and the hiding of the banner stay out of log; a test reads them from
 * enabled, timesEnabled, betTexts and bannerVisible. A test sets failing and onPump before the
 * click they are to affect.
 */
#pragma once
// A Black Jack view that remembers what the player would see and logs every
// call in order; its Pump() can run injected input, as the window's event
// loop would run a click or a menu command.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "blackjack/blackjack_view.h"
#include "core/services.h"

namespace zolvena::testing {

class FakeBlackJackView final : public BlackJackView {
public:
    struct Picture {
        int left = 0;
        int top = 0;
        std::string path;  // the file loaded last
    };
    struct Banner {
        std::string caption;
        BannerColour colour;
    };

    std::map<std::string, Picture> pictures;
    std::vector<std::string> log;  // "move user1 197 302", "pause 5", "pump", ...
    std::set<std::string> failing;  // files that cannot be loaded
    std::string label9 = "0";
    std::string label10 = "0";
    std::string bstavka = "500";
    std::vector<std::string> betTexts;
    std::map<BlackJackButton, bool> enabled{{BlackJackButton::Button2, true},
                                            {BlackJackButton::Button4, false},
                                            {BlackJackButton::Button5, false},
                                            {BlackJackButton::Button6, false},
                                            {BlackJackButton::Button7, false}};
    // Counts the calls that switch a button on, so a test can prove that a button was never live,
    // even for a moment; enabled shows just the last state.
    std::map<BlackJackButton, int> timesEnabled;
    bool bannerVisible = false;
    std::vector<Banner> banners;
    bool shoeBoxVisible = false;
    int shoeBoxShown = 0;
    std::vector<int> progress;
    int pumps = 0;
    // Runs at every pump, but not at pumps nested inside its own run.
    std::function<void()> onPump;

    void CreatePicture(const std::string& name, int left, int top, const std::string& path) override {
        log.push_back("create " + name + " " + std::to_string(left) + " " + std::to_string(top) + " " + path);
        // The entry is made before the load, so a file that fails leaves the picture in place with
        // an empty path.
        pictures[name] = Picture{left, top, ""};
        Load(name, path);
    }
    void MovePicture(const std::string& name, int left, int top) override {
        log.push_back("move " + name + " " + std::to_string(left) + " " + std::to_string(top));
        auto it = pictures.find(name);
        // A lookup with find makes no entry for an unknown name; such a move is logged and changes
        // nothing.
        if (it == pictures.end()) return;
        it->second.left = left;
        it->second.top = top;
    }
    void LoadPicture(const std::string& name, const std::string& path) override {
        log.push_back("load " + name + " " + path);
        // A name that is not on the table never reaches Load, so for it even a failing path does
        // not throw.
        if (pictures.count(name)) Load(name, path);
    }
    void FreePicture(const std::string& name) override {
        log.push_back("free " + name);
        pictures.erase(name);
    }
    void SetDealerScoreText(const std::string& text) override {
        log.push_back("Label9 " + text);
        label9 = text;
    }
    void SetPlayerScoreText(const std::string& text) override {
        log.push_back("Label10 " + text);
        label10 = text;
    }
    void SetButtonEnabled(BlackJackButton button, bool on) override {
        enabled[button] = on;
        if (on) ++timesEnabled[button];
    }
    void SetBetText(const std::string& text) override {
        bstavka = text;
        betTexts.push_back(text);
    }
    void ShowBanner(const std::string& caption, BannerColour colour) override {
        log.push_back("banner " + caption);
        bannerVisible = true;
        banners.push_back({caption, colour});
    }
    void HideBanner() override { bannerVisible = false; }
    void SetShoeBoxVisible(bool visible) override {
        log.push_back(visible ? "shoe box shown" : "shoe box hidden");
        shoeBoxVisible = visible;
        if (visible) ++shoeBoxShown;
    }
    void SetShoeProgress(int position) override {
        log.push_back("progress " + std::to_string(position));
        progress.push_back(position);
    }
    void Pump() override {
        log.push_back("pump");
        ++pumps;
        // Injected input may pump again. The flag keeps onPump from running inside itself, while
        // the nested pump is still logged and counted.
        if (onPump && !injecting_) {
            injecting_ = true;
            onPump();
            injecting_ = false;
        }
    }
    void Pause(int ms) override { log.push_back("pause " + std::to_string(ms)); }

    bool AllButtonsOff() const {
        for (const auto& [button, on] : enabled)
            if (on) return false;
        return true;
    }
    int Count(const std::string& entry) const {
        int n = 0;
        // The comparison adds 1 or 0, and the whole entry must match: "pause 5" does not count
        // "pause 50".
        for (const auto& e : log) n += e == entry;
        return n;
    }

private:
    void Load(const std::string& name, const std::string& path) {
        // The throw comes before the path changes, so a picture keeps the file it had.
        if (failing.count(path)) throw PictureError("Cannot load " + path);
        pictures[name].path = path;
    }
    bool injecting_ = false;
};

}  // namespace zolvena::testing
