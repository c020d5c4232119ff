#pragma once
// The one way a change of money is shown and saved.

#include <string>

#include "observers.h"
#include "services.h"
#include "table_state.h"

namespace zolvena {

// Told of a change of money that is no hand before users.pin saves it, so
// that a ledger can write it ahead of the file, as it writes a stake.
class BankrollObserver {
public:
    virtual ~BankrollObserver() = default;
    // "Начать заново": the money goes from `before` to `after`.
    virtual void Restarting(TMoney before, TMoney after) = 0;
};

// Label3 on the poker table and Label12 on the Black Jack table.
class MoneyDisplay {
public:
    virtual ~MoneyDisplay() = default;
    virtual void ShowMoneyText(const std::string& text) = 0;
};

class Bankroll {
public:
    Bankroll(TableState& state, MoneyDisplay& display, ErrorSink& errors)
        : state_(state), display_(display), errors_(errors) {}

    // Shows Money on both tables, then saves it into the player's record.
    // A failed save is shown in the error box and the caller goes on: the
    // amount in memory and on screen is right, and the next save writes it.
    // A record that is gone is said once, until a save finds one again.
    // Returns whether the save succeeded.
    bool ShowMoney();

    // Money = Money + delta, saturating.
    void Add(std::int64_t delta) { state_.Money = AddMoney(state_.Money, delta); }

    // "Начать заново": 5000 whatever the bankroll was; nothing else changes.
    void N8Click();

    void AddObserver(BankrollObserver& observer) { observers_.Add(observer); }
    void RemoveObserver(BankrollObserver& observer) { observers_.Remove(observer); }

private:
    TableState& state_;
    MoneyDisplay& display_;
    ErrorSink& errors_;
    Observers<BankrollObserver> observers_;
    std::string missingReported_;  // the player whose missing record was last said
};

// What the error box says when the current player's record is no longer in the file.
std::string MissingRecordText(const std::string& name);

}  // namespace zolvena
