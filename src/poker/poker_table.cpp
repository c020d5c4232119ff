/*
 * Plays a hand of poker on two presses of one button, with TableState's PokerDrawPending saying
 * which press is due. The first takes the bet, fills ten slots of PokerHand and shows five; the
 * second swaps raised boxes for reserve slots, names the result and pays. Which cards are to
 * change is kept nowhere but in the boxes' top edges, which clicks move and the draw reads. A
 * picture that fails to load in either phase ends in VoidHand, which returns the stake. Observers
 * are told at each stage, after the state they are told about is set.
 */
#include "poker_table.h"

#include <cstdint>

#include "core/pacing.h"

namespace zolvena {

namespace {

// A drawn code as it stands in the drawn-codes text: space, digits, space.
std::string DrawnForm(TCardCode code) { return " " + std::to_string(static_cast<int>(code)) + " "; }

}  // namespace

PokerTable::PokerTable(const TableServices& services, PokerView& view)
    : state_(services.state),
      bankroll_(services.bankroll),
      view_(view),
      boxes_(services.boxes),
      errors_(services.errors),
      sounds_(services.sounds),
      slots_(services.slots) {}

void PokerTable::Button1Click() {
    if (state_.PokerDrawPending == 0)
        DealPhase();
    else
        DrawPhase();
}

void PokerTable::DealPhase() {
    // A bet of the whole balance is allowed: money 50 and bet 50 leave 0 and the hand is dealt,
    // while bet 60 gives -10 and is refused before any state has changed.
    if (static_cast<std::int64_t>(state_.Money) - state_.PokerBet < 0) {
        boxes_.ErrorMessage(kNotEnoughMoney);
        return;
    }
    // Set before the stake is taken, because from here on the bet arrows are refused and PokerBet
    // stays equal to the stake until the hand is paid or voided.
    state_.PokerDrawPending = 1;
    bankroll_.Add(-static_cast<std::int64_t>(state_.PokerBet));
    observers_.Notify([&](PokerObserver& o) { o.PokerStaking(state_.PokerBet, state_.Money); });
    const bool saved = bankroll_.ShowMoney();  // a failed save has been shown; the hand goes on
    observers_.Notify([&](PokerObserver& o) { o.PokerStakeSaved(saved); });
    observers_.Notify([&](PokerObserver& o) { o.PokerStaked(state_.PokerBet, state_.Money); });
    view_.SetButton1Enabled(false);
    try {
        DealPokerHand();
    } catch (const PictureError& error) {
        VoidHand(error);
        return;
    }
    EvaluatePokerHand();  // nothing is paid yet, but a dealt combination sounds
    view_.SetButton1Enabled(true);
    view_.SetButton1Caption(kChangeCaption);
    view_.SetStatusText(kMarkCardsStatus);
    if (!observers_.Empty()) {
        const PokerDeal deal = DealtHand();
        observers_.Notify([&](PokerObserver& o) { o.PokerDealt(deal); });
    }
}

void PokerTable::DrawPhase() {
    // The flips and the blink below pump input, so an enabled button could start a second draw
    // inside this one.
    view_.SetButton1Enabled(false);
    try {
        DrawReplacements();
    } catch (const PictureError& error) {
        VoidHand(error);
        return;
    }
    observers_.Notify([&](PokerObserver& o) { o.PokerDrew(held_); });
    const std::string_view name = EvaluatePokerHand();
    const TMoney before = state_.Money;
    std::int64_t paid = 0;
    // "Nothing" has no line in the table, so such a hand leaves the loop with paid still 0. A Full
    // House at bet 20 pays 20 * 7 = 140.
    for (const PayLine& line : kPayTable) {
        if (name != line.name) continue;
        paid = static_cast<std::int64_t>(state_.PokerBet) * line.multiplier;
        bankroll_.Add(paid);
        BlinkRow(line.row);
        break;
    }
    bankroll_.ShowMoney();
    // Cleared only after the payment: a bet changed during the blink would otherwise reach the
    // observers as the bet of this hand.
    state_.PokerDrawPending = 0;
    view_.SetButton1Caption(kDealCaption);
    const std::int64_t won = static_cast<std::int64_t>(state_.Money) - before;
    view_.SetStatusText(kWinStatusBefore + std::to_string(won) + kWinStatusAfter);
    view_.SetButton1Enabled(true);
    if (!observers_.Empty()) {
        PokerPayment payment;
        payment.final = ShownCards();
        payment.combination = name;
        payment.paid = paid;
        payment.money = state_.Money;
        payment.bet = state_.PokerBet;
        observers_.Notify([&](PokerObserver& o) { o.PokerPaid(payment); });
    }
}

// A hand that cannot be shown cannot be played fairly: give the stake back.
void PokerTable::VoidHand(const PictureError& error) {
    errors_.ShowError(error.what());
    bankroll_.Add(state_.PokerBet);  // bets are refused while a hand is open: this is the stake
    bankroll_.ShowMoney();
    state_.PokerDrawPending = 0;
    view_.SetButton1Caption(kDealCaption);
    view_.SetStatusText(kDealHintStatus);  // the table is idle again: ask for a deal
    view_.SetButton1Enabled(true);
    observers_.Notify([&](PokerObserver& o) { o.PokerVoided(state_.Money); });
}

void PokerTable::DealPokerHand() {
    for (int pass = 1; pass <= pacing::kDealPasses; ++pass) {
        FillBaseDeck(state_.PokerDeck);
        std::string drawn;
        int count = 0;
        // Draws until ten different codes are found; a repeat is skipped without counting. Each
        // pass overwrites the hand before it, so only the last pass is played.
        while (count < 10) {
            const TCardCode candidate = state_.PokerDeck[slots_.NextSlot()];
            // The spaces on both sides keep one code from matching inside another: " 1 " is not
            // found in " 12 ", though "1" would be.
            const std::string form = DrawnForm(candidate);
            if (drawn.find(form) != std::string::npos) continue;
            ++count;
            drawn += form;
            state_.PokerHand[count] = candidate;
        }
        for (int box = 1; box <= kPokerBoxes; ++box)
            view_.LoadPicture(box, CardPicturePath(state_.AppPath, state_.PokerHand[box]));
        view_.Pump();
    }
}

void PokerTable::DrawReplacements() {
    // Slots 6 to 10 are the reserve. At most five boxes change, so the last slot read is 10.
    int reserve = 6;
    held_ = 0;
    for (int box = 1; box <= kPokerBoxes; ++box) {
        // read only now: a click during an earlier flip may have changed it
        if (view_.BoxTop(box) != state_.MarkedCardTop) {
            held_ |= static_cast<PokerBoxes>(1u << (box - 1));
            continue;
        }
        // Lowered before its flip and not visited again: a click while it turns can raise the box
        // once more, but changes no second card.
        view_.SetBoxTop(box, state_.CardRowTop);
        // Written before the flip, which loads its new face from this slot; the evaluation
        // afterwards reads the same slots.
        state_.PokerHand[box] = state_.PokerHand[reserve];
        ++reserve;
        FlipCard(box);
    }
}

void PokerTable::ResizeBox(int box, int leftStep, int widthStep) {
    for (int step = 1; step <= pacing::kFlipSteps; ++step) {
        view_.SetBoxLeftAndWidth(box, view_.BoxLeft(box) + leftStep, view_.BoxWidth(box) + widthStep);
        view_.Pump();
    }
}

// Narrows the box, swaps in the back, widens it, then does the same again with the new face. The
// steps out and back cancel, so the box ends at the size it started with.
void PokerTable::FlipCard(int box) {
    constexpr int dl = pacing::kFlipLeftStep;
    constexpr int dw = pacing::kFlipWidthStep;
    const int restLeft = view_.BoxLeft(box);
    const int restWidth = view_.BoxWidth(box);
    try {
        ResizeBox(box, +dl, -dw);
        view_.LoadPicture(box, CardBackPath(state_.AppPath));
        ResizeBox(box, -dl, +dw);
        ResizeBox(box, +dl, -dw);
        view_.LoadPicture(box, CardPicturePath(state_.AppPath, state_.PokerHand[box]));
        ResizeBox(box, -dl, +dw);
    } catch (const PictureError&) {
        // a box left narrowed to nothing would shrink below zero at its next flip
        view_.SetBoxLeftAndWidth(box, restLeft, restWidth);
        // Passed on so that DrawPhase voids the hand instead of paying it.
        throw;
    }
}

// Each toggle inverts what is visible now, so the name ends as it began only if kBlinkToggles is
// even.
void PokerTable::BlinkRow(int row) {
    for (int toggle = 1; toggle <= pacing::kBlinkToggles; ++toggle) {
        view_.SetPayNameVisible(row, !view_.PayNameVisible(row));
        // Pumped before the pause, which handles nothing itself: otherwise the toggle would not be
        // painted in time.
        view_.Pump();
        view_.Pause(pacing::kBlinkPause);
    }
}

std::array<TCardCode, 5> PokerTable::ShownCards() const {
    std::array<TCardCode, 5> shown{};
    for (int slot = 1; slot <= kPokerBoxes; ++slot) shown[static_cast<std::size_t>(slot - 1)] = state_.PokerHand[slot];
    return shown;
}

std::string_view PokerTable::EvaluatePokerHand() {
    const std::string_view name = zolvena::EvaluatePokerHand(ShownCards());
    if (name != kNothing && state_.SoundOn) sounds_.Play(Sound::Combination);
    return name;
}

void PokerTable::Image1MouseDown(int box) {
    if (state_.PokerDrawPending != 1) return;
    // A box anywhere but exactly at CardRowTop goes back to the row.
    view_.SetBoxTop(box, view_.BoxTop(box) == state_.CardRowTop ? state_.MarkedCardTop : state_.CardRowTop);
    if (!observers_.Empty()) {
        const PokerBoxes raised = RaisedBoxes();
        observers_.Notify([&](PokerObserver& o) { o.PokerRaisedChanged(raised); });
    }
}

PokerBoxes PokerTable::RaisedBoxes() const {
    PokerBoxes raised = 0;
    for (int box = 1; box <= kPokerBoxes; ++box)
        if (view_.BoxTop(box) == state_.MarkedCardTop) raised |= static_cast<PokerBoxes>(1u << (box - 1));
    return raised;
}

PokerDeal PokerTable::DealtHand() const {
    PokerDeal deal;
    deal.shown = ShownCards();
    // The free function, not the method of the same name, so that asking for the hand plays no
    // sound.
    deal.combination = zolvena::EvaluatePokerHand(deal.shown);
    deal.raised = RaisedBoxes();
    deal.bet = state_.PokerBet;
    deal.money = state_.Money;
    return deal;
}

// Clears allowChange but never sets it, so the caller passes it in as true. A proposal out of
// range is not refused but clamped: 5 becomes 10, and 210 becomes 200.
void PokerTable::UpDown1ChangingEx(bool& allowChange, int newValue) {
    if (state_.PokerDrawPending != 0)
        allowChange = false;
    else
        state_.PokerBet = newValue;
    if (state_.PokerBet > kMaxPokerBet) state_.PokerBet = kMaxPokerBet;
    if (state_.PokerBet < kMinPokerBet) state_.PokerBet = kMinPokerBet;
    ShowPayoutTable();
}

void PokerTable::ShowPayoutTable() {
    for (int row = 1; row <= kPayRows; ++row)
        view_.SetPayAmountText(
            row, std::to_string(static_cast<std::int64_t>(state_.PokerBet) * PayRowLine(row).multiplier));
}

// The first failure ends the loop, so the boxes after it keep the pictures they had.
void PokerTable::ShowPokerCardBacks() {
    try {
        for (int box = 1; box <= kPokerBoxes; ++box) view_.LoadPicture(box, CardBackPath(state_.AppPath));
    } catch (const PictureError& error) {
        errors_.ShowError(error.what());
    }
}

}  // namespace zolvena
