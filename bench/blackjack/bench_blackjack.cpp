// A million games of Black Jack through the real table, played by a fixed
// simple strategy: hit below 17, stand from 17, never double or surrender.
// Prints the player's average return per unit bet with its standard error
// and how often each outcome came up: once through the shoe as the table
// deals it, refilled only after 230 cards, and once with every game off
// the top of a fresh shoe, the figure the exact odds give. The view does
// nothing (no pauses), and the money is saved into a one-player file in a
// temporary folder, as the game saves it after every change.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "blackjack/blackjack_table.h"
#include "null_blackjack_view.h"
#include "temp_folder.h"

namespace {

using namespace zolvena;

using NullView = testing::NullBlackJackView;

struct NullDisplay final : MoneyDisplay {
    void ShowMoneyText(const std::string&) override {}
};
struct CountedErrors final : ErrorSink {
    long shown = 0;
    void ShowError(const std::string&) override { ++shown; }
};
struct NoSounds final : SoundPlayer {
    void Play(Sound) override {}
};
struct NoAnswers final : MessageBoxes {
    void ErrorMessage(const std::string&) override {}
    bool Confirm(const std::string&) override { return false; }
};

enum Outcome {
    kPlayerBlackJack,
    kBothBlackJack,
    kDealerBlackJack,
    kPlayerBust,
    kDealerBust,
    kWinOnPoints,
    kLossOnPoints,
    kPushOnPoints,
    kOutcomeCount
};
constexpr std::array<const char*, kOutcomeCount> kOutcomeNames{
    "player black jack", "both black jack",    "dealer black jack", "player bust",
    "dealer bust",       "win on points",      "loss on points",    "push on points"};

constexpr TMoney kBet = 500;
constexpr TMoney kPurse = 1'000'000;  // never runs short of a stake

class Simulation {
public:
    // `offTheTop`: a fresh shoe for every game.
    explicit Simulation(std::uint64_t seed, bool offTheTop = false) : offTheTop_(offTheTop), slots_(seed) {
        state_.SetAppPath(folder_.WithSlash());
        state_.PlayerFile.EnsurePlayerFile();
        state_.PlayerFile.AppendPlayer("Sim");
        state_.PlayerName = "Sim";
        state_.BlackJackBet = kBet;
    }

    // One game; its return in units of the bet.
    double Play(Outcome& outcome) {
        state_.Money = kPurse;
        if (offTheTop_) state_.ShoePos = kShoeSize;  // beyond 230: the game refills first
        table_.Button2Click();
        while (view_.hitLive && state_.PlayerScore < 17) table_.Button5Click();
        if (view_.standLive) table_.Button6Click();
        outcome = Classify();
        return static_cast<double>(state_.Money - kPurse) / kBet;
    }

    long Errors() const { return errors_.shown; }
    // The two saves a played game makes: the stake and the settlement.
    void SaveTwice() {
        bankroll_.ShowMoney();
        bankroll_.ShowMoney();
    }

private:
    Outcome Classify() const {
        const std::string& c = view_.caption;
        if (c == kPlayerBlackJackCaption) return kPlayerBlackJack;
        if (c == kDealerBlackJackCaption) return kDealerBlackJack;
        if (c == kTieCaption)
            return state_.PlayerCardCount == 2 && state_.PlayerScore == 21 ? kBothBlackJack : kPushOnPoints;
        if (c == kLostCaption) return state_.PlayerScore > 21 ? kPlayerBust : kLossOnPoints;
        return state_.DealerScore > 21 ? kDealerBust : kWinOnPoints;
    }

    bool offTheTop_;
    zolvena::testing::TempFolder folder_;
    TableState state_;
    NullDisplay display_;
    CountedErrors errors_;
    Bankroll bankroll_{state_, display_, errors_};
    NullView view_;
    NoAnswers boxes_;
    NoSounds sounds_;
    RandomSlotSource slots_;
    BlackJackTable table_{{state_, bankroll_, boxes_, errors_, sounds_, slots_}, view_};
};

void MillionGames(benchmark::State& bench, bool offTheTop) {
    constexpr long kGames = 1'000'000;
    for (auto _ : bench) {
        Simulation sim(offTheTop ? 20240602 : 20240601, offTheTop);
        std::array<long, kOutcomeCount> counts{};
        double sum = 0;
        double sumSquares = 0;
        for (long game = 0; game < kGames; ++game) {
            Outcome outcome{};
            const double r = sim.Play(outcome);
            sum += r;
            sumSquares += r * r;
            ++counts[outcome];
        }
        const double mean = sum / kGames;
        const double variance = (sumSquares - kGames * mean * mean) / (kGames - 1);
        const double standardError = std::sqrt(variance / kGames);
        bench.counters["return_per_bet"] = mean;
        bench.counters["standard_error"] = standardError;
        for (int o = 0; o < kOutcomeCount; ++o)
            bench.counters[std::string("freq_") + kOutcomeNames[o]] = static_cast<double>(counts[o]) / kGames;

        std::printf("\n%ld games%s, hit below 17, never double or surrender, bet %d\n", kGames,
                    offTheTop ? " each off the top of a fresh shoe" : " through the shoe", kBet);
        std::printf("average return per unit bet: %+.5f +/- %.5f (standard error)\n", mean, standardError);
        for (int o = 0; o < kOutcomeCount; ++o)
            std::printf("  %-18s %8ld  %.5f\n", kOutcomeNames[o], counts[o], static_cast<double>(counts[o]) / kGames);
        std::printf("errors shown: %ld\n\n", sim.Errors());
    }
}
void BM_MillionGamesSimpleStrategy(benchmark::State& bench) { MillionGames(bench, false); }
void BM_MillionGamesOffTheTop(benchmark::State& bench) { MillionGames(bench, true); }

BENCHMARK(BM_MillionGamesSimpleStrategy)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MillionGamesOffTheTop)->Iterations(1)->Unit(benchmark::kSecond);

// The cost of one game, its shoe refills and its two saves included, and
// of the two saves alone: the part of a game that is file work.
void BM_OneGame(benchmark::State& bench) {
    Simulation sim(7);
    Outcome outcome{};
    for (auto _ : bench) benchmark::DoNotOptimize(sim.Play(outcome));
}
BENCHMARK(BM_OneGame)->Unit(benchmark::kMicrosecond);

void BM_TwoSavesOfAGame(benchmark::State& bench) {
    Simulation sim(7);
    for (auto _ : bench) sim.SaveTwice();
}
BENCHMARK(BM_TwoSavesOfAGame)->Unit(benchmark::kMicrosecond);

}  // namespace
