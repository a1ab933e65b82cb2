#pragma once
// Bodies that receive a monthly deduction of the members' pay: unions
// ("Sendika" with the month totals "SenKes") and private pension companies
// ("BesBil" with "BesKes"). One row per body in the institution's data
// database; the total of the processing month in the year database. The
// totals are written by the calculation run and may be corrected here.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "storage/EdbDataSource.h"
#include "storage/EdbDataset.h"

struct TKurumTuru {
    QString Table;      // institution table: "Sendika" / "BesBil"
    QString Key;        // "SenKayitNo" / "BesKayitNo"
    QString NameField;  // "SendikaAdi" / "BesKurumAdi"
    QString Totals;     // year table: "SenKes" / "BesKes"
};

namespace KurumTurleri {
const TKurumTuru &Sendika();
const TKurumTuru &Bes();
}  // namespace KurumTurleri

class TKesintiKurumlari {
public:
    TKesintiKurumlari(TEdbDatabase &dataDb, TEdbDatabase &yearDb, const TKurumTuru &tur, int islemAyi);

    const TKurumTuru &Tur() const { return m_tur; }
    TEdbDataset &Kurumlar() { return m_kurumlar; }
    TEdbDataset &Kesinti() { return m_kesinti; }
    TEdbDataSource &KurumKaynak() { return m_kurumKaynak; }
    TEdbDataSource &KesintiKaynak() { return m_kesintiKaynak; }

    void Open();  // throws EdbError
    void Close();
    // Re-reads the month total of the current body; with none, a new one is
    // made ready with the body's number and the month (stored only if a
    // total is typed).
    void KesintiyiOku();
    QString KayitSayisi() const;  // "3 kayıt var"

    // The typed number left in the number field: the body with that number
    // becomes current, or a new body with it is started. Unsaved changes are
    // dropped first. Not a number counts 0.
    void NumarayaGit(const QString &typed);
    // Moves among the bodies, dropping unsaved changes.
    void Git(int row);
    // Stores the body and its month total; false when refused (the reason
    // went to the datasets' OnError, or a conflict re-read the rows).
    bool Kaydet();
    // The month total as typed ("1.234,56" or "1234.56"); an error text
    // naming the field when it is not an amount, nothing changed then.
    QString TutarGir(const QString &typed);
    // Values of the body that its columns cannot take, each named; empty when all fit.
    QString Denetle() const;
    std::function<void(const QString &)> OnError;

    // Deletes the month total, then the body; false with no bodies.
    bool Sil();
    // Replaces the bodies by the defaults of the root database, all or
    // nothing; group k > 0 takes the numbers 100k to 100k + 99 only.
    // Returns the rows copied; throws EdbError.
    int VarsayilanlariAl(TEdbDatabase &rootDb, int grup = 0);

private:
    void iptal();
    TEdbDatabase &m_data;
    TEdbDatabase &m_year;
    TKurumTuru m_tur;
    int m_ay;
    TEdbDataset m_kurumlar;
    TEdbDataset m_kesinti;
    TEdbDataSource m_kurumKaynak;
    TEdbDataSource m_kesintiKaynak;
};

// Group names of the default pension companies: "Hepsi" first, then the
// lines of "BesGruplari.val" in PrgDataDir, or the two built-in groups when
// that file is missing.
QStringList BesGruplari(const QString &prgDataDir);
