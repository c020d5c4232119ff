#include "error_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace zolvena::ui {

void ShowApplicationError(QWidget* parent, const QString& text) {
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // A window not yet shown (the error came at start-up) sits where it was
    // made, at the screen's corner: a box without it is centred on the screen.
    if (parent && !parent->window()->isVisible()) parent = nullptr;
    QMessageBox box(QMessageBox::Critical, title, text + QLatin1Char('.'), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ReportException(QWidget* parent, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowApplicationError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        ShowApplicationError(parent, QStringLiteral("Unknown error"));
    }
}

}  // namespace zolvena::ui
