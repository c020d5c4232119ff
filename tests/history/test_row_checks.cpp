// Rows read back from the history that cannot be used, each kind by name:
// cards no deck or shoe holds, counts beyond five decks, bets off the
// tables, moves the table never allowed, values and costs no bet comes to.
// And the rows this program writes, at their limits, all pass.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "advice/decision_cards.h"
#include "core/table_state.h"
#include "history/row_checks.h"

namespace zolvena::testing {
namespace {

using history::Cards;
using history::DecisionRecord;
using history::HandRecord;
using history::Mistake;
using history::PracticeRecord;
using history::RowFault;

// NaN makes every ordered comparison false, so a range check written as "below the least or above
// the most" would let it pass. The cases that use it hold the checks to refusing a value that is
// no number, as well as one out of range.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Doubling this, or multiplying it by a payout, overflows a signed 64-bit integer, which is
// undefined behaviour. Rows that carry it as a bet or payment therefore have to be refused before
// such arithmetic is done on them.
constexpr std::int64_t kMostInt64 = std::numeric_limits<std::int64_t>::max();

// 10♠ J♠ Q♠ K♠ 3♠, the flush kept whole at $10 against four to the royal.
const Cards kFlush = {94, 104, 114, 124, 24};
// Both are net of the staked dollar: the flush returns 5 and so is worth 5 - 1 = 4, while four to
// the royal flush return 363/47 on average and are worth 316/47, about 6.72. Keeping the flush at
// $10 thus gives away about $27.23.
constexpr double kFlushKept = 4.0, kFlushBest = 316.0 / 47.0;
// Ten and six against a jack: a hit where surrender was best.
constexpr TCardCode kJack = 101, kTen = 91, kSix = 51, kFive = 41, kNine = 81, kAce = 131, kTwo = 11, kThree = 21,
                    kFour = 31, kSeven = 61;
// The gap between the two is 0.069923835901 of the bet, which at $500 is the $34.96 that the
// practice round further down carries as its cost.
constexpr double kHit = -0.569923835901, kSurrender = -0.5;

// A poker row that passes every check, so that a case can spoil one field and know which fault
// must come back. Fields changed afterwards do not bring the others along: a case that sets a new
// bet keeps the cost worked out here for $10.
Mistake PokerMistake() {
    Mistake m;
    m.handId = 7;
    m.bet = 10;
    m.decision.cards = kFlush;
    m.decision.held = kFlush;
    m.decision.bestHeld = Cards{94, 104, 114, 124};
    // Poker values are net per dollar bet, from -1 (the bet lost) to 249 (the royal flush's 250
    // less the stake). That span of 250 is why the cases below take 250 times the bet as the
    // largest cost.
    m.decision.chosenValue = kFlushKept;
    m.decision.bestValue = kFlushBest;
    // Worked out once, from the values above. The check holds the cost to what the bet could give
    // away and not to these two values: the case that sets it to 250 bets, $2500 here, leaves the
    // values alone and still passes.
    m.cost = history::CostAt(m.decision, m.bet);
    return m;
}

// The Black Jack counterpart: two cards, a full shoe and a double allowed, so all four moves are
// open. Cases that add a third card lose the double and the surrender and have to replace the
// moves set here.
Mistake BlackJackMistake() {
    Mistake m;
    m.handId = 8;
    m.bet = 500;
    DecisionRecord& d = m.decision;
    d.dealer = kJack;
    d.cards = {kTen, kSix};
    // Counts go by value: index 0 is the ace, index 5 the six, and index 9 takes ten, jack, queen
    // and king together. Five decks hold 20 of each value and 80 tens. The hand's own cards are
    // not in these counts, so 20 sixes here and the six in the hand make 21, one too many.
    d.seen = {1, 0, 0, 0, 0, 0, 0, 0, 0, 2};  // an ace and two tens in the game before
    d.shoe = odds::FullShoe();
    d.doubleAllowed = true;
    d.move = history::kHit;
    // Surrender exists only on the first two cards. A case that deals more and expects to pass
    // must set another best move, or it gets kMove. The 21 reached by a hit keeps this one and
    // still expects kNoDecision, so the hand's total is judged before its moves.
    d.bestMove = history::kSurrenderAction;
    // Black Jack values run from -2 to 2 per unit of the bet, a doubled loss to a doubled win. The
    // span of 4 gives the limit of four bets on the cost.
    d.chosenValue = kHit;
    d.bestValue = kSurrender;
    m.cost = history::CostAt(d, m.bet);
    return m;
}

// Each case takes a sound row, spoils it in one way and names the one fault expected. Where a
// change would break a second rule as well, the case either repairs that field or relies on the
// order of the checks, since a single fault is returned.
TEST(CheckMistake, EachKindOfRowThatCannotBeDealtIsNamedAndTheUsableOnesPass) {
    const struct {
        const char* name;
        // A function and not a ready row, so that every case starts from a freshly built one and
        // no change leaks into the next.
        Mistake (*row)();
        std::function<void(Mistake&)> change;
        RowFault expected;
    } cases[] = {
        // Usable, at their limits.
        {"poker as the recorder writes it", PokerMistake, [](Mistake&) {}, RowFault::kNone},
        {"poker at the least bet", PokerMistake, [](Mistake& m) { m.bet = kMinPokerBet; }, RowFault::kNone},
        {"poker at the most bet", PokerMistake, [](Mistake& m) { m.bet = kMaxPokerBet; }, RowFault::kNone},
        {"poker of an older history, without its best hold", PokerMistake,
         [](Mistake& m) { m.decision.bestHeld.reset(); }, RowFault::kNone},
        {"poker with nothing kept", PokerMistake, [](Mistake& m) { m.decision.held.clear(); }, RowFault::kNone},
        {"poker worth the royal flush's most", PokerMistake, [](Mistake& m) { m.decision.bestValue = 249; },
         RowFault::kNone},
        {"poker costing all the bet can give away", PokerMistake, [](Mistake& m) { m.cost = 250.0 * m.bet; },
         RowFault::kNone},
        {"Black Jack as the recorder writes it", BlackJackMistake, [](Mistake&) {}, RowFault::kNone},
        {"Black Jack at the least bet", BlackJackMistake, [](Mistake& m) { m.bet = kMinBlackJackBet; },
         RowFault::kNone},
        {"Black Jack at the most bet", BlackJackMistake, [](Mistake& m) { m.bet = kMaxBlackJackBet; },
         RowFault::kNone},
        {"Black Jack at a later decision", BlackJackMistake,
         [](Mistake& m) {
             // Two, three and four make 9, so there is still something to decide, but with three
             // cards only hit and stand are left. The row's hit may stay, while its best move,
             // surrender, has to go.
             m.decision.cards = {kTwo, kThree, kFour};
             m.decision.doubleAllowed = false;
             m.decision.bestMove = history::kStand;
         },
         RowFault::kNone},
        {"Black Jack after a refill, a ten from before it given back to the shoe", BlackJackMistake,
         [](Mistake& m) {
             // A full shoe counts 80 tens. Two tens are in play, the dealer's jack and the
             // player's ten, and one dealt before the refill may be counted in the new shoe as
             // well, which gives 81. The case with 83 would need three such tens and is refused.
             m.decision.shoe[9] = 81;
             m.decision.seen = {};
         },
         RowFault::kNone},
        {"Black Jack with five of one card, as five decks hold", BlackJackMistake,
         [](Mistake& m) {
             // One code is one rank in one suit, which each deck holds once, so five is the most
             // that five decks give. The total is 10, well under 21, so the row is still a
             // decision. Six of them make 12 and fail on the number of copies alone.
             m.decision.cards = {kTwo, kTwo, kTwo, kTwo, kTwo};
             // Replaces the surrender, which five cards no longer allow. The row's doubleAllowed
             // stays true and the row passes, so the flag by itself is no fault on a longer hand.
             m.decision.bestMove = history::kHit;
             m.decision.move = history::kStand;
         },
         RowFault::kNone},
        {"Black Jack worth a doubled win", BlackJackMistake, [](Mistake& m) { m.decision.bestValue = 2; },
         RowFault::kNone},

        // Cards.
        {"poker: five identical cards", PokerMistake,
         [](Mistake& m) {
             m.decision.cards = {94, 94, 94, 94, 94};
             // Leaves no kept cards that could be at odds with the changed deal. The next case
             // does without this: its hold still names 24, which is no longer dealt, and yet
             // expects kCardTwice, so the cards are judged before the hold.
             m.decision.held.clear();
         },
         RowFault::kCardTwice},
        {"poker: one card twice", PokerMistake, [](Mistake& m) { m.decision.cards[4] = 94; }, RowFault::kCardTwice},
        {"poker: no cards (NULL in the file)", PokerMistake, [](Mistake& m) { m.decision.cards.clear(); },
         RowFault::kCardCount},
        {"poker: four cards", PokerMistake, [](Mistake& m) { m.decision.cards.pop_back(); }, RowFault::kCardCount},
        {"poker: six cards", PokerMistake, [](Mistake& m) { m.decision.cards.push_back(134); },
         RowFault::kCardCount},
        {"poker: a fifth suit", PokerMistake, [](Mistake& m) { m.decision.cards[4] = 25; }, RowFault::kCardCode},
        {"poker: a rank above the ace", PokerMistake, [](Mistake& m) { m.decision.cards[4] = 141; },
         RowFault::kCardCode},
        {"Black Jack: dealer code 9999, as a byte holds it", BlackJackMistake,
         [](Mistake& m) { m.decision.dealer = static_cast<TCardCode>(9999); }, RowFault::kCardCode},
        {"Black Jack: a player's card of no card", BlackJackMistake, [](Mistake& m) { m.decision.cards[1] = 0; },
         RowFault::kCardCode},
        {"Black Jack: no player cards (NULL in the file)", BlackJackMistake,
         [](Mistake& m) { m.decision.cards.clear(); }, RowFault::kCardCount},
        {"Black Jack: one player card", BlackJackMistake, [](Mistake& m) { m.decision.cards = {kTen}; },
         RowFault::kCardCount},
        {"Black Jack: six of one card, more than five decks hold", BlackJackMistake,
         [](Mistake& m) {
             // The total is 12, so neither a 21 nor a bust can be named in place of the sixth
             // copy.
             m.decision.cards = {kTwo, kTwo, kTwo, kTwo, kTwo, kTwo};
             m.decision.bestMove = history::kHit;
         },
         RowFault::kCardTwice},
        {"Black Jack: a two-card 21", BlackJackMistake, [](Mistake& m) { m.decision.cards = {kTen, kAce}; },
         RowFault::kNoDecision},
        {"Black Jack: 21 reached by a hit", BlackJackMistake,
         [](Mistake& m) { m.decision.cards = {kTen, kSix, kFive}; }, RowFault::kNoDecision},
        {"Black Jack: over 21", BlackJackMistake, [](Mistake& m) { m.decision.cards = {kTen, kSix, kNine}; },
         RowFault::kNoDecision},

        // Counts.
        {"Black Jack: 21 aces seen", BlackJackMistake, [](Mistake& m) { m.decision.seen[0] = 21; },
         RowFault::kCounts},
        {"Black Jack: a count below none", BlackJackMistake, [](Mistake& m) { m.decision.seen[3] = -1; },
         RowFault::kCounts},
        {"Black Jack: 20 sixes seen and one more in the hand", BlackJackMistake,
         [](Mistake& m) { m.decision.seen[5] = 20; }, RowFault::kCounts},
        {"Black Jack: the largest count an int holds", BlackJackMistake,
         [](Mistake& m) { m.decision.seen[9] = std::numeric_limits<int>::max(); }, RowFault::kCounts},
        {"Black Jack: a shoe of fewer than five decks", BlackJackMistake,
         [](Mistake& m) { m.decision.shoe[4] = 19; }, RowFault::kCounts},
        {"Black Jack: an ace more in the shoe with no ace in play", BlackJackMistake,
         [](Mistake& m) { m.decision.shoe[0] = 21; }, RowFault::kCounts},
        {"Black Jack: more tens back in the shoe than are in play", BlackJackMistake,
         [](Mistake& m) { m.decision.shoe[9] = 83; }, RowFault::kCounts},

        // Bets.
        {"poker: under the least bet", PokerMistake, [](Mistake& m) { m.bet = kMinPokerBet - 1; }, RowFault::kBet},
        {"poker: over the most bet", PokerMistake, [](Mistake& m) { m.bet = kMaxPokerBet + 1; }, RowFault::kBet},
        {"poker: a bet below nothing", PokerMistake, [](Mistake& m) { m.bet = -100; }, RowFault::kBet},
        {"poker: the largest bet the file holds", PokerMistake, [](Mistake& m) { m.bet = kMostInt64; },
         RowFault::kBet},
        {"Black Jack: under the least bet", BlackJackMistake, [](Mistake& m) { m.bet = kMinBlackJackBet - 1; },
         RowFault::kBet},
        {"Black Jack: the most bet doubled", BlackJackMistake, [](Mistake& m) { m.bet = 2 * kMaxBlackJackBet; },
         RowFault::kBet},

        // Holds and moves.
        {"poker: a card kept that was not dealt", PokerMistake, [](Mistake& m) { m.decision.held = {94, 134}; },
         RowFault::kHold},
        {"poker: cards kept out of their order", PokerMistake, [](Mistake& m) { m.decision.held = {104, 94}; },
         RowFault::kHold},
        {"poker: a best hold of a card not dealt", PokerMistake,
         [](Mistake& m) { m.decision.bestHeld = Cards{134}; }, RowFault::kHold},
        {"Black Jack: no move of the table's", BlackJackMistake, [](Mistake& m) { m.decision.move = 'X'; },
         RowFault::kMove},
        {"Black Jack: a move the file left empty", BlackJackMistake, [](Mistake& m) { m.decision.bestMove = '?'; },
         RowFault::kMove},
        {"Black Jack: a double the table did not allow", BlackJackMistake,
         [](Mistake& m) {
             // With two cards the double depends on this flag alone; the same move with the flag
             // set passes in the recorder's test below.
             m.decision.doubleAllowed = false;
             m.decision.move = history::kDouble;
         },
         RowFault::kMove},
        {"Black Jack: a double after a hit", BlackJackMistake,
         [](Mistake& m) {
             m.decision.cards = {kTwo, kThree, kFour};
             // The flag for the double is still true here, so it is the third card that rules the
             // move out.
             m.decision.bestMove = history::kDouble;
         },
         RowFault::kMove},
        {"Black Jack: a surrender after a hit", BlackJackMistake,
         [](Mistake& m) { m.decision.cards = {kTwo, kThree, kFour}; }, RowFault::kMove},

        // Values and costs.
        {"poker: worth more than the royal flush pays", PokerMistake,
         [](Mistake& m) { m.decision.bestValue = 249.5; }, RowFault::kValue},
        {"poker: losing more than the bet", PokerMistake, [](Mistake& m) { m.decision.chosenValue = -1.5; },
         RowFault::kValue},
        {"poker: a value that is no number", PokerMistake, [](Mistake& m) { m.decision.chosenValue = kNaN; },
         RowFault::kValue},
        {"poker: an infinite value", PokerMistake, [](Mistake& m) { m.decision.bestValue = kInfinity; },
         RowFault::kValue},
        {"poker: the play made worth more than the best", PokerMistake,
         [](Mistake& m) { m.decision.chosenValue = 7; }, RowFault::kValue},
        {"Black Jack: more than a doubled win", BlackJackMistake, [](Mistake& m) { m.decision.bestValue = 2.5; },
         RowFault::kValue},
        {"Black Jack: more than a doubled loss", BlackJackMistake,
         [](Mistake& m) { m.decision.chosenValue = -2.1; }, RowFault::kValue},
        {"poker: a cost below nothing (at a bet of −$100 it showed as such)", PokerMistake,
         [](Mistake& m) { m.cost = -1; }, RowFault::kCost},
        {"poker: a cost that is no number", PokerMistake, [](Mistake& m) { m.cost = kNaN; }, RowFault::kCost},
        {"poker: a cost beyond what the bet can give away", PokerMistake, [](Mistake& m) { m.cost = 250.0 * m.bet + 1; },
         RowFault::kCost},
        {"poker: a cost of the largest int64", PokerMistake,
         [](Mistake& m) { m.cost = static_cast<double>(kMostInt64); }, RowFault::kCost},
        {"Black Jack: a cost beyond four bets", BlackJackMistake, [](Mistake& m) { m.cost = 4.0 * m.bet + 1; },
         RowFault::kCost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built, then changed: the case's function works on this copy only.
        Mistake m = c.row();
        c.change(m);
        // Faults are compared by their names so that a failure prints words and not the numbers of
        // an enum.
        EXPECT_EQ(history::RowFaultName(history::CheckMistake(m)), history::RowFaultName(c.expected));
        // CanUse has to agree in both directions: true for each row that passes and false for each
        // fault, whichever it is.
        EXPECT_EQ(history::CanUse(m), c.expected == RowFault::kNone);
    }
}

// Whatever decision the table comes to, refilled in the middle of the game
// or not, the recorder's row of it passes.
TEST(CheckDecision, EveryDecisionTheRecorderTakesPasses) {
    // Ties the check to the code that makes the rows: the counts come from DecisionCardsOf and are
    // not written by hand. If the two came to differ on how cards from before a refill are
    // counted, real decisions would be refused on reading, and this test would show it.
    const struct {
        const char* name;
        std::vector<TCardCode> player;
        // The cards seen since the shoe was last filled, the hand's own among them. In the third
        // case only the five is listed, so the jack, the two and the three were dealt before the
        // refill; in the last case every card was.
        std::vector<TCardCode> seen;
        bool canDouble;
    } cases[] = {
        {"the first, all from this shoe", {kTen, kSix}, {kTen, kJack, kSix, kTen + 1, kAce}, true},
        {"the first, double not allowed", {kSeven, kFour}, {kSeven, kJack, kFour}, false},
        {"after a hit, the shoe refilled before the five", {kTwo, kThree, kFive}, {kFive}, false},
        {"after hits, every card from before the refill", {kTwo, kTwo + 1, kThree, kFour}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlackJackDecisionPoint point;
        point.dealer = kJack;
        point.player = c.player;
        point.seen = c.seen;
        // Follows from the number of cards, and decides below whether surrender may be the best
        // move.
        point.first = c.player.size() == 2;
        point.canDouble = c.canDouble;
        point.bet = 500;
        // Turns the card codes into counts by value and takes the hand's own cards out of what was
        // seen. The row has to take otherSeen, and not the point's raw list, or the hand would be
        // counted twice.
        const advice::DecisionCards cards = advice::DecisionCardsOf(point);
        DecisionRecord move;
        move.cards = point.player;
        move.dealer = point.dealer;
        move.seen = cards.otherSeen;
        move.shoe = cards.shoe;
        move.doubleAllowed = cards.doubleAllowed;
        // Takes the boldest move the point allows, so a wrongly kept flag is noticed: a double
        // recorded with doubleAllowed false would come back as kMove.
        move.move = c.canDouble ? history::kDouble : history::kHit;
        // Surrender needs the first two cards. Seven and four without the double therefore give a
        // hit against a surrender, and the longer hands a hit against a stand.
        move.bestMove = point.first ? history::kSurrenderAction : history::kStand;
        // Stand-alone figures, not worked out for these cards. They only have to lie between -2
        // and 2, with the chosen one not above the best.
        move.chosenValue = -0.6;
        move.bestValue = -0.5;
        EXPECT_EQ(history::RowFaultName(history::CheckDecision(move)), history::RowFaultName(RowFault::kNone));
    }
}

PracticeRecord PokerRound() {
    PracticeRecord p;
    p.player = "Ann";
    // The key is the game and the dealt cards, here "poker 94 104 114 124 24". The check reads the
    // cards back out of this text, so it can name faults of the cards as well as of the text.
    p.situation = history::SituationKey(PokerMistake().decision);
    p.handId = 7;
    // The kept cards as text, in the order they were dealt; "104 94" holds two of the same cards
    // and is refused for the order.
    p.choice = "94 104 114 124";
    // Goes with a cost of nothing. Best and cost must tell the same story: changing this one alone
    // gives kVerdict.
    p.best = true;
    return p;
}

PracticeRecord BlackJackRound() {
    PracticeRecord p;
    p.player = "Ann";
    // Five parts between bars: dealer, player's cards, the ten counts seen, the ten counts of the
    // shoe, and 1 or 0 for the double. Here that is "blackjack 101|91 51|1 0 0 0 0 0 0 0 0 2|20 20
    // 20 20 20 20 20 20 20 80|1".
    p.situation = history::SituationKey(BlackJackMistake().decision);
    p.handId = 8;
    p.choice = "H";
    // What the hit gives away at $500: (-0.5 + 0.569923835901) * 500. Being above nothing, it
    // requires that best stays false.
    p.cost = 34.96;
    return p;
}

TEST(CheckPractice, EachKindOfRoundThatCannotBeUsedIsNamedAndTheUsableOnesPass) {
    // The end of a sound Black Jack key: counts seen, counts of the shoe, double allowed. Cases
    // put their own dealer and player cards before it, so that only those are at fault.
    const std::string tens = "|1 0 0 0 0 0 0 0 0 2|20 20 20 20 20 20 20 20 20 80|1";
    const struct {
        const char* name;
        PracticeRecord (*round)();
        // Some of these changes capture the text above by reference, which a plain function
        // pointer could not hold. The text is declared before the cases and so outlives them.
        std::function<void(PracticeRecord&)> change;
        RowFault expected;
    } cases[] = {
        {"poker played best", PokerRound, [](PracticeRecord&) {}, RowFault::kNone},
        {"poker with everything changed", PokerRound,
         [](PracticeRecord& p) {
             // An empty choice is a real one in poker, where all five cards may be changed. In
             // Black Jack a move must be named, and the same empty text is refused as kChoice.
             p.choice = "";
             p.best = false;
             // Any cost above nothing would do; without one, a round that was not best would be
             // refused for its verdict.
             p.cost = 40;
         },
         RowFault::kNone},
        {"Black Jack played worse", BlackJackRound, [](PracticeRecord&) {}, RowFault::kNone},
        {"Black Jack a double where it was allowed", BlackJackRound, [](PracticeRecord& p) { p.choice = "D"; },
         RowFault::kNone},
        {"poker giving away all the most bet can", PokerRound,
         [](PracticeRecord& p) {
             p.best = false;
             // The round's limit is taken at the largest bet the table accepts, not at the bet of
             // the hand it came from.
             p.cost = 250.0 * kMaxPokerBet;
         },
         RowFault::kNone},

        {"a situation of no game", PokerRound, [](PracticeRecord& p) { p.situation = "dice 94 104"; },
         RowFault::kSituation},
        {"a Black Jack situation missing its counts", BlackJackRound,
         [](PracticeRecord& p) { p.situation = "blackjack 101|91 51"; }, RowFault::kSituation},
        {"a Black Jack situation with dealer code 9999", BlackJackRound,
         [&tens](PracticeRecord& p) { p.situation = "blackjack 9999|91 51" + tens; }, RowFault::kSituation},
        {"a Black Jack situation with 4294967296 tens seen", BlackJackRound,
         [](PracticeRecord& p) {
             // This count is 2 to the 32nd. Cut to 32 bits it would read as 0 and the row would
             // look sound, so it has to be refused while the text is read, as kSituation and not
             // as kCounts.
             p.situation = "blackjack 101|91 51|0 0 0 0 0 0 0 0 0 4294967296|20 20 20 20 20 20 20 20 20 80|1";
         },
         RowFault::kSituation},
        {"a poker situation of five identical cards", PokerRound,
         [](PracticeRecord& p) { p.situation = "poker 94 94 94 94 94"; }, RowFault::kCardTwice},
        {"a poker situation of four cards", PokerRound,
         [](PracticeRecord& p) { p.situation = "poker 94 104 114 124"; }, RowFault::kCardCount},
        {"a Black Jack situation of a two-card 21", BlackJackRound,
         [&tens](PracticeRecord& p) { p.situation = "blackjack 101|91 131" + tens; }, RowFault::kNoDecision},
        {"a Black Jack situation with 21 aces seen", BlackJackRound,
         [](PracticeRecord& p) {
             // Unlike the count above, 21 fits an int and the text reads well. The fault is found
             // afterwards, by the same rule of 20 aces that a mistake's row meets.
             p.situation = "blackjack 101|91 51|21 0 0 0 0 0 0 0 0 0|20 20 20 20 20 20 20 20 20 80|1";
         },
         RowFault::kCounts},

        {"poker: a card kept that was not dealt", PokerRound, [](PracticeRecord& p) { p.choice = "134"; },
         RowFault::kChoice},
        {"poker: cards kept out of their order", PokerRound, [](PracticeRecord& p) { p.choice = "104 94"; },
         RowFault::kChoice},
        {"poker: a choice that is no cards", PokerRound, [](PracticeRecord& p) { p.choice = "x"; },
         RowFault::kChoice},
        {"Black Jack: no move of the table's", BlackJackRound, [](PracticeRecord& p) { p.choice = "X"; },
         RowFault::kChoice},
        {"Black Jack: two moves", BlackJackRound, [](PracticeRecord& p) { p.choice = "HS"; }, RowFault::kChoice},
        {"Black Jack: no move", BlackJackRound, [](PracticeRecord& p) { p.choice = ""; }, RowFault::kChoice},
        {"Black Jack: a double the table did not allow", BlackJackRound,
         [&tens](PracticeRecord& p) {
             // Drops the final 1 and writes 0, turning off the double and nothing else. The same
             // choice with the flag on passes in an earlier case.
             p.situation = "blackjack 101|91 51" + tens.substr(0, tens.size() - 1) + "0";
             p.choice = "D";
         },
         RowFault::kChoice},

        {"a cost below nothing", BlackJackRound, [](PracticeRecord& p) { p.cost = -1; }, RowFault::kCost},
        {"a cost that is no number", BlackJackRound, [](PracticeRecord& p) { p.cost = kNaN; }, RowFault::kCost},
        {"poker: more than the most bet can give away", PokerRound,
         [](PracticeRecord& p) {
             // Keeps the verdict in step with the cost, so that the one dollar over the limit is
             // the only fault.
             p.best = false;
             p.cost = 250.0 * kMaxPokerBet + 1;
         },
         RowFault::kCost},
        {"Black Jack: more than four of the most bet", BlackJackRound,
         [](PracticeRecord& p) { p.cost = 4.0 * kMaxBlackJackBet + 1; }, RowFault::kCost},
        {"best though it cost $34.96", BlackJackRound, [](PracticeRecord& p) { p.best = true; }, RowFault::kVerdict},
        {"not best at no cost", PokerRound, [](PracticeRecord& p) { p.best = false; }, RowFault::kVerdict},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeRecord p = c.round();
        c.change(p);
        EXPECT_EQ(history::RowFaultName(history::CheckPractice(p)), history::RowFaultName(c.expected));
        EXPECT_EQ(history::CanUse(p), c.expected == RowFault::kNone);
    }
}

// A settled flush, kept whole, that passes every check. A poker row has to agree with itself
// across fields: the hold with the deal, the final five with the hold, the result with the final
// five, and the payment with the result and the bet.
HandRecord PokerRow() {
    HandRecord row;
    row.player = "Ann";
    row.game = history::Game::Poker;
    row.bet = 100;
    row.dealt = kFlush;
    row.held = kFlush;
    row.finalCards = kFlush;
    row.result = "Flush";
    // The stake is part of what is paid: five times $100 for a flush, though its net value is 4
    // per dollar. A payment of 499 is refused.
    row.paid = 500;
    row.moneyAfter = 5400;
    row.bestEv = kFlushBest;
    row.chosenEv = kFlushKept;
    row.decisions = {PokerMistake().decision};
    return row;
}

// Ten and six against the jack, hit, and a nine: over 21.
HandRecord BlackJackRow() {
    HandRecord row;
    row.player = "Ann";
    row.game = history::Game::BlackJack;
    row.bet = 500;
    // In the order of the deal: player, dealer, player. The first and third must be the player's
    // first two cards and the second the dealer's; the case that swaps the first two is refused.
    row.dealt = {kTen, kJack, kSix};
    // One letter for each move, with commas between. Nothing may follow a stand, and a double
    // cannot follow a hit.
    row.actions = "H";
    row.dealerCards = {kJack};
    // 10 + 6 + 9 = 25, over 21, which is why the bet is lost with nothing paid and the dealer has
    // just the one card.
    row.playerCards = {kTen, kSix, kNine};
    row.result = std::string(history::kBust);
    row.paid = 0;
    row.moneyAfter = 4500;
    row.bestEv = kSurrender;
    row.chosenEv = kHit;
    row.decisions = {BlackJackMistake().decision};
    return row;
}

// Takes its row by value, so a case can write r = CutShort(r). Player, game, bet, money and the
// doubled and surrendered flags stay as they were; cards, moves, values and decisions go.
HandRecord CutShort(HandRecord row) {
    row.dealt.clear();
    row.held.clear();
    row.finalCards.clear();
    row.actions.clear();
    row.dealerCards.clear();
    row.playerCards.clear();
    row.result = std::string(history::kCutShort);
    // A game cut short pays nothing; a case below sets 100 here and gets kPaid.
    row.paid = 0;
    // Emptied and not set to 0, since 0 would be a value in its own right: a play that neither
    // wins nor loses on average.
    row.bestEv.reset();
    row.chosenEv.reset();
    row.decisions.clear();
    return row;
}

// A game of the player's ten and seven, the dealer's jack: settled as `result` after `actions`.
void Settled(HandRecord& row, const char* actions, std::string_view result, std::int64_t paid) {
    // Both sides have 17 whatever result is passed in, so these cases try how result, moves, flags
    // and payment fit together, not who had the better hand. The flags are left to the caller.
    row.dealt = {kTen, kJack, kSeven};
    row.playerCards = {kTen, kSeven};
    row.dealerCards = {kJack, kSeven};
    row.actions = actions;
    row.result = std::string(result);
    row.paid = paid;
    // The decision the row came with is about ten and six, not this hand. The values in bestEv and
    // chosenEv stay, and a case without any move has to clear them itself.
    row.decisions.clear();
}

// The same scheme for whole games, where the fields also have to fit one another. Many cases
// therefore change several fields together, to move from one sound game to another before the one
// thing under test is spoiled.
TEST(CheckHand, EachKindOfRowThatCannotBeCountedIsNamedAndTheUsableOnesPass) {
    const struct {
        const char* name;
        HandRecord (*row)();
        std::function<void(HandRecord&)> change;
        RowFault expected;
    } cases[] = {
        {"poker as the recorder writes it", PokerRow, [](HandRecord&) {}, RowFault::kNone},
        {"poker staked, not dealt yet", PokerRow, [](HandRecord& r) { r = CutShort(r); }, RowFault::kNone},
        {"poker cut short after the hold", PokerRow,
         [](HandRecord& r) {
             HandRecord cut = CutShort(r);
             // Dealt and held are put back while the final five stays empty: the game stopped
             // between the hold and the new cards.
             cut.dealt = kFlush;
             cut.held = {94, 104};
             r = cut;
         },
         RowFault::kNone},
        {"poker: three changed, nothing made", PokerRow,
         [](HandRecord& r) {
             r.held = {94, 104};
             // The ten and jack stay in the first two boxes and the other three cards are new.
             // None of the changed cards 114, 124 and 24 returns; 22 is a three as well, but of
             // another suit.
             r.finalCards = {94, 104, 22, 53, 71};
             r.result = "Nothing";
             r.paid = 0;
             r.chosenEv = -0.5;
             // The recorded decision tells of the flush kept whole, which is no longer this row's
             // hold.
             r.decisions.clear();
         },
         RowFault::kNone},
        {"poker: a royal flush paid 250 times", PokerRow,
         [](HandRecord& r) {
             r.held = {94, 104, 114, 124};
             r.finalCards = {94, 104, 114, 124, 134};
             r.result = "Royal Flush";
             r.paid = 250 * r.bet;
             // This hold is the best one, so both values are 316/47. The value is the average at
             // the moment of choosing and does not become 249 because the royal flush came.
             r.chosenEv = r.bestEv;
             r.decisions.clear();
         },
         RowFault::kNone},
        {"Black Jack as the recorder writes it", BlackJackRow, [](HandRecord&) {}, RowFault::kNone},
        {"Black Jack staked, not dealt yet", BlackJackRow, [](HandRecord& r) { r = CutShort(r); }, RowFault::kNone},
        {"Black Jack cut short after its double", BlackJackRow,
         [](HandRecord& r) {
             r = CutShort(r);
             // Set after the call, on a row whose moves are empty. In a game cut short the flag
             // may stand without its D, while in a settled game the two must go together.
             r.doubled = true;
         },
         RowFault::kNone},
        {"Black Jack: a surrender gives half back", BlackJackRow,
         [](HandRecord& r) {
             Settled(r, "R", history::kSurrender, 250);
             // Result, move and flag have to say the same. Without this flag the row is refused as
             // kResult, and with the flag but a stand for the move as kMove.
             r.surrendered = true;
         },
         RowFault::kNone},
        {"Black Jack: a doubled win pays the doubled stake twice", BlackJackRow,
         [](HandRecord& r) {
             // The double makes the stake 2 * 500 = 1000, and a win pays the stake twice: 2000.
             // The row's bet stays at the 500 first staked.
             Settled(r, "D", history::kWin, 2000);
             r.doubled = true;
         },
         RowFault::kNone},
        {"Black Jack: a black jack is paid 3 to 2 with the stake", BlackJackRow,
         [](HandRecord& r) {
             // The stake of 500 comes back with 3 to 2 on top: 500 + 750 = 1250. There are no
             // moves, since a two-card 21 leaves nothing to decide.
             Settled(r, "", history::kPlayerBlackJack, 1250);
             r.playerCards = {kAce, kTen};
             // Changed along with the player's cards, which must be the first and third of the
             // deal.
             r.dealt = {kAce, kJack, kTen};
             r.bestEv.reset();
             r.chosenEv.reset();
         },
         RowFault::kNone},
        {"Black Jack: a push gives the stake back", BlackJackRow,
         [](HandRecord& r) { Settled(r, "S", history::kPush, 500); }, RowFault::kNone},
        {"Black Jack: three moves given away, below a doubled loss", BlackJackRow,
         [](HandRecord& r) {
             r.playerCards = {kTwo, kThree, kTwo + 1, kFour, kNine};
             r.dealt = {kTwo, kJack, kThree};
             r.actions = "H,H,H";
             r.bestEv = -0.3;
             // What each move gave away adds up over the game: 2.2 below the best over three hits,
             // from -0.3 down to -2.5. The floor of -2 for a single decision therefore cannot be
             // used for the whole game.
             r.chosenEv = -2.5;
             r.decisions.clear();
         },
         RowFault::kNone},

        // Bets.
        {"poker: under the least bet", PokerRow, [](HandRecord& r) { r.bet = kMinPokerBet - 5; }, RowFault::kBet},
        {"Black Jack: poker's least bet", BlackJackRow, [](HandRecord& r) { r.bet = kMinPokerBet; }, RowFault::kBet},
        {"Black Jack: the largest bet the file holds", BlackJackRow, [](HandRecord& r) { r.bet = kMostInt64; },
         RowFault::kBet},

        // Cards.
        {"poker: Black Jack's cards in it", PokerRow, [](HandRecord& r) { r.dealerCards = {kJack}; },
         RowFault::kCardCount},
        {"poker: four cards dealt", PokerRow, [](HandRecord& r) { r.dealt.pop_back(); }, RowFault::kCardCount},
        {"poker: a dealt code of no card", PokerRow, [](HandRecord& r) { r.dealt[2] = 0; }, RowFault::kCardCode},
        {"poker: five identical cards dealt", PokerRow,
         [](HandRecord& r) {
             r.dealt = {94, 94, 94, 94, 94};
             r.held.clear();
         },
         RowFault::kCardTwice},
        {"poker: a final five with a card twice", PokerRow, [](HandRecord& r) { r.finalCards[4] = 94; },
         RowFault::kCardTwice},
        {"poker: settled with no final five", PokerRow, [](HandRecord& r) { r.finalCards.clear(); },
         RowFault::kCardCount},
        {"Black Jack: poker's cards in it", BlackJackRow, [](HandRecord& r) { r.held = {kTen}; },
         RowFault::kCardCount},
        {"Black Jack: two cards dealt", BlackJackRow, [](HandRecord& r) { r.dealt.pop_back(); },
         RowFault::kCardCount},
        {"Black Jack: a dealer's card of no card", BlackJackRow, [](HandRecord& r) { r.dealerCards = {15}; },
         RowFault::kCardCode},
        {"Black Jack: eleven of one card, more than two fillings of the shoe hold", BlackJackRow,
         [](HandRecord& r) {
             // Round brackets matter: they make eleven copies of the two, while braces would make
             // a list of two cards. A game may span a refill, so up to 5 + 5 = 10 copies are
             // possible and eleven is the first number that is not.
             r.playerCards = std::vector<TCardCode>(11, kTwo);
             r.dealt = {kTwo, kJack, kTwo};
         },
         RowFault::kCardTwice},
        {"Black Jack: the deal not player, dealer, player", BlackJackRow,
         [](HandRecord& r) { r.dealt = {kJack, kTen, kSix}; }, RowFault::kCardCount},

        // Holds.
        {"poker: a card kept that was not dealt", PokerRow, [](HandRecord& r) { r.held = {94, 134}; },
         RowFault::kHold},
        {"poker: a kept card gone from its box", PokerRow,
         [](HandRecord& r) { r.finalCards = {104, 94, 114, 124, 24}; }, RowFault::kHold},
        {"poker: a changed card dealt again", PokerRow,
         [](HandRecord& r) {
             // The final five is still the flush, so 24 was given up and then came back in the
             // same box, which a deck without the changed cards cannot do.
             r.held = {94, 104, 114, 124};
             r.decisions.clear();
         },
         RowFault::kHold},
        {"poker: a final five with nothing dealt", PokerRow, [](HandRecord& r) { r.dealt.clear(); r.held.clear(); },
         RowFault::kHold},

        // Moves.
        {"poker: doubled", PokerRow, [](HandRecord& r) { r.doubled = true; }, RowFault::kMove},
        {"poker: Black Jack's moves", PokerRow, [](HandRecord& r) { r.actions = "H"; }, RowFault::kMove},
        {"Black Jack: no move of the table's", BlackJackRow, [](HandRecord& r) { r.actions = "X"; },
         RowFault::kMove},
        {"Black Jack: a double after a hit", BlackJackRow, [](HandRecord& r) { r.actions = "H,D"; },
         RowFault::kMove},
        {"Black Jack: a hit after a stand", BlackJackRow, [](HandRecord& r) { r.actions = "S,H"; },
         RowFault::kMove},
        {"Black Jack: moves not apart by commas", BlackJackRow, [](HandRecord& r) { r.actions = "H,,S"; },
         RowFault::kMove},
        {"Black Jack: doubled after a hit", BlackJackRow, [](HandRecord& r) { r.doubled = true; }, RowFault::kMove},
        {"Black Jack: surrendered with a stand", BlackJackRow,
         [](HandRecord& r) {
             Settled(r, "S", history::kSurrender, 250);
             // The flag and the result agree here, and half the bet is paid; only the move tells
             // of a stand.
             r.surrendered = true;
         },
         RowFault::kMove},

        // Results and payments.
        {"poker: a combination no hand makes", PokerRow, [](HandRecord& r) { r.result = "Five of a Kind"; },
         RowFault::kResult},
        {"poker: a result its final five do not make", PokerRow, [](HandRecord& r) { r.result = "Straight"; },
         RowFault::kResult},
        {"poker: Black Jack's outcome", PokerRow, [](HandRecord& r) { r.result = "win"; }, RowFault::kResult},
        {"Black Jack: poker's combination", BlackJackRow, [](HandRecord& r) { r.result = "Flush"; },
         RowFault::kResult},
        {"Black Jack: a surrender not said to be one", BlackJackRow,
         [](HandRecord& r) { Settled(r, "R", history::kSurrender, 250); }, RowFault::kResult},
        {"poker: a flush paid less than five times the bet", PokerRow, [](HandRecord& r) { r.paid = 499; },
         RowFault::kPaid},
        {"poker: cut short and paid", PokerRow,
         [](HandRecord& r) {
             r = CutShort(r);
             r.paid = 100;
         },
         RowFault::kPaid},
        {"Black Jack: a win paying the stake back only", BlackJackRow,
         [](HandRecord& r) { Settled(r, "S", history::kWin, 500); }, RowFault::kPaid},
        {"Black Jack: a black jack paid 2 to 1", BlackJackRow,
         [](HandRecord& r) { Settled(r, "", history::kPlayerBlackJack, 1500); }, RowFault::kPaid},
        {"Black Jack: a doubled win paid as undoubled", BlackJackRow,
         [](HandRecord& r) {
             // Right for an undoubled win at 500, so the flag on the next line is what makes this
             // payment too small by half.
             Settled(r, "D", history::kWin, 1000);
             r.doubled = true;
         },
         RowFault::kPaid},
        {"Black Jack: the largest payment the file holds", BlackJackRow, [](HandRecord& r) { r.paid = kMostInt64; },
         RowFault::kPaid},

        // Values and money.
        {"poker: worth more than the royal flush pays", PokerRow, [](HandRecord& r) { r.bestEv = 250; },
         RowFault::kValue},
        {"poker: the play made worth more than the best", PokerRow, [](HandRecord& r) { r.chosenEv = 7; },
         RowFault::kValue},
        {"Black Jack: more than a doubled win", BlackJackRow, [](HandRecord& r) { r.bestEv = 3; }, RowFault::kValue},
        {"Black Jack: a value that is no number", BlackJackRow, [](HandRecord& r) { r.chosenEv = kNaN; },
         RowFault::kValue},
        {"Black Jack: more given away than its one later move can", BlackJackRow,
         [](HandRecord& r) { r.chosenEv = -6.5; }, RowFault::kValue},
        {"money beyond what users.pin holds", PokerRow, [](HandRecord& r) { r.moneyAfter = kMostInt64; },
         RowFault::kMoney},
        {"money written ahead beyond what users.pin holds", BlackJackRow,
         [](HandRecord& r) { r.unconfirmedFrom = -(std::int64_t{1} << 40); }, RowFault::kMoney},

        // Its decisions.
        {"poker: a Black Jack decision in it", PokerRow,
         [](HandRecord& r) { r.decisions = {BlackJackMistake().decision}; }, RowFault::kCardCount},
        {"Black Jack: a decision with 21 aces seen", BlackJackRow, [](HandRecord& r) { r.decisions[0].seen[0] = 21; },
         RowFault::kCounts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandRecord row = c.row();
        c.change(row);
        // The hand's own fields and each decision kept with it are judged in this one call: 21
        // aces seen in a decision come back as the fault of the whole row.
        EXPECT_EQ(history::RowFaultName(history::CheckHand(row)), history::RowFaultName(c.expected));
        EXPECT_EQ(history::CanUse(row), c.expected == RowFault::kNone);
    }
}

// The number has to be judged at its full width, before it becomes a card code. Narrowed first,
// 300 would turn into 300 - 256 = 44, a real card, and no later check could tell that the file
// held something else.
TEST(CardCodeOf, ANumberFromTheFileIsACodeOnlyWhenItIsACard) {
    const struct {
        std::int64_t number;
        // No value stands for "not a card", so a caller cannot mistake a bad number for some code.
        std::optional<TCardCode> expected;
    } cases[] = {
        {94, 94}, {11, 11}, {134, 134},
        {9999, std::nullopt},  // a byte would make it 15
        {300, std::nullopt},   // a byte would make it 44, the five of hearts
        {15, std::nullopt},    {140, std::nullopt}, {0, std::nullopt},
        {-1, std::nullopt},    {kMostInt64, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(history::CardCodeOf(c.number), c.expected);
    }
}

}  // namespace
}  // namespace zolvena::testing
