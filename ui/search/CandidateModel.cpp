/*
 * Serves a vector of candidates it does not own to a Qt view as a two-column table of text and
 * count, read only when the view asks for a row. Every row goes through CandidateIndex, which maps
 * a row to a vector index: the row itself until a sort, and the stored order after one.
 * SortByColumn stores a new order built by OrderedBy and moves persistent indexes so that
 * selections stay on their candidates. Refill drops that order and resets the model.
 */
#include "ui/search/CandidateModel.h"

#include "platform/AsciiCase.h"
#include "platform/ui/QtText.h"

#include <algorithm>
#include <numeric>

TCandidateModel::TCandidateModel(const std::vector<TCountString>* candidates, QObject* parent)
    : QAbstractTableModel(parent)
    , candidates_(candidates)
{
}

int TCandidateModel::rowCount(const QModelIndex& parent) const
{
    // A child index or a missing vector gives an empty table, so a view can be attached before any
    // vector exists.
    if (parent.isValid() || candidates_ == nullptr)
        return 0;
    return static_cast<int>(candidates_->size());
}

int TCandidateModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TCandidateModel::data(const QModelIndex& index, int role) const
{
    const int candidate = CandidateIndex(index.row());
    // Rows past the end map to -1 and give an empty value, as do all roles other than display.
    if (role != Qt::DisplayRole || candidate < 0)
        return {};
    const TCountString& entry = (*candidates_)[static_cast<std::size_t>(candidate)];
    if (index.column() == TextColumn)
        return SjisText(entry.GetText());
    // Right-aligned in six characters of the fixed-pitch face.
    return QString::asprintf("%6d", entry.GetCount());
}

QVariant TCandidateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == TextColumn)
        return QtText(u8"候補文字列");
    if (section == CountColumn)
        return QtText(u8"文字列数");
    return {};
}

void TCandidateModel::Refill()
{
    beginResetModel();
    row_candidates_.clear();
    endResetModel();
}

void TCandidateModel::SortByColumn(int column)
{
    // With no rows there is nothing to reorder, and no layout signals are sent.
    if (rowCount() == 0)
        return;
    std::vector<int> order = OrderedBy(column);
    // The selected row follows its candidate to its new place.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Inverts the order. For order {2,0,1}, new_row_of becomes {1,2,0}, so candidate 2 now sits at
    // row 0.
    std::vector<int> new_row_of(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        new_row_of[static_cast<std::size_t>(order[row])] = static_cast<int>(row);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        // This still maps through the old order, because row_candidates_ is replaced only after
        // this loop.
        const int candidate = CandidateIndex(index.row());
        after.append(candidate < 0 ? QModelIndex()
                                   : createIndex(new_row_of[static_cast<std::size_t>(candidate)], index.column()));
    }
    row_candidates_ = std::move(order);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int> TCandidateModel::OrderedBy(int column) const
{
    std::vector<int> order(candidates_->size());
    std::iota(order.begin(), order.end(), 0);
    const std::vector<TCountString>& entries = *candidates_;
    if (column == TextColumn) {
        // Each comparison reads a prepared string instead of calling GetText for both sides.
        std::vector<std::string> texts;
        texts.reserve(entries.size());
        for (const TCountString& entry : entries)
            texts.push_back(entry.GetText());
        std::stable_sort(order.begin(), order.end(), [&texts](int a, int b) {
            return CompareIgnoringAsciiCase(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)])
                < 0;
        });
    } else {
        // Any column other than the text column sorts by count, ascending.
        std::stable_sort(order.begin(), order.end(), [&entries](int a, int b) {
            return entries[static_cast<std::size_t>(a)].GetCount() < entries[static_cast<std::size_t>(b)].GetCount();
        });
    }
    return order;
}

int TCandidateModel::CandidateIndex(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    // If the vector has changed size without a refill, rows show the vector's order. For example,
    // with 5 candidates and a stored order of 3, row 4 shows candidate 4.
    if (!Sorted() || row_candidates_.size() != candidates_->size())
        return row;
    return row_candidates_[static_cast<std::size_t>(row)];
}
