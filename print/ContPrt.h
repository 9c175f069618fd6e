#pragma once

// TContPrt: one entry of the continuous-print list: a drawing file loaded
// into a document of its own, with the check mark of its row, the merge
// number, and the print angle and count the entry keeps for printing.
//
// A copy of an entry shows the drawing as the entry shows it. The document
// is copied whole (TZhdData::AssignAll: header, block definitions, view
// state, and the pens, point-marker shapes and layer states the file gave
// it) with the same elements: the viewer never changes an element, so
// copies share them. The document's own assignment would leave a copy with
// the default pens, and the copy would show in the wrong colours.
//
// The file name is the model's Shift-JIS path. The file's date is asked of
// the file each time, so a copied entry shows the date the file has now.

#include "core/Angle.h"
#include "document/ZhdData.h"
#include "platform/Clock.h"

#include <memory>
#include <optional>
#include <string>

class TContPrt {
public:
    TContPrt() = default;
    TContPrt(const TContPrt& other);
    TContPrt& operator=(const TContPrt& other);
    ~TContPrt() = default;

    // 1 when the entry's row carries a check mark.
    int GetChecked() const { return checked_; }
    int SetChecked(int checked) { return checked_ = checked; }
    // Shown in the list; nothing changes it yet.
    int GetMerge() const { return merge_; }
    int SetMerge(int merge) { return merge_ = merge; }
    const std::string& GetFileName() const { return file_name_; }

    // When a file is at the path: stores the path, reads the drawing into
    // the entry's document and returns the path. Otherwise returns an empty
    // text and changes nothing.
    std::string LoadFile(const std::string& sjis_path);

    // A copy of the document, made as a copy of the entry makes it.
    std::unique_ptr<TZhdData> GetData() const;
    TZhdData& GetDataPtr() { return data_; }
    const TZhdData& GetDataPtr() const { return data_; }
    // The document becomes a copy of `document`, made as above.
    TZhdData& SetData(const TZhdData& document);

    TAngle GetAngle() const { return angle_; }
    TAngle SetAngle(TAngle angle) { return angle_ = angle; }
    int GetCount() const { return count_; }
    int SetCount(int count) { return count_ = count; }

    TContPrt GetSelf() const { return *this; }
    // The whole entry copied into `into`.
    void Get(TContPrt& into) const { into = *this; }
    // The whole entry copied from `from`.
    TContPrt& Set(const TContPrt& from) { return *this = from; }

    // The file's last modification in local time; nothing when the file
    // cannot be asked (no name, or no file any more).
    std::optional<TLocalTime> GetFileDate() const;
    // "yyyy/mm/dd hh:nn:ss"; empty when the file cannot be asked.
    std::string GetFileDateText() const;

    // The drawing's memo (Shift-JIS).
    std::string GetMemo() const { return data_.GetHeadPtr().GetMemo(); }
    TZhdHead GetHead() const { return data_.GetHead(); }
    TZhdHead& GetHeadPtr() { return data_.GetHeadPtr(); }
    TZhdHead SetHead(TZhdHead head) { return data_.SetHead(std::move(head)); }

private:
    int checked_ = 0;
    int merge_ = 0;
    std::string file_name_;
    TZhdData data_;
    TAngle angle_;
    int count_ = 1;
};

// `target` becomes the drawing of `source` as it shows: everything the
// document holds, the elements shared.
void CopyShownDrawing(TZhdData& target, const TZhdData& source);
