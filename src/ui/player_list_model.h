#pragma once
// The player dialog's list over the names read from the file. A million
// names stay in their compact buffer; only the rows a view shows become text.

#include <QAbstractListModel>

#include "core/player_file.h"

namespace zolvena::ui {

class PlayerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    PlayerListModel(PlayerNames names, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The list view asks for every row's index as it places the rows:
    // answered here without the two virtual calls of the base's check.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The combo looks the typed text up here whenever an edit ends, and its
    // list at every letter typed into it: whole names and beginnings, with or
    // without letter case, are found from the names' bytes, not a text a row.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    PlayerNames names_;
};

}  // namespace zolvena::ui
