#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <thread>
#include <sys/prctl.h>

#include "core/pacing.h"
#include "core/top_ten.h"
#include "ui/advisor.h"
#include "ui/advisor_window.h"
#include "ui/window_odds.h"
#include "ui/banner.h"
#include "ui/card_image.h"
#include "ui/close_request.h"
#include "ui/error_box.h"
#include "history/hand_recorder.h"
#include "ui/hints_setting.h"
#include "ui/odds_window.h"
#include "ui/statistics_opener.h"
#include "ui/tform2.h"
#include "ui/tform3.h"
#include "ui/up_down.h"
#include "ui/window_style.h"

namespace zolvena::ui {

namespace {

constexpr int kClientWidth = 626;
constexpr int kClientHeight = 448;

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);  // names from the file are never markup
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QFrame* MakeBevel(QWidget* parent, const char* name, QRect geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setGeometry(geometry);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& caption, bool enabled) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setEnabled(enabled);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeBetEdit(QWidget* parent, const char* name, QRect geometry, int pixels) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);  // never reached by Tab
    edit->setFont(StyleFont(kSansSerif, pixels));
    return edit;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    return panel;
}

// Calls `then` once, on `context`, just after the window's first expose has
// been handled: by then what it shows is painted and on the screen.
class AfterFirstExpose final : public QObject {
public:
    AfterFirstExpose(QWindow& window, QObject& context, std::function<void()> then)
        : QObject(&window), context_(&context), then_(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            if (context_) QMetaObject::invokeMethod(context_, then_, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> then_;
};

}  // namespace

TForm1::TForm1(const QString& appPath, TForm1Services services)
    : services_(std::move(services)),
      ownBoxes_(services_.boxes ? nullptr : std::make_unique<QtMessageBoxes>(this, closing_)),
      ownErrors_(services_.errors ? nullptr : std::make_unique<QtErrorBox>(this, closing_)),
      ownSounds_(services_.sounds ? nullptr : std::make_unique<QtSoundPlayer>(WithSlash(appPath))),
      ownSlots_(services_.slotSource ? nullptr : std::make_unique<RandomSlotSource>()),
      ownDocuments_(services_.documents ? nullptr : std::make_unique<DesktopDocumentOpener>()),
      bankroll_(state_, *this, services_.errors ? *services_.errors : *ownErrors_),
      poker_(state_, bankroll_, *this, services_.boxes ? *services_.boxes : *ownBoxes_,
             services_.errors ? *services_.errors : *ownErrors_, services_.sounds ? *services_.sounds : *ownSounds_,
             services_.slotSource ? *services_.slotSource : *ownSlots_),
      blackjack_(state_, bankroll_, *this, services_.boxes ? *services_.boxes : *ownBoxes_,
                 services_.errors ? *services_.errors : *ownErrors_,
                 services_.sounds ? *services_.sounds : *ownSounds_, services_.slotSource ? *services_.slotSource : *ownSlots_) {
    if (!services_.errors) services_.errors = ownErrors_.get();
    if (!services_.documents) services_.documents = ownDocuments_.get();
    state_.AppPath = WithSlash(appPath).toStdString();  // FormCreate sets it again, in its place
    // The effects pace themselves with many 2 ms pauses: the kernel's default
    // 50 us of slack on each would add up.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zolvena (by Mirtano)"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(StyleFont(kSansSerif, 11));

    Panel1 = MakePanel(this, "Panel1", QRect(0, 0, kClientWidth, kClientHeight));
    setCentralWidget(Panel1);
    BuildPokerTable();
    BuildBlackJackTable();
    BuildMenu();
    BuildAdvisorMenu();
    Panel1->setFixedSize(kClientWidth, kClientHeight);
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

    closeRequests_ = std::make_unique<CloseRequestFilter>(this);
    Guard([this] { FormCreate(); });
    // Left ticked at the last run: the advisor comes up with the table, once
    // it is first shown, so the way to the player dialog costs nothing more.
    hintsAction->setChecked(HintsTicked());
}

TForm1::~TForm1() {
    if (advisor_) {
        poker_.RemoveObserver(*advisor_);
        blackjack_.RemoveObserver(*advisor_);
    }
    if (recorder_) {
        poker_.RemoveObserver(*recorder_);
        blackjack_.RemoveObserver(*recorder_);
    }
}

void TForm1::BuildPokerTable() {
    // Pictures, labels and bevels first: the windowed controls lie above them.
    for (int box = 1; box <= 5; ++box) {
        auto* image = new CardImage(Panel1, true);
        image->setObjectName(QStringLiteral("Image%1").arg(box));
        image->setGeometry(kPokerBoxLefts[static_cast<std::size_t>(box - 1)], kCardRowTop, pacing::kCardWidth,
                           pacing::kCardHeight);
        connect(image, &CardImage::pressed, this, [this, box] { Guard([this, box] { poker_.Image1MouseDown(box); }); });
        PokerImages[static_cast<std::size_t>(box - 1)] = image;
    }
    Bevel4 = MakeBevel(Panel1, "Bevel4", QRect(48, 56, 529, 129));

    // Places and names of the pay rows; their captions come from the pay table.
    struct PayRow {
        int row;
        const char* name;
        const char* amountName;
        int left;
        int top;
    };
    static constexpr PayRow kRows[] = {
        {9, "cm9", "cmi9", 48, 64},   {8, "cm8", "cmi8", 48, 88},   {7, "cm7", "cmi7", 48, 112},
        {6, "cm6", "cmi6", 48, 136},  {5, "cm5", "cmi5", 312, 64},  {4, "cm4", "cmi4", 312, 88},
        {3, "cm3", "cmi3", 312, 112}, {2, "cm2", "CMI2", 312, 136}, {1, "cm1", "cmi1", 312, 160},
    };
    for (const auto& row : kRows) {
        cm[static_cast<std::size_t>(row.row)] =
            MakeLabel(Panel1, row.name, QRect(row.left, row.top, 177, 25), QString::fromStdString(PayRowCaption(row.row)),
                      StyleFont(kSansSerif, 13, true), kMaroon, Qt::AlignRight | Qt::AlignTop);
        cmi[static_cast<std::size_t>(row.row)] =
            MakeLabel(Panel1, row.amountName, QRect(row.left + 184, row.top, 73, 25), QStringLiteral("10"),
                      StyleFont(kSansSerif, 13), kNavy);
    }
    const QColor text = palette().color(QPalette::WindowText);
    Label4 = MakeLabel(Panel1, "Label4", QRect(55, 236, 136, 27), QStringLiteral("У тебя:"), StyleFont(kTimesCyr, 27),
                       text, Qt::AlignRight | Qt::AlignTop);
    Label3 = MakeLabel(Panel1, "Label3", QRect(201, 236, 97, 33), QStringLiteral("1000"), StyleFont(kTimes, 27), kRed);
    Label5 = MakeLabel(Panel1, "Label5", QRect(328, 236, 125, 31), QStringLiteral("Ставка:"), StyleFont(kTimesCyr, 27),
                       text, Qt::AlignRight | Qt::AlignTop);

    StaticText1 = MakeLabel(Panel1, "StaticText1", QRect(136, 8, 361, 41), QStringLiteral("Video Poker"),
                            StyleFont(kArial, 27, true), kRed, Qt::AlignCenter);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Button1 = MakeButton(Panel1, "Button1", QRect(208, 192, 201, 33), QStringLiteral("Раздать"), true);
    Button1->setFocusPolicy(Qt::StrongFocus);
    // Drawn as the default button; keyPressEvent gives it Enter.
    Button1->setDefault(true);
    ConnectButton(Button1, [this] { poker_.Button1Click(); });

    stavka = MakeBetEdit(Panel1, "stavka", QRect(456, 236, 57, 32), 20);
    UpDown1 = new UpDown(Panel1, stavka, kMinPokerBet, kMaxPokerBet, kPokerBetStep, kStartPokerBet);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(513, 236, 15, 32);
    UpDown1->SetChangingHandler([this](int newValue) {
        bool allow = true;
        Guard([&] { poker_.UpDown1ChangingEx(allow, newValue); });
        return allow;
    });

    Stat1 = MakeLabel(Panel1, "Stat1", QRect(1, 430, 624, 17), QStringLiteral("Stat1"), font(),
                      palette().color(QPalette::WindowText), Qt::AlignCenter);
    Stat1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void TForm1::BuildBlackJackTable() {
    Panel2 = MakePanel(Panel1, "Panel2", QRect(1, 1, 624, 429));
    Panel2->hide();

    Image6 = new CardImage(Panel2, false);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setGeometry(kDeckLeft, kDeckTop, pacing::kCardWidth, pacing::kCardHeight);
    const QFont heading = StyleFont(kSansSerif, 13, true);
    Bevel2 = MakeBevel(Panel2, "Bevel2", QRect(-1, 138, 625, 9));
    Label7 = MakeLabel(Panel2, "Label7", QRect(0, 133, 625, 17), QStringLiteral("Карты крупье"), heading, kNavy,
                       Qt::AlignHCenter | Qt::AlignTop);
    Bevel1 = MakeBevel(Panel2, "Bevel1", QRect(0, 286, 625, 9));
    Label8 = MakeLabel(Panel2, "Label8", QRect(-1, 281, 625, 17), QStringLiteral("Твои карты"), heading, kNavy,
                       Qt::AlignHCenter | Qt::AlignTop);
    Bevel3 = MakeBevel(Panel2, "Bevel3", QRect(56, 146, 5, 140));
    Label9 = MakeLabel(Panel2, "Label9", QRect(0, 152, 57, 31), QStringLiteral("0"), StyleFont(kTimes, 27, true), kNavy,
                       Qt::AlignHCenter | Qt::AlignTop);
    Label10 = MakeLabel(Panel2, "Label10", QRect(0, 248, 57, 31), QStringLiteral("0"), StyleFont(kTimes, 27, true),
                        kMaroon, Qt::AlignHCenter | Qt::AlignTop);
    const QColor text = palette().color(QPalette::WindowText);
    Label13 = MakeLabel(Panel2, "Label13", QRect(29, 156, 136, 27), QStringLiteral("У тебя:"), StyleFont(kTimesCyr, 20),
                        text, Qt::AlignRight | Qt::AlignTop);
    Label12 = MakeLabel(Panel2, "Label12", QRect(171, 151, 97, 33), QStringLiteral("1000"), StyleFont(kTimes, 27), kRed);
    Label11 = MakeLabel(Panel2, "Label11", QRect(40, 188, 125, 31), QStringLiteral("Ставка:"), StyleFont(kTimesCyr, 20),
                        text, Qt::AlignRight | Qt::AlignTop);
    Label14 = MakeLabel(Panel2, "Label14", QRect(8, 296, 201, 25), QStringLiteral("Label14"), font(), text);
    Label14->hide();

    bstavka = MakeBetEdit(Panel2, "bstavka", QRect(168, 189, 57, 24), 13);
    lowestWindowedControl_ = bstavka;
    UpDown2 = new UpDown(Panel2, bstavka, kMinBlackJackBet, kMaxBlackJackBet, kBlackJackBetStep, kStartBlackJackBet);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setGeometry(225, 189, 16, 24);
    UpDown2->SetChangingHandler([this](int newValue) {
        bool allow = true;
        Guard([&] { blackjack_.UpDown2ChangingEx(allow, newValue); });
        return allow;
    });
    // Created in the tab order: Игра, Ещё карту, Хватит!, Сдаюсь, Удвоить.
    Button2 = MakeButton(Panel2, "Button2", QRect(248, 248, 73, 25), QStringLiteral("Игра"), true);
    Button5 = MakeButton(Panel2, "Button5", QRect(248, 216, 73, 25), QStringLiteral("Ещё карту"), false);
    Button6 = MakeButton(Panel2, "Button6", QRect(88, 248, 73, 25), QStringLiteral("Хватит!"), false);
    Button7 = MakeButton(Panel2, "Button7", QRect(88, 216, 73, 25), QStringLiteral("Сдаюсь"), false);
    Button4 = MakeButton(Panel2, "Button4", QRect(168, 216, 73, 25), QStringLiteral("Удвоить"), false);
    ConnectButton(Button2, [this] { blackjack_.Button2Click(); });
    ConnectButton(Button5, [this] { blackjack_.Button5Click(); });
    ConnectButton(Button6, [this] { blackjack_.Button6Click(); });
    ConnectButton(Button7, [this] { blackjack_.Button7Click(); });
    ConnectButton(Button4, [this] { blackjack_.Button4Click(); });

    Panel3 = new Banner(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(80, 104, 465, 65);
    Panel3->setFont(StyleFont(kSansSerif, 33));
    Panel3->hide();

    GroupBox1 = new QGroupBox(QStringLiteral("  Shafling   "), Panel2);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(80, 112, 465, 57);
    GroupBox1->setAutoFillBackground(true);
    // The caption sits on the frame's top line, as a group box caption does.
    GroupBox1->setStyleSheet(QStringLiteral(
        "QGroupBox#GroupBox1 { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px;"
        " background-color: palette(window); }"
        "QGroupBox#GroupBox1::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px;"
        " background-color: palette(window); }"));
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(40, 24, 385, 17);
    ProgressBar1->setRange(0, kShoeSize);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAutoFillBackground(true);  // opaque: a step repaints the bar, not what lies under it
    GroupBox1->hide();
}

void TForm1::BuildMenu() {
    auto* bar = menuBar();
    auto action = [this](const char* name, const QString& caption) {
        auto* item = new QAction(caption, this);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    auto* game = bar->addMenu(QStringLiteral("Игра"));
    N1 = game->menuAction();
    N1->setObjectName(QStringLiteral("N1"));
    N8 = action("N8", QStringLiteral("Начать заново"));
    N4 = action("N4", QStringLiteral("Сменить игрока"));
    game->addAction(N8);
    game->addAction(N4);
    auto* options = game->addMenu(QStringLiteral("Опции"));
    N9 = options->menuAction();
    N9->setObjectName(QStringLiteral("N9"));
    BlackJack2 = action("BlackJack2", QStringLiteral("Показывать кол-во очков в Black Jack"));
    N10 = action("N10", QStringLiteral("Звуки"));
    for (auto* ticked : {BlackJack2, N10}) {
        ticked->setCheckable(true);
        ticked->setChecked(true);
        options->addAction(ticked);
    }
    game->addSeparator()->setObjectName(QStringLiteral("N3"));
    N2 = action("N2", QStringLiteral("Перейти в покер"));
    N2->setEnabled(false);
    BlackJack1 = action("BlackJack1", QStringLiteral("Перейти в Black Jack"));
    game->addAction(N2);
    game->addAction(BlackJack1);
    game->addSeparator()->setObjectName(QStringLiteral("N5"));
    N6 = action("N6", QStringLiteral("Десятка богачей"));
    N7 = action("N7", QStringLiteral("Выйти из игры"));
    game->addAction(N6);
    game->addAction(N7);

    auto* rules = bar->addMenu(QStringLiteral("Правила"));
    N11 = rules->menuAction();
    N11->setObjectName(QStringLiteral("N11"));
    BlackJack3 = action("BlackJack3", QStringLiteral("Black Jack"));
    VideoPoker1 = action("VideoPoker1", QStringLiteral("VideoPoker"));
    rules->addAction(BlackJack3);
    rules->addAction(VideoPoker1);
    N12 = action("N12", QStringLiteral("О программе"));
    bar->addAction(N12);

    Connect(N8, [this] { N8Click(); });
    Connect(N4, [this] { N4Click(); });
    Connect(BlackJack2, [this] { BlackJack2Click(); });
    Connect(N10, [this] { N10Click(); });
    Connect(N2, [this] { N2Click(); });
    Connect(BlackJack1, [this] { BlackJack1Click(); });
    Connect(N6, [this] { N6Click(); });
    Connect(N7, [this] { N7Click(); });
    Connect(BlackJack3, [this] { BlackJack3Click(); });
    Connect(VideoPoker1, [this] { VideoPoker1Click(); });
    Connect(N12, [this] { N12Click(); });
}

void TForm1::BuildAdvisorMenu() {
    // After the designed entries, which keep their places.
    auto* advice = menuBar()->addMenu(QStringLiteral("Советник"));
    advisorMenu = advice->menuAction();
    advisorMenu->setObjectName(QStringLiteral("advisorMenu"));
    hintsAction = new QAction(QStringLiteral("Подсказки"), this);
    hintsAction->setObjectName(QStringLiteral("hintsAction"));
    hintsAction->setCheckable(true);
    oddsAction = new QAction(QStringLiteral("Шансы игры…"), this);
    oddsAction->setObjectName(QStringLiteral("oddsAction"));
    statisticsAction = new QAction(QStringLiteral("Статистика…"), this);
    statisticsAction->setObjectName(QStringLiteral("statisticsAction"));
    advice->addAction(hintsAction);
    advice->addAction(oddsAction);
    advice->addAction(statisticsAction);
    Connect(hintsAction, [this] { HintsClick(); });
    Connect(oddsAction, [this] { OddsClick(); });
    Connect(statisticsAction, [this] { StatisticsClick(); });
}

template <class F>
void TForm1::Guard(F body) {
    try {
        body();
    } catch (const std::exception& error) {
        services_.errors->ShowError(error.what());
    } catch (...) {
        services_.errors->ShowError("Unknown error");
    }
}

template <class F>
void TForm1::Connect(QAction* action, F body) {
    connect(action, &QAction::triggered, this, [this, body] { Guard(body); });
}

template <class F>
void TForm1::ConnectButton(QPushButton* button, F body) {
    // A hand begun before the table's first showing was handled is still recorded.
    connect(button, &QPushButton::clicked, this, [this, body] {
        Guard([this, body] {
            FinishStart();
            body();
        });
    });
}

int TForm1::RunDialog(QDialog& dialog) {
    if (closing_) return QDialog::Rejected;
    if (services_.runDialog) return services_.runDialog(dialog);
    return dialog.exec();
}

// ---- start-up -------------------------------------------------------------

void TForm1::FormCreate() {
    state_.SoundOn = true;
    state_.PlayerName.clear();
    state_.DeckLeft = kDeckLeft;
    state_.DeckTop = kDeckTop;
    state_.SetAppPath(state_.AppPath);
    poker_.ShowPokerCardBacks();
    state_.PokerDrawPending = 0;
    state_.BlackJackActive = 0;
    state_.CardRowTop = kCardRowTop;
    state_.MarkedCardTop = kMarkedCardTop;
    state_.Money = kStartMoney;
    state_.PokerBet = kStartPokerBet;
    state_.BlackJackBet = kStartBlackJackBet;
    poker_.ShowPayoutTable();
    // A missing back is shown and the table is still built.
    Guard([this] { Image6->LoadFromFile(QString::fromStdString(CardBackPath(state_.AppPath))); });
    Stat1->setText(QString::fromUtf8(kDealHintStatus));
    state_.DealerCardCount = 0;
    state_.PlayerCardCount = 0;
    state_.ShoePos = kShoeSize;
}

void TForm1::FormShow() {
    Guard([this] { ChoosePlayer(); });
    Button1->setFocus();
    startPending_ = true;  // the rest once the table is on the screen: showEvent
}

// The database and the audio libraries would cost the table's first showing
// some 15 ms: they come just after it, or before a hand, whichever is first.
void TForm1::FinishStart() {
    if (!startPending_) return;
    startPending_ = false;
    StartHistory();
    if (ownSounds_) ownSounds_->Prepare();
}

advice::OddsService& TForm1::Odds() {
    if (!oddsService_) oddsService_ = std::make_unique<WindowOdds>();
    return oddsService_->Service();
}

void TForm1::StartHistory() {
    if (history_) return;
    history_ = std::make_unique<history::HistoryStore>(state_.AppPath);
    history_->SetOnStatus([this] { ShowHistoryStatus(); });  // rows written by a retry, too
    recorder_ = std::make_unique<history::HandRecorder>(*history_, state_, Odds());
    recorder_->SetAfterWrite([this] { ShowHistoryStatus(); });
    poker_.AddObserver(*recorder_);
    blackjack_.AddObserver(*recorder_);
    ShowHistoryStatus();
}

void TForm1::ShowHistoryStatus() {
    if (advisor_ && history_) advisor_->Window().historyStatus->setText(QString::fromStdString(history_->Status().reason));
}

void TForm1::ClearTypedName() { Label14->setText(QString()); }

std::optional<std::string> TForm1::RunPlayerDialog(PlayerNames names) {
    TForm2 dialog(this, Label14);
    dialog.SetPlayerNames(std::move(names));
    dialog.ComboBox1->setEditText(QString());
    if (!isVisible()) {  // at start-up there is no window to centre on yet
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        dialog.move(screen.center() - dialog.rect().center());
    }
    if (!isVisible() && dialog.winId() != 0 && dialog.windowHandle()) {
        // While the player types, the table's first paint (its fonts above
        // all) is done once aside, so that after Enter it costs little. Not
        // before a tenth of a second, sooner than anyone answers: it never
        // holds up the dialog itself.
        new AfterFirstExpose(*dialog.windowHandle(), dialog, [this, &dialog] {
            QTimer::singleShot(100, &dialog, [this] { Panel1->grab(); });
        });
    }
    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    return Label14->text().toStdString();
}

void TForm1::SetWindowCaption(const std::string& caption) {
    // "[*]" in a title is Qt's mark of a modified document; doubled it shows as written.
    QString title = QString::fromStdString(caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

// ---- menu -----------------------------------------------------------------

void TForm1::N6Click() {
    const auto ranked = RankTopTen(state_.PlayerFile.ReadPlayers());
    TForm3 dialog(this);
    dialog.Fill(ranked);
    RunDialog(dialog);
}

void TForm1::N7Click() { close(); }

void TForm1::BlackJack1Click() {
    Panel2->show();
    Stat1->setText(QStringLiteral("Играем в Black Jack..."));
    BlackJack1->setEnabled(false);
    N2->setEnabled(true);
    // Button1 stays enabled under the panel, but no key may reach it there:
    // Space or Tab would otherwise play a hand nobody can see.
    Button1->setFocusPolicy(Qt::NoFocus);
    if (Button1->hasFocus()) Button2->setFocus();
}

void TForm1::N2Click() {
    Panel2->hide();
    Stat1->setText(QStringLiteral("Играем в покер..."));
    BlackJack1->setEnabled(true);
    N2->setEnabled(false);
    Button1->setFocusPolicy(Qt::StrongFocus);
    Button1->setFocus();
}

void TForm1::BlackJack2Click() {
    Label10->setVisible(Label10->isHidden());
    Label9->setVisible(Label9->isHidden());
}

void TForm1::N10Click() { state_.SoundOn = !state_.SoundOn; }

void TForm1::BlackJack3Click() {
    services_.documents->Open(QString::fromStdString(state_.AppPath) + QStringLiteral("bjack.txt"));
}

void TForm1::VideoPoker1Click() {
    services_.documents->Open(QString::fromStdString(state_.AppPath) + QStringLiteral("vpoker.txt"));
}

QString TForm1::AboutText() {
    return QStringLiteral("Игра Zolvena! v.1.0\r\rВопросы и пожелания: файл README.md в папке игры\r");
}

void TForm1::HintsClick() {
    const bool ticked = hintsAction->isChecked();
    SaveHintsTicked(ticked);
    if (ticked)
        ShowAdvisor();
    else if (advisor_)
        advisor_->SetShown(false);
}

void TForm1::ShowAdvisor() {
    if (!advisor_) {
        advisor_ = std::make_unique<Advisor>(*this, *Panel2, Odds());
        poker_.AddObserver(*advisor_);
        blackjack_.AddObserver(*advisor_);
        // Ticked in the middle of a hand: what the player sees now.
        if (state_.PokerDrawPending == 1 && Button1->isEnabled()) advisor_->PokerDealt(poker_.DealtHand());
        if (state_.BlackJackActive != 0 && Button5->isEnabled())
            advisor_->BlackJackDecision(blackjack_.DecisionPoint());
    }
    ShowHistoryStatus();
    advisor_->SetShown(true);
}

void TForm1::StatisticsClick() {
    StartHistory();  // a window shown before any player was chosen has none yet
    QWidget* statistics =
        MakeStatisticsWindow(this, *history_, Odds(), state_.PlayerName, QString::fromStdString(state_.AppPath));
    statistics->show();
    statistics->raise();
    statistics->activateWindow();
}

void TForm1::OddsClick() {
    if (odds_ == nullptr) odds_ = new OddsWindow(this, Odds());
    odds_->show();
    odds_->raise();
    odds_->activateWindow();
}

void TForm1::N12Click() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Zolvena!"),
                    AboutText().replace(QLatin1Char('\r'), QLatin1Char('\n')), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    RunDialog(box);
}

// ---- keyboard and closing -------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (hintsAction->isChecked() && !advisor_) Guard([this] { ShowAdvisor(); });
    if (startPending_ && windowHandle())
        new AfterFirstExpose(*windowHandle(), *this, [this] { Guard([this] { FinishStart(); }); });
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Button1 is the window's default button; under the Black Jack table Enter leaves it alone.
    if (enter && Panel2->isHidden()) {
        if (Button1->isEnabled()) Button1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A handler still running inside a pump finishes without pauses or paints.
    closing_ = true;
    event->accept();
}

// ---- views ----------------------------------------------------------------

void TForm1::ShowMoneyText(const std::string& text) {
    Label3->setText(QString::fromStdString(text));
    Label12->setText(Label3->text());
}

void TForm1::Pump() {
    if (closing_) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (closing_) return;
    // What that pass changed has only asked to be painted: a shown child posts
    // its repaint while the pass runs, after the pass took its events. Paint
    // it now, or the pause after this pump keeps it off the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void TForm1::Pause(int ms) {
    if (closing_) return;
    // A plain sleep wakes late by a fraction of a millisecond, which matters
    // for pauses of 2 ms: sleep most of it, then wait out the rest.
    using Clock = std::chrono::steady_clock;
    constexpr auto kWakeUpMargin = std::chrono::microseconds(400);
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    if (const auto sleep = deadline - Clock::now() - kWakeUpMargin; sleep > Clock::duration::zero())
        std::this_thread::sleep_for(sleep);
    while (Clock::now() < deadline) {
    }
}

void TForm1::LoadPicture(int box, const std::string& path) {
    PokerImages.at(static_cast<std::size_t>(box - 1))->LoadFromFile(QString::fromStdString(path));
}

int TForm1::BoxTop(int box) const { return PokerImages.at(static_cast<std::size_t>(box - 1))->y(); }

void TForm1::SetBoxTop(int box, int top) {
    auto* image = PokerImages.at(static_cast<std::size_t>(box - 1));
    image->move(image->x(), top);
}

int TForm1::BoxLeft(int box) const { return PokerImages.at(static_cast<std::size_t>(box - 1))->x(); }

int TForm1::BoxWidth(int box) const { return PokerImages.at(static_cast<std::size_t>(box - 1))->width(); }

void TForm1::SetBoxLeftAndWidth(int box, int left, int width) {
    auto* image = PokerImages.at(static_cast<std::size_t>(box - 1));
    image->setGeometry(left, image->y(), width, image->height());
}

void TForm1::SetButton1Caption(const std::string& caption) { Button1->setText(QString::fromStdString(caption)); }

void TForm1::SetButton1Enabled(bool enabled) { Button1->setEnabled(enabled); }

void TForm1::SetStatusText(const std::string& text) { Stat1->setText(QString::fromStdString(text)); }

void TForm1::SetPayAmountText(int row, const std::string& text) {
    cmi.at(static_cast<std::size_t>(row))->setText(QString::fromStdString(text));
}

bool TForm1::PayNameVisible(int row) const { return !cm.at(static_cast<std::size_t>(row))->isHidden(); }

void TForm1::SetPayNameVisible(int row, bool visible) { cm.at(static_cast<std::size_t>(row))->setVisible(visible); }

CardImage* TForm1::FindCard(const std::string& name) const {
    return Panel2->findChild<CardImage*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
}

void TForm1::CreatePicture(const std::string& name, int left, int top, const std::string& path) {
    auto* card = new CardImage(Panel2, false);
    card->setObjectName(QString::fromStdString(name));
    card->setGeometry(left, top, pacing::kCardWidth, pacing::kCardHeight);
    card->stackUnder(lowestWindowedControl_);  // above every earlier picture, below the controls
    card->show();
    card->LoadFromFile(QString::fromStdString(path));
}

void TForm1::MovePicture(const std::string& name, int left, int top) {
    if (auto* card = FindCard(name)) card->move(left, top);
}

void TForm1::LoadPicture(const std::string& name, const std::string& path) {
    if (auto* card = FindCard(name)) card->LoadFromFile(QString::fromStdString(path));
}

void TForm1::FreePicture(const std::string& name) { delete FindCard(name); }

void TForm1::SetDealerScoreText(const std::string& text) { Label9->setText(QString::fromStdString(text)); }

void TForm1::SetPlayerScoreText(const std::string& text) { Label10->setText(QString::fromStdString(text)); }

QPushButton* TForm1::BlackJackButtonWidget(BlackJackButton button) const {
    switch (button) {
        case BlackJackButton::Button2: return Button2;
        case BlackJackButton::Button4: return Button4;
        case BlackJackButton::Button5: return Button5;
        case BlackJackButton::Button6: return Button6;
        case BlackJackButton::Button7: return Button7;
    }
    return Button2;
}

void TForm1::SetButtonEnabled(BlackJackButton button, bool enabled) {
    BlackJackButtonWidget(button)->setEnabled(enabled);
}

void TForm1::SetBetText(const std::string& text) { bstavka->setText(QString::fromStdString(text)); }

void TForm1::ShowBanner(const std::string& caption, BannerColour colour) {
    Panel3->setText(QString::fromStdString(caption));
    QPalette palette = Panel3->palette();
    palette.setColor(QPalette::WindowText, colour == BannerColour::Red    ? kRed
                                           : colour == BannerColour::Blue ? kBlue
                                                                          : QColor(Qt::black));
    Panel3->setPalette(palette);
    Panel3->show();
}

void TForm1::HideBanner() { Panel3->hide(); }

void TForm1::SetShoeBoxVisible(bool visible) { GroupBox1->setVisible(visible); }

void TForm1::SetShoeProgress(int position) { ProgressBar1->setValue(std::min(position, ProgressBar1->maximum())); }

}  // namespace zolvena::ui
