#include "tform2.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "core/names.h"
#include "error_box.h"
#include "player_list_model.h"
#include "window_style.h"

namespace zolvena::ui {

namespace {

// A space, a joiner or a control shows nothing between quotes: its number is given instead.
QString Shown(const QString& character) {
    const bool invisible = std::all_of(character.begin(), character.end(), [](QChar ch) {
        switch (ch.category()) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Space:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph: return true;
            default: return false;
        }
    });
    if (!invisible) return QStringLiteral("«") + character + QStringLiteral("»");
    const QString code = QString::number(character.toUcs4().value(0), 16).toUpper();
    return QStringLiteral("U+") + code.rightJustified(4, QLatin1Char('0')) + QStringLiteral(" (невидимый)");
}

// The list's rows are placed a batch at a time, between events. Before a key
// moves through them (End would stop at the last row placed so far), or the
// list opens on a chosen name not placed yet, the rest are placed at once.
class PlaceAllRowsFirst : public QObject {
public:
    PlaceAllRowsFirst(QListView* list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) PlaceAll(list_->model()->index(list_->model()->rowCount() - 1, 0));
        if (event->type() == QEvent::Show) PlaceAll(list_->currentIndex());
        return false;
    }

private:
    void PlaceAll(const QModelIndex& needed) {
        if (!needed.isValid() || list_->visualRect(needed).isValid()) return;
        list_->setLayoutMode(QListView::SinglePass);
        list_->doItemsLayout();
        list_->setLayoutMode(QListView::Batched);
    }

    QListView* list_;
};

}  // namespace

QString TForm2::RefusedNameText(const std::vector<std::string>& refused) {
    QStringList shown;
    for (const std::string& character : refused) shown << Shown(QString::fromStdString(character));
    QString list = shown.join(QStringLiteral(", "));
    if (shown.size() > 1) {
        const qsizetype last = list.lastIndexOf(QStringLiteral(", "));
        list.replace(last, 2, QStringLiteral(" и "));
    }
    const bool one = refused.size() == 1;
    return QStringLiteral("Такое имя сохранить нельзя: ") + (one ? QStringLiteral("знак ") : QStringLiteral("знаки ")) +
           list + QStringLiteral(" игра записать не может. Уберите или замените ") +
           (one ? QStringLiteral("его") : QStringLiteral("их")) +
           QStringLiteral(" — подойдут русские и английские буквы, цифры и обычные знаки.");
}

TForm2::TForm2(QWidget* parent, QLabel* handOver) : QDialog(parent), handOver_(handOver) {
    StyleDialog(*this, "Form2", QStringLiteral("Выбор игрока"), QSize(228, 81));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("Имя игрока"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);  // a completion would change the case of what was typed
    ComboBox1->setMaxVisibleItems(10);
    // With a million names, a size from the widest name or a list that measures
    // every row would read them all; the box has its fixed place anyway.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(ComboBox1->view())) {
        list->setUniformItemSizes(true);
        // Even so, placing a million rows takes a while: a thousand at a time
        // between events, the list opens at once and the rest follows unseen.
        list->setLayoutMode(QListView::Batched);
        list->setBatchSize(1000);
        auto* placeFirst = new PlaceAllRowsFirst(list, list);
        list->installEventFilter(placeFirst);
        list->window()->installEventFilter(placeFirst);  // the popup, shown once its first rows are placed
    }
    ComboBox1->setGeometry(8, 16, 209, 21);
    ComboBox1->setEditText(QStringLiteral("ComboBox1"));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(64, 48, 73, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(144, 48, 73, 25);
    Button2->setAutoDefault(false);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, [this] { Button2Click(); }));
    ComboBox1->setFocus();
}

void TForm2::SetPlayerNames(PlayerNames names) {
    ComboBox1->setModel(new PlayerListModel(std::move(names), ComboBox1));  // the old one goes with it
    // A new model makes the first name current, and Down would then go to the
    // second: nothing is chosen until the player picks.
    ComboBox1->setCurrentIndex(-1);
}

void TForm2::Button1Click() {
    const QString text = ComboBox1->currentText();
    if (text.isEmpty()) return;
    if (const std::vector<std::string> refused = UnstorableCharacters(text.toStdString()); !refused.empty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), RefusedNameText(refused), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    handOver_->setText(text);
    accept();
}

void TForm2::Button2Click() { reject(); }

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;  // Отмена is no cancel button
    QDialog::keyPressEvent(event);
}

}  // namespace zolvena::ui
