#pragma once
// An owning list of (order number, value) pairs that keeps itself sorted on
// insertion when asked to and is searched by halving. Strings compare
// without regard to Turkish letter case.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct TFieldItem {
    qint32 Order = -1;
    QVariant Value;
};

// Sorting by: 0 order, 1 value (then order), 2 value then order.
using TFieldSortComparer = std::function<int(const TFieldItem &item1, const TFieldItem &item2, int sortBy)>;
// Searching: the list's item against the searched one, by 0 order, 1 value
// (value then order when the searched order is 0 or more), 2 value then order.
using TFieldFindComparer = std::function<int(const TFieldItem &item1, const TFieldItem &item, int findBy)>;

class TFieldLister {
public:
    TFieldLister();

    // The list's own comparisons.
    static int CompareValues(const QVariant &listValue, const QVariant &value);
    static int DefaultSortCompare(const TFieldItem &item1, const TFieldItem &item2, int sortBy);
    static int DefaultFindCompare(const TFieldItem &item1, const TFieldItem &item, int findBy);

    int Count() const { return m_items.size(); }
    const TFieldItem &Items(int index) const { return m_items.at(index); }
    // On a sorted list the item moves to its sorted place.
    void SetItems(int index, const TFieldItem &item);

    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index) { m_itemIndex = index >= 0 && index < m_items.size() ? index : -1; }
    int SortBy() const { return m_sortBy; }
    void SetSortBy(int sortBy);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);

    QString SortedField;
    TFieldSortComparer SortComparer;
    TFieldFindComparer FindComparer;
    TFieldItem SearchField;

    int Add(const TFieldItem &item);
    void Insert(int index, const TFieldItem &item);
    void Delete(int index);
    void Clear();
    void Exchange(int index1, int index2);
    int Find(const TFieldItem &item);
    int IndexOf(const TFieldItem &item) { return Find(item); }
    qint32 FindOrder(const TFieldItem &item);
    bool FindNearest(const TFieldItem &item, int &index);
    void Sort();
    void Assign(const TFieldLister &source);
    void Assign(const QStringList &source);

private:
    QList<TFieldItem> m_items;
    int m_itemIndex = -1;
    int m_sortBy = 1;
    bool m_sorted = false;
};
