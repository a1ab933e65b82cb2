/*
 * Produces the wage files for the accounting system from the lesson-hour query of the wage accrual
 * list. UcretDisketi reads the column mapping (writing a default one when the file is missing) and
 * runs the query. It then checks the identity numbers of the people it would write and turns the
 * mapped columns into a text file. UcretPuantaji runs the same query and writes a timesheet
 * workbook with per-day values. Both refuse to write while any such person has a wrong or missing
 * identity number.
 */
#include "exports/UcretDosyalari.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <functional>

#include "components/CsvFiles.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "components/SayiOkuma.h"
#include "records/KimlikDenetimi.h"

namespace UcretDosyalari {

// The month has no leading zero, so the third month gives "-3" at the end.
QString DisketAdi(const QDate &t) { return QStringLiteral("Ucret-%1-%2.txt").arg(t.year()).arg(t.month()); }
QString PuantajAdi(const QDate &t) { return QStringLiteral("Puantaj-%1-%2.xls").arg(t.year()).arg(t.month()); }
QString HaritaDosyasi(const QString &prgDataDir) { return prgDataDir + QStringLiteral("DisketAktar.csv"); }

namespace {
// The mapping file's line rule: blanks (every space character) around values
// are dropped and end an unquoted value, and make a written value quoted.
TDelimitedRules haritaKurallari() {
    TDelimitedRules k;
    k.Blanks = TDelimitedRules::SpaceBlanks;
    k.QuoteAlso = TDelimitedRules::QuoteSpaces;
    return k;
}
}  // namespace

QStringList ListeBol(const QString &satir) { return DelimitedText::Split(satir, haritaKurallari()); }

QString ListeBirlestir(const QStringList &degerler) { return DelimitedText::Line(degerler, haritaKurallari()); }

// Two lists of equal length: the query's column names and the headings written for them, pair by
// pair.
THarita VarsayilanHarita() {
    return {{"KimlikNo", "PerAdi", "Soyadi", "NormSaati", "GeceSaati", "NormUcreti", "GeceUcreti", "NormSaati2",
             "GeceSaati2", "NormUcreti2", "GeceUcreti2"},
            {"KimlikNo", "Adi", "Soyadi", "SaatTop1", "SaatTop2", "SaatUcr1", "SaatUcr2", "SaatTop3", "SaatTop4",
             "SaatUcr3", "SaatUcr4"}};
}

bool HaritaOku(const QString &prgDataDir, THarita &h, QString &hata) {
    const QString yol = HaritaDosyasi(prgDataDir);
    // A missing file is created from the defaults as UTF-8 with CRLF line ends. The defaults are
    // returned whether or not the write succeeds.
    if (!QFileInfo::exists(yol)) {
        h = VarsayilanHarita();
        OzelDosya f(yol);
        const QByteArray b = (ListeBirlestir(h.Kaynaklar) + QStringLiteral("\r\n") + ListeBirlestir(h.Basliklar) +
                              QStringLiteral("\r\n"))
                                 .toUtf8();
        // A folder that cannot take the file still gets the defaults.
        if (f.open(QIODevice::WriteOnly)) {
            f.write(b);
            f.commit();
        }
        return true;
    }
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        hata = QObject::tr("%1 okunamadı: %2").arg(yol, f.errorString());
        return false;
    }
    // MetinCoz decodes the bytes. Trailing CRs are dropped and blank lines at the end are removed,
    // so a final line break or empty trailing lines do not count.
    QStringList satirlar = LibDovrik::MetinCoz(f.readAll()).Metin.split(u'\n');
    for (QString &s : satirlar)
        if (s.endsWith(u'\r')) s.chop(1);
    while (!satirlar.isEmpty() && satirlar.constLast().trimmed().isEmpty()) satirlar.removeLast();
    const QString ad = QFileInfo(yol).fileName();
    if (satirlar.size() != 2) {
        hata = QObject::tr("%1, satır %2: dosya iki satır olmalı (kaynak kolonlar ve başlıklar).")
                   .arg(ad)
                   .arg(satirlar.size() < 2 ? satirlar.size() + 1 : 3);
        return false;
    }
    h.Kaynaklar = ListeBol(satirlar[0]);
    h.Basliklar = ListeBol(satirlar[1]);
    for (int i = 0; i < 2; ++i) {
        const QStringList &l = i == 0 ? h.Kaynaklar : h.Basliklar;
        // An empty name anywhere, including one between two separators, rejects the file.
        if (l.isEmpty() || l.contains(QString())) {
            hata = QObject::tr("%1, satır %2: boş ad var.").arg(ad).arg(i + 1);
            return false;
        }
    }
    if (h.Kaynaklar.size() != h.Basliklar.size()) {
        hata = QObject::tr("%1, satır 2: %2 başlık var, satır 1'de %3 kolon var.")
                   .arg(ad)
                   .arg(h.Basliklar.size())
                   .arg(h.Kaynaklar.size());
        return false;
    }
    return true;
}

bool DersSaatleri(TListeler &listeler, TRaporTablosu &tablo, QString &hata) {
    // The operation also reads its report template; its query result is
    // what counts here.
    listeler.Set_UcrTahakkuk1();
    // A table without columns means the query failed, and its message comes from listeler.Hata.
    tablo = listeler.Veri.table1;
    if (tablo.Kolonlar().isEmpty()) {
        hata = listeler.Hata;
        return false;
    }
    return true;
}

namespace {
QString SayiMetni(const QVariant &v, QChar ondalik) {
    // Doubles are written with the given decimal sign in the AnlamliHam form, dates as dd.MM.yyyy,
    // and anything else as its plain text.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        TSayiYazimi yazim;
        yazim.Ondalik = ondalik;
        yazim.Bicim = TSayiYazimi::AnlamliHam;
        return SayiMetniYaz(v.toDouble(), yazim);
    }
    case QMetaType::QDate: return v.toDate().toString(u"dd.MM.yyyy");
    default: return v.toString();
    }
}
}  // namespace

bool DisketMetni(const TRaporTablosu &t, const THarita &h, QChar ondalik, QByteArray &metin, QString &hata) {
    metin.clear();
    std::vector<int> kolonlar;
    QStringList basliklar;
    for (int i = 0; i < h.Kaynaklar.size(); ++i) {
        int k = -1;
        // Names match regardless of case; when several columns match, the last one is used.
        for (int c = 0; c < t.Kolonlar().size(); ++c)
            if (t.Kolonlar()[c].compare(h.Kaynaklar[i], Qt::CaseInsensitive) == 0) k = c;
        if (k < 0) {
            hata = QObject::tr("DisketAktar.csv, satır 1: \"%1\" adlı kolon yok.").arg(h.Kaynaklar[i]);
            return false;
        }
        kolonlar.push_back(k);
        basliklar << h.Basliklar.value(i);
    }
    // An empty mapping yields empty text, for which UcretDisketi then writes no file.
    if (basliklar.isEmpty()) return true;
    QStringList satirlar{basliklar.join(u';')};
    const auto saat = [&t](qsizetype r, const char *ad) {
        return t.Deger(r, t.KolonNo(QString::fromLatin1(ad))).toDouble();
    };
    for (qsizetype r = 0; r < t.SatirSayisi(); ++r) {
        // Rows with less than one hour in total are skipped, and UcretDisketi checks identity
        // numbers by the same rule.
        if (saat(r, "NormSaati") + saat(r, "GeceSaati") + saat(r, "NormSaati2") + saat(r, "GeceSaati2") < 1) continue;
        QStringList d;
        for (int k : kolonlar) d << SayiMetni(t.Deger(r, k), ondalik);
        satirlar << ListeBirlestir(d);
    }
    // Every line ends with CRLF, including the last, and AnsiBaytlar converts the text to bytes.
    metin = LibDovrik::AnsiBaytlar(satirlar.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return true;
}

bool MetinKaydet(const QString &yol, const QByteArray &metin, QString &hata) {
    OzelDosya f(yol);
    // A short write counts as a failure, and commit runs only after the whole text has been
    // written.
    if (!f.open(QIODevice::WriteOnly) || f.write(metin) != metin.size() || !f.commit()) {
        hata = QObject::tr("Dosya yazılamadı: %1\n%2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

TUcretKodlari UcretKodlari(const TListeler &l) {
    // Rows 2, 4 and 6 of the UcretTurleriSec list give the day, night and duty codes. When both
    // the row and row 1 are null, the default is used; otherwise the row's text must be a number,
    // or the code becomes 0.
    const auto kod = [&l](int satir, qint64 varsayilan) {
        const QString liste = QStringLiteral("UcretTurleriSec");
        if (l.ParametreDegeri(liste, satir).isNull() && l.ParametreDegeri(liste, 1).isNull()) return varsayilan;
        bool ok = false;
        const qint64 n = l.ParametreDegeri(liste, satir).trimmed().toLongLong(&ok, 10);
        return ok ? n : qint64(0);
    };
    return {kod(2, 101), kod(4, 102), kod(6, 119)};
}

void PuantajDoldur(const TRaporTablosu &t, const TUcretKodlari &kodlar, TCalismaKitabi &kitap) {
    kitap.YeniKitap(QStringLiteral("Ücret Puantajı"));
    // Row 1 is the heading: identity, data type, then Gun1 to Gun31, with day d in column d + 2.
    kitap.HucreYaz(1, 1, QStringLiteral("T.C.Kimlik No"));
    kitap.SutunGenisligi(1, 13);
    kitap.HucreYaz(1, 2, QStringLiteral("Veri Tipi"));
    kitap.SutunGenisligi(2, 8);
    for (int d = 1; d <= 31; ++d) {
        kitap.HucreYaz(1, d + 2, QStringLiteral("Gun%1").arg(d));
        kitap.SutunGenisligi(d + 2, 7);
    }
    const auto gun = [&t](qsizetype r, const QString &ad, int d) {
        return t.Deger(r, t.KolonNo(ad + QString::number(d))).toLongLong();
    };
    int satir = 1;
    for (qsizetype r = 0; r < t.SatirSayisi(); ++r) {
        bool ok = false;
        // A non-numeric identity is written as 0.
        qint64 kimlik = t.Deger(r, t.KolonNo(QStringLiteral("KimlikNo"))).toString().trimmed().toLongLong(&ok, 10);
        if (!ok) kimlik = 0;
        struct TAday {
            qint64 deger[31];
            qint64 kod;
        } adaylar[3];
        for (int d = 1; d <= 31; ++d) {
            // The day values are Gun plus EkSaat, then Gece, then Nob, each read as an integer.
            adaylar[0].deger[d - 1] = gun(r, QStringLiteral("Gun"), d) + gun(r, QStringLiteral("EkSaat"), d);
            adaylar[1].deger[d - 1] = gun(r, QStringLiteral("Gece"), d);
            adaylar[2].deger[d - 1] = gun(r, QStringLiteral("Nob"), d);
        }
        adaylar[0].kod = kodlar.Gunduz;
        adaylar[1].kod = kodlar.Gece;
        adaylar[2].kod = kodlar.Nobet;
        // A kind with a zero total for the month gets no row. Otherwise one row carries its code
        // and only its positive days.
        for (const TAday &a : adaylar) {
            qint64 toplam = 0;
            for (qint64 v : a.deger) toplam += v;
            if (toplam == 0) continue;
            ++satir;
            kitap.HucreYaz(satir, 1, QVariant::fromValue<qlonglong>(kimlik));
            kitap.HucreYaz(satir, 2, QVariant::fromValue<qlonglong>(a.kod));
            for (int d = 0; d < 31; ++d)
                if (a.deger[d] > 0) kitap.HucreYaz(satir, d + 3, QVariant::fromValue<qlonglong>(a.deger[d]));
        }
    }
}

namespace {
// The accounting system books the hours by identity number: a file is
// refused while a person it would carry has a wrong one, all named at once.
bool kimlikleriDenetle(const TRaporTablosu &t, const std::function<bool(qsizetype)> &yazilir, QString &hata) {
    const auto metin = [&t](qsizetype r, const char *ad) {
        return t.Deger(r, t.KolonNo(QString::fromLatin1(ad))).toString().simplified();
    };
    QStringList l;
    for (qsizetype r = 0; r < t.SatirSayisi(); ++r) {
        // Only the rows the file would carry are checked.
        if (!yazilir(r)) continue;
        const QString kimlik = metin(r, "KimlikNo");
        const QString neden = kimlik.isEmpty() ? QObject::tr("T.C. Kimlik No girilmemiş.") : KimlikNoHatasi(kimlik);
        if (!neden.isEmpty()) l << QStringLiteral("%1 %2: %3").arg(metin(r, "PerAdi"), metin(r, "Soyadi"), neden);
    }
    if (l.isEmpty()) return true;
    hata = QObject::tr("Dosya yazılmadı; şu kişiler düzeltilmeli:\n") + l.join(u'\n');
    return false;
}
}  // namespace

bool UcretDisketi(TListeler &listeler, const QString &prgDataDir, QChar ondalik, const QString &yol, QString &hata) {
    THarita h;
    TRaporTablosu t;
    QByteArray metin;
    if (!HaritaOku(prgDataDir, h, hata) || !DersSaatleri(listeler, t, hata)) return false;
    const auto saat = [&t](qsizetype r, const char *ad) {
        return t.Deger(r, t.KolonNo(QString::fromLatin1(ad))).toDouble();
    };
    const auto yazilir = [&](qsizetype r) {
        return saat(r, "NormSaati") + saat(r, "GeceSaati") + saat(r, "NormSaati2") + saat(r, "GeceSaati2") >= 1;
    };
    if (!kimlikleriDenetle(t, yazilir, hata) || !DisketMetni(t, h, ondalik, metin, hata)) return false;
    // Empty text means there is nothing to write, and that still counts as success.
    return metin.isEmpty() || MetinKaydet(yol, metin, hata);
}

bool UcretPuantaji(TListeler &listeler, const QString &yol, QString &hata) {
    TRaporTablosu t;
    // Without the query the workbook still gets its heading row.
    QString sorguHatasi;
    // The query's error message is discarded, so only the identity check and the save can make
    // this function fail.
    DersSaatleri(listeler, t, sorguHatasi);
    // A person with any non-zero day value in the four families is checked.
    const auto yazilir = [&t](qsizetype r) {
        for (const char *ad : {"Gun", "EkSaat", "Gece", "Nob"})
            for (int d = 1; d <= 31; ++d)
                if (t.Deger(r, t.KolonNo(QString::fromLatin1(ad) + QString::number(d))).toLongLong() != 0) return true;
        return false;
    };
    if (!kimlikleriDenetle(t, yazilir, hata)) return false;
    TCalismaKitabi kitap;
    PuantajDoldur(t, UcretKodlari(listeler), kitap);
    return kitap.Kaydet(yol, hata);
}

}  // namespace UcretDosyalari
