#pragma once
// The payment list: the net amounts of the month's calculations gathered per
// selected person into the payment table `BankOde`, with the chosen special
// deductions taken out of each person's transfer and paid to their payees.
#include <QString>
#include <QStringList>
#include <array>

class TEdbDatabase;

// The ticks of the payment list window.
struct TOdentiSecimi {
    // Kinds of calculation gathered, by IslemTipi 1 to 6 (index 0 unused):
    // daily, monthly, difference, lesson wages, special allowance, extras.
    std::array<bool, 7> Turler{};
    // Special deductions 1 to 4 taken out (index 0 unused); only with KesListe.
    std::array<bool, 5> Ozel{};
    bool KesListe = false;  // deduction payment list instead of the net list
    bool MaasDisketi = false;
    bool Deneme = false;  // read the trial selection and ledger

    // The box of a selection's kind of operation (1 to 6) ticked; 0 ticks none.
    static TOdentiSecimi SecimTuruyle(int islemTipi, bool deneme);
};

// "<", the piece of each ticked kind ("--Günlük Ücret" ...), then "-->".
QString OdentiAltBasligi(const TOdentiSecimi &s);

// What follows the transfer: the bank file window or one of the two
// payment list reports of the catalogue.
enum class TOdentiSonrasi { BankaDisketi, NetOdenti, KesOdenti };
TOdentiSonrasi OdentiSonrasi(const TOdentiSecimi &s);
QString OdentiRaporIslemi(TOdentiSonrasi s);  // "Set_NetOdenti" / "Set_KesOdenti"; empty for the bank window

// Value row `satir` (1-based) of a parameter list of "name=value" lines;
// empty beyond the list.
QString ParametreSatiri(const QStringList &liste, int satir);
// A payee's full name split at its last blank into first name and surname.
void AdSoyadAyir(const QString &adSoyad, QString &adi, QString &soyadi);

struct TOdentiSonucu {
    int KisiSayisi = 0;   // person rows written
    int AlaciSayisi = 0;  // payee rows written
    double Toplam = 0;    // sum of NetOdenen over all rows
};

// Empties `BankOde` of the year database and refills it for the ticked
// persons of the selection, in one transaction (all or nothing).
// `islemAyi` is the processing month, `ozelKesSec` the special-deduction
// list of the parameters. Throws EdbError on an engine error.
TOdentiSonucu OdemeTransferi(TEdbDatabase &yil, const TOdentiSecimi &secim, int islemAyi,
                             const QStringList &ozelKesSec);
