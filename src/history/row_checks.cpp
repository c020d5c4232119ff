#include "history/row_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "advice/decision_cards.h"
#include "core/money.h"
#include "core/table_state.h"
#include "odds/blackjack_shoe.h"
#include "poker/evaluate.h"
#include "poker/poker_table.h"

namespace zolvena::history {

namespace {

constexpr int kCodesInDeck = TBaseDeck::Count();
constexpr int kDecks = kShoeSize / kCodesInDeck;
// A doubled game stakes twice the bet, and loses or wins it whole.
constexpr double kDoubledStakes = 2;

constexpr int RoyalMultiplier() {
    for (const PayLine& line : kPayTable)
        if (line.name == kRoyalFlush) return line.multiplier;
    return 0;
}

// What a combination pays a dollar of the bet: nothing for "Nothing" and a hand cut short.
int Multiplier(std::string_view combination) {
    for (const PayLine& line : kPayTable)
        if (line.name == combination) return line.multiplier;
    return 0;
}

bool BetWithin(Game game, std::int64_t bet) {
    return game == Game::Poker ? bet >= kMinPokerBet && bet <= kMaxPokerBet
                               : bet >= kMinBlackJackBet && bet <= kMaxBlackJackBet;
}

std::int64_t MostBet(Game game) { return game == Game::Poker ? kMaxPokerBet : kMaxBlackJackBet; }

Game GameOf(const DecisionRecord& decision) { return IsBlackJack(decision) ? Game::BlackJack : Game::Poker; }

bool AllCards(const Cards& cards) {
    return std::all_of(cards.begin(), cards.end(), [](TCardCode code) { return IsValidCard(code); });
}

bool Distinct(const Cards& cards) {
    for (auto it = cards.begin(); it != cards.end(); ++it)
        if (std::find(cards.begin(), it, *it) != it) return false;
    return true;
}

// Five different cards of the deck.
RowFault CheckFive(const Cards& cards) {
    if (cards.size() != kPokerBoxes) return RowFault::kCardCount;
    if (!AllCards(cards)) return RowFault::kCardCode;
    if (!Distinct(cards)) return RowFault::kCardTwice;
    return RowFault::kNone;
}

// The kept cards are some of the dealt, in table order.
bool KeptFrom(const Cards& dealt, const Cards& kept) {
    auto at = dealt.begin();
    for (const TCardCode code : kept) {
        at = std::find(at, dealt.end(), code);
        if (at == dealt.end()) return false;
        ++at;
    }
    return true;
}

bool InRange(double value, const ValueRange& range) {
    return std::isfinite(value) && value >= range.low && value <= range.high;
}

std::size_t ValueIndex(TCardCode code) { return static_cast<std::size_t>(odds::ValueOf(code) - 1); }

// The dealer's card and the player's, the cards seen before them and the
// shoe as the recorder takes them (advice::DecisionCardsOf): a shoe filled
// with five decks, and one more of a value for each card in play dealt
// before it was refilled; everything drawn since it was filled within it.
RowFault CheckBlackJackSituation(const DecisionRecord& d) {
    if (!IsValidCard(d.dealer) || !AllCards(d.cards)) return RowFault::kCardCode;
    if (d.cards.size() < 2) return RowFault::kCardCount;
    odds::Counts inPlay{};
    ++inPlay[ValueIndex(d.dealer)];
    for (const TCardCode code : d.cards) ++inPlay[ValueIndex(code)];
    const odds::Counts full = odds::FullShoe();
    for (std::size_t k = 0; k < full.size(); ++k) {
        const std::int64_t seen = d.seen[k], shoe = d.shoe[k];
        if (seen < 0 || shoe < full[k] || shoe > full[k] + inPlay[k] || seen + inPlay[k] > shoe)
            return RowFault::kCounts;
    }
    // Five decks of a card, and any of its value dealt before the refill.
    std::map<TCardCode, int> copies;
    ++copies[d.dealer];
    for (const TCardCode code : d.cards) ++copies[code];
    for (const auto& [code, count] : copies)
        if (count > kDecks + d.shoe[ValueIndex(code)] - full[ValueIndex(code)]) return RowFault::kCardTwice;
    std::vector<int> values;
    for (const TCardCode code : d.cards) values.push_back(odds::ValueOf(code));
    if (!advice::DecisionLeft(values)) return RowFault::kNoDecision;
    return RowFault::kNone;
}

RowFault CheckSituation(const DecisionRecord& d) {
    return IsBlackJack(d) ? CheckBlackJackSituation(d) : CheckFive(d.cards);
}

// Hit and stand at every decision; double and surrender at the first, with
// two cards, double only where the table allowed it.
bool MoveAllowed(const DecisionRecord& d, char move) {
    const bool first = d.cards.size() == 2;
    switch (move) {
        case kHit:
        case kStand: return true;
        case kDouble: return first && d.doubleAllowed;
        case kSurrenderAction: return first;
        default: return false;
    }
}

bool IsPokerResult(std::string_view result) {
    return result == kCutShort ||
           std::find(kCombinationNames.begin(), kCombinationNames.end(), result) != kCombinationNames.end();
}

// What the settlement adds for each outcome, as the Black Jack table pays it.
std::optional<std::int64_t> BlackJackPaid(const HandRecord& row) {
    const auto bet = static_cast<TMoney>(row.bet);
    const std::int64_t staked = Staked(row);
    const std::string_view result = row.result;
    if (result == kCutShort || result == kLoss || result == kBust || result == kDealerBlackJack) return 0;
    if (result == kPush) return staked;
    if (result == kWin || result == kDealerBust) return 2 * staked;
    if (result == kPlayerBlackJack) return row.bet + OneAndHalfOf(bet);
    if (result == kSurrender) return HalfOf(bet);
    return std::nullopt;
}

// "H,H,S": letters of the table's moves; double and surrender only as the
// first, and nothing after them or after a stand.
bool ActionsPlayable(std::string_view actions) {
    if (actions.empty()) return true;
    std::size_t index = 0;
    bool ended = false;
    for (std::size_t at = 0;; at += 2, ++index) {
        if (at >= actions.size() || ended) return false;
        const char move = actions[at];
        if (move != kHit && move != kStand && move != kDouble && move != kSurrenderAction) return false;
        if ((move == kDouble || move == kSurrenderAction) && index > 0) return false;
        ended = move != kHit;
        if (at + 1 == actions.size()) return true;
        if (actions[at + 1] != ',') return false;
    }
}

bool MoneyWithin(std::int64_t money) {
    return money >= std::numeric_limits<TMoney>::min() && money <= std::numeric_limits<TMoney>::max();
}

RowFault CheckPokerHand(const HandRecord& row) {
    if (row.doubled || row.surrendered || !row.actions.empty()) return RowFault::kMove;
    if (!row.dealerCards.empty() || !row.playerCards.empty()) return RowFault::kCardCount;
    // Staked and not dealt yet, the row has no cards.
    if (!row.dealt.empty())
        if (const RowFault fault = CheckFive(row.dealt); fault != RowFault::kNone) return fault;
    if (!KeptFrom(row.dealt, row.held)) return RowFault::kHold;
    if (!row.finalCards.empty()) {
        if (const RowFault fault = CheckFive(row.finalCards); fault != RowFault::kNone) return fault;
        if (row.dealt.empty()) return RowFault::kHold;
        // A card kept stays in its box; one changed is never dealt again.
        for (std::size_t box = 0; box < kPokerBoxes; ++box) {
            const bool kept = std::find(row.held.begin(), row.held.end(), row.dealt[box]) != row.held.end();
            const bool dealtBefore =
                std::find(row.dealt.begin(), row.dealt.end(), row.finalCards[box]) != row.dealt.end();
            if (kept ? row.finalCards[box] != row.dealt[box] : dealtBefore) return RowFault::kHold;
        }
    }
    if (!IsPokerResult(row.result)) return RowFault::kResult;
    if (row.result != kCutShort) {
        if (row.finalCards.empty()) return RowFault::kCardCount;
        std::array<TCardCode, kPokerBoxes> five{};
        std::copy(row.finalCards.begin(), row.finalCards.end(), five.begin());
        if (EvaluatePokerHand(five) != row.result) return RowFault::kResult;
    }
    if (row.paid != row.bet * Multiplier(row.result)) return RowFault::kPaid;
    return RowFault::kNone;
}

RowFault CheckBlackJackHand(const HandRecord& row) {
    if (!row.held.empty() || !row.finalCards.empty()) return RowFault::kCardCount;
    if (!row.dealt.empty() && row.dealt.size() != 3) return RowFault::kCardCount;
    if (!AllCards(row.dealt) || !AllCards(row.dealerCards) || !AllCards(row.playerCards)) return RowFault::kCardCode;
    // A game may run past a refill of the shoe, never past two.
    std::map<TCardCode, int> copies;
    for (const Cards* hand : {&row.dealerCards, &row.playerCards})
        for (const TCardCode code : *hand) ++copies[code];
    for (const auto& [code, count] : copies)
        if (count > 2 * kDecks) return RowFault::kCardTwice;
    // Dealt player, dealer, player.
    if (row.dealt.size() == 3 && row.playerCards.size() >= 2 && !row.dealerCards.empty() &&
        row.dealt != Cards{row.playerCards[0], row.dealerCards[0], row.playerCards[1]})
        return RowFault::kCardCount;
    if (!ActionsPlayable(row.actions)) return RowFault::kMove;
    if (row.doubled && (row.surrendered || (!row.actions.empty() && row.actions != std::string(1, kDouble))))
        return RowFault::kMove;
    if (row.surrendered && row.actions != std::string(1, kSurrenderAction)) return RowFault::kMove;
    const std::optional<std::int64_t> paid = BlackJackPaid(row);
    if (!paid || row.surrendered != (row.result == kSurrender)) return RowFault::kResult;
    if (row.paid != *paid) return RowFault::kPaid;
    return RowFault::kNone;
}

}  // namespace

std::string_view RowFaultName(RowFault fault) {
    switch (fault) {
        case RowFault::kNone: return "none";
        case RowFault::kCardCode: return "card code";
        case RowFault::kCardTwice: return "card twice";
        case RowFault::kCardCount: return "card count";
        case RowFault::kNoDecision: return "no decision";
        case RowFault::kHold: return "hold";
        case RowFault::kCounts: return "counts";
        case RowFault::kBet: return "bet";
        case RowFault::kMove: return "move";
        case RowFault::kValue: return "value";
        case RowFault::kCost: return "cost";
        case RowFault::kSituation: return "situation";
        case RowFault::kChoice: return "choice";
        case RowFault::kVerdict: return "verdict";
        case RowFault::kResult: return "result";
        case RowFault::kPaid: return "paid";
        case RowFault::kMoney: return "money";
    }
    return "?";
}

ValueRange ValuesOf(Game game) {
    if (game == Game::Poker) return {-1.0, RoyalMultiplier() - 1.0};
    return {-kDoubledStakes, kDoubledStakes};
}

RowFault CheckDecision(const DecisionRecord& d) {
    if (const RowFault fault = CheckSituation(d); fault != RowFault::kNone) return fault;
    if (IsBlackJack(d)) {
        if (!MoveAllowed(d, d.move) || !MoveAllowed(d, d.bestMove)) return RowFault::kMove;
    } else if (!KeptFrom(d.cards, d.held) || (d.bestHeld && !KeptFrom(d.cards, *d.bestHeld))) {
        return RowFault::kHold;
    }
    const ValueRange range = ValuesOf(GameOf(d));
    if (!InRange(d.chosenValue, range) || !InRange(d.bestValue, range) || d.chosenValue > d.bestValue)
        return RowFault::kValue;
    return RowFault::kNone;
}

RowFault CheckMistake(const Mistake& m) {
    const Game game = GameOf(m.decision);
    if (!BetWithin(game, m.bet)) return RowFault::kBet;
    if (const RowFault fault = CheckDecision(m.decision); fault != RowFault::kNone) return fault;
    if (!std::isfinite(m.cost) || m.cost < 0 || m.cost > ValuesOf(game).Width() * static_cast<double>(m.bet))
        return RowFault::kCost;
    return RowFault::kNone;
}

RowFault CheckPractice(const PracticeRecord& p) {
    const std::optional<DecisionRecord> situation = ParseSituationKey(p.situation);
    if (!situation) return RowFault::kSituation;
    if (const RowFault fault = CheckSituation(*situation); fault != RowFault::kNone) return fault;
    const Game game = GameOf(*situation);
    if (game == Game::Poker) {
        const std::optional<Cards> kept = ParseCards(p.choice);
        if (!kept || !KeptFrom(situation->cards, *kept)) return RowFault::kChoice;
    } else if (p.choice.size() != 1 || !MoveAllowed(*situation, p.choice[0])) {
        return RowFault::kChoice;
    }
    // No bet in the round: the most the game's bet can give away.
    if (!std::isfinite(p.cost) || p.cost < 0 ||
        p.cost > ValuesOf(game).Width() * static_cast<double>(MostBet(game)))
        return RowFault::kCost;
    if (p.best != (p.cost < kLeastCost)) return RowFault::kVerdict;
    return RowFault::kNone;
}

RowFault CheckHand(const HandRecord& row) {
    if (!BetWithin(row.game, row.bet)) return RowFault::kBet;
    const RowFault fault = row.game == Game::Poker ? CheckPokerHand(row) : CheckBlackJackHand(row);
    if (fault != RowFault::kNone) return fault;
    // The best play's value lies in the game's range; the play made is worth
    // no more. At Black Jack it is the first move's value less what each
    // later one gave away against the best there, at most the range's width
    // a move, and a move at most a card of the player's after the first two.
    const ValueRange range = ValuesOf(row.game);
    if (row.bestEv && !InRange(*row.bestEv, range)) return RowFault::kValue;
    if (row.chosenEv) {
        const std::size_t laterMoves = row.playerCards.size() > 2 ? row.playerCards.size() - 2 : 0;
        const double lowest =
            row.game == Game::Poker ? range.low : range.low - range.Width() * static_cast<double>(laterMoves);
        if (!std::isfinite(*row.chosenEv) || *row.chosenEv < lowest || *row.chosenEv > range.high ||
            (row.bestEv && *row.chosenEv > *row.bestEv))
            return RowFault::kValue;
    }
    if (!MoneyWithin(row.moneyAfter) || (row.unconfirmedFrom && !MoneyWithin(*row.unconfirmedFrom)))
        return RowFault::kMoney;
    for (const DecisionRecord& decision : row.decisions) {
        if (GameOf(decision) != row.game) return RowFault::kCardCount;
        if (const RowFault f = CheckDecision(decision); f != RowFault::kNone) return f;
    }
    return RowFault::kNone;
}

std::optional<TCardCode> CardCodeOf(std::int64_t number) {
    if (number < 0 || number > std::numeric_limits<TCardCode>::max()) return std::nullopt;
    const auto code = static_cast<TCardCode>(number);
    if (!IsValidCard(code)) return std::nullopt;
    return code;
}

}  // namespace zolvena::history
