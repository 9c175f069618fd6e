/*
 * Keeps every copy of a continuous-print entry's document in the shown form: the copy constructor,
 * assignment, GetData and SetData all go through CopyShownDrawing. The file's date is read each
 * time it is asked for, through the native form of the stored Shift-JIS path.
 */
#include "print/ContPrt.h"

#include "platform/FileSystem.h"
#include "platform/Numbers.h"
#include "platform/ShiftJis.h"

void CopyShownDrawing(TZhdData& target, const TZhdData& source)
{
    // A document copied onto itself is left as it is, with no call made.
    if (&target == &source)
        return;
    target.AssignAll(source);
    // Set after AssignAll, so the source's elements are what the target holds last.
    target.GetElemListPtr() = source.GetElemListPtr();
}

TContPrt::TContPrt(const TContPrt& other)
    : checked_(other.checked_)
    , merge_(other.merge_)
    , file_name_(other.file_name_)
    , angle_(other.angle_)
    , count_(other.count_)
{
    // data_ is default-built first, then made a shown copy.
    CopyShownDrawing(data_, other.data_);
}

TContPrt& TContPrt::operator=(const TContPrt& other)
{
    if (this == &other)
        return *this;
    checked_ = other.checked_;
    merge_ = other.merge_;
    file_name_ = other.file_name_;
    CopyShownDrawing(data_, other.data_);
    angle_ = other.angle_;
    count_ = other.count_;
    return *this;
}

std::string TContPrt::LoadFile(const std::string& sjis_path)
{
    // An empty path or a missing file returns an empty text and leaves the name and the document
    // unchanged.
    if (sjis_path.empty() || !FileExists(NativePath(sjis_path)))
        return {};
    file_name_ = sjis_path;
    (void)data_.LoadFromFile(sjis_path);
    return file_name_;
}

std::unique_ptr<TZhdData> TContPrt::GetData() const
{
    auto copy = std::make_unique<TZhdData>();
    CopyShownDrawing(*copy, data_);
    return copy;
}

TZhdData& TContPrt::SetData(const TZhdData& document)
{
    CopyShownDrawing(data_, document);
    return data_;
}

std::optional<TLocalTime> TContPrt::GetFileDate() const
{
    if (file_name_.empty())
        return std::nullopt;
    return FileLocalTime(NativePath(file_name_));
}

std::string TContPrt::GetFileDateText() const
{
    const std::optional<TLocalTime> date = GetFileDate();
    if (!date)
        return {};
    // The year has four digits and every other field has two, zero-padded.
    return StringPrintf("%04d/%02d/%02d %02d:%02d:%02d", date->year, date->month, date->day, date->hour,
                        date->minute, date->second);
}
