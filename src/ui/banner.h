#pragma once
// The result banner: a caption on money green inside a single border line,
// a raised outer bevel and, one pixel in, a lowered inner bevel.

#include <QLabel>

namespace zolvena::ui {

class Banner : public QLabel {
    Q_OBJECT
public:
    explicit Banner(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zolvena::ui
