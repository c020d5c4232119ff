#pragma once
// The real main window over a private copy of the build's program folder,
// with recording stand-ins for the message boxes, the error box, the sounds,
// the rules viewer and scripted random slots. Dialogs are run by scripts the
// test queues, in the order they are expected.

#include <array>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "player_records.h"
#include "recording_services.h"
#include "scripted_slots.h"
#include "temp_folder.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

namespace zolvena::testing {

inline const std::filesystem::path kProgramFolder{ZOLVENA_APP_DIR};

struct RecordingDocuments final : ui::DocumentOpener {
    std::vector<QString> opened;
    void Open(const QString& path) override { opened.push_back(path); }
};

// Runs a callback at every pump of the window: an event that posts itself
// again when delivered. Events posted while posted events are being sent wait
// for the next processEvents(), so each pump delivers it exactly once; pauses
// deliver nothing. Input the callback posts is handled at the next pump, just
// before the next callback.
class PumpProbe : public QObject {
public:
    explicit PumpProbe(std::function<void(int pump)> onPump) : onPump_(std::move(onPump)) {}
    ~PumpProbe() override { running_ = false; }

    void Start() {
        running_ = true;
        Post();
    }
    void Stop() { running_ = false; }
    int Pumps() const { return pumps_; }

    bool event(QEvent* event) override {
        if (event->type() != Type()) return QObject::event(event);
        if (!running_) return true;
        ++pumps_;
        onPump_(pumps_);  // first, so that input it posts comes before the next probe
        if (running_) Post();
        return true;
    }

private:
    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void Post() { QCoreApplication::postEvent(this, new QEvent(Type())); }

    std::function<void(int)> onPump_;
    bool running_ = false;
    int pumps_ = 0;
};

// Calls back for every event of the watched objects (and, when asked, of the
// children added to them later), before the object handles it.
class EventSpy : public QObject {
public:
    using Callback = std::function<void(QObject* watched, QEvent* event)>;
    explicit EventSpy(Callback callback) : callback_(std::move(callback)) {}

    void Watch(QObject* object, bool andNewChildren = false) {
        object->installEventFilter(this);
        if (andNewChildren) parents_.push_back(object);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            for (QObject* parent : parents_)
                if (parent == watched) static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        }
        callback_(watched, event);
        return false;
    }

private:
    Callback callback_;
    std::vector<QObject*> parents_;
};

// Closes the next application-modal box that opens in a nested event loop
// (a box that is not run through the window's dialog hook), handing it to
// `inspect` first.
inline void CloseNextModalBox(std::function<void(QWidget*)> inspect) {
    QTimer::singleShot(0, [inspect] {
        QWidget* box = QApplication::activeModalWidget();
        inspect(box);
        if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->done(0);
    });
}

using DialogScript = std::function<int(QDialog&)>;

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        namespace fs = std::filesystem;
        fs::copy(kProgramFolder / "cards", folder.Path() / "cards", fs::copy_options::recursive);
        for (const char* name : {"poker.wav", "hihi.wav", "ooh.wav", "bjack.txt", "vpoker.txt"})
            if (fs::exists(kProgramFolder / name)) fs::copy_file(kProgramFolder / name, folder.Path() / name);
    }

    // The window as the program creates it: FormCreate has run, no player yet.
    ui::TForm1& Create() {
        ui::TForm1Services services;
        services.boxes = ownBoxes ? nullptr : &boxes;
        services.errors = &errors;
        services.sounds = ownSounds ? nullptr : &sounds;
        services.slotSource = &slots;
        services.documents = &documents;
        services.runDialog = [this](QDialog& dialog) { return RunScripted(dialog); };
        // The effects run their steps, pumped, but without their time; a test
        // of the pacing itself asks for the real pauses.
        if (!realPauses) services.pause = [this](int ms) { paused += ms; };
        window = std::make_unique<ui::TForm1>(QString::fromStdString(folder.Path().string()), services);
        return *window;
    }

    // Created, the player `name` chosen at the first showing, and shown, the
    // event loop run until the rest of the start came after it.
    ui::TForm1& StartAs(const QString& name) {
        Create();
        Expect(TypeAndOk(name));
        window->FormShow();
        window->show();
        EXPECT_TRUE(FinishedStart()) << "no history after the table was shown";
        EXPECT_TRUE(dialogs.empty()) << "the player choice ended early";
        EXPECT_TRUE(errors.shown.empty());
        return *window;
    }

    // Runs the event loop as the program does after the table is shown, until
    // the history is open; false if it never is.
    bool FinishedStart() {
        for (int round = 0; round < 200 && window->HistoryOrNull() == nullptr; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return window->HistoryOrNull() != nullptr;
    }

    // Shows the Black Jack table, as the menu does.
    void ToBlackJack() { window->BlackJack1->trigger(); }

    void Expect(DialogScript script) { dialogs.push_back(std::move(script)); }

    // The player dialog, shown (not modal) so that "stays open" can be seen.
    static ui::TForm2& PlayerDialog(QDialog& dialog) {
        auto* form = dynamic_cast<ui::TForm2*>(&dialog);
        if (form == nullptr) throw std::logic_error("expected the player dialog");
        form->show();
        return *form;
    }

    static DialogScript TypeAndOk(const QString& name) {
        return [name](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            form.ComboBox1->setEditText(name);
            form.Button1->click();
            return form.result();
        };
    }

    static DialogScript Cancel(std::function<void(ui::TForm2&)> look = {}) {
        return [look](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            if (look) look(form);
            form.Button2->click();
            return form.result();
        };
    }

    // The player file, written behind the window's back.
    void WritePlayers(const std::vector<std::pair<std::string, std::int32_t>>& players) {
        WriteBytes(PlayerFilePath(), PlayersBytes(players));
    }
    std::string PlayerFilePath() const { return folder.File("users.pin"); }
    Bytes PlayerFileBytes() const { return ReadBytes(PlayerFilePath()); }
    Bytes Record(std::size_t index) const {
        const Bytes all = PlayerFileBytes();
        if (all.size() < (index + 1) * kRecordSize) return {};
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(index * kRecordSize),
                     all.begin() + static_cast<std::ptrdiff_t>((index + 1) * kRecordSize));
    }

    // The next Black Jack cards, in dealing order, from shoe slot 1.
    void StackShoe(std::initializer_list<TCardCode> cards) {
        TableState& state = window->State();
        state.Shoe.Clear();
        state.ShoePos = 1;
        int slot = 1;
        for (TCardCode code : cards) state.Shoe[slot++] = code;
    }

    // A poker deal of 100 passes that all draw these ten cards.
    void StackPokerDeal(std::initializer_list<TCardCode> ten) {
        for (int pass = 0; pass < 100; ++pass)
            for (TCardCode code : ten) slots.Push(SlotOf(code));
    }
    void StackPokerDeal(const std::array<TCardCode, 10>& ten) {
        for (int pass = 0; pass < 100; ++pass)
            for (TCardCode code : ten) slots.Push(SlotOf(code));
    }

    QString Face(TCardCode code) const {
        return QString::fromStdString(CardPicturePath(folder.WithSlash(), code));
    }
    QString Back() const { return QString::fromStdString(CardBackPath(folder.WithSlash())); }

    TempFolder folder;
    RecordingBoxes boxes;
    RecordingErrors errors;
    RecordingSounds sounds;
    bool ownSounds = false;  // the window's own player of the sound module instead
    bool ownBoxes = false;   // the window's own message boxes, run in their own loop
    bool realPauses = false;  // the effects paced to the millisecond, as on the screen
    long long paused = 0;     // the milliseconds the effects would have waited
    ScriptedSlots slots;
    RecordingDocuments documents;
    std::deque<DialogScript> dialogs;
    std::vector<QString> dialogTitles;
    std::unique_ptr<ui::TForm1> window;  // last: goes before the folder does

private:
    int RunScripted(QDialog& dialog) {
        dialogTitles.push_back(dialog.windowTitle());
        if (dialogs.empty()) {
            ADD_FAILURE() << "unexpected dialog \"" << dialog.windowTitle().toStdString() << "\"";
            throw std::logic_error("no dialog script left");
        }
        DialogScript script = std::move(dialogs.front());
        dialogs.pop_front();
        return script(dialog);
    }
};

// Runs the event loop until `done` holds, as the odds service's answers
// come through it; false if it never did (a hang, not a slow machine).
inline bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// A card of each value, in the first suit, and other suits by offset.
inline constexpr TCardCode kTwo = 11, kThree = 21, kFour = 31, kFive = 41, kSix = 51, kSeven = 61, kEight = 71,
                           kNine = 81, kTen = 91, kJack = 101, kQueen = 111, kKing = 121, kAce = 131;

}  // namespace zolvena::testing
