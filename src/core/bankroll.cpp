#include "bankroll.h"

namespace zolvena {

bool Bankroll::ShowMoney() {
    display_.ShowMoneyText(FormatMoney(state_.Money));
    try {
        state_.PlayerFile.SavePlayerMoney(state_.PlayerName, state_.Money);
        return true;
    } catch (const PlayerFileError& error) {
        errors_.ShowError(error.what());
        return false;
    }
}

void Bankroll::N8Click() {
    state_.Money = kStartMoney;
    ShowMoney();
}

}  // namespace zolvena
