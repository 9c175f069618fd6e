/*
 * Passes the type column's display text through the program's translation under the context
 * TFileTypeNames; other columns and roles pass through unchanged.
 */
#include "platform/ui/FileTypeNames.h"

#include <QCoreApplication>

namespace {

// QFileSystemModel's columns: name, size, type, date modified.
constexpr int type_column = 2;

} // namespace

QVariant TFileTypeNames::data(const QModelIndex& index, int role) const
{
    QVariant value = QIdentityProxyModel::data(index, role);
    if (index.column() != type_column || role != Qt::DisplayRole)
        return value;
    // translate takes its source text as UTF-8.
    const QByteArray name = value.toString().toUtf8();
    return QCoreApplication::translate("TFileTypeNames", name.constData());
}
