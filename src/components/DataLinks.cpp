/*
 * Implements the data-link helpers: a notifier whose listeners live in a shared hub, value
 * matching for Locate, and text conversion for field links. A subscription keeps only a weak
 * pointer to the hub and its id, so either the subscription or the data set may be destroyed
 * first. Text and SetText convert between a field's value and Turkish display forms, such as
 * dd.MM.yyyy dates and Turkish-locale numbers.
 */
#include "components/DataLinks.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include "components/LibDovrik.h"
#include "components/SayiOkuma.h"

TDataNotifier::TDataNotifier() : m_hub(std::make_shared<Hub>()) {}
TDataNotifier::~TDataNotifier() = default;

TDataSubscription TDataNotifier::Subscribe(Listener listener) {
    TDataSubscription s;
    // Ids come from a rising counter, so the map calls listeners in the order they subscribed.
    s.m_id = m_hub->next++;
    m_hub->listeners[s.m_id] = std::move(listener);
    s.m_hub = m_hub;
    return s;
}

void TDataNotifier::Notify(TDataChange change, const QString &field) const {
    // A listener may subscribe or unsubscribe others while being called.
    const std::shared_ptr<Hub> hub = m_hub;
    const std::map<int, Listener> copy = hub->listeners;
    // Looping over a copy stays valid while listeners change the map; the count check skips one
    // removed by an earlier listener, and ones added now are not called this round.
    for (const auto &[id, listener] : copy)
        if (hub->listeners.count(id)) listener(change, field);
}

TDataSubscription &TDataSubscription::operator=(TDataSubscription &&o) noexcept {
    if (this != &o) {
        // Drops this subscription's own listener first; o's hub is then cleared so o's destructor
        // cannot erase the entry it handed over.
        Reset();
        m_hub = std::move(o.m_hub);
        m_id = o.m_id;
        o.m_hub.reset();
    }
    return *this;
}

void TDataSubscription::Reset() {
    // lock fails once the hub is gone, so ending a subscription after its data set is destroyed
    // does nothing.
    if (auto hub = m_hub.lock()) hub->listeners.erase(m_id);
    m_hub.reset();
}

QString ListFilterText(const TListFilter &filter) {
    QStringList parts;
    // E.g. {PerAdi, Ay} gives "(PerAdi = 'Ay*')"; an empty filter gives an empty text.
    for (const TPrefixFilter &f : filter) parts << QStringLiteral("(%1 = '%2*')").arg(f.Field, f.Prefix);
    return parts.join(QStringLiteral(" and "));
}

QString FoldCase(const QString &text) { return LibDovrik::KucukHarfMetin(text); }

bool LocateMatch(const QVariant &value, const QVariant &wanted, TLocateOptions options) {
    if (value.isNull() || wanted.isNull()) return value.isNull() && wanted.isNull();
    // Text comparison: with Partial, a value of 123 matches a wanted 12, because "123" starts with
    // "12".
    if (options.CaseInsensitive || options.Partial || value.typeId() == QMetaType::QString ||
        wanted.typeId() == QMetaType::QString) {
        QString a = value.toString();
        QString b = wanted.toString();
        if (options.CaseInsensitive) {
            a = FoldCase(a);
            b = FoldCase(b);
        }
        return options.Partial ? a.startsWith(b) : a == b;
    }
    // Non-text values compare by equality or by ordering, so an int 5 matches a double 5.0.
    return value == wanted || QVariant::compare(value, wanted) == QPartialOrdering::Equivalent;
}

bool IListDataSet::Locate(const QString &field, const QVariant &value, TLocateOptions options) {
    const int n = RowCount();
    for (int r = 0; r < n; ++r)
        if (LocateMatch(ValueAt(r, field), value, options)) {
            SetCurrentRow(r);
            return true;
        }
    return false;
}

QString IFieldLink::Text() const {
    const QVariant v = Value();
    if (v.isNull() || !v.isValid()) return QString();
    switch (Kind()) {
    case TFieldKind::Date: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case TFieldKind::DateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // 15 significant digits with Turkish separators: 1234.5 shows as "1.234,5".
    case TFieldKind::Float: return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v.toDouble(), 'g', 15);
    case TFieldKind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

bool IFieldLink::SetText(const QString &text) {
    const QString t = text.trimmed();
    // Only non-text fields are cleared by blanks; a text field of spaces keeps the untrimmed text.
    if (t.isEmpty() && Kind() != TFieldKind::Text) return SetValue(QVariant());
    if (text.isEmpty()) return SetValue(QVariant());
    bool ok = true;
    QVariant v;
    switch (Kind()) {
    case TFieldKind::Integer: v = t.toLongLong(&ok); break;
    case TFieldKind::Float: {
        const TOkunanSayi s = YazilanSayi(t);
        if (!s.Gecerli) {
            m_lastError = s.Hata;
            return false;
        }
        v = s.Deger;
        break;
    }
    case TFieldKind::Boolean: {
        const QString f = FoldCase(t);
        ok = f == QLatin1String("true") || f == QLatin1String("false") || f == QLatin1String("1") ||
             f == QLatin1String("0");
        v = f == QLatin1String("true") || f == QLatin1String("1");
        break;
    }
    case TFieldKind::Date:
    case TFieldKind::DateTime: {
        // A DateTime field gets only the date, with no time.
        QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
        ok = d.isValid();
        v = d;
        break;
    }
    default: v = text;
    }
    if (!ok) {
        m_lastError = QStringLiteral("'%1' bu alan için geçerli bir değer değil.").arg(text);
        return false;
    }
    return SetValue(v);
}
