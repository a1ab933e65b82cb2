// The twelve bank layouts from one small payment table, the field forms,
// and the row checks that keep money off a wrong account.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "TestEnv.h"
#include "exports/BankOdeListesi.h"
#include "exports/CalismaKitabi.h"

namespace {

// Golden files and inputs are read from the source tree, so they are found whatever the build
// directory is.
QString Veri(const QString &ad) { return QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/") + ad; }

// A missing or unreadable file gives an empty array. The golden test asserts non-empty content, so
// a missing golden file fails instead of being compared with nothing.
QByteArray Oku(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// OdeTutari and NetOdenen get the same figure, so a row built here agrees with itself whichever of
// the two a layout or check reads.
TOdemeSatiri Satir(int no, const QString &adi, const QString &soyadi, const QString &hesap, const QString &kimlik,
                   double net) {
    TOdemeSatiri s;
    s.KayitNo = no;
    s.PerAdi = adi;
    s.Soyadi = soyadi;
    s.BankHesNo = hesap;
    s.KimlikNo = kimlik;
    s.OdeTutari = net;
    s.NetOdenen = net;
    return s;
}

// The table of the golden files (veri/beklenen_metinler.py writes them).
TBankaDosyasi Dosya(int bankaNo, const QString &dosyaAdi = QStringLiteral("Banka.txt")) {
    // Widths are branch 4, account 26 and institution code 4. The branch code "12" is shorter than
    // its width, and the workbook expectations show it zero-padded as "0012".
    TBankaDosyasi d;
    d.Banka.BankaAdi = QStringLiteral("Banka");
    d.Banka.BankaNo = bankaNo;
    d.Banka.DosyaAdi = dosyaAdi;
    d.Banka.SubeKoduLen = 4;
    d.Banka.HesapNoLen = 26;
    d.Banka.FirmaKoduLen = 4;
    d.Bilgi.FirmaKodu = QStringLiteral("1234");
    d.Bilgi.SubeKodu = QStringLiteral("12");
    d.Bilgi.FirmaHesNo = QStringLiteral("98765");
    d.Bilgi.Aciklama = QStringLiteral("Mart Maaşı");
    d.Bilgi.OdeTarihi = QDate(2024, 3, 5);
    d.Bilgi.GonTarihi = QDate(2024, 3, 4);
    d.IslemTarihi = QDate(2024, 3, 31);
    // The rows cover a plain short account, a 26-character IBAN and a dashed account. Amounts end
    // in .56, .50 and .49, so whole-lira rounding is tested on both sides of the half and exactly
    // on it. Names carry Turkish letters and a two-word first name.
    d.Satirlar = {
        Satir(1, QStringLiteral("Çağrı"), QStringLiteral("Karadağoğulları"), QStringLiteral("12345678"),
              QStringLiteral("12345678950"), 1234.56),
        Satir(2, QStringLiteral("Şükrü İlhan"), QStringLiteral("Güneş"), QStringLiteral("TR330006100519786457841326"),
              QStringLiteral("98765432150"), 1234.50),
        Satir(3, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("12-345-67"),
              QStringLiteral("24680135784"), 1234.49),
    };
    return d;
}

// A text layout's number and the golden file its output must equal.
struct TMetinDuzeni {
    int BankaNo;
    const char *Dosya;
};

class MetinDuzeni : public ::testing::TestWithParam<TMetinDuzeni> {};

TEST_P(MetinDuzeni, FileMatchesGoldenByteForByte) {
    const TBankaDosyasi d = Dosya(GetParam().BankaNo);
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("cikti.txt"));
    QString hata;
    bool yazildi = false;
    // The second argument is the folder where templates are looked up. The last one reports
    // whether a file was actually written.
    ASSERT_TRUE(d.Yaz(yol, dir.path() + u'/', hata, nullptr, &yazildi)) << hata.toStdString();
    ASSERT_TRUE(yazildi);
    const QByteArray beklenen = Oku(Veri(QString::fromLatin1(GetParam().Dosya)));
    ASSERT_FALSE(beklenen.isEmpty());
    const QByteArray yazilan = Oku(yol);
    const QList<QByteArray> b = beklenen.split('\n'), y = yazilan.split('\n');
    ASSERT_EQ(y.size(), b.size());
    // The per-line hex comparison names the first differing line and shows byte-level differences
    // such as encoding or line ends. The whole-buffer check then states the byte-for-byte rule
    // directly.
    for (int i = 0; i < b.size(); ++i) EXPECT_EQ(y[i].toHex(' '), b[i].toHex(' ')) << "line " << i + 1;
    EXPECT_EQ(yazilan, beklenen);
}

// These six numbers are the text layouts; the other six of the twelve are workbooks, covered by
// KitapDuzeni. Each test is named by its layout number.
INSTANTIATE_TEST_SUITE_P(Bankalar, MetinDuzeni,
                         ::testing::Values(TMetinDuzeni{1, "AkBank.txt"}, TMetinDuzeni{51, "AkBank2.txt"},
                                           TMetinDuzeni{2, "FinansBank.txt"}, TMetinDuzeni{5, "IsBank.txt"},
                                           TMetinDuzeni{6, "PamukBank.txt"}, TMetinDuzeni{58, "YapiKredi.txt"}),
                         [](const auto &info) { return std::to_string(info.param.BankaNo); });

TEST(BankaAlanlari, FormsAndPadding) {
    using namespace BankaAlan;
    EXPECT_EQ(ZeroPad("123456", 4), "1234");  // cut at the end, not the start
    EXPECT_EQ(ZeroPad("12", 4), "0012");
    EXPECT_EQ(BlankPad("ab", 4), "ab  ");
    EXPECT_EQ(BlankPad("abcdef", 4), "abcd");
    // D15 gives kuruş with no point in 15 digits (1234.56 becomes 123456). P18 and P15 keep a
    // point and two decimals within 18 and 15 characters. W11 is whole lira rounded half up: .49
    // goes down, .50 and .56 go up.
    EXPECT_EQ(D15(1234.56), "000000000123456");
    EXPECT_EQ(P18(1234.56), "000000000001234.56");
    EXPECT_EQ(P15(1234.56), "000000001234.56");
    EXPECT_EQ(W11(1234.56), "00000001235");
    EXPECT_EQ(W11(1234.49), "00000001234");
    EXPECT_EQ(W11(1234.50), "00000001235");
    // 0.1 + 0.2 is not exactly 0.3 in binary, yet the kuruş figure must come out as exactly 30.
    EXPECT_EQ(D15(0.1 + 0.2), "000000000000030");
}

TEST(BankaDuzeni, IsBankHeaderKeepsALongInstitutionAccountWhole) {
    TBankaDosyasi d = Dosya(5);
    d.Bilgi.FirmaHesNo = QStringLiteral("TR330006100519786457841326");
    // A 26-character IBAN as the institution account appears in the header in full rather than cut
    // to a shorter field.
    EXPECT_EQ(d.BuildIsBank().first(), QStringLiteral("10600121234TR330006100519786457841326TRYF"));
}

TEST(BankaDuzeni, ZiraatAccountSplit) {
    TBankaDosyasi d = Dosya(9);
    d.Banka.SubeKoduLen = 2;
    d.Bilgi.SubeKodu = QStringLiteral("77");
    struct {
        const char *hesap, *sube, *no, *ek;
    } const ornekler[] = {
        {"12-345-67", "12", "345", "67"},
        {"345", "77", "345", ""},
        {"123-45", "77", "123", "45"},  // the first "-" stands beyond the branch width
        {"-9", "", "9", ""},
    };
    // HesapParcala splits at dashes into branch, number and suffix. "12-345-67" gives all three.
    // Without a dash, or when the first dash lies beyond the branch width of 2, the branch falls
    // back to SubeKodu "77". A leading dash leaves the branch empty.
    for (const auto &o : ornekler) {
        QString s, n, e;
        d.HesapParcala(QString::fromLatin1(o.hesap), s, n, e);
        EXPECT_EQ(s, QString::fromLatin1(o.sube)) << o.hesap;
        EXPECT_EQ(n, QString::fromLatin1(o.no)) << o.hesap;
        EXPECT_EQ(e, QString::fromLatin1(o.ek)) << o.hesap;
    }
}

// ---------------------------------------------------------------- workbooks

using THucreler = std::map<std::pair<int, int>, QVariant>;

// Expected cells keyed by (row, column), both counted from 1: (1, 2) is B1 and (15, 7) is G15, as
// the read-back test shows.
struct TKitapDuzeni {
    int BankaNo;
    THucreler Beklenen;
};

// Expected texts are QString variants, so they match cell texts by type as well as by value.
QVariant T(const char *s) { return QString::fromUtf8(s); }

// F is the institution code and S the branch code zero-padded to four. H is the institution
// account zero-padded to the account width. n1–n3 and h1–h3 are the rows' amounts and accounts as
// Dosya builds them.
std::vector<TKitapDuzeni> KitapDuzenleri() {
    const QDate ode(2024, 3, 5);
    const QVariant F = T("1234"), S = T("0012");
    const QVariant H = T("00000000000000000000098765");
    const QVariant n1 = 1234.56, n2 = 1234.50, n3 = 1234.49;
    const QVariant h1 = T("12345678"), h2 = T("TR330006100519786457841326"), h3 = T("12-345-67");
    const QVariant ack = T("Mart Maaşı");
    std::vector<TKitapDuzeni> l;
    // Header cells go in column B, with the payment day as a ddMMyyyy text. People start at row 13
    // with the full name in one cell, and column 3 holds 62 on every row.
    l.push_back({3,
                 {{{1, 2}, F},
                  {{2, 2}, S},
                  {{3, 2}, H},
                  {{7, 2}, T("05032024")},
                  {{8, 2}, T("M")},
                  {{9, 2}, ack},
                  {{13, 1}, T("Çağrı Karadağoğulları")},
                  {{13, 2}, T("12345678950")},
                  {{13, 3}, 62},
                  {{13, 4}, S},
                  {{13, 5}, h1},
                  {{13, 7}, n1},
                  {{14, 1}, T("Şükrü İlhan Güneş")},
                  {{14, 2}, T("98765432150")},
                  {{14, 3}, 62},
                  {{14, 4}, S},
                  {{14, 5}, h2},
                  {{14, 7}, n2},
                  {{15, 1}, T("Ayşe Yılmaz")},
                  {{15, 2}, T("24680135784")},
                  {{15, 3}, 62},
                  {{15, 4}, S},
                  {{15, 5}, h3},
                  {{15, 7}, n3}}});
    // There is no header. Rows start at row 2 with first and last names in separate cells. Column
    // 9 holds eight characters from inside the IBAN for the second row and an empty text for the
    // others.
    l.push_back({4, {{{2, 1}, S},          {{2, 2}, F},
                     {{2, 3}, T("MT")},    {{2, 4}, 1},
                     {{2, 5}, T("Çağrı")}, {{2, 6}, T("Karadağoğulları")},
                     {{2, 7}, n1},         {{2, 8}, h1},
                     {{2, 9}, T("")},      {{3, 1}, S},
                     {{3, 2}, F},          {{3, 3}, T("MT")},
                     {{3, 4}, 1},          {{3, 5}, T("Şükrü İlhan")},
                     {{3, 6}, T("Güneş")}, {{3, 7}, n2},
                     {{3, 8}, h2},         {{3, 9}, T("05197864")},
                     {{4, 1}, S},          {{4, 2}, F},
                     {{4, 3}, T("MT")},    {{4, 4}, 1},
                     {{4, 5}, T("Ayşe")},  {{4, 6}, T("Yılmaz")},
                     {{4, 7}, n3},         {{4, 8}, h3},
                     {{4, 9}, T("")}}});
    // The payment day is a QDate cell. Column 5 keeps the account as given, while column 2
    // shortens the IBAN to its last 17 characters.
    l.push_back({7,
                 {{{4, 3}, ode},
                  {{5, 3}, S},
                  {{6, 3}, F},
                  {{7, 3}, T("03")},
                  {{8, 3}, T("M")},
                  {{11, 1}, T("Çağrı Karadağoğulları")},
                  {{11, 2}, h1},
                  {{11, 3}, T("12345678950")},
                  {{11, 4}, n1},
                  {{11, 5}, h1},
                  {{12, 1}, T("Şükrü İlhan Güneş")},
                  {{12, 2}, T("00519786457841326")},
                  {{12, 3}, T("98765432150")},
                  {{12, 4}, n2},
                  {{12, 5}, h2},
                  {{13, 1}, T("Ayşe Yılmaz")},
                  {{13, 2}, h3},
                  {{13, 3}, T("24680135784")},
                  {{13, 4}, n3},
                  {{13, 5}, h3}}});
    l.push_back({8,
                 {{{2, 1}, h1},
                  {{2, 2}, T("12345678950")},
                  {{2, 3}, T("Çağrı")},
                  {{2, 4}, T("Karadağoğulları")},
                  {{2, 5}, n1},
                  {{2, 6}, ack},
                  {{3, 1}, h2},
                  {{3, 2}, T("98765432150")},
                  {{3, 3}, T("Şükrü İlhan")},
                  {{3, 4}, T("Güneş")},
                  {{3, 5}, n2},
                  {{3, 6}, ack},
                  {{4, 1}, h3},
                  {{4, 2}, T("24680135784")},
                  {{4, 3}, T("Ayşe")},
                  {{4, 4}, T("Yılmaz")},
                  {{4, 5}, n3},
                  {{4, 6}, ack}}});
    // The dashed third account shows only as "345", the number part that HesapParcala gives with a
    // branch width of 4.
    l.push_back({9,
                 {{{5, 4}, T("98765")},
                  {{6, 4}, F},
                  {{9, 4}, ode},
                  {{10, 4}, ack},
                  {{11, 4}, S},
                  {{18, 3}, h1},
                  {{18, 4}, n1},
                  {{18, 5}, T("Çağrı")},
                  {{18, 6}, T("Karadağoğulları")},
                  {{18, 7}, ack},
                  {{19, 3}, h2},
                  {{19, 4}, n2},
                  {{19, 5}, T("Şükrü İlhan")},
                  {{19, 6}, T("Güneş")},
                  {{19, 7}, ack},
                  {{20, 3}, T("345")},
                  {{20, 4}, n3},
                  {{20, 5}, T("Ayşe")},
                  {{20, 6}, T("Yılmaz")},
                  {{20, 7}, ack}}});
    // Each account is spread over columns 2–4 as branch, number and suffix. The undashed accounts
    // fall back to S with an empty suffix; the dashed one splits into 12, 345 and 67.
    l.push_back({59, {{{2, 5}, F},           {{3, 5}, T("98765")},
                      {{4, 5}, ode},         {{5, 5}, ack},
                      {{14, 2}, S},          {{14, 3}, h1},
                      {{14, 4}, T("")},      {{14, 5}, n1},
                      {{14, 6}, T("Çağrı")}, {{14, 7}, T("Karadağoğulları")},
                      {{14, 8}, ack},        {{15, 2}, S},
                      {{15, 3}, h2},         {{15, 4}, T("")},
                      {{15, 5}, n2},         {{15, 6}, T("Şükrü İlhan")},
                      {{15, 7}, T("Güneş")}, {{15, 8}, ack},
                      {{16, 2}, T("12")},    {{16, 3}, T("345")},
                      {{16, 4}, T("67")},    {{16, 5}, n3},
                      {{16, 6}, T("Ayşe")},  {{16, 7}, T("Yılmaz")},
                      {{16, 8}, ack}}});
    return l;
}

class KitapDuzeni : public ::testing::TestWithParam<TKitapDuzeni> {};

TEST_P(KitapDuzeni, CellsMatchTheLayout) {
    TCalismaKitabi k;
    k.YeniKitap();
    Dosya(GetParam().BankaNo).KitabiDoldur(k);
    THucreler beklenen;
    // Empty texts clear a cell.
    for (const auto &[yer, deger] : GetParam().Beklenen)
        if (!(deger.typeId() == QMetaType::QString && deger.toString().isEmpty())) beklenen[yer] = deger;
    // Types are checked apart from values, so an amount written as text fails even where the
    // values look alike.
    for (const auto &[yer, deger] : beklenen) {
        const QVariant v = k.Hucre(yer.first, yer.second);
        EXPECT_EQ(v.typeId(), deger.typeId()) << "cell " << yer.first << "," << yer.second;
        EXPECT_EQ(v, deger) << "cell " << yer.first << "," << yer.second << ": " << v.toString().toStdString();
    }
    // Comparing the total cell count catches cells written beyond those listed. It also requires
    // the cells behind dropped empty texts to be absent.
    EXPECT_EQ(k.Hucreler().size(), beklenen.size());
}

INSTANTIATE_TEST_SUITE_P(Bankalar, KitapDuzeni, ::testing::ValuesIn(KitapDuzenleri()),
                         [](const auto &info) { return std::to_string(info.param.BankaNo); });

TEST(BankaDuzeni, WorkbookNameFollowsTheTemplate) {
    QTemporaryDir dir;
    const QString prg = dir.path() + u'/';
    TBankaDosyasi d = Dosya(3, QStringLiteral("Garanti.xls"));
    // With no .xls template in the folder, the suggested name changes to .xlsx. Once a file of
    // that name exists, the .xls name is kept, and a .txt name stays as it is.
    EXPECT_EQ(d.OnerilenAd(prg), QStringLiteral("Garanti.xlsx"));
    QFile f(prg + QStringLiteral("Garanti.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(d.OnerilenAd(prg), QStringLiteral("Garanti.xls"));
    EXPECT_EQ(Dosya(1, QStringLiteral("Ak.txt")).OnerilenAd(prg), QStringLiteral("Ak.txt"));
}

// ---------------------------------------------------------------- checks

TEST(BankaDenetimi, BadRowsAreRefusedWithTheirPersonAndNothingIsWritten) {
    // Each case breaks row 2 in one way. neden is part of the expected reason text; kimlik and
    // soyadi, when given, replace the row's identity number and surname.
    struct TOrnek {
        const char *ad;
        int bankaNo;
        QString hesap;
        double tutar;
        const char *neden;  // part of the reason
        const char *kimlik = nullptr;
        const char *soyadi = nullptr;
    };
    // The IBAN cases differ from row 2's valid IBAN only in the check digits or by one missing
    // character. The amount cases sit just past each width: 1e11 lira needs 12 whole digits, 1e12
    // needs 16 characters with the point, and 1e13 is 1e15 kuruş, 16 digits.
    const TOrnek ornekler[] = {
        {"account wider than the field", 1, QStringLiteral("123456789012345678901234567"), 10, "kesilirdi"},
        {"IBAN with wrong check digits", 3, QStringLiteral("TR340006100519786457841326"), 10, "denetim"},
        {"IBAN of wrong length", 2, QStringLiteral("TR33000610051978645784132"), 10, "26 karakter"},
        {"empty account", 8, QStringLiteral("  "), 10, "boş"},
        {"negative amount", 5, QStringLiteral("123"), -5, "eksi"},
        {"zero amount", 9, QStringLiteral("123"), 0, "sıfır"},
        {"amount too wide for W11", 6, QStringLiteral("123"), 1e11, "W11"},
        {"amount too wide for P15", 58, QStringLiteral("123"), 1e12, "P15"},
        {"amount too wide for D15", 51, QStringLiteral("123"), 1e13, "D15"},
        {"identity number with a wrong check digit", 7, QStringLiteral("123"), 10, "denetim", "24508418755"},
        {"identity number of ten digits", 8, QStringLiteral("123"), 10, "11 haneli", "1234567890"},
        {"identity number in a layout without one", 2, QStringLiteral("123"), 10, "rakam", "1234567890A"},
        {"line break in the name", 5, QStringLiteral("123"), 10, "satır sonu", nullptr, "Güneş\r\n"},
        {"tab in the name", 1, QStringLiteral("123"), 10, "denetim karakteri", nullptr, "\tGüneş"},
    };
    for (const TOrnek &o : ornekler) {
        SCOPED_TRACE(o.ad);
        TBankaDosyasi d = Dosya(o.bankaNo, QStringLiteral("x.txt"));
        d.Satirlar[1].BankHesNo = o.hesap;
        d.Satirlar[1].NetOdenen = o.tutar;
        if (o.kimlik) d.Satirlar[1].KimlikNo = QString::fromUtf8(o.kimlik);
        if (o.soyadi) d.Satirlar[1].Soyadi = QString::fromUtf8(o.soyadi);
        // Exactly one problem is expected, tied to KayitNo 2 and naming the person in full.
        const QList<TSatirSorunu> s = d.Sorunlar();
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].KayitNo, 2);
        EXPECT_TRUE(s[0].Metin().contains(QStringLiteral("Şükrü İlhan Güneş"))) << s[0].Metin().toStdString();
        EXPECT_TRUE(s[0].Neden.contains(QString::fromUtf8(o.neden))) << s[0].Neden.toStdString();

        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("banka.out"));
        QString hata;
        QList<TSatirSorunu> bulunan;
        EXPECT_FALSE(d.Yaz(yol, dir.path() + u'/', hata, &bulunan));
        EXPECT_EQ(bulunan.size(), 1);
        EXPECT_TRUE(hata.contains(QStringLiteral("Şükrü İlhan Güneş")));
        EXPECT_FALSE(QFile::exists(yol));
        // A refused write leaves neither the target file nor any stray file in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);

        // Left out explicitly, the row is neither written nor counted.
        d.Satirlar[1].Haric = true;
        // A left-out row has no problem and drops out of the count and total, leaving 2 rows and
        // 1234.56 + 1234.49.
        EXPECT_TRUE(d.Sorunlar().isEmpty());
        EXPECT_EQ(d.Sayi(), 2);
        EXPECT_DOUBLE_EQ(d.Toplam(), 1234.56 + 1234.49);
    }
}

TEST(BankaDenetimi, InstitutionAccountThatWouldBeCutIsRefused) {
    TBankaDosyasi d = Dosya(6);
    d.Banka.HesapNoLen = 8;
    d.Satirlar = {Satir(1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("123"), QString(), 5)};
    d.Bilgi.FirmaHesNo = QStringLiteral("123456789");
    // A 9-character institution account against an account width of 8 is a problem of the file,
    // not of a row, so it is reported with KayitNo 0.
    ASSERT_EQ(d.Sorunlar().size(), 1);
    EXPECT_EQ(d.Sorunlar()[0].KayitNo, 0);
}

TEST(BankaDenetimi, InstitutionFieldsWiderThanTheLayoutAreRefusedNamingTheField) {
    struct TOrnek {
        int bankaNo;
        QString TBankaBilgisi::*alan;
        QString deger;
        const char *adi;  // the field as the message names it
    };
    const TOrnek ornekler[] = {
        {5, &TBankaBilgisi::SubeKodu, QStringLiteral("98765"), "Şube Kodu"},
        {51, &TBankaBilgisi::SubeKodu, QStringLiteral("98765"), "Şube Kodu"},
        {8, &TBankaBilgisi::FirmaKodu, QStringLiteral("123456789012"), "Firma Kodu"},
        {58, &TBankaBilgisi::FirmaKodu, QStringLiteral("12345"), "Firma Kodu"},
        {5, &TBankaBilgisi::FirmaHesNo, QStringLiteral("12345678901234567890123456"), "Firma Hesap No"},
        {3, &TBankaBilgisi::FirmaHesNo, QStringLiteral("123456789"), "Kurumun hesap numarası"},
    };
    for (const TOrnek &o : ornekler) {
        SCOPED_TRACE(o.bankaNo);
        TBankaDosyasi d = Dosya(o.bankaNo, QStringLiteral("x.txt"));
        // Fixed labels make the field names in the messages predictable. The layout 3 case expects
        // its own wording instead of a label.
        d.Banka.LabelSubeKodu = QStringLiteral("Şube Kodu");
        d.Banka.LabelFirmaKodu = QStringLiteral("Firma Kodu");
        d.Banka.LabelFirmaHesNo = QStringLiteral("Firma Hesap No");
        // Layout 3 gets an account width of 8, so the 9-character institution account exceeds it.
        if (o.bankaNo == 3) d.Banka.HesapNoLen = 8;
        d.Bilgi.*o.alan = o.deger;
        const QList<TSatirSorunu> s = d.Sorunlar();
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].KayitNo, 0);
        EXPECT_TRUE(s[0].Neden.contains(QString::fromUtf8(o.adi))) << s[0].Neden.toStdString();
        EXPECT_TRUE(s[0].Neden.contains(o.deger)) << s[0].Neden.toStdString();
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("banka.out"));
        QString hata;
        EXPECT_FALSE(d.Yaz(yol, dir.path() + u'/', hata));
        EXPECT_FALSE(QFile::exists(yol));
    }
}

TEST(BankaDenetimi, NothingToPayWritesNothing) {
    TBankaDosyasi d = Dosya(1);
    for (TOdemeSatiri &r : d.Satirlar) r.Haric = true;
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("bos.txt"));
    QString hata;
    // The flag starts true, so the test only passes if Yaz clears it.
    bool yazildi = true;
    EXPECT_TRUE(d.Yaz(yol, dir.path() + u'/', hata, nullptr, &yazildi));
    EXPECT_FALSE(yazildi);
    EXPECT_FALSE(QFile::exists(yol));
}

TEST(BankaDenetimi, AFailedWriteLeavesTheEarlierFileUntouched) {
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("eski.txt"));
    {
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    // A folder that cannot be written to: the save fails before the rename.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString hata;
    const bool ok = Dosya(2).Yaz(yol, dir.path() + u'/', hata);
    // Permissions are restored before any check, so a failed expectation cannot leave the
    // temporary folder impossible to delete.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (ok) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(hata.isEmpty());
    // The earlier content must survive the failed write unchanged.
    EXPECT_EQ(Oku(yol), QByteArray("eski"));
}

// ---------------------------------------------------------------- definitions

TEST(BankaTanimlari, ShippedFileListsEveryLayoutSortedByName) {
    TBankaTanimlari t;
    ASSERT_TRUE(t.Oku(QStringLiteral(VELKORA_SOURCE_DIR "/data/DefBankalar.csv")));
    QList<int> nolar;
    for (const TBankaTanimi &b : t.Bankalar()) {
        nolar << b.BankaNo;
        // Every listed bank must map to a layout kind and have an account width and a branch-code
        // label.
        EXPECT_NE(DuzenTuru(b.BankaNo), TDuzenTuru::Yok) << b.BankaAdi.toStdString();
        EXPECT_GT(b.HesapNoLen, 0);
        EXPECT_FALSE(b.LabelSubeKodu.isEmpty());
    }
    std::sort(nolar.begin(), nolar.end());
    // Sorted, the numbers must be exactly the twelve layouts the tests above cover.
    EXPECT_EQ(nolar, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 51, 58, 59}));
    // Turkish order: "İş" after "ING", "Yapı Kredi Bankası (Metin)" with its blanks kept.
    const QStringList adlar = t.Adlar();
    EXPECT_LT(adlar.indexOf(QStringLiteral("ING Bank")), adlar.indexOf(QStringLiteral("İş Bankası")));
    // The lookup ignores case: a lower-case name finds the listed entry. An unknown name gives
    // nullptr.
    ASSERT_NE(t.Bul(QStringLiteral("yapı kredi bankası (metin)")), nullptr);
    EXPECT_EQ(t.Bul(QStringLiteral("yapı kredi bankası (metin)"))->BankaNo, 58);
    EXPECT_EQ(t.Bul(QStringLiteral("Olmayan Banka")), nullptr);
}

TEST(BankaTanimlari, MissingFileGivesNoBanks) {
    TBankaTanimlari t;
    // A missing file returns false and leaves the list empty.
    EXPECT_FALSE(t.Oku(QStringLiteral("/nonexistent/DefBankalar.csv")));
    EXPECT_TRUE(t.Bankalar().isEmpty());
}

}  // namespace

namespace {

// The saved workbook read back by an independent reader: cells of the first
// worksheet as JSON, dates as "date:yyyy-mm-dd".
const char *const kOkuyucu = R"PY(
import sys, json, datetime
p = sys.argv[1]
cells = {}
if p.endswith('.xls'):
    import xlrd
    wb = xlrd.open_workbook(p)
    ws = wb.sheet_by_index(0)
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK): continue
            v = cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                v = "date:" + xlrd.xldate_as_datetime(v, wb.datemode).strftime("%Y-%m-%d")
            cells[xlrd.cellname(r, c)] = v
else:
    import openpyxl
    ws = openpyxl.load_workbook(p).worksheets[0]
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None: continue
            if isinstance(v, datetime.datetime): v = "date:" + v.strftime("%Y-%m-%d")
            cells[c.coordinate] = v
print(json.dumps(cells, ensure_ascii=False))
)PY";

// Runs the reader under python3, using xlrd for .xls and openpyxl otherwise, and returns cells
// keyed by A1-style names. A non-zero exit or more than 60 seconds adds a failure with the
// reader's stderr and returns an empty object, so the cell checks that follow fail too.
QJsonObject Okunan(const QString &yol) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kOkuyucu), yol});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "reader failed on " << yol.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(BankaKitabi, SavedWithoutTemplateAsXlsxAndReadBack) {
    QTemporaryDir dir;
    const QString prg = dir.path() + u'/';
    const TBankaDosyasi d = Dosya(3, QStringLiteral("Garanti.xls"));
    const QString yol = dir.filePath(d.OnerilenAd(prg));
    // No template sits in prg, so the workbook is built from scratch as .xlsx.
    ASSERT_TRUE(yol.endsWith(QStringLiteral(".xlsx")));
    QString hata;
    ASSERT_TRUE(d.Yaz(yol, prg, hata)) << hata.toStdString();
    const QJsonObject c = Okunan(yol);
    EXPECT_EQ(c.value("B1").toString(), QStringLiteral("1234"));
    EXPECT_EQ(c.value("B7").toString(), QStringLiteral("05032024"));
    EXPECT_EQ(c.value("A14").toString(), QStringLiteral("Şükrü İlhan Güneş"));
    EXPECT_EQ(c.value("C13").toDouble(), 62);
    EXPECT_DOUBLE_EQ(c.value("G15").toDouble(), 1234.49);
    // Six header cells plus six for each of the three rows, the 24 cells listed for layout 3 in
    // KitapDuzenleri.
    EXPECT_EQ(c.size(), 6 + 3 * 6);
}

// The template is saved in prg while the output goes to a subfolder, so Yaz must take the template
// from the folder argument. Its own cells must survive the filling.
TEST(BankaKitabi, FilledIntoAnXlsTemplateKeepingItsCells) {
    QTemporaryDir dir;
    const QString prg = dir.path() + u'/';
    TCalismaKitabi sablon;
    sablon.YeniKitap(QStringLiteral("Maaş"));
    sablon.HucreYaz(1, 1, QStringLiteral("Vakıfbank Maaş Listesi"));
    sablon.HucreYaz(10, 1, QStringLiteral("Adı Soyadı"));
    QString hata;
    ASSERT_TRUE(sablon.Kaydet(prg + QStringLiteral("Vakif.xls"), hata)) << hata.toStdString();

    const TBankaDosyasi d = Dosya(7, QStringLiteral("Vakif.xls"));
    ASSERT_EQ(d.OnerilenAd(prg), QStringLiteral("Vakif.xls"));
    const QString yol = dir.filePath(QStringLiteral("cikti/Vakif.xls"));
    QDir().mkpath(dir.filePath(QStringLiteral("cikti")));
    ASSERT_TRUE(d.Yaz(yol, prg, hata)) << hata.toStdString();
    const QJsonObject c = Okunan(yol);
    EXPECT_EQ(c.value("A1").toString(), QStringLiteral("Vakıfbank Maaş Listesi"));
    EXPECT_EQ(c.value("A10").toString(), QStringLiteral("Adı Soyadı"));
    // From .xls the payment day comes back as a real date cell, which the reader marks with the
    // date: prefix.
    EXPECT_EQ(c.value("C4").toString(), QStringLiteral("date:2024-03-05"));
    EXPECT_EQ(c.value("C7").toString(), QStringLiteral("03"));
    // The IBAN shortened to its last 17 characters, as in layout 7's expected cells.
    EXPECT_EQ(c.value("B12").toString(), QStringLiteral("00519786457841326"));
    EXPECT_DOUBLE_EQ(c.value("D11").toDouble(), 1234.56);
}

}  // namespace
