/*
 * Lists one folder's entries in a read-only tree and keeps them sortable and selectable. Each
 * setter stores its value and calls Update. Update clears the list, settles the folder and walks
 * the folder's entries. AddEntry looks up each entry, drops it by attributes, and builds a
 * TFileViewItem whose size and date texts are fixed when it is made, then adds the icon and type.
 * FileListNameSort takes the rows out, stable-sorts them with CompareRows and puts them back,
 * while FileName and SetFileName map between the selection and a full path.
 */
#include "controls/FileView.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/QtText.h"

#include <QCollator>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int small_icon_size = 16;

// The size column: kilobytes rounded up, grouped, right-aligned in ten
// characters before " KB"; empty for a folder.
QString SizeText(const TFolderEntry& entry)
{
    if (entry.is_folder)
        return {};
    // Kilobytes round up, so a size of 1024 gives 1 KB, 1025 gives 2 KB and 0 gives 0 KB.
    const std::uint64_t kilobytes = entry.size / 1024 + (entry.size % 1024 != 0 ? 1 : 0);
    return FormatLocaleNumber(static_cast<double>(kilobytes), 0, true).rightJustified(10) + " KB";
}

// The date column in local time: year/month/day hour:minute.
QString DateText(const TFolderEntry& entry)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(entry.time);
    const QDate date = local.date();
    const QTime time = local.time();
    // Month, day and minute are padded to two digits and the year to four, but the hour is not:
    // month 3, hour 9 and minute 5 show as 03, 9 and 05.
    return QString::asprintf("%4.4d/%2.2d/%2.2d %d:%2.2d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute());
}

// The link overlay: a small white box with a bent arrow in the lower left
// corner of the icon.
QIcon WithLinkOverlay(const QIcon& icon)
{
    QPixmap pixmap(small_icon_size, small_icon_size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    icon.paint(&painter, pixmap.rect());
    // On a 16-pixel icon the box covers x 0 to 7 and y 8 to 15; the outline is shrunk by one pixel
    // so that it is drawn inside that box.
    const QRect box(0, small_icon_size - 8, 8, 8);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    QPainterPath arrow;
    arrow.moveTo(2, small_icon_size - 2);
    arrow.quadTo(2, small_icon_size - 5, 5, small_icon_size - 5);
    painter.drawPath(arrow);
    painter.drawLine(5, small_icon_size - 5, 3, small_icon_size - 7);
    painter.drawLine(5, small_icon_size - 5, 3, small_icon_size - 3);
    painter.end();
    return QIcon(pixmap);
}

// An entry is kept only when the filter allows each mark it carries: read-only needs ftReadOnly,
// hidden needs ftHidden and a folder needs ftDirectory. A plain file with none of these marks
// passes any filter, even an empty one.
bool PassesFileType(const TFolderEntry& entry, TFileAttrs file_type)
{
    if (entry.flags.read_only && !file_type.testFlag(ftReadOnly))
        return false;
    if (entry.flags.hidden && !file_type.testFlag(ftHidden))
        return false;
    return !entry.is_folder || file_type.testFlag(ftDirectory);
}

// Negative, zero or positive as row1 sorts before, with or after row2 in the
// mode (see FileListNameSort).
int CompareRows(const TFileViewItem& row1, const TFileViewItem& row2, int mode, const QCollator& collator)
{
    // Any mode outside 0 to 7 makes all rows equal, so the stable sort leaves them in their order.
    if (mode < 0 || mode > 7)
        return 0;
    const bool descending = mode % 2 != 0;
    const bool folder1 = row1.Entry().is_folder;
    // Folders are grouped before any text is compared: an ascending mode puts a folder first (-1),
    // while in mode 3, size descending, a folder sorts after a file (1).
    if (folder1 != row2.Entry().is_folder)
        return folder1 == descending ? 1 : -1;
    // The column's shown text is compared, not the entry's number or time; mode 5, for example,
    // compares the type column in descending order.
    const int column = mode / 2;
    const int order = collator.compare(row1.text(column), row2.text(column));
    return descending ? -order : order;
}

} // namespace

TFileViewItem::TFileViewItem(const QString& name, const TFolderEntry& entry)
    : entry_(entry)
{
    setText(NameColumn, name);
    setText(SizeColumn, SizeText(entry));
    setText(DateColumn, DateText(entry));
}

TFileView::TFileView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setIconSize(QSize(small_icon_size, small_icon_size));
    setHeaderLabels({ QtText(u8"名前"), QtText(u8"サイズ"), QtText(u8"種類"), QtText(u8"更新日時") });
    setColumnWidth(TFileViewItem::NameColumn, 96);
    setColumnWidth(TFileViewItem::SizeColumn, 84);
    setColumnWidth(TFileViewItem::DateColumn, 96);
    // The view sorts itself, by FileListNameSort; the headers press like
    // buttons and leave the order to the view's owner.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
}

void TFileView::SetDirectory(const QString& directory)
{
    directory_ = directory;
    Update();
}

void TFileView::SetMask(const QString& mask)
{
    mask_ = mask;
    Update();
}

void TFileView::SetFileType(TFileAttrs file_type)
{
    file_type_ = file_type;
    Update();
}

void TFileView::Loaded()
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    Update();
}

bool TFileView::NormalizeDirectory()
{
    // An empty or relative folder is cleared and the list stays empty, so FileName then returns an
    // empty text.
    if (!directory_.startsWith('/')) {
        directory_.clear();
        return false;
    }
    if (!directory_.endsWith('/'))
        directory_ += '/';
    return true;
}

void TFileView::Update()
{
    update();
    clear();
    if (!NormalizeDirectory())
        return;
    // "*.*" stands for every name, those without a dot too.
    const QString mask = mask_.isEmpty() || mask_ == "*.*" ? QString("*") : mask_;
    QDirIterator entries(directory_, { mask }, QDir::AllEntries | QDir::Hidden | QDir::System);
    // A folder that matches nothing returns here, before any busy cursor is made.
    if (!entries.hasNext())
        return;
    const TBusyCursor busy;
    while (entries.hasNext()) {
        entries.next();
        AddEntry(entries.fileName());
    }
}

void TFileView::AddEntry(const QString& name)
{
    // NormalizeDirectory has already put a "/" on the end of the folder, so appending the bare
    // name gives the full path.
    const QString path = directory_ + name;
    TFolderEntry entry;
    // An entry gone since the folder was read is left out.
    if (!QueryFolderEntry(PathFromText(path), entry) || !PassesFileType(entry, file_type_))
        return;
    auto* item = new TFileViewItem(name, entry);
    item->setIcon(TFileViewItem::NameColumn, EntryIcon(path, entry));
    // Types by name, as reading every file of a large folder would be slow.
    const QString type = entry.is_link
        ? QtText(u8"ショートカット")
        : types_.mimeTypeForFile(QFileInfo(path), QMimeDatabase::MatchExtension).comment();
    item->setText(TFileViewItem::TypeColumn, type);
    addTopLevelItem(item);
}

QIcon TFileView::EntryIcon(const QString& path, const TFolderEntry& entry)
{
    const QIcon icon = icons_.icon(QFileInfo(path));
    return entry.is_link ? WithLinkOverlay(icon) : icon;
}

QString TFileView::FileName() const
{
    if (directory_.isEmpty())
        return {};
    // The first selected row in list order decides the result.
    for (int index = 0; index < topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = topLevelItem(index);
        if (item->isSelected())
            return directory_ + item->text(TFileViewItem::NameColumn);
    }
    return {};
}

void TFileView::SetFileName(const QString& path)
{
    // The folder keeps its "/", so a file right under the root goes to "/".
    const qsizetype slash = path.lastIndexOf('/');
    // For "/usr/a.txt" the last slash is at 4, which gives the folder "/usr/" and the name
    // "a.txt". A bare "a.txt" gives -1, an empty folder and the whole text as the name, so the
    // listed folder stays.
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    if (!folder.isEmpty())
        SetDirectory(folder);
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = topLevelItem(index);
        // The match is case-sensitive. A path ending in "/" leaves an empty name, which matches
        // the first row.
        if (item->text(TFileViewItem::NameColumn).startsWith(name)) {
            setCurrentItem(item);
            scrollToItem(item);
            return;
        }
    }
    clearSelection();
    setCurrentItem(nullptr);
}

void TFileView::FileListNameSort(int mode)
{
    // takeChildren removes the rows and with them their selection, so the selected and current
    // rows are saved first; the items are taken out, not deleted, so these pointers stay usable.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* const current = currentItem();
    QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // Stable, so rows the mode finds equal keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* row1, const QTreeWidgetItem* row2) {
        return CompareRows(*static_cast<const TFileViewItem*>(row1), *static_cast<const TFileViewItem*>(row2),
                           mode, collator)
            < 0;
    });
    addTopLevelItems(rows);
    if (current != nullptr)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : selected)
        row->setSelected(true);
}


QString TFileView::GetLinkTargetPath(const QString& path)
{
    const QFileInfo link(path);
    return link.isSymLink() ? link.symLinkTarget() : QString();
}
