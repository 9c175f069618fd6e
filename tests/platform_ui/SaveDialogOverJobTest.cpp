// The save dialog over the modal window a job runs in (TDialogOver::
// RunningJob): the window keeps its input while the dialog is built and
// its stop while the dialog shows, which closes the dialog (one built and
// not yet shown never shows), and an Esc that closes the dialog is the
// window's Esc too; the dialog's own cancel is not. While the dialog shows
// it keeps the keys: the window activated hands the activation back to it
// (once a button pressed in the window is let go of: a click on the abort
// button is a click), a key given to the window is the dialog's, and the
// name proposed stays selected however the activation bounces.

#include "platform/ui/DialogService.h"

#include "platform/ui/QtText.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The modal window a job runs in: each reject (its Esc, its close) is a
// stop of the job, which closes the dialogs over it, as the progress
// dialog's stop does. Its abort button has its keys, as the progress
// dialog's has, and counts its presses.
class TJobWindow : public QDialog {
public:
    TJobWindow()
        : abort(QStringLiteral("abort"), this)
    {
        setModal(true);
        QObject::connect(&abort, &QPushButton::clicked, [this] { ++abort_presses; });
        abort.setFocus();
    }
    QPushButton abort;
    int abort_presses = 0;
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

// The activation bouncing between the job's window and the dialog before
// it settles: as the job's window is activated, the dialog is told of an
// activation that came an instant before, its widgets answering it at the
// next run of the events, when the dialog no longer has it.
class TActivationBounce : public QObject {
public:
    TActivationBounce(QWidget& job_window, QWidget& dialog)
        : job_window_(job_window)
        , dialog_(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TActivationBounce() override { QCoreApplication::instance()->removeEventFilter(this); }
    int bounces = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == &job_window_ && event->type() == QEvent::WindowActivate) {
            ++bounces;
            QEvent dialog_activated(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&dialog_, &dialog_activated);
        }
        return false;
    }

private:
    QWidget& job_window_;
    QWidget& dialog_;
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

// An Esc given to the job's window while the dialog shows over it stops
// the job, and the stop closes the dialog; a stop that came while the
// dialog was built is taken before it shows, and it never shows.
TEST_F(SaveDialogOverJob, AnEscToTheJobWindowStopsTheJobAndClosesTheDialogShownOrNot)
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

// Keys given to the job's window while the dialog shows (the window system
// leaves the keyboard on it until the dialog has the activation back) are
// typed into the dialog's name: a space presses no abort button, and
// Return takes the name typed, not the one proposed, through no default
// button of the job's window.
TEST_F(SaveDialogOverJob, KeysGivenToTheJobWindowWhileTheDialogShowsAreTypedIntoTheName)
{
    const QString chosen = ChooseActingWithTheKeys([&](QFileDialog&) {
        QTest::keyClick(job.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&job.abort, QStringLiteral("my name"));
        QTest::keyClick(job.windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(chosen, PathText(folder.File("my name")));
    EXPECT_EQ(job.abort_presses, 0);
    EXPECT_EQ(job.stops, 0);
}

// The job's window activated while the dialog shows (clicked, or handed
// the activation of a window it blocks) hands it back to the dialog, whose
// name has the keys again.
TEST_F(SaveDialogOverJob, TheJobWindowActivatedHandsTheActivationBackToTheDialog)
{
    std::vector<QWindow*> activated;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* window) { activated.push_back(window); });
    const QString chosen = ChooseActingWithTheKeys([&](QFileDialog& dialog) {
        activated.clear();
        job.activateWindow();
        EXPECT_TRUE(WaitFor([&] { return !activated.empty() && QApplication::activeWindow() == &dialog; }));
        ASSERT_FALSE(activated.empty());
        EXPECT_EQ(activated.front(), job.windowHandle());
        EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mine"));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    QObject::disconnect(watch);
    EXPECT_EQ(chosen, PathText(folder.File("mine")));
    EXPECT_EQ(job.stops, 0);
}

// A click on the job window's abort button while the dialog shows, which
// activates the window with its press, is a click: whether the dialog's
// activation is asked for once the button is let go of, or was asked for
// before the press came and is given while the button is held. The stop
// the click asks for closes the dialog.
TEST_F(SaveDialogOverJob, AClickOnTheJobWindowsAbortButtonIsAClickWheneverTheDialogTakesTheActivationBack)
{
    QObject::connect(&job.abort, &QPushButton::clicked, &job, &TJobWindow::reject);
    const struct {
        const char* when;
        bool dialog_activated_while_held;
    } cases[] = { { "after the button is let go of", false }, { "while the button is held", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        job.abort_presses = 0;
        job.stops = 0;
        const QString chosen = ChooseActingWithTheKeys([&](QFileDialog& dialog) {
            const QPoint centre = job.abort.mapTo(&job, job.abort.rect().center());
            job.activateWindow();
            // The press comes with the activation, as the window system gives them.
            QTest::mousePress(job.windowHandle(), Qt::LeftButton, {}, centre);
            ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &job; }));
            // Whatever waits to run before the button is let go of.
            QCoreApplication::processEvents();
            if (c.dialog_activated_while_held) {
                dialog.activateWindow();
                ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &dialog; }));
            }
            QTest::mouseRelease(job.windowHandle(), Qt::LeftButton, {}, centre);
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(job.abort_presses, 1);
        EXPECT_EQ(job.stops, 1);
    }
}

// The activation bouncing between the two windows before it settles: the
// dialog told of its activation as the job's window takes it back, before
// the events run again. The name proposed stays selected, and what is typed
// then replaces it.
TEST_F(SaveDialogOverJob, ABouncingActivationLeavesTheProposedNameSelected)
{
    const QString chosen = ChooseActingWithTheKeys([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_EQ(name->selectedText(), QStringLiteral("new.txt"));
        const TActivationBounce bounce(job, dialog);
        job.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return bounce.bounces > 0 && QApplication::activeWindow() == &dialog; }));
        QTest::keyClicks(name, QStringLiteral("mine"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, PathText(folder.File("mine")));
}
