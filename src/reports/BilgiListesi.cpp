/*
 * Fills and serves the general information list. The static field table is the one source of the
 * work table's column names, captions, types and lengths. BilgiKolonSirasi orders the clerk's
 * ticks by it, BilgiTablosuSql and Listele put only its names into SQL, and TBilgiTablosu and
 * BilgiKolonlariKur look captions and types up in it case-insensitively. Listele first reads the
 * union names and the month's tax bases into maps. It then drops, recreates and fills the work
 * table in one transaction. TBilgiTablosu reads whatever columns that table has and writes single
 * cells back, and BilgiKolonlariKur turns the report's Field variables into sized print columns.
 */
#include "reports/BilgiListesi.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include "components/LibDovrik.h"
#include "reports/RaporBicim.h"
#include "storage/EdbModule.h"
#include "storage/SqlDialect.h"

namespace {
// A text field of the given length; `sabit` marks a column that is listed even when it is not
// ticked.
TBilgiAlani V(const char *kolon, const char *baslik, int uzunluk, bool sabit = false) {
    return {QString::fromLatin1(kolon), QString::fromUtf8(baslik), ColType::VarChar, uzunluk, sabit};
}
// A typed field keeps length 0, since only text columns use the length, both for their SQL type
// and for cutting values.
TBilgiAlani T(const char *kolon, const char *baslik, ColType tur) {
    return {QString::fromLatin1(kolon), QString::fromUtf8(baslik), tur, 0, false};
}

// A date as the engines hand it back: SQLite keeps dates as text.
QDate Tarih(const QVariant &v) {
    // A null gives an invalid date, which callers treat as empty.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    // Text is read from its first ten characters as yyyy-MM-dd, so a text with a time after the
    // date still parses; anything else gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Column width in mm by the field's type and length, before fitting.
double DogalGenislik(const QString &kolon, int tur) {
    // Type codes 1 to 4 get fixed widths. Any other code is sized from the field's text length.
    const TBilgiAlani *a = BilgiAlani(kolon);
    switch (tur) {
    case 1: return 14;
    case 2: return 24;
    case 3: return 20;
    case 4: return 10;
    default: break;
    }
    // Unknown columns and typed fields count as length 15. The width is 1.6 mm per character, held
    // between 16 and 48 mm: length 15 gives 24 mm, 26 gives 41.6 mm, and 40 gives 64 mm, which is
    // held at 48.
    const int uzunluk = a && a->uzunluk > 0 ? a->uzunluk : 15;
    return qBound(16.0, 1.6 * uzunluk, 48.0);
}
}  // namespace

const QVector<TBilgiAlani> &BilgiAlanlari() {
    // Built once on the first call. Its order fixes the order of the work table's columns, and the
    // pointers BilgiAlani returns point into it for the program's lifetime.
    static const QVector<TBilgiAlani> alanlar{
        V("PerAdi", "Kişinin Adı", 15, true),
        V("Soyadi", "Soyadı", 15, true),
        V("Unvani", "Görevi", 15),
        V("UcrGosterge", "Aylık / Gösterge", 20),
        V("KimlikNo", "T.C.Kimlik No", 15),
        V("PerSicil", "Per.Sicil No", 15),
        V("SigSicil", "Sig.Sicil No", 15),
        V("BesUyeNo", "BES Hesap No", 26),
        V("BankHesNo", "Bank.Hesap No", 26),
        T("GorBasTarihi", "İşe Başla.Tarihi", ColType::Date),
        T("GorAyrTarihi", "İşten Ayrıl.Tarihi", ColType::Date),
        T("DogumTarihi", "Doğum Tarihi", ColType::Date),
        V("Yas_YAG", "Yaş (Yıl-Ay-Gün)", 15),
        T("GvMatrahi", "Vergi Matrahı", ColType::Float),
        T("VergiIndirimi", "Vergi İndirimi", ColType::Float),
        V("EkTazminat", "Ek Tazminat", 16),
        V("YabDilTazm", "Yab.Dil Tazm.", 16),
        V("SendikaAdi", "Sendika Adı", 25),
        V("SenUyeNo", "Sen.Üye No", 15),
        V("Kurumu", "Gör.Old.Kurum", 40),
        V("Telefon", "Telefon No", 15),
    };
    return alanlar;
}

const TBilgiAlani *BilgiAlani(const QString &kolon) {
    // A linear search with a case-insensitive compare, so a name handed back in any case finds its
    // field; the first match wins.
    for (const TBilgiAlani &a : BilgiAlanlari())
        if (a.kolon.compare(kolon, Qt::CaseInsensitive) == 0) return &a;
    return nullptr;
}

QStringList BilgiKolonSirasi(const QStringList &secilenler) {
    // Walking the field table rather than the ticks puts the result in table order, drops unknown
    // names, and lists each column once even when it is ticked twice. PerAdi and Soyadi come in
    // even when they are not ticked.
    QStringList l;
    for (const TBilgiAlani &a : BilgiAlanlari())
        if (a.sabit || secilenler.contains(a.kolon, Qt::CaseInsensitive)) l << a.kolon;
    return l;
}

QString BilgiTablosuSql(const TSqlDialect &dialect, const QStringList &kolonlar) {
    QStringList satirlar;
    // Names come from the field table only, never from the caller.
    for (const QString &k : BilgiKolonSirasi(kolonlar)) {
        // Never null here, because BilgiKolonSirasi returns only names of the field table.
        const TBilgiAlani *a = BilgiAlani(k);
        // Each column is declared nullable (the fourth argument is false), and the dialect chooses
        // its SQL type from the field's type and length.
        satirlar << a->kolon + QLatin1Char(' ') + dialect.ColumnType({a->kolon, a->tur, a->uzunluk, false, {}});
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(Q(TableName(Tbl::xBilListe)), satirlar.join(",\n  "));
}

TBilgiListesi::TBilgiListesi(TEdbModule &module, QDate islemTarihi, QMap<QString, QStringList> parametreler)
    : m_module(module), m_islemTarihi(islemTarihi), m_parametreler(std::move(parametreler)) {}

// The index is zero-based: a person's stored type code picks that line of the named list, and the
// whole line is returned. A missing list or a code outside the list gives an empty text.
QString TBilgiListesi::SatirParametresi(const QString &liste, int satir) const {
    const QStringList l = m_parametreler.value(liste);
    return satir >= 0 && satir < l.size() ? l[satir] : QString();
}

bool TBilgiListesi::Listele(const TBilgiListesiSecimi &secim) {
    // Both are reset before anything can fail, so a failed call leaves no count. Kolonlar keeps
    // the previous list's columns, because it is set only after the commit.
    Hata.clear();
    SatirSayisi = 0;
    const QStringList kolonlar = BilgiKolonSirasi(secim.kolonlar);
    TEdbDatabase &yil = m_module.DBYearDir;
    try {
        // The union names live in the institution database: read them first.
        QHash<int, QString> sendikalar;
        // The union query runs only when the institution database is connected and the union
        // column is wanted. Otherwise every person's union name is empty.
        if (m_module.DBDataDir.IsConnected() && kolonlar.contains(QStringLiteral("SendikaAdi"))) {
            QSqlQuery q = m_module.DBDataDir.Exec(
                QStringLiteral("SELECT SenKayitNo, SendikaAdi FROM %1").arg(Q(TableName(Tbl::Sendika))));
            while (NextChecked(q, QStringLiteral("Sendika")))
                sendikalar.insert(q.value(0).toInt(), q.value(1).toString());
        }
        // The processing month picks the tax base column: month 3 reads ToplamMatrah3.
        const int ay = m_islemTarihi.month();
        QHash<int, double> matrahlar;
        if (kolonlar.contains(QStringLiteral("GvMatrahi"))) {
            QSqlQuery q = yil.Exec(
                QStringLiteral("SELECT KayitNo, ToplamMatrah%1 FROM %2").arg(ay).arg(Q(TableName(Tbl::Matrah))));
            while (NextChecked(q, QStringLiteral("Matrah")))
                matrahlar.insert(q.value(0).toInt(), q.value(1).toDouble());
        }

        // Dropping, creating and filling the work table come after both lookups and are committed
        // together at the end. An EdbError anywhere returns before Commit is reached.
        TEdbTransaction tr(yil);
        // A missing work table is made anew rather than stopping the list.
        yil.Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Q(TableName(Tbl::xBilListe))));
        yil.Exec(BilgiTablosuSql(yil.Dialect(), kolonlar));

        QString kosul = QStringLiteral("(KayitTipi = 1)");
        QVariantList baglar;
        // With the age limit, only people born after the day kisiYasi years before the processing
        // date are listed; with 45, these are the people under 45 on that day. The date is bound
        // as a parameter, not written into the statement.
        if (secim.yasSiniri) {
            kosul += QStringLiteral(" AND (DogumTarihi > ?)");
            baglar << m_islemTarihi.addMonths(-12 * secim.kisiYasi);
        }
        QSqlQuery kisiler = yil.Exec(
            QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY KayitNo").arg(Q(TableName(Tbl::Person)), kosul), baglar);
        // One placeholder per column. The column list comes from the field table, in the same
        // order in which the values are pushed below.
        QStringList yer;
        for (qsizetype i = 0; i < kolonlar.size(); ++i) yer << QStringLiteral("?");
        const QString ekle = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(Q(TableName(Tbl::xBilListe)), kolonlar.join(", "), yer.join(", "));
        // Every person row is read into memory before the first insert, so the person query has
        // finished before the inserts run on the same database.
        QList<QVariantList> satirlar;
        while (NextChecked(kisiler, QStringLiteral("Person"))) {
            const QSqlRecord r = kisiler.record();
            const auto deger = [&](const char *ad) { return r.value(QString::fromLatin1(ad)); };
            QVariantList satir;
            for (const QString &k : kolonlar) {
                const TBilgiAlani *a = BilgiAlani(k);
                QVariant v;
                // The three type columns show the parameter line that the person's type code
                // selects, not the code itself.
                if (k == u"UcrGosterge")
                    v = SatirParametresi(QStringLiteral("UcrGosTipiSec"), deger("UcrGosTipi").toInt());
                else if (k == u"EkTazminat")
                    v = SatirParametresi(QStringLiteral("EkTazTipiSec"), deger("EkTazTipi").toInt());
                else if (k == u"YabDilTazm")
                    v = SatirParametresi(QStringLiteral("YabDilTipiSec"), deger("YabDilTipi").toInt());
                else if (k == u"Yas_YAG") {
                    // Age is the years, months and days from the birth date to the processing
                    // date, each printed with two digits: 5 years, 3 months and 9 days give
                    // "05-03-09". Without a valid birth date the cell stays empty.
                    const QDate d = Tarih(deger("DogumTarihi"));
                    QString s;
                    if (d.isValid()) {
                        const LibDovrik::TGecenSure g = LibDovrik::GecenSure(m_islemTarihi, d);
                        s = QString::asprintf("%.2d-%.2d-%.2d", g.Yil, g.Ay, g.Gun);
                    }
                    v = s;
                } else if (k == u"GvMatrahi")
                    v = matrahlar.value(deger("KayitNo").toInt(), 0.0);
                else if (k == u"SendikaAdi")
                    v = sendikalar.value(deger("SenKayitNo").toInt());
                else if (a->tur == ColType::Date) {
                    const QDate d = Tarih(r.value(k));
                    v = d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
                } else if (a->tur == ColType::Float)
                    v = r.value(k).toDouble();
                else
                    v = r.value(k).toString();
                // Texts longer than their column are cut: the engines differ in refusing them.
                if (a->tur == ColType::VarChar) v = v.toString().left(a->uzunluk);
                satir << v;
            }
            satirlar << satir;
        }
        // The prepared insert runs once per person, inside the transaction.
        for (const QVariantList &s : satirlar) yil.Exec(ekle, s);
        tr.Commit();
        // The count and the columns are set only once the commit has succeeded.
        SatirSayisi = static_cast<int>(satirlar.size());
        Kolonlar = kolonlar;
    } catch (const EdbError &e) {
        Hata = e.Message;
        return false;
    }
    return true;
}

void BilgiKolonlariKur(TRaporSablonu &sablon, const QVariantMap &degiskenler) {
    // The orientation is taken even when the template keeps its own columns.
    sablon.yatay = degiskenler.value(QStringLiteral("SayfaYonu")).toInt() == 1;
    if (!sablon.kolonlar.isEmpty()) return;
    const int sayi = degiskenler.value(QStringLiteral("FieldCount")).toInt();
    QVector<TRaporKolonu> kolonlar;
    double toplam = 0;
    // Variables are numbered from 1 to FieldCount; a missing FieldCount gives no columns.
    for (int i = 1; i <= sayi; ++i) {
        const QString ad = degiskenler.value(QStringLiteral("Field%1Name").arg(i)).toString();
        const int tur = degiskenler.value(QStringLiteral("Field%1Type").arg(i)).toInt();
        QString baslik = degiskenler.value(QStringLiteral("Field%1Label").arg(i)).toString();
        // A label in single quotes loses them, and its doubled quotes become single ones: 'A''B'
        // gives A'B.
        if (baslik.size() >= 2 && baslik.startsWith(u'\'') && baslik.endsWith(u'\''))
            baslik = baslik.mid(1, baslik.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        // An empty label falls back to the field's caption, or to the raw name for a column
        // outside the field table.
        if (baslik.isEmpty()) {
            const TBilgiAlani *a = BilgiAlani(ad);
            baslik = a ? a->baslik : ad;
        }
        TRaporKolonu k;
        k.baslik = baslik;
        // The column prints the named field through a {{name}} placeholder.
        k.alan = QStringLiteral("{{%1}}").arg(ad);
        k.genislik = DogalGenislik(ad, tur);
        // Codes 1 and 2 print right-aligned with 0 and 2 decimals, code 3 centred as a date, and
        // code 4 centred without a format. Code 0 and any other code keep the defaults and no
        // format.
        switch (tur) {
        case 1:
            k.hiza = THiza::Sag;
            k.bicimMetni = QStringLiteral("sayi:0");
            break;
        case 2:
            k.hiza = THiza::Sag;
            k.bicimMetni = QStringLiteral("sayi:2");
            break;
        case 3:
            k.hiza = THiza::Orta;
            k.bicimMetni = QStringLiteral("tarih");
            break;
        case 4: k.hiza = THiza::Orta; break;
        default: break;
        }
        QString hata;
        // The parse error is discarded. Codes 0 and 4 leave the format text empty.
        BicimCoz(k.bicimMetni, k.bicim, hata);
        toplam += k.genislik;
        kolonlar << k;
    }
    // A4: 210 x 297 mm. Too wide a list is narrowed to the printable width,
    // each column in proportion to its natural width.
    const double sayfa = sablon.yatay ? 297.0 : 210.0;
    // For example, portrait with 10 mm margins leaves 190 mm, and columns whose natural widths sum
    // to 380 mm are each halved. A list narrower than the page keeps its natural widths.
    const double genislik = sayfa - sablon.solKenar - sablon.sagKenar;
    if (toplam > genislik)
        for (TRaporKolonu &k : kolonlar) k.genislik = k.genislik * genislik / toplam;
    sablon.kolonlar = kolonlar;
}

// ---------------------------------------------------------------- work table

TBilgiTablosu::TBilgiTablosu(TEdbDatabase &yil) : m_yil(yil) {}

void TBilgiTablosu::Oku() {
    // Cleared first, so a table that cannot be read leaves no columns and no rows.
    m_satirlar.reset();
    TableDef tanim;
    tanim.Name = TableName(Tbl::xBilListe);
    try {
        // The columns the last list made; the field table gives their types.
        QSqlQuery q = m_yil.Exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Q(tanim.Name)));
        const QSqlRecord r = q.record();
        for (int c = 0; c < r.count(); ++c) {
            // Known columns take the field table's spelling, type and length; any other column is
            // text with length 0.
            const TBilgiAlani *a = BilgiAlani(r.fieldName(c));
            tanim.Columns << (a ? ColumnDef{a->kolon, a->tur, a->uzunluk, false, {}}
                                : ColumnDef{r.fieldName(c), ColType::VarChar, 0, false, {}});
        }
        auto satirlar = std::make_unique<TEdbDataset>(m_yil, std::move(tanim));
        satirlar->SetOnUpdateError(true);
        satirlar->Open();
        // Assigned only after Open succeeds, so an exception leaves the table unread.
        m_satirlar = std::move(satirlar);
    } catch (const EdbError &) {
        // No work table yet: nothing to show until the first list.
    }
}

// With no table read, the count is 0, and every accessor below returns empty.
int TBilgiTablosu::KolonSayisi() const { return m_satirlar ? int(m_satirlar->Definition().Columns.size()) : 0; }

int TBilgiTablosu::SatirSayisi() const { return m_satirlar ? m_satirlar->RecordCount() : 0; }

QString TBilgiTablosu::Kolon(int kolon) const {
    // A column outside 0..KolonSayisi()-1 gives an empty name, which no field matches.
    return kolon >= 0 && kolon < KolonSayisi() ? m_satirlar->Definition().Columns[kolon].Name : QString();
}

QString TBilgiTablosu::Baslik(int kolon) const {
    const TBilgiAlani *a = BilgiAlani(Kolon(kolon));
    return a ? a->baslik : Kolon(kolon);
}

// Columns outside the field table, and numbers out of range, are read-only.
bool TBilgiTablosu::Duzenlenir(int kolon) const { return BilgiAlani(Kolon(kolon)) != nullptr; }

QString TBilgiTablosu::Metin(int satir, int kolon) const {
    // Rows out of range give an empty text.
    if (satir < 0 || satir >= SatirSayisi()) return {};
    const QVariant v = m_satirlar->ValueAt(satir, Kolon(kolon));
    const TBilgiAlani *a = BilgiAlani(Kolon(kolon));
    // Dates go through TarihBicimle and amounts through SayiBicimle with two decimals. A null
    // amount stays empty instead of showing zero.
    if (a && a->tur == ColType::Date) return TarihBicimle(v.toDate());
    if (a && a->tur == ColType::Float && !v.isNull()) return SayiBicimle(v.toDouble(), 2);
    return v.toString();
}

bool TBilgiTablosu::Yaz(int satir, int kolon, const QString &metin, QString &hata) {
    const TBilgiAlani *a = BilgiAlani(Kolon(kolon));
    // A column outside the field table or a row out of range is refused, with `hata` left as it
    // was.
    if (!a || satir < 0 || satir >= SatirSayisi()) return false;
    const QString yazilan = metin.trimmed();
    QVariant v;
    if (a->tur == ColType::Date) {
        // Only the exact dd.MM.yyyy form parses. Anything else, including an empty text, stores a
        // null date.
        const QDate d = QDate::fromString(yazilan, QStringLiteral("dd.MM.yyyy"));
        v = d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    } else if (a->tur == ColType::Float) {
        // "1.234,56" loses its thousands dots and takes a decimal point, so "1234.56" gives
        // 1234.56. Text that is not a number gives 0.
        QString s = yazilan;
        s.remove(u'.');
        s.replace(u',', u'.');
        v = s.toDouble();
    } else {
        // Text is trimmed and cut to the column's length.
        v = yazilan.left(a->uzunluk);
    }
    // The dataset is moved to the row before the value is set and posted.
    m_satirlar->MoveTo(satir);
    try {
        m_satirlar->SetValue(a->kolon, v);
    } catch (const EdbError &e) {
        hata = e.Message;
        return false;
    }
    // When posting fails, LastError is read before Cancel is called, and the cell is reported as
    // not stored.
    if (m_satirlar->Post() == TEdbDataset::Result::Ok) return true;
    hata = m_satirlar->LastError();
    m_satirlar->Cancel();
    return false;
}
