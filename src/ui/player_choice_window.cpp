#include "player_choice_window.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include "ui/after_first_expose.h"
#include "ui/blackjack_panel.h"
#include "ui/poker_panel.h"
#include "ui/tform2.h"

namespace zolvena::ui {

void PlayerChoiceWindow::ClearTypedName() { blackJack_.Label14->setText(QString()); }

std::optional<std::string> PlayerChoiceWindow::RunPlayerDialog(PlayerNames names) {
    QLabel* typed = blackJack_.Label14;
    TForm2 dialog(&window_, typed);
    dialog.SetPlayerNames(std::move(names));
    dialog.ComboBox1->setEditText(QString());
    if (!window_.isVisible()) {  // at start-up there is no window to centre on yet
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        dialog.move(screen.center() - dialog.rect().center());
    }
    if (!window_.isVisible() && dialog.winId() != 0 && dialog.windowHandle()) {
        // While the player types, the table's first paint (its fonts above
        // all) is done once aside, so that after Enter it costs little. Not
        // before a tenth of a second, sooner than anyone answers: it never
        // holds up the dialog itself.
        new AfterFirstExpose(*dialog.windowHandle(), dialog, [this, &dialog] {
            QTimer::singleShot(100, &dialog, [this] { poker_.Panel1->grab(); });
        });
    }
    if (runDialog_(dialog) != QDialog::Accepted) return std::nullopt;
    return typed->text().toStdString();
}

void PlayerChoiceWindow::SetWindowCaption(const std::string& caption) {
    // "[*]" in a title is Qt's mark of a modified document; doubled it shows as written.
    QString title = QString::fromStdString(caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    window_.setWindowTitle(title);
}

}  // namespace zolvena::ui
