// A message's text is broken into lines that fit its box before the box
// shows it: a file's long name after its slashes, a name longer than a
// line inside it as a last resort, Japanese only at a blank or after its
// punctuation, a character a line on a width narrower than one. The box
// then keeps within the width below which Qt leaves the text as it is
// given, and within its screen's free area, buttons and all, its text in
// a scroll area when it has more lines than the screen has room for: on
// the test platform's screen, and on the screens of every size that
// tests/CMakeLists.txt runs the box's tests on again.

#include "platform/ui/DialogService.h"
#include "platform/ui/MessageWrap.h"
#include "platform/ui/QtText.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetShot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The marks after which a line may end and with which none may start.
const QString closing_marks = QtText(u8"，．、。」』）］｝〕〉》】");

// Where the wrapped text breaks a line the text had whole.
struct TInsertedBreak {
    qsizetype at; // in the text: the break comes before this character
    bool cut;     // inside a word, not after a "/", a closing mark or at a blank
};

// The breaks `wrapped` inserts into `text`, read by walking both: a
// character of the text is either there as it is, or a blank a break took
// the place of. Fails the test when the wrapped text is anything else.
std::vector<TInsertedBreak> InsertedBreaks(const QString& text, const QString& wrapped)
{
    std::vector<TInsertedBreak> breaks;
    qsizetype in_text = 0;
    for (qsizetype in_wrapped = 0; in_wrapped < wrapped.size(); ++in_wrapped) {
        const QChar shown = wrapped[in_wrapped];
        if (in_text < text.size() && shown == text[in_text]) {
            ++in_text;
            continue;
        }
        EXPECT_EQ(shown, u'\n') << "at " << in_wrapped << " of the wrapped text";
        if (shown != u'\n')
            return breaks;
        const bool at_blank = in_text < text.size() && (text[in_text] == u' ' || text[in_text] == u'\u3000');
        const bool after_mark = in_text > 0 && (text[in_text - 1] == u'/' || closing_marks.contains(text[in_text - 1]));
        breaks.push_back({ in_text, !at_blank && !after_mark });
        if (at_blank)
            ++in_text;
    }
    EXPECT_EQ(in_text, text.size()) << "the wrapped text drops the text's end";
    return breaks;
}

// A file's name `bytes` bytes long, of one letter but its extension.
QString NameOfBytes(int bytes, QChar letter = u'a')
{
    return QString(bytes - 4, letter) + QStringLiteral(".zhd");
}

// A folder `depth` folders below the home folder.
QString DeepFolder(int depth)
{
    QString folder = QStringLiteral("/home/user/");
    for (int level = 1; level <= depth; ++level)
        folder += QStringLiteral("folder-%1/").arg(level, 2, 10, QChar(u'0'));
    return folder;
}

// A folder from the root at least `bytes` bytes long.
QString FolderOfBytes(int bytes)
{
    QString folder = QStringLiteral("/home/user/");
    for (int level = 1; folder.size() < bytes; ++level)
        folder += QStringLiteral("folder-%1/").arg(level, 4, 10, QChar(u'0'));
    return folder;
}

// How many characters the text shows, each as many code units as it takes.
qsizetype CharactersOf(const QString& text)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (characters.toNextBoundary() > 0)
        ++count;
    return count;
}

const QString long_name = NameOfBytes(256);
const QString cannot_open = QStringLiteral("/tmp/zuview-test/") + long_name + QtText(u8" を開けません．\nファイル名が長すぎます．");
const QString cannot_save_settings = DeepFolder(24) + QtText(u8".config/zuview/Zuview.ini に書き込めません．\n"
                                                             u8"書き込みが許されていません．\n"
                                                             u8"このファイルは元のままで，今回の設定は保存されていません．");

} // namespace

TEST(MessageWrap, LinesFitAndBreakOnlyWhereTheTextAllows)
{
    const QFontMetrics metrics(QApplication::font());
    const auto width_of = [&metrics](const char8_t* line) { return MessageLineWidth(QtText(line), metrics); };
    const QString sentence = QtText(u8"このファイルは元のままで，今回の設定は保存されていません．");
    // About a message box's room on a screen 800 pixels wide.
    const int box_room = 360;
    const struct {
        const char* what;
        QString text;
        int width;
        QString wrapped;        // empty: what the text's fonts make of it
        QString cut_only_within; // empty: no word cut
    } rows[] = {
        { "a 256-byte name that cannot be opened", cannot_open, box_room, {}, long_name },
        { "the settings file in a deep folder that cannot be written", cannot_save_settings, box_room, {}, {} },
        { "a short message", QtText(u8"設定を保存しました．"), box_room, QtText(u8"設定を保存しました．"), {} },
        { "a line break of the text's own", QtText(u8"/home/user/plan.zhd は既に存在します．\n上書きしますか？"),
          box_room, QtText(u8"/home/user/plan.zhd は既に存在します．\n上書きしますか？"), {} },
        { "the same, too narrow for its first line",
          QtText(u8"/home/user/drawings/plan.zhd は既に存在します．\n上書きしますか？"), width_of(u8"/home/user/drawings/plan.zhd"),
          QtText(u8"/home/user/drawings/plan.zhd\nは既に存在します．\n上書きしますか？"), {} },
        { "a sentence that fits", sentence, MessageLineWidth(sentence, metrics), sentence, {} },
        { "a sentence a pixel too wide", sentence, MessageLineWidth(sentence, metrics) - 1,
          QtText(u8"このファイルは元のままで，\n今回の設定は保存されていません．"), {} },
        { "a name from the root broken after its slashes", QStringLiteral("/home/user/drawings/of/the/year/plan.zhd"),
          width_of(u8"/home/user/drawings/of/the/"), QStringLiteral("/home/user/drawings/of/the/\nyear/plan.zhd"), {} },
        { "a name and its sentence broken at the blank", QtText(u8"/home/user/Zuview.ini に書き込めません．"),
          width_of(u8"/home/user/Zuview.ini に書き込めません．") - 1,
          QtText(u8"/home/user/Zuview.ini\nに書き込めません．"), {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString wrapped = WrapMessageText(row.text, metrics, row.width);
        if (!row.wrapped.isEmpty())
            EXPECT_EQ(wrapped, row.wrapped);
        for (const QString& line : wrapped.split(u'\n')) {
            EXPECT_LE(MessageLineWidth(line, metrics), row.width) << line.toStdString();
            EXPECT_FALSE(!line.isEmpty() && closing_marks.contains(line[0])) << line.toStdString();
        }
        const qsizetype cut_from = row.cut_only_within.isEmpty() ? -1 : row.text.indexOf(row.cut_only_within);
        bool cut = false;
        for (const TInsertedBreak& inserted : InsertedBreaks(row.text, wrapped)) {
            if (!inserted.cut)
                continue;
            cut = true;
            EXPECT_TRUE(cut_from >= 0 && inserted.at > cut_from && inserted.at < cut_from + row.cut_only_within.size())
                << "a word cut before " << inserted.at;
        }
        // A name longer than a line is cut, never left to be clipped.
        EXPECT_EQ(cut, !row.cut_only_within.isEmpty());
    }
}

TEST(MessageWrap, TheBoxKeepsWithinTheWidthQtLeavesItsTextAt)
{
    const struct {
        const char* name;
        QString text;
    } messages[] = {
        { "message-long-name", cannot_open },
        { "message-settings-deep-folder", cannot_save_settings },
    };
    for (const auto& message : messages) {
        SCOPED_TRACE(message.name);
        const std::unique_ptr<QMessageBox> box =
            MakeMessageBox(nullptr, QMessageBox::Warning, QApplication::applicationDisplayName(), message.text,
                           QMessageBox::Ok, QMessageBox::Ok);
        CheckScreenshot(*box, message.name);
        const int screen_width = box->screen()->availableGeometry().width();
        EXPECT_LE(box->width(), screen_width);
        EXPECT_LE(box->width(), std::min(screen_width / 2, 500));
        const auto* label = box->findChild<const QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Qt breaks the text no further.
        EXPECT_FALSE(label->wordWrap());
        for (const QString& line : label->text().split(u'\n'))
            EXPECT_LE(MessageLineWidth(line, label->fontMetrics()), label->contentsRect().width()) << line.toStdString();
        InsertedBreaks(message.text, label->text());
        box->close();
    }
}

// However narrow the width, none at all or less included, the text comes
// back whole, broken into lines of a character at least each, of one
// character where none fits; the text's own empty line stays.
TEST(MessageWrap, EndsWithSaneLinesOnAnyWidth)
{
    const QFontMetrics metrics(QApplication::font());
    const QString texts[] = {
        QStringLiteral("x"),
        cannot_open,
        cannot_save_settings,
        QtText(u8"ファイル名が長すぎます．\n\n上書きしますか？ はい　いいえ"),
    };
    for (const int width : { -50, 0, 1, MessageLineWidth(QStringLiteral("x"), metrics) - 1 }) {
        for (const QString& text : texts) {
            SCOPED_TRACE(testing::Message() << "width " << width << ": " << text.left(40).toStdString());
            const QString wrapped = WrapMessageText(text, metrics, width);
            InsertedBreaks(text, wrapped);
            for (const QString& line : wrapped.split(u'\n')) {
                if (width <= 0)
                    EXPECT_EQ(CharactersOf(line), line.isEmpty() ? 0 : 1) << line.toStdString();
                else
                    EXPECT_TRUE(CharactersOf(line) == 1 || MessageLineWidth(line, metrics) <= width)
                        << line.toStdString();
            }
            EXPECT_EQ(wrapped.count(QStringLiteral("\n\n")), text.count(QStringLiteral("\n\n")));
        }
    }
}

// On whatever screen the test runs, tiny or huge, the box and its frame
// keep within the screen's free area, its buttons inside the box; the
// label shows the wrap's lines as they are, each within its width, and
// all of them: within the box, or in a scroll area that reaches them.
// Where half the screen holds the buttons' row and a few words, the box is
// no wider than Qt leaves a text as it is given, and keeps a Japanese word
// whole. On a screen narrower than the buttons' row (a hundred pixels),
// the row is squeezed to it.
TEST(MessageBox, KeepsWithinItsScreenWithItsButtonsAndItsLines)
{
    constexpr int roomy_screen_width = 640;
    QString emoji_name;
    for (int emoji = 0; emoji < 62; ++emoji)
        emoji_name += QString::fromUtf8("\xF0\x9F\x98\x80");
    QString bulky;
    while (bulky.toUtf8().size() < 4600)
        bulky += QtText(u8"このファイルは元のままで，今回の設定は保存されていません．");
    const struct {
        const char* name;
        QString text;
        QString kept_whole; // on one line
    } messages[] = {
        { "character", QStringLiteral("x"), {} },
        { "short", QtText(u8"設定を保存しました．"), {} },
        // Measured to the nearest pixel, its line, of a letter of a
        // fractional width, made the box a pixel wider than Qt leaves it.
        { "name-of-256-bytes",
          QStringLiteral("/tmp/zuview-test/") + NameOfBytes(256, u'A')
              + QtText(u8" を開けません．\nファイル名が長すぎます．"),
          {} },
        { "emoji-name",
          QStringLiteral("/tmp/zuview-test/") + emoji_name
              + QtText(u8".zhd は名前を Shift-JIS で表せないため開けません．"),
          QtText(u8"名前を") },
        { "settings-home-4446-bytes-deep",
          FolderOfBytes(4446) + QtText(u8".config/zuview/Zuview.ini に書き込めません．\n書き込みが許されていません．\n"
                                       u8"このファイルは元のままで，今回の設定は保存されていません．"),
          {} },
        { "text-of-4600-bytes", bulky, {} },
        { "drawing-4039-bytes-deep", FolderOfBytes(4039) + QtText(u8"plan.zhd は図面ファイルではありません．"), {} },
    };
    for (const auto& message : messages) {
        SCOPED_TRACE(message.name);
        const std::unique_ptr<QMessageBox> box =
            MakeMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("Zuview"), message.text, QMessageBox::Ok,
                           QMessageBox::Ok);
        box->show();
        ASSERT_TRUE(WaitForExposed(*box));
        const QRect area = box->screen()->availableGeometry();
        const std::string shot = std::string("message-box-") + message.name + "-" + std::to_string(area.width()) + "x"
            + std::to_string(area.height()) + ".png";
        box->grab().save(QString::fromStdString(TestArtefactPath(shot).string()));

        EXPECT_TRUE(area.contains(box->frameGeometry()))
            << box->frameGeometry().width() << "x" << box->frameGeometry().height() << " at "
            << box->frameGeometry().x() << "," << box->frameGeometry().y();
        const auto inside_box = [&box](const QWidget& widget) {
            return box->rect().contains(QRect(widget.mapTo(box.get(), QPoint()), widget.size()));
        };
        for (const QAbstractButton* button : box->buttons()) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(inside_box(*button)) << button->text().toStdString();
        }
        const bool roomy = area.width() >= roomy_screen_width;
        if (roomy)
            EXPECT_LE(box->width(), std::min(area.width() / 2, 500));

        const auto* label = box->findChild<const QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        InsertedBreaks(message.text, label->text());
        bool kept_whole = message.kept_whole.isEmpty() || !roomy;
        for (const QString& line : label->text().split(u'\n')) {
            EXPECT_LE(MessageLineWidth(line, label->fontMetrics()), label->contentsRect().width())
                << line.toStdString();
            kept_whole = kept_whole || line.contains(message.kept_whole);
        }
        EXPECT_TRUE(kept_whole) << label->text().toStdString();
        const int text_height = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), text_height);
        const QScrollArea* scroll = nullptr;
        for (const QWidget* above = label->parentWidget(); above != box.get() && scroll == nullptr;
             above = above->parentWidget())
            scroll = qobject_cast<const QScrollArea*>(above);
        if (scroll == nullptr) {
            EXPECT_TRUE(inside_box(*label));
        } else {
            EXPECT_TRUE(inside_box(*scroll));
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
            EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(), label->height());
        }
        box->close();
    }
}
