/*
 * Runs the log and undo commands on the open year. Log prints a header line, then one
 * tab-separated line per run-log record, and leaves a field empty when it does not apply to that
 * kind of record. Undo reverses the last permanent run through SonHesaplamayiGeriAl, passes on its
 * refusal or error message unchanged as CliFailure, and prints what was undone.
 */
#include "cli/CliGunluk.h"

#include "components/LibDovrik.h"
#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "storage/CalismaGunlugu.h"

namespace G = CalismaGunlugu;

namespace {

// One line of tab-separated fields; line breaks of error texts stay in their field.
QString alan(QString s) {
    // Tabs become spaces so a field can never shift the columns. CRLF is replaced before LF so
    // that one CRLF gives a single " / ".
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    s.replace(QLatin1Char('\n'), QLatin1String(" / "));
    return s;
}

// Two decimals with '.' so the table stays machine-readable.
QString tutar(double x) { return TutarMetni(x, 2, u'.'); }

void gunluk(TEdbModule &module, QTextStream &out) {
    out << QStringLiteral(
        "No\tZaman\tİşlem\tAy\tTür\tListe\tKişi\tSatır\tHakToplamı\tKesToplamı\tNetÖdenen\tDurum\tKullanıcı\t"
        "ProgramKullanıcısı\tAçıklama\n");
    for (const G::TKayit &k : G::Oku(module.DBYearDir)) {
        // The payroll kind is shown only for run, trial, undo and correction records; the list
        // type only for permanent and trial runs.
        const bool hesap =
            k.Islem == G::KesinHesap || k.Islem == G::DenemeHesap || k.Islem == G::GeriAlma || k.Islem == G::Duzeltme;
        QStringList f;
        // The month name is given only for months 1 to 12; any other value leaves the field empty.
        f << QString::number(k.No) << G::ZamanMetni(k) << G::IslemMetni(k.Islem)
          << (k.IslemAyi >= 1 && k.IslemAyi <= 12 ? LibDovrik::AyAdlari.value(k.IslemAyi - 1) : QString())
          << (hesap ? IslemTipiAdi(k.IslemTipi) : QString())
          << (k.Islem == G::KesinHesap || k.Islem == G::DenemeHesap ? ListeTipiAdi(k.ListeTipi) : QString())
          << QString::number(k.PerSayisi) << QString::number(k.SatirSayisi) << tutar(k.HakToplami)
          << tutar(k.KesToplami) << tutar(k.NetOdenen) << G::DurumMetni(k) << k.OsKullanici << k.PrgKullanici
          << (k.Hata.isEmpty() ? k.Aciklama : k.Hata);
        for (QString &s : f) s = alan(s);
        out << f.join(QLatin1Char('\t')) << '\n';
    }
}

void geriAl(TEdbModule &module, QTextStream &out) {
    G::TKayit k;
    try {
        k = G::SonHesaplamayiGeriAl(module);
    } catch (const EdbError &e) {
        throw CliFailure(e.Message);
    }
    out << QStringLiteral("%1 numaralı kesin hesaplama (%2, %3; %4 kişi, %5 satır) geri alındı.\n")
               .arg(k.No)
               .arg(LibDovrik::AyAdlari.value(k.IslemAyi - 1), IslemTipiAdi(k.IslemTipi))
               .arg(k.PerSayisi)
               .arg(k.SatirSayisi);
}

}  // namespace

void CliGunluk(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    if (a.Command == QLatin1String("undo"))
        geriAl(module, out);
    else
        gunluk(module, out);
}
