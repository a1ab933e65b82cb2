/*
 * Upgrades tables written by older releases by replaying, per table, a list of version steps; each
 * step holds clause lists, UPDATE fragments or a drop. UpgradeTable looks up a table's steps,
 * skips those at or below the found version and hands each clause list to AlterTable. AlterTable
 * does not issue ALTER TABLE itself. It reads the live columns and key into a Structure and
 * replays every clause on that in memory. Only when all clauses apply does it rebuild the table
 * under a temporary name, copy the rows across, swap it in and write the version.
 */
#include "storage/EdbAlterTables.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>

#include "storage/EdbTables.h"

namespace {
// One action of a step. Alter carries clauses for AlterTable. Update carries what follows the
// table name in an UPDATE, starting with SET. Drop deletes the table and has EnsureTable make it
// again.
struct Statement {
    enum Kind { Alter, Update, Drop } kind;
    QStringList clauses;  // Alter
    QString sql;          // Update: "SET ... WHERE ..."
};
// All statements of the upgrade to version. Without updateFirst, an Update runs in list order and
// only when the Alter before it in the same step succeeded. With updateFirst, every Update of the
// step runs first, whatever the Alter then does.
struct Step {
    int version;
    QList<Statement> statements;
    bool updateFirst = false;  // the update runs before the alter and on its own
};

Statement alter(const QStringList &clauses) { return {Statement::Alter, clauses, {}}; }
Statement update(const QString &sql) { return {Statement::Update, {}, sql}; }
Statement drop() { return {Statement::Drop, {}, {}}; }

// Makes one clause for each n from `from` to `to` inclusive, with n put into %1; with atOffset it
// also adds the engine position n + atOffset. Example: repeat("ADD COLUMN GunlukKes%1 Float", 1,
// 12, 48) gives GunlukKes1 AT 49 up to GunlukKes12 AT 60, so the twelve columns sit together from
// position 49.
QStringList repeat(const QString &pattern, int from, int to, int atOffset = -1) {
    QStringList l;
    for (int n = from; n <= to; ++n) {
        QString c = pattern.arg(n);
        if (atOffset >= 0) c += QStringLiteral(" AT %1").arg(n + atOffset);
        l << c;
    }
    return l;
}

// Turns each name into "ADD COLUMN name type"; with no AT given, each column goes at the end in
// list order.
QStringList adds(const QString &type, const QStringList &names) {
    QStringList l;
    for (const QString &n : names) l << QStringLiteral("ADD COLUMN %1 %2").arg(n, type);
    return l;
}

int V(int major, int minor) { return MakeVersion(major, minor); }

// Built once on first use and keyed by lower-case table name. A table with no entry gets an empty
// list, so UpgradeTable only writes its version. Within each list the steps must stay in ascending
// version order, because UpgradeTable skips by comparing against the last version it reached.
const QHash<QString, QList<Step>> &steps() {
    static const QHash<QString, QList<Step>> s = [] {
        QHash<QString, QList<Step>> h;
        const QStringList kodSteps103{"ALTER COLUMN IslemCesidi AS VarChar(40)", "ADD COLUMN IslemNo Integer AT 2"};
        // The 1.15 step has an empty clause list, so AlterTable only writes the version. The 1.16
        // step deletes the table, and UpgradeTable then recreates it through EnsureTable and
        // stops.
        h["defkod"] = {{V(1, 3), {alter(kodSteps103)}}, {V(1, 15), {alter({})}}, {V(1, 16), {drop()}}};
        h["nakitkod"] = {{V(1, 3), {alter(kodSteps103)}}, {V(1, 16), {drop()}}};
        QStringList bank16, bank31;
        for (const char *c : {"BankaAdi", "SubeKodu", "FirmaKodu", "FirmaHesNo", "Aciklama", "DosyaAdi"}) {
            bank16 << QStringLiteral("ALTER COLUMN %1 AS VarChar(30)").arg(QLatin1String(c));
            bank31 << QStringLiteral("ALTER COLUMN %1 AS VarChar(40)").arg(QLatin1String(c));
        }
        h["bankbil"] = {{V(1, 16), {alter(bank16)}}, {V(1, 31), {alter(bank31)}}};
        h["nakitbil"] = {
            {V(1, 1), {alter({"ALTER COLUMN BankaHesNo AS VarChar(26)"})}},
            {V(1, 6), {alter({"ADD COLUMN EkBilgi1 VarChar(40) AT 28", "ADD COLUMN EkBilgi2 VarChar(40) AT 29"})}}};
        h["sendika"] = {{V(1, 1), {alter({"ALTER COLUMN BankaHesNo AS VarChar(26)"})}},
                        {V(1, 16),
                         {alter({"ALTER COLUMN SendikaAdi AS VarChar(40)", "ALTER COLUMN GenMrkAdresi AS VarChar(50)",
                                 "ALTER COLUMN BankaSubesi AS VarChar(40)"})}},
                        {V(1, 17), {alter({"ALTER COLUMN Ekonomik MOVE TO 2"})}}};
        {
            // For sskbil 1.16 the SET list is EsasKazanc1..6, PrimOrani1..6 and PrimTutari1..6, 18
            // fields in all, plus PrimToplami. All are set to 0 on rows where PrimToplami is not
            // 0.
            QStringList set = repeat(QStringLiteral("EsasKazanc%1 = 0"), 1, 6) +
                              repeat(QStringLiteral("PrimOrani%1 = 0"), 1, 6) +
                              repeat(QStringLiteral("PrimTutari%1 = 0"), 1, 6);
            set << QStringLiteral("PrimToplami = 0");
            // updateFirst is true, so the UPDATE runs before the two columns are added, whether or
            // not that alter then succeeds.
            Step s16{V(1, 16),
                     {update(QStringLiteral("SET ") + set.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE PrimToplami <> 0")),
                      alter({"ADD COLUMN IsyeriIli VarChar(3) AT 5", "ADD COLUMN IsyeriUniteX VarChar(2) AT 4"})},
                     true};
            h["sskbil"] = {s16, {V(1, 17), {alter({"ALTER COLUMN BelgeTuru AS VarChar(7)"})}}};
        }
        // Each column added here must also stand in VELKORA_DEFTER_KOLONLARI, which defines the
        // table for new databases. In the 1.16 SigMatrahi clause, DEFAULT names a column, so the
        // rebuild fills SigMatrahi with each row's SigKesMatrahi.
        h["defter"] = {{V(1, 4),
                        {alter({"ADD COLUMN EsYrdVar Boolean AT 30", "ADD COLUMN AileYardimi Float AT 31",
                                "ADD COLUMN CocukSayisi Smallint AT 32", "ADD COLUMN CocukYardimi Float AT 33"})}},
                       {V(1, 5), {alter({"ADD COLUMN KiraKes Float AT 50"})}},
                       {V(1, 7),
                        {alter({"ADD COLUMN IsGunuSayisi Smallint", "ADD COLUMN Ikramiye Float",
                                "ADD COLUMN SosyalYardim Float"})}},
                       {V(1, 10),
                        {alter(QStringList{"ADD COLUMN FiiliGunSayisi Smallint"} +
                               adds("Float", {"YemekParasi", "EkGidaParasi", "VasitaParasi", "YipranmaPrimi",
                                              "IzinParasi", "TemizlikParasi", "GiyimParasi", "BayramParasi"}))}},
                       {V(1, 11), {alter(adds("Float", {"SendikaYardimi", "AskBorcu"}))}},
                       {V(1, 12), {alter(adds("Float", {"IkramMatrahi"}))}},
                       {V(1, 13), {alter(adds("Float", {"EkOdeme", "KiraYardimi", "YakacakYardimi", "KokuYardimi"}))}},
                       {V(1, 15), {alter({"ADD COLUMN IkramGunSayisi Smallint"})}},
                       {V(1, 16), {alter({"ADD COLUMN SigMatrahi Float DEFAULT SigKesMatrahi"})}},
                       {V(1, 17),
                        {alter({"ADD COLUMN NormSaati2 Integer", "ADD COLUMN NormUcreti2 Float",
                                "ADD COLUMN NormTutari2 Float", "ADD COLUMN GeceSaati2 Integer",
                                "ADD COLUMN GeceUcreti2 Float", "ADD COLUMN GeceTutari2 Float"})}},
                       {V(1, 18), {alter({"ADD COLUMN EkDersSaati Integer", "ADD COLUMN EkDersTutari Float"})}},
                       {V(1, 19), {alter({"ADD COLUMN BesKes Float", "ADD COLUMN BesKayitNo Integer"})}},
                       {V(1, 20), {alter(adds("Float", {"EkUcret", "CezaKes"}))}},
                       {V(1, 21), {alter(adds("Float", {"KisiBorcu"}))}},
                       {V(1, 22),
                        {alter(adds("Float", {"OzelOdenek", "SigKisaVadeli", "SigPrimiDevlet", "SigPrimiSahis",
                                              "SagPrimiDevlet", "SagPrimiSahis"}))}},
                       {V(1, 31), {alter(adds("Float", {"DamgaIndirimi"}))}},
                       {V(1, 32), {alter(adds("Float", {"GvIstisnasi", "DvIstisnasi"}))}}};
        // The 1.17 alter adds Gece0..Gece31 and Nob0..Nob31 at the end and Gun0 at position 21.
        // The UPDATE that copies Haftalik into Gun0 comes after it in the list, so it runs only
        // when that alter succeeded.
        h["ekders"] = {{V(1, 7), {alter({"ADD COLUMN KacAylik Smallint Default 1 AT 6"})}},
                       {V(1, 16),
                        {alter({"ADD COLUMN NormSaati2 Integer AT 11", "ADD COLUMN NormUcreti2 Float AT 12",
                                "ADD COLUMN GeceSaati2 Integer AT 13", "ADD COLUMN GeceUcreti2 Float AT 14"})}},
                       {V(1, 17),
                        {alter(repeat(QStringLiteral("ADD COLUMN Gece%1 Smallint"), 0, 31) +
                               repeat(QStringLiteral("ADD COLUMN Nob%1 Smallint"), 0, 31) +
                               QStringList{"ADD COLUMN Gun0 Smallint AT 21"}),
                         update(QStringLiteral("SET Gun0 = Haftalik WHERE Haftalik IS NOT NULL"))}},
                       {V(1, 31), {alter(repeat(QStringLiteral("ADD COLUMN EkSaat%1 Smallint"), 0, 31))}}};
        // The same shape at 1.16, with Gece0..Gece7 and Gun0 at position 3, and Gun0 taking
        // Haftalik only after a successful alter.
        h["hafders"] = {{V(1, 16),
                         {alter(repeat(QStringLiteral("ADD COLUMN Gece%1 Smallint"), 0, 7) +
                                QStringList{"ADD COLUMN Gun0 Smallint AT 3"}),
                          update(QStringLiteral("SET Gun0 = Haftalik WHERE Haftalik IS NOT NULL"))}},
                        {V(1, 31), {alter(repeat(QStringLiteral("ADD COLUMN EkSaat%1 Smallint"), 0, 7))}}};
        // At 1.17, IslemTipi and KesTutari are dropped and added again at the end. The re-added
        // columns have no source, so the rebuild leaves them without values. The whole list is one
        // AlterTable call, so if any clause does not apply, the table stays as it was.
        h["icrakes"] = {{V(1, 16), {alter({"ALTER COLUMN DaireAdi AS VarChar(50)"})}},
                        {V(1, 17),
                         {alter(QStringList{"DROP COLUMN IslemTipi", "DROP COLUMN KesTutari",
                                            "ALTER COLUMN KesintiTipi AS Smallint Default 0"} +
                                adds("Float", {"AylikKes", "UcretKes", "IkramKes", "Kesilecek", "KesToplam"}) +
                                repeat(QStringLiteral("ADD COLUMN AylikKes%1 Float"), 1, 12) +
                                repeat(QStringLiteral("ADD COLUMN UcretKes%1 Float"), 1, 12) +
                                repeat(QStringLiteral("ADD COLUMN IkramKes%1 Float"), 1, 12) +
                                QStringList{"ADD COLUMN IslemTipi Smallint", "ADD COLUMN KesTutari Float"})}},
                        {V(1, 18),
                         {alter(repeat(QStringLiteral("ADD COLUMN GunlukKes%1 Float"), 1, 12, 48) +
                                QStringList{"ADD COLUMN GunlukKes Float AT 11"})}}};
        // listesor, and xlistesor through the key mapping, is deleted and made again at 1.2.
        h["listesor"] = {{V(1, 2), {drop()}}};
        h["nakittop"] = {
            {V(1, 4), {alter({"ADD COLUMN AileYardimi Float AT 13", "ADD COLUMN CocukYardimi Float AT 14"})}},
            {V(1, 5), {alter({"ADD COLUMN KiraKes Float AT 31"})}},
            {V(1, 7), {alter(adds("Float", {"Ikramiye", "SosyalYardim"}))}},
            {V(1, 10),
             {alter(adds("Float", {"IsciAyligi", "FazlaMesai", "YemekParasi", "EkGidaParasi", "VasitaParasi",
                                   "YipranmaPrimi", "IzinParasi", "TemizlikParasi", "GiyimParasi", "BayramParasi"}))}},
            {V(1, 11), {alter(adds("Float", {"SendikaYardimi", "AskBorcu"}))}},
            {V(1, 13), {alter(adds("Float", {"EkOdeme", "KiraYardimi", "YakacakYardimi", "KokuYardimi"}))}},
            {V(1, 16), {alter(adds("Float", {"BesKes"}))}},
            {V(1, 17), {alter(adds("Float", {"CezaKes"}))}},
            {V(1, 18), {alter(adds("Float", {"KisiBorcu"}))}},
            {V(1, 19),
             {alter(adds("Float", {"OzelOdenek", "SigKisaVadeli", "SigPrimiDevlet", "SigPrimiSahis", "SagPrimiDevlet",
                                   "SagPrimiSahis", "EmkKisaVadeli", "EmkPrimiDevlet", "EmkPrimiSahis"}))}},
            {V(1, 32), {alter(adds("Float", {"GvIstisnasi", "DvIstisnasi"}))}}};
        h["person"] = {
            {V(1, 1), {alter({"ALTER COLUMN BankHesNo AS VarChar(26)"})}},
            {V(1, 4), {alter({"ADD COLUMN EsYrdVar Boolean AT 29"})}},
            {V(1, 5), {alter({"ADD COLUMN KiraKes Float AT 36"})}},
            {V(1, 7),
             {alter({"ADD COLUMN EksikMesaiSayisi Smallint", "ADD COLUMN Ikramiye Float",
                     "ADD COLUMN SosyalYardim Float"})}},
            {V(1, 10),
             {alter(QStringList{"ADD COLUMN FiiliGunSayisi Smallint"} +
                    adds("Float", {"YemekParasi", "EkGidaParasi", "VasitaParasi", "YipranmaPrimi", "IzinParasi",
                                   "TemizlikParasi", "GiyimParasi", "BayramParasi"}))}},
            {V(1, 11),
             {alter(adds("Float", {"AileYardimi", "CocukYardimi", "SendikaTaz", "SendikaYardimi", "AskBorcu"}))}},
            {V(1, 13), {alter(adds("Float", {"EkOdeme", "KiraYardimi", "YakacakYardimi", "KokuYardimi"}))}},
            {V(1, 14), {alter(adds("Float", {"SskMatEkle"}))}},
            {V(1, 16), {alter({"ADD COLUMN MeslekKodu VarChar(15)"})}},
            {V(1, 17), {alter({"ADD COLUMN Telefon VarChar(15)"})}},
            {V(1, 18),
             {alter({"ADD COLUMN BesKes Float", "ADD COLUMN BesKayitNo Smallint", "ADD COLUMN BesUyeNo VarChar(15)"})}},
            {V(1, 19), {alter(adds("Float", {"EkUcret", "CezaKes"}))}},
            {V(1, 20), {alter({"ALTER COLUMN BesUyeNo AS VarChar(26)"})}},
            {V(1, 21), {alter({"ADD COLUMN Email VarChar(40)"})}},
            {V(1, 22), {alter(adds("Float", {"KisiBorcu"}))}}};
        // MOVE TO 0 clamps to the first index, and the key becomes SenKayitNo, IslemAyi in that
        // spelling.
        h["senkes"] = {{V(1, 1),
                        {alter({"ALTER COLUMN SenKayitNo MOVE TO 0",
                                "ALTER CONSTRAINT IdxPrimary PRIMARY KEY (SenKayitNo, IslemAyi)"})}}};
        return h;
    }();
    return s;
}

// ---- structure of an existing table

struct Structure {
    // columns, source and fillFrom are parallel lists: every insert, move or removal in
    // applyClause is done on all three, so index i always describes the same column.
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<QString> fillFrom;  // per column: old column whose values a new column takes
    QList<QString> source;    // per column: old column name, empty for a new column
    // Case-insensitive, since clauses and the engine may spell a name differently from the
    // definition; -1 when the name is absent.
    int indexOf(const QString &n) const {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].Name.compare(n, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
};

// Maps a type text from the engine or from a clause onto ColumnDef; returns false for anything not
// recognised. The VarChar length is the digits in brackets, or 0 when there are none:
// "VARCHAR(40)" gives 40 and "VarChar" gives 0. SMALLINT is tested before INTEGER, and a bare INT
// matches only exactly.
bool parseType(const QString &text, ColumnDef &c) {
    static const QRegularExpression varchar(QStringLiteral("^(?:VARCHAR|CHARACTER VARYING)\\s*\\(?\\s*(\\d*)\\s*\\)?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString t = text.trimmed().toUpper();
    const auto m = varchar.match(t);
    if (m.hasMatch()) {
        c.Type = ColType::VarChar;
        c.Length = m.captured(1).toInt();
        return true;
    }
    if (t.startsWith(QLatin1String("SMALLINT")))
        c.Type = ColType::Smallint;
    else if (t.startsWith(QLatin1String("INTEGER")) || t == QLatin1String("INT"))
        c.Type = ColType::Integer;
    else if (t.startsWith(QLatin1String("FLOAT")) || t.startsWith(QLatin1String("DOUBLE")) ||
             t.startsWith(QLatin1String("REAL")))
        c.Type = ColType::Float;
    else if (t.startsWith(QLatin1String("BOOLEAN")))
        c.Type = ColType::Boolean;
    else if (t.startsWith(QLatin1String("DATE")))
        c.Type = ColType::Date;
    else if (t.startsWith(QLatin1String("BLOB")) || t.startsWith(QLatin1String("BYTEA")))
        c.Type = ColType::Blob;
    else
        return false;
    return true;
}

// Reads the live table through the dialect and spells each column and key name as the current
// definition does, so clause lookups and the copy use one spelling. Types it does not recognise
// become VarChar(255). Identity comes only from the current definition. Each column starts as its
// own source, with nothing to fill from.
Structure readStructure(TEdbDatabase &db, const QString &name, const TableDef &current) {
    Structure s;
    auto canonical = [&](const QString &n) {
        const int i = current.IndexOf(n);
        return i >= 0 ? current.Columns[i].Name : n;
    };
    QList<TDbColumnInfo> columns;
    QStringList primaryKey;
    db.Dialect().ReadStructure(db, name, columns, primaryKey);
    for (const TDbColumnInfo &info : columns) {
        ColumnDef c;
        c.Name = canonical(info.Name);
        if (!parseType(info.Type, c)) c.Type = ColType::VarChar, c.Length = 255;
        c.Default = info.Default;
        s.columns << c;
    }
    for (const QString &k : primaryKey) s.primaryKey << canonical(k);
    for (ColumnDef &c : s.columns) {
        const int i = current.IndexOf(c.Name);
        c.Identity = i >= 0 && current.Columns[i].Identity;
        s.source << c.Name;
        s.fillFrom << QString();
    }
    return s;
}

// Turns an engine AT position into a list index; count itself is allowed and means append. Example
// with 10 columns: "5" gives 4, "0" gives 0 and "99" gives 10.
int position(const QString &text, int count) {
    // Engine positions are 1-based; anything outside goes to the nearest end.
    const int p = text.toInt();
    return std::clamp(p - 1, 0, count);
}

// Applies one clause to the structure; false when it does not apply.
bool applyClause(Structure &s, const QString &clause) {
    // Each clause must match one pattern whole, after simplified() collapses runs of spaces. A
    // clause that fits none of them fails the alter.
    static const QRegularExpression add(
        QStringLiteral("^ADD COLUMN (\\w+) (\\w+(?:\\(\\d+\\))?)(?: DEFAULT (\\S+))?(?: AT (-?\\d+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alterAs(
        QStringLiteral("^ALTER COLUMN (\\w+) AS (\\w+(?:\\(\\d+\\))?)(?: DEFAULT (\\S+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression move(QStringLiteral("^ALTER COLUMN (\\w+) MOVE TO (-?\\d+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropCol(QStringLiteral("^DROP COLUMN (\\w+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pk(QStringLiteral("^ALTER CONSTRAINT \\w+ PRIMARY KEY \\(([^)]*)\\)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QString c = clause.simplified();
    if (auto m = add.match(c); m.hasMatch()) {
        // Adding a column that already exists fails. A step whose columns an older table already
        // holds is therefore skipped as a whole.
        if (s.indexOf(m.captured(1)) >= 0) return false;
        ColumnDef col;
        col.Name = m.captured(1);
        if (!parseType(m.captured(2), col)) return false;
        QString fill;
        const QString def = m.captured(3);
        // A numeric DEFAULT becomes the column default. A DEFAULT naming an existing column makes
        // the rebuild copy that column's values into the new one. Any other word fails the clause.
        if (!def.isEmpty()) {
            bool numeric = false;
            def.toDouble(&numeric);
            if (numeric)
                col.Default = def;
            else if (s.indexOf(def) >= 0)
                fill = s.columns[s.indexOf(def)].Name;
            else
                return false;
        }
        const int at = m.captured(4).isEmpty() ? s.columns.size() : position(m.captured(4), s.columns.size());
        s.columns.insert(at, col);
        // A new column has no source, so the copy fills it only when fill is set; otherwise it
        // takes its default.
        s.source.insert(at, QString());
        s.fillFrom.insert(at, fill);
        return true;
    }
    if (auto m = alterAs.match(c); m.hasMatch()) {
        const int i = s.indexOf(m.captured(1));
        if (i < 0) return false;
        // Changes the type, and the default when one is given, in place. The source stays, so the
        // rows are copied through a cast to the new type.
        ColumnDef col = s.columns[i];
        if (!parseType(m.captured(2), col)) return false;
        if (!m.captured(3).isEmpty()) col.Default = m.captured(3);
        s.columns[i] = col;
        return true;
    }
    if (auto m = move.match(c); m.hasMatch()) {
        const int i = s.indexOf(m.captured(1));
        if (i < 0) return false;
        // Unlike AT, the target is clamped to an existing index: MOVE TO 2 gives index 1, and MOVE
        // TO 0 gives 0.
        const int to = std::clamp(m.captured(2).toInt() - 1, 0, int(s.columns.size()) - 1);
        s.columns.move(i, to);
        s.source.move(i, to);
        s.fillFrom.move(i, to);
        return true;
    }
    if (auto m = dropCol.match(c); m.hasMatch()) {
        const int i = s.indexOf(m.captured(1));
        if (i < 0) return false;
        // A column of the primary key is never dropped; the clause fails instead.
        for (const QString &k : s.primaryKey)
            if (k.compare(s.columns[i].Name, Qt::CaseInsensitive) == 0) return false;
        s.columns.removeAt(i);
        s.source.removeAt(i);
        s.fillFrom.removeAt(i);
        return true;
    }
    if (auto m = pk.match(c); m.hasMatch()) {
        QStringList keys;
        // Every listed column must exist, and the key is stored in the structure's spelling.
        for (const QString &k : m.captured(1).split(',')) {
            const int i = s.indexOf(k.trimmed());
            if (i < 0) return false;
            keys << s.columns[i].Name;
        }
        s.primaryKey = keys;
        return true;
    }
    return false;
}

void setVersion(TEdbDatabase &db, const QString &name, int version) { EdbModule->SetTableVersionNo(db, name, version); }
}  // namespace

// With no clauses, only the version is written, and only for an existing table. An empty column
// list from readStructure also gives false.
bool AlterTable(TEdbDatabase &DbX, const QString &name, const QStringList &clauses, int version) {
    try {
        if (clauses.isEmpty()) {
            if (!EdbModule->TableExists(DbX, name)) return false;
            setVersion(DbX, name, version);
            return true;
        }
        const TableDef current = TableDefinition(name);
        Structure s = readStructure(DbX, name, current);
        if (s.columns.isEmpty()) return false;
        // Every clause is applied in memory before anything touches the database, so a clause that
        // does not apply returns false with the table untouched.
        for (const QString &c : clauses)
            if (!applyClause(s, c)) return false;

        TableDef target;
        target.Name = name;
        target.Version = version;
        target.Columns = s.columns;
        target.PrimaryKey = s.primaryKey;
        // The rebuild goes into name_yeni; a leftover table of that name is dropped first.
        const QString tmp = name + QStringLiteral("_yeni");
        QStringList into, from;
        // Pairs each target column with what fills it: its old column, else the column a DEFAULT
        // named. A column with neither is left out of the INSERT. Each value goes through the
        // dialect's cast to the target column's type.
        for (int i = 0; i < s.columns.size(); ++i) {
            const QString src = !s.source[i].isEmpty() ? s.source[i] : s.fillFrom[i];
            if (src.isEmpty()) continue;
            into << s.columns[i].Name;
            from << DbX.Dialect().CastTo(s.columns[i], src);
        }
        // Creating, copying, dropping and renaming run inside one transaction, committed only
        // after the last statement.
        TEdbTransaction tr(DbX);
        DbX.Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Q(tmp)));
        QStringList create = CreateTableSql(DbX.Engine(), target, tmp);
        // Only the first statement, which creates the table, runs under the temporary name.
        DbX.Exec(create.takeFirst());
        if (!into.isEmpty())
            DbX.Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                         .arg(Q(tmp), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), Q(name)));
        DbX.Exec(QStringLiteral("DROP TABLE %1").arg(Q(name)));
        DbX.Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Q(tmp), Q(name)));
        // The key constraint was named after name_yeni when the table was created, and is renamed
        // to match the final table name.
        if (!target.PrimaryKey.isEmpty())
            for (const QString &sql : DbX.Dialect().RenamePrimaryKeySql(name, tmp + QStringLiteral("_IdxPrimary"),
                                                                        name + QStringLiteral("_IdxPrimary")))
                DbX.Exec(sql);
        // Identity triggers are made for the final name.
        for (const QString &sql : CreateTableSql(DbX.Engine(), target, name).mid(1)) DbX.Exec(sql);
        tr.Commit();
        // Identity syncing and the version write happen after the commit, outside the rebuild's
        // transaction.
        SyncIdentity(DbX, name);
        setVersion(DbX, name, version);
        return true;
    } catch (const EdbError &) {
        return false;
    } catch (const std::out_of_range &) {
        return false;
    }
}

// found moves to each step's version whether or not that step succeeded, so a step that fails is
// not tried again in this call. Example: a defter table found at 1.15 runs the steps 1.16 to 1.32,
// in list order.
void UpgradeTable(TEdbDatabase &DbX, const QString &name, int found, int current) {
    if (found < MakeVersion(1, 0) || found >= current) return;
    // The x-prefixed copies of defter, nakittop and listesor use the steps of the plain table.
    QString key = name.toLower();
    if (key == QLatin1String("xdefter") || key == QLatin1String("xnakittop") || key == QLatin1String("xlistesor"))
        key = key.mid(1);
    const QList<Step> list = steps().value(key);
    for (const Step &step : list) {
        if (found >= step.version) continue;
        found = step.version;
        bool alterOk = true;
        // A failing UPDATE is ignored, and the step goes on.
        auto runUpdate = [&](const Statement &st) {
            try {
                DbX.Exec(QStringLiteral("UPDATE %1 %2").arg(Q(name), st.sql));
            } catch (const EdbError &) {
            }
        };
        if (step.updateFirst)
            for (const Statement &st : step.statements)
                if (st.kind == Statement::Update) runUpdate(st);
        for (const Statement &st : step.statements) {
            switch (st.kind) {
            // alterOk holds the result of the latest Alter in this step, which decides whether the
            // Updates listed after it run.
            case Statement::Alter: alterOk = AlterTable(DbX, name, st.clauses, step.version); break;
            case Statement::Update:
                if (!step.updateFirst && alterOk) runUpdate(st);
                break;
            // If the table cannot be deleted, the switch is left and the step's remaining
            // statements still run. After a delete, EnsureTable makes the table again, and the
            // upgrade returns with no version write here.
            case Statement::Drop: try { EdbModule->DeleteTable(DbX, name);
                } catch (const EdbError &) {
                    break;
                }
                EnsureTable(DbX, name);
                return;
            }
        }
    }
    // Writes the current version when the last step reached was below it, as for a table whose
    // steps end before the current version or that has none.
    if (found < current) AlterTable(DbX, name, {}, current);
}
