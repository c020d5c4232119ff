#pragma once
// "Разбор ошибок": the current player's costliest decisions from the hand
// history, poker holds and Black Jack moves together, and a practice board
// that deals one of them again. Practice is for no money: its rounds go into
// the history's own practice table, never into the hands nor users.pin.
// The rules of a round are history::PracticeRound's; the window shows it,
// and forwards the clicks and keys to it. Values come from the one odds
// service; the window never waits for them.

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "advice/odds_service.h"
#include "history/decision_record.h"
#include "history/practice_round.h"
#include "odds/blackjack_decision.h"
#include "poker/poker_observer.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace zolvena::history {
class HistoryStore;
}

namespace zolvena::ui {

class CardImage;

// At most so many rows in the list.
inline constexpr std::size_t kMistakesShown = 100;

class MistakesWindow final : public QDialog {
public:
    // `store` may be null: no history was begun. `appPath` has the card pictures.
    MistakesWindow(QWidget* parent, history::HistoryStore* store, advice::OddsService& odds, std::string appPath);
    ~MistakesWindow() override;

    // Reads `player`'s list again (UTF-8), and says why there is none. For
    // another player than the last, the round on the board is taken away
    // first: it was dealt from the other's history.
    void Load(const std::string& player);
    // Deals the selected row again on the board.
    void PlayAgain();

    // The list's columns.
    enum Column { kGame, kCards, kPlayed, kBest, kCost, kRight, kColumns };

    QLabel* status = nullptr;  // why there is no list, or why practice is not kept
    QTableWidget* list = nullptr;
    QPushButton* playAgain = nullptr;  // "Сыграть снова"
    QStackedWidget* board = nullptr;
    QLabel* boardTitle = nullptr;
    // Poker: the five, raised to be changed as at the table, and "Менять".
    std::array<CardImage*, 5> pokerCards{};
    QPushButton* draw = nullptr;
    // Black Jack: the dealer's card, the player's, what was seen, the moves.
    CardImage* dealerCard = nullptr;
    std::vector<CardImage*> playerCards;
    QLabel* seenText = nullptr;
    QPushButton* hitButton = nullptr;
    QPushButton* standButton = nullptr;
    QPushButton* doubleButton = nullptr;
    QPushButton* surrenderButton = nullptr;
    QLabel* verdict = nullptr;

    // The rows as listed, in order.
    const std::vector<history::Mistake>& Mistakes() const { return mistakes_; }
    // The boxes raised on the poker board now.
    PokerBoxes RaisedBoxes() const { return round_.Raised(); }
    // Toggles a poker box, 1 to 5, as a click on its card does.
    void ToggleBox(int box);
    // Decides: the poker board's hold, or a Black Jack move.
    void DrawClick();
    void MoveClick(odds::Action action);

protected:
    // On the Black Jack board the table's move keys (H, S, D, R, on either
    // layout) press its moves, as at the table.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The makers of the window's parts, top to bottom.
    void MakeList(QWidget* page, QVBoxLayout* layout);
    void MakeBoard(QWidget* page, QVBoxLayout* layout);
    QWidget* MakePokerBoard(QWidget* parent);
    QWidget* MakeBlackJackBoard(QWidget* parent);
    QPushButton* MakeMoveButton(QWidget* parent, QHBoxLayout* moves, const char* name, odds::Action action);
    void MakeVerdict(QWidget* group);
    void SetTabOrder();

    void Fill();
    void ClearBoard();
    void ShowRow(int row);
    void SizeColumns();
    void ShowPokerBoard(const history::Mistake& mistake);
    void ShowBlackJackBoard(const history::Mistake& mistake);
    void PlaceCard(int box);
    void EnableChoices(bool enabled);
    void Decided();
    void ShowRound();
    void Judged();
    void Refused();
    void SayStatus(const QString& more = {});
    void FitToScreen();
    void ShowIconText();
    void LoadCard(CardImage* image, TCardCode code);

    history::HistoryStore* store_;
    advice::OddsClient odds_;
    std::string appPath_;
    std::string player_;
    std::vector<history::Mistake> mistakes_;
    std::size_t leftOut_ = 0;  // rows of the list that could not be used
    std::set<std::int64_t> unvalued_;  // poker rows whose best hold the engine could not say
    std::unique_ptr<history::PracticeSink> practice_;  // the store, as the round keeps its rounds
    history::PracticeRound round_;  // the round on the board
};

}  // namespace zolvena::ui
