#include "player_list_model.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

namespace zolvena::ui {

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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return QString::fromStdString(names_[static_cast<std::size_t>(index.row())]);
}

QModelIndexList PlayerListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const {
    const Qt::MatchFlags type = flags & Qt::MatchTypeMask;
    const bool exact = type == Qt::MatchExactly ||
                       (type == Qt::MatchFixedString && flags.testFlag(Qt::MatchCaseSensitive));
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    if (!exact || !text || value.typeId() != QMetaType::QString || start.parent().isValid() || start.column() != 0)
        return QAbstractListModel::match(start, role, value, hits, flags);

    QModelIndexList found;
    const QString sought = value.toString();
    if (!sought.isValidUtf16()) return found;  // a broken surrogate equals no name
    const std::string utf8 = sought.toStdString();
    const std::size_t rows = static_cast<std::size_t>(rowCount());
    const std::size_t first = static_cast<std::size_t>(std::max(start.row(), 0));
    // From the start row to the end, then, when asked to wrap, from the top.
    const auto search = [&](std::size_t from, std::size_t to) {
        for (std::optional<std::size_t> row = names_.Find(utf8, from);
             row && *row < to && (hits < 0 || found.size() < hits); row = names_.Find(utf8, *row + 1))
            found.append(index(static_cast<int>(*row)));
    };
    search(first, rows);
    if (flags.testFlag(Qt::MatchWrap)) search(0, first);
    return found;
}

}  // namespace zolvena::ui
