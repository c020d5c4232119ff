#pragma once
// The statistics window is a Qt plugin of its own, zolvena-statistics.so in
// the program folder, so that the game starts without Qt Charts and loads it
// only when the window is first opened.
//
// The program reads the history itself and hands the window plain data, laid
// out here and nowhere else: the plugin links none of the history's or the
// odds' code and sees none of the program's objects. Any change to this file
// changes the plugin's shape: raise the version at the end of the IID, and an
// older plugin is refused rather than handed what it cannot read.

#include <QtPlugin>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zolvena::plugins {

inline constexpr const char* kStatisticsPluginFile = "zolvena-statistics.so";

// One game's figures, as the history adds them up (history/statistics.h).
struct GameFigures {
    std::int64_t played = 0;  // hands or games
    std::int64_t staked = 0;
    std::int64_t paid = 0;
    std::int64_t biggestWin = 0;  // 0 before any win
    std::int64_t longestWinningRun = 0;
    std::int64_t longestLosingRun = 0;
    double mistakes = 0;  // dollars
    std::int64_t rowsWithMistakes = 0;
    double luck = 0;  // dollars
    std::int64_t rowsWithLuck = 0;
    // How often each combination (poker) or outcome (Black Jack) came, under
    // the names the history keeps (history/hand_record.h, poker/evaluate.h).
    std::map<std::string, std::int64_t> results;
};

struct MoneyPoint {
    std::chrono::sys_seconds playedAt{};
    std::int64_t moneyAfter = 0;  // dollars
    std::int64_t place = 0;  // the row's place among the player's hands and games, from 1
};

struct PlayerFigures {
    GameFigures poker;
    GameFigures blackJack;
    // The money after rows of either game, in time order: after every row of
    // a short history; of a long one, after the first and the last row and
    // the rows of each stretch's lowest and highest money (history/statistics.h).
    std::vector<MoneyPoint> money;
};

// A change of the money that is no hand or game (history/ledger_entry.h):
// "Начать заново", or what the history found at a start that no row explains.
struct MoneyEntry {
    std::chrono::sys_seconds playedAt{};
    std::string what;         // for the player, in Russian: why the money changed
    std::int64_t amount = 0;  // dollars: the money after less the money before
};

struct StatisticsData {
    std::string player;  // UTF-8
    bool historyKept = false;  // the history is being written
    std::string historyReason;  // for the player, why it is not; may be empty
    std::string historyNotice;  // for the player: what the opening of the history found and did, if anything
    std::int64_t rowsWaiting = 0;  // hands and games played but not written yet
    std::optional<PlayerFigures> figures;  // nothing when the history could not be read
    std::vector<MoneyEntry> entries;       // in the history's order; none when none could be read
};

// Each game's return under best play, counted by the program.
struct BestReturns {
    double poker = 0;      // paid per dollar staked, every deal held at its best
    double blackJack = 0;  // 1 + the expected result per dollar bet, every decision by the actual cards
};

// A window the plugin made. It is a window of its own over the parent given,
// deleted with it or when closed.
class StatisticsWindowInterface {
public:
    virtual QWidget* Widget() = 0;
    // Whether it has a place for the returns under best play; until they come
    // it says they are being counted.
    virtual bool ShowsBestReturns() const = 0;
    // The returns, or nothing when they could not be counted.
    virtual void SetBestReturns(const std::optional<BestReturns>& returns) = 0;

protected:
    ~StatisticsWindowInterface() = default;  // the widget owns it
};

class StatisticsWindowFactory {
public:
    virtual ~StatisticsWindowFactory() = default;
    // A new window over `parent`, not shown; nothing when it could not be made.
    virtual StatisticsWindowInterface* MakeWindow(QWidget* parent, const StatisticsData& data) = 0;
};

}  // namespace zolvena::plugins

#define ZOLVENA_STATISTICS_IID "org.zolvena.StatisticsWindowFactory/4"
Q_DECLARE_INTERFACE(zolvena::plugins::StatisticsWindowFactory, ZOLVENA_STATISTICS_IID)
