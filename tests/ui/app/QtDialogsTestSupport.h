#pragma once

// What the tests of Qt's own dialogs share: the modal dialog the program
// has just opened, the rows of a file dialog's list, and a print dialog's
// printer properties.

#include "platform/ui/DialogService.h"
#include "tests/support/QtWait.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <map>

// The modal dialog of the class the program has just opened, other than
// `opener`; none when it does not come.
template <typename Dialog> Dialog* WaitForModal(const QWidget* opener = nullptr)
{
    Dialog* dialog = nullptr;
    WaitFor([&] {
        QWidget* modal = QApplication::activeModalWidget();
        dialog = modal != opener ? qobject_cast<Dialog*>(modal) : nullptr;
        return dialog != nullptr;
    });
    return dialog;
}

// An entry of a file dialog's list as its columns show it.
struct TShownFile {
    QString size;
    QString type;
    QString date;
};

// Each entry the file dialog's list shows, by name.
inline std::map<QString, TShownFile> ShownFiles(const QFileDialog& dialog)
{
    std::map<QString, TShownFile> files;
    const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return files;
    const QAbstractItemModel& model = *view->model();
    const auto cell = [&](int row, int column) { return model.index(row, column, view->rootIndex()).data().toString(); };
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
        files[cell(row, 0)] = { cell(row, 1), cell(row, 2), cell(row, 3) };
    return files;
}

// Shows Qt's print dialog for the printer as the program does, then its
// printer properties, and hands both to `read` before they are cancelled;
// the print dialog's answer.
inline bool ReadPrintProperties(QPrinter& printer, const std::function<void(QPrintDialog&, QDialog&)>& read)
{
    QTimer::singleShot(0, [&] {
        auto* dialog = WaitForModal<QPrintDialog>();
        if (dialog == nullptr)
            return;
        QTimer::singleShot(0, [&read, dialog] {
            if (auto* properties = WaitForModal<QDialog>(dialog)) {
                read(*dialog, *properties);
                properties->reject();
            }
        });
        if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
            button->click();
        dialog->reject();
    });
    TDialogService qt_dialogs;
    return qt_dialogs.PrintDialog(nullptr, printer);
}
