// The player dialog's list model over names read from a player file, its
// exact search held against Qt's own search over the same texts.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringListModel>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "ui/player_list_model.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// Names in Windows-1251, with the undefined byte and the micro sign, whose
// folded letter (Greek) the file cannot hold.
PlayerNames SomeNames(const TempFolder& folder) {
    // Row N of the model comes from record N here, and kShown below lists the same ten texts in
    // the same order, so a record added or moved in one must be changed in the other.
    WriteBytes(folder.File("users.pin"),
               PlayersBytes({{"Bob", 1}, {"\xC2\xE0\xF1\xFF", 2}, {"Bob", 3}, {"", 4}, {"Bobby", 5}, {"a\x98", 6},
                             {"\xA8\xE6\xE8\xEA", 7}, {"\xB5m", 8}, {"BOB", 9}, {"\xE2\xE0\xF1\xFF \xE8 \xB8", 10}}));
    return TPlayerFile(folder.File("users.pin")).ReadPlayerNames();
}

// Bob stands at rows 0 and 2 and BOB at row 8, which lets the searches below tell the first hit
// from later ones and exact case from folded case.
const QStringList kShown = {"Bob", "Вася", "Bob", "", "Bobby", QStringLiteral("a\uFFFD"), "Ёжик", "µm", "BOB",
                            "вася и ё"};

TEST(PlayerListModel, ShowsEveryNameInFileOrderAndNothingElse) {
    TempFolder folder;
    ui::PlayerListModel model(SomeNames(folder));
    // Stops on a wrong count, since the loop runs to the model's count and indexes kShown with it.
    ASSERT_EQ(model.rowCount(), kShown.size());
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.data(model.index(row), Qt::DisplayRole), QVariant(kShown[row]));
        EXPECT_EQ(model.data(model.index(row), Qt::EditRole), QVariant(kShown[row]));
        EXPECT_FALSE(model.data(model.index(row), Qt::DecorationRole).isValid());
    }
    // Row 10 is one past the last, and asking for it must give an invalid variant.
    EXPECT_FALSE(model.data(model.index(kShown.size()), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.rowCount(model.index(0)), 0);  // a list: no row has children
    for (const QModelIndex& outside : {model.index(-1), model.index(0, 1), model.index(0, 0, model.index(0))})
        EXPECT_FALSE(outside.isValid());
}

// Global because qInstallMessageHandler takes a plain function, which can capture nothing; a test
// that uses it has to clear it first.
std::vector<std::string> warnings;

void KeepWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings.push_back(text.toStdString()); }

TEST(PlayerListModel, PassesQtsOwnModelChecks) {
    TempFolder folder;
    ui::PlayerListModel model(SomeNames(folder));
    warnings.clear();
    // The tester runs its checks while it is constructed, and in Warning mode it reports failures
    // as Qt messages instead of aborting. So the handler must be in place before it, and the
    // braces end the tester's life before the old handler returns.
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    { QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning); }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// One search put to both models: it begins at row start and stops after hits results, where -1
// asks for all of them.
struct MatchCase {
    const char* what;
    QString sought;
    int start;
    int hits;
    Qt::MatchFlags flags;
};

// MatchFixedString alone ignores letter case; with the second flag bob finds neither Bob nor BOB.
constexpr Qt::MatchFlags kComboLookup = Qt::MatchFixedString | Qt::MatchCaseSensitive;

// Indexes of two models never compare equal, since each carries its model, so only the rows are
// compared, in the order found.
std::vector<int> Rows(const QModelIndexList& found) {
    std::vector<int> rows;
    for (const QModelIndex& index : found) rows.push_back(index.row());
    return rows;
}

TEST(PlayerListModel, MatchFindsWhatQtsOwnSearchFinds) {
    // With wrapping, the rows from start to the end come first, then those from the top: "ob" by
    // content from row 2 gives 2, 4, 8, 0. Without it, Bob from row 3 gives nothing.
    const MatchCase cases[] = {
        {"the combo's lookup: the first of two", "Bob", 0, 1, kComboLookup},
        {"every hit", "Bob", 0, -1, kComboLookup},
        {"from after the first", "Bob", 1, 1, kComboLookup},
        {"nothing after the start without wrapping", "Bob", 3, -1, kComboLookup},
        {"wrapping to the top", "Bob", 3, -1, kComboLookup | Qt::MatchWrap},
        {"wrapping, one hit", "Bob", 1, 1, kComboLookup | Qt::MatchWrap},
        {"other letter case", "bob", 0, 1, kComboLookup},
        {"Cyrillic in other letter case", "вася", 0, 1, kComboLookup},
        {"Cyrillic", "Вася", 0, 1, kComboLookup},
        {"a prefix is no name", "Bo", 0, -1, kComboLookup},
        {"the nameless record", "", 0, -1, kComboLookup},
        {"the undefined byte as shown", QStringLiteral("a\uFFFD"), 0, 1, kComboLookup},
        {"a text no record can hold", "Zoë", 0, 1, kComboLookup},
        {"exactly", "Bob", 0, -1, Qt::MatchExactly},
        {"exactly, whatever the case flag", "bob", 0, -1, Qt::MatchExactly},
        {"case-blind, when asked", "bob", 0, -1, Qt::MatchFixedString},
        {"case-blind Cyrillic", "ВАСЯ", 0, -1, Qt::MatchFixedString},
        {"case-blind Ё", "ёЖИК", 0, -1, Qt::MatchFixedString},
        {"case-blind micro sign", "µM", 0, -1, Qt::MatchFixedString},
        {"case-blind, by its Greek fold", "ΜM", 0, -1, Qt::MatchFixedString},
        {"the list's letter search", "b", 3, 1, Qt::MatchStartsWith | Qt::MatchWrap},
        {"the list's letter search, wrapping", "в", 2, 1, Qt::MatchStartsWith | Qt::MatchWrap},
        {"letter search for no name", "z", 4, 1, Qt::MatchStartsWith | Qt::MatchWrap},
        {"beginnings, every case", "bo", 0, -1, Qt::MatchStartsWith},
        {"beginnings, case kept", "Bo", 0, -1, Qt::MatchStartsWith | Qt::MatchCaseSensitive},
        {"a beginning longer than a name", "Bobby!", 0, -1, Qt::MatchStartsWith},
        {"a beginning of spaces and Ё", "ВАСЯ И Ё", 0, -1, Qt::MatchStartsWith},
        {"the empty beginning", "", 0, -1, Qt::MatchStartsWith},
        {"a beginning the file cannot hold", "Zoë", 0, -1, Qt::MatchStartsWith},
        {"by content, wrapping", "ob", 2, -1, Qt::MatchContains | Qt::MatchWrap},
    };
    TempFolder folder;
    ui::PlayerListModel model(SomeNames(folder));
    QStringListModel qt(kShown);
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No row numbers are written down: Qt's generic search over the same texts supplies them.
        // The start index has to come from the model being searched.
        const std::vector<int> expected =
            Rows(qt.match(qt.index(c.start), Qt::DisplayRole, c.sought, c.hits, c.flags));
        EXPECT_EQ(Rows(model.match(model.index(c.start), Qt::DisplayRole, c.sought, c.hits, c.flags)), expected);
        // Both roles hold the same text, so the answer of the display search serves for the edit
        // role too.
        EXPECT_EQ(Rows(model.match(model.index(c.start), Qt::EditRole, c.sought, c.hits, c.flags)), expected);
    }
}

}  // namespace
}  // namespace zolvena::testing
