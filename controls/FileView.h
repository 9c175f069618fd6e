#pragma once

// TFileView: a read-only list of the entries of one folder in four columns
// (name, size, type, date) with the desktop's icons and type names, filtered
// by a wildcard mask and by attributes, sortable by any column with folders
// kept together, and able to select a file given its full path.
//
// Only absolute folders are listed: Directory always ends with "/" once the
// list is filled, and a relative one is cleared. Names beginning with "." are
// hidden, an entry this user may not write is read-only, and a symbolic link
// is a shortcut: it keeps its own size and date, shows the link overlay on
// its icon and the type "ショートカット". Nothing is system- or archive-marked
// here, so ftSystem, ftArchive, ftVolumeID and ftNormal filter nothing.

#include "platform/FileSystem.h"

#include <QFileIconProvider>
#include <QFlags>
#include <QMimeDatabase>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

enum TFileAttr {
    ftReadOnly = 0x01,
    ftHidden = 0x02,
    ftSystem = 0x04,
    ftVolumeID = 0x08,
    ftDirectory = 0x10,
    ftArchive = 0x20,
    ftNormal = 0x80,
};
Q_DECLARE_FLAGS(TFileAttrs, TFileAttr)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileAttrs)

// One row of the list; it owns what was found about its entry.
class TFileViewItem : public QTreeWidgetItem {
public:
    enum TColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

    TFileViewItem(const QString& name, const TFolderEntry& entry);

    const TFolderEntry& Entry() const { return entry_; }

private:
    TFolderEntry entry_;
};

class TFileView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr TFileAttrs default_file_type = TFileAttrs(ftReadOnly | ftDirectory | ftArchive | ftNormal);

    // The four columns "名前", "サイズ", "種類" and "更新日時", nothing listed.
    explicit TFileView(QWidget* parent = nullptr);

    QString Directory() const { return directory_; }
    // Each setter stores the value and refills the list.
    void SetDirectory(const QString& directory);
    // A wildcard pattern ("*", "?"; letter case ignored); empty or "*.*"
    // takes every name.
    QString Mask() const { return mask_; }
    void SetMask(const QString& mask);
    // The attributes an entry may carry to be listed.
    TFileAttrs FileType() const { return file_type_; }
    void SetFileType(TFileAttrs file_type);

    // The full path of the first selected row; empty when there is none or
    // Directory is empty.
    QString FileName() const;
    // Lists the folder of the path (when it names one: a bare name stays in
    // the folder listed) and selects the first row, from the top, whose name
    // begins with the path's name; no such row leaves nothing selected.
    void SetFileName(const QString& path);

    // The owning form calls this once it has set the properties: the list
    // becomes read-only and is filled.
    void Loaded();
    // Refills the list from Directory, Mask and FileType, in the order the
    // file system gives the entries.
    void Update();

    // Orders the rows by column mode / 2 (name, size, type, date texts,
    // compared by the locale, letter case counting): an even mode ascending
    // with folders first, an odd mode descending with folders last. Other
    // modes leave the order. The selection stays.
    void FileListNameSort(int mode);

    // The target of a symbolic link, absolute; empty when the path is no
    // link.
    static QString GetLinkTargetPath(const QString& path);

signals:
    // Declared for the users of the control; the view itself never emits it.
    void changed();

private:
    // Puts "/" after an absolute folder; false, clearing it, for any other.
    bool NormalizeDirectory();
    void AddEntry(const QString& name);
    QIcon EntryIcon(const QString& path, const TFolderEntry& entry);

    QString directory_;
    QString mask_;
    TFileAttrs file_type_ = default_file_type;
    // The mode of the last sort of this filling, -1 for none.
    QFileIconProvider icons_;
    QMimeDatabase types_;
};
