// The player choice with a fake dialog over a real player file in a
// temporary folder: what each pass is shown, what the table and the file
// hold afterwards, and the caption.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/player_choice.h"
#include "player_records.h"
#include "recording_services.h"
#include "temp_folder.h"

namespace zolvena::testing {
namespace {

using Answer = std::optional<std::string>;  // nothing: cancel or the close box

// Stands in for the window: it answers a dialog from a queue of scripts and records what the
// choice did to it. A script runs while the dialog counts as open, so a test can use it to change
// the file or close the window in the middle of a pass.
struct FakeChoiceView final : PlayerChoiceView {
    // Each pass is answered by the next script, which sees the names listed.
    std::deque<std::function<Answer(const std::vector<std::string>& names)>> passes;
    // One entry for a pass, so its size is the number of dialogs shown. It is filled before a
    // script is taken, so an unexpected pass is recorded too.
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> captions;
    int typedNameCleared = 0;
    bool closing = false;

    void ClearTypedName() override { ++typedNameCleared; }
    Answer RunPlayerDialog(PlayerNames names) override {
        std::vector<std::string> listed;
        for (std::size_t i = 0; i < names.size(); ++i) listed.push_back(names[i]);
        lists.push_back(listed);
        if (passes.empty()) throw std::logic_error("an unexpected pass");  // ends the choice, fails the test
        // The script leaves the queue before it runs, so an empty queue afterwards means that all
        // the scripts were used.
        auto pass = std::move(passes.front());
        passes.pop_front();
        return pass(listed);
    }
    void SetWindowCaption(const std::string& caption) override { captions.push_back(caption); }
    bool Closing() const override { return closing; }

    void Ok(const std::string& typed) {
        // The name is captured by value because the script runs later, inside ChoosePlayer.
        passes.push_back([typed](const std::vector<std::string>&) { return Answer(typed); });
    }
    void Cancel() {
        passes.push_back([](const std::vector<std::string>&) { return Answer(); });
    }
    void Then(std::function<Answer(const std::vector<std::string>&)> pass) { passes.push_back(std::move(pass)); }
};

// The money labels, with a moment to act just before the save that follows.
struct WatchedMoney final : MoneyDisplay {
    std::vector<std::string> shown;
    std::function<void()> beforeSave;
    void ShowMoneyText(const std::string& text) override {
        shown.push_back(text);
        if (beforeSave) beforeSave();
    }
};

std::string Caption(const std::string& name) { return kPlayerCaption + name; }

// Joins a real state, bankroll and choice to a scripted view and a watched money label, over a
// users.pin in a temporary folder.
class PlayerChoiceTest : public ::testing::Test {
protected:
    PlayerChoiceTest() { state.SetAppPath(folder.WithSlash()); }

    std::string FilePath() const { return folder.File("users.pin"); }
    void WritePlayers(const std::vector<std::pair<std::string, std::int32_t>>& players) {
        WriteBytes(FilePath(), PlayersBytes(players));
    }
    Bytes FileBytes() const { return ReadBytes(FilePath()); }

    // Ann chosen at start-up, from a file that has her.
    void StartAsAnn(std::int32_t money) {
        WritePlayers({{"Ann", money}});
        view.Ok("Ann");
        choice.ChoosePlayer();
        // A fatal failure here leaves only this helper; the calling test would go on.
        ASSERT_EQ(state.PlayerName, "Ann");
        // Forgets what the start-up choice recorded, so that a test sees only its own passes.
        // typedNameCleared is not reset, so a test that counts it has to include this first
        // choice.
        view.lists.clear();
        view.captions.clear();
        shown.shown.clear();
    }

    // Members are built from top to bottom. bankroll takes state, shown and errors, and choice
    // takes state, bankroll and view, so those have to stand above them.
    TempFolder folder;
    TableState state;
    WatchedMoney shown;
    RecordingErrors errors;
    Bankroll bankroll{state, shown, errors};
    FakeChoiceView view;
    PlayerChoice choice{state, bankroll, view};
};

TEST_F(PlayerChoiceTest, FirstRunCreatesTheEmptyFileAndANewPlayerWithFiveThousand) {
    // The checks sit inside the script because they concern the moment when the first dialog is
    // open: the file has been created by then, but no player is listed.
    view.Then([&](const std::vector<std::string>& names) {
        EXPECT_TRUE(std::filesystem::exists(FilePath()));
        EXPECT_TRUE(names.empty());
        return Answer("Ann");
    });
    choice.ChoosePlayer();
    EXPECT_EQ(view.typedNameCleared, 1);
    EXPECT_EQ(state.PlayerName, "Ann");
    EXPECT_EQ(state.Money, 5000);
    EXPECT_EQ(shown.shown, std::vector<std::string>{"$5000"});
    EXPECT_EQ(FileBytes(), RecordBytes("Ann", 5000));
    EXPECT_EQ(view.captions, std::vector<std::string>{"Zolvena! Player Name: Ann"});
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(PlayerChoiceTest, AKnownPlayerBringsTheMoneyOfTheFileWhichIsSavedUnchanged) {
    // Ann stands second, so a choice that took the first record would bring 700. Her debt is a
    // valid amount, and the label writes its minus after the dollar sign.
    WritePlayers({{"Bob", 700}, {"Ann", -250}});
    view.Ok("Ann");
    choice.ChoosePlayer();
    EXPECT_EQ(view.lists, (std::vector<std::vector<std::string>>{{"Bob", "Ann"}}));
    EXPECT_EQ(state.PlayerName, "Ann");
    EXPECT_EQ(state.Money, -250);
    EXPECT_EQ(shown.shown, std::vector<std::string>{"$-250"});
    EXPECT_EQ(FileBytes(), PlayersBytes({{"Bob", 700}, {"Ann", -250}}));
    EXPECT_EQ(view.captions, std::vector<std::string>{Caption("Ann")});
}

// While no player is chosen a cancel cannot end the choice. The second list already has Bob, so
// the names are read from the file anew for the next pass.
TEST_F(PlayerChoiceTest, CancelAtStartUpBringsAnotherPassOverTheFileReadAgain) {
    WritePlayers({{"Ann", 3000}});
    view.Then([&](const std::vector<std::string>&) {
        WritePlayers({{"Ann", 3000}, {"Bob", 700}});  // meanwhile, by another program
        return Answer();
    });
    view.Cancel();
    view.Ok("Bob");
    choice.ChoosePlayer();
    EXPECT_EQ(view.lists, (std::vector<std::vector<std::string>>{{"Ann"}, {"Ann", "Bob"}, {"Ann", "Bob"}}));
    EXPECT_EQ(state.PlayerName, "Bob");
    EXPECT_EQ(state.Money, 700);
    EXPECT_EQ(view.captions, std::vector<std::string>{Caption("Bob")});
}

TEST_F(PlayerChoiceTest, AnEmptyOkBringsAnotherPassAndWritesNothing) {
    WritePlayers({{"Ann", 3000}});
    view.Then([&](const std::vector<std::string>&) { return Answer(""); });
    // The second script looks at the file and the label between the two passes, where an effect of
    // the empty answer would show.
    view.Then([&](const std::vector<std::string>&) {
        EXPECT_EQ(FileBytes(), RecordBytes("Ann", 3000));
        EXPECT_TRUE(shown.shown.empty());
        return Answer("Ann");
    });
    choice.ChoosePlayer();
    EXPECT_TRUE(view.passes.empty());
    EXPECT_EQ(state.Money, 3000);
}

TEST_F(PlayerChoiceTest, CancelFromTheMenuKeepsThePlayerAndTheTablesMoney) {
    StartAsAnn(3000);
    // Three different amounts tell the sources apart: 3000 from start-up, 1234 on the table and 1
    // in the file. The table has to keep 1234 and the file its 1.
    state.Money = 1234;            // what the table has now
    WritePlayers({{"Ann", 1}});  // the file is not read for her again
    view.Cancel();
    choice.ChoosePlayer();
    EXPECT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(state.PlayerName, "Ann");
    EXPECT_EQ(state.Money, 1234);
    EXPECT_TRUE(shown.shown.empty());
    EXPECT_EQ(FileBytes(), RecordBytes("Ann", 1));
    EXPECT_EQ(view.captions, std::vector<std::string>{Caption("Ann")});  // set again, to the same text
    EXPECT_EQ(view.typedNameCleared, 2);
}

TEST_F(PlayerChoiceTest, AnotherPlayerFromTheMenuTakesOverOnlyNameMoneyAndCaption) {
    StartAsAnn(3000);
    WritePlayers({{"Ann", 3000}, {"Bob", 700}});
    // Nonzero values let the test see whether a change of player touches a poker round in
    // progress.
    state.PokerBet = 110;
    state.PokerDrawPending = 1;
    view.Ok("Bob");
    choice.ChoosePlayer();
    EXPECT_EQ(state.PlayerName, "Bob");
    EXPECT_EQ(state.Money, 700);
    EXPECT_EQ(state.PokerBet, 110);
    EXPECT_EQ(state.PokerDrawPending, 1);
    EXPECT_EQ(view.captions, std::vector<std::string>{Caption("Bob")});
}

TEST_F(PlayerChoiceTest, TheCurrentPlayerChosenAgainLoadsHerSavedAmountAndLeavesTheRecord) {
    StartAsAnn(3000);
    state.Money = 4321;
    // ShowMoney also saves the amount to the player's record. Without this call the file would
    // still hold 3000, and choosing Ann again would bring that back in place of 4321.
    bankroll.ShowMoney();
    const Bytes saved = FileBytes();
    view.Ok("Ann");
    choice.ChoosePlayer();
    EXPECT_EQ(state.Money, 4321);
    EXPECT_EQ(FileBytes(), saved);
}

// One row: the file before, the name typed, and the player, money and file bytes expected after.
// An empty file list means that no file exists, so such a row goes through its creation too.
struct TypedCase {
    const char* what;
    std::vector<std::pair<std::string, std::int32_t>> file;  // Windows-1251 names
    std::string typed;                                       // UTF-8
    std::string chosen;                                      // UTF-8
    std::int32_t money;
    Bytes after;
};

TEST_F(PlayerChoiceTest, TheTypedNameIsFoundByItsFirstTwentyCharactersOrAdded) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // A typed name is cut before the search: 25 letters become 20 and find the 20-letter record
    // with its 42, where an uncut search would add a second player.
    const TypedCase cases[] = {
        {"a new name", {{"Ann", 3000}}, "Bob", "Bob", 5000, PlayersBytes({{"Ann", 3000}, {"Bob", 5000}})},
        {"other letter case is another player", {{"Ann", 3000}}, "ann", "ann", 5000,
         PlayersBytes({{"Ann", 3000}, {"ann", 5000}})},
        {"Cyrillic in other letter case", {{"\xC2\xE0\xF1\xFF", 3000}}, "вася", "вася", 5000,
         PlayersBytes({{"\xC2\xE0\xF1\xFF", 3000}, {"\xE2\xE0\xF1\xFF", 5000}})},
        {"spaces only", {}, "   ", "   ", 5000, RecordBytes("   ", 5000)},
        {"25 characters are stored as 20", {}, twenty + "UVWXY", twenty, 5000, RecordBytes(twenty, 5000)},
        {"25 characters find the record of their first 20", {{twenty, 42}}, twenty + "UVWXY", twenty, 42,
         RecordBytes(twenty, 42)},
        {"of two records with one name, the first", {{"Bob", 100}, {"Ann", 50}, {"Bob", 200}}, "Bob", "Bob", 100,
         PlayersBytes({{"Bob", 100}, {"Ann", 50}, {"Bob", 200}})},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(FilePath());
        if (!c.file.empty()) WritePlayers(c.file);
        // The rows share one fixture. A name left from the row before would make this a choice
        // from the menu instead of one at start-up.
        state.PlayerName.clear();
        view.captions.clear();
        view.Ok(c.typed);
        choice.ChoosePlayer();
        EXPECT_EQ(state.PlayerName, c.chosen);
        EXPECT_EQ(state.Money, c.money);
        EXPECT_EQ(FileBytes(), c.after);
        EXPECT_EQ(view.captions, std::vector<std::string>{Caption(c.chosen)});
    }
}

TEST_F(PlayerChoiceTest, AFailedSaveEndsTheChoiceAndLeavesTheCaption) {
    view.Ok("Ann");
    // The label is shown after the new record is added and before the money is saved, so removing
    // the file here breaks the save alone. That error goes to the error display and does not leave
    // ChoosePlayer as an exception.
    shown.beforeSave = [&] { std::filesystem::remove(FilePath()); };
    choice.ChoosePlayer();
    EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found"});
    EXPECT_EQ(shown.shown, std::vector<std::string>{"$5000"});
    EXPECT_EQ(state.PlayerName, "Ann");  // appended before the save failed
    EXPECT_EQ(state.Money, 5000);
    EXPECT_TRUE(view.captions.empty());
    EXPECT_EQ(view.lists.size(), 1u);  // and no further pass
}

TEST_F(PlayerChoiceTest, AFileErrorEndsTheChoiceWhereItHappens) {
    // Before any dialog: the folder is gone, even for a player chosen earlier.
    state.SetAppPath(folder.File("gone") + "/");
    state.PlayerName = "Ann";
    try {
        choice.ChoosePlayer();
        ADD_FAILURE() << "no error";
    } catch (const PlayerFileError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
    EXPECT_TRUE(view.lists.empty());
    // The earlier player does not survive the error, although no dialog was shown.
    EXPECT_EQ(state.PlayerName, "");
    EXPECT_TRUE(view.captions.empty());

    // After OK: the file was removed while the dialog was open.
    state.SetAppPath(folder.WithSlash());
    view.Then([&](const std::vector<std::string>&) {
        std::filesystem::remove(FilePath());
        return Answer("Ann");
    });
    // The names were read before the script removed the file, so the error comes from the work
    // after OK. Unlike a failed save it reaches the caller, with no player, label or caption set.
    EXPECT_THROW(choice.ChoosePlayer(), PlayerFileError);
    EXPECT_EQ(state.PlayerName, "");
    EXPECT_TRUE(view.captions.empty());
    EXPECT_TRUE(shown.shown.empty());
}

TEST_F(PlayerChoiceTest, AClosingWindowShowsNoFurtherDialog) {
    // Already closing at start-up: no dialog, and the caption names nobody.
    view.closing = true;
    choice.ChoosePlayer();
    EXPECT_TRUE(view.lists.empty());
    EXPECT_EQ(view.captions, std::vector<std::string>{Caption("")});

    // Closed while the start-up dialog is open: its cancel brings no other.
    view.closing = false;
    view.captions.clear();
    view.Then([&](const std::vector<std::string>&) {
        view.closing = true;
        return Answer();
    });
    choice.ChoosePlayer();
    // Still 1 in total: the first part showed no dialog, so lists was empty before this pass.
    EXPECT_EQ(view.lists.size(), 1u);
    EXPECT_EQ(state.PlayerName, "");
    EXPECT_EQ(view.captions, std::vector<std::string>{Caption("")});

    // Closed while the menu's dialog is open: the player stays.
    view.closing = false;
    view.lists.clear();
    // This runs a start-up dialog of its own, so closing has to be false again before it.
    StartAsAnn(3000);
    view.Then([&](const std::vector<std::string>&) {
        view.closing = true;
        return Answer();
    });
    choice.ChoosePlayer();
    EXPECT_EQ(state.PlayerName, "Ann");
    EXPECT_EQ(view.captions, std::vector<std::string>{Caption("Ann")});
}

TEST_F(PlayerChoiceTest, TheCaptionCarriesTheNameAsItIs) {
    view.Ok("a[*]b");
    choice.ChoosePlayer();
    EXPECT_EQ(view.captions, std::vector<std::string>{"Zolvena! Player Name: a[*]b"});
}

}  // namespace
}  // namespace zolvena::testing
