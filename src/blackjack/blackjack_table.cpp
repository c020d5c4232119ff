/*
 * Runs a Black Jack game from button to button. StartGame takes and saves the bet, then deals;
 * Hit, Stand and Double go on from there, and a game ends in SettleBlackJack, a surrender or
 * VoidGame, each of which tells the observers through Settled. Cards come from the shoe through
 * DealCard, which keeps state_, the two card lists and the pictures in step. A PictureError thrown
 * on the way unwinds to Guarded, which voids the game. Observers hear of a choice before its
 * effects.
 */
#include "blackjack_table.h"

#include <string>

#include "blackjack/hand_score.h"
#include "blackjack/row_layout.h"
#include "core/pacing.h"

namespace zolvena {

// The state and the places that belong to one of the two hands.
struct BlackJackTable::Hand {
    const char* prefix;  // picture names: prefix + number in the row
    std::int32_t& count;
    std::int32_t& score;
    std::int32_t& aces;
    std::int32_t& rowLeft;
    std::vector<TCardCode>& cards;
    int rowTop;
    void (BlackJackView::*showScore)(const std::string&);
};

BlackJackTable::Hand BlackJackTable::DealerHand() {
    return {"comp", state_.DealerCardCount, state_.DealerScore, state_.DealerAces,
            state_.DealerRowLeft, dealerCards_, pacing::kDealerRowTop, &BlackJackView::SetDealerScoreText};
}

BlackJackTable::Hand BlackJackTable::PlayerHand() {
    return {"user", state_.PlayerCardCount, state_.PlayerScore, state_.PlayerAces,
            state_.PlayerRowLeft, playerCards_, pacing::kPlayerRowTop, &BlackJackView::SetPlayerScoreText};
}

// ---- shoe -----------------------------------------------------------------

void BlackJackTable::ShuffleShoe() {
    // Totals are cleared here and not in FillShoe, because DealCard also refills in the middle of
    // a game, when the hands must keep theirs.
    state_.DealerScore = 0;
    state_.PlayerScore = 0;
    FillShoe();
}

// Draws base-deck slots and refuses a slot already placed five times, so
// each code ends in exactly five of the 260 slots.
void BlackJackTable::FillShoe() {
    view_.SetShoeBoxVisible(true);
    state_.ShoePos = 1;
    FillBaseDeck(state_.BlackJackDeck);
    state_.ShoeCopies.Clear();
    int next = 1;
    while (next <= kShoeSize) {
        const int slot = slots_.NextSlot();
        // A full slot is drawn again without moving next, so the loop ends only if NextSlot keeps
        // reaching slots with room left.
        if (state_.ShoeCopies[slot] >= kCopiesPerCode) continue;
        ++state_.ShoeCopies[slot];
        state_.Shoe[next] = state_.BlackJackDeck[slot];
        ++next;
        view_.SetShoeProgress(next);
        view_.Pause(pacing::kShoeCardPause);
        view_.Pump();
    }
    view_.SetShoeBoxVisible(false);
}

// ---- dealing --------------------------------------------------------------

void BlackJackTable::DealDealerCard() { DealCard(DealerHand()); }
void BlackJackTable::DealPlayerCard() { DealCard(PlayerHand()); }

void BlackJackTable::DealCard(const Hand& hand) {
    // A long game may use the shoe up; it is refilled then and the hands stay.
    if (state_.ShoePos > kShoeSize) FillShoe();

    // ClearBlackJackTable leaves the ace counts alone; a hand's first card resets them here.
    if (hand.count == 0) hand.aces = 0;
    const int n = ++hand.count;
    hand.rowLeft = RowLeftEdge(n);
    // The cards already lying move first to their places in a row of n, leaving the nth place open
    // for the flight.
    for (int i = 1; i < n; ++i) {
        view_.MovePicture(hand.prefix + std::to_string(i), RowCardLeft(n, i), hand.rowTop);
        view_.Pause(pacing::kCloseUpPause);
        view_.Pump();
    }

    const std::string name = hand.prefix + std::to_string(n);
    view_.CreatePicture(name, state_.DeckLeft, state_.DeckTop, CardBackPath(state_.AppPath));
    view_.Pump();

    const int target = RowCardLeft(n, n);
    int left = state_.DeckLeft;
    int top = state_.DeckTop;
    // A step that sets both axes is shown as two moves, left and then top, each with its pause.
    for (const FlightStep& step : FlightPath(state_.DeckLeft, state_.DeckTop, target, hand.rowTop)) {
        if (step.setsLeft) {
            left = step.left;
            view_.MovePicture(name, left, top);
            view_.Pause(pacing::kFlightAxisPause);
        }
        if (step.setsTop) {
            top = step.top;
            view_.MovePicture(name, left, top);
            view_.Pause(pacing::kFlightAxisPause);
        }
        view_.Pump();
    }
    view_.MovePicture(name, target, hand.rowTop);

    // No pump from here on: the face, ShoePos and the total change together.
    const TCardCode code = state_.Shoe[state_.ShoePos];
    // Comes before the list, ShoePos and the score change, so a PictureError here leaves those
    // three as they were. The count already takes in the new picture, so the next clearing frees
    // it.
    view_.LoadPicture(name, CardPicturePath(state_.AppPath, code));
    hand.cards.resize(static_cast<std::size_t>(n - 1));  // in step with the count, whoever set it
    hand.cards.push_back(code);
    ++state_.ShoePos;
    AddCardPoints(code, hand.score, hand.aces);
    (view_.*hand.showScore)(std::to_string(hand.score));
}

void BlackJackTable::ClearBlackJackTable() {
    // Pictures are freed by number, so this has to come before the counts go to zero.
    for (int i = 1; i <= state_.DealerCardCount; ++i) view_.FreePicture("comp" + std::to_string(i));
    for (int i = 1; i <= state_.PlayerCardCount; ++i) view_.FreePicture("user" + std::to_string(i));
    state_.DealerCardCount = 0;
    state_.PlayerCardCount = 0;
    dealerCards_.clear();
    playerCards_.clear();
    state_.PlayerScore = 0;
    state_.DealerScore = 0;
    view_.SetDealerScoreText("0");
    view_.SetPlayerScoreText("0");
}

// ---- game flow ------------------------------------------------------------

bool BlackJackTable::MoneyCoversBet() const {
    // Widened to 64 bits before subtracting. Money equal to the bet is enough: 10 - 10 >= 0.
    return static_cast<std::int64_t>(state_.Money) - state_.BlackJackBet >= 0;
}

void BlackJackTable::SetActionButtons(bool enabled) {
    view_.SetButtonEnabled(BlackJackButton::Button4, enabled);
    view_.SetButtonEnabled(BlackJackButton::Button5, enabled);
    view_.SetButtonEnabled(BlackJackButton::Button6, enabled);
    view_.SetButtonEnabled(BlackJackButton::Button7, enabled);
}

// When a picture fails inside step, the rest of the step is skipped and VoidGame closes the game
// instead. Other exceptions pass through.
template <class Step>
void BlackJackTable::Guarded(Step step) {
    try {
        step();
    } catch (const PictureError& error) {
        VoidGame(error);
    }
}

void BlackJackTable::Button2Click() { Guarded([this] { StartGame(); }); }
void BlackJackTable::Button5Click() { Guarded([this] { Hit(); }); }
void BlackJackTable::Button6Click() {
    Guarded([this] {
        // Reported here and not in Stand, which Hit and Double also call by themselves, without a
        // choice by the player.
        Acted(BlackJackAction::Stand);
        Stand();
    });
}
void BlackJackTable::Button4Click() { Guarded([this] { Double(); }); }

void BlackJackTable::StartGame() {
    if (!MoneyCoversBet()) {
        boxes_.ErrorMessage(kNotEnoughMoney);
        return;
    }
    state_.Doubled = false;
    bankroll_.Add(-static_cast<std::int64_t>(state_.BlackJackBet));
    // Add has lowered Money, but ShowMoney has not saved it yet. With 100 and a bet of 10,
    // observers hear 90 while the file still says 100.
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackStaking(state_.BlackJackBet, state_.Money, false); });
    const bool saved = bankroll_.ShowMoney();
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackStakeSaved(saved); });
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackStaked(state_.BlackJackBet, state_.Money, false); });
    state_.BlackJackActive = 1;
    view_.SetButtonEnabled(BlackJackButton::Button2, false);
    ClearBlackJackTable();
    if (state_.ShoePos > kShoeRefillAfter) ShuffleShoe();

    DealPlayerCard();
    DealDealerCard();
    DealPlayerCard();

    state_.DealerBlackJack = false;
    state_.PlayerBlackJack = state_.PlayerScore == 21;
    if (state_.PlayerBlackJack) {
        if (state_.DealerScore >= 10) {  // a ten-valued card or an ace: one card, no more
            // A first card of 9 or less cannot reach 21 with one more, 9 + 11 being 20, so the
            // dealer takes none then.
            DealDealerCard();
            if (state_.DealerScore == 21) state_.DealerBlackJack = true;
        }
        SettleBlackJack();
        return;
    }
    SetActionButtons(true);
    Decide(true);
}

void BlackJackTable::Hit() {
    Acted(BlackJackAction::Hit);
    SetActionButtons(false);
    DealPlayerCard();
    if (state_.PlayerScore > 21) {
        SettleBlackJack();  // the dealer does not draw
    } else if (state_.PlayerScore == 21) {
        Stand();
    } else {
        // Only another card or standing is open from here; double and surrender stay off after the
        // first move.
        view_.SetButtonEnabled(BlackJackButton::Button5, true);
        view_.SetButtonEnabled(BlackJackButton::Button6, true);
        Decide(false);
    }
}

// The dealer draws on 16 and stops on 17 or more, judged by the total alone.
void BlackJackTable::Stand() {
    SetActionButtons(false);
    while (state_.DealerScore < 17) DealDealerCard();
    // Two cards are required: 21 on three or more is a plain total and can tie, while on two it
    // beats a player's 21.
    if (state_.DealerCardCount == 2 && state_.DealerScore == 21) state_.DealerBlackJack = true;
    SettleBlackJack();
}

void BlackJackTable::Double() {
    if (!MoneyCoversBet()) {
        boxes_.ErrorMessage(kNotEnoughMoney);
        return;
    }
    // A No returns with nothing reported or changed, so the buttons stay on and the decision still
    // stands.
    if (!boxes_.Confirm(kDoubleQuestion)) return;
    Acted(BlackJackAction::Double);
    SetActionButtons(false);
    bankroll_.Add(-static_cast<std::int64_t>(state_.BlackJackBet));
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackStaking(state_.BlackJackBet, state_.Money, true); });
    const bool saved = bankroll_.ShowMoney();
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackStakeSaved(saved); });
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackStaked(state_.BlackJackBet, state_.Money, true); });
    // Comes after the second stake, which is the single bet, and before the card: should its
    // picture fail, VoidGame gives back BlackJackBet whole, 20 for a set bet of 10.
    state_.BlackJackBet = SaturateMoney(2 * static_cast<std::int64_t>(state_.BlackJackBet));
    view_.SetBetText(std::to_string(state_.BlackJackBet));
    state_.Doubled = true;
    DealPlayerCard();
    if (state_.PlayerScore > 21) {
        SettleBlackJack();
    } else {
        Stand();
    }
}

// Not wrapped in Guarded, as it deals no card. Surrender is open only before the first move, so
// there is no doubled bet to halve back as in EndGame.
void BlackJackTable::Button7Click() {
    if (!boxes_.Confirm(kSurrenderQuestion)) return;
    Acted(BlackJackAction::Surrender);
    SetActionButtons(false);
    view_.SetButtonEnabled(BlackJackButton::Button2, true);
    const TMoney back = HalfOf(state_.BlackJackBet);
    bankroll_.Add(back);
    bankroll_.ShowMoney();
    state_.BlackJackActive = 0;
    Settled(BlackJackOutcome::Surrendered, back, state_.BlackJackBet, false);
}

void BlackJackTable::UpDown2ChangingEx(bool& allowChange, int newValue) {
    // The bet is fixed while a game runs, since the settlement pays from BlackJackBet.
    if (state_.BlackJackActive) {
        allowChange = false;
        return;
    }
    if (newValue > kMaxBlackJackBet) newValue = kMaxBlackJackBet;
    if (newValue < kMinBlackJackBet) newValue = kMinBlackJackBet;
    state_.BlackJackBet = newValue;
}

// ---- settlement -----------------------------------------------------------

void BlackJackTable::ShowOutcome(const char* caption, BannerColour colour, std::int64_t added) {
    view_.ShowBanner(caption, colour);
    bankroll_.Add(added);
    view_.Pump();
    view_.Pause(pacing::kBannerPause);
}

void BlackJackTable::SettleBlackJack() {
    // Taken before EndGame halves a doubled bet, and in 64 bits to leave room for 2 * bet.
    const std::int64_t bet = state_.BlackJackBet;
    const std::int64_t p = state_.PlayerScore;
    const std::int64_t d = state_.DealerScore;
    const bool doubled = state_.Doubled;
    // What the observers are told: the first outcome shown, all that was added.
    BlackJackOutcome outcome = BlackJackOutcome::Lost;
    std::int64_t paid = 0;
    bool told = false;
    auto show = [&](BlackJackOutcome shown, const char* caption, BannerColour colour, std::int64_t added) {
        if (!told) outcome = shown;
        told = true;
        paid += added;
        ShowOutcome(caption, colour, added);
    };
    // Comes before the totals: a dealer's two-card 21 against a player's 21 on three cards would
    // otherwise be a tie.
    if (state_.PlayerBlackJack || state_.DealerBlackJack) {
        if (state_.PlayerBlackJack && !state_.DealerBlackJack) {
            if (state_.SoundOn) sounds_.Play(Sound::PlayerBlackJack);
            // A bet of 10 brings 10 + 15 = 25, the stake having been taken at the start.
            show(BlackJackOutcome::PlayerBlackJack, kPlayerBlackJackCaption, BannerColour::Red,
                 bet + OneAndHalfOf(state_.BlackJackBet));
        } else if (state_.DealerBlackJack && !state_.PlayerBlackJack) {
            if (state_.SoundOn) sounds_.Play(Sound::DealerBlackJack);
            show(BlackJackOutcome::DealerBlackJack, kDealerBlackJackCaption, BannerColour::Black, 0);
        } else {
            show(BlackJackOutcome::BlackJackTie, kTieCaption, BannerColour::Blue, bet);
        }
        state_.PlayerBlackJack = false;
        state_.DealerBlackJack = false;
    } else {
        // Three separate tests; the totals that play produces meet exactly one.
        if ((d > p && d <= 21) || p > 21) show(BlackJackOutcome::Lost, kLostCaption, BannerColour::Black, 0);
        // Player 20 against dealer 18 meets this test alone, and so does a dealer's 22, as the
        // first test wants d <= 21. A player's 22 meets only the first, the dealer then holding a
        // single card.
        if ((p > d && p <= 21) || d > 21) show(BlackJackOutcome::Won, kWonCaption, BannerColour::Red, 2 * bet);
        if (d == p) show(BlackJackOutcome::Tie, kTieCaption, BannerColour::Blue, bet);
    }
    bankroll_.ShowMoney();
    // Observers are told last, once the money is shown and the table is ready for the next game.
    EndGame();
    Settled(outcome, paid, SaturateMoney(bet), doubled);
}

// Between games: bet free again and back from a double, only "Игра" live.
void BlackJackTable::EndGame() {
    state_.BlackJackActive = 0;
    // A bet of 20 goes back to 10. Doubled stays set until StartGame, so this may run only once a
    // game.
    if (state_.Doubled) state_.BlackJackBet = HalfOf(state_.BlackJackBet);
    view_.SetBetText(std::to_string(state_.BlackJackBet));
    view_.HideBanner();
    SetActionButtons(false);
    view_.SetButtonEnabled(BlackJackButton::Button2, true);
}

// A card that cannot be shown leaves the game undecidable: the whole stake,
// doubled or not, goes back and the cards stay where they are.
void BlackJackTable::VoidGame(const PictureError& error) {
    errors_.ShowError(error.what());
    // Read before EndGame halves the bet; after a double it already holds both stakes.
    const TMoney stake = state_.BlackJackBet;
    const bool doubled = state_.Doubled;
    bankroll_.Add(stake);
    bankroll_.ShowMoney();
    state_.PlayerBlackJack = false;
    state_.DealerBlackJack = false;
    EndGame();
    Settled(BlackJackOutcome::Voided, stake, stake, doubled);
}

// ---- observers ------------------------------------------------------------

BlackJackDecisionPoint BlackJackTable::DecisionPoint() const {
    BlackJackDecisionPoint point;
    if (!dealerCards_.empty()) point.dealer = dealerCards_.front();
    point.player = playerCards_;
    // Every dealt card lies face up: the shoe up to the next card is what was seen.
    for (int slot = 1; slot < state_.ShoePos && slot <= kShoeSize; ++slot) point.seen.push_back(state_.Shoe[slot]);
    point.first = playerCards_.size() == 2;
    point.canDouble = point.first && MoneyCoversBet();
    point.bet = state_.BlackJackBet;
    return point;
}

void BlackJackTable::Decide(bool first) {
    if (observers_.Empty()) return;
    BlackJackDecisionPoint point = DecisionPoint();
    // The caller's word on whether this is the first choice replaces what DecisionPoint derives
    // from the hand's size.
    point.first = first;
    point.canDouble = first && MoneyCoversBet();
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackDecision(point); });
}

void BlackJackTable::Acted(BlackJackAction action) {
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackActed(action); });
}

// `stake` is what the game had staked at its end, twice the set bet when doubled.
void BlackJackTable::Settled(BlackJackOutcome outcome, std::int64_t paid, TMoney stake, bool doubled) {
    if (observers_.Empty()) return;
    BlackJackSettlement settlement;
    settlement.dealer = dealerCards_;
    settlement.player = playerCards_;
    settlement.outcome = outcome;
    settlement.paid = paid;
    settlement.money = state_.Money;
    // A doubled game that ends with a stake of 20 is told as a bet of 10.
    settlement.bet = doubled ? HalfOf(stake) : stake;
    settlement.doubled = doubled;
    observers_.Notify([&](BlackJackObserver& o) { o.BlackJackSettled(settlement); });
}

}  // namespace zolvena
