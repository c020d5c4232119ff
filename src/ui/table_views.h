/*
 * Each view implements an interface of the game code by forwarding to controls in a panel it
 * refers to but does not own, so panels and pump must outlive the views. Game code thus names
 * boxes, rows, cards and buttons and never touches a widget. Poker addresses pictures by number,
 * Black Jack by a name given at creation. Only the money display keeps state of its own.
 */
#pragma once
// What the game classes draw on, made of the real controls: the poker table,
// the Black Jack table and the money shown on both. Their pumps and pauses
// are the window's one TablePump.

#include <QFont>
#include <QRect>
#include <optional>
#include <string>

#include "blackjack/blackjack_view.h"
#include "core/bankroll.h"
#include "poker/poker_view.h"

class QPushButton;

namespace zolvena::ui {

struct BlackJackPanel;
class CardImage;
struct PokerPanel;
class TablePump;

class PokerTableView final : public PokerView {
public:
    // Only binds the references. The main window builds its views before the panels' controls
    // exist, so no control may be used here.
    PokerTableView(PokerPanel& panel, TablePump& pump) : panel_(panel), pump_(pump) {}

    void LoadPicture(int box, const std::string& path) override;
    int BoxTop(int box) const override;
    void SetBoxTop(int box, int top) override;
    int BoxLeft(int box) const override;
    int BoxWidth(int box) const override;
    void SetBoxLeftAndWidth(int box, int left, int width) override;
    void SetButton1Caption(const std::string& caption) override;
    void SetButton1Enabled(bool enabled) override;
    void SetStatusText(const std::string& text) override;
    void SetPayAmountText(int row, const std::string& text) override;
    bool PayNameVisible(int row) const override;
    void SetPayNameVisible(int row, bool visible) override;
    void Pump() override;
    void Pause(int ms) override;

private:
    // Turns a box number from 1 into an index from 0: box 1 is element 0 of PokerImages.
    CardImage* Box(int box) const;

    PokerPanel& panel_;
    TablePump& pump_;
};

class BlackJackTableView final : public BlackJackView {
public:
    BlackJackTableView(BlackJackPanel& panel, TablePump& pump) : panel_(panel), pump_(pump) {}

    // Must come before any other call with the same name; moving, loading or freeing a name not on
    // the table does nothing.
    void CreatePicture(const std::string& name, int left, int top, const std::string& path) override;
    void MovePicture(const std::string& name, int left, int top) override;
    void LoadPicture(const std::string& name, const std::string& path) override;
    void FreePicture(const std::string& name) override;
    void SetDealerScoreText(const std::string& text) override;
    void SetPlayerScoreText(const std::string& text) override;
    void SetButtonEnabled(BlackJackButton button, bool enabled) override;
    void SetBetText(const std::string& text) override;
    void ShowBanner(const std::string& caption, BannerColour colour) override;
    void HideBanner() override;
    void SetShoeBoxVisible(bool visible) override;
    void SetShoeProgress(int position) override;
    void Pump() override;
    void Pause(int ms) override;

private:
    QPushButton* ButtonWidget(BlackJackButton button) const;
    // Looks only at Panel2's direct children; the result is null if there is none and must not be
    // kept past FreePicture.
    CardImage* FindCard(const std::string& name) const;

    BlackJackPanel& panel_;
    TablePump& pump_;
};

// The money, in both tables' labels at once.
class MoneyLabels final : public MoneyDisplay {
public:
    // The labels may not exist yet at this point, which is why their places are taken in
    // ShowMoneyText instead.
    MoneyLabels(PokerPanel& poker, BlackJackPanel& blackJack) : poker_(poker), blackJack_(blackJack) {}
    void ShowMoneyText(const std::string& text) override;

private:
    // Each label's place and face as made, taken before the first amount.
    struct Made {
        QRect poker;
        QFont pokerFont;
        QRect blackJack;
        QFont blackJackFont;
    };

    PokerPanel& poker_;
    BlackJackPanel& blackJack_;
    // Empty until the first amount is shown, then never changed: every later fit starts from these
    // values.
    std::optional<Made> made_;
};

}  // namespace zolvena::ui
