// The decision session: what is open on either table, its values asked for
// while someone wants them, answers for what has gone dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "advice/decision_session.h"
#include "owner_thread.h"

namespace zolvena::advice {
namespace {

// Engines that answer at once and count what they were asked.
struct CountingEngines {
    int holds = 0;
    int decisions = 0;
    // The lambdas capture this, so the object must outlive every service built from them. They
    // pass the question on to the exact engines, so tests can check real values as well as the
    // counts.
    OddsEngines Make() {
        OddsEngines engines;
        engines.holds = [this](const PokerShown& shown) -> std::optional<odds::PokerHoldAnalysis> {
            ++holds;
            return OddsEngines::Exact().holds(shown);
        };
        engines.decision = [this](const DecisionCards& cards) -> std::optional<odds::Decision> {
            ++decisions;
            return OddsEngines::Exact().decision(cards);
        };
        return engines;
    }
};

// Keeps the two kinds of notice apart: the Changed calls are counted, while the Valued calls store
// a copy of the hand or game, which can be examined after the session has moved on.
struct Told final : SessionListener {
    int poker = 0;
    int blackJack = 0;
    std::vector<PokerHandNow> pokerValued;
    std::vector<BlackJackGameNow> gamesValued;
    void PokerChanged() override { ++poker; }
    void BlackJackChanged() override { ++blackJack; }
    void PokerValued(const PokerHandNow& hand) override { pokerValued.push_back(hand); }
    void BlackJackValued(const BlackJackGameNow& game) override { gamesValued.push_back(game); }
};

class DecisionSessionTest : public ::testing::Test {
protected:
    // The session is declared before told, so told is destroyed first. The destructor therefore
    // takes the listener out while both still exist.
    DecisionSessionTest() { session.AddListener(told); }
    ~DecisionSessionTest() override { session.RemoveListener(told); }

    static PokerDeal Deal(std::array<TCardCode, 5> shown) { return {shown, "Nothing", 0, 100, 4900}; }
    // Ten and six, 16 in all, against a jack that counts ten. Surrender is best here, so a hit or
    // a stand is a choice that can be told from the best one.
    static BlackJackDecisionPoint TenSix() {
        BlackJackDecisionPoint point;
        point.dealer = 101;
        point.player = {91, 51};
        point.seen = {91, 101, 51};
        point.first = point.canDouble = true;
        point.bet = 500;
        return point;
    }
    // Runs the owner's posted work until the session waits for no values. Answers arrive only
    // through that work, so a test must call it before reading any.
    bool Settle() { return owner.RunUntil([&] { return !session.Valuing(); }); }

    // The order of these members matters. The service posts to owner and its engines point into
    // counted, so both are declared before it and destroyed after it; the session, which uses the
    // service, comes later still.
    testing::Owner owner;
    CountingEngines counted;
    std::unique_ptr<OddsService> service;
    int made = 0;
    // The service is built on the first call and reused afterwards. The counter made rises at each
    // call, so zero proves that the session has not even asked for a service.
    DecisionSession session{[this]() -> OddsService& {
        ++made;
        if (!service) service = std::make_unique<OddsService>(owner.Post(), 1, counted.Make());
        return *service;
    }};
    Told told;
};

TEST_F(DecisionSessionTest, AHandIsValuedOnlyWhileWantedAndWhatIsOpenWhenFirstWanted) {
    session.PokerDealt(Deal({94, 104, 114, 124, 24}));
    EXPECT_EQ(made, 0) << "no odds service while nobody wants values";
    EXPECT_TRUE(session.Poker().Open());
    EXPECT_FALSE(session.Poker().Answered());
    ASSERT_TRUE(session.Poker().chart) << "the chart's line comes with the cards";
    // The hand was dealt before anyone wanted values, so wanting them has to ask about what is
    // already open, not just about later deals.
    session.Want();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(counted.holds, 1);
    ASSERT_TRUE(session.Poker().analysis);
    EXPECT_EQ(session.Poker().chart->verdict == ChartVerdict::kNotValued, false) << "judged once valued";
    // Four to the royal raised back down: the hold is what is left in the row.
    session.PokerRaisedChanged(0b10000);
    // Held is the complement of raised over five boxes: raised 0b10000 leaves 0b01111. The lowest
    // bit is the first box, so the three in the fifth box goes and the four to the royal stay.
    EXPECT_EQ(session.Poker().Held(), 0b01111);
    ASSERT_TRUE(session.Poker().Value());
    EXPECT_TRUE(session.Poker().Value()->isBest);
    session.PokerDrew(0b01111);
    EXPECT_FALSE(session.Poker().Open());
    session.PokerRaisedChanged(0);
    EXPECT_EQ(session.Poker().Held(), 0b01111) << "after the draw the hold is decided";
    EXPECT_GT(told.poker, 3);
}

TEST_F(DecisionSessionTest, AnAnswerForAHandNoLongerPlayedIsDropped) {
    session.Want();
    session.PokerDealt(Deal({94, 104, 114, 124, 24}));
    session.PokerVoided(5000);  // a picture failed: no hand was played
    // Ace to five in mixed suits, a straight best held whole. Its best hold differs from the first
    // hand's 0b01111, which is what lets the check below tell whose answer arrived.
    session.PokerDealt(Deal({11, 22, 33, 44, 132}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(session.Poker().analysis);
    const auto first = OddsEngines::Exact().holds({94, 104, 114, 124, 24});
    const auto second = OddsEngines::Exact().holds({11, 22, 33, 44, 132});
    ASSERT_NE(first->holds.front().boxes, second->holds.front().boxes);
    EXPECT_EQ(session.Poker().analysis->holds.front().boxes, second->holds.front().boxes)
        << "the values of the hand on the table, not of the one voided";
    session.PokerVoided(5000);
    EXPECT_FALSE(session.Poker().deal);
    EXPECT_FALSE(session.Poker().Open());
}

// The table moved on before the answers came: the advisor has nothing more
// to show for them, but whoever writes them down is told which they were.
TEST_F(DecisionSessionTest, AHandOrGameGoneBeforeItsAnswerIsStillSaidToBeValued) {
    session.Want();
    session.PokerDealt(Deal({94, 104, 114, 124, 24}));
    // Holding all five keeps the flush, worth less than drawing to the royal, so the late answer
    // must be judged against the hold of this hand and not of the next.
    session.PokerDrew(kAllPokerBoxes);
    // The id is read before the next deal replaces the current hand; afterwards it is the only way
    // to find this hand among those reported as valued.
    const int played = session.Poker().id;
    session.PokerDealt(Deal({11, 22, 33, 44, 132}));
    session.BlackJackStaked(500, 4500, false);
    session.BlackJackDecision(TenSix());
    session.BlackJackActed(BlackJackAction::Stand);
    const int game = session.BlackJack().id;
    session.BlackJackStaked(500, 4000, false);
    // Taken after the last move and before any answer is run, so a later rise can come from
    // answers only.
    const int toldBefore = told.poker;
    ASSERT_TRUE(Settle());
    ASSERT_EQ(told.pokerValued.size(), 2u);
    const auto gone = std::find_if(told.pokerValued.begin(), told.pokerValued.end(),
                                   [&](const PokerHandNow& hand) { return hand.id == played; });
    ASSERT_NE(gone, told.pokerValued.end());
    ASSERT_TRUE(gone->Value());
    EXPECT_FALSE(gone->Value()->isBest) << "the flush kept, four to the royal best";
    EXPECT_EQ(told.poker, toldBefore + 1) << "only the hand on the table changes what is shown";
    // One entry, not two: the second game has been staked but has no decision, so there is nothing
    // in it to value.
    ASSERT_EQ(told.gamesValued.size(), 1u);
    EXPECT_EQ(told.gamesValued[0].id, game);
    ASSERT_TRUE(told.gamesValued[0].Answered());
    ASSERT_TRUE(told.gamesValued[0].decisions.at(0).values);
    EXPECT_EQ(told.gamesValued[0].decisions[0].taken, BlackJackAction::Stand);
    EXPECT_NE(session.BlackJack().id, game);
    EXPECT_TRUE(session.BlackJack().decisions.empty());
}

TEST_F(DecisionSessionTest, ABlackJackDecisionIsOpenUntilItsMoveAndValuedWhileWanted) {
    session.BlackJackStaked(500, 4500, false);
    session.BlackJackDecision(TenSix());
    ASSERT_NE(session.BlackJack().Open(), nullptr);
    EXPECT_FALSE(session.BlackJack().Open()->Answered());
    session.Want();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(counted.decisions, 1);
    ASSERT_TRUE(session.BlackJack().Open()->values);
    EXPECT_EQ(session.BlackJack().Open()->values->best, odds::Action::Surrender);
    session.BlackJackActed(BlackJackAction::Hit);
    EXPECT_EQ(session.BlackJack().Open(), nullptr) << "the move was made";
    // With no decision open, a second move must leave the first one in place; overwriting it would
    // record a stand where the player hit.
    session.BlackJackActed(BlackJackAction::Stand);
    EXPECT_EQ(session.BlackJack().decisions.back().taken, BlackJackAction::Hit) << "one move a decision";
    // The three brings the hand to 19. As a later decision of the same game it is added to the
    // list, so the size becomes 2.
    BlackJackDecisionPoint next = TenSix();
    next.player.push_back(21);
    next.first = next.canDouble = false;
    session.BlackJackDecision(next);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(session.BlackJack().decisions.size(), 2u);
    EXPECT_TRUE(session.BlackJack().Open()->values);
    session.BlackJackStaked(500, 4000, true);  // a double's stake is the move's, not a new game
    EXPECT_EQ(session.BlackJack().decisions.size(), 2u);
    session.BlackJackSettled({{101, 71}, {91, 51, 21}, BlackJackOutcome::Lost, 0, 4000, 500, false});
    EXPECT_EQ(session.BlackJack().Open(), nullptr);
    ASSERT_TRUE(session.BlackJack().settlement);
    session.BlackJackDecision(TenSix());  // the next game's first decision
    // A decision arriving after the settlement starts a new game even without a stake before it:
    // the settlement is cleared and the list starts again at one.
    EXPECT_FALSE(session.BlackJack().settlement);
    EXPECT_EQ(session.BlackJack().decisions.size(), 1u);
    EXPECT_GT(told.blackJack, 6);
}

TEST_F(DecisionSessionTest, NothingIsAskedOnceNobodyWantsAndAListenerGoneIsNotTold) {
    // Wants are counted, not switched on and off. Two wants less one still leave one, so the hand
    // below is valued; only the second Unwant stops the questions.
    session.Want();
    session.Want();
    session.Unwant();
    session.PokerDealt(Deal({94, 104, 114, 124, 24}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(counted.holds, 1) << "still wanted by one";
    session.Unwant();
    session.BlackJackDecision(TenSix());
    // Running the posted work first gives a wrongly asked question the chance to show up before
    // the count is checked.
    owner.RunWhatCame();
    EXPECT_EQ(counted.decisions, 0);
    session.RemoveListener(told);
    const int before = told.blackJack;
    session.BlackJackActed(BlackJackAction::Stand);
    EXPECT_EQ(told.blackJack, before);
    // Put back because the fixture's destructor removes told again and expects to find it
    // registered.
    session.AddListener(told);
}

}  // namespace
}  // namespace zolvena::advice
