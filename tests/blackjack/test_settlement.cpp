/*
 * Checks how SettleBlackJack ends a hand: the banner, the money added, the sound and what is
 * reset. The tests write totals, flags and bet straight into state, so no cards are dealt, then
 * call the settlement and read the outcome from state and from the fake view and sound player.
 * Chosen hands cover black jacks and doubles, and a sweep over pairs of totals covers the plain
 * comparison. The view's log keeps its entries in order, so sequence can be checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "table_fixture.h"

namespace zolvena {
namespace {

using namespace testing;

// One hand as it stands when settlement is called, then what must come out of it. The added sum is
// the whole credit, not the profit: a loss adds 0, a tie the bet and a plain win twice the bet,
// which fits a bet already taken out of Money.
struct SettleCase {
    const char* name;
    int player;
    int dealer;
    bool playerBlackJack;
    bool dealerBlackJack;
    bool doubled;
    TMoney betAtSettlement;  // the doubled bet after a double
    const char* caption;
    BannerColour colour;
    TMoney added;
    std::optional<Sound> sound;
    TMoney betAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SettleCase.
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }


class Settlement : public TableTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(Settlement, ShowsPaysAndPutsTheTableBetweenGames) {
    const SettleCase& c = GetParam();
    state.Money = 3000;
    state.BlackJackActive = 1;
    state.PlayerScore = c.player;
    state.DealerScore = c.dealer;
    state.PlayerBlackJack = c.playerBlackJack;
    state.DealerBlackJack = c.dealerBlackJack;
    state.Doubled = c.doubled;
    state.BlackJackBet = c.betAtSettlement;
    view.enabled[BlackJackButton::Button2] = false;
    view.enabled[BlackJackButton::Button5] = true;

    // Noting the money at the moment of the pump proves that it was credited before the repaint,
    // not merely by the time the call returns.
    TMoney moneyAtPump = 0;
    view.onPump = [&] { moneyAtPump = state.Money; };
    table.SettleBlackJack();

    ASSERT_EQ(view.banners.size(), 1u);
    EXPECT_EQ(view.banners[0].caption, c.caption);
    EXPECT_EQ(view.banners[0].colour, c.colour);
    // banner, money added, one pump to paint it, then the pause
    EXPECT_EQ(moneyAtPump, 3000 + c.added);
    // Only the tail of the log is compared, so entries written before the banner do not matter.
    EXPECT_EQ(std::vector<std::string>(view.log.end() - 3, view.log.end()),
              (std::vector<std::string>{std::string("banner ") + c.caption, "pump", "pause 1500"}));
    EXPECT_EQ(state.Money, 3000 + c.added);
    EXPECT_EQ(Saved(), 3000 + c.added);
    EXPECT_EQ(money.label12, FormatMoney(3000 + c.added));
    if (c.sound) {
        EXPECT_EQ(sounds.played, std::vector<Sound>{*c.sound});
    } else {
        EXPECT_TRUE(sounds.played.empty());
    }
    // A doubled bet is halved again for the next game, 2000 back to 1000, while an undoubled one
    // stays as it was.
    EXPECT_EQ(state.BlackJackBet, c.betAfter);
    EXPECT_EQ(view.bstavka, std::to_string(c.betAfter));
    EXPECT_FALSE(state.PlayerBlackJack);
    EXPECT_FALSE(state.DealerBlackJack);
    ExpectBetweenGames();
    EXPECT_TRUE(ArrowsMove(550));
}

// A black jack pays the bet plus one and a half times the bet: 500 + 750 = 1250, and for 25 the
// bonus of 37.5 rounds to 38, giving 63. A player's 21 against 9 would also win on totals and add
// 1000, so 1250 shows that just one branch pays. Likewise a dealer's black jack against a
// three-card 21 must add 0, not the 500 of a tie. The row names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Settlement,
    ::testing::Values(
        // the black-jack table; the second table is not consulted afterwards
        SettleCase{"player_black_jack_against_9_adds_1250_only", 21, 9, true, false, false, 500,
                   "BLACK JACK!!! Ты Выиграл!", BannerColour::Red, 1250, Sound::PlayerBlackJack, 500},
        SettleCase{"player_black_jack_against_a_dealers_15", 21, 15, true, false, false, 50,
                   "BLACK JACK!!! Ты Выиграл!", BannerColour::Red, 125, Sound::PlayerBlackJack, 50},
        SettleCase{"black_jack_bonus_rounds_half_to_even", 21, 5, true, false, false, 25,
                   "BLACK JACK!!! Ты Выиграл!", BannerColour::Red, 25 + 38, Sound::PlayerBlackJack, 25},
        SettleCase{"dealer_black_jack_beats_a_three_card_21", 21, 21, false, true, false, 500,
                   "BLACK JACK!!! Ты проиграл", BannerColour::Black, 0, Sound::DealerBlackJack, 500},
        SettleCase{"dealer_black_jack_after_a_double", 20, 21, false, true, true, 1000,
                   "BLACK JACK!!! Ты проиграл", BannerColour::Black, 0, Sound::DealerBlackJack, 500},
        SettleCase{"both_black_jack_is_a_tie_without_sound", 21, 21, true, true, false, 500, "Ничья",
                   BannerColour::Blue, 500, std::nullopt, 500},
        // the three tests on the totals
        SettleCase{"dealer_higher_loses", 18, 20, false, false, false, 500, "Ты проиграл",
                   BannerColour::Black, 0, std::nullopt, 500},
        SettleCase{"player_bust_loses", 22, 10, false, false, false, 500, "Ты проиграл",
                   BannerColour::Black, 0, std::nullopt, 500},
        SettleCase{"player_higher_wins_twice_the_bet", 20, 18, false, false, false, 500, "Ты Выиграл!",
                   BannerColour::Red, 1000, std::nullopt, 500},
        SettleCase{"dealer_bust_wins", 15, 23, false, false, false, 500, "Ты Выиграл!", BannerColour::Red,
                   1000, std::nullopt, 500},
        SettleCase{"three_card_21_against_dealer_20_wins", 21, 20, false, false, false, 500, "Ты Выиграл!",
                   BannerColour::Red, 1000, std::nullopt, 500},
        SettleCase{"equal_totals_tie", 19, 19, false, false, false, 500, "Ничья", BannerColour::Blue, 500,
                   std::nullopt, 500},
        SettleCase{"doubled_win_of_1000_adds_4000", 20, 19, false, false, true, 2000, "Ты Выиграл!",
                   BannerColour::Red, 4000, std::nullopt, 1000},
        SettleCase{"doubled_bust_adds_nothing", 24, 6, false, false, true, 1000, "Ты проиграл",
                   BannerColour::Black, 0, std::nullopt, 500},
        SettleCase{"doubled_tie_returns_the_doubled_bet", 18, 18, false, false, true, 200, "Ничья",
                   BannerColour::Blue, 200, std::nullopt, 100}),
    [](const auto& info) { return std::string(info.param.name); });

class SettlementTotals : public TableTest {};

// Every pair of totals that play can reach: after a bust the dealer holds one
// card; otherwise the dealer has drawn to 17 or beyond.
TEST_F(SettlementTotals, ExactlyOneOutcomeForEveryReachablePairOfTotals) {
    state.Money = 0;
    for (int p = 4; p <= 30; ++p) {
        // A dealer's single card counts 2 to 11. A dealer who draws on 16 can reach 26 with a ten,
        // hence the upper end of the other range.
        const int dealerLow = p > 21 ? 2 : 17;
        const int dealerHigh = p > 21 ? 11 : 26;
        for (int d = dealerLow; d <= dealerHigh; ++d) {
            view.banners.clear();
            state.PlayerScore = p;
            state.DealerScore = d;
            // Money carries over from pair to pair, so the gain is taken as a difference. The
            // expected 500 and 1000 rest on a bet of 500 that settlement leaves in place.
            const TMoney before = state.Money;
            table.SettleBlackJack();
            ASSERT_EQ(view.banners.size(), 1u) << p << " against " << d;
            const std::string& caption = view.banners[0].caption;
            const TMoney added = state.Money - before;
            // The player's bust comes first, so 22 loses whatever the dealer holds. The limit on d
            // keeps a dealer's bust out of this branch: 15 against 23 falls through to the win.
            if (p > 21 || (d <= 21 && d > p)) {
                EXPECT_EQ(caption, "Ты проиграл") << p << " against " << d;
                EXPECT_EQ(added, 0);
            } else if (d == p) {
                EXPECT_EQ(caption, "Ничья") << p << " against " << d;
                EXPECT_EQ(added, 500);
            } else {
                EXPECT_EQ(caption, "Ты Выиграл!") << p << " against " << d;
                EXPECT_EQ(added, 1000);
            }
        }
    }
}

TEST_F(SettlementTotals, NoBlackJackSoundWithSoundsOff) {
    state.SoundOn = false;
    for (bool dealers : {false, true}) {
        state.PlayerScore = 21;
        state.DealerScore = dealers ? 21 : 9;
        state.PlayerBlackJack = !dealers;
        state.DealerBlackJack = dealers;
        table.SettleBlackJack();
    }
    EXPECT_EQ(Captions(), (std::vector<std::string>{"BLACK JACK!!! Ты Выиграл!", "BLACK JACK!!! Ты проиграл"}));
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(SettlementTotals, ASoundStartsBeforeTheBannerIsSet) {
    // Writes sounds into the view's own log, because two separate records could not show which
    // came first.
    struct OrderedSounds final : SoundPlayer {
        FakeBlackJackView* view;
        void Play(Sound sound) override { view->log.push_back(SoundFileName(sound)); }
    } ordered;
    ordered.view = &view;
    // A table of its own is needed to plug in the ordered sounds; it works on the same state and
    // view as the fixture.
    BlackJackTable ownTable{{state, bankroll, boxes, errors, ordered, slots}, view};
    state.PlayerScore = 21;
    state.DealerScore = 4;
    state.PlayerBlackJack = true;
    ownTable.SettleBlackJack();
    const auto hihi = std::find(view.log.begin(), view.log.end(), "hihi.wav");
    // Must stop the test on failure, since the next line reads the entry after the one found.
    ASSERT_NE(hihi, view.log.end());
    EXPECT_EQ(*(hihi + 1), "banner BLACK JACK!!! Ты Выиграл!");
}

}  // namespace
}  // namespace zolvena
