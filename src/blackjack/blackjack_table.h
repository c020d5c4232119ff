#pragma once
// One game of Black Jack against the dealer, from the stake to the payment,
// dealt from a five-deck shoe. The handlers keep the names of the window's
// events; the window forwards its buttons and bet arrows to them. Input can
// arrive nested inside any Pump() of the view, so every handler disables the
// table's buttons before it deals and the bet arrows refuse while a game runs.

#include <cstdint>
#include <vector>

#include "blackjack/blackjack_observer.h"
#include "blackjack/blackjack_view.h"
#include "core/bankroll.h"
#include "core/observers.h"
#include "core/random_slots.h"
#include "core/services.h"
#include "core/table_state.h"

namespace zolvena {

inline constexpr int kShoeRefillAfter = 230;  // a game starting beyond this slot refills first
inline constexpr int kCopiesPerCode = 5;

inline constexpr const char* kDoubleQuestion = "Удвоить ставку?";
inline constexpr const char* kSurrenderQuestion = "Отказаться от игры за половину ставки?";
inline constexpr const char* kPlayerBlackJackCaption = "BLACK JACK!!! Ты Выиграл!";
inline constexpr const char* kDealerBlackJackCaption = "BLACK JACK!!! Ты проиграл";
inline constexpr const char* kTieCaption = "Ничья";
inline constexpr const char* kLostCaption = "Ты проиграл";
inline constexpr const char* kWonCaption = "Ты Выиграл!";

class BlackJackTable {
public:
    BlackJackTable(const TableServices& services, BlackJackView& view)
        : state_(services.state), bankroll_(services.bankroll), view_(view), boxes_(services.boxes),
          errors_(services.errors), sounds_(services.sounds), slots_(services.slots) {}

    // The window's handlers. A card picture that fails to load is shown in
    // the error box and voids the game: the stake comes back and the table
    // is left between games.
    void Button2Click();  // "Игра": takes the stake and deals player, dealer, player
    void Button5Click();  // "Ещё карту": one more card; 21 stands by itself
    void Button6Click();  // "Хватит!": the dealer draws to 17, then the settlement
    void Button4Click();  // "Удвоить": the stake again, exactly one card, then stand
    void Button7Click();  // "Сдаюсь": half the bet back, no settlement
    // The bet arrows are about to move to `newValue`; refused while a game runs.
    void UpDown2ChangingEx(bool& allowChange, int newValue);

    // Fills the shoe anew (showing its progress), ShoePos = 1, both totals 0.
    void ShuffleShoe();
    // The next shoe card to a hand: the row closes up, the card flies face
    // down to its place, turns up, and its points go into the total and label.
    // Throws PictureError.
    void DealDealerCard();
    void DealPlayerCard();
    // Frees both hands' pictures; counts and totals 0, both labels "0".
    void ClearBlackJackTable();
    // Shows and pays the outcome, then puts the table between games.
    void SettleBlackJack();

    // Those told of every game; none, and the table does nothing more.
    void AddObserver(BlackJackObserver& observer) { observers_.Add(observer); }
    void RemoveObserver(BlackJackObserver& observer) { observers_.Remove(observer); }

    // The decision before the player now, as BlackJackDecision tells it.
    BlackJackDecisionPoint DecisionPoint() const;

private:
    struct Hand;
    Hand DealerHand();
    Hand PlayerHand();

    void StartGame();
    void Hit();
    void Stand();
    void Double();
    void DealCard(const Hand& hand);
    void FillShoe();
    void ShowOutcome(const char* caption, BannerColour colour, std::int64_t added);
    void Decide(bool first);
    void Acted(BlackJackAction action);
    void Settled(BlackJackOutcome outcome, std::int64_t paid, TMoney stake, bool doubled);
    void SetActionButtons(bool enabled);
    void EndGame();
    void VoidGame(const PictureError& error);
    template <class Step>
    void Guarded(Step step);
    bool MoneyCoversBet() const;

    TableState& state_;
    Bankroll& bankroll_;
    BlackJackView& view_;
    MessageBoxes& boxes_;
    ErrorSink& errors_;
    SoundPlayer& sounds_;
    SlotSource& slots_;
    Observers<BlackJackObserver> observers_;
    std::vector<TCardCode> dealerCards_;
    std::vector<TCardCode> playerCards_;
};

}  // namespace zolvena
