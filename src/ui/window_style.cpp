#include "window_style.h"

namespace zolvena::ui {

void InstallFontSubstitutes() {
    QFont::insertSubstitution(kSansSerif, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(kArial, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(kTimes, QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(kTimesCyr, QStringLiteral("Liberation Serif"));
}

}  // namespace zolvena::ui
