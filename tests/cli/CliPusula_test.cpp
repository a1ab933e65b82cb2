// velkora-cli payslips end to end on both engines: the PDFs read back with
// pdftotext hold each person's identity, every line with its amount, the
// totals and the account; one file per person or one page per person.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "CliHarness.h"
#include "components/Turler.h"
#include "records/PersonLogic.h"
#include "reports/UcretPusulasi.h"
#include "storage/EdbModule.h"

namespace {

// The text of a PDF (or of one page of it) as pdftotext lays it out.
QString pdfMetni(const QString &pdf, int sayfa = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (sayfa > 0)
        args << QStringLiteral("-f") << QString::number(sayfa) << QStringLiteral("-l") << QString::number(sayfa);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int sayfaSayisi(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A line of the text that holds both the name and the amount.
bool satirda(const QString &metin, const QString &ad, const QString &tutar) {
    for (const QString &s : metin.split(u'\n'))
        if (s.contains(ad) && s.contains(tutar)) return true;
    return false;
}

class CliPusulaTest : public CliHarness {
protected:
    // A calculated January with the shipped parameters: a person with
    // alimony, union dues, a private pension and a special deduction, one
    // with an enforcement order and a name with a path separator.
    void hazirla() {
        parametreliYil();
        if (HasFatalFailure()) return;
        const QString ekle = QStringLiteral(
            "INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, SigortaTipi, UcrGosTipi, EkTazTipi, YabDilTipi, "
            "PerAdi, Soyadi, Unvani, BankHesNo, KimlikNo, EsYrdVar, IssizKesVar, SendikaKes, BesKes, Ozel1Kes, "
            "Ikramiye) VALUES (?, 1, ?, 0, ?, 0, 0, ?, ?, ?, ?, ?, ?, TRUE, ?, ?, ?, ?)");
        exec(ekle, {12, 1, 3, "Ayşe", "Yılmaz", "Öğretmen", "TR330006100519786457841326", "10000000146", true, 150,
                    0.03, 250, 5000});
        exec(ekle,
             {3, 4, 6, "Çağrı", "Kaya/Öztürk", "İşçi", "TR120001001745678901234567", "12345678950", false, 0, 0, 0, 0});
        exec("INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, KesintiTipi, AylikKes) VALUES (12, 1, 1, 0.1)");
        exec(
            "INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, KesintiTipi, Kesilecek, AylikKes) VALUES (3, 1, 0, 5000, "
            "1200)");
        ASSERT_EQ(cli("31.01.2024", {"select", "--kind", "aylik"}).code, 0);
        const CliRun c = cli("31.01.2024", {"calc"});
        ASSERT_EQ(c.code, 0) << c.err.toStdString();
    }
    QList<TUcretPusulasi> pusulalar() {
        TPusulaAyarlari a;
        a.Yil = 2024;
        a.Ay = 1;
        a.IslemTipi = IslemTipiAylik;
        a.EksikGunNedenleri = TPersonLogic::EksikGunNedenleri();
        const QList<TUcretPusulasi> l = UcretPusulalariOku(yearDb(), a);
        yearDb().Close();
        return l;
    }
    // Everything a person reads on the payslip is in the text.
    static void tamMi(const QString &metin, const TUcretPusulasi &p) {
        SCOPED_TRACE(p.AdiSoyadi().toStdString());
        EXPECT_TRUE(metin.contains(QStringLiteral("ÜCRET PUSULASI")));
        EXPECT_TRUE(metin.contains(QStringLiteral("Ocak 2024 - Aylık Ücret")));
        EXPECT_TRUE(metin.contains(p.AdiSoyadi())) << metin.toStdString();
        EXPECT_TRUE(metin.contains(p.KimlikNo));
        EXPECT_TRUE(metin.contains(p.Iban));
        for (const TPusulaKalemi &k : p.Odemeler + p.Kesintiler + p.Bilgiler)
            EXPECT_TRUE(satirda(metin, k.Ad, PusulaTutari(k.Kurus)))
                << k.Ad.toStdString() << " " << PusulaTutari(k.Kurus).toStdString() << "\n"
                << metin.toStdString();
        EXPECT_TRUE(satirda(metin, QStringLiteral("Hak Toplamı"), PusulaTutari(p.HakToplami)));
        EXPECT_TRUE(satirda(metin, QStringLiteral("Kesinti Toplamı"), PusulaTutari(p.KesToplami)));
        EXPECT_TRUE(satirda(metin, QStringLiteral("Net Ödenen"), PusulaTutari(p.NetOdenen)));
    }
};
VELKORA_ON_BOTH_ENGINES(CliPusulaTest);

TEST_P(CliPusulaTest, OnePrivateFilePerPersonAndOnePagePerPersonInOneFile) {
    hazirla();
    const QList<TUcretPusulasi> l = pusulalar();
    ASSERT_EQ(l.size(), 2);
    // The unusual items are on the payslips to be checked.
    QStringList adlar;
    for (const TUcretPusulasi &p : l)
        for (const TPusulaKalemi &k : p.Odemeler + p.Kesintiler) adlar << k.Ad;
    for (const char *ad : {"Nafaka", "İcra Kesintisi", "İkramiye", "SGK Primi İşveren Payı", "Sendika Aidatı"})
        EXPECT_TRUE(adlar.contains(QString::fromUtf8(ad))) << ad;

    const QString klasor = file("pusulalar");
    const CliRun r = cli("31.01.2024", {"payslips", "--kind", "aylik", "--out", klasor});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Ücret pusulası: 2 kişi -> %1\n").arg(klasor))) << r.out.toStdString();
    const QStringList dosyalar = QDir(klasor).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(dosyalar, (QStringList{"0003 Çağrı Kaya_Öztürk.pdf", "0012 Ayşe Yılmaz.pdf"}));
    EXPECT_EQ(QFileInfo(klasor).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                            QFileDevice::WriteUser | QFileDevice::ExeUser);
    for (const TUcretPusulasi &p : l) {
        const QString yol = QDir(klasor).filePath(p.DosyaAdi());
        EXPECT_EQ(QFileInfo(yol).permissions() & 0x7777,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        EXPECT_EQ(sayfaSayisi(yol), 1);
        tamMi(pdfMetni(yol), p);
    }
    // The special deduction and what reaches the account.
    const QString ayse = pdfMetni(QDir(klasor).filePath(QStringLiteral("0012 Ayşe Yılmaz.pdf")));
    EXPECT_TRUE(satirda(ayse, QStringLiteral("Özel Kesinti-1"), QStringLiteral("250,00")));
    EXPECT_TRUE(satirda(ayse, QStringLiteral("Hesaba Aktarılacak"), PusulaTutari(l[1].NetOdenen - 25000)));

    // All in one file: a page each, in the list's order.
    const QString tek = file("hepsi.pdf");
    const CliRun t = cli("31.01.2024", {"payslips", "--kind", "2", "--out", tek});
    ASSERT_EQ(t.code, 0) << t.err.toStdString();
    EXPECT_EQ(t.out, QStringLiteral("Ücret pusulası: 2 kişi, 2 sayfa -> %1\n").arg(tek));
    EXPECT_EQ(sayfaSayisi(tek), 2);
    EXPECT_EQ(QFileInfo(tek).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    for (int i = 0; i < l.size(); ++i) tamMi(pdfMetni(tek, i + 1), l[i]);
    EXPECT_FALSE(pdfMetni(tek, 1).contains(l[1].AdiSoyadi()));
}

TEST_P(CliPusulaTest, RefusesWhatItCannotPrint) {
    hazirla();
    // Usage errors: no kind, refunds, no output, an extra argument.
    EXPECT_EQ(cli("31.01.2024", {"payslips", "--out", file("a.pdf")}).code, 2);
    EXPECT_EQ(cli("31.01.2024", {"payslips", "--kind", "iade", "--out", file("a.pdf")}).code, 2);
    EXPECT_EQ(cli("31.01.2024", {"payslips", "--kind", "aylik"}).code, 2);
    EXPECT_EQ(cli("31.01.2024", {"payslips", "fazla", "--kind", "aylik", "--out", file("a.pdf")}).code, 2);

    // Nobody with a bonus row: a failure, and no file.
    const CliRun bos = cli("31.01.2024", {"payslips", "--kind", "ekodeme", "--out", file("b.pdf")});
    EXPECT_EQ(bos.code, 1);
    EXPECT_TRUE(bos.err.contains(QStringLiteral("hesaplanmış kimse yok"))) << bos.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("b.pdf")));
    // No trial list stored.
    const CliRun deneme = cli("31.01.2024", {"payslips", "--kind", "aylik", "--trial", "--out", file("c.pdf")});
    EXPECT_EQ(deneme.code, 1);
    EXPECT_TRUE(deneme.err.contains(QStringLiteral("deneme seçimi yok"))) << deneme.err.toStdString();
    // A file where the folder should be.
    write(file("dosya"), "x");
    const CliRun klasor = cli("31.01.2024", {"payslips", "--kind", "aylik", "--out", file("dosya")});
    EXPECT_EQ(klasor.code, 1);
    EXPECT_TRUE(klasor.err.contains(QStringLiteral("klasör değil"))) << klasor.err.toStdString();
}

}  // namespace
