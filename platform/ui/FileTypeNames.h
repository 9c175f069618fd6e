#pragma once

// The type column of Qt's file dialog in the program's language. Qt names a
// folder through its translation, but a file by the comment of its MIME type
// in the system's MIME database, in the language of the user's locale and
// past every translator: a drawing, of no type the database knows, is
// "unknown" in English. This proxy of the dialog's model passes those names
// through the program's translation, under its own context
// ("TFileTypeNames"); a name it has no translation for shows as it is.

#include <QIdentityProxyModel>

class TFileTypeNames : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
