#pragma once
// A poker table with a recording view and services and a real player file
// ("Вася", 5000) in its own folder.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "card_text.h"
#include "core/bankroll.h"
#include "core/table_state.h"
#include "fake_poker_view.h"
#include "poker/poker_table.h"
#include "recording_services.h"
#include "scripted_slots.h"
#include "temp_folder.h"

namespace zolvena::testing {

class PokerTableTest : public ::testing::Test {
protected:
    static constexpr const char* kPlayer = "Вася";

    PokerTableTest() {
        state.SetAppPath(folder.WithSlash());
        state.PlayerFile.EnsurePlayerFile();
        state.PlayerFile.AppendPlayer(kPlayer);
        state.PlayerName = kPlayer;
    }

    // The money in the player's record.
    TMoney Saved() { return state.PlayerFile.FindPlayer(kPlayer).value().money; }

    std::string Face(TCardCode code) const { return CardPicturePath(state.AppPath, code); }
    std::string Back() const { return CardBackPath(state.AppPath); }

    // Scripts one deal pass: the slots of these ten cards, in this order.
    void ScriptPass(const std::array<TCardCode, 10>& cards) {
        for (TCardCode code : cards) slots.Push(SlotOf(code));
    }
    // The next deal draws these ten cards (five shown, then the reserve) in every pass.
    void ScriptDeal(std::string_view tenCards) {
        const auto cards = Cards<10>(tenCards);
        for (int pass = 1; pass <= 100; ++pass) ScriptPass(cards);
    }
    std::array<TCardCode, 5> Shown() const {
        std::array<TCardCode, 5> shown{};
        for (int slot = 1; slot <= 5; ++slot) shown[static_cast<std::size_t>(slot - 1)] = state.PokerHand[slot];
        return shown;
    }

    // Deals `tenCards`, leaves the hand waiting for the change.
    void Deal(std::string_view tenCards) {
        ScriptDeal(tenCards);
        table.Button1Click();
        ASSERT_EQ(state.PokerDrawPending, 1);
        ASSERT_EQ(view.caption, "Менять");
    }

    std::string WinStatus(long long payment) const {
        return "Твой выигрыш $" + std::to_string(payment) + ". Нажмите \"Раздать\" или Enter, чтобы раздать карты";
    }

    TempFolder folder;
    TableState state;
    RecordingMoney money;
    RecordingErrors errors;
    Bankroll bankroll{state, money, errors};
    FakePokerView view;
    RecordingBoxes boxes;
    RecordingSounds sounds;
    ScriptedSlots slots = ScriptedSlots({}, ScriptedSlots::Mode::Strict);
    PokerTable table{{state, bankroll, boxes, errors, sounds, slots}, view};
};

}  // namespace zolvena::testing
