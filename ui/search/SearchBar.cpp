// The text search toolbar: searching and stepping through the hits, the
// option items, narrowing with the candidate box, and the word history.

#include "ui/search/SearchBar.h"

#include "controls/HistoryComboBox.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "core/DebugLog.h"
#include "core/regex/Token.h"
#include "document/TextMatcher.h"
#include "document/ZhdData.h"
#include "elements/ZhdElem.h"
#include "platform/FileRefusal.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/QtText.h"
#include "ui/pointing/MouseGestures.h"
#include "ui/pointing/PointingServices.h"
#include "ui/pointing/TipBox.h"
#include "ui/search/CandidateBox.h"
#include "ui/search/SearchHistory.h"
#include "ui/search/SearchNarrowing.h"
#include "ui/view/ViewChange.h"
#include "ui/window/DrawingOpener.h"
#include "ui/window/PaintBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

#include <chrono>
#include <cmath>

namespace {

// Starts every caption built here, for hit counts as well as narrowing results.
const char8_t caption_prefix[] = u8"文字列検索 ... ";

// The option items of the menu with their bits and short names, in the order
// the configuration hint lists them.
struct TOptionItem {
    // A pointer to member, applied to the controls with .* to reach the menu item.
    QAction* TSearchBarControls::*item;
    // The flag that GetSearchOptions ORs in while the item counts as on.
    int bit;
    const char8_t* short_name;
};
// The single table that EnableOptionItems, BuildSearchConfigHint and GetSearchOptions walk. Its
// order is the order of the names in the hint.
constexpr TOptionItem option_items[] = {
    { &TSearchBarControls::ppmSCPerfect, SearchExactMatch, u8"完" },
    { &TSearchBarControls::ppmSCZH, SearchFoldWidth, u8"全半" },
    { &TSearchBarControls::ppmSCOK, SearchFoldCase, u8"大小" },
    { &TSearchBarControls::ppmSCSPACE, SearchIgnoreBlanks, u8"スペース" },
    { &TSearchBarControls::ppmSCKINWARI, SearchIgnoreEqualSpacing, u8"均割" },
    { &TSearchBarControls::ppmSCSPST, SearchDuplicateChars, u8"同文字" },
    { &TSearchBarControls::ppmSCRegular, SearchRegularExpression, u8"正規" },
    { &TSearchBarControls::ppmSCNoSort, SearchDataOrder, u8"並替無" },
    { &TSearchBarControls::ppmSCSortText, SearchAscending, u8"文字順" },
    { &TSearchBarControls::ppmSCSortText2, SearchDescending, u8"文字逆順" },
};
// The five items a regular expression makes meaningless.
constexpr int items_off_under_regular_expression =
    SearchExactMatch | SearchFoldWidth | SearchFoldCase | SearchIgnoreBlanks | SearchIgnoreEqualSpacing;

// Qt disables a hidden item; the hidden items here (duplicates, ordering)
// count while checked, as no rule ever disables them.
bool IsOn(const QAction* item)
{
    // A checked item that is visible but disabled does not count. For example, exact match stays
    // checked under a regular expression, yet drops out of the options.
    return item->isChecked() && (item->isEnabled() || !item->isVisible());
}

QString HitCaption(const QString& word, const QString& result)
{
    // The prefix, then the word, then " = ", then the result text.
    return QtText(caption_prefix) + word + QStringLiteral(" = ") + result;
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TSearchBar::TSearchBar(TMainWindowHost& host, const TSearchBarControls& controls, TTipBox& tip_box,
                       TPointingServices& pointing, TDrawingOpener& opener)
    : TMainFeature(host)
    , controls_(controls)
    , tip_box_(tip_box)
    , pointing_(pointing)
    , opener_(opener)
{
    const TSearchBarControls& c = controls_;
    // The box reads the bar's own candidate vector and selected index through pointers, so it has
    // no list of its own. It sets a picked word through the callback.
    candidate_box_ = std::make_unique<TfmCandidateBox>(
        TCandidateBoxSource { &candidates_, &selected_candidate_, c.ebSearchWord,
                              [this](const std::string& word) { SetSearchWord(word); } },
        &host_.Window());
    // Our rule adds a typed word to the history when the box is left.
    c.cbSearchWord->setInsertPolicy(QComboBox::NoInsert);
}

TSearchBar::~TSearchBar() = default;

void TSearchBar::InstallKeyFilters()
{
    const TSearchBarControls& c = controls_;
    c.ebSearchWord->installEventFilter(this);
    c.cbSearchWord->installEventFilter(this);
    // An editable combo receives typed keys in its line edit, so that edit needs the filter as
    // well.
    if (QLineEdit* edit = c.cbSearchWord->lineEdit())
        edit->installEventFilter(this);
}

bool TSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    const TSearchBarControls& c = controls_;
    const bool in_combo = watched == c.cbSearchWord || watched == c.cbSearchWord->lineEdit();
    if (event->type() == QEvent::KeyPress && (watched == c.ebSearchWord || in_combo)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The plain edit first gets the Escape handling. Every other key from either control goes
        // to the Enter and arrow handling, and a true result consumes the event.
        if (watched == c.ebSearchWord && ebSearchWordKeyPress(key))
            return true;
        return ebSearchWordKeyDown(key);
    }
    // Leaving the combo box for its own list is not leaving it.
    if (event->type() == QEvent::FocusOut && in_combo
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        cbSearchWordExit();
    return false;
}

// --- Searching and stepping ---

void TSearchBar::btnSearchClick(bool backward)
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    // No marked elements means the earlier hits are gone, so the search starts over.
    if (document->GetElemListPtr().GetSelectedCount() == 0)
        new_search_ = true;
    if (new_search_)
        NewSearch();
    const TSearchBarControls& c = controls_;
    // A successful NewSearch sets new_search_ to false, so this step goes at once to the first
    // hit. A pattern that fails to compile leaves new_search_ set, and nothing moves.
    if (hit_count_ != 0 && !new_search_ && (c.cbPanView->isChecked() || c.cbPanPrt->isChecked()))
        StepToHit(backward);
    CloseCandidateBox();
    FocusSearchWord();
}

void TSearchBar::NewSearch()
{
    TZhdData& document = *host_.Document();
    const TSearchBarControls& c = controls_;
    const int options = GetSearchOptions();
    // Empty when the word has no Shift-JIS form. No matcher is then built, and the hit count is 0.
    const std::optional<std::string> word = Utf8ToSjisExactly(word_.toStdString());
    // The matcher compiles a pattern before any mark changes: one that does
    // not compile leaves the marks as they were.
    std::optional<TTextMatcher> matcher;
    if (word) {
        try {
            matcher.emplace(*word, options);
        } catch (const EbmREToken&) {
            ShowCaption(HitCaption(word_, QtText(u8"正規表現エラー")));
            return;
        }
    }
    // Old marks and the print title are cleared and the picture is redrawn before the new marks
    // are set.
    host_.State().SearchHit = false;
    opener_.RestoreDefaultPrintTitle();
    document.ClearSelection();
    host_.Redraw("Search()");
    // A word Shift-JIS cannot hold is in no drawing text.
    hit_count_ = matcher ? document.SearchText(*matcher, c.cbTargetLayer->currentIndex()) : 0;
    UpdateSearchButtons();
    host_.SearchToolbar().SetCaption(HitCaption(word_, QString::number(hit_count_) + QtText(u8" 文字")));
    // A redraw the gate put off draws the hits itself, as marks of its list.
    host_.DrawOverPicture([this] { DrawHits(); });
    ShowCaption(host_.SearchToolbar().Caption());
    new_search_ = false;
    // Starts the stepping at hit 0. See StepToHit for how hit_number_ moves.
    hit_number_ = 0;
}

void TSearchBar::DrawHits()
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    TPaintBox& paint_box = host_.PaintBox();
    document->RefreshLayerStates();
    {
        TImageCanvas canvas(paint_box.Front());
        document->GetElemListPtr().DrawSelected(canvas, *document);
    }
    paint_box.ShowFront();
}

const TZhdElem* TSearchBar::MarkedElement(int number) const
{
    // The number is zero-based among the marked elements, in list order. For marks on elements 3
    // and 7, number 1 gives element 7; a number past the last mark gives nullptr.
    int count = 0;
    for (const TZhdElemPtr& elem : host_.Document()->GetElemListPtr().GetItemsPtr()) {
        if (!elem->GetElemFlg().IsSet(TZhdElem::SelectedMark))
            continue;
        if (count == number)
            return elem.get();
        ++count;
    }
    return nullptr;
}

void TSearchBar::StepToHit(bool backward)
{
    TZhdData& document = *host_.Document();
    const TSearchBarControls& c = controls_;
    if (backward) {
        // After hit k is shown, hit_number_ is k+1, so the previous hit is 2 back. With 5 hits,
        // after index 2 (k+1 = 3) this gives 1. From 0 or 1 it wraps to 4, the last hit.
        hit_number_ -= 2;
        if (hit_number_ < 0)
            hit_number_ = hit_count_ - 1;
    } else if (hit_number_ == hit_count_) {
        // Past the last hit, stepping forward wraps to hit 0.
        hit_number_ = 0;
    }
    UpdateSearchButtons();
    const TZhdElem* hit = MarkedElement(hit_number_);
    if (!hit) {
        // The marks were cleared meanwhile (Home, say) while the selected
        // count stayed: the hits are searched again.
        new_search_ = true;
        NewSearch();
        // NewSearch resets hit_number_ to 0, so the retry shows the first hit.
        hit = hit_count_ != 0 ? MarkedElement(hit_number_) : nullptr;
        if (!hit)
            return;
    }
    TInfoREG& info = document.GetInfoRegPtr();
    // The point on the hit that the pan origin combo chooses. The view and the print frame are
    // centred from it.
    const TBPoint anchor = hit->GetKeyPoint(c.cbKiten->currentIndex());
    // Works on a copy of the current view, moves its centre, and installs it.
    const auto centre_on = [&info](const TBPoint& point) {
        TZhdZoom view = info.GetView();
        view.SetXY(point.GetX(), point.GetY());
        InstallView(info, view);
    };
    if (c.cbPanView->isChecked())
        centre_on(anchor);
    if (c.cbPanPrt->isChecked()) {
        TZhdHead& head = document.GetHeadPtr();
        TZhdZoomF area = head.GetPrinterArea();
        const TBPoint frame_centre = info.GetPrintFrameCentre(area.GetCode() / 10, anchor, document);
        // The frame is drawn straight onto the front buffer only in frame mode.
        if (host_.State().CommandMode == FrameMode) {
            TPaintBox& paint_box = host_.PaintBox();
            TImageCanvas canvas(paint_box.Front());
            info.DrawPrintFrame(canvas, frame_centre, document);
            paint_box.ShowFront();
        }
        host_.State().SearchHit = true;
        opener_.SetPrintTitleFromText(hit->GetText(0));
        area.SetXY(frame_centre.GetX(), frame_centre.GetY());
        head.SetPrinterArea(area);
        // With both boxes checked, the view ends on the frame centre and not on the hit point set
        // just above.
        if (c.cbPanView->isChecked())
            centre_on(frame_centre);
    }
    // The caption shows this one-based number, for example "3 / 5".
    ++hit_number_;
    host_.SearchToolbar().SetCaption(
        HitCaption(word_, QString::number(hit_number_) + QStringLiteral(" / ") + QString::number(hit_count_)
                              + QtText(u8" 文字")));
    host_.Redraw("SearchNext()");
    const TBPoint pixel = info.WorldToScreen(anchor);
    // The marker is drawn only when the screen position is finite, rounded to the nearest pixel.
    if (std::isfinite(pixel.GetX()) && std::isfinite(pixel.GetY())) {
        const QPoint marker(static_cast<int>(std::lround(pixel.GetX())), static_cast<int>(std::lround(pixel.GetY())));
        host_.DrawOverPicture([this, marker] { pointing_.DrawMarker(marker.x(), marker.y(), true, true); });
    }
    ShowCaption(host_.SearchToolbar().Caption());
}

void TSearchBar::ShowCaption(const QString& caption)
{
    host_.SearchToolbar().SetCaption(caption);
    // When the search toolbar is docked to nothing, only its caption changes. Otherwise the text
    // is also shown, in Shift-JIS, as a tip at 10, 20 over the picture.
    if (host_.SearchToolbar().DockedTo() == nullptr)
        return;
    host_.DrawOverPicture(
        [this, text = Utf8ToSjis(caption.toStdString())] { tip_box_.ShowTip(text, 10, 20, false); });
}

// --- Narrowing ---

int TSearchBar::NarrowCandidates()
{
    const auto start = std::chrono::steady_clock::now();
    // The vector is cleared first, so a missing document or a word with no Shift-JIS form leaves
    // no candidates. The box is told of the change in every case.
    candidates_.clear();
    TZhdData* document = host_.Document();
    const TSearchBarControls& c = controls_;
    const std::optional<std::string> word = Utf8ToSjisExactly(word_.toStdString());
    if (document && word) {
        std::vector<std::string> texts;
        document->CollectTexts(texts, c.cbTargetLayer->currentIndex());
        NarrowTexts(texts, *word, GetSearchOptions(), candidates_);
    }
    candidate_box_->CandidatesChanged();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ShowCaption(QtText(caption_prefix) + QtText(u8"絞込候補：") + QString::number(candidates_.size()) + " ("
                + QString::asprintf("%.8f", seconds) + QtText(u8"秒)"));
    // The caption and this return value give the same count.
    return static_cast<int>(candidates_.size());
}

bool TSearchBar::Narrowing() const
{
    return controls_.cbSearchNarrow->isChecked();
}

void TSearchBar::NarrowAgainIfNarrowing()
{
    if (Narrowing())
        NarrowCandidates();
}

void TSearchBar::EmptyCandidates()
{
    candidates_.clear();
    candidate_box_->CandidatesChanged();
}

void TSearchBar::SetSearchWord(const std::string& sjis_word)
{
    const QString word = SjisText(sjis_word);
    controls_.ebSearchWord->setText(word);
    word_ = word;
}

// --- The candidate box ---

void TSearchBar::CloseCandidateBox()
{
    if (candidate_box_->isVisible())
        candidate_box_->hide();
}

void TSearchBar::CloseCandidateBoxToEdit()
{
    CloseCandidateBox();
    controls_.ebSearchWord->setFocus();
}

// No candidates: the box closes and the edit keeps the focus.
void TSearchBar::ShowCandidateBoxOrRefocus()
{
    if (candidates_.empty()) {
        CloseCandidateBoxToEdit();
        return;
    }
    candidate_box_->ShowAndRefill();
}

TCandidateBoxActions TSearchBar::CandidateBoxActions()
{
    TCandidateBoxActions actions;
    // The closures capture this, so they hold only while the bar exists.
    actions.visible = [this] { return candidate_box_->isVisible(); };
    actions.list_has_focus = [this] { return candidate_box_->ListHasFocus(); };
    actions.close = [this] { CloseCandidateBox(); };
    actions.pick = [this] { candidate_box_->ListView1DblClick(); };
    actions.contains = [this](const QWidget* widget) { return candidate_box_->Contains(widget); };
    actions.activate = [this] { candidate_box_->ActivateList(); };
    return actions;
}

void TSearchBar::DialogKey(int key)
{
    if (key != Qt::Key_Escape || !candidate_box_->isVisible())
        return;
    CloseCandidateBoxToEdit();
}

// --- Typing and keys ---

void TSearchBar::ebSearchWordChange()
{
    // word_ is set first because SearchClear and NarrowCandidates both read it. The selection then
    // returns to the first candidate.
    word_ = controls_.ebSearchWord->text();
    SearchClear();
    NarrowCandidates();
    selected_candidate_ = 0;
    ShowCandidateBoxOrRefocus();
}

void TSearchBar::cbSearchWordChange()
{
    word_ = controls_.cbSearchWord->currentText();
    SearchClear();
}

void TSearchBar::cbSearchWordExit()
{
    QComboBox& box = *controls_.cbSearchWord;
    const QString text = box.currentText();
    // Only non-empty text that no item matches exactly, with case, is added. The blocker keeps the
    // addition from firing the change handlers, which would clear the search.
    if (!text.isEmpty() && box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        const QSignalBlocker quiet(box);
        box.addItem(text);
        // Puts the typed text back in the edit after the item is added.
        box.setEditText(text);
    }
}

bool TSearchBar::ebSearchWordKeyPress(QKeyEvent* event)
{
    // Escape is taken only while the box is open; otherwise it passes on to the edit.
    if (event->key() != Qt::Key_Escape || !candidate_box_->isVisible())
        return false;
    CloseCandidateBoxToEdit();
    return true;
}

bool TSearchBar::ebSearchWordKeyDown(QKeyEvent* event)
{
    const TSearchBarControls& c = controls_;
    const int key = event->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        if (candidate_box_->isVisible()) {
            // Down starts the list at the first candidate and Up at the last.
            selected_candidate_ = key == Qt::Key_Down ? 0 : static_cast<int>(candidates_.size()) - 1;
            candidate_box_->ActivateList();
            return true;
        }
        // With the box closed, an arrow key in the plain edit opens it. In the combo the key falls
        // through, so the combo handles its own list.
        if (QApplication::focusWidget() == c.ebSearchWord) {
            selected_candidate_ = 0;
            ShowCandidateBoxOrRefocus();
            return true;
        }
        return false;
    }
    if (!IsEnter(key))
        return false;
    // Enter does nothing while the search button is disabled, but it is still consumed.
    if (!c.btnSearch->isEnabled())
        return true;
    // Shift+Enter searches backward only once the backward button is enabled; until then it
    // searches forward.
    if ((event->modifiers() & Qt::ShiftModifier) && c.btnSearch2->isEnabled()) {
        c.btnSearch2->setFocus();
        btnSearchClick(true);
    } else {
        c.btnSearch->setFocus();
        btnSearchClick(false);
    }
    return true;
}

// --- State resets ---

void TSearchBar::SearchClear()
{
    const TSearchBarControls& c = controls_;
    const bool has_word = !word_.isEmpty();
    // Search is possible only with a word. A non-empty word marks the next click as a new search.
    c.btnSearch->setEnabled(has_word);
    new_search_ = has_word;
    host_.SearchToolbar().SetCaption(QtText(u8"文字列検索"));
    ApplyHint(c.btnSearch, QtText(u8"検索を行います．"));
    c.btnSearch->setText(QtText(u8"検索"));
    c.btnSearch2->setEnabled(false);
    // While a word remains, the marks stay until the next search replaces them.
    if (has_word)
        return;
    host_.State().SearchHit = false;
    opener_.RestoreDefaultPrintTitle();
    // Without a selection the picture shows no hits and there is nothing to
    // tell: a full redraw at every emptying of the word would only cost
    // time, and a tip would stay over a picture drawn anew (at start-up,
    // when the settings empty the word before the first drawing).
    TZhdData* document = host_.Document();
    // ClearSelection returns the number of marks it removed.
    if (!document || document->ClearSelection() == 0)
        return;
    host_.Redraw("SearchClear()");
    ShowCaption(host_.SearchToolbar().Caption());
}

void TSearchBar::UpdateSearchButtons()
{
    const TSearchBarControls& c = controls_;
    // Before any search only forward searching is offered. After a search the button becomes
    // "next" and backward stepping is enabled.
    if (new_search_) {
        ApplyHint(c.btnSearch, QtText(u8"検索を行います．"));
        c.btnSearch2->setEnabled(false);
        return;
    }
    ApplyHint(c.btnSearch, QtText(u8"次検索を行います．"));
    c.btnSearch->setText(QtText(u8"次索"));
    ApplyHint(c.btnSearch2, QtText(u8"前検索を行います．"));
    c.btnSearch2->setEnabled(true);
}

void TSearchBar::UpdateSearchPanControls()
{
    const TSearchBarControls& c = controls_;
    // The pan origin matters only when the view or the print frame follows the hits.
    c.cbKiten->setEnabled(c.cbPanView->isChecked() || c.cbPanPrt->isChecked());
    const TZhdData* document = host_.Document();
    // The stepping texts are offered only when panning is on and marks exist. The backward button
    // then follows the forward button's enabled state.
    if (c.cbKiten->isEnabled() && document && document->GetElemListPtr().GetSelectedCount() != 0) {
        ApplyHint(c.btnSearch, QtText(u8"次検索を行います．"));
        c.btnSearch->setText(QtText(u8"次索"));
        ApplyHint(c.btnSearch2, QtText(u8"前検索を行います．"));
        c.btnSearch2->setEnabled(c.btnSearch->isEnabled());
    } else {
        ApplyHint(c.btnSearch, QtText(u8"検索を行います．"));
        c.btnSearch2->setEnabled(false);
    }
    FocusSearchWord();
}

void TSearchBar::cbSearchNarrowClick()
{
    ApplySearchNarrowMode();
    SearchClear();
}

void TSearchBar::ApplySearchNarrowMode()
{
    const TSearchBarControls& c = controls_;
    const bool narrowing = Narrowing();
    // Narrowing uses the plain edit and ordinary searching uses the history combo. Both take the
    // same place, 220 wide at the left.
    QWidget* shown = narrowing ? static_cast<QWidget*>(c.ebSearchWord) : c.cbSearchWord;
    QWidget* hidden = narrowing ? static_cast<QWidget*>(c.cbSearchWord) : c.ebSearchWord;
    shown->setGeometry(0, shown->y(), 220, shown->height());
    hidden->hide();
    shown->show();
    // A disabled but visible regular expression item counts as off in IsOn. This keeps it out of
    // narrowing, even when checked.
    c.ppmSCRegular->setEnabled(!narrowing);
    if (narrowing) {
        // The word comes from whichever control is now shown.
        word_ = c.ebSearchWord->text();
        NarrowCandidates();
    } else {
        word_ = c.cbSearchWord->currentText();
    }
    ApplyHint(c.tbtn97SearchConfig, BuildSearchConfigHint());
    FocusSearchWord();
}

void TSearchBar::cbTargetLayerClick()
{
    SearchClear();
    FocusSearchWord();
    // A new target layer changes which texts are candidates, so narrowing runs again.
    NarrowAgainIfNarrowing();
}

void TSearchBar::ppmSCSortText2Click()
{
    const TSearchBarControls& c = controls_;
    ApplyHint(c.tbtn97SearchConfig, BuildSearchConfigHint());
    SearchClear();
    FocusSearchWord();
}

bool TSearchBar::HasWordFocus() const
{
    return HasFocusWithin(controls_.ebSearchWord) || HasFocusWithin(controls_.cbSearchWord);
}

bool TSearchBar::HasNarrowingWordFocus() const
{
    return HasFocusWithin(controls_.ebSearchWord);
}

void TSearchBar::FocusSearchWord()
{
    const TSearchBarControls& c = controls_;
    // No focus is given while the search toolbar is hidden.
    if (!host_.SearchToolbar().Visible())
        return;
    QLineEdit* edit = c.ebSearchWord->isHidden() ? c.cbSearchWord->lineEdit() : c.ebSearchWord;
    QWidget* control = c.ebSearchWord->isHidden() ? static_cast<QWidget*>(c.cbSearchWord) : c.ebSearchWord;
    control->setFocus();
    // As a Right key after the selection made on entry: the caret at its end.
    if (edit) {
        // For "abcdef" fully selected on entry, the caret ends at 6 with nothing selected.
        const int end = edit->hasSelectedText() ? edit->selectionEnd() : static_cast<int>(edit->text().size());
        edit->deselect();
        edit->setCursorPosition(end);
    }
    host_.State().SearchFocusFlag = true;
}

// --- Options ---

void TSearchBar::EnableOptionItems()
{
    const TSearchBarControls& c = controls_;
    const bool regular_expression = IsOn(c.ppmSCRegular);
    for (const TOptionItem& option : option_items) {
        // Under a regular expression the five items are disabled, which makes IsOn ignore them
        // even when checked.
        if (option.bit & items_off_under_regular_expression)
            (c.*option.item)->setEnabled(!regular_expression);
    }
}

QString TSearchBar::BuildSearchConfigHint()
{
    EnableOptionItems();
    const TSearchBarControls& c = controls_;
    QStringList names;
    for (const TOptionItem& option : option_items) {
        if (IsOn(c.*option.item))
            names.push_back(QtText(option.short_name));
    }
    // The names of the items that count as on, joined with "｜", or a single word when none are on.
    return QtText(u8"検索設定を行います．") + QLatin1Char('\n') + QtText(u8"現在の設定： ")
        + (names.isEmpty() ? QtText(u8"なし") : names.join(QtText(u8"｜")));
}

int TSearchBar::GetSearchOptions()
{
    // The enabled states are updated first, so the returned bits follow the regular expression
    // rule.
    EnableOptionItems();
    const TSearchBarControls& c = controls_;
    int options = 0;
    for (const TOptionItem& option : option_items) {
        if (IsOn(c.*option.item))
            options |= option.bit;
    }
    return options;
}

// --- History ---

void TSearchBar::SearchHistorySaveClick()
{
    QComboBox& box = *controls_.cbSearchWord;
    const QString name = ChooseFileToWrite(&host_.Window(), QtText(u8"検索文字列リストの保存"), QString(),
                                           QtText(u8"テキストファイル(*.txt);;全てのファイル(*.*)"));
    if (name.isEmpty())
        return;
    QStringList items;
    // Every item of the history combo is written, in its order.
    for (int i = 0; i < box.count(); ++i)
        items.push_back(box.itemText(i));
    const TFileRefusal refusal = WriteSearchHistoryLines(PathFromText(name), items);
    if (refusal != TFileRefusal::None)
        ShowMessage(&host_.Window(), name + QString::fromStdString(RefusalSentence(u8" に保存できません", refusal)),
                    QMessageBox::Warning);
}

void TSearchBar::SearchHistoryLoadClick()
{
    const QString name = DialogService().OpenFileName(
        &host_.Window(), QtText(u8"検索文字列リストの読込"), QString(),
        QtText(u8"テキストファイル(*.txt);;SIMA座標ファイル(*.sim);;全てのファイル(*.*)"));
    if (name.isEmpty())
        return;
    const std::filesystem::path path = PathFromText(name);
    std::error_code error;
    // A path that is not a regular file is ignored without a message.
    if (!std::filesystem::is_regular_file(path, error))
        return;
    QComboBox& box = *controls_.cbSearchWord;
    TSearchHistoryRead read;
    {
        const QSignalBlocker quiet(box);
        const QString text = box.currentText();
        bool item_selected = box.currentIndex() >= 0;
        if (IsSimaFile(path)) {
            // A SIMA file appends point names only up to the room left in the history. A box
            // already at the limit reads none.
            read = ReadSimaPointNames(path, std::max(0, MaxSearchHistoryItems - box.count()));
            box.addItems(read.items);
        } else {
            read = ReadSearchHistoryLines(path);
            // Any other file replaces the whole history, and its first item becomes the selection.
            box.clear();
            box.addItems(read.items);
            item_selected = false;
        }
        // Adding to an empty box selects its first item by itself: the
        // selection and the text are set here, by the rule.
        if (!item_selected && box.count() > 0) {
            box.setCurrentIndex(0);
            word_ = box.currentText();
        } else {
            // Appending keeps the selection, so the text typed before the load is put back.
            box.setEditText(text);
        }
    }
    // The change handlers were blocked during the load, so the search state is reset here.
    SearchClear();
    // The history holds what fitted: the user should know the rest of the
    // file was left.
    if (read.cut)
        host_.StatusBar().showMessage(QFileInfo(name).fileName() + QtText(u8" は長すぎるため，途中までを読み込みました．"));
}

void TSearchBar::SearchHistoryClearClick()
{
    QComboBox& box = *controls_.cbSearchWord;
    {
        // The handlers are blocked while the list empties, so word_ and the search state are
        // cleared directly below.
        const QSignalBlocker quiet(box);
        box.clear();
        box.setEditText(QString());
    }
    word_.clear();
    SearchClear();
}

// --- Settings ---

std::vector<TSettingsBlock> TSearchBar::SettingsBlocks()
{
    // A single block for the search part: loading fills the bar, and saving reads it back.
    return { { TSettingsPart::Search, [this](const TIniFile& file) { LoadSearchKeys(file); },
               [this](TIniFile& file) { SaveSearchKeys(file); } } };
}

namespace {

TSettingKeys NarrowKey(const TSearchBarControls& c)
{
    TSettingKeys keys;
    keys.Flag("Search", "Narrow", BindChecked(c.cbSearchNarrow));
    return keys;
}

TSettingKeys OtherSearchKeys(const TSearchBarControls& c)
{
    TSettingKeys keys;
    keys.Flag("Search", "PanView", BindChecked(c.cbPanView));
    keys.Flag("Search", "PanPrt", BindChecked(c.cbPanPrt));
    // The stored index is bounded by the combo's own item range.
    keys.Choice("Search", "TargetLayer", 0, c.cbTargetLayer->count() - 1, BindIndex(c.cbTargetLayer));
    keys.Choice("Search", "PanOrigin", 0, c.cbKiten->count() - 1, BindIndex(c.cbKiten));
    keys.Flag("Search", "FullAgreement", BindChecked(c.ppmSCPerfect));
    keys.Flag("Search", "ZHSame", BindChecked(c.ppmSCZH));
    keys.Flag("Search", "OKSame", BindChecked(c.ppmSCOK));
    keys.Flag("Search", "SPACE", BindChecked(c.ppmSCSPACE));
    keys.Flag("Search", "KINWARI", BindChecked(c.ppmSCKINWARI));
    keys.Flag("Search", "SamePosText", BindChecked(c.ppmSCSPST));
    keys.Flag("Search", "Regular", BindChecked(c.ppmSCRegular));
    keys.Flag("Search", "NoSort", BindChecked(c.ppmSCNoSort));
    keys.Flag("Search", "SortText", BindChecked(c.ppmSCSortText));
    keys.Flag("Search", "SortText2", BindChecked(c.ppmSCSortText2));
    return keys;
}

} // namespace

// The narrowing mode comes first: the other keys are read into the bar it
// set up.
void TSearchBar::LoadSearchKeys(const TIniFile& file)
{
    const TSearchBarControls& c = controls_;
    NarrowKey(c).Load(file);
    // Switching modes shows the right control and takes word_ from it before the other keys load.
    ApplySearchNarrowMode();
    UpdateSearchPanControls();
    SearchClear();
    OtherSearchKeys(c).Load(file);
    // Rebuilt after the option flags are loaded, because the hint lists the items that are on.
    ApplyHint(c.tbtn97SearchConfig, BuildSearchConfigHint());
}

void TSearchBar::SaveSearchKeys(TIniFile& file) const
{
    const TSearchBarControls& c = controls_;
    // Saved in the same order as LoadSearchKeys reads them.
    NarrowKey(c).Save(file);
    OtherSearchKeys(c).Save(file);
}
