#pragma once
// Record order change: the persons of the year put into a new order and
// renumbered 1, 2, 3 … in that order in every person table, in one
// transaction. The ordering list's logic lives here; the windows only show it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "storage/EdbModule.h"

namespace KayitSirasi {

// One row of the ordering list.
struct TSatir {
    qint32 No = 0;      // the current KayitNo
    QString AdiSoyadi;  // PerAdi + " " + Soyadi
    QString Kadrosu;    // post type text
    QString Durumu;     // record type text
    QString Soyadi;     // for the command line's order by surname
    QString PerAdi;
    int KadroTipi = 0;
    int KayitTipi = 0;
};

// Texts of KadroTipi 0..6 and KayitTipi 0..2; "???" outside.
QString KadroMetni(int kadroTipi);
QString DurumMetni(int kayitTipi);

// The persons of the year, by key.
QList<TSatir> ListeOku(TEdbDatabase &yilDb);

// The columns of the list.
enum TKolon { KolonNo, KolonAdiSoyadi, KolonKadrosu, KolonDurumu, KolonSayisi };
QStringList KolonBasliklari();

// The list with its sort state and moves.
class TSiraListesi {
public:
    QList<TSatir> Satirlar;

    // A header click: ascending, the same column again descending, again ascending.
    void KolonTiklandi(int kolon);
    int SiraliKolon() const { return m_kolon; }  // -1 before the first sort
    bool Ters() const { return m_ters; }
    // Sorts by a column; "No" by number, the others as text without regard to case.
    void Sirala(int kolon, bool ters);

    // Moves a row by `atla` rows up or down (to the end at most) and returns
    // its new position; -1 leaves the list as it was.
    int Yukari(int satir, int atla);
    int Asagi(int satir, int atla);
    int Tasi(int satir, int hedef);

    QList<qint32> Sira() const;  // keys in list order

    // By surname, then first name (the command line's order).
    void SoyadinaGoreSirala(bool ters);
    // A named order of the command line: "KayitNo", "AdiSoyadi", "Soyadi",
    // "Kadrosu" or "Durumu" (any case); false for an unknown name.
    bool AdlaSirala(const QString &ad, bool ters);

private:
    int m_kolon = -1;
    bool m_ters = false;
};

// The step field's text as a step: 1 when not an integer, at least 1.
int AtlaDegeri(const QString &metin);

// The renumbered tables, in order.
QStringList TblNames();
// Tables that hold a person's selection or trial rows and follow the new numbers too.
QStringList IzleyenTablolar();

// Progress: a table name followed by " dosyası değiştiriliyor...", a person's
// name, "Kayıtlar tamamlandı.", at last "Dosyalar tamamlandı.". May throw to stop.
using TIlerleme = std::function<void(const QString &metin)>;

struct TSonuc {
    int Kisi = 0;
    int SahipsizSilinen = 0;  // rows of keys without a person, removed
};

// Renumbers the persons of module.DBYearDir in the order of `liste` (every
// person exactly once). All or nothing: any failure leaves the old numbers.
TSonuc Degistir(TEdbModule &module, const QList<TSatir> &liste, const TIlerleme &ilerleme = {});

}  // namespace KayitSirasi
