#pragma once
// What the list windows and the data-aware controls need from a data set.
// The component library sits below the storage, so it sees data sets only
// through these interfaces; the storage implements them (EdbDataSource.h).
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

enum class TDataChange {
    Rows,     // opened, closed, re-read or re-filtered: every row may differ
    Current,  // another row became current
    Field,    // a value of the current row changed (field name given)
    State,    // edit mode entered or left
};

class TDataSubscription;

// Listeners of a data set. A subscription ends with its object, and a
// listener that outlives the data set is simply never called again.
class TDataNotifier {
public:
    using Listener = std::function<void(TDataChange change, const QString &field)>;
    TDataNotifier();
    virtual ~TDataNotifier();
    TDataNotifier(const TDataNotifier &) = delete;
    TDataNotifier &operator=(const TDataNotifier &) = delete;

    [[nodiscard]] TDataSubscription Subscribe(Listener listener);
    void Notify(TDataChange change, const QString &field = QString()) const;
    // Expires when the data set is destroyed.
    std::weak_ptr<void> AliveToken() const { return m_hub; }

private:
    friend class TDataSubscription;
    struct Hub {
        std::map<int, Listener> listeners;
        int next = 0;
    };
    std::shared_ptr<Hub> m_hub;
};

class TDataSubscription {
public:
    TDataSubscription() = default;
    ~TDataSubscription() { Reset(); }
    TDataSubscription(TDataSubscription &&o) noexcept : m_hub(std::move(o.m_hub)), m_id(o.m_id) { o.m_hub.reset(); }
    TDataSubscription &operator=(TDataSubscription &&o) noexcept;
    TDataSubscription(const TDataSubscription &) = delete;
    TDataSubscription &operator=(const TDataSubscription &) = delete;
    void Reset();

private:
    friend class TDataNotifier;
    std::weak_ptr<TDataNotifier::Hub> m_hub;
    int m_id = -1;
};

struct TLocateOptions {
    bool CaseInsensitive = false;  // Turkish letter case
    bool Partial = false;          // the field begins with the value
};

// One begins-with condition of a data list: the field starts with Prefix,
// Turkish and case-insensitive.
struct TPrefixFilter {
    QString Field;
    QString Prefix;
    bool operator==(const TPrefixFilter &) const = default;
};
using TListFilter = QList<TPrefixFilter>;
// The filter as text, "(PerAdi = 'Ay*') and (Soyadi = 'K*')", for display.
QString ListFilterText(const TListFilter &filter);

// Turkish letter case folding (I -> ı, İ -> i) used by every comparison of
// the component library that ignores case.
QString FoldCase(const QString &text);
// Whether `value` matches `wanted` under the locate options.
bool LocateMatch(const QVariant &value, const QVariant &wanted, TLocateOptions options);

// A data set as a list of rows with a current row.
class IListDataSet : public TDataNotifier {
public:
    virtual bool Active() const = 0;
    virtual void Open() = 0;  // errors are thrown as the data set throws them
    virtual void Close() = 0;
    virtual int RowCount() const = 0;
    virtual QVariant ValueAt(int row, const QString &field) const = 0;
    virtual int CurrentRow() const = 0;  // -1 when there is none
    virtual void SetCurrentRow(int row) = 0;
    // Makes the first matching row current; false (and no move) when none.
    virtual bool Locate(const QString &field, const QVariant &value, TLocateOptions options = {});

    // A value that finds the current row again after re-reading or
    // re-filtering; null when there is no current row.
    virtual QVariant Bookmark() const = 0;
    virtual bool GotoBookmark(const QVariant &bookmark) = 0;

    // Filtering in place: the rows shown are those whose fields begin with
    // the prefixes, when filtering is on. Changing it re-reads an open set.
    virtual bool Filtered() const = 0;
    virtual TListFilter Filter() const = 0;
    virtual void SetFilter(const TListFilter &filter, bool filtered) = 0;

    QVariant Value(const QString &field) const { return ValueAt(CurrentRow(), field); }
};

// The kind of value a field holds, as the controls need to know it.
enum class TFieldKind { Text, Integer, Float, Boolean, Date, DateTime, Other };

// One field of a data set's current row, as a control edits it.
class IFieldLink {
public:
    virtual ~IFieldLink() = default;
    virtual QString FieldName() const = 0;
    // The data set is open and has the field.
    virtual bool Active() const = 0;
    virtual TFieldKind Kind() const = 0;
    virtual QVariant Value() const = 0;
    // The field's text as the field shows it (dates dd.mm.yyyy); empty for null.
    virtual QString Text() const;
    // The data set can be modified through this link (not read-only, a row to edit).
    virtual bool CanModify() const = 0;
    virtual bool Editing() const = 0;
    // Puts the data set into edit mode; false when it refuses (the reason,
    // if any, in LastError).
    virtual bool Edit() = 0;
    // Writes the value (entering edit mode when needed); false when the
    // field rejects it.
    virtual bool SetValue(const QVariant &value) = 0;
    // Writes a text as the field converts text; an empty text clears it.
    virtual bool SetText(const QString &text);
    QString LastError() const { return m_lastError; }
    // Field, row and state changes of the data set.
    [[nodiscard]] virtual TDataSubscription Subscribe(TDataNotifier::Listener listener) = 0;

    // A read-only link shows the field but never writes it.
    bool ReadOnly = false;

protected:
    QString m_lastError;
};
