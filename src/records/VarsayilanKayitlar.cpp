#include "records/VarsayilanKayitlar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "components/CsvFiles.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "storage/EdbTables.h"

namespace VarsayilanTurleri {
// A function-local static is built on the first call, so every caller gets a reference to the same
// object for the life of the program.
const TVarsayilanTur &Sendikalar() {
    static const TVarsayilanTur t{QStringLiteral("Sendika"), QStringLiteral("Sendikalar.csv"),
                                  QStringLiteral("Varsayılan Sendika Kayıtları")};
    return t;
}
const TVarsayilanTur &BesBilgileri() {
    static const TVarsayilanTur t{QStringLiteral("BesBil"), QStringLiteral("BesBilgileri.csv"),
                                  QStringLiteral("Varsayılan BES Kurumu Kayıtları")};
    return t;
}
const TVarsayilanTur &NakitKodlari() {
    static const TVarsayilanTur t{TableName(Tbl::DefKod), QStringLiteral("DefKodlar.csv"),
                                  QStringLiteral("Varsayılan Nakit Kodları")};
    return t;
}
}  // namespace VarsayilanTurleri

// The "nothing was changed" line follows the errors only when the table was not replaced; e.g. one
// refused line gives that line's text and then "Hiçbir kayıt değiştirilmedi."
QString TAktarimSonucu::Metin() const {
    QStringList l;
    if (Yapildi) l << QStringLiteral("%1 kayıt aktarıldı.").arg(Satir);
    if (!Atlananlar.isEmpty())
        l << QStringLiteral("Tabloda olmayan ya da aktarılmayan sütunlar atlandı: %1.")
                 .arg(Atlananlar.join(QStringLiteral(", ")));
    if (!Hatalar.isEmpty()) {
        l << Hatalar;
        if (!Yapildi) l << QStringLiteral("Hiçbir kayıt değiştirilmedi.");
    }
    return l.join(QLatin1Char('\n'));
}

QString SutunDegeri(const ColumnDef &col, const QString &metin, QVariant &deger) {
    // The value is cleared first, so an empty text or an error leaves it null.
    deger = QVariant();
    switch (col.Type) {
    case ColType::Integer:
    case ColType::Smallint: {
        const QString t = metin.trimmed();
        if (t.isEmpty()) return QString();  // the database numbers it or takes the default
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        // Limits of signed 16- and 32-bit columns: "40000" is refused for a Smallint column, and
        // text that does not parse as a 64-bit number fails through ok.
        const qint64 sinir = col.Type == ColType::Smallint ? 32767 : 2147483647;
        if (!ok || n > sinir || n < -sinir - 1)
            return QStringLiteral("\"%1\" tam sayı olmalı (\"%2\")").arg(col.Name, t);
        deger = n;
        return QString();
    }
    case ColType::VarChar:
        // Length is counted in QString characters, and the untrimmed text is kept and checked, so
        // spaces count too.
        if (col.Length > 0 && metin.size() > col.Length)
            return QStringLiteral("\"%1\" en çok %2 karakter olabilir (%3 karakter: \"%4\")")
                .arg(col.Name)
                .arg(col.Length)
                .arg(metin.size())
                .arg(metin);
        deger = metin;
        return QString();
    default:
        // Any other column type takes the trimmed text and leaves conversion to the database;
        // blank text stays null.
        if (!metin.trimmed().isEmpty()) deger = metin.trimmed();
        return QString();
    }
}

namespace {
// This column is never read from a file (its header name is skipped) and never written to one.
const QString kAdiSoyadi = QStringLiteral("AdiSoyadi");

// The defaults files' rule: a quote opens a quoted stretch anywhere, a lone
// "\r" ends a line too, an empty line is a record of its own (skipped by the
// import, but counted), and line breaks make a written value quoted.
TDelimitedRules dosyaKurallari() {
    TDelimitedRules k;
    k.Quoting = TDelimitedRules::AnyQuote;
    k.Lines = TDelimitedRules::AnyBreaks;
    k.SkipEmptyLines = false;
    k.QuoteAlso = TDelimitedRules::QuoteLineBreaks;
    return k;
}

}  // namespace

TVarsayilanKayitlar::TVarsayilanKayitlar(TEdbDatabase &root, const QString &prgDataDir, const TVarsayilanTur &tur)
    : m_root(root), m_dir(prgDataDir), m_tur(tur) {}

QString TVarsayilanKayitlar::DosyaYolu() const { return QDir(m_dir).filePath(m_tur.File); }

bool TVarsayilanKayitlar::DosyaVar() const { return QFileInfo(DosyaYolu()).isFile(); }

QStringList TVarsayilanKayitlar::SatiriBol(const QString &satir) {
    // Parsed with the file rules; an empty input yields one empty value, so callers always get at
    // least one field.
    const QList<TDelimitedRecord> k = TDelimitedReader::Records(satir, dosyaKurallari());
    return k.isEmpty() ? QStringList{QString()} : k.first().Values;
}

QString TVarsayilanKayitlar::DegerYaz(const QString &deger) { return DelimitedText::Value(deger, dosyaKurallari()); }

TAktarimSonucu TVarsayilanKayitlar::DosyadanAktar() {
    TAktarimSonucu r;
    QFile f(DosyaYolu());
    // A file that cannot be opened is reported in the result rather than thrown.
    if (!f.open(QIODevice::ReadOnly)) {
        r.Hatalar << QStringLiteral("\"%1\" okunamadı: %2").arg(DosyaYolu(), f.errorString());
        return r;
    }
    return BaytlardanAktar(f.readAll());
}

TAktarimSonucu TVarsayilanKayitlar::BaytlardanAktar(const QByteArray &baytlar) {
    TAktarimSonucu r;
    const LibDovrik::TMetinCozumu c = LibDovrik::MetinCoz(baytlar);
    // A mixed encoding stops before any parsing and names the first bad line.
    if (c.Kod == LibDovrik::TMetinCozumu::Karisik) {
        r.Hatalar << QStringLiteral(
                         "Satır %1: dosyanın karakter kodlaması karışık; dosya UTF-8 ya da Windows-1254 "
                         "olarak kaydedilmeli.")
                         .arg(c.HataliSatir);
        return r;
    }
    return MetindenAktar(c.Metin);
}

TAktarimSonucu TVarsayilanKayitlar::MetindenAktar(const QString &metin) {
    TAktarimSonucu r;
    const QList<TDelimitedRecord> kayitlar = TDelimitedReader::Records(metin, dosyaKurallari());
    // Empty lines count as records here, because the rules do not skip them.
    if (kayitlar.size() < 2) {
        r.Hatalar << QStringLiteral("Dosyada aktarılacak kayıt yok.");
        return r;
    }
    const TableDef def = TableDefinition(m_tur.Table);

    // Column of each position of line 1; -1 for a name that is skipped.
    QList<int> sutunlar;
    QSet<int> gorulen;
    for (const QString &ad : kayitlar.first().Values) {
        const QString a = ad.trimmed();
        // AdiSoyadi and names that are not table columns both map to -1 and are listed in
        // Atlananlar.
        int i = a.compare(kAdiSoyadi, Qt::CaseInsensitive) == 0 ? -1 : def.IndexOf(a);
        // A column named twice stops at once, since its position could not tell which value to
        // store.
        if (i >= 0 && gorulen.contains(i)) {
            r.Hatalar << QStringLiteral("Satır 1: \"%1\" sütunu iki kez yazılmış.").arg(a);
            return r;
        }
        if (i >= 0)
            gorulen.insert(i);
        else
            r.Atlananlar << a;
        sutunlar << i;
    }
    // Without a single mapped column no line could fill anything, so nothing is done.
    if (gorulen.isEmpty()) {
        r.Hatalar << QStringLiteral("Satır 1: adların hiçbiri \"%1\" tablosunun bir sütunu değil.").arg(m_tur.Table);
        return r;
    }

    struct Hazir {
        QStringList Adlar;
        QVariantList Degerler;
    };
    QList<Hazir> hazirlar;
    QHash<QString, int> anahtarlar;  // key text -> line
    const int adSayisi = sutunlar.size();
    for (int k = 1; k < kayitlar.size(); ++k) {
        const TDelimitedRecord &kayit = kayitlar[k];
        if (kayit.Blank) continue;  // blank lines, such as one at the end
        const QString yer = QStringLiteral("Satır %1: ").arg(kayit.Line);
        // A wrong value count refuses that line but parsing goes on, so every bad line is reported
        // in one pass.
        if (kayit.Values.size() != adSayisi) {
            r.Hatalar << yer + QStringLiteral("%1 değer var, ilk satırda %2 sütun adı var.")
                                   .arg(kayit.Values.size())
                                   .arg(adSayisi);
            continue;
        }
        Hazir h;
        QHash<int, QVariant> satirDegerleri;
        QStringList hatalar;
        for (int p = 0; p < adSayisi; ++p) {
            const int i = sutunlar[p];
            if (i < 0) continue;
            const ColumnDef &col = def.Columns[i];
            const QString metinDeger = kayit.Values[p];
            QVariant v;
            const QString hata = SutunDegeri(col, metinDeger, v);
            if (!hata.isEmpty()) {
                hatalar << hata;
                continue;
            }
            // Null values are left out of the insert, so the database numbers or defaults those
            // columns.
            if (v.isNull()) continue;
            satirDegerleri.insert(i, v);
            h.Adlar << col.Name;
            h.Degerler << v;
        }
        if (!hatalar.isEmpty()) {
            r.Hatalar << yer + hatalar.join(QStringLiteral("; ")) + QLatin1Char('.');
            continue;
        }
        // Key given in full (a missing column counts as its default): two lines
        // with one key would stop the store half way.
        QStringList anahtar;
        bool tam = true;
        // Example: key (Kod, Sube) with values 3 and "A" gives the text "3/A". An absent column
        // with a default uses the default text, while an absent identity column or one with no
        // default leaves the key incomplete and unchecked.
        for (const QString &pk : def.PrimaryKey) {
            const int i = def.IndexOf(pk);
            if (satirDegerleri.contains(i)) {
                anahtar << satirDegerleri.value(i).toString();
            } else if (!def.Columns[i].Identity && !def.Columns[i].Default.isEmpty()) {
                anahtar << def.Columns[i].Default;
            } else {
                tam = false;
            }
        }
        if (tam) {
            const QString a = anahtar.join(QLatin1Char('/'));
            if (anahtarlar.contains(a)) {
                r.Hatalar << yer +
                                 QStringLiteral("%1 anahtarı (%2) %3. satırda da var.")
                                     .arg(def.PrimaryKey.join(QStringLiteral(", ")), anahtar.join(QStringLiteral(", ")))
                                     .arg(anahtarlar.value(a));
                continue;
            }
            anahtarlar.insert(a, kayit.Line);
        }
        hazirlar << h;
    }
    // Any refused line means the table is not touched.
    if (!r.Hatalar.isEmpty()) return r;

    try {
        // Delete and inserts run inside one transaction, and Commit is reached only after every
        // insert has succeeded.
        TEdbTransaction tr(m_root);
        m_root.Exec(QStringLiteral("DELETE FROM %1").arg(Q(m_tur.Table)));
        for (const Hazir &h : hazirlar) {
            QStringList adlar, yerler;
            for (const QString &a : h.Adlar) {
                // Column names come from the table definition; the file's values go only through
                // "?" parameters.
                adlar << a;  // from the table definition, never from the file
                yerler << QStringLiteral("?");
            }
            // A line whose values were all empty becomes a row of defaults.
            const QString sql = adlar.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Q(m_tur.Table))
                                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(Q(m_tur.Table), adlar.join(QStringLiteral(", ")),
                                                           yerler.join(QStringLiteral(", ")));
            m_root.Exec(sql, h.Degerler);
        }
        SyncIdentity(m_root, m_tur.Table);
        tr.Commit();
    } catch (const EdbError &e) {
        r.Hatalar << e.Message;
        return r;
    }
    r.Yapildi = true;
    // Counts the inserted rows; blank and skipped lines are not included.
    r.Satir = hazirlar.size();
    return r;
}

QString TVarsayilanKayitlar::DosyaMetni(int *satir) {
    const TableDef def = TableDefinition(m_tur.Table);
    QStringList adlar;
    for (const ColumnDef &c : def.Columns)
        if (c.Name.compare(kAdiSoyadi, Qt::CaseInsensitive) != 0) adlar << c.Name;
    QStringList sirali;
    for (const QString &k : def.PrimaryKey) sirali << k;
    QStringList secim;
    for (const QString &a : adlar) secim << a;
    QSqlQuery q =
        m_root.Exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(secim.join(QStringLiteral(", ")), Q(m_tur.Table), sirali.join(QStringLiteral(", "))));
    QString out = adlar.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    int n = 0;
    while (NextChecked(q, m_tur.Table)) {
        QStringList l;
        // Values go through DegerYaz so that ";", quotes and line breaks survive a later import.
        for (int i = 0; i < adlar.size(); ++i) l << DegerYaz(q.value(i).isNull() ? QString() : q.value(i).toString());
        out += l.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        ++n;
    }
    if (satir) *satir = n;
    return out;
}

int TVarsayilanKayitlar::DosyayaYaz() {
    int n = 0;
    // The text is complete before the file is opened, so a query error throws before anything is
    // written.
    const QString metin = DosyaMetni(&n);
    OzelDosya f(DosyaYolu());
    // Written as UTF-8; failing to open, write or commit throws EdbError with the file's error
    // text.
    if (!f.open(QIODevice::WriteOnly) || f.write(metin.toUtf8()) < 0 || !f.commit())
        throw EdbError(QStringLiteral("\"%1\" yazılamadı: %2").arg(DosyaYolu(), f.errorString()));
    return n;
}
