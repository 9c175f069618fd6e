// A message's text is broken into lines that fit its box before the box
// shows it: a file's long name after its slashes, a name longer than a
// line inside it as a last resort, Japanese only at a blank or after its
// punctuation. The box then keeps within the width below which Qt leaves
// the text as it is given, on the test platform's small screen.

#include "platform/ui/DialogService.h"
#include "platform/ui/MessageWrap.h"
#include "platform/ui/QtText.h"
#include "tests/support/WidgetShot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStringList>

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

// A file's name `bytes` bytes long.
QString NameOfBytes(int bytes)
{
    return QString(bytes - 4, u'a') + QStringLiteral(".zhd");
}

// A folder `depth` folders below the home folder.
QString DeepFolder(int depth)
{
    QString folder = QStringLiteral("/home/user/");
    for (int level = 1; level <= depth; ++level)
        folder += QStringLiteral("folder-%1/").arg(level, 2, 10, QChar(u'0'));
    return folder;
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
    const auto width_of = [&metrics](const char8_t* line) { return metrics.horizontalAdvance(QtText(line)); };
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
        { "a sentence that fits", sentence, metrics.horizontalAdvance(sentence), sentence, {} },
        { "a sentence a pixel too wide", sentence, metrics.horizontalAdvance(sentence) - 1,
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
            EXPECT_LE(metrics.horizontalAdvance(line), row.width) << line.toStdString();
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
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
        InsertedBreaks(message.text, label->text());
        box->close();
    }
}
