#pragma once
// Year end: the next year's database of the institution, built from scratch
// with the data that lives on from year to year (parameters, active persons
// and their family, children, weekly plans, enforcement orders and refund
// data). It is built aside and put in place only when every table arrived,
// so a failure leaves no new year and the current year is only read.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/DateDir.h"
#include "storage/EdbModule.h"

namespace YilSonu {

// The next year Y1, the one after it, its folder name and the earliest
// processing date the year end accepts.
struct THedef {
    int Y1 = 0;
    int Y2 = 0;
    QString Klasor;  // empty for year-folder styles that give none
    QDate EnErkenTarih;
};
// The last year a date can be typed in.
constexpr int SonYil = 9999;
THedef Hedef(const QDate &islemTarihi, int startMonth = 1, TYearDirStyles style = TYearDirStyles::ysOneYear);

// "Bu işlem için 31.12.2024 tarihini\rgirmelisiniz!" (\r as a line break).
QString TarihUyarisi(const QDate &enErkenTarih);
QString SilmeSorusu(const QString &klasor);
QString TamamMesaji();

// One carried table: where its rows come from and what is left behind.
struct TTasinan {
    QString Tablo;
    enum Kaynak { Hepsi, Kisiler, KisiTablosu } Nereden = Hepsi;
    QStringList Haric;  // columns not copied
};
// In the order they are copied.
QList<TTasinan> TasinanTablolar();

struct TSonuc {
    QString VeritabaniAdi;                // engine name of the new year
    QList<QPair<QString, int>> Satirlar;  // rows copied per table
    bool EskisiKenarda = false;           // an existing next year was kept aside
};

// Told before each table (1-based); may throw to stop the year end.
using TIlerleme = std::function<void(const QString &tablo, int sira, int toplam)>;

// The next year of `dataName` already has a database.
bool SonrakiYilVar(TEdbModule &module, const QString &dataName, const THedef &hedef);

// Builds the year of `hedef` from the year open in module.DBYearDir. An
// existing next year is replaced (and kept aside) only with `varOlaniDegistir`;
// otherwise EdbError. Engine errors and anything the progress throws leave
// no new year behind.
TSonuc YilSonuIslemleri(TEdbModule &module, const QString &dataName, const THedef &hedef, bool varOlaniDegistir,
                        const TIlerleme &ilerleme = {});

}  // namespace YilSonu
