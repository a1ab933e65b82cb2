/*
 * Holds the table schema as compact column strings, parses them once into TableDef values, and
 * turns those into CREATE TABLE statements through the engine's dialect. EnsureTable is the entry
 * point. It looks a name up, where an "x" prefix on Defter, NakitTop or ListeSor selects a second
 * copy of the same definition. It creates the table when no version is recorded, then runs the
 * upgrade and refreshes the numbering triggers. The GeriAl tables are derived from other
 * definitions by prepending a GunlukNo key column. The file also reads and writes the single
 * Ranges row and fills computed fields of VergiIade and Matrah rows in an open dataset.
 */
#include "storage/EdbTables.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

#include "storage/DefterKolonlari.h"
#include "storage/EdbAlterTables.h"
#include "storage/EdbDataset.h"

namespace {
// Schema versions stamped on each definition; EnsureTable records the one a new table is created
// with and passes it to UpgradeTable as the target version.
const int V130 = MakeVersion(1, 30);
const int V131 = MakeVersion(1, 31);
const int V132 = MakeVersion(1, 32);

// Column list notation: "Name:T" with T one of I (Integer), S (Smallint),
// F (Float), B (Boolean), D (Date), L (BLOB), Vn (VarChar(n)); "+id" marks an
// identity column, "=x" a default; "Name{a..b}:T" repeats the column for a..b.
QList<ColumnDef> parseColumns(const QString &columns) {
    // Matches a name such as "Gun{0..31}", capturing the stem and the inclusive bounds. Only the
    // name part is tested, so the type is parsed once and shared by every expanded column.
    static const QRegularExpression range(QStringLiteral("^(\\w+)\\{(\\d+)\\.\\.(\\d+)\\}$"));
    QList<ColumnDef> cols;
    for (QString item : columns.split(',', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        const int colon = item.indexOf(':');
        QString name = item.left(colon);
        QString type = item.mid(colon + 1);
        ColumnDef c;
        // The "+id" suffix is stripped before the default is split off, so a type written "I=0+id"
        // gives both an identity and a default of 0.
        if (type.endsWith(QLatin1String("+id"))) {
            c.Identity = true;
            type.chop(3);
        }
        const int eq = type.indexOf('=');
        if (eq >= 0) {
            // The default is kept as raw text and later pasted after DEFAULT in the column SQL,
            // e.g. "KacAylik:S=1" gives Default "1".
            c.Default = type.mid(eq + 1);
            type = type.left(eq);
        }
        // Only the first letter picks the type; for V the rest is the length, so "V40" gives
        // VarChar with Length 40. An unknown letter throws logic_error while the static
        // definitions are being built.
        switch (type.at(0).toLatin1()) {
        case 'I': c.Type = ColType::Integer; break;
        case 'S': c.Type = ColType::Smallint; break;
        case 'F': c.Type = ColType::Float; break;
        case 'B': c.Type = ColType::Boolean; break;
        case 'D': c.Type = ColType::Date; break;
        case 'L': c.Type = ColType::Blob; break;
        case 'V':
            c.Type = ColType::VarChar;
            c.Length = type.mid(1).toInt();
            break;
        default: throw std::logic_error("bad column type");
        }
        const auto m = range.match(name);
        if (m.hasMatch()) {
            // Bounds are inclusive: "PrimOrani{1..6}:F" yields PrimOrani1 to PrimOrani6, six Float
            // columns, each a copy of c. If the first bound exceeds the second, no column is
            // added.
            for (int n = m.captured(2).toInt(); n <= m.captured(3).toInt(); ++n) {
                ColumnDef r = c;
                r.Name = m.captured(1) + QString::number(n);
                cols << r;
            }
        } else {
            c.Name = name;
            cols << c;
        }
    }
    return cols;
}

// Builds one table definition. The key string is split on commas and trimmed; an empty key leaves
// PrimaryKey empty, so CreateTableSql emits no key constraint.
TableDef def(const QString &name, int version, const QString &columns, const QString &pk = QString()) {
    TableDef d;
    d.Name = name;
    d.Version = version;
    d.Columns = parseColumns(columns);
    if (!pk.isEmpty())
        for (const QString &k : pk.split(',')) d.PrimaryKey << k.trimmed();
    return d;
}

// Built once on the first call as a function-local static and shared afterward. Keys are
// lower-cased names, so lookups ignore case.
const QHash<QString, TableDef> &definitions() {
    static const QHash<QString, TableDef> defs = [] {
        QList<TableDef> l;
        l << def("DefKod", V130, "IslemNo:I+id, SiraNo:I=0, HesapNo:V4, FinansKodu:V4, Ekonomik:V12, IslemCesidi:V40",
                 "IslemNo, SiraNo");
        l << def("Sendika", V130,
                 "SenKayitNo:I+id, Ekonomik:V12, SendikaAdi:V40, GenMrkAdresi:V50, VergiNo:V15, BankaSubesi:V40, "
                 "BankaHesNo:V26",
                 "SenKayitNo");
        l << def("BesBil", V130,
                 "BesKayitNo:I+id, Ekonomik:V12, BesKurumAdi:V40, GenMrkAdresi:V50, VergiNo:V15, BankaSubesi:V40, "
                 "BankaHesNo:V26",
                 "BesKayitNo");
        l << def("NakitKod", V130,
                 "IslemNo:I+id, SiraNo:I=0, HesapNo:V4, FinansKodu:V4, Ekonomik:V12, IslemCesidi:V40, Borc:F, Alacak:F",
                 "IslemNo, SiraNo");
        l << def(
            "NakitBil", V130,
            "SaymanKodu:V6, Saymanlik:V30, KurumKodu:V12, KurumAdi:V40, BirimKodu:V6, BirimAdi:V40, ButceYili:V4, "
            "Kurumsal:V12, Fonksiyonel:V12, AlacakliAdi:V40, VergiNo:V12, BankaSubesi:V40, BankaHesNo:V26, "
            "VergiDairesi:V40, ItaAmiri:V25, ItaAmiriUnvani:V25, Mutemet:V25, MutemetUnvani:V25, TahMemuru:V25, "
            "TahMemUnvani:V25, MuhYetkilisi:V25, YetkiliUnvani:V25, Belgeler1:V40, Belgeler2:V40, Belgeler3:V40, "
            "Belgeler4:V40, Belgeler5:V40, EkBilgi1:V40, EkBilgi2:V40, EgtKatkiPayi:F, OzelVergi:F, NakitTipi:S, "
            "EskiPerSayisi:I, EskiTahakkuk:F, EskiOdenecek:F, GelenPerSayisi:I, GelenTahakkuk:F, GelenOdenecek:F, "
            "GidenPerSayisi:I, GidenTahakkuk:F, GidenOdenecek:F, SimdiPerSayisi:I, SimdiTahakkuk:F, SimdiOdenecek:F, "
            "PerSayisi:I, Tahakkuk:F, Odenecek:F, Kesintiler:F, GvIadesi:F");
        l << def("BankBil", V131,
                 "BankaAdi:V40, SubeKodu:V40, FirmaKodu:V40, FirmaHesNo:V40, Aciklama:V40, DosyaAdi:V40, GonTarihi:D, "
                 "OdeTarihi:D");
        l << def("SskBil", V130,
                 "IsyeriSicilM:V2, IsyeriIsKolu:V4, IsyeriUnite:V4, IsyeriUniteX:V2, IsyeriSiraNo:V7, IsyeriIli:V3, "
                 "IsyeriIlce:V5, IsyeriKonNo:V3, IsyeriAraci:V3, BelgeTuru:V7, IsverenUnvani1:V40, IsverenUnvani2:V40, "
                 "IsverenAdresi1:V40, IsverenAdresi2:V40, IsverenAdresi3:V40, IsverenTelefon:V15, IsverenEPosta:V30, "
                 "IsverenKimlikNo:V15, IsverenVergiNo:V15, AraciUnvani1:V40, AraciUnvani2:V40, AraciAdresi1:V40, "
                 "AraciAdresi2:V40, AraciAdresi3:V40, AraciTelefon:V15, AraciEPosta:V30, AraciKimlikNo:V15, "
                 "AraciVergiNo:V15, EsasKazanc{1..6}:F, PrimOrani{1..6}:F, PrimTutari{1..6}:F, PrimToplami:F, "
                 "SigortaliSayisi:I, PrimGunSayisi:I, IseGirenSayisi:I, IstenAyrSayisi:I");
        l << def("Param", V130, "KayitNo:I+id, Name:V25, Info:L");
        l << def("Ranges", V130,
                 "IlkKayitNo:I, SonKayitNo:I, IslemTipi:S, ListeTipi:S, KadroTipi:S, SigortaTipi:S, IndexNo:S");
        // Person and Defter take their column strings from the VELKORA_ macros rather than
        // literals, so their columns are parsed the same way as the inline lists.
        l << def("Person", V130, VELKORA_KOLON_LISTESI(VELKORA_PERSON_KOLONLARI), "KayitNo");
        l << def("Defter", V132, VELKORA_KOLON_LISTESI(VELKORA_DEFTER_KOLONLARI),
                 "IslemAyi, IslemTipi, KayitNo, HesapAyi");
        l << def("Aileler", V130,
                 "KayitNo:I, KisiSiraNo:S, KisiAdi:V30, Yakinligi:V10, KimlikNo:V15, KarneNo:V15, BabaAdi:V25, "
                 "DogumYeri:V25, DogumTarihi:D, EvTelefonu:V15, CepTelefonu:V15, Adresi1:V40, Adresi2:V40",
                 "KayitNo, KisiSiraNo");
        l << def("Cocuklar", V130, "SiraNo:I+id, KayitNo:I, DogTarihi:D, KisiAdi:V30, KimlikNo:V15",
                 "KayitNo, DogTarihi, SiraNo");
        l << def("BankOde", V130,
                 "KayitNo:I+id, PerAdi:V15, Soyadi:V15, KadroTipi:S, BankHesNo:V26, KimlikNo:V15, OdeTutari:F, "
                 "Ozel1Kes:F, Ozel2Kes:F, Ozel3Kes:F, Ozel4Kes:F, NetOdenen:F",
                 "KayitNo");
        l << def("EkDers", V131,
                 "IslemAyi:S, IslemTipi:S, KayitNo:I, KadroTipi:S, SigortaTipi:S, KacAylik:S=1, NormSaati:I, "
                 "NormUcreti:F, GeceSaati:I, GeceUcreti:F, NormSaati2:I, NormUcreti2:F, GeceSaati2:I, GeceUcreti2:F, "
                 "GvIndirimi:F, IcraKes:F, NafakaKes:F, Ozel3Kes:F, Ozel4Kes:F, Haftalik:S, Gun{0..31}:S, "
                 "Gece{0..31}:S, Nob{0..31}:S, EkSaat{0..31}:S",
                 "KayitNo, IslemAyi, IslemTipi");
        l << def("HafDers", V131, "KayitNo:I, Haftalik:S, Gun{0..7}:S, Gece{0..7}:S, EkSaat{0..7}:S", "KayitNo");
        l << def("Matrah", V130,
                 "KayitNo:I, ToplamMatrah{1..12}:F, GunlukMatrahi{1..12}:F, AylikMatrahi{1..12}:F, "
                 "FarkMatrahi{1..12}:F, UcretMatrahi{1..12}:F",
                 "KayitNo");
        l << def("VergiIade", V130,
                 "KayitNo:I, KayitTipi:S, GvIadesiVar:B, EsIndirimiVar:B, CocukSayisi:S, YillikUcret:F, IadeOrani:F, "
                 "IadeMatrahi:F, IadeTutari:F, Odenecek:F, Oran{1..12}:F, Aylik{1..12}:F, Ucret{1..12}:F",
                 "KayitNo");
        l << def("IcraKes", V130,
                 "KayitNo:I, KesSiraNo:S, KesintiTipi:S=0, DaireKodu:V12, DaireAdi:V50, DosyaNo:V12, AyrintiKodu:V12, "
                 "AylikKes:F, UcretKes:F, IkramKes:F, GunlukKes:F, Kesilecek:F, KesToplam:F, AylikKes{1..12}:F, "
                 "UcretKes{1..12}:F, IkramKes{1..12}:F, GunlukKes{1..12}:F, IslemTipi:S, KesTutari:F",
                 "KayitNo, KesSiraNo");
        l << def("SenKes", V130, "SenKayitNo:I, IslemAyi:S, KesTutari:F", "SenKayitNo, IslemAyi");
        l << def("BesKes", V130, "BesKayitNo:I, IslemAyi:S, KesTutari:F", "BesKayitNo, IslemAyi");
        l << def("NakitTop", V132,
                 "IslemAyi:S, IslemTipi:S, PerSayisi:I, EmkSayisi:I, UcretToplami:F, UcrSozlesmeli:F, UcrUcretli:F, "
                 "UcrUstaOgrt:F, AylikTutari:F, EkHizTaz:F, YabDilTaz:F, SendikaTaz:F, AileYardimi:F, CocukYardimi:F, "
                 "SigGunSayisi:I, SigKesMatrahi:F, SigKesDevlet:F, SigKesSahis:F, SigKesTop:F, EmkGunSayisi:I, "
                 "EmkKesMatrahi:F, EmkKesDevlet:F, EmkKesSahis:F, EmkKesTop:F, IssizKesDevlet:F, IssizKesSahis:F, "
                 "IssizKesTop:F, GelirVergisi:F, DamgaVergisi:F, SendikaKes:F, KiraKes:F, IcraKes:F, NafakaKes:F, "
                 "EczaneKes:F, HakToplami:F, KesToplami:F, NetOdenen:F, GvIadesi:F, IadeVergisi:F, Ikramiye:F, "
                 "SosyalYardim:F, IsciAyligi:F, FazlaMesai:F, YemekParasi:F, EkGidaParasi:F, VasitaParasi:F, "
                 "YipranmaPrimi:F, IzinParasi:F, TemizlikParasi:F, GiyimParasi:F, BayramParasi:F, SendikaYardimi:F, "
                 "AskBorcu:F, EkOdeme:F, KiraYardimi:F, YakacakYardimi:F, KokuYardimi:F, BesKes:F, CezaKes:F, "
                 "KisiBorcu:F, OzelOdenek:F, SigKisaVadeli:F, SigPrimiDevlet:F, SigPrimiSahis:F, SagPrimiDevlet:F, "
                 "SagPrimiSahis:F, EmkKisaVadeli:F, EmkPrimiDevlet:F, EmkPrimiSahis:F, GvIstisnasi:F, DvIstisnasi:F",
                 "IslemAyi, IslemTipi");
        l << def("ListeSor", V130, "KayitNo:I, Selected:B");
        l << def("xPrimler", V130,
                 "KayitNo:I, HesapYili:S, HesapAyi:S, PerAdi:V15, Soyadi:V15, Unvani:V15, KimlikNo:V15, VergiNo:V15, "
                 "SayKisiNo:V15, PerSicil:V15, SigSicil:V15, SigGunSayisi:S, SigKesMatrahi:F");
        l << def("xBilListe", V130, "PerAdi:V15, Soyadi:V15, Unvani:V15");
        // The run log, and per table a run changes the rows it replaced,
        // keyed by the log row (undo of the last run). DefterNet is no longer
        // read (GeriAlOzet covers the ledger); it stays so that the log keeps
        // its shape in existing years.
        l << def("CalismaGunlugu", V132,
                 "GunlukNo:I, Zaman:V19, OsKullanici:V40, PrgKullanici:V40, Islem:S, IslemAyi:S, IslemTipi:S, "
                 "ListeTipi:S, PerSayisi:I, SatirSayisi:I, HakToplami:F, KesToplami:F, NetOdenen:F, Durum:S, "
                 "Hata:V1000, Aciklama:V250, GeriAlinabilir:B, GeriAlanNo:I, DefterNet:F",
                 "GunlukNo");
        l << def("GeriAlKisi", V132, "GunlukNo:I, KayitNo:I", "GunlukNo, KayitNo");
        // Per kept table, the rows the undo would replace as the run left them.
        l << def("GeriAlOzet", V132, "GunlukNo:I, Tablo:V20, SatirSayisi:I, Ozet:V64", "GunlukNo, Tablo");
        // Each GeriAl table copies a source definition, including its version, and puts GunlukNo
        // first in both the columns and the key. For example, SenKes (key SenKayitNo, IslemAyi)
        // becomes GeriAlSenKes keyed by GunlukNo, SenKayitNo, IslemAyi. find_if relies on every
        // named source already being in the list.
        for (const char *t : {"Defter", "Matrah", "VergiIade", "IcraKes", "SenKes", "BesKes", "NakitTop"}) {
            const auto kaynak = std::find_if(l.cbegin(), l.cend(), [t](const TableDef &d) { return d.Name == t; });
            TableDef k = *kaynak;
            k.Name = QStringLiteral("GeriAl") + k.Name;
            ColumnDef no;
            no.Name = QStringLiteral("GunlukNo");
            k.Columns.prepend(no);
            k.PrimaryKey.prepend(no.Name);
            l << k;
        }
        QHash<QString, TableDef> h;
        // QHash::insert replaces an existing key, so table names must stay unique when compared
        // without case.
        for (const TableDef &d : l) h.insert(d.Name.toLower(), d);
        return h;
    }();
    return defs;
}

// Table names indexed by Tbl value and read by TableName. Their order must follow the Tbl
// numbering, and their count must match Tbl::Sayisi.
const char *const kNames[] = {"Param",    "Ranges",   "DefKod",   "Sendika",   "NakitKod", "NakitBil", "BankBil",
                              "SskBil",   "BesBil",   "Person",   "Defter",    "Aileler",  "Cocuklar", "BankOde",
                              "EkDers",   "HafDers",  "Matrah",   "VergiIade", "IcraKes",  "SenKes",   "BesKes",
                              "NakitTop", "ListeSor", "xPrimler", "xBilListe"};

// Maps the three prefixed copies to their source definition's key, e.g. "xDefter" to "defter".
// xPrimler and xBilListe have their own definitions and are only lower-cased.
QString baseName(const QString &name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("xdefter") || lower == QLatin1String("xnakittop") || lower == QLatin1String("xlistesor"))
        return lower.mid(1);
    return lower;
}

}  // namespace

// Case-insensitive linear search by column name; returns -1 when the column is absent.
int TableDef::IndexOf(const QString &column) const {
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QStringList TableDef::ColumnNames() const {
    QStringList l;
    for (const ColumnDef &c : Columns) l << c.Name;
    return l;
}

// Returns an empty string for an index outside 0..Tbl::Sayisi-1. With Prefixed set, only Defter,
// NakitTop and ListeSor gain the "x" prefix; any other index returns the plain name.
QString TableName(int Index, bool Prefixed) {
    if (Index < 0 || Index >= Tbl::Sayisi) return QString();
    const QString n = QString::fromLatin1(kNames[Index]);
    if (Prefixed && (Index == Tbl::Defter || Index == Tbl::NakitTop || Index == Tbl::ListeSor)) return 'x' + n;
    return n;
}

// Unknown names throw out_of_range. For a prefixed copy the definition's own name gets the "x"
// back: "XNAKITTOP" resolves through "nakittop" and returns Name "xNakitTop" with NakitTop's
// columns and version.
TableDef TableDefinition(const QString &name) {
    auto it = definitions().find(baseName(name));
    if (it == definitions().end()) throw std::out_of_range("unknown table " + name.toStdString());
    TableDef d = *it;
    if (baseName(name) != name.toLower()) d.Name = 'x' + d.Name;
    return d;
}

QStringList PersonTables() {
    return {"Person", "Defter", "Aileler", "Cocuklar", "EkDers", "HafDers", "IcraKes", "Matrah", "VergiIade"};
}

QStringList InstitutionTables() { return {"Sendika", "NakitKod", "NakitBil", "BankBil", "SskBil", "BesBil"}; }

// Composes one column clause: the name, the dialect's type, then the identity clause and the raw
// default. For example, SiraNo:I=0 ends in " DEFAULT 0".
QString ColumnSql(SqlEngine engine, const ColumnDef &c) {
    const TSqlDialect &dialect = SqlDialectFor(engine);
    QString s = c.Name + ' ' + dialect.ColumnType(c);
    if (c.Identity) s += dialect.IdentityClause();
    if (!c.Default.isEmpty()) s += QStringLiteral(" DEFAULT ") + c.Default;
    return s;
}

// Uses the passed name rather than def.Name for the table and its key constraint, so an x copy can
// be created from the base definition; the constraint is named name plus "_IdxPrimary". After the
// CREATE statement it adds, in column order, the dialect's identity support for identity columns
// and its range support for numbering columns.
QStringList CreateTableSql(SqlEngine engine, const TableDef &def, const QString &name) {
    QStringList lines;
    for (const ColumnDef &c : def.Columns) lines << ColumnSql(engine, c);
    if (!def.PrimaryKey.isEmpty())
        lines << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                     .arg(Q(name + QStringLiteral("_IdxPrimary")), def.PrimaryKey.join(", "));
    QStringList sql;
    sql << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(Q(name), lines.join(QStringLiteral(",\n  ")));
    for (const ColumnDef &c : def.Columns) {
        if (c.Identity) sql << SqlDialectFor(engine).IdentitySupportSql(name, c);
        if (NumaraKolonu(def, c)) sql << SqlDialectFor(engine).RangeSupportSql(name, c);
    }
    return sql;
}

bool NumaraKolonu(const TableDef &def, const ColumnDef &c) {
    if (c.Type != ColType::Integer && c.Type != ColType::Smallint) return false;
    return c.Identity ||
           (def.PrimaryKey.size() == 1 && def.PrimaryKey.first().compare(c.Name, Qt::CaseInsensitive) == 0);
}

void SyncIdentity(TEdbDatabase &db, const QString &table) { db.Dialect().SyncIdentity(db, table); }

// A version of -1 means no table is recorded under this name. The table is then created in its own
// committed transaction, its version is stored after the commit, and found is set to the
// definition's version, so UpgradeTable gets equal from and to versions. An existing table is
// upgraded from its stored version. Numbering triggers are refreshed on every call.
void EnsureTable(TEdbDatabase &DbX, const QString &name) {
    const TableDef d = TableDefinition(name);
    int found = EdbModule->GetTableVersionNo(DbX, name);
    if (found == -1) {
        found = d.Version;
        TEdbTransaction tr(DbX);
        for (const QString &sql : CreateTableSql(DbX.Engine(), d, name)) DbX.Exec(sql);
        tr.Commit();
        EdbModule->SetTableVersionNo(DbX, name, d.Version);
    }
    UpgradeTable(DbX, name, found, d.Version);
    DbX.Dialect().RefreshNumberingTriggers(DbX, d, name);
}

void CreateRootTables(TEdbDatabase &DbX) {
    for (const char *t : {"DefKod", "Sendika", "BesBil"}) EnsureTable(DbX, QString::fromLatin1(t));
}

// Sendika and BesBil are also in CreateRootTables. Running both on one database only creates them
// once, since EnsureTable creates a table only when no version is recorded under its name.
void CreateDataTables(TEdbDatabase &DbX) {
    for (const char *t : {"BankBil", "NakitBil", "NakitKod", "Sendika", "SskBil", "BesBil"})
        EnsureTable(DbX, QString::fromLatin1(t));
}

// The x copies get their own tables and version entries under the prefixed names. The log and
// GeriAl tables come after; their definitions are derived from the source definitions, not from
// the tables just ensured.
void CreateYearTables(TEdbDatabase &DbX) {
    for (const char *t : {"Aileler", "BankOde",   "BesKes",  "Cocuklar",  "Defter",    "EkDers",   "HafDers",
                          "IcraKes", "ListeSor",  "Matrah",  "NakitTop",  "Param",     "Person",   "Ranges",
                          "SenKes",  "VergiIade", "xDefter", "xListeSor", "xNakitTop", "xPrimler", "xBilListe"})
        EnsureTable(DbX, QString::fromLatin1(t));
    for (const char *t : {"CalismaGunlugu", "GeriAlKisi", "GeriAlOzet", "GeriAlDefter", "GeriAlMatrah",
                          "GeriAlVergiIade", "GeriAlIcraKes", "GeriAlSenKes", "GeriAlBesKes", "GeriAlNakitTop"})
        EnsureTable(DbX, QString::fromLatin1(t));
}

// Reads only the first row of Ranges; an empty table returns a default-constructed
// TListeSinirlari. The stored small integers are cast straight to the enum types.
TListeSinirlari LoadRanges(TEdbDatabase &db) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM %1").arg(Q(QStringLiteral("Ranges"))));
    TListeSinirlari r;
    if (!NextChecked(q, QStringLiteral("Liste seçimi"))) return r;
    r.IlkKayitNo = q.value("IlkKayitNo").toInt();
    r.SonKayitNo = q.value("SonKayitNo").toInt();
    r.IslemTipi = static_cast<TIslemTipi>(q.value("IslemTipi").toInt());
    r.ListeTipi = static_cast<TListeTipi>(q.value("ListeTipi").toInt());
    r.KadroTipi = static_cast<TKadroTipi>(q.value("KadroTipi").toInt());
    r.SigortaTipi = static_cast<TSigortaTipi>(q.value("SigortaTipi").toInt());
    r.IndexNo = q.value("IndexNo").toInt();
    return r;
}

// Does nothing when r.Deneme() is true; otherwise it runs WriteRanges inside its own transaction.
// WriteRanges itself opens none, for callers that already hold one.
void SaveRanges(TEdbDatabase &db, const TListeSinirlari &r) {
    if (r.Deneme()) return;
    TEdbTransaction tr(db);
    WriteRanges(db, r);
    tr.Commit();
}

void WriteRanges(TEdbDatabase &db, const TListeSinirlari &r) {
    if (r.Deneme()) return;
    // The order matches the placeholders of both the INSERT and the UPDATE below.
    const QVariantList values{r.IlkKayitNo, r.SonKayitNo,  r.IslemTipi, r.ListeTipi,
                              r.KadroTipi,  r.SigortaTipi, r.IndexNo};
    // Ranges is kept to one row: the first write inserts it, and later writes update with no WHERE
    // clause, which rewrites every row. finish() releases the count query before the write runs.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT COUNT(*) FROM \"Ranges\""));
    const bool empty = !NextChecked(q, QStringLiteral("Liste seçimi")) || q.value(0).toInt() == 0;
    q.finish();
    if (empty)
        db.Exec(QStringLiteral("INSERT INTO \"Ranges\" (IlkKayitNo, SonKayitNo, IslemTipi, ListeTipi, KadroTipi, "
                               "SigortaTipi, IndexNo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                values);
    else
        db.Exec(QStringLiteral("UPDATE \"Ranges\" SET IlkKayitNo = ?, SonKayitNo = ?, IslemTipi = ?, ListeTipi = ?, "
                               "KadroTipi = ?, SigortaTipi = ?, IndexNo = ?"),
                values);
}

// Puts the row into edit unless it is already being edited or inserted. It computes the refund
// from the given rates, the spouse flag and the child count, then writes four result fields. It
// does not post the row.
void VergiIadesiHesapla(TEdbDataset &DataSet, const TIadeOranlari &oranlar) {
    if (DataSet.state() != TEdbDataset::State::Edit && DataSet.state() != TEdbDataset::State::Insert) DataSet.Edit();
    const TIadeSonucu s = VergiIadesi(oranlar, DataSet.Value(QStringLiteral("EsIndirimiVar")).toBool(),
                                      DataSet.Int(QStringLiteral("CocukSayisi")));
    DataSet.SetValue(QStringLiteral("IadeOrani"), s.IadeOrani);
    DataSet.SetValue(QStringLiteral("YillikUcret"), s.YillikUcret);
    DataSet.SetValue(QStringLiteral("IadeMatrahi"), s.IadeMatrahi);
    DataSet.SetValue(QStringLiteral("IadeTutari"), s.IadeTutari);
}

// Field names run 1 to 12 while the array is 0-based, so month m goes to aylar[m-1]; for example,
// GunlukMatrahi3 lands in aylar[2]. The array overload computes the totals, which are written back
// to ToplamMatrah1..12 in the same edit.
void MatrahToplamlari(TEdbDataset &DataSet) {
    if (DataSet.state() != TEdbDataset::State::Edit && DataSet.state() != TEdbDataset::State::Insert) DataSet.Edit();
    std::array<TAyMatrahlari, 12> aylar;
    for (int m = 1; m <= 12; ++m) {
        const QString n = QString::number(m);
        aylar[m - 1] = {DataSet.Float("GunlukMatrahi" + n), DataSet.Float("AylikMatrahi" + n),
                        DataSet.Float("FarkMatrahi" + n), DataSet.Float("UcretMatrahi" + n)};
    }
    const std::array<double, 12> toplam = MatrahToplamlari(aylar);
    for (int m = 1; m <= 12; ++m) DataSet.SetValue("ToplamMatrah" + QString::number(m), toplam[m - 1]);
}
