// The save dialog over the modal window a job runs in (TDialogOver::
// RunningJob): the window keeps its input while the dialog is built and
// shows, its stop closes the dialog (one built and not yet shown never
// shows), and an Esc that closes the dialog is the window's Esc too; the
// dialog's own cancel is not.

#include "platform/ui/DialogService.h"

#include "platform/ui/QtText.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The modal window a job runs in: each reject (its Esc, its close) is a
// stop of the job, which closes the dialogs over it, as the progress
// dialog's stop does.
class TJobWindow : public QDialog {
public:
    TJobWindow() { setModal(true); }
    int stops = 0;

    void reject() override
    {
        ++stops;
        for (QDialog* over : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            over->reject();
    }
};

// Whether a save dialog showed while it lived.
class TSaveDialogShown : public QObject {
public:
    TSaveDialogShown() { QCoreApplication::instance()->installEventFilter(this); }
    ~TSaveDialogShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        shown = shown || (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(receiver) != nullptr);
        return false;
    }
};

class SaveDialogOverJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Write("plan.zhd", "x");
        job.show();
        ASSERT_TRUE(WaitForExposed(job));
    }

    // The save dialog over the job's window: the file chosen (empty: none).
    QString Choose()
    {
        return ChooseFileToWrite(&job, QStringLiteral("save"), PathText(folder.File("new.txt")), QString(), {},
                                 TDialogOver::RunningJob);
    }

    // The same, `act` run once at the first run of the events at which the
    // dialog has the keys (a dialog it leaves up is then cancelled).
    QString ChooseActingWithTheKeys(const std::function<void(QFileDialog&)>& act)
    {
        bool acted = false;
        QTimer every_run;
        every_run.setInterval(0);
        QObject::connect(&every_run, &QTimer::timeout, [&] {
            QFileDialog* dialog = job.findChild<QFileDialog*>();
            if (acted || dialog == nullptr || !dialog->isVisible() || QApplication::activeWindow() != dialog)
                return;
            acted = true;
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        every_run.start();
        const QString chosen = Choose();
        EXPECT_TRUE(acted);
        return chosen;
    }

    TempDir folder;
    TJobWindow job;
};

} // namespace

// Once the dialog has the keys: Esc, wherever in it, closes it as the job
// window's Esc (the job stops); Esc taken by the name's completion list
// closes the list alone; the Cancel button and the dialog's close are the
// dialog's own cancel.
TEST_F(SaveDialogOverJob, AnEscThatClosesTheDialogIsTheJobWindowsAndItsCancelIsNot)
{
    const auto cancel = [](QFileDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    };
    const struct {
        const char* act;
        std::function<void(QFileDialog&)> run;
        int stops;
    } acts[] = {
        { "Esc in the name box", [](QFileDialog& dialog) { QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape); },
          1 },
        { "Esc in the file list",
          [](QFileDialog& dialog) {
              dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"))->setFocus();
              QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
          },
          1 },
        { "Esc on the name's completions, then Cancel",
          [&](QFileDialog& dialog) {
              QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), QStringLiteral("pl"));
              ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
              QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
              EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
              EXPECT_TRUE(dialog.isVisible());
              cancel(dialog);
          },
          0 },
        { "the Cancel button", cancel, 0 },
        { "the dialog's close", [](QFileDialog& dialog) { dialog.close(); }, 0 },
    };
    for (const auto& a : acts) {
        SCOPED_TRACE(a.act);
        job.stops = 0;
        const QString chosen = ChooseActingWithTheKeys(a.run);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(job.stops, a.stops);
    }
}

// The job's window takes its keys while the dialog shows over it, and its
// stop closes the dialog; a stop that came while the dialog was built is
// taken before it shows, and it never shows.
TEST_F(SaveDialogOverJob, TheJobWindowKeepsItsInputAndItsStopClosesTheDialogShownOrNot)
{
    const TSaveDialogShown shown;
    const QString chosen = ChooseActingWithTheKeys([&](QFileDialog& dialog) {
        QTest::keyClick(job.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(shown.shown);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(job.stops, 1);

    const TSaveDialogShown not_shown;
    job.stops = 0;
    // At the first run of the events, which comes once the dialog is built.
    QTimer::singleShot(0, &job, [&] { QTest::keyClick(job.windowHandle(), Qt::Key_Escape); });
    const QString none = Choose();
    EXPECT_FALSE(not_shown.shown);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(job.stops, 1);
}
