/*
 * Reformats the size and date columns' display text with the default QLocale, reading the raw size
 * and modification time from the QFileSystemModel behind the proxy; other columns and roles pass
 * through.
 */
#include "platform/ui/FileDialogColumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// QFileSystemModel's columns: name, size, type, date modified.
constexpr int size_column = 1;
constexpr int date_column = 3;

} // namespace

QVariant TFileDialogColumns::data(const QModelIndex& index, int role) const
{
    QVariant shown = QIdentityProxyModel::data(index, role);
    // With any other source model nothing is reformatted.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole)
        return shown;
    const QModelIndex file = mapToSource(index);
    switch (index.column()) {
    case size_column:
        // A folder shows no size.
        return shown.toString().isEmpty() ? shown : QLocale().formattedDataSize(files->size(file));
    case date_column:
        return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    default:
        return shown;
    }
}
