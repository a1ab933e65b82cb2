/*
 * Prepares each printed report's data, template and variables. A TListeler gets its settings
 * copied from the program globals and the parameter set. Each Set_ operation calls Basla to clear
 * the previous report and runs its statement through Sorgula into Veri.table1, sometimes with a
 * second table in Veri.tableX. It then loads its catalogue row's template through SatirSablonu,
 * which reads the catalogue on first use, checks the template's author and version, and sets the
 * program and report variables. Result columns take the catalogue's spelling and type via
 * KolonAdlari. IslemCalistir dispatches by operation name, and SatirHazirla by catalogue row.
 */
#include "reports/Listeler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "params/ParamSet.h"
#include "params/ValFiles.h"
#include "records/AileKayitlari.h"
#include "reports/BilgiListesi.h"
#include "reports/RaporBicim.h"
#include "storage/EdbModule.h"

namespace {
// The Name of the parameter-table row that holds the year's report catalogue.
const QString RaporFile = QStringLiteral("RaporFile");
// The eight person columns that most lists put ahead of their own table's columns.
const QString P8 = QStringLiteral(
    "Per.PerAdi, Per.Soyadi, Per.Unvani, Per.KimlikNo, Per.VergiNo, Per.SayKisiNo, Per.PerSicil, Per.SigSicil");
// The person's title and dates get their own P-names, so they stand apart from the ledger columns
// read by Ucr.*. KolonAdlari gives the P-names the types of the columns they come from.
const QString DefterBasi = QStringLiteral(
    "SELECT Per.PerAdi, Per.Soyadi, Per.Unvani AS PUnvani, Per.KimlikNo, Per.VergiNo, Per.SayKisiNo, Per.PerSicil, "
    "Per.SigSicil, Per.GorBasTarihi AS PGorBasTarihi, Per.GorAyrTarihi AS PGorAyrTarihi, Ucr.*");

// Column names as the catalogue spells them: PostgreSQL hands them back
// folded to lower case, and templates name them in their own spelling.
struct KolonBilgisi {
    QString ad;
    ColType tur = ColType::VarChar;
    bool bilinen = false;
};
const QHash<QString, KolonBilgisi> &KolonAdlari() {
    // Built once, keyed by lower-case name, from every table's definition. A name found in several
    // tables keeps the entry of the last table inserted.
    static const QHash<QString, KolonBilgisi> adlar = [] {
        QHash<QString, KolonBilgisi> h;
        for (int i = 0; i < Tbl::Sayisi; ++i) {
            const TableDef d = TableDefinition(TableName(i));
            for (const ColumnDef &c : d.Columns) h.insert(c.Name.toLower(), {c.Name, c.Type, true});
        }
        // Copies a known column's spelling-and-type entry under an alias name.
        const auto takma = [&](const char *ad, const char *kaynak) {
            KolonBilgisi k = h.value(QString::fromLatin1(kaynak).toLower());
            k.ad = QString::fromLatin1(ad);
            h.insert(k.ad.toLower(), k);
        };
        takma("PUnvani", "Unvani");
        takma("PGorBasTarihi", "GorBasTarihi");
        takma("PGorAyrTarihi", "GorAyrTarihi");
        // The computed amounts of the garnishment and payment/deduction lists are typed as
        // amounts, so Duzelt turns them into doubles.
        h.insert(QStringLiteral("kestutari"), {QStringLiteral("KesTutari"), ColType::Float, true});
        h.insert(QStringLiteral("odekestutari"), {QStringLiteral("OdeKesTutari"), ColType::Float, true});
        // The general information list makes its work table with columns of its own.
        for (const TBilgiAlani &a : BilgiAlanlari())
            if (!h.contains(a.kolon.toLower())) h.insert(a.kolon.toLower(), {a.kolon, a.tur, true});
        return h;
    }();
    return adlar;
}

// Values in the type the catalogue gives the column: SQLite hands dates as
// text and booleans as numbers.
QVariant Duzelt(const QVariant &v, ColType tur) {
    // Null and invalid values both come back as an invalid QVariant.
    if (v.isNull() || !v.isValid()) return {};
    switch (tur) {
    case ColType::Date:
        if (v.typeId() == QMetaType::QDate) return v;
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        // A date stored as text is read from its first ten characters as yyyy-MM-dd; an unreadable
        // one gives an invalid date.
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case ColType::Boolean: return v.toBool();
    case ColType::Float: return v.toDouble();
    case ColType::Integer:
    // Both whole-number types come back as 64-bit integers; types not listed are passed through as
    // read.
    case ColType::Smallint: return v.toLongLong();
    default: return v;
    }
}

// A parameter amount in the Turkish form: "1.234,5" loses its dots and takes a decimal point,
// giving 1234.5. An empty or non-numeric text gives 0.
double ParametreSayisi(QString metin) {
    metin = metin.trimmed();
    metin.remove(u'.');
    metin.replace(u',', u'.');
    return metin.toDouble();
}

// "name (code)", or the name alone when the code is empty.
QString AdKodu(const QString &ad, const QString &kod) {
    return kod.isEmpty() ? ad : ad + QStringLiteral(" (") + kod + QLatin1Char(')');
}
// The part of a "name=value" line before the first '=', trimmed; a line without '=' is its own
// key.
QString Anahtar(const QString &satir) {
    const qsizetype i = satir.indexOf(u'=');
    return (i < 0 ? satir : satir.left(i)).trimmed();
}
QString AyYil(const QDate &t) { return AyAdi(t.month()) + u' ' + QString::number(t.year()); }
// The single row of a definition table as variables "<onek><column>", amounts
// in the Turkish form; empty texts when the table has no row.
void TekSatirDegiskenleri(const TRaporTablosu &tablo, const QString &onek, QVariantMap &degiskenler) {
    // A variable is named prefix plus column, e.g. "TableX_" and a column name. Doubles are
    // formatted as Turkish amounts, and other values keep their type.
    for (int c = 0; c < tablo.Kolonlar().size(); ++c) {
        QVariant deger = tablo.SatirSayisi() > 0 ? tablo.Deger(0, c) : QVariant(QString());
        if (deger.typeId() == QMetaType::Double) deger = SayiBicimle(deger.toDouble());
        degiskenler.insert(onek + tablo.Kolonlar()[c], deger);
    }
}

}  // namespace

TListelerAyarlari ProgramListeAyarlari(const TParamSet *parametreler, const TListeSinirlari &secim, bool allReports) {
    TListelerAyarlari a;
    // A snapshot of the globals: later changes to them do not reach an existing TListeler.
    a.PrgDataDir = Globals::PrgDataDir;
    a.ProgDir = Globals::ProgDir;
    a.DataPath = Globals::DataPath;
    a.YearPath = Globals::YearPath;
    a.DataName = Globals::DataName;
    a.YearName = Globals::YearName;
    a.ProgName = Globals::ProgName;
    a.PrgVersion = Globals::PrgVersion;
    a.PrgVerInt = Globals::PrgVerInt;
    a.AllReports = allReports;
    a.IslemTarihi = Globals::IslemTarihi.date();
    a.Secim = secim;
    // Without a parameter set the lists stay empty, so every parameter lookup below gives an empty
    // text.
    if (parametreler)
        for (const QString &ad : TParamSet::ListeAdlari()) a.Parametreler.insert(ad, parametreler->Liste(ad));
    return a;
}

TListeler::TListeler(TEdbModule &module, TListelerAyarlari ayarlar) : m_module(module), m_ayar(std::move(ayarlar)) {
    // The month defaults to the processing date's.
    HangiAy = static_cast<qint16>(m_ayar.IslemTarihi.month());
    const TListeSinirlari &s = m_ayar.Secim;
    // Only these six choices go into Secim. The sort order stays in m_ayar.Secim, where Sira reads
    // it.
    Set_Values(s.IlkKayitNo, s.SonKayitNo, s.IslemTipi, s.ListeTipi, s.KadroTipi, s.SigortaTipi);
}

void TListeler::Set_Values(qint32 IlkNo, qint32 SonNo, TIslemTipi IsTipi, TListeTipi ListTipi, TKadroTipi KadTipi,
                           TSigortaTipi SigTipi) {
    Secim.IlkKayitNo = IlkNo;
    Secim.SonKayitNo = SonNo;
    Secim.IslemTipi = IsTipi;
    Secim.ListeTipi = ListTipi;
    Secim.KadroTipi = KadTipi;
    Secim.SigortaTipi = SigTipi;
}

// ---------------------------------------------------------------- catalogue

const QStringList &TListeler::YerlesikKatalog() {
    // The built-in catalogue of "title=template" lines. A line's position, counted from 1, is the
    // row number that SatirSablonu and SatirHazirla use.
    static const QStringList l{
        QStringLiteral("Yıllık Ücret Defteri=UcretDefteri.fr3"),
        QStringLiteral("Aylık Bordro Örneği=BordroOrnegi.fr3"),
        QStringLiteral("Aylık Ücret Bordrosu=UcretBordrosu.fr3"),
        QStringLiteral("Net Ödenti Listesi=NetOdenti.fr3"),
        QStringLiteral("Kes. Ödenti Listesi=KesOdenti.fr3"),
        QStringLiteral("Aylık Sigorta Bildirgesi=PrimBelgesi.fr3"),
        QStringLiteral("Eksik Sigorta Bildirgesi=EksikBelgesi.fr3"),
        QStringLiteral("Personel Bildirimi=PerBildirimi.fr3"),
        QStringLiteral("Ödeme Emri Belgesi (Nakit)=NakitFisi.fr3"),
        QStringLiteral("Nakit Kodları (Varsayılan)=NakitKodu.fr3"),
        QStringLiteral("İcra/Nafaka Kes. Listesi=IcraKes.fr3"),
        QStringLiteral("Sendika Aidat Listesi=SenKes.fr3"),
        QStringLiteral("BES Primleri Listesi=BesKes.fr3"),
        QStringLiteral("Vergi İadesi Bordrosu=IadeBordrosu.fr3"),
        QStringLiteral("Özel Ödenek Bordrosu=OzelOdenek.fr3"),
        QStringLiteral("Ücret Bordrosu İcmali=BordroIcmali.fr3"),
        QStringLiteral("Ücret Tahakkuk Çizelgesi(1)=UcretTahakkuk1.fr3"),
        QStringLiteral("Ücret Tahakkuk Çizelgesi(2)=UcretTahakkuk2.fr3"),
        QStringLiteral("Yüksek Sig.Matrahları Listesi=YuksekSigMatrahi.fr3"),
        QStringLiteral("İcra/Nafaka Kes. Bilgileri=IcraBilgileri.fr3"),
        QStringLiteral("Ödemeler/Kesintiler Listesi=KesListesi.fr3"),
    };
    return l;
}

// Plain concatenation, so PrgDataDir must end with a separator for the file to lie inside that
// folder.
QString TListeler::VarsayilanDosyasi() const { return m_ayar.PrgDataDir + QStringLiteral("DefListeler.val"); }

namespace {
QStringList Satirlar(const QString &metin) {
    QString birlesik = metin;
    // CRLF becomes LF, and only the trailing empty lines are dropped: "a\r\nb\r\n" gives ["a",
    // "b"], while an empty line in the middle stays.
    birlesik.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList satirlar = birlesik.split(u'\n');
    // The trailing line break of a file is no catalogue line.
    while (!satirlar.isEmpty() && satirlar.last().isEmpty()) satirlar.removeLast();
    return satirlar;
}
}  // namespace

// An existing file is read and decoded. Otherwise the built-in catalogue is written to it,
// creating the folder first, through OzelDosya so that a failed write leaves no half file.
bool TListeler::VarsayilanYukle() {
    QFile f(VarsayilanDosyasi());
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            Hata = QStringLiteral("%1 okunamadı: %2").arg(f.fileName(), f.errorString());
            return false;
        }
        Katalog = Satirlar(TValueFiles::DecodeFileBytes(f.readAll()));
    } else {
        Katalog = YerlesikKatalog();
        QDir().mkpath(m_ayar.PrgDataDir);
        OzelDosya s(VarsayilanDosyasi());
        // A failure of open, write or commit is reported with the file's error text.
        if (!s.open(QIODevice::WriteOnly) || s.write(Katalog.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") < 0 ||
            !s.commit()) {
            Hata = QStringLiteral("%1 yazılamadı: %2").arg(s.fileName(), s.errorString());
            return false;
        }
    }
    // The number of default rows, from the file or 21 from the built-in list, against which a
    // stored catalogue is judged.
    VarsayilanSayisi = static_cast<int>(Katalog.size());
    return true;
}

namespace {
// The year's "RaporFile" row of the parameter table: its number (invalid
// when there is none) and the catalogue text it holds.
struct KatalogSatiri {
    QVariant kayitNo;
    QByteArray metin;
};
// The rows are scanned in KayitNo order, and the first whose Name matches RaporFile by SameText
// wins. Without such a row the number stays invalid.
KatalogSatiri KatalogSatiriOku(TEdbDatabase &db) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo, Name, Info FROM ") + Q(TableName(Tbl::Param)) +
                          QStringLiteral(" ORDER BY KayitNo"));
    while (NextChecked(q, QStringLiteral("Parametreler")))
        if (TValueFiles::SameText(q.value(1).toString(), RaporFile)) return {q.value(0), q.value(2).toByteArray()};
    return {};
}

// A catalogue stored by an older program: another number of rows, or the
// accounting slip it no longer has.
bool EskiKatalog(const QStringList &katalog, int varsayilanSayisi) {
    // A stored catalogue whose row count differs from the defaults, or that has the slip entry,
    // counts as outdated.
    if (katalog.size() != varsayilanSayisi) return true;
    for (const QString &satir : katalog)
        if (Anahtar(satir) == QStringLiteral("Muhasebe İşlem Fişi")) return true;
    return false;
}
}  // namespace

bool TListeler::KatalogYukle() {
    // The defaults are read first, also to set VarsayilanSayisi. The database calls below can
    // throw EdbError, which SatirSablonu catches.
    if (!VarsayilanYukle()) return false;
    const KatalogSatiri kayitli = KatalogSatiriOku(m_module.DBYearDir);
    // A year without a stored catalogue gets the defaults stored.
    if (!kayitli.kayitNo.isValid()) {
        KatalogKaydet();
        return true;
    }
    Katalog = Satirlar(TValueFiles::DecodeFileBytes(kayitli.metin));
    // An outdated stored catalogue is replaced by the defaults, which are read again because
    // Katalog now holds the stored text.
    if (EskiKatalog(Katalog, VarsayilanSayisi)) {
        if (!VarsayilanYukle()) return false;
        KatalogKaydet();
    }
    return true;
}

void TListeler::KatalogKaydet() {
    TEdbDatabase &db = m_module.DBYearDir;
    const QString tablo = Q(TableName(Tbl::Param));
    // The row is looked up again, so a second save updates rather than adds. Lines are joined with
    // CRLF and, unlike the default file, carry no trailing line break.
    const QVariant kayitNo = KatalogSatiriOku(db).kayitNo;
    const QByteArray metin = Katalog.join(QStringLiteral("\r\n")).toUtf8();
    if (kayitNo.isValid())
        db.Exec(QStringLiteral("UPDATE ") + tablo + QStringLiteral(" SET Name = ?, Info = ? WHERE KayitNo = ?"),
                {RaporFile, metin, kayitNo});
    else
        db.Exec(QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (Name, Info) VALUES (?, ?)"),
                {RaporFile, metin});
}

// Rows count from 1; a row outside the catalogue gives an empty name.
QString TListeler::KatalogAdi(int satir) const { return Anahtar(Katalog.value(satir - 1)); }

QString TListeler::KatalogDosya(int satir) const {
    const QString l = Katalog.value(satir - 1);
    const qsizetype i = l.indexOf(u'=');
    // The text after the first '=', trimmed; a line without '=' gives no file.
    return i < 0 ? QString() : l.mid(i + 1).trimmed();
}

// ---------------------------------------------------------------- queries

QString TListeler::Sor() const { return TableName(Tbl::ListeSor, Secim.ListeTipi == ListeTipiDeneme); }
// The second argument is true for a trial list and picks the trial ledger; Sor does the same for
// the selection table.
QString TListeler::Ucr() const { return TableName(Tbl::Defter, Secim.ListeTipi == ListeTipiDeneme); }

QString TListeler::Sira() const {
    // 1: surname, name; 2: staff type first; 3: name, surname; anything else: record number.
    switch (m_ayar.Secim.IndexNo) {
    case 1: return QStringLiteral("Soyadi, PerAdi");
    case 2: return QStringLiteral("KadroTipi, Soyadi, PerAdi");
    case 3: return QStringLiteral("PerAdi, Soyadi");
    default: return QStringLiteral("KayitNo");
    }
}

QStringList TListeler::SecilenlerleBirlestir(const QString &tablo, const QString &takma) const {
    // These four lines link the selection table to the person table and to the given table by
    // KayitNo, keeping only the selected people. Callers append AND conditions after the WHERE
    // line.
    return {QStringLiteral("FROM %1 AS Sor").arg(Q(Sor())),
            QStringLiteral("JOIN %1 AS Per ON Sor.KayitNo = Per.KayitNo").arg(Q(TableName(Tbl::Person))),
            QStringLiteral("JOIN %1 AS %2 ON Sor.KayitNo = %2.KayitNo").arg(Q(tablo), takma),
            QStringLiteral("WHERE Sor.Selected = TRUE")};
}

// The month's rows of the caller's kind of operation in the ledger.
QStringList TListeler::UcretSorgusu(const QString &ilkSatir, const QStringList &ekKosullar,
                                    const QString &siralama) const {
    // The lines are joined by newlines in Sorgula. The month and type are written in as numbers,
    // never as caller text.
    QStringList sorgu{ilkSatir};
    sorgu << SecilenlerleBirlestir(Ucr(), QStringLiteral("Ucr"));
    sorgu << QStringLiteral("AND Ucr.IslemAyi = %1").arg(m_ayar.IslemTarihi.month());
    sorgu << QStringLiteral("AND Ucr.IslemTipi = %1").arg(static_cast<int>(Secim.IslemTipi));
    sorgu << ekKosullar;
    sorgu << QStringLiteral("ORDER BY ") + siralama;
    return sorgu;
}

namespace {
// Ambiguous sort columns of a join are read from the first table that has
// them; the engines differ in whether they allow a bare name, so the order
// is given with the alias where the person table holds the column.
QString Nitelikli(const QString &sira) {
    // "Soyadi, PerAdi" gives "Per.Soyadi, Per.PerAdi", and KayitNo alone goes to the selection
    // table as "Sor.KayitNo".
    QStringList nitelikli;
    for (const QString &kolon : sira.split(u',')) {
        const QString ad = kolon.trimmed();
        if (ad == u"KayitNo")
            nitelikli << QStringLiteral("Sor.KayitNo");
        else
            nitelikli << QStringLiteral("Per.") + ad;
    }
    return nitelikli.join(QStringLiteral(", "));
}
}  // namespace

namespace {
// The columns a statement hands to a report: the catalogue's spelling and
// type of each (an unknown column keeps the engine's name and its value as
// read), and where it stands in the result.
struct SonucKolonlari {
    QStringList adlar;
    std::vector<ColType> turler;  // Blob: an unknown column, taken as read
    std::vector<int> kaynaklar;
};
SonucKolonlari SonucKolonlariniBul(const QSqlRecord &kayit) {
    SonucKolonlari kolonlar;
    const auto &bilinen = KolonAdlari();
    for (int i = 0; i < kayit.count(); ++i) {
        // Names are looked up in lower case, so "kestutari" returns as KesTutari with the amount
        // type.
        const KolonBilgisi k = bilinen.value(kayit.fieldName(i).toLower());
        const QString ad = k.bilinen ? k.ad : kayit.fieldName(i);
        // A name given twice ("Per.Unvani, Ucr.*", "AS KesTutari, Kes.*")
        // means its first column: the one the statement names on purpose.
        if (kolonlar.adlar.contains(ad, Qt::CaseInsensitive)) continue;
        kolonlar.adlar << ad;
        kolonlar.turler.push_back(k.bilinen ? k.tur : ColType::Blob);
        kolonlar.kaynaklar.push_back(i);
    }
    return kolonlar;
}
}  // namespace

bool TListeler::Sorgula(TEdbDatabase &db, const QStringList &satirlar, TRaporTablosu &hedef) {
    // Kept even when the statement fails, so the last attempted statement can be shown with the
    // error.
    SonSorgu = satirlar.join(u'\n');
    try {
        QSqlQuery q = db.Exec(SonSorgu);
        const SonucKolonlari kolonlar = SonucKolonlariniBul(q.record());
        // The target is replaced once the statement has run. An error while reading rows returns
        // false with the rows read so far.
        hedef = TRaporTablosu(kolonlar.adlar);
        while (NextChecked(q, QStringLiteral("Rapor verisi"))) {
            std::vector<QVariant> satir;
            satir.reserve(kolonlar.kaynaklar.size());
            for (size_t c = 0; c < kolonlar.kaynaklar.size(); ++c) {
                const QVariant deger = q.value(kolonlar.kaynaklar[c]);
                // Known columns are converted to their catalogue type, and unknown ones are kept
                // exactly as read.
                satir.push_back(kolonlar.turler[c] == ColType::Blob ? deger : Duzelt(deger, kolonlar.turler[c]));
            }
            hedef.SatirEkle(std::move(satir));
        }
    } catch (const EdbError &e) {
        Hata = e.Message;
        return false;
    }
    return true;
}

bool TListeler::TabloOku(TEdbDatabase &db, const QString &tablo, TRaporTablosu &hedef) {
    // The plain table read is not recorded as the last statement: the report's main statement
    // stays in SonSorgu.
    const QString sorgu = SonSorgu;
    const bool tamam = Sorgula(db, {QStringLiteral("SELECT * FROM ") + Q(tablo)}, hedef);
    SonSorgu = sorgu;
    return tamam;
}

// The detail link of "TableX" to "Table1": each row of Table1 gets the
// columns of the TableX row with the same key value, named "TableX_<col>".
void TListeler::DetayBagla(const QString &alan) {
    // When either table lacks the key column, Table1 is left unchanged.
    const int anahtar1 = Veri.table1.KolonNo(alan);
    const int anahtarX = Veri.tableX.KolonNo(alan);
    if (anahtar1 < 0 || anahtarX < 0) return;
    QHash<QString, qsizetype> satirlar;
    // Keys are compared as text. When several TableX rows share a key, the last one is linked.
    for (qsizetype i = 0; i < Veri.tableX.SatirSayisi(); ++i)
        satirlar.insert(Veri.tableX.Deger(i, anahtarX).toString(), i);
    QStringList kolonlar = Veri.table1.Kolonlar();
    for (const QString &k : Veri.tableX.Kolonlar()) kolonlar << QStringLiteral("TableX_") + k;
    TRaporTablosu yeni(kolonlar);
    for (qsizetype i = 0; i < Veri.table1.SatirSayisi(); ++i) {
        std::vector<QVariant> satir = Veri.table1.Satir(i);
        // A Table1 row whose key has no TableX row gets nulls in every TableX_ column.
        const qsizetype detay = satirlar.value(Veri.table1.Deger(i, anahtar1).toString(), -1);
        for (int c = 0; c < Veri.tableX.Kolonlar().size(); ++c)
            satir.push_back(detay < 0 ? QVariant() : Veri.tableX.Deger(detay, c));
        yeni.SatirEkle(std::move(satir));
    }
    Veri.table1 = yeni;
}

void TListeler::Basla() {
    // Clears what one report leaves behind. Secim, ReportNo and the catalogue are kept.
    Veri = TRaporVerisi{};
    Sablon = TRaporSablonu{};
    Hata.clear();
    Reddedildi = false;
    SablonYolu.clear();
    RaporAdi.clear();
}

// ---------------------------------------------------------------- variables

QString TListeler::ParametreDegeri(const QString &liste, int satir) const {
    // Rows count from 1 and return the value after the first '=': row 1 "Kurum Adı=X" gives "X". A
    // row out of range, or without '=', gives an empty text.
    const QStringList satirlar = m_ayar.Parametreler.value(liste);
    if (satir < 1 || satir > satirlar.size()) return {};
    const QString &metin = satirlar[satir - 1];
    const qsizetype esittir = metin.indexOf(u'=');
    return esittir < 0 ? QString() : metin.mid(esittir + 1);
}

QString TListeler::ParametreAdiyla(const QString &liste, const QString &ad) const {
    // The first line whose key matches by SameText wins. A matching line without '=' returns
    // whole, since indexOf gives -1 and mid starts at 0.
    for (const QString &s : m_ayar.Parametreler.value(liste))
        if (TValueFiles::SameText(Anahtar(s), ad)) return s.mid(s.indexOf(u'=') + 1);
    return {};
}

void TListeler::HesapDonemi(const QDate &islemTarihi, TIslemTipi islemTipi, TKadroTipi kadroTipi, QDate &ilk,
                            QDate &son) {
    // On days 1 to 20 the period runs from the day after the same day of the previous month: a
    // processing date on the 10th gives the 11th of last month to the 10th of this month. From the
    // 21st on, it is the calendar month.
    if (islemTarihi.day() <= 20)
        ilk = islemTarihi.addMonths(-1).addDays(1);
    else
        ilk = QDate(islemTarihi.year(), islemTarihi.month(), 1);
    // Monthly contract staff have the start moved one month on and one day back before the end is
    // worked out.
    if (islemTipi == IslemTipiAylik && kadroTipi == KadroTipiSozPerson) ilk = ilk.addMonths(1).addDays(-1);
    son = ilk.addMonths(1).addDays(-1);
}

QString TListeler::UstBaslikMetni(TIslemTipi islemTipi, const QString &ozelOdenekAdi) {
    switch (islemTipi) {
    case IslemTipiIade: return QStringLiteral("VERGİ İADESİ BORDROSU");
    case IslemTipiGunluk: return QStringLiteral("GÜNLÜK ÜCRET BORDROSU");
    case IslemTipiAylik: return QStringLiteral("AYLIK ÜCRET BORDROSU");
    case IslemTipiFark: return QStringLiteral("ÜCRET FARKI BORDROSU");
    case IslemTipiUcret: return QStringLiteral("DERS ÜCRETİ BORDROSU");
    // The special-allowance heading is the parameter's name in capitals followed by " BORDROSU"; a
    // type not handled falls through to the generic heading.
    case IslemTipiOdenek: return LibDovrik::BuyukHarfMetin(ozelOdenekAdi.trimmed()) + QStringLiteral(" BORDROSU");
    case IslemTipiEkOdeme: return QStringLiteral("EK ÖDEMELER BORDROSU");
    }
    return QStringLiteral("ÜCRET BORDROSU");
}

// Reads the template of a catalogue row and sets the program's and the
// report's variables.
bool TListeler::SablonYukle(const QString &yol, const QString &ad) {
    // The catalogue names the templates of the old engine; ours sit beside
    // them under the same name with our extension.
    QString dosya = yol;
    // Other extensions are kept as given.
    if (dosya.endsWith(QStringLiteral(".fr3"), Qt::CaseInsensitive)) dosya = dosya.chopped(4) + QStringLiteral(".vkr");
    SablonYolu = dosya;
    Sablon = TRaporSablonu{};
    const QFileInfo fi(dosya);
    const bool var = fi.isFile();
    // A missing template is not an error: the report goes on with an empty template, and the
    // variables are still set.
    if (var && !SablonOku(dosya, Sablon, Hata)) return false;
    // The catalogue's title names the report, or the file's base name when the title is empty.
    RaporAdi = !ad.isEmpty() ? ad : fi.completeBaseName();
    if (var && !SablonUyumlu()) return false;
    ProgramDegiskenleri(dosya);
    RaporDegiskenleri();
    return true;
}

// A template written by another program or a later version is refused
// unless every report is allowed; one taken is stamped as ours.
bool TListeler::SablonUyumlu() {
    // A label that is not a number counts as 0, which skips the check, as does an empty author.
    const int etiket = Sablon.etiket.trimmed().toInt();
    // Refused only when not every report is allowed, both an author and a numeric version are
    // present, and either the author differs or the version is later than the program's.
    if (!m_ayar.AllReports && !Sablon.yazar.isEmpty() && etiket != 0 &&
        (Sablon.yazar != m_ayar.ProgName || etiket > m_ayar.PrgVerInt)) {
        Reddedildi = true;
        Hata = QStringLiteral("Uygun olmayan rapor dosyası");
        return false;
    }
    Sablon.yazar = m_ayar.ProgName;
    Sablon.etiket = QString::number(m_ayar.PrgVerInt);
    return true;
}

void TListeler::ProgramDegiskenleri(const QString &sablonDosyasi) {
    auto &degiskenler = Veri.degiskenler;
    const QDate islemTarihi = m_ayar.IslemTarihi;
    // Keys beginning with a blank sort ahead of the letters in QVariantMap, so this empty entry
    // heads the program variables.
    degiskenler.insert(QStringLiteral(" Program değişkenleri"), QString());
    degiskenler.insert(QStringLiteral("IslemTarihi"), islemTarihi);
    degiskenler.insert(QStringLiteral("IslemYili"), islemTarihi.year());
    degiskenler.insert(QStringLiteral("IslemAyi"), islemTarihi.month());
    degiskenler.insert(QStringLiteral("IslemGunu"), islemTarihi.day());
    degiskenler.insert(QStringLiteral("ProgDir"), m_ayar.ProgDir);
    degiskenler.insert(QStringLiteral("DataDir"), m_ayar.DataPath);
    degiskenler.insert(QStringLiteral("YearDir"), m_ayar.YearPath);
    degiskenler.insert(QStringLiteral("DataName"), m_ayar.DataName);
    degiskenler.insert(QStringLiteral("YearName"), m_ayar.YearName);
    degiskenler.insert(QStringLiteral("PrgDataDir"), m_ayar.PrgDataDir);
    degiskenler.insert(QStringLiteral("ProgVerNo"), m_ayar.PrgVersion);
    degiskenler.insert(QStringLiteral("ReportFile"), sablonDosyasi);
    // The parameter set's number is 0 for these reports.
    degiskenler.insert(QStringLiteral("ParamNo"), 0);
}

// The account period, the headings, the institution and its officials.
void TListeler::RaporDegiskenleri() {
    auto &degiskenler = Veri.degiskenler;
    const QDate islemTarihi = m_ayar.IslemTarihi;
    QDate ilk, son;
    HesapDonemi(islemTarihi, Secim.IslemTipi, Secim.KadroTipi, ilk, son);
    UstBaslik = UstBaslikMetni(Secim.IslemTipi, ParametreDegeri(QStringLiteral("OzelPuanlarSec"), 3));
    const QString kurumAdi = ParametreAdiyla(QStringLiteral("IsimlerSec"), QStringLiteral("Kurum Adı"));
    const QString kurumKodu = ParametreAdiyla(QStringLiteral("IsimlerSec"), QStringLiteral("Kurum Kodu"));
    const QString saymAdi = ParametreAdiyla(QStringLiteral("IsimlerSec"), QStringLiteral("Saymanlık Adı"));
    const QString saymKodu = ParametreAdiyla(QStringLiteral("IsimlerSec"), QStringLiteral("Saym. Kodu"));
    const auto isim = [&](int satir) { return ParametreDegeri(QStringLiteral("IsimlerSec"), satir); };
    const QDate ilkAy(ilk.year(), ilk.month(), 1);
    degiskenler.insert(QStringLiteral(" Rapor değişkenleri"), QString());
    degiskenler.insert(QStringLiteral("UstBaslik"), UstBaslik);
    // AltBaslik is taken as it stands on the object.
    degiskenler.insert(QStringLiteral("AltBaslik"), AltBaslik);
    degiskenler.insert(
        QStringLiteral("AylikKatsayisi"),
        ParametreSayisi(ParametreDegeri(QStringLiteral("KatsayilarSec"), Secim.IslemTipi == IslemTipiFark ? 2 : 1)));
    // Qt counts Monday 1 to Sunday 7, and % 7 + 1 turns that into Sunday 1, Monday 2 ... Saturday
    // 7.
    degiskenler.insert(QStringLiteral("AyinIlkGunu"), ilkAy.dayOfWeek() % 7 + 1);
    degiskenler.insert(QStringLiteral("AyinGunSayisi"), ilkAy.daysInMonth());
    degiskenler.insert(QStringLiteral("HesapYili"), ilk.year());
    degiskenler.insert(QStringLiteral("HesapAyi"), ilk.month());
    degiskenler.insert(QStringLiteral("IlkTarih"), ilk);
    degiskenler.insert(QStringLiteral("SonTarih"), son);
    degiskenler.insert(QStringLiteral("IlkAyinAdi"), AyAdi(ilk.month()));
    degiskenler.insert(QStringLiteral("SonAyinAdi"), AyAdi(son.month()));
    degiskenler.insert(QStringLiteral("AitOlduguAy"), AyYil(ilk));
    degiskenler.insert(QStringLiteral("SimdiAyYil"), AyYil(islemTarihi));
    degiskenler.insert(QStringLiteral("GecenAyYil"), AyYil(islemTarihi.addMonths(-1)));
    degiskenler.insert(QStringLiteral("KurumunAdi"), kurumAdi);
    degiskenler.insert(QStringLiteral("KurumunKodu"), kurumKodu);
    degiskenler.insert(QStringLiteral("KurumunAdiKodu"), AdKodu(kurumAdi, kurumKodu));
    degiskenler.insert(QStringLiteral("SaymanlikAdi"), saymAdi);
    degiskenler.insert(QStringLiteral("SaymanlikHitabi"), LibDovrik::YonelmeHali(saymAdi));
    degiskenler.insert(QStringLiteral("SaymanlikKodu"), saymKodu);
    degiskenler.insert(QStringLiteral("SaymanlikAdiKodu"), AdKodu(saymAdi, saymKodu));
    // The officials come from fixed lines of IsimlerSec: 3 to 9, then 13 and 14.
    degiskenler.insert(QStringLiteral("KurumAmiri"), isim(3));
    degiskenler.insert(QStringLiteral("AmirUnvani"), isim(4));
    degiskenler.insert(QStringLiteral("TahMemuru"), isim(5));
    degiskenler.insert(QStringLiteral("TahUnvani"), isim(6));
    degiskenler.insert(QStringLiteral("Mutemet"), isim(7));
    degiskenler.insert(QStringLiteral("MutUnvani"), isim(8));
    degiskenler.insert(QStringLiteral("BankaSubesi"), isim(9));
    degiskenler.insert(QStringLiteral("MuhYetkilisi"), isim(13));
    degiskenler.insert(QStringLiteral("YetkiliUnvani"), isim(14));
    degiskenler.insert(QStringLiteral("VersionNo"), m_ayar.PrgVersion);
    degiskenler.insert(QStringLiteral("ProgSahibi"), QStringLiteral("Velkora Bordro Programı"));
    degiskenler.insert(QStringLiteral("ProgYazari"), QStringLiteral("Velkora geliştiricileri"));
}

bool TListeler::SatirSablonu(int satir) {
    // The catalogue is read once, when the first report needs it.
    if (Katalog.isEmpty()) {
        try {
            if (!KatalogYukle()) return false;
        } catch (const EdbError &e) {
            Hata = e.Message;
            return false;
        }
    }
    // A row past the catalogue's end gives an empty title and file, so only the data folder itself
    // is tried as a template.
    return SablonYukle(m_ayar.PrgDataDir + KatalogDosya(satir), KatalogAdi(satir));
}

// ---------------------------------------------------------------- operations

bool TListeler::Set_UcretDefteri() {
    Basla();
    // The whole year's ledger of every person, ignoring the selection and the sort choice.
    const QStringList sorgu{
        DefterBasi, QStringLiteral("FROM %1 AS Per").arg(Q(TableName(Tbl::Person))),
        QStringLiteral("JOIN %1 AS Ucr ON Per.KayitNo = Ucr.KayitNo").arg(Q(TableName(Tbl::Defter))),
        QStringLiteral("ORDER BY Ucr.KayitNo, Ucr.HesapAyi, Ucr.IslemTipi")};
    // The template is loaded only after the data has been read; && stops at the first failure.
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(1);
}

bool TListeler::Set_BordroOrnegi() {
    Basla();
    QStringList sorgu{DefterBasi};
    // Every operation type of the month is listed, because unlike UcretSorgusu this has no
    // IslemTipi condition.
    sorgu << SecilenlerleBirlestir(Ucr(), QStringLiteral("Ucr"));
    sorgu << QStringLiteral("AND Ucr.IslemAyi = %1").arg(m_ayar.IslemTarihi.month());
    sorgu << QStringLiteral("ORDER BY %1, Ucr.HesapAyi, Ucr.IslemTipi").arg(Nitelikli(Sira()));
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(2);
}

bool TListeler::Set_UcretBordrosu() {
    Basla();
    // Special allowance payrolls use catalogue row 15 and the rest row 3; ReportNo keeps the
    // choice after the call.
    ReportNo = Secim.IslemTipi == IslemTipiOdenek ? 15 : 3;
    const QStringList sorgu = UcretSorgusu(QStringLiteral("SELECT %1, Ucr.*").arg(P8), {},
                                           Nitelikli(Sira()) + QStringLiteral(", Ucr.HesapAyi, Ucr.IslemTipi"));
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(ReportNo);
}

bool TListeler::Set_NetOdenti() {
    Basla();
    // A single table with no alias, so the sort columns are written bare.
    const QStringList sorgu{QStringLiteral("SELECT * FROM %1 ").arg(Q(TableName(Tbl::BankOde))),
                            QStringLiteral("ORDER BY ") + Sira()};
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(4);
}

bool TListeler::Set_KesOdenti() {
    Basla();
    const QStringList sorgu{QStringLiteral("SELECT * FROM %1 ").arg(Q(TableName(Tbl::BankOde))),
                            QStringLiteral("ORDER BY ") + Sira()};
    if (!Sorgula(m_module.DBYearDir, sorgu, Veri.table1) || !SatirSablonu(5)) return false;
    for (int i = 0; i < 4; ++i)
        Veri.degiskenler.insert(QStringLiteral("Ozel%1Adi").arg(i + 1),
                                ParametreDegeri(QStringLiteral("OzelKesSec"), 1 + 3 * i));
    return true;
}

namespace {
// Only people with an insurance deduction base above zero appear on the premium documents.
QStringList PrimKosullari() { return {QStringLiteral("AND Ucr.SigKesMatrahi > 0")}; }
}  // namespace

bool TListeler::Set_PrimBelgesi() {
    Basla();
    const QStringList sorgu = UcretSorgusu(QStringLiteral("SELECT %1, Per.IlkSoyadi, Ucr.*").arg(P8), PrimKosullari(),
                                           Nitelikli(Sira()) + QStringLiteral(", Ucr.HesapAyi"));
    // The workplace's insurance details come from the institution database into TableX.
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) &&
           TabloOku(m_module.DBDataDir, TableName(Tbl::SskBil), Veri.tableX) && SatirSablonu(6);
}

bool TListeler::Set_EksikBelgesi() {
    Basla();
    const QStringList sorgu = UcretSorgusu(QStringLiteral("SELECT %1, Per.IlkSoyadi, Ucr.*").arg(P8), PrimKosullari(),
                                           Nitelikli(Sira()) + QStringLiteral(", Ucr.HesapAyi"));
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) &&
           TabloOku(m_module.DBDataDir, TableName(Tbl::SskBil), Veri.tableX) && SatirSablonu(7);
}

bool TListeler::Set_PerBildirimi() {
    Basla();
    const QStringList sorgu{
        QStringLiteral("SELECT Per.* "),
        QStringLiteral("FROM %1 AS Sor").arg(Q(Sor())),
        QStringLiteral("JOIN %1 AS Per ON Sor.KayitNo = Per.KayitNo").arg(Q(TableName(Tbl::Person))),
        QStringLiteral("WHERE Sor.Selected = TRUE"),
        QStringLiteral("AND Per.KayitTipi = 1"),
        QStringLiteral("ORDER BY ") + Nitelikli(Sira())};
    if (!Sorgula(m_module.DBYearDir, sorgu, Veri.table1) ||
        !TabloOku(m_module.DBDataDir, TableName(Tbl::NakitBil), Veri.tableX) || !SatirSablonu(8))
        return false;
    // The notification's figures are one row; bands print them by name.
    TekSatirDegiskenleri(Veri.tableX, QStringLiteral("TableX_"), Veri.degiskenler);
    return true;
}

bool TListeler::Set_NakitFisi() {
    Basla();
    const QStringList sorgu{QStringLiteral("SELECT * FROM %1 ").arg(Q(TableName(Tbl::NakitKod))),
                            // A negative amount prints too: leaving it out would unbalance the document.
                            QStringLiteral("WHERE Borc <> 0 or Alacak <> 0"),
                            // The account lines print in the order of their codes.
                            QStringLiteral("ORDER BY IslemNo, SiraNo")};
    if (!Sorgula(m_module.DBDataDir, sorgu, Veri.table1) ||
        !TabloOku(m_module.DBDataDir, TableName(Tbl::NakitBil), Veri.tableX) || !SatirSablonu(9))
        return false;
    // The document's single row: office, creditor, officials and totals by name.
    TekSatirDegiskenleri(Veri.tableX, QStringLiteral("TableX_"), Veri.degiskenler);
    return true;
}

bool TListeler::Set_NakitKodu() {
    Basla();
    return Sorgula(m_module.DBDataDir,
                   {QStringLiteral("SELECT * FROM %1 ").arg(Q(TableName(Tbl::NakitKod))),
                    QStringLiteral("ORDER BY IslemNo, SiraNo")},
                   Veri.table1) &&
           SatirSablonu(10);
}

// The month's column of the orders that the kind of operation deducts from.
QString TListeler::IcraKesintiKolonu() const {
    QString aile;
    if (Secim.IslemTipi == IslemTipiUcret)
        aile = QStringLiteral("UcretKes");
    else if (Secim.IslemTipi == IslemTipiEkOdeme)
        aile = QStringLiteral("IkramKes");
    else if (Secim.IslemTipi == IslemTipiGunluk ||
             (Secim.IslemTipi == IslemTipiAylik &&
              ParametreSayisi(ParametreDegeri(QStringLiteral("OzelPuanlarSec"), 6)) > 0))
        aile = QStringLiteral("GunlukKes");
    else
        aile = QStringLiteral("AylikKes");
    return aile + QString::number(m_ayar.IslemTarihi.month());
}

bool TListeler::Set_IcraKes() {
    Basla();
    const QString kolon = IcraKesintiKolonu();
    // The column name is built only from fixed texts and the month number. The amount is named
    // KesTutari and stands before Kes.*, so it keeps that name.
    QStringList sorgu{QStringLiteral("SELECT %1, (Kes.%2) AS KesTutari, Kes.*").arg(P8, kolon)};
    sorgu << SecilenlerleBirlestir(TableName(Tbl::IcraKes), QStringLiteral("Kes"));
    // Only orders with something to deduct this month are listed.
    sorgu << QStringLiteral("AND Kes.%1 > 0").arg(kolon);
    sorgu << QStringLiteral("ORDER BY %1, Kes.KesSiraNo").arg(Nitelikli(Sira()));
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(11);
}

bool TListeler::Set_SenKes() {
    Basla();
    const QStringList sorgu =
        UcretSorgusu(QStringLiteral("SELECT %1, Per.SenUyeNo, Ucr.*").arg(P8),
                     {QStringLiteral("AND Ucr.SendikaKes > 0")}, QStringLiteral("Ucr.SenKayitNo, Ucr.KayitNo"));
    if (!Sorgula(m_module.DBYearDir, sorgu, Veri.table1) ||
        !TabloOku(m_module.DBDataDir, TableName(Tbl::Sendika), Veri.tableX))
        return false;
    // Each row takes its union's columns as TableX_<column>; rows with an unknown union get nulls.
    DetayBagla(QStringLiteral("SenKayitNo"));
    return SatirSablonu(12);
}

bool TListeler::Set_BesKes() {
    Basla();
    const QStringList sorgu =
        UcretSorgusu(QStringLiteral("SELECT %1, Per.DogumTarihi, Per.BesUyeNo, Per.Email, Ucr.*").arg(P8),
                     {QStringLiteral("AND Ucr.BesKes > 0")}, QStringLiteral("Ucr.BesKayitNo, Ucr.KayitNo"));
    if (!Sorgula(m_module.DBYearDir, sorgu, Veri.table1) ||
        !TabloOku(m_module.DBDataDir, TableName(Tbl::BesBil), Veri.tableX))
        return false;
    // The same link as for unions, by the pension provider's number.
    DetayBagla(QStringLiteral("BesKayitNo"));
    return SatirSablonu(13);
}

bool TListeler::Set_IadeBordrosu() {
    Basla();
    QStringList sorgu{QStringLiteral("SELECT %1, Ode.*").arg(P8)};
    sorgu << SecilenlerleBirlestir(TableName(Tbl::VergiIade), QStringLiteral("Ode"));
    sorgu << QStringLiteral("ORDER BY ") + Nitelikli(Sira());
    if (!Sorgula(m_module.DBYearDir, sorgu, Veri.table1) || !SatirSablonu(14)) return false;
    Veri.degiskenler.insert(QStringLiteral("YillikMatrah"),
                            ParametreSayisi(ParametreDegeri(QStringLiteral("IadeOranlariSec"), 1)) * 12);
    return true;
}

bool TListeler::Set_BordroIcmali() {
    Basla();
    // Ledger columns only; no person columns are read.
    const QStringList sorgu{QStringLiteral("SELECT Ucr.*"),
                            QStringLiteral("FROM %1 AS Sor").arg(Q(Sor())),
                            QStringLiteral("JOIN %1 AS Ucr ON Sor.KayitNo = Ucr.KayitNo").arg(Q(Ucr())),
                            QStringLiteral("WHERE Sor.Selected = TRUE"),
                            QStringLiteral("AND Ucr.IslemAyi = %1").arg(m_ayar.IslemTarihi.month()),
                            QStringLiteral("AND Ucr.IslemTipi = %1").arg(static_cast<int>(Secim.IslemTipi)),
                            QStringLiteral("ORDER BY Ucr.KayitNo, Ucr.HesapAyi, Ucr.IslemTipi")};
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(16);
}

bool TListeler::Set_UcrTahakkuk1() {
    Basla();
    QStringList sorgu{QStringLiteral("SELECT %1, Ucr.*").arg(P8)};
    sorgu << SecilenlerleBirlestir(TableName(Tbl::EkDers), QStringLiteral("Ucr"));
    sorgu << QStringLiteral("AND Ucr.IslemAyi = %1").arg(m_ayar.IslemTarihi.month());
    sorgu << QStringLiteral("AND Ucr.IslemTipi = %1").arg(static_cast<int>(Secim.IslemTipi));
    // The parenthesis opened here closes on the next line, so the four hour tests form one OR
    // group inside the AND chain.
    sorgu << QStringLiteral("AND (Ucr.NormSaati > 0 OR Ucr.GeceSaati > 0");
    sorgu << QStringLiteral("OR Ucr.NormSaati2 > 0 OR Ucr.GeceSaati2 > 0)");
    sorgu << QStringLiteral("ORDER BY ") + Nitelikli(Sira());
    if (!Sorgula(m_module.DBYearDir, sorgu, Veri.table1)) return false;
    // The heading follows lesson fees while the query kept the caller's kind.
    Secim.IslemTipi = IslemTipiUcret;
    // Row 18 is used only when Set_UcrTahakkuk2 has set ReportNo.
    if (!SatirSablonu(ReportNo == 18 ? 18 : 17)) return false;
    // Must follow SatirSablonu, which has just set HesapYili and HesapAyi.
    TahakkukDegiskenleri();
    return true;
}

// The fee month of the accrual (from the 15th when the processing date is
// in the first part of its month) and the names and codes of the fees.
void TListeler::TahakkukDegiskenleri() {
    auto &degiskenler = Veri.degiskenler;
    // Account month 3 with a processing date on the 10th gives the 15th of March to the 14th of
    // April; after the 20th, the whole month. IlkAyinAdi and SonAyinAdi are overwritten to match.
    const QDate ilk =
        QDate(degiskenler.value(QStringLiteral("HesapYili")).toInt(),
              degiskenler.value(QStringLiteral("HesapAyi")).toInt(), m_ayar.IslemTarihi.day() <= 20 ? 15 : 1);
    const QDate son = ilk.addMonths(1).addDays(-1);
    degiskenler.insert(QStringLiteral("AitTarih1"), ilk);
    degiskenler.insert(QStringLiteral("IlkAyinAdi"), AyAdi(ilk.month()));
    degiskenler.insert(QStringLiteral("AitTarih2"), son);
    degiskenler.insert(QStringLiteral("SonAyinAdi"), AyAdi(son.month()));
    const char *const adlar[] = {"GunduzUcrAdi", "GunduzUcrKodu", "GeceUcrAdi",
                                 "GeceUcrKodu",  "NobetUcrAdi",   "NobetUcrKodu"};
    for (int i = 0; i < 6; ++i)
        degiskenler.insert(QString::fromLatin1(adlar[i]), ParametreDegeri(QStringLiteral("UcretTurleriSec"), i + 1));
}

bool TListeler::Set_UcrTahakkuk2() {
    // Row 18 applies only to this call, and the previous number is put back whatever the result.
    const qint16 eski = ReportNo;
    ReportNo = 18;
    const bool tamam = Set_UcrTahakkuk1();
    ReportNo = eski;
    return tamam;
}

bool TListeler::Set_YuksekMatrahlar() {
    Basla();
    const QStringList sorgu = UcretSorgusu(QStringLiteral("SELECT %1, Ucr.*").arg(P8),
                                           {QStringLiteral("AND Ucr.SigMatrahi > Ucr.SigKesMatrahi")},
                                           Nitelikli(Sira()) + QStringLiteral(", Ucr.HesapAyi, Ucr.IslemTipi"));
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(19);
}

bool TListeler::Set_IcraBilgileri() {
    Basla();
    QStringList sorgu{QStringLiteral("SELECT %1, Kes.*").arg(P8)};
    sorgu << SecilenlerleBirlestir(TableName(Tbl::IcraKes), QStringLiteral("Kes"));
    // Listed when the deduction type is 1, or when less has been collected than is due.
    sorgu << QStringLiteral("AND (Kes.KesintiTipi = 1 OR Kes.Kesilecek > Kes.KesToplam)");
    sorgu << QStringLiteral("ORDER BY %1, Kes.KesSiraNo").arg(Nitelikli(Sira()));
    return Sorgula(m_module.DBYearDir, sorgu, Veri.table1) && SatirSablonu(20);
}

bool TListeler::Set_KesListesi() {
    Basla();
    // Only a column of the ledger may stand in the statement.
    const TableDef defter = TableDefinition(TableName(Tbl::Defter));
    // The clerk's FieldAdi is trimmed and must be a column of the ledger definition.
    const int kolon = defter.IndexOf(FieldAdi.trimmed());
    if (kolon < 0) {
        Hata = QStringLiteral("\"%1\" ücret defterinde bir alan değil.").arg(FieldAdi);
        return false;
    }
    // The list sums the column as an amount.
    if (defter.Columns[kolon].Type != ColType::Float) {
        Hata =
            QStringLiteral("\"%1\" bir tutar alanı değil; listeye ücret defterinin tutar alanlarından biri seçilmeli.")
                .arg(FieldAdi.trimmed());
        return false;
    }
    // Checked against the catalogue, so written bare: the engines fold
    // unquoted names alike.
    const QString alan = defter.Columns[kolon].Name;
    // The chosen amount comes out as OdeKesTutari, which KolonAdlari types as an amount. Rows with
    // a non-zero amount, negative ones included, are listed.
    const QStringList sorgu = UcretSorgusu(DefterBasi + QStringLiteral(", Ucr.%1 AS OdeKesTutari").arg(alan),
                                           {QStringLiteral("AND Ucr.%1 <> 0").arg(alan)},
                                           Nitelikli(Sira()) + QStringLiteral(", Ucr.HesapAyi, Ucr.IslemTipi"));
    if (!Sorgula(m_module.DBYearDir, sorgu, Veri.table1) || !SatirSablonu(21)) return false;
    // ListeAdi goes out as the clerk picked it; ListeBasligi is its trimmed capitals followed by "
    // LİSTESİ".
    Veri.degiskenler.insert(QStringLiteral("ListeAdi"), ListeAdi);
    // Titles are in capitals as the other lists' are; the name stays as the clerk picked it.
    Veri.degiskenler.insert(QStringLiteral("ListeBasligi"),
                            LibDovrik::BuyukHarfMetin(ListeAdi.trimmed()) + QStringLiteral(" LİSTESİ"));
    return true;
}

namespace {
// The field type codes of the information list's template: 0 text, 1 whole
// number, 2 amount, 3 date, 4 yes/no.
int AlanTuruKodu(ColType tur) {
    // Any other type, text included, gets code 0.
    switch (tur) {
    case ColType::Integer:
    case ColType::Smallint: return 1;
    case ColType::Float: return 2;
    case ColType::Date: return 3;
    case ColType::Boolean: return 4;
    default: return 0;
    }
}
}  // namespace

bool TListeler::Set_BilgiListesi() {
    Basla();
    // The work table is read as the last list left it, and the fixed template name becomes
    // BilgiListesi.vkr through SablonYukle.
    if (!Sorgula(m_module.DBYearDir, {QStringLiteral("SELECT * FROM %1 ").arg(Q(TableName(Tbl::xBilListe)))},
                 Veri.table1) ||
        !SablonYukle(m_ayar.PrgDataDir + QStringLiteral("BilgiListesi.fr3"), {}))
        return false;
    auto &degiskenler = Veri.degiskenler;
    const QStringList &kolonlar = Veri.table1.Kolonlar();
    // Field variables are numbered from 1. A column unknown to KolonAdlari gets the default type
    // and so code 0.
    degiskenler.insert(QStringLiteral("FieldCount"), static_cast<int>(kolonlar.size()));
    const auto &bilinen = KolonAdlari();
    for (int i = 0; i < kolonlar.size(); ++i) {
        degiskenler.insert(QStringLiteral("Field%1Name").arg(i + 1), kolonlar[i]);
        degiskenler.insert(QStringLiteral("Field%1Type").arg(i + 1),
                           AlanTuruKodu(bilinen.value(kolonlar[i].toLower()).tur));
    }
    degiskenler.insert(QStringLiteral("SayfaYonu"), static_cast<int>(SayfaYonu));
    // Runs after the Field variables are set; a template with columns of its own keeps them.
    BilgiKolonlariKur(Sablon, degiskenler);
    return true;
}

bool TListeler::IslemCalistir(const QString &ad) {
    using TIslem = bool (TListeler::*)();
    // Built once. Lookup is by exact, case-sensitive name.
    static const QHash<QString, TIslem> islemler = {
        {QStringLiteral("Set_UcretDefteri"), &TListeler::Set_UcretDefteri},
        {QStringLiteral("Set_BordroOrnegi"), &TListeler::Set_BordroOrnegi},
        {QStringLiteral("Set_UcretBordrosu"), &TListeler::Set_UcretBordrosu},
        {QStringLiteral("Set_NetOdenti"), &TListeler::Set_NetOdenti},
        {QStringLiteral("Set_KesOdenti"), &TListeler::Set_KesOdenti},
        {QStringLiteral("Set_PrimBelgesi"), &TListeler::Set_PrimBelgesi},
        {QStringLiteral("Set_EksikBelgesi"), &TListeler::Set_EksikBelgesi},
        {QStringLiteral("Set_PerBildirimi"), &TListeler::Set_PerBildirimi},
        {QStringLiteral("Set_NakitFisi"), &TListeler::Set_NakitFisi},
        {QStringLiteral("Set_NakitKodu"), &TListeler::Set_NakitKodu},
        {QStringLiteral("Set_IcraKes"), &TListeler::Set_IcraKes},
        {QStringLiteral("Set_SenKes"), &TListeler::Set_SenKes},
        {QStringLiteral("Set_BesKes"), &TListeler::Set_BesKes},
        {QStringLiteral("Set_IadeBordrosu"), &TListeler::Set_IadeBordrosu},
        {QStringLiteral("Set_BordroIcmali"), &TListeler::Set_BordroIcmali},
        {QStringLiteral("Set_UcrTahakkuk1"), &TListeler::Set_UcrTahakkuk1},
        {QStringLiteral("Set_UcrTahakkuk2"), &TListeler::Set_UcrTahakkuk2},
        {QStringLiteral("Set_YuksekMatrahlar"), &TListeler::Set_YuksekMatrahlar},
        {QStringLiteral("Set_IcraBilgileri"), &TListeler::Set_IcraBilgileri},
        {QStringLiteral("Set_KesListesi"), &TListeler::Set_KesListesi},
        {QStringLiteral("Set_BilgiListesi"), &TListeler::Set_BilgiListesi},
    };
    // An unknown name is an error, not a silent no-op.
    const TIslem islem = islemler.value(ad, nullptr);
    if (!islem) {
        Hata = QStringLiteral("Bilinmeyen rapor işlemi: %1").arg(ad);
        return false;
    }
    return (this->*islem)();
}

bool TListeler::SatirHazirla(int satir, bool secimTuruyle) {
    // The object lives until the chosen operation returns.
    TTutarliOkuma okuma(m_module.DBYearDir);
    // Without the chooser's types, a report runs as monthly for every staff and insurance type.
    if (!secimTuruyle) {
        Secim.IslemTipi = IslemTipiAylik;
        Secim.KadroTipi = KadroTipiHepsi;
        Secim.SigortaTipi = SigortaTipiHepsi;
    }
    switch (satir) {
    case 1: return Set_UcretDefteri();
    case 2: return Set_BordroOrnegi();
    case 3: return Set_UcretBordrosu();
    case 4: return Set_NetOdenti();
    case 5: return Set_KesOdenti();
    case 6: return Set_PrimBelgesi();
    case 7: return Set_EksikBelgesi();
    case 8: return Set_PerBildirimi();
    case 9: return Set_NakitFisi();
    case 10: return Set_NakitKodu();
    case 11: return Set_IcraKes();
    case 12: return Set_SenKes();
    case 13: return Set_BesKes();
    // These rows force their own operation type before running.
    case 14: Secim.IslemTipi = IslemTipiIade; return Set_IadeBordrosu();
    case 15: Secim.IslemTipi = IslemTipiOdenek; return Set_UcretBordrosu();
    case 16: return Set_BordroIcmali();
    case 17: Secim.IslemTipi = IslemTipiUcret; return Set_UcrTahakkuk1();
    case 18: Secim.IslemTipi = IslemTipiUcret; return Set_UcrTahakkuk2();
    case 19: return Set_YuksekMatrahlar();
    case 20: return Set_IcraBilgileri();
    case 21: return Set_KesListesi();
    // A row outside 1 to 21 prepares nothing and still succeeds.
    default: return true;
    }
}

bool TListeler::Set_ViziteKagidi(const QString &sablonDosyasi, const QVariantMap &kisi, const QVariantMap &aile) {
    Basla();
    // The workplace row is read into a local table, not TableX, and is only turned into variables.
    TRaporTablosu isyeri;
    if (!Sorgula(m_module.DBYearDir, {TAileKayitlari::OzetSql()}, Veri.table1) ||
        !TabloOku(m_module.DBDataDir, TableName(Tbl::SskBil), isyeri) ||
        !SablonYukle(m_ayar.PrgDataDir + sablonDosyasi, QString()))
        return false;
    auto &degiskenler = Veri.degiskenler;
    // The person's fields become Person_<key>, the family member's Aileler_<key>, and the
    // workplace's SskBil_<column>.
    for (auto it = kisi.cbegin(); it != kisi.cend(); ++it)
        degiskenler.insert(QStringLiteral("Person_") + it.key(), it.value());
    for (auto it = aile.cbegin(); it != aile.cend(); ++it)
        degiskenler.insert(QStringLiteral("Aileler_") + it.key(), it.value());
    TekSatirDegiskenleri(isyeri, QStringLiteral("SskBil_"), degiskenler);
    return true;
}
