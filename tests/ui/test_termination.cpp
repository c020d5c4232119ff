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

namespace zolvena::testing {
namespace {

// X11 wherever there is an X server, Wayland where there is only that; the
// session's own choice always wins.
TEST(PlatformToAskFor, X11WhereThereIsOneWaylandWhereThereIsOnlyThatTheSessionsOwnFirst) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        const char* asked;
    };
    const Case cases[] = {
        {nullptr, ":0", "wayland-0", "xcb;wayland"}, {nullptr, ":0", nullptr, "xcb;wayland"},
        {nullptr, nullptr, "wayland-0", "wayland;xcb"}, {"", "", "wayland-0", "wayland;xcb"},
        {"wayland", ":0", "wayland-0", ""},          {"offscreen", nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::PlatformToAskFor(c.platform, c.display, c.wayland), c.asked)
            << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.wayland ? c.wayland : "-");
}

}  // namespace
}  // namespace zolvena::testing
