/*
 * Carries out the game classes' drawing calls on Qt widgets. Poker pictures are reached by box
 * number; Black Jack pictures are created during play and found again by object name among
 * Panel2's children, so no separate list of them is kept. Where a text is also spoken, the label
 * is set first and the spoken form renewed after it. Money goes to both tables in one call and is
 * fitted to the room each label has.
 */
#include "table_views.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "core/pacing.h"
#include "core/table_state.h"
#include "ui/blackjack_panel.h"
#include "ui/card_image.h"
#include "ui/poker_panel.h"
#include "ui/pump.h"
#include "ui/spoken_names.h"
#include "ui/window_style.h"

namespace zolvena::ui {

// ---- poker ----------------------------------------------------------------

CardImage* PokerTableView::Box(int box) const { return panel_.PokerImages.at(static_cast<std::size_t>(box - 1)); }

void PokerTableView::LoadPicture(int box, const std::string& path) { Box(box)->LoadFromFile(QString::fromStdString(path)); }

int PokerTableView::BoxTop(int box) const { return Box(box)->y(); }

void PokerTableView::SetBoxTop(int box, int top) {
    auto* image = Box(box);
    image->move(image->x(), top);
    // Raised follows from the position alone. As y grows downwards, a top smaller than kCardRowTop
    // is above the row; one equal to it is not raised.
    image->SetRaised(top < kCardRowTop);
}

int PokerTableView::BoxLeft(int box) const { return Box(box)->x(); }

int PokerTableView::BoxWidth(int box) const { return Box(box)->width(); }

void PokerTableView::SetBoxLeftAndWidth(int box, int left, int width) {
    auto* image = Box(box);
    // Top and height are read back from the picture, so only its horizontal extent changes and a
    // raised card keeps its place.
    image->setGeometry(left, image->y(), width, image->height());
}

void PokerTableView::SetButton1Caption(const std::string& caption) {
    panel_.Button1->setText(QString::fromStdString(caption));
}

void PokerTableView::SetButton1Enabled(bool enabled) { panel_.Button1->setEnabled(enabled); }

void PokerTableView::SetStatusText(const std::string& text) { panel_.Stat1->setText(QString::fromStdString(text)); }

// Rows are used as indexes as they come, counting from 0, unlike the boxes, which count from 1.
void PokerTableView::SetPayAmountText(int row, const std::string& text) {
    panel_.cmi.at(static_cast<std::size_t>(row))->setText(QString::fromStdString(text));
    panel_.SpeakPayRow(row);
}

// Asks for the label's own hidden flag; isVisible would also be false while the window or a parent
// is not shown.
bool PokerTableView::PayNameVisible(int row) const { return !panel_.cm.at(static_cast<std::size_t>(row))->isHidden(); }

void PokerTableView::SetPayNameVisible(int row, bool visible) {
    panel_.cm.at(static_cast<std::size_t>(row))->setVisible(visible);
}

void PokerTableView::Pump() { pump_.Pump(); }

void PokerTableView::Pause(int ms) { pump_.Pause(ms); }

// ---- Black Jack -----------------------------------------------------------

namespace {

// Which card of which hand a dealt picture is, by its name: "comp2" the
// dealer's second card, "user1" the player's first.
QString DealtCardDescription(const std::string& name) {
    const QString text = QString::fromStdString(name);
    // Both prefixes are four letters long, so mid(4) keeps the number: "comp2" becomes "карта
    // крупье 2".
    if (text.startsWith(QStringLiteral("comp"))) return QStringLiteral("карта крупье ") + text.mid(4);
    if (text.startsWith(QStringLiteral("user"))) return QStringLiteral("твоя карта ") + text.mid(4);
    // A name with neither prefix leaves the card with an empty description.
    return {};
}

}  // namespace

// Gives null when no card has the name. Names should be unique among the cards on the table, as
// only one match is returned.
CardImage* BlackJackTableView::FindCard(const std::string& name) const {
    return panel_.Panel2->findChild<CardImage*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
}

void BlackJackTableView::CreatePicture(const std::string& name, int left, int top, const std::string& path) {
    auto* card = new CardImage(panel_.Panel2, false);
    // This name is the only handle on the card: moving, loading and freeing it all look it up
    // through FindCard.
    card->setObjectName(QString::fromStdString(name));
    card->setAccessibleDescription(DealtCardDescription(name));
    card->setGeometry(left, top, pacing::kCardWidth, pacing::kCardHeight);
    card->stackUnder(panel_.LowestWindowedControl());  // above every earlier picture, below the controls
    // A child added to a parent already on the screen stays hidden until it is shown explicitly.
    card->show();
    card->LoadFromFile(QString::fromStdString(path));
}

void BlackJackTableView::MovePicture(const std::string& name, int left, int top) {
    if (auto* card = FindCard(name)) card->move(left, top);
}

void BlackJackTableView::LoadPicture(const std::string& name, const std::string& path) {
    if (auto* card = FindCard(name)) card->LoadFromFile(QString::fromStdString(path));
}

// Deleted at once rather than later, so the name is free for a new card on return. An unknown name
// is harmless, since deleting null does nothing.
void BlackJackTableView::FreePicture(const std::string& name) { delete FindCard(name); }

void BlackJackTableView::SetDealerScoreText(const std::string& text) {
    panel_.Label9->setText(QString::fromStdString(text));
    panel_.SpeakPoints();
}

void BlackJackTableView::SetPlayerScoreText(const std::string& text) {
    panel_.Label10->setText(QString::fromStdString(text));
    panel_.SpeakPoints();
}

QPushButton* BlackJackTableView::ButtonWidget(BlackJackButton button) const {
    switch (button) {
        case BlackJackButton::Button2: return panel_.Button2;
        case BlackJackButton::Button4: return panel_.Button4;
        case BlackJackButton::Button5: return panel_.Button5;
        case BlackJackButton::Button6: return panel_.Button6;
        case BlackJackButton::Button7: return panel_.Button7;
    }
    // Reached only by a value outside the cases above; it keeps the function from ending without a
    // result.
    return panel_.Button2;
}

void BlackJackTableView::SetButtonEnabled(BlackJackButton button, bool enabled) {
    ButtonWidget(button)->setEnabled(enabled);
}

void BlackJackTableView::SetBetText(const std::string& text) { panel_.bstavka->setText(QString::fromStdString(text)); }

void BlackJackTableView::ShowBanner(const std::string& caption, BannerColour colour) {
    QLabel* banner = panel_.Panel3;
    banner->setText(QString::fromStdString(caption));
    // Works on a copy of the label's palette, so the text colour changes and the other roles stay.
    // A colour that is neither Red nor Blue is shown black.
    QPalette palette = banner->palette();
    palette.setColor(QPalette::WindowText, colour == BannerColour::Red    ? kRed
                                           : colour == BannerColour::Blue ? kBlue
                                                                          : QColor(Qt::black));
    banner->setPalette(palette);
    banner->show();
}

void BlackJackTableView::HideBanner() { panel_.Panel3->hide(); }

void BlackJackTableView::SetShoeBoxVisible(bool visible) { panel_.GroupBox1->setVisible(visible); }

void BlackJackTableView::SetShoeProgress(int position) {
    // QProgressBar ignores a value above its maximum and would keep the old one, so the position
    // is capped: with a maximum of 100, 103 shows a full bar.
    panel_.ProgressBar1->setValue(std::min(position, panel_.ProgressBar1->maximum()));
}

void BlackJackTableView::Pump() { pump_.Pump(); }

void BlackJackTableView::Pause(int ms) { pump_.Pause(ms); }

// ---- money ----------------------------------------------------------------

namespace {

constexpr int kMoneyGap = 6;  // kept clear before whatever lies to the right

// Every amount that fits the label's made place and face is shown there as
// made. A longer one (seven digits and more) takes the room to its right up
// to `limit`, and only what still does not fit there a smaller face.
void FitMoney(QLabel& label, const QRect& made, const QFont& face, int limit) {
    // Measured in the face as made, not the label's present one, so a shorter amount gets its full
    // size and place back after a long one.
    const int needed = QFontMetrics(face, &label).horizontalAdvance(label.text());
    if (needed <= made.width()) {
        label.setFont(face);
        label.setGeometry(made);
        return;
    }
    // With left 100, made width 60 and limit 180, a text of 75 gets 75, and one of 95 gets 80 and
    // a smaller face. The made width is the least, even if the limit lies closer.
    const int width = std::max(made.width(), std::min(needed, limit - made.left()));
    label.setGeometry(made.left(), made.top(), width, made.height());
    QFont font = face;
    // Counts in pixels and stops at 1. A face set in points reports a pixel size of -1 and would
    // not be shrunk at all.
    while (font.pixelSize() > 1 && QFontMetrics(font, &label).horizontalAdvance(label.text()) > width)
        font.setPixelSize(font.pixelSize() - 1);
    label.setFont(font);
}

}  // namespace

void MoneyLabels::ShowMoneyText(const std::string& text) {
    // Taken once, before FitMoney first changes anything; taken again later, it would record a
    // widened label or a shrunken face as the made one.
    if (!made_) made_ = Made{poker_.Label3->geometry(), poker_.Label3->font(), blackJack_.Label12->geometry(),
                             blackJack_.Label12->font()};
    poker_.Label3->setText(QString::fromStdString(text));
    blackJack_.Label12->setText(poker_.Label3->text());
    // On the poker table up to where the right-aligned "Ставка:" begins; on
    // the Black Jack table up to the deck.
    const QLabel& bet = *poker_.Label5;
    // Right-aligned text begins its own width before the label's right edge: x 300, width 80 and
    // text 50 give 330, so the money may reach 324. Worked out on each call, since it depends on
    // the bet's current text.
    const int betText = bet.x() + bet.width() - bet.fontMetrics().horizontalAdvance(bet.text());
    FitMoney(*poker_.Label3, made_->poker, made_->pokerFont, betText - kMoneyGap);
    FitMoney(*blackJack_.Label12, made_->blackJack, made_->blackJackFont, blackJack_.Image6->x() - kMoneyGap);
    // The spoken names contain the amount, so they are set anew with every change of it.
    SetSpokenName(poker_.Label3, WithCaption(*poker_.Label4, poker_.Label3->text()));
    SetSpokenName(blackJack_.Label12, WithCaption(*blackJack_.Label13, blackJack_.Label12->text()));
}

}  // namespace zolvena::ui
