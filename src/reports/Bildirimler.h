#pragma once
// The monthly personnel notification's figures (the institution's single
// "NakitBil" row) and the choice of one ledger column for the payment or
// deduction list. No widgets: the windows only bind their controls here.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

class TEdbModule;

// The notification figures: four lines of persons, accrual and net paid.
class TBildirimVerisi {
public:
    struct TSatir {
        QString Etiket;
        std::array<QString, 3> Alanlar;  // persons, accrual total, net paid total
    };
    static const std::array<TSatir, 4> &Satirlar();
    static const std::array<QString, 3> &Basliklar();
    static QStringList AlanAdlari();  // the twelve columns, line by line

    // `islemAyi` and `islemTipi` name the calculation totals the current
    // line is taken from; `deneme` reads the trial totals.
    TBildirimVerisi(TEdbModule &module, int islemAyi, int islemTipi, bool deneme);

    // Reads the row (zeros when the table is empty) and drops unstored edits.
    // Throws EdbError.
    void Oku();
    QVariant Deger(const QString &alan) const { return m_degerler.value(alan); }
    void Ata(const QString &alan, const QVariant &deger);
    bool Duzenleniyor() const { return m_duzenleniyor; }
    // Writes the twelve figures, adding the row when there is none.
    // Throws EdbError.
    void Kaydet();
    // Takes the current line from the month's calculation totals, adding an
    // empty totals row when there is none. The figures are not stored.
    // Throws EdbError.
    void Guncelle();

private:
    TEdbModule &m_module;
    int m_islemAyi, m_islemTipi;
    bool m_deneme;
    QMap<QString, QVariant> m_degerler;
    bool m_duzenleniyor = false;
};

// The entries of the payment or deduction list chooser, "title [column]".
namespace KesListesi {
const QStringList &SabitGirdiler();
// The fixed entries and the four special deductions by their given names,
// sorted by the Turkish case-insensitive collation.
QStringList Girdiler(const QStringList &ozelKesAdlari);
// The names of the four special deductions: value rows 1, 4, 7 and 10 of
// the "OzelKesSec" lines ("name=value").
QStringList OzelKesAdlari(const QStringList &ozelKesSec);
// Splits an entry: the title before the blank ahead of the first "[", and
// the column between the first "[" and the first "]".
void Ayir(const QString &girdi, QString &listeAdi, QString &fieldAdi);
}  // namespace KesListesi
