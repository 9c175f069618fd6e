#pragma once

// The size and date columns of Qt's file dialog in the program's locale.
// Qt's list of files formats them with the system's locale, which follows
// the machine's environment and which no program can set ("120,56 KiB" and
// "13.12.26 07:28" under de_DE, "13 Dec 2026 07:28:48" under C); this proxy
// of the dialog's model formats them as Qt does, with the default locale the
// program sets (ui/app/ProgramLocale.h). Names and types pass through: Qt
// names a file by the comment of its MIME type, in the default locale's
// language already.

#include <QIdentityProxyModel>

class TFileDialogColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
