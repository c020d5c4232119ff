/*
 * Builds the narrow window beside the table and keeps it aligned. The constructor creates two
 * stacked pages of labels, one for poker and one for Black Jack, above a status line common to
 * both; the labels are public members whose text is written from outside. Place reads the table's
 * current frame, fits the height to it and moves to the spot AdvisorPosition works out. The event
 * handler calls Place again after a showing's first expose and at the first few moves that follow,
 * and a close is passed on through closedByPlayer.
 */
#include "advisor_window.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/after_first_expose.h"
#include "ui/application.h"
#include "ui/window_style.h"

namespace zolvena::ui {

namespace {

constexpr int kTextPixels = 13;

// Plain text keeps a "<" or "&" in a figure or file name from being read as markup. The object
// name lets a label be found by findChild.
QLabel* MakeText(QWidget* parent, const char* name, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(StyleFont(kSansSerif, kTextPixels, bold));
    return label;
}

QLabel* MakeCaption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(StyleFont(kSansSerif, kTextPixels - 1));
    // The palette is a copy: changing it does nothing until it is set back, and then it colours
    // this label alone.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    label->setPalette(palette);
    return label;
}

QFrame* MakeLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

}  // namespace

// QRect::right() is the last column inside, hence the + 1 here and the - 1 in the test. With a
// table frame at x 100, 640 wide, right() is 739 and the advisor starts at 746; 198 wide, it ends
// at 943 and fits a screen whose right() is 1023. With the table at x 300 it would end at 1143, so
// it goes left, to 300 - 6 - 198 = 96.
QPoint AdvisorPosition(const QRect& tableFrame, const QSize& advisorFrame, const QRect& screen) {
    const int right = tableFrame.right() + 1 + AdvisorWindow::kGap;
    const int left = tableFrame.left() - AdvisorWindow::kGap - advisorFrame.width();
    int x = right;
    if (right + advisorFrame.width() - 1 > screen.right() && left >= screen.left()) x = left;
    return {x, tableFrame.top()};
}

AdvisorWindow::AdvisorWindow(QWidget& table)
    : QWidget(&table, Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      table_(table) {
    setObjectName(QStringLiteral("advisorWindow"));
    setWindowTitle(QStringLiteral("Советник"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    pages = new QStackedWidget(this);
    layout->addWidget(pages, 1);
    // Its empty lines give way to a notice below that needs them.
    pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);

    // ---- poker
    pokerPage = new QWidget(pages);
    pokerPage->setObjectName(QStringLiteral("pokerPage"));
    auto* poker = new QVBoxLayout(pokerPage);
    poker->setContentsMargins(0, 0, 0, 0);
    poker->setSpacing(2);
    pokerHeading = MakeText(pokerPage, "pokerHeading", true);
    pokerHeading->setText(QStringLiteral("Видеопокер"));
    poker->addWidget(pokerHeading);
    poker->addSpacing(6);
    poker->addWidget(MakeCaption(pokerPage, QStringLiteral("Лучше всего")));
    bestHold = MakeText(pokerPage, "bestHold", true);
    bestWin = MakeText(pokerPage, "bestWin");
    poker->addWidget(bestHold);
    poker->addWidget(bestWin);
    poker->addSpacing(6);
    poker->addWidget(MakeCaption(pokerPage, QStringLiteral("По таблице стратегии")));
    chartLine = MakeText(pokerPage, "chartLine");
    chartHold = MakeText(pokerPage, "chartHold");
    chartVerdict = MakeText(pokerPage, "chartVerdict");
    chartCost = MakeText(pokerPage, "chartCost", true);
    for (QLabel* label : {chartLine, chartHold, chartVerdict, chartCost}) poker->addWidget(label);
    poker->addSpacing(6);
    poker->addWidget(MakeCaption(pokerPage, QStringLiteral("Твой выбор: поднятые карты")));
    chosenHold = MakeText(pokerPage, "chosenHold", true);
    chosenWin = MakeText(pokerPage, "chosenWin");
    holdDifference = MakeText(pokerPage, "holdDifference");
    poker->addWidget(chosenHold);
    poker->addWidget(chosenWin);
    poker->addWidget(holdDifference);
    poker->addSpacing(6);
    poker->addWidget(MakeCaption(pokerPage, QStringLiteral("После обмена")));
    pokerResult = MakeText(pokerPage, "pokerResult");
    pokerCost = MakeText(pokerPage, "pokerCost", true);
    poker->addWidget(pokerResult);
    poker->addWidget(pokerCost);
    poker->addStretch(1);
    // The first page added to a QStackedWidget becomes the current one, so poker shows until
    // ShowBlackJackPage is called.
    pages->addWidget(pokerPage);

    // ---- Black Jack
    blackJackPage = new QWidget(pages);
    blackJackPage->setObjectName(QStringLiteral("blackJackPage"));
    auto* blackJack = new QVBoxLayout(blackJackPage);
    blackJack->setContentsMargins(0, 0, 0, 0);
    blackJack->setSpacing(2);
    blackJackHeading = MakeText(blackJackPage, "blackJackHeading", true);
    blackJackHeading->setText(QStringLiteral("Black Jack"));
    blackJack->addWidget(blackJackHeading);
    blackJack->addSpacing(6);
    dealerCards = MakeText(blackJackPage, "dealerCards");
    playerCards = MakeText(blackJackPage, "playerCards");
    blackJack->addWidget(dealerCards);
    blackJack->addWidget(playerCards);
    blackJack->addSpacing(6);
    actionsCaption = MakeCaption(blackJackPage, QStringLiteral("Если сейчас сыграть — в среднем:"));
    actionsCaption->setObjectName(QStringLiteral("actionsCaption"));
    blackJack->addWidget(actionsCaption);
    auto* actions = new QGridLayout;
    actions->setHorizontalSpacing(6);
    actions->setVerticalSpacing(2);
    static const char* const kNames[] = {"nameStand", "nameHit", "nameDouble", "nameSurrender"};
    static const char* const kValues[] = {"valueStand", "valueHit", "valueDouble", "valueSurrender"};
    // Row i of the grid, both name lists and both label arrays stand for the same action, so i = 2
    // is nameDouble with valueDouble. Both lists need an entry for each element of actionNames,
    // and a change of order has to be made in all of them and in whatever fills the labels.
    for (std::size_t i = 0; i < actionNames.size(); ++i) {
        actionNames[i] = MakeText(blackJackPage, kNames[i]);
        // Without wrapping, each action keeps to one line and its value stays level with its name.
        actionNames[i]->setWordWrap(false);
        actionValues[i] = MakeText(blackJackPage, kValues[i]);
        actionValues[i]->setWordWrap(false);
        actionValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        actions->addWidget(actionNames[i], static_cast<int>(i), 0);
        actions->addWidget(actionValues[i], static_cast<int>(i), 1);
    }
    blackJack->addLayout(actions);
    blackJack->addSpacing(6);
    blackJackTaken = MakeText(blackJackPage, "blackJackTaken");
    blackJackCost = MakeText(blackJackPage, "blackJackCost", true);
    blackJackResult = MakeText(blackJackPage, "blackJackResult");
    blackJack->addWidget(blackJackTaken);
    blackJack->addWidget(blackJackCost);
    blackJack->addWidget(blackJackResult);
    blackJack->addStretch(1);
    pages->addWidget(blackJackPage);

    // Added to the outer layout and not to a page, so the line and the status stay visible
    // whichever page is shown.
    layout->addWidget(MakeLine(this));
    historyStatus = MakeText(this, "historyStatus");
    // A line kept for it even while it says nothing.
    historyStatus->setMinimumHeight(historyStatus->fontMetrics().height());
    layout->addWidget(historyStatus);

    // findChildren goes through all levels, but finds only what exists by now: a child added below
    // this line would keep its own focus policy.
    for (QWidget* child : findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    // The table's height is a first guess that leaves out the frames; Place replaces it. The width
    // stays fixed at kWidth.
    setFixedSize(kWidth, table_.height());
}

void AdvisorWindow::SetHistoryStatus(const QString& said) {
    // A file name is one long word: a line may break after its dots and dashes.
    QString breakable = said;
    // Matches a dot, dash or underscore only when something other than a space follows. In
    // "hands-2.txt." a zero-width space goes in after the dash and the inner dot, while the
    // closing dot gets none.
    static const QRegularExpression kNameParts(QStringLiteral("([.\\-_])(?=\\S)"));
    breakable.replace(kNameParts, QStringLiteral("\\1") + QChar(0x200B));
    historyStatus->setText(breakable);
    // The accessible name keeps the text as given, without the inserted zero-width spaces.
    historyStatus->setAccessibleName(said);
    // The label's real width, 190 - 8 - 8 = 174 pixels with the margins set in the constructor.
    // The wrapped height is asked for that width, and the font's height is the floor, so a short
    // or empty text still holds one line.
    const int width = kWidth - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    historyStatus->setMinimumHeight(
        std::max(historyStatus->fontMetrics().height(), historyStatus->heightForWidth(width)));
}

void AdvisorWindow::Place() {
    const QScreen* screen = table_.screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // The frames as the window system has them now: a widget's own idea of
    // its frame may be older than the window manager's last framing.
    const QRect table = table_.windowHandle() != nullptr ? table_.windowHandle()->frameGeometry() : table_.frameGeometry();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    // A widget's height leaves out its frame, so the advisor's own margins come off the table's
    // framed height: 480 with margins of 28 and 4 gives 448. Before the window has a native handle
    // the margins count as zero, which is one reason it has to be placed again later. The floor of
    // 1 keeps the height positive.
    setFixedHeight(std::max(table.height() - frame.top() - frame.bottom(), 1));
    // Uses the size just fixed above, grown back by the margins, because AdvisorPosition compares
    // whole frames.
    move(AdvisorPosition(table, size().grownBy(frame), available));
}

bool AdvisorWindow::event(QEvent* event) {
    // A platform that activates it all the same (some ignore the hints) gets
    // the table activated straight back: keys always go to the table.
    if (event->type() == QEvent::WindowActivate && table_.isVisible()) table_.activateWindow();
    // A window manager may put a window where it likes when it maps it, and
    // frames it only then: once it is on the screen, and at its first moves
    // (the manager's), it is placed again. Later moves are the player's.
    if (event->type() == QEvent::Show && windowHandle() != nullptr) {
        // Renewed at each showing, since the window may be mapped and framed afresh every time.
        settlingMoves_ = kSettlingMoves;
        new AfterFirstExpose(*windowHandle(), *this, [this] { Place(); });
    }
    if (event->type() == QEvent::Move && settlingMoves_ > 0) {
        // Counted down before Place, because Place moves the window and may bring another Move
        // event straight back in here. The count bounds that chain: after three moves the window
        // is left where it is.
        --settlingMoves_;
        Place();
    }
    return QWidget::event(event);
}

// Tells the player's close from one that comes with the program's end, when the table is already
// hidden or a termination signal has arrived. Under a plain QApplication the cast gives null and
// the table's visibility alone decides. An empty closedByPlayer is skipped, as calling it would
// throw.
void AdvisorWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    const auto* app = dynamic_cast<const Application*>(QCoreApplication::instance());
    const bool ending = !table_.isVisible() || (app != nullptr && app->Terminating());
    if (!ending && closedByPlayer) closedByPlayer();
}

// Switching pages clears nothing: the labels of the hidden page keep their last text.
void AdvisorWindow::ShowPokerPage() { pages->setCurrentWidget(pokerPage); }
void AdvisorWindow::ShowBlackJackPage() { pages->setCurrentWidget(blackJackPage); }

}  // namespace zolvena::ui
