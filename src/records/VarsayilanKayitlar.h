#pragma once
// Program-wide default records in the root database (unions, pension
// companies, cash account lines) and their definition file in PrgDataDir:
// line 1 the column names, each further line one row, ";" between values.
//
// A file is checked whole before anything is stored: every bad line is named
// and the table is left as it was, since emptying it first and stopping half
// way would lose the defaults.
#include <QString>
#include <QStringList>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

// A typed text as the value of a column: empty text gives null (numbered or
// defaulted by the database); a text that does not fit gives an error naming
// the column, and is never cut.
QString SutunDegeri(const ColumnDef &col, const QString &metin, QVariant &deger);

struct TVarsayilanTur {
    QString Table;    // table of the root database
    QString File;     // file name in PrgDataDir
    QString Caption;  // caption of its window
};

namespace VarsayilanTurleri {
const TVarsayilanTur &Sendikalar();
const TVarsayilanTur &BesBilgileri();
const TVarsayilanTur &NakitKodlari();
}  // namespace VarsayilanTurleri

struct TAktarimSonucu {
    bool Yapildi = false;    // the table was replaced
    int Satir = 0;           // rows stored
    QStringList Hatalar;     // one text per refused line, or the reason nothing was done
    QStringList Atlananlar;  // names of line 1 that fill no column
    QString Metin() const;
};

class TVarsayilanKayitlar {
public:
    TVarsayilanKayitlar(TEdbDatabase &root, const QString &prgDataDir, const TVarsayilanTur &tur);

    const TVarsayilanTur &Tur() const { return m_tur; }
    QString DosyaYolu() const;
    bool DosyaVar() const;

    // Replaces the table by the rows of the file, all or nothing. A file
    // with fewer than two lines, or whose line 1 names no column, changes
    // nothing (Yapildi false, no error).
    TAktarimSonucu DosyadanAktar();
    // The same for a given text (the file's contents).
    TAktarimSonucu MetindenAktar(const QString &metin);
    // The bytes of a file: UTF-8 or Windows-1254, a file that mixes them
    // (an invalid byte) is refused as the data import refuses it.
    TAktarimSonucu BaytlardanAktar(const QByteArray &baytlar);

    // Writes the table to the file (replaced whole, never half written);
    // returns the number of rows. Throws EdbError on a read or write failure.
    int DosyayaYaz();
    QString DosyaMetni(int *satir = nullptr);

    // One line of the file: values split at ";" outside double quotes.
    static QStringList SatiriBol(const QString &satir);
    static QString DegerYaz(const QString &deger);

private:
    TEdbDatabase &m_root;
    QString m_dir;
    TVarsayilanTur m_tur;
};
