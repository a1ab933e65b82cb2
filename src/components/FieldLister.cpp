/*
 * Keeps a list of (order, value) items that can stay sorted, finds items by halving when sorted
 * and by a linear scan otherwise, and tracks a current index. The comparers are std::function
 * members that start as the static defaults. The sort key m_sortBy is passed to both of them. Text
 * values are compared after Turkish case folding with a Turkish collator. Numbers are compared
 * numerically. Sort, Add, Delete and SetItems change the current index.
 */
#include "components/FieldLister.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "components/DataLinks.h"

namespace {
// Reduces the collator's result to -1, 0 or 1.
int sign(qint64 v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int compareText(const QString &a, const QString &b) {
    // Folding first makes the comparison ignore case the Turkish way
    // ("İSTANBUL" = "istanbul", "IŞIK" = "ışık"); the collator orders the rest.
    static const QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    return sign(collator.compare(FoldCase(a), FoldCase(b)));
}

// The bool from a.Order > b.Order becomes 1 or 0.
int compareOrder(const TFieldItem &a, const TFieldItem &b) { return a.Order < b.Order ? -1 : a.Order > b.Order; }
}  // namespace

TFieldLister::TFieldLister() : SortComparer(DefaultSortCompare), FindComparer(DefaultFindCompare) {}

int TFieldLister::CompareValues(const QVariant &listValue, const QVariant &value) {
    // The list item's type picks the comparison, and the searched value is converted to that type.
    // Types not listed, such as dates, always compare as equal.
    switch (listValue.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar: return compareText(listValue.toString(), value.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    // Bool goes through toLongLong, so false is 0 and true is 1.
    case QMetaType::Bool: {
        const qint64 a = listValue.toLongLong(), b = value.toLongLong();
        return a < b ? -1 : a > b;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double a = listValue.toDouble(), b = value.toDouble();
        return a < b ? -1 : a > b;
    }
    default: return 0;
    }
}

int TFieldLister::DefaultSortCompare(const TFieldItem &item1, const TFieldItem &item2, int sortBy) {
    // Any sortBy other than 0 sorts by value and then by order, so 1 and 2 sort alike.
    if (sortBy == 0) return compareOrder(item1, item2);
    const int r = CompareValues(item1.Value, item2.Value);
    return r != 0 ? r : compareOrder(item1, item2);
}

int TFieldLister::DefaultFindCompare(const TFieldItem &item1, const TFieldItem &item, int findBy) {
    if (findBy == 0) return compareOrder(item1, item);
    const int r = CompareValues(item1.Value, item.Value);
    // By value alone only when no order is searched for: a search with an
    // order finds that exact pair.
    if (r != 0 || (findBy == 1 && item.Order < 0)) return r;
    return compareOrder(item1, item);
}

void TFieldLister::SetSortBy(int sortBy) {
    if (sortBy == m_sortBy) return;
    m_sortBy = sortBy;
    // An unsorted list keeps its order; the new key applies the next time Sort runs.
    if (m_sorted) Sort();
}

void TFieldLister::SetSorted(bool sorted) {
    if (sorted == m_sorted) return;
    // Turning sorting off only clears the flag, and the items keep their order.
    if (sorted)
        Sort();
    else
        m_sorted = false;
}

void TFieldLister::Sort() {
    std::sort(m_items.begin(), m_items.end(),
              [this](const TFieldItem &a, const TFieldItem &b) { return SortComparer(a, b, m_sortBy) < 0; });
    m_sorted = true;
    // Sorting moves items, so the current index no longer points at anything and is reset.
    m_itemIndex = -1;
}

bool TFieldLister::FindNearest(const TFieldItem &item, int &index) {
    // Searching an unsorted list sorts it first, which reorders the items and sets Sorted.
    if (!m_sorted) Sort();
    int low = 0, high = int(m_items.size()) - 1;
    // On a miss, low ends at the insertion point. For values 10, 20, 30 and a search for 25:
    // middle 1 (20 < 25) gives low 2, middle 2 (30 > 25) gives high 1, and index is 2.
    while (high >= low) {
        const int middle = (low + high) / 2;
        const int c = FindComparer(m_items[middle], item, m_sortBy);
        if (c < 0) {
            low = middle + 1;
        } else if (c == 0) {
            // With duplicates, any equal item may be the one found, not necessarily the first.
            index = middle;
            return true;
        } else {
            high = middle - 1;
        }
    }
    index = low;
    return false;
}

int TFieldLister::Find(const TFieldItem &item) {
    if (m_sorted) {
        int index = -1;
        return FindNearest(item, index) ? index : -1;
    }
    // Unsorted lists are scanned in order, and the first match wins.
    for (int i = 0; i < m_items.size(); ++i)
        if (FindComparer(m_items[i], item, m_sortBy) == 0) return i;
    return -1;
}

qint32 TFieldLister::FindOrder(const TFieldItem &item) {
    const int i = Find(item);
    return i < 0 ? -1 : m_items[i].Order;
}

int TFieldLister::Add(const TFieldItem &item) {
    int index = int(m_items.size());
    // A sorted list inserts at the position FindNearest gives, which is before an equal item when
    // one exists. An unsorted list appends.
    if (m_sorted) FindNearest(item, index);
    m_items.insert(index, item);
    m_itemIndex = index;
    return index;
}

void TFieldLister::Insert(int index, const TFieldItem &item) {
    // On a sorted list the index is ignored and the item goes to its sorted place.
    if (m_sorted) {
        Add(item);
        return;
    }
    // The index is clamped, so -3 becomes 0 and 99 becomes Count().
    index = std::clamp(index, 0, int(m_items.size()));
    m_items.insert(index, item);
    m_itemIndex = index;
}

void TFieldLister::Delete(int index) {
    if (index < 0 || index >= m_items.size()) return;
    m_items.removeAt(index);
    // The current item becomes the one that moved into the freed slot, or the last item. Deleting
    // index 2 of 3 leaves index 1, and deleting the only item leaves -1.
    m_itemIndex = index < m_items.size() ? index : int(m_items.size()) - 1;
}

void TFieldLister::Clear() {
    m_items.clear();
    m_itemIndex = -1;
}

void TFieldLister::Exchange(int index1, int index2) {
    // Swapping would break the order of a sorted list, so it does nothing there.
    if (m_sorted || index1 < 0 || index2 < 0 || index1 >= m_items.size() || index2 >= m_items.size()) return;
    m_items.swapItemsAt(index1, index2);
}

void TFieldLister::SetItems(int index, const TFieldItem &item) {
    if (index < 0 || index >= m_items.size()) return;
    if (m_sorted) {
        // Removing and adding again places the new item in sorted order and makes it current.
        Delete(index);
        Add(item);
    } else {
        m_items[index] = item;
    }
}

void TFieldLister::Assign(const TFieldLister &source) {
    // Clear would otherwise empty the source before it is copied.
    if (&source == this) return;
    Clear();
    SortedField = source.SortedField;
    SortComparer = source.SortComparer;
    FindComparer = source.FindComparer;
    m_sortBy = source.m_sortBy;
    m_items = source.m_items;
    m_sorted = source.m_sorted;
    m_itemIndex = source.m_itemIndex;
}

void TFieldLister::Assign(const QStringList &source) {
    const bool wasSorted = m_sorted;
    Clear();
    m_sorted = false;
    // Strings sort by value. Each order is the string's position in the source.
    m_sortBy = 1;
    for (int i = 0; i < source.size(); ++i) m_items << TFieldItem{i, source[i]};
    if (wasSorted) Sort();
}
