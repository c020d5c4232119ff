#pragma once
// The statistics window is a Qt plugin of its own, zolvena-statistics.so in
// the program folder, so that the game starts without Qt Charts and loads it
// only when the window is first opened.
//
// The program reads the history itself and hands the window what it shows,
// laid out here and nowhere else: every text written out (its numbers in the
// style of core/number_text.h), every row and bar in the order shown, the
// money as the points to draw. The window knows no game, no result and no
// history: the plugin links none of their code and sees none of the
// program's objects. Any change to this file changes the plugin's shape:
// raise the version at the end of the IID, and an older plugin is refused
// rather than handed what it cannot read.

#include <QtPlugin>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zolvena::plugins {

inline constexpr const char* kStatisticsPluginFile = "zolvena-statistics.so";

// All texts are UTF-8; a key is Latin and names widgets, never shown.

struct ResultBar {
    std::string caption;
    std::int64_t count = 0;
};

// One game: a column of the figures and a chart of how its rows ended.
struct GameColumn {
    std::string key;      // its figures are labels "<key>.<row key>", its chart "<key>ResultsChart"
    std::string heading;  // over its column
    std::string resultsTitle;
    std::vector<ResultBar> results;  // from the bottom bar up
};

// A line of the figures: its caption and one text for each game, in the games' order.
struct FigureRow {
    std::string key;
    std::string caption;
    std::vector<std::string> texts;
};

struct MoneyPoint {
    std::int64_t place = 0;       // along: the row's place among the player's hands and games, from 1
    std::int64_t moneyAfter = 0;  // up: dollars
};

struct MoneyChartData {
    std::string title;
    std::string placesTitle;  // under the axis of places
    std::int64_t places = 0;  // that axis runs from 1 to here
    // In place order; never empty. A long history gives only the points that
    // bear its stretches' lows and highs, with the first and the last.
    std::vector<MoneyPoint> points;
};

struct Figures {
    std::vector<GameColumn> games;
    std::vector<FigureRow> rows;
    std::string note;  // under the rows
    MoneyChartData money;
};

// A change of the money that was no hand or game: one line of their list.
struct MoneyEntry {
    std::string date;
    std::string what;
    std::string amount;
};

struct StatisticsData {
    std::string player;
    std::string notice;              // over everything; none when empty
    std::optional<Figures> figures;  // none: the notice says why
    std::vector<MoneyEntry> entries; // listed under the figures, or alone
};

// A window the plugin made. It is a window of its own over the parent given,
// deleted with it or when closed.
class StatisticsWindowInterface {
public:
    virtual QWidget* Widget() = 0;
    // Whether it shows figures, and so has rows to fill in.
    virtual bool ShowsFigures() const = 0;
    // Writes the row `key`'s texts over those it had, one for each game: for
    // a figure the program has only later. A key it has not is left alone.
    virtual void SetFigureTexts(const std::string& key, const std::vector<std::string>& texts) = 0;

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

#define ZOLVENA_STATISTICS_IID "org.zolvena.StatisticsWindowFactory/5"
Q_DECLARE_INTERFACE(zolvena::plugins::StatisticsWindowFactory, ZOLVENA_STATISTICS_IID)
