#pragma once
// The monthly timesheet of lesson and hour pay: the work month and its day
// layout, the timesheet row (EkDers) and weekly program (HafDers) of the
// current person, the hour totals and fixed wages, and the exchange of the
// timesheets of all persons with semicolon-separated files keyed by KimlikNo.
// Weekdays are numbered 1 = Sunday ... 7 = Saturday.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <stdexcept>

#include "storage/EdbDataset.h"
#include "storage/EdbModule.h"

// The month whose days the timesheet shows: the processing month from its
// 25th day on, otherwise the month before it.
struct TIsAyi {
    int Yil = 0;
    int Ay = 0;
    int GunSayisi = 0;  // D
    int IlkGun = 0;     // weekday of day 1
    int SonGun = 0;     // weekday of day D

    static TIsAyi Hesapla(const QDate &islemTarihi);
    static int HaftaGunu(const QDate &d);  // 1 = Sunday
    // Weekday of each grid day 1..31 under a distribution (1 or 2); 0 for
    // the days 29 to 31 that the work month lacks. Index 0 is unused.
    std::array<int, 32> HaftaGunleri(int kacAylik) const;
    // Titles of the block of days 15 to 31 and of the block of days 1 to 14.
    QString Baslik1() const;
    QString Baslik2(int kacAylik) const;
};

// "Saat Toplamı Aktar": hour totals of the day cells (index 1..31, empty 0).
struct TGunHucreleri {
    std::array<int, 32> Gun{}, Gece{}, Nob{}, EkSaat{};
};
struct TToplamSecenekleri {
    bool TekToplam = true;   // "Tek toplamlı olsun"
    bool NobetGece = false;  // "Nöbetler, gece ücretli"
    bool NobetAyri = false;  // "Nöbetler, ayrı olsun"
};
struct TSaatToplamlari {
    int NormSaati = 0, GeceSaati = 0, NormSaati2 = 0, GeceSaati2 = 0;
};
TSaatToplamlari SaatToplamlari(const TGunHucreleri &h, int gunSayisi, int kacAylik, const TToplamSecenekleri &s);

// The timesheet row and weekly program of the current person.
class TPuantaj {
public:
    TPuantaj(TEdbDatabase &yearDb, const QDate &islemTarihi);

    const TIsAyi &IsAyi() const { return m_isAyi; }
    int IslemAyi() const { return m_islemAyi; }
    TEdbDataset &Satir() { return m_satir; }
    TEdbDataset &Program() { return m_program; }

    // Column values of a new timesheet row of a person.
    static QVariantMap YeniSatirDegerleri(qint32 kayitNo, int islemAyi, int kadroTipi, int sigortaTipi);

    // Reads the rows of a person. A person without a timesheet row of the
    // month gets a new one in the data set, stored only once something in it
    // changed. Throws EdbError.
    void KisiyeGec(qint32 kayitNo, int kadroTipi, int sigortaTipi);
    void Kapat();
    bool Acik() const { return m_satir.Active(); }
    // Whether the row shown is stored, or only prepared.
    bool Kayitli() const { return m_satir.state() != TEdbDataset::State::Insert; }
    int KacAylik() const;

    // Puts the row into edit (a prepared row stays new).
    void Duzenle();
    // Stores the row when it is stored and changed, or new and changed.
    bool Kaydet(QString &hata);
    // Drops unsaved changes of the row.
    void Vazgec();

    // Header changes written into the row.
    void KadroDegisti(int kadroTipi);
    void SigortaDegisti(int sigortaTipi);

    // "Haftalık Saatler": the last seven days of the work month become the
    // weekly program. Stores the program. False with `hata` on an engine
    // error.
    bool HaftalikSaatler(QString &hata);
    // "Aylık Saatler": the month from the weekly program; false when the
    // person has none (nothing changes). The row is stored.
    bool AylikSaatler(QString &hata);
    // "Saat Toplamı Aktar", stored.
    bool SaatToplamiAktar(const TToplamSecenekleri &s, QString &hata);
    // "Sabit Saat Ücretleri": standard day and night hour wages raised by the
    // person's different-pay rate, rounded to 6 places; stored.
    bool SabitUcretler(double gunduz, double gece, double ucretFarki, double yuvarlamaPayi, QString &hata);
    // "Saat/Ücret Sıfırla": KacAylik 1, every later column emptied; stored.
    bool Sifirla(QString &hata);

    // Sum of a row of day cells ("Gun", "Gece", "Nob", "EkSaat"), days 1..31.
    int Toplam(const QString &onEk) const;

private:
    TGunHucreleri hucreler() const;
    bool post(QString &hata);

    TEdbDatabase &m_db;
    TIsAyi m_isAyi;
    int m_islemAyi;
    TEdbDataset m_satir;
    TEdbDataset m_program;
    qint32 m_kayitNo = 0;
    QVariantMap m_hazirlanan;  // values of a prepared new row, to see whether it changed
};

// Exchange files of all persons' timesheets.
namespace PuantajDosyasi {

// A failure that stops an export or import; nothing was stored or written.
class THata : public std::runtime_error {
public:
    explicit THata(const QString &m) : std::runtime_error(m.toStdString()), Mesaj(m) {}
    QString Mesaj;
};

// Column names and their titles in exchange files, position by position.
struct TAlanHaritasi {
    QStringList Kolonlar;
    QStringList Basliklar;
};
TAlanHaritasi VarsayilanHarita();
// "UcretAktar.csv" of the folder; the built-in map is written there when the
// file is missing (and used when it cannot be written).
TAlanHaritasi HaritaOku(const QString &prgDataDir);
QString HaritaDosyasi(const QString &prgDataDir);
// "Ucret-2024-3.csv"
QString OnerilenAd(const QDate &islemTarihi);

// One line of a ";" list, quotes honoured; and the other way round.
QStringList SatirBol(const QString &satir);
QString SatirBirlestir(const QStringList &degerler);

// Writes every person with hours in the month's timesheet (Windows-1254,
// replacing the file). Returns the number of persons written. Throws THata
// or EdbError.
int DisaAktar(TEdbDatabase &db, int islemAyi, const TAlanHaritasi &harita, const QString &dosya);

struct TIceAktarimSonucu {
    int Aktarilan = 0;           // lines stored
    QStringList Bulunamayanlar;  // "satır N: KimlikNo X" of lines that match no person
    bool Bos = false;            // fewer than two lines or no importable column: nothing done
};
// Reads and checks the whole file, then stores every line whose KimlikNo
// matches a person in one transaction. A file without a KimlikNo column or a
// value its column cannot take throws THata naming the line; then nothing is
// stored.
TIceAktarimSonucu IceAktar(TEdbDatabase &db, int islemAyi, const TAlanHaritasi &harita, const QString &dosya);

}  // namespace PuantajDosyasi
