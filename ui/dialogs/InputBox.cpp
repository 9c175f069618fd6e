/*
 * Builds the one-value prompt. The three editors share the box, and ShowEditor leaves one of them
 * visible; the focus goes to that editor on each show. Enter and Esc are taken from the controls
 * to click the form's buttons, so every close by key goes through the buttons' handlers.
 */
#include "ui/dialogs/InputBox.h"

#include "controls/FloatEdit.h"
#include "controls/NumberEdit.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/FormSupport.h"

#include "ui_InputBox.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace {

constexpr int form_font_pixels = 12;

} // namespace

TfmInputBox::TfmInputBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , ui_(std::make_unique<Ui::TfmInputBox>())
{
    ui_->setupUi(this);
    UseFormFont(this, form_font_pixels);
    // The size the form has once its font is set becomes fixed.
    setFixedSize(size());
    // Numbers are typed in half-width digits.
    ui_->neBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui_->feBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(ui_->btnExec, &QPushButton::clicked, this, [this] {
        // Accepts only when no shown number edit refuses its text; otherwise the box stays open.
        if (!AnyShownEditRefused({ ui_->neBox, ui_->feBox }))
            SetModalResult(this, QDialog::Accepted);
    });
    UseAsCancelButton(ui_->btnCancel);
    connect(ui_->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(this, QDialog::Rejected); });
    InstallKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
}

TfmInputBox::~TfmInputBox() = default;

QLabel* TfmInputBox::Label1() const { return ui_->Label1; }
QLabel* TfmInputBox::Label2() const { return ui_->Label2; }
QLineEdit* TfmInputBox::eBox() const { return ui_->eBox; }
TNumberEdit* TfmInputBox::neBox() const { return ui_->neBox; }
TFloatEdit* TfmInputBox::feBox() const { return ui_->feBox; }
QPushButton* TfmInputBox::btnExec() const { return ui_->btnExec; }
QPushButton* TfmInputBox::btnCancel() const { return ui_->btnCancel; }

void TfmInputBox::ShowEditor(QLineEdit* editor)
{
    // Exactly the editor passed stays visible; a null pointer or any other pointer hides all
    // three.
    for (QLineEdit* each : { ui_->eBox, static_cast<QLineEdit*>(ui_->neBox), static_cast<QLineEdit*>(ui_->feBox) })
        each->setVisible(each == editor);
}

void TfmInputBox::FormShow()
{
    for (QLineEdit* editor : { ui_->eBox, static_cast<QLineEdit*>(ui_->neBox), static_cast<QLineEdit*>(ui_->feBox) }) {
        // A hidden or disabled editor is passed over; when none is left, the focus stays where it
        // was.
        if (editor->isHidden() || !editor->isEnabled())
            continue;
        editor->setFocus();
        // The number edits select their text on entering; the text editor
        // is given the same.
        if (editor == ui_->eBox)
            editor->selectAll();
        return;
    }
}

bool TfmInputBox::FormKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        ui_->btnExec->click();
        // The key is consumed here, so the focused control never sees this Enter or Esc.
        return true;
    case Qt::Key_Escape:
        ui_->btnCancel->click();
        return true;
    default:
        return false;
    }
}

void TfmInputBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}
