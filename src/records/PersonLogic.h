#pragma once
// Logic of the personnel record window: the current person among the rows
// of Person, going to a number or creating it, the new-person values, saving
// with the column widths checked, the post type's title, and deleting a
// person with every row that belongs to it. The window binds its controls to
// Persons() and calls these.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "storage/EdbDataset.h"
#include "storage/EdbModule.h"

class TPersonLogic {
public:
    TPersonLogic(TEdbDatabase &yearDb, const QDate &islemTarihi);

    // Fixed display names of the header's choice fields.
    static QStringList KayitDurumuAdlari();  // İşlem Dışı, Kayıtlı, Silinmiş
    static QStringList KadroAdlari();        // six post types, without "Hepsi"
    static QStringList SigortaAdlari();      // three insurance types
    static QStringList AyrilmaNedenleri();   // built-in leaving reasons
    static QStringList EksikGunNedenleri();  // built-in missing-day reasons

    // Column values of a new person (the number comes separately).
    static QVariantMap YeniKisiDegerleri(const QDate &islemTarihi);
    // Tables whose rows of a person go with it when it is deleted.
    static QStringList KisiTablolari();

    // The search list's statement: first name and surname as prefixes
    // (bound, never spliced into the text), ordered by the filtered fields,
    // else by `order` ("PerAdi,Soyadi" or a column of the list).
    static QString ListeSql(SqlEngine engine, const QString &adi, const QString &soyadi, const QString &order,
                            QVariantMap &binds);

    // Whether "apply to everybody" copies a column of Person or of the
    // timesheet row (EkDers).
    static bool HerkeseAktarilir(const QString &tablo, const QString &kolon);
    // Sets the column of every person, or of every person's timesheet row of
    // the month (rows made with the new-row values where missing), in one
    // transaction. Returns the number of persons. Throws EdbError; then
    // nothing changed.
    static int HerkeseAktar(TEdbDatabase &db, const QString &tablo, const QString &kolon, const QVariant &deger,
                            int islemAyi);

    void Open();  // persons in number order; throws EdbError
    TEdbDataset &Persons() { return m_persons; }
    int KayitSayisi() const { return m_persons.RecordCount(); }
    qint32 KayitNo() const { return m_persons.Value(QStringLiteral("KayitNo")).toInt(); }

    // The number field was left with `text`: unsaved changes are dropped,
    // then the person of that number becomes current or a new one is
    // appended with it (text that is not a number counts as 0). The new row
    // is stored by the next save.
    void GitVeyaEkle(const QString &text);

    // Navigation; each drops unsaved changes of the current person first.
    void Ilk();
    void Onceki();
    void Sonraki();
    void Son();
    bool Git(qint32 kayitNo);

    // Empty when every text of the current row fits its column; otherwise
    // the refusal naming the first field that does not.
    QString GenislikHatasi() const;
    // Stores the current person when it is new or changed. False with the
    // reason in `hata` (nothing is cut to fit, nothing stored).
    bool Kaydet(QString &hata);

    // A new post type from the header: sets the post and writes its name
    // into the title.
    void KadroDegisti(int kadroTipi);

    // Makes the trial selection list hold only the current person, for a
    // trial run of that person alone. The work table is rewritten whole in
    // one transaction, as the selection window stores a list: it holds no
    // clerk's edits to protect row by row. Throws EdbError; then the list is
    // as it was.
    void DenemeListesiYaz();

    // Deletes the current person and its rows of every person table in one
    // transaction. False with a Turkish message when anything failed; then
    // nothing was deleted. Unsaved changes are stored first.
    bool Sil(QString &hata);

private:
    TEdbDatabase &m_db;
    QDate m_islemTarihi;
    TEdbDataset m_persons;
};
