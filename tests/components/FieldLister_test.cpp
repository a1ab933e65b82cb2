#include "components/FieldLister.h"

#include <gtest/gtest.h>

namespace {
TFieldItem item(qint32 order, const QVariant &value) { return TFieldItem{order, value}; }

// The list as "order:value" texts, in list order.
std::vector<std::string> dump(const TFieldLister &l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i)
        out.push_back(QString("%1:%2").arg(l.Items(i).Order).arg(l.Items(i).Value.toString()).toStdString());
    return out;
}
}  // namespace

TEST(FieldLister, ComparesByTheListItemsValueType) {
    struct Case {
        QVariant listValue, value;
        int expected;
    } cases[] = {
        {"istanbul", "İSTANBUL", 0},
        {"ışık", "IŞIK", 0},
        {"ışık", "ISIK", 1},   // ş after s
        {"ılık", "ilik", -1},  // ı before i
        {"çay", "cam", 1},     // ç after c
        {"abc", 5, 1},         // the other value is taken as text
        {10, "9", 1},          // and here as a number
        {qint64(1) << 40, 3, 1},
        {true, 0, 1},
        {2.5, 2.75, -1},
        {QVariant(), 3, 0},  // any other kind counts as equal
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFieldLister::CompareValues(c.listValue, c.value), c.expected)
            << c.listValue.toString().toStdString() << " ? " << c.value.toString().toStdString();
}

TEST(FieldLister, SortedListKeepsItsOrderAndFindsByHalving) {
    TFieldLister l;
    EXPECT_EQ(l.SortBy(), 1);
    EXPECT_FALSE(l.Sorted());
    EXPECT_EQ(l.ItemIndex(), -1);
    l.Assign(QStringList{"Soyadi", "PerAdi", "KayitNo", "İlçe", "ilce"});
    EXPECT_EQ(dump(l), (std::vector<std::string>{"0:Soyadi", "1:PerAdi", "2:KayitNo", "3:İlçe", "4:ilce"}));
    l.SetSorted(true);
    EXPECT_EQ(dump(l), (std::vector<std::string>{"4:ilce", "3:İlçe", "2:KayitNo", "1:PerAdi", "0:Soyadi"}));
    EXPECT_EQ(l.ItemIndex(), -1);

    struct Case {
        qint32 order;
        QString value;
        int found;  // position or -1
        qint32 foundOrder;
    } cases[] = {
        {-1, "soyadi", 4, 0},                          // any item of that value, whatever the case
        {-1, "SOYADİ", 4, 0}, {-1, "SOYADI", -1, -1},  // Turkish: the capital I is the dotless ı
        {-1, "peradi", 3, 1}, {3, "ilçe", 1, 3},       // with an order: exactly that pair
        {4, "İLCE", 0, 4},    {-1, "ILCE", -1, -1},    // I is the capital of ı
        {7, "ilçe", -1, -1},  {-1, "Yok", -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(l.Find(item(c.order, c.value)), c.found) << c.value.toStdString();
        EXPECT_EQ(l.FindOrder(item(c.order, c.value)), c.foundOrder) << c.value.toStdString();
    }
    int at = -1;
    EXPECT_FALSE(l.FindNearest(item(-1, "Memur"), at));
    EXPECT_EQ(at, 3);  // where it would go
    // Adding goes to the sorted place, Insert ignores the position.
    EXPECT_EQ(l.Add(item(9, "Memur")), 3);
    EXPECT_EQ(l.ItemIndex(), 3);
    l.Insert(0, item(10, "Zeki"));
    EXPECT_EQ(l.ItemIndex(), 6);
    EXPECT_EQ(dump(l).back(), "10:Zeki");
    l.Exchange(0, 6);  // nothing on a sorted list
    EXPECT_EQ(dump(l).front(), "4:ilce");
    // Writing an item moves it to its place.
    l.SetItems(0, item(4, "Zz"));
    EXPECT_EQ(dump(l),
              (std::vector<std::string>{"3:İlçe", "2:KayitNo", "9:Memur", "1:PerAdi", "0:Soyadi", "10:Zeki", "4:Zz"}));
}

TEST(FieldLister, SortByOrderAndByValueThenOrder) {
    TFieldLister l;
    for (const auto &[o, v] : {std::pair{3, 20}, {1, 10}, {2, 10}, {0, 30}}) l.Add(item(o, v));
    EXPECT_EQ(l.ItemIndex(), 3);  // appended
    l.SetSortBy(0);
    EXPECT_FALSE(l.Sorted());
    l.Sort();
    EXPECT_EQ(dump(l), (std::vector<std::string>{"0:30", "1:10", "2:10", "3:20"}));
    EXPECT_EQ(l.Find(item(2, 999)), 2);  // by order alone
    l.SetSortBy(2);                      // a sorted list sorts again
    EXPECT_EQ(dump(l), (std::vector<std::string>{"1:10", "2:10", "3:20", "0:30"}));
    EXPECT_EQ(l.Find(item(2, 10)), 1);
    EXPECT_EQ(l.Find(item(-1, 10)), -1);  // value then order: the order counts
    l.SetSortBy(1);
    const int any = l.Find(item(-1, 10));
    EXPECT_TRUE(any == 0 || any == 1);
    // Numbers as text in a list of numbers.
    EXPECT_EQ(l.Find(item(-1, "20")), 2);
}

TEST(FieldLister, UnsortedListDeleteAndItemIndex) {
    TFieldLister l;
    l.Assign(QStringList{"a", "b", "c", "b"});
    EXPECT_EQ(l.Find(item(-1, "B")), 1);  // the first equal item
    l.Insert(1, item(7, "x"));
    EXPECT_EQ(l.ItemIndex(), 1);
    l.Exchange(0, 1);
    EXPECT_EQ(dump(l), (std::vector<std::string>{"7:x", "0:a", "1:b", "2:c", "3:b"}));
    l.SetItems(4, item(8, "y"));
    EXPECT_EQ(dump(l).back(), "8:y");

    struct Step {
        int deleteAt;
        int itemIndex;
        int count;
    } steps[] = {
        {1, 1, 4},   // the item now at that place
        {3, 2, 3},   // the last one: ItemIndex on the new last item
        {-1, 2, 3},  // out of range: nothing
        {0, 0, 2},  {1, 0, 1}, {0, -1, 0},
    };
    for (const Step &s : steps) {
        l.Delete(s.deleteAt);
        EXPECT_EQ(l.ItemIndex(), s.itemIndex) << "delete " << s.deleteAt;
        EXPECT_EQ(l.Count(), s.count);
    }
    l.Assign(QStringList{"a"});
    l.SetItemIndex(5);
    EXPECT_EQ(l.ItemIndex(), -1);
    l.SetItemIndex(0);
    EXPECT_EQ(l.ItemIndex(), 0);
    l.Clear();
    EXPECT_EQ(l.ItemIndex(), -1);
}

TEST(FieldLister, AssignCopiesSettingsAndItemsWithoutSorting) {
    TFieldLister source;
    source.SortedField = "FieldNames";
    source.SetSortBy(0);
    source.Add(item(5, "e"));
    source.Add(item(1, "a"));
    int calls = 0;
    source.FindComparer = [&calls](const TFieldItem &a, const TFieldItem &b, int by) {
        ++calls;
        return TFieldLister::DefaultFindCompare(a, b, by);
    };
    source.SetSorted(true);
    source.Add(item(3, "c"));
    source.Delete(0);  // 3:c 5:e, ItemIndex 0
    TFieldLister copy;
    copy.Assign(QStringList{"z"});
    copy.SetSorted(true);
    copy.Assign(source);
    EXPECT_EQ(copy.SortedField, "FieldNames");
    EXPECT_EQ(copy.SortBy(), 0);
    EXPECT_TRUE(copy.Sorted());
    EXPECT_EQ(copy.ItemIndex(), 0);
    EXPECT_EQ(dump(copy), (std::vector<std::string>{"3:c", "5:e"}));
    calls = 0;
    EXPECT_EQ(copy.Find(item(5, "")), 1);
    EXPECT_GT(calls, 0);  // the source's comparer came along

    // From strings into a sorted list: by value, sorted again.
    TFieldLister words;
    words.SetSortBy(0);
    words.SetSorted(true);
    words.Assign(QStringList{"Çorum", "Bolu", "ADANA", "Ağrı"});
    EXPECT_EQ(words.SortBy(), 1);
    EXPECT_TRUE(words.Sorted());
    EXPECT_EQ(dump(words), (std::vector<std::string>{"2:ADANA", "3:Ağrı", "1:Bolu", "0:Çorum"}));
    EXPECT_EQ(words.Find(item(-1, "çORUM")), 3);
}
