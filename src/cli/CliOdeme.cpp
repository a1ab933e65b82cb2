/*
 * Runs the pay command. ParsePayArgs checks the options and stores them in TCliArgs. CliOdeme then
 * works in a fixed order: it looks up the bank in DefBankalar.csv, builds the payment list for the
 * processing month with OdemeTransferi, and prepares and saves the bank information in the data
 * database. Next it reads the payment lines, marks the --leave-out lines, and writes the bank
 * file. The bank is checked before the transfer, and leave-out numbers are checked before the file
 * is written.
 */
#include "cli/CliOdeme.h"

#include <QSet>
#include <algorithm>
#include <limits>

#include "cli/CliArgs.h"
#include "components/Globals.h"
#include "components/Yuvarlama.h"
#include "exports/BankOdeListesi.h"
#include "exports/OdentiListesi.h"
#include "params/ParamSet.h"
#include "storage/EdbModule.h"

namespace {
// "1,3" into numbers between lo and hi.
QList<int> Sayilar(const QString &secenek, const QString &metin, int lo, int hi) {
    // Empty parts are skipped and each part is trimmed, so "1, ,3" gives [1,3], while ",," gives
    // an empty list and fails below. One bad part rejects the whole text.
    QList<int> l;
    for (const QString &p : metin.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (!ok || v < lo || v > hi)
            throw CliUsageError(QStringLiteral("--%1 için geçersiz değer: \"%2\" (%3 ile %4 arası sayılar, virgülle)")
                                    .arg(secenek, metin)
                                    .arg(lo)
                                    .arg(hi));
        l << v;
    }
    if (l.isEmpty()) throw CliUsageError(QStringLiteral("--%1 için en az bir değer gerekli").arg(secenek));
    return l;
}
}  // namespace

void ParsePayArgs(TCliArgs &a, const QMap<QString, QString> &values, bool trial) {
    if (!a.Positional.isEmpty())
        throw CliUsageError(QStringLiteral("pay komutu fazladan argüman almaz: %1").arg(a.Positional.join(' ')));
    if (!values.contains(QStringLiteral("kind")))
        throw CliUsageError(QStringLiteral("pay için --kind ile toplanacak bordro türleri verilmeli"));
    // Each kind is parsed by ParseIslemTipi, and values below 1 are rejected. A repeated kind
    // stays in the list but only sets the same flag twice.
    for (const QString &k : values.value(QStringLiteral("kind")).split(u',', Qt::SkipEmptyParts)) {
        const int t = ParseIslemTipi(k);
        if (t < 1)
            throw CliUsageError(QStringLiteral("Geçersiz bordro türü: \"%1\" (1-6 ya da Gunluk, Aylik, Fark, Ucret, "
                                               "Odenek, EkOdeme)")
                                    .arg(k));
        a.PayKinds << t;
    }
    // Reached for a value made only of commas, such as "--kind ,".
    if (a.PayKinds.isEmpty()) throw CliUsageError(QStringLiteral("pay için --kind boş olamaz"));
    if (values.contains(QStringLiteral("deductions")))
        a.PayDeductions = Sayilar(QStringLiteral("deductions"), values.value(QStringLiteral("deductions")), 1, 4);
    if (values.contains(QStringLiteral("leave-out")))
        a.PayLeaveOut = Sayilar(QStringLiteral("leave-out"), values.value(QStringLiteral("leave-out")), 1,
                                std::numeric_limits<qint32>::max());
    a.PayBank = values.value(QStringLiteral("bank")).trimmed();
    if (a.PayBank.isEmpty()) throw CliUsageError(QStringLiteral("pay için --bank ile banka adı verilmeli"));
    a.Out = values.value(QStringLiteral("out"));
    if (a.Out.isEmpty()) throw CliUsageError(QStringLiteral("pay için --out DOSYA gerekli"));
    a.Trial = trial;
}

void CliOdeme(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    TBankaTanimlari tanimlar;
    tanimlar.Oku(Globals::PrgDataDir + QStringLiteral("DefBankalar.csv"));
    const TBankaTanimi *banka = tanimlar.Bul(a.PayBank);
    // A bank that is not found, or that has no file layout, fails before any payment data is
    // built.
    if (!banka || DuzenTuru(banka->BankaNo) == TDuzenTuru::Yok)
        throw CliFailure(QStringLiteral("\"%1\" bankası DefBankalar.csv dosyasında yok ya da dosya düzeni "
                                        "tanımsız. Bankalar: %2")
                             .arg(a.PayBank, tanimlar.Adlar().join(QStringLiteral(", "))));

    TOdentiSecimi s;
    for (int k : a.PayKinds) s.Turler[k] = true;
    // The deduction list is built only when --deductions was given.
    s.KesListe = !a.PayDeductions.isEmpty();
    for (int i : a.PayDeductions) s.Ozel[i] = true;
    s.MaasDisketi = true;
    s.Deneme = a.Trial;
    const QDate tarih = Globals::IslemTarihi.date();
    TOdentiSonucu sonuc;
    try {
        sonuc = OdemeTransferi(module.DBYearDir, s, tarih.month(), ParamSetGetir().Liste(QStringLiteral("OzelKesSec")));
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Ödeme listesi oluşturulamadı; hiçbir şey değiştirilmedi: %1").arg(e.Message));
    }
    out << QStringLiteral("BankOde: %1 kişi, %2 kesinti alıcısı (%3 listesi)\n")
               .arg(sonuc.KisiSayisi)
               .arg(sonuc.AlaciSayisi)
               .arg(a.Trial ? QStringLiteral("deneme") : QStringLiteral("kalıcı"));

    TBankaDosyasi d;
    d.Banka = *banka;
    d.IslemTarihi = tarih;
    try {
        // The prepared information gets the bank name and file name from the definition and is
        // saved before the payment lines are read.
        d.Bilgi = BankBilHazirla(module.DBDataDir, banka->BankaAdi, tarih);
        d.Bilgi.BankaAdi = banka->BankaAdi;
        d.Bilgi.DosyaAdi = banka->DosyaAdi;
        BankBilYaz(module.DBDataDir, d.Bilgi);
        d.Satirlar = OdemeSatirlariOku(module.DBYearDir);
    } catch (const EdbError &e) {
        throw CliFailure(e.Message);
    }
    QSet<int> haric(a.PayLeaveOut.begin(), a.PayLeaveOut.end());
    for (TOdemeSatiri &r : d.Satirlar)
        if (haric.remove(r.KayitNo)) r.Haric = true;
    if (!haric.isEmpty()) {
        QList<int> eksik(haric.begin(), haric.end());
        std::sort(eksik.begin(), eksik.end());
        QStringList l;
        for (int n : eksik) l << QString::number(n);
        throw CliFailure(QStringLiteral("--leave-out: ödeme listesinde olmayan S.No: %1").arg(l.join(u',')));
    }

    QString hata;
    bool yazildi = false;
    // A failed write reports Yaz's own error, while a write that succeeds with nothing to pay
    // fails with its own message.
    if (!d.Yaz(a.Out, Globals::PrgDataDir, hata, nullptr, &yazildi)) throw CliFailure(hata);
    if (!yazildi) throw CliFailure(QStringLiteral("Ödenecek tutar yok; dosya yazılmadı."));
    out << QStringLiteral("%1: %2 satır, toplam %3 -> %4\n")
               .arg(banka->BankaAdi)
               .arg(d.Sayi())
               .arg(TutarMetni(d.Toplam(), 2, u'.'))
               .arg(a.Out);
}
