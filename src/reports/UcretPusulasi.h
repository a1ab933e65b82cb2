#pragma once
// The payslip "Ücret Pusulası": per person of the selection, the month's
// ledger rows of one kind of payroll as the lines a person reads: every
// non-zero pay item and deduction under its Turkish name, the bases, taxes
// and exemptions, the three totals of the ledger and the account it is paid
// to. Amounts are whole kuruş, so the lines add up exactly.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TEdbDatabase;

struct TPusulaKalemi {
    QString Ad;
    qint64 Kurus = 0;
};

struct TUcretPusulasi {
    int KayitNo = 0;
    QString PerAdi, Soyadi, KimlikNo, Unvani, Iban;
    // Days of the person's main row (the month's own row when there are
    // difference rows beside it).
    int IsGunu = 0, SigortaGunu = 0, EksikGun = 0;
    QString EksikGunNedeni;  // empty when no day is missing
    int SatirSayisi = 0;     // ledger rows summed

    // Pay items sum to HakToplami and deductions to KesToplami; a ledger
    // whose totals hold more than its columns (a corrected row) gets one
    // line for the rest, so that the printed figures still add up.
    QList<TPusulaKalemi> Odemeler, Kesintiler;
    // Bases, exemptions and the parts of the premiums: shown, not summed.
    QList<TPusulaKalemi> Bilgiler;
    // The special deductions, taken out when the net is paid to the bank.
    QList<TPusulaKalemi> OdemedeKesilenler;
    qint64 HakToplami = 0, KesToplami = 0, NetOdenen = 0;  // the ledger's own

    QString AdiSoyadi() const;
    qint64 HesabaAktarilacak() const;  // NetOdenen less the special deductions
    // "0012 Ayşe Yılmaz.pdf": the record number and a name safe in a path.
    QString DosyaAdi() const;
};

struct THesapAyarlari;

struct TPusulaAyarlari {
    QString KurumAdi;
    int Yil = 0, Ay = 0;  // the processing month
    int IslemTipi = 0;
    bool Deneme = false;            // the trial selection and ledger
    int Siralama = 0;               // the selection's sort order (0 number, 1 surname, 2 post, 3 first name)
    QStringList OzelKesintiAdlari;  // the four special deductions' names
    QString OzelOdenekAdi;          // the special allowance's name
    QStringList EksikGunNedenleri;  // by the stored index
};

// The settings of a run's payslips: the processing month of `islemTarihi`,
// the names of the institution, the allowance and the special deductions
// from `ayarlar` and the parameter set in use, the missing-day reasons.
TPusulaAyarlari PusulaAyarlari(const THesapAyarlari &ayarlar, const QDate &islemTarihi, int islemTipi, bool deneme,
                               int siralama);

// The payslips of the selection in its order. Throws EdbError.
QList<TUcretPusulasi> UcretPusulalariOku(TEdbDatabase &db, const TPusulaAyarlari &ayar);

// Heading lines of every payslip of a run: title, institution, period.
struct TPusulaBasligi {
    QString Baslik = QStringLiteral("ÜCRET PUSULASI");
    QString Kurum;
    QString Donem;  // "Ocak 2024 - Aylık Ücret"
};
TPusulaBasligi PusulaBasligi(const TPusulaAyarlari &ayar);

// An amount as every printout writes it: 1.234,56.
QString PusulaTutari(qint64 kurus);
// A person's name as part of a file name: no path separators, no control
// characters, none of the characters Windows refuses, no leading dot.
QString GuvenliDosyaAdi(const QString &ad);
