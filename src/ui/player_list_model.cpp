#include "player_list_model.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "core/names.h"

namespace zolvena::ui {

namespace {

// Each Windows-1251 byte as the byte of its letter in Qt's case folding; a
// byte whose folded letter has no byte of its own (µ folds to Greek μ) stays
// itself, and a text with such a letter is never in the file's form anyway.
char Folded(char byte) {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> folded{};
        for (int b = 0; b < 256; ++b) {
            const char self = static_cast<char>(b);
            const QString letter = QString::fromStdString(DecodeName(std::string_view(&self, 1))).toCaseFolded();
            const std::optional<std::string> back = EncodeName(letter.toStdString());
            folded[static_cast<std::size_t>(b)] = back && back->size() == 1 ? back->front() : self;
        }
        return folded;
    }();
    return table[static_cast<unsigned char>(byte)];
}

}  // namespace

PlayerListModel::PlayerListModel(PlayerNames names, QObject* parent)
    : QAbstractListModel(parent), names_(std::move(names)) {}

int PlayerListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(std::min<std::size_t>(names_.size(), INT_MAX));
}

QModelIndex PlayerListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || static_cast<std::size_t>(row) >= names_.size()) return {};
    return createIndex(row, column);
}

QVariant PlayerListModel::data(const QModelIndex& index, int role) const {
    // The combo asks for the text of "no row" (index -1) as a matter of course: not a fault to log.
    if (!index.isValid() || index.model() != this || index.column() != 0 ||
        static_cast<std::size_t>(index.row()) >= names_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return QString::fromStdString(names_[static_cast<std::size_t>(index.row())]);
}

QModelIndexList PlayerListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const {
    const Qt::MatchFlags type = flags & Qt::MatchTypeMask;
    const bool handled = type == Qt::MatchExactly || type == Qt::MatchFixedString || type == Qt::MatchStartsWith;
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    if (!handled || !text || value.typeId() != QMetaType::QString || start.parent().isValid() || start.column() != 0)
        return QAbstractListModel::match(start, role, value, hits, flags);

    const QString sought = value.toString();
    if (!sought.isValidUtf16()) return QAbstractListModel::match(start, role, value, hits, flags);
    const bool caseBlind = type != Qt::MatchExactly && !flags.testFlag(Qt::MatchCaseSensitive);
    const bool prefix = type == Qt::MatchStartsWith;

    QModelIndexList found;
    const std::size_t rows = static_cast<std::size_t>(rowCount());
    const std::size_t first = static_cast<std::size_t>(std::max(start.row(), 0));
    const auto enough = [&] { return hits >= 0 && found.size() >= hits; };
    // From the start row to the end, then, when asked to wrap, from the top.
    const auto searchWrapping = [&](const auto& search) {
        search(first, rows);
        if (flags.testFlag(Qt::MatchWrap)) search(0, std::min(first, rows));
        return found;
    };

    if (!caseBlind && !prefix) {  // the combo's lookup of the typed text
        const std::string utf8 = sought.toStdString();
        return searchWrapping([&](std::size_t from, std::size_t to) {
            for (std::optional<std::size_t> row = names_.Find(utf8, from); row && *row < to && !enough();
                 row = names_.Find(utf8, *row + 1))
                found.append(index(static_cast<int>(*row)));
        });
    }
    // Each byte of a name is one character of its text, so beginnings and
    // case-blind names compare as bytes, folded alike, once the sought text is
    // in the file's form. A text that has none begins no name and equals none
    // but a name with the undefined byte: Qt's own search answers that.
    std::optional<std::string> bytes = EncodeName((caseBlind ? sought.toCaseFolded() : sought).toStdString());
    if (!bytes) return QAbstractListModel::match(start, role, value, hits, flags);
    if (caseBlind)
        for (char& byte : *bytes) byte = Folded(byte);
    const auto matches = [&](std::string_view name) {
        if (prefix ? name.size() < bytes->size() : name.size() != bytes->size()) return false;
        if (!caseBlind) return name.substr(0, bytes->size()) == *bytes;
        return std::equal(bytes->begin(), bytes->end(), name.begin(),
                          [](char wanted, char byte) { return wanted == Folded(byte); });
    };
    return searchWrapping([&](std::size_t from, std::size_t to) {
        for (std::size_t row = from; row < to && !enough(); ++row)
            if (matches(names_.Bytes(row))) found.append(index(static_cast<int>(row)));
    });
}

}  // namespace zolvena::ui
