// The hand history in the real window: every hand and game a row, and what
// the advisor says of a history that is not kept.

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>

#include "history/history_store.h"
#include "other_program.h"
#include "ui/advisor.h"
#include "ui/advisor_window.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// Through the real window: a hand played and a game surrendered are kept,
// without the advisor ever shown.
using HistoryInTheWindowTest = WindowTest;

TEST_F(HistoryInTheWindowTest, EveryHandAndGamePlayedIsARowWhetherOrNotHintsAreOn) {
    StartAs(QStringLiteral("Ann"));
    ASSERT_NE(window->HistoryOrNull(), nullptr);
    StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
    window->Button1->click();  // deal
    window->Button1->click();  // keep all five: a flush
    ToBlackJack();
    StackShoe({91, 101, 51});
    boxes.answers.push_back(true);
    window->Button2->click();
    window->Button7->click();  // surrender, answered Yes
    EXPECT_EQ(window->AdvisorOrNull(), nullptr);

    std::optional<std::vector<history::HandRecord>> rows;
    // The rows go at once, the poker hand's values when the odds have come.
    EXPECT_TRUE(WaitFor([&] {
        rows = window->HistoryOrNull()->ReadHands("Ann");
        return rows && rows->size() >= 2 && (*rows)[0].bestEv.has_value();
    }));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].result, "Flush");
    EXPECT_EQ((*rows)[0].moneyAfter, 5400);
    EXPECT_TRUE((*rows)[0].bestEv.has_value());
    EXPECT_EQ((*rows)[1].result, history::kSurrender);
    EXPECT_EQ((*rows)[1].actions, "R");
    EXPECT_EQ((*rows)[1].moneyAfter, 5150);
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(HistoryInTheWindowTest, AHistoryThatCannotBeKeptIsSaidInTheAdvisorNeverInABox) {
    std::filesystem::create_directory(folder.Path() / "history.sqlite");
    StartAs(QStringLiteral("Ann"));
    ASSERT_NE(window->HistoryOrNull(), nullptr);
    EXPECT_FALSE(window->HistoryOrNull()->Status().keeping);
    StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
    window->Button1->click();
    window->Button1->click();
    EXPECT_EQ(window->Label3->text(), QStringLiteral("$5400"));
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(boxes.errors.empty());
    window->hintsAction->trigger();
    ASSERT_NE(window->AdvisorOrNull(), nullptr);
    const QString said = window->AdvisorOrNull()->Window().historyStatus->accessibleName();
    EXPECT_TRUE(said.startsWith(QStringLiteral("История не ведётся"))) << said.toStdString();
    window->hintsAction->trigger();
}

// A damaged history is set aside at the start: the advisor says so, with
// the name the old file now has; play goes on without a box.
TEST_F(HistoryInTheWindowTest, AHistorySetAsideIsSaidInTheAdvisorWithItsNewName) {
    {
        std::ofstream damaged(folder.File("history.sqlite"), std::ios::binary);
        damaged << std::string(4096, 'x');
    }
    StartAs(QStringLiteral("Ann"));
    ASSERT_NE(window->HistoryOrNull(), nullptr);
    const std::string aside = window->HistoryOrNull()->Status().setAsidePath;
    ASSERT_FALSE(aside.empty());
    window->hintsAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return window->AdvisorOrNull() != nullptr; }));
    const QLabel* status = window->AdvisorOrNull()->Window().historyStatus;
    const QString said = status->accessibleName();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Файл истории был повреждён"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(std::filesystem::path(aside).filename().string())))
        << said.toStdString();
    EXPECT_EQ(QString(status->text()).remove(QChar(0x200B)), said) << "shown as said, but for where it may break";
    // Every line of it in sight, none wider than the window.
    QCoreApplication::processEvents();
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    EXPECT_LE(status->geometry().right(), status->parentWidget()->width());
    const QFontMetrics metrics(status->font());
    for (const QString& word : QString(status->text()).split(QRegularExpression(QStringLiteral("[ \u200B\n]"))))
        EXPECT_LE(metrics.horizontalAdvance(word), status->width()) << word.toStdString();
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(boxes.errors.empty());
    window->hintsAction->trigger();
}

// Another program holds the file for a while: the advisor says so after the
// hand that could not be written, the row waits, and once the file is free
// it is written without another hand, and the notice goes.
TEST_F(HistoryInTheWindowTest, TheAdvisorSaysAtOnceWhenRowsStopAndStartBeingKept) {
    StartAs(QStringLiteral("Ann"));
    window->hintsAction->trigger();
    ASSERT_NE(window->AdvisorOrNull(), nullptr);
    const QLabel* status = window->AdvisorOrNull()->Window().historyStatus;
    EXPECT_TRUE(status->text().isEmpty());
    auto playHand = [&] {
        StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
        window->Button1->click();
        window->Button1->click();
    };
    {
        testing::OtherProgram other(window->HistoryOrNull()->Path());
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        playHand();
        EXPECT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("История не ведётся")); }))
            << status->text().toStdString();
        EXPECT_TRUE(other.Exec("ROLLBACK"));
    }
    EXPECT_TRUE(WaitFor([&] { return status->text().isEmpty(); })) << status->text().toStdString();
    EXPECT_EQ(window->HistoryOrNull()->Unwritten(), 0u);
    auto rows = window->HistoryOrNull()->ReadHands("Ann");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 1u);
    playHand();
    EXPECT_TRUE(WaitFor([&] {
        rows = window->HistoryOrNull()->ReadHands("Ann");
        return rows && rows->size() == 2;
    }));
    EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(boxes.errors.empty());
    window->hintsAction->trigger();
}

// "Начать заново" from the menu is an entry of the history, also when it
// comes before the rest of the start: the menu runs that first.
TEST_F(HistoryInTheWindowTest, ARestartFromTheMenuIsAnEntryOfTheHistory) {
    struct Case {
        const char* player;
        bool beforeTheShowing;
    };
    for (const Case c : {Case{"Ann", false}, Case{"Bob", true}}) {
        SCOPED_TRACE(c.beforeTheShowing ? "before the table's first showing was handled" : "after the start");
        window.reset();
        WritePlayers({{c.player, 1234}});
        if (c.beforeTheShowing) {
            Create();
            Expect(TypeAndOk(QString::fromLatin1(c.player)));
            window->FormShow();
            ASSERT_EQ(window->HistoryOrNull(), nullptr);
        } else {
            StartAs(QString::fromLatin1(c.player));
        }
        window->N8->trigger();
        EXPECT_EQ(window->State().Money, 5000);
        ASSERT_NE(window->HistoryOrNull(), nullptr);
        std::optional<std::vector<history::LedgerEntry>> entries;
        EXPECT_TRUE(WaitFor([&] {
            entries = window->HistoryOrNull()->ReadEntries(c.player);
            return entries && !entries->empty();
        }));
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), 1u);
        EXPECT_EQ((*entries)[0].cause, history::EntryCause::Restart);
        EXPECT_EQ((*entries)[0].amount, 5000 - 1234);
        EXPECT_EQ((*entries)[0].moneyAfter, 5000);
        EXPECT_TRUE(errors.shown.empty());
    }
}

// The last run wrote Ann's stake ahead and was killed before users.pin saved
// it; Bob's money changed behind the history's back. The start settles
// every player of users.pin, before any hand: Ann's row set apart, Bob's
// difference an entry.
TEST_F(HistoryInTheWindowTest, TheStartSettlesTheHistoryAgainstEveryPlayerOfUsersPin) {
    {
        history::HistoryStore last(folder.WithSlash());
        const auto row = [](const std::string& player, std::int64_t moneyAfter, std::optional<std::int64_t> from) {
            history::HandRecord made;
            made.player = player;
            made.playedAt = std::chrono::sys_days{std::chrono::year{2026} / 12 / 20};
            made.bet = 100;
            made.result = std::string(history::kCutShort);
            made.moneyAfter = moneyAfter;
            made.unconfirmedFrom = from;
            return made;
        };
        ASSERT_TRUE(last.Put(1, row("Bob", 1000, std::nullopt), true)) << last.Status().technical;
        ASSERT_TRUE(last.Put(2, row("Ann", 1134, 1234), false)) << last.Status().technical;
    }
    WritePlayers({{"Ann", 1234}, {"Bob", 900}});
    StartAs(QStringLiteral("Ann"));
    history::HistoryStore& store = *window->HistoryOrNull();
    const std::optional<std::vector<history::HandRecord>> annsRows = store.ReadHands("Ann");
    ASSERT_TRUE(annsRows.has_value());
    EXPECT_TRUE(annsRows->empty()) << "the stake users.pin never saw";
    const std::optional<std::vector<history::LedgerEntry>> ann = store.ReadEntries("Ann");
    const std::optional<std::vector<history::LedgerEntry>> bob = store.ReadEntries("Bob");
    ASSERT_TRUE(ann && bob);
    ASSERT_EQ(ann->size(), 1u);
    EXPECT_EQ((*ann)[0].cause, history::EntryCause::Voided);
    EXPECT_EQ((*ann)[0].moneyAfter, 1234);
    ASSERT_EQ(bob->size(), 1u);
    EXPECT_EQ((*bob)[0].cause, history::EntryCause::Unrecorded);
    EXPECT_EQ((*bob)[0].amount, -100);
    EXPECT_EQ((*bob)[0].moneyAfter, 900);
    EXPECT_TRUE(errors.shown.empty());
}

}  // namespace
}  // namespace zolvena::testing
