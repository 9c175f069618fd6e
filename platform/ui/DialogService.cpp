#include "platform/ui/DialogService.h"
#include "platform/PathFromRoot.h"
#include "platform/ui/FileDialogColumns.h"
#include "platform/ui/KeysOverRunningJob.h"
#include "platform/ui/MessageWrap.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

// The widest the box's layout may need with its text unbroken before Qt
// breaks the text itself (QMessageBox's own limit, of its screen).
int UnbrokenBoxWidth(const QMessageBox& box)
{
    const QScreen* screen = box.screen();
    return std::min(screen != nullptr ? screen->availableGeometry().width() / 2 : 500, 500);
}

// How wide a line of the box's text may be for the box to keep within
// UnbrokenBoxWidth: what the icon, the margins and the spacing take beside
// the text, measured with a line as wide as the whole box may be, which
// outweighs the buttons' row below.
int LineRoom(QMessageBox& box, const QFontMetrics& metrics)
{
    const int box_width = UnbrokenBoxWidth(box);
    const QString probe(box_width / std::max(metrics.horizontalAdvance(u'x'), 1) + 1, u'x');
    box.setText(probe);
    box.layout()->activate();
    const int beside = box.layout()->totalMinimumSize().width() - metrics.horizontalAdvance(probe);
    return box_width - beside;
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton default_button)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, QString(), buttons, parent);
    box->setDefaultButton(default_button);
    // A message is plain text, a file's name in it too, whatever marks it holds.
    box->setTextFormat(Qt::PlainText);
    // The fonts the box shows with, a style's included.
    box->ensurePolished();
    const auto* label = box->findChild<const QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics = label != nullptr ? label->fontMetrics() : box->fontMetrics();
    box->setText(WrapMessageText(text, metrics, LineRoom(*box, metrics)));
    return box;
}

QMessageBox::StandardButton TDialogService::Message(QWidget* parent, QMessageBox::Icon icon,
                                                    const QString& caption, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton default_button)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, icon, caption, text, buttons, default_button);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

namespace {

// Notes an Esc given to the dialog from its press until Qt has handled it:
// Qt rejects a dialog as it handles the key (in the dialog's own key
// handler, or in its list's), so a rejection while the note holds was the
// Esc's. An Esc another window takes (the name's completion list) is not
// the dialog's.
class TEscapeNote : public QObject {
public:
    explicit TEscapeNote(const QWidget& dialog)
        : dialog_(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TEscapeNote() override { QCoreApplication::instance()->removeEventFilter(this); }
    TEscapeNote(const TEscapeNote&) = delete;
    TEscapeNote& operator=(const TEscapeNote&) = delete;

    // Whether the note holds; it holds once only.
    bool Take()
    {
        const bool held = held_;
        held_ = false;
        return held;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (held_ || event->type() != QEvent::KeyPress
            || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return false;
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        if (widget == nullptr || widget->window() != &dialog_)
            return false;
        held_ = true;
        // Posted: it runs once the key has been handled.
        QMetaObject::invokeMethod(this, [this] { held_ = false; }, Qt::QueuedConnection);
        return false;
    }

private:
    const QWidget& dialog_;
    bool held_ = false;
};

// The dialog over the window a job runs in (TDialogOver::RunningJob),
// whose child it is: the window, modal, does not block its own child, and
// the dialog, not modal, leaves the window its stop; the keys stay with
// the dialog while it shows. Whether a file was chosen.
bool ExecOverRunningJob(QFileDialog& dialog, QWidget& job_window)
{
    QObject answer_watch;
    bool answered = false;
    QObject::connect(&dialog, &QDialog::finished, &answer_watch, [&answered] { answered = true; });
    // What the window was given while the dialog was built is taken now: a
    // stop closes the dialog before it shows.
    QCoreApplication::processEvents();
    if (!answered) {
        TEscapeNote escape(dialog);
        const TKeysOverRunningJob keys(dialog, job_window);
        // The Esc that closed the dialog is given to the window too.
        QObject::connect(&dialog, &QDialog::rejected, &escape, [&escape, &job_window] {
            if (!escape.Take())
                return;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&job_window, &key);
        });
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog.show();
        if (!answered)
            loop.exec(QEventLoop::DialogExec);
    }
    return dialog.result() == QDialog::Accepted;
}

// The dialog's caption. The dialog cannot show a folder whose name from the
// root is too long for the system (it shows the computer's drives instead):
// the caption then says why the folder it was given is not there. `folder`
// names the file proposed in a save dialog.
QString CaptionFor(const QString& caption, const QString& folder, QFileDialog::AcceptMode accept)
{
    const std::filesystem::path given = PathFromText(folder);
    if (!IsTooLongForTheSystem(accept == QFileDialog::AcceptSave ? given.parent_path() : given))
        return caption;
    return caption + QtText(u8"（フォルダの名前が長すぎて開けません）");
}

// Qt's own file dialog, never the desktop's, which speaks the machine's
// language; with the size and date columns in the program's locale. The
// chosen files, none when cancelled.
QStringList ChooseFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, QFileDialog::Options options,
                        TDialogOver over = TDialogOver::Window)
{
    QFileDialog dialog(parent, CaptionFor(caption, folder, accept), folder, filter);
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    // The dialog takes the proxy as its child.
    dialog.setProxyModel(new TFileDialogColumns(&dialog));
    const bool chosen = over == TDialogOver::RunningJob && parent != nullptr
        ? ExecOverRunningJob(dialog, *parent)
        : dialog.exec() == QDialog::Accepted;
    if (!chosen)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString TDialogService::OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    return ChooseFiles(parent, caption, folder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, {})
        .value(0);
}

QStringList TDialogService::OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter)
{
    return ChooseFiles(parent, caption, folder, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen, {});
}

QString TDialogService::SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, TDialogOver over)
{
    // ChooseFileToWrite asks about an existing file once it knows the name
    // that is really written (an extension may still be changed).
    return ChooseFiles(parent, caption, folder, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave,
                       QFileDialog::DontConfirmOverwrite, over)
        .value(0);
}

void TDialogService::Beep()
{
    QApplication::beep();
}

bool TDialogService::ChooseColor(QWidget* parent, QColor& color)
{
    // Qt's own, as the file dialogs are.
    const QColor chosen = QColorDialog::getColor(color, parent, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool TDialogService::PrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TDialogService::PageSetupDialog(QWidget* parent, QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

std::unique_ptr<TDialogService>& InstalledService()
{
    static std::unique_ptr<TDialogService> service = std::make_unique<TDialogService>();
    return service;
}

} // namespace

bool ConfirmOverwrite(QWidget* parent, const QString& path, TFileWrite write)
{
    // Only a file the save may write is asked about: the answer to a
    // question about any other changes nothing.
    const TReplaceTarget target = ExamineReplaceTarget(PathFromText(path), write);
    if (target.refusal != TFileRefusal::None || !target.replaced)
        return true;
    const QString question = path + QtText(u8" は既に存在します．\n上書きしますか？");
    return DialogService().Message(parent, QMessageBox::Question, QApplication::applicationDisplayName(), question,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

TDialogService& DialogService()
{
    return *InstalledService();
}

std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service)
{
    std::unique_ptr<TDialogService> replaced = std::move(InstalledService());
    InstalledService() = service ? std::move(service) : std::make_unique<TDialogService>();
    return replaced;
}

QString ChooseFileToWrite(QWidget* parent, const QString& caption, const QString& proposal, const QString& filter,
                          const std::function<QString(const QString&)>& written, TDialogOver over, TFileWrite write)
{
    QString proposed = proposal;
    for (;;) {
        const QString chosen = DialogService().SaveFileName(parent, caption, proposed, filter, over);
        if (chosen.isEmpty())
            return {};
        const QString file = written ? written(chosen) : chosen;
        if (ConfirmOverwrite(parent, file, write))
            return file;
        proposed = file;
    }
}

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    DialogService().Message(parent, icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                            QMessageBox::Ok);
}

namespace {

// Set on a control from the moment its refusal is to be told until the
// telling is done: while it waits for the focus to settle, and while its
// message shows.
constexpr char refusal_told[] = "zuviewRefusalTold";

// The control's text selected, for the user to type over.
void SelectText(QWidget& control)
{
    auto* edit = qobject_cast<QLineEdit*>(&control);
    if (auto* box = qobject_cast<QComboBox*>(&control))
        edit = box->lineEdit();
    if (edit != nullptr)
        edit->selectAll();
}

// The controls whose refusal was told, until the user next presses a key
// or a button anywhere in the program. As the message goes, a window
// manager hands the keys to a window of its choice (the main window
// rather than a floating toolbar) while the control's window asks for them
// back: the control, left for that window and given the keys again, was
// left by no act of the user's. Its refusal then is not told again, and
// given the keys again its text is selected again, as it was after the
// message.
class TAnsweredRefusals : public QObject {
public:
    static TAnsweredRefusals& Instance()
    {
        static TAnsweredRefusals* const instance = new TAnsweredRefusals(qApp);
        return *instance;
    }

    void Add(QWidget& control, std::function<bool()> still_refused)
    {
        if (answered_.empty())
            qApp->installEventFilter(this);
        answered_.push_back({ &control, std::move(still_refused) });
    }

    // The control's refusal was told, and it is left for another window
    // since, before the user pressed anything.
    bool LeftForAnotherWindow(const QWidget& control) const
    {
        return Holds(control) && QApplication::activeWindow() != control.window();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // A key a shortcut takes comes as its override alone.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
            answered_.clear();
            qApp->removeEventFilter(this);
            break;
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
                SelectAgainOnceTaken(watched);
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct TAnswered {
        QPointer<QWidget> control;
        std::function<bool()> still_refused;
    };

    using QObject::QObject;

    bool Holds(const QObject& control) const
    {
        return std::any_of(answered_.begin(), answered_.end(),
                           [&control](const TAnswered& each) { return each.control == &control; });
    }

    // After the control has taken the focus event, unless the user has
    // pressed something since.
    void SelectAgainOnceTaken(QObject* watched)
    {
        for (const TAnswered& each : answered_) {
            if (each.control != watched || !each.still_refused())
                continue;
            QMetaObject::invokeMethod(
                this,
                [this, control = each.control] {
                    if (control && Holds(*control))
                        SelectText(*control);
                },
                Qt::QueuedConnection);
        }
    }

    std::vector<TAnswered> answered_;
};

} // namespace

// A control left with the text of an item of its list refuses it twice in
// one go (once as left, once as the item picked); one that has the focus
// as its refusal is told (an item picked from its list) is left for the
// message, which makes it refuse its text again: the one telling is
// enough for both, and for a refusal as the window manager moves the keys
// about after it. A control left as its window goes (a dialog cancelled
// with the keys in it) tells nothing then, nor when the window shows
// again.
void TellRefusedOnceFocusSettles(QWidget& control, QWidget* parent, const QString& message,
                                 std::function<bool()> still_refused)
{
    // A window being hidden is still visible as it takes the focus from
    // its controls.
    if (!control.isVisible() || control.window()->isHidden() || control.property(refusal_told).toBool()
        || TAnsweredRefusals::Instance().LeftForAnotherWindow(control))
        return;
    control.setProperty(refusal_told, true);
    QMetaObject::invokeMethod(
        &control,
        [told = QPointer<QWidget>(&control), over = QPointer<QWidget>(parent), message,
         still_refused = std::move(still_refused)] {
            const auto done = qScopeGuard([&told] {
                if (told)
                    told->setProperty(refusal_told, false);
            });
            if (!told->isVisible())
                return;
            ShowMessage(over != nullptr ? over.data() : told->window(), message, QMessageBox::Warning);
            if (!told)
                return;
            TAnsweredRefusals::Instance().Add(*told, still_refused);
            if (!told->isVisible() || !still_refused())
                return;
            told->window()->activateWindow();
            told->setFocus(Qt::OtherFocusReason);
            SelectText(*told);
        },
        Qt::QueuedConnection);
}
