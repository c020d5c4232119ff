#include "bankroll.h"

namespace zolvena {

bool Bankroll::ShowMoney() {
    display_.ShowMoneyText(FormatMoney(state_.Money));
    bool saved = false;
    try {
        saved = state_.PlayerFile.SavePlayerMoney(state_.PlayerName, state_.Money);
    } catch (const PlayerFileError& error) {
        errors_.ShowError(error.what());
        return false;
    }
    if (saved || state_.PlayerName.empty()) {  // with no player chosen there is nobody to save
        missingReported_.clear();
        return true;
    }
    // Another program took the record away. Said once for the player, not at every save.
    if (missingReported_ != state_.PlayerName) {
        missingReported_ = state_.PlayerName;
        errors_.ShowError(MissingRecordText(state_.PlayerName));
    }
    return false;
}

std::string MissingRecordText(const std::string& name) {
    return "Игрока «" + name + "» больше нет в файле users.pin, его деньги не сохраняются";
}

void Bankroll::N8Click() {
    const TMoney before = state_.Money;
    state_.Money = kStartMoney;
    observers_.Notify([&](BankrollObserver& o) { o.Restarting(before, state_.Money); });
    ShowMoney();
}

}  // namespace zolvena
