// A termination signal (a logout, Ctrl+C, a closed terminal) ends the game as
// a close of its window does: the window goes, and so does the history's
// journal once the window is gone.

#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <filesystem>

#include "history/history_store.h"
#include "ui/application.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

using TerminationTest = WindowTest;

TEST_F(TerminationTest, SigtermClosesTheWindowAndLeavesNoJournal) {
    StartAs(QStringLiteral("Ann"));
    StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
    window->Button1->click();  // a hand under way: its stake in the history
    ASSERT_NE(window->HistoryOrNull(), nullptr);
    const std::string history = window->HistoryOrNull()->Path();
    ASSERT_TRUE(window->isVisible());

    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); })) << "the window is closed";
    auto* app = dynamic_cast<ui::Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->Terminating());

    window.reset();
    EXPECT_FALSE(std::filesystem::exists(history + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(history + "-shm"));
    EXPECT_TRUE(std::filesystem::exists(history));
}

}  // namespace
}  // namespace zolvena::testing
