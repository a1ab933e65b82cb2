#pragma once
// Month-to-month comparison: per person the gross, deductions, net, tax
// base and premium days of a month and kind of payroll against the month
// before, with the differences and a mark where a value moved by more than
// a share the clerk sets. Persons paid only this month or only last month
// are listed apart.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "reports/RaporSablonu.h"
#include "reports/RaporVerisi.h"

class TEdbDatabase;

struct TKarsilastirmaSatiri {
    enum TDurum { Devam, Yeni, Ayrilan };
    static constexpr int DegerSayisi = 5;
    // Brut (HakToplami), Kesinti (KesToplami), Net (NetOdenen), Matrah
    // (GvMatrahi), Gun (SigGunSayisi), each summed over the person's rows.
    enum TDeger { Brut, Kesinti, Net, Matrah, Gun };

    int KayitNo = 0;
    QString PerAdi, Soyadi;
    TDurum Durum = Devam;
    std::array<double, DegerSayisi> Onceki{}, Simdiki{};
    std::array<bool, DegerSayisi> Isaret{};

    double Fark(int d) const { return Simdiki[size_t(d)] - Onceki[size_t(d)]; }
    bool Isaretli() const;
};

// Whether the change from `onceki` to `simdiki` is more than `yuzde` per
// cent of `onceki`; any change of a value that was 0 is.
bool DegisimIsaretli(double onceki, double simdiki, double yuzde);

class TAyKarsilastirma {
public:
    static constexpr double VarsayilanPay = 10;  // per cent

    // `ay` the month of the selection (its kind `islemTipi`) in the open year;
    // January has no month before it in the year and lists everyone as new.
    TAyKarsilastirma(TEdbDatabase &db, int ay, int islemTipi, double yuzde = VarsayilanPay);

    // Reads both months' permanent ledger rows. Throws EdbError.
    void Hazirla();

    const QList<TKarsilastirmaSatiri> &Satirlar() const { return m_satirlar; }
    int Ay() const { return m_ay; }
    int OncekiAy() const { return m_ay - 1; }
    int IslemTipi() const { return m_islemTipi; }
    double Pay() const { return m_yuzde; }

    static QStringList DegerAdlari();  // "Brüt", "Kesinti", "Net", "Matrah", "Prim Günü"
    static QString DurumAdi(TKarsilastirmaSatiri::TDurum d);

    // The rows for the report: Table1 with a row per person (group field
    // "Durum"), and the variables of its title. `baslik` names the
    // institution, `yil` the year.
    TRaporVerisi RaporVerisi(const QString &kurum, int yil) const;

private:
    TEdbDatabase *m_db;
    int m_ay, m_islemTipi;
    double m_yuzde;
    QList<TKarsilastirmaSatiri> m_satirlar;
};

// The shipped template's file name in the program data folder.
inline constexpr const char *AyKarsilastirmaSablonu = "AyKarsilastirma.vkr";
