// The declaration workbooks as written to disk, read back by independent
// readers: the cells must be those the in-memory tests expect.
#include <QFile>
#include <QJsonArray>

#include "BildirgeOrtami.h"
#include "KitapOkuyucu.h"
#include "exports/BesBildirimi.h"

namespace {

QByteArray Oku(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BildirgeKitaplariTest : public BildirgeTest {
protected:
    std::unique_ptr<TPrimBelgesiIslem> islem() {
        auto p = std::make_unique<TPrimBelgesiIslem>(*module, bildirgeAyarlari());
        p->IsyeriAc();
        p->OzetAc();
        return p;
    }
    // Every expected cell as read back; numbers compare as numbers.
    static void hucreler(const QJsonObject &kitap, const QJsonObject &beklenen) {
        const QJsonObject c = kitap["cells"].toObject();
        for (auto it = beklenen.begin(); it != beklenen.end(); ++it)
            EXPECT_EQ(c[it.key()], it.value()) << it.key().toStdString();
    }
};

TEST_P(BildirgeKitaplariTest, PremiumDeclarationsReadBack) {
    using B = TPrimBelgesiIslem::Bildirge;
    const QString bildirge = homePath() + "E-Bildirge.xls";
    auto p = islem();
    ASSERT_TRUE(p->Yaz(B::EBildirge, bildirge)) << p->Hata.toStdString();
    const QJsonObject e = oku(bildirge);
    hucreler(e, {{"E2", "285320102123456703412"},
                 {"H2", "45"},
                 {"E4", "Çamlık Ortaokulu Müdürlüğü Eğitim Kurumları Birliğ"},
                 {"E8", "2024"},
                 {"E9", "03"},
                 {"D14", "00000"},
                 {"F14", "10000000146"},
                 {"G14", "Işık"},
                 {"J14", 20000},
                 {"K14", 0},
                 {"L14", 25},
                 {"R14", "2320.01"},
                 {"G15", "Ümit Can"},
                 {"N15", "2003"},
                 {"Q15", "04"},
                 {"M16", "1103"},
                 {"F17", "23456789138"},
                 {"L17", 30}});
    EXPECT_EQ(e["cells"].toObject()["E15"].toString(), "");  // no insurance number
    EXPECT_FALSE(e["cells"].toObject().contains("F18"));

    const QString muhtasar = homePath() + "E-Muhtasar.xls";
    ASSERT_TRUE(p->Yaz(B::EMuhtasar, muhtasar)) << p->Hata.toStdString();
    hucreler(oku(muhtasar), {{"A2", "A"},
                             {"C2", "00000"},
                             {"J2", "10000000146"},
                             {"K2", "Işık"},
                             {"M2", 25},
                             {"O2", 20000},
                             {"AE2", 17000},
                             {"AG2", 2550},
                             {"S3", "20"},
                             {"Q4", "11"}});
    EXPECT_EQ(Oku(muhtasar + ".txt"), Oku(QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/E-Muhtasar.txt")));
}

TEST_P(BildirgeKitaplariTest, PensionWorkbookReadsBack) {
    TBesBildirimiIslem b(*module, homePath() + "PrgData/", islemTarihi);
    b.Secim.IslemTipi = IslemTipiAylik;
    b.Secim.ListeTipi = ListeTipiKalici;
    const QString yol = homePath() + "VakifBES.xls";
    ASSERT_TRUE(b.Yaz(0, BesFirmalari()[0].Numaralar, yol)) << b.Hata.toStdString();
    const QJsonObject k = oku(yol);
    hucreler(k, {{"A2", "10000000146"},
                 {"D2", "Işık"},
                 {"E2", "Çelik"},
                 {"F2", QJsonObject{{"date", "1980-05-17"}}},
                 {"N2", "05321234567"},
                 {"R2", "TÜRKİYE"},
                 {"U2", "YENİ GİRİŞ"},
                 {"A3", "23456789138"},
                 {"D3", "Gül"}});
    EXPECT_FALSE(k["cells"].toObject().contains("A4"));
}

// A template that cannot be read stops the declaration before anything is
// written; the clerk must replace it rather than get a form without it.
TEST_P(BildirgeKitaplariTest, DamagedTemplateWritesNothing) {
    QFile bozuk(homePath() + "PrgData/E-Bildirge.xls");
    ASSERT_TRUE(bozuk.open(QIODevice::WriteOnly));
    bozuk.write("KimlikNo;Adi\r\n");
    bozuk.close();
    const QString yol = homePath() + "E-Bildirge.xls";
    auto p = islem();
    EXPECT_FALSE(p->Yaz(TPrimBelgesiIslem::Bildirge::EBildirge, yol));
    EXPECT_EQ(p->Hata, "Şablon dosyası okunamadı: E-Bildirge.xls");
    EXPECT_FALSE(QFile::exists(yol));
}

// The shipped templates keep their headings around the written cells, and
// the E-Muhtasar text still leaves the heading row out.
TEST_P(BildirgeKitaplariTest, ShippedTemplatesKeepTheirHeadings) {
    using B = TPrimBelgesiIslem::Bildirge;
    struct Durum {
        const char *sablon;
        int tur;  // a premium declaration, or -1 - company for a pension workbook
        const char *cikti;
        QJsonObject hucreler;
    };
    const Durum durumlar[] = {
        {"E-Bildirge.xls",
         int(B::EBildirge),
         "E-Bildirge.xls",
         {{"A2", "İşyeri Sicil No"},
          {"E2", "285320102123456703412"},
          {"A10", "Belgenin Mahiyeti"},
          {"E10", "A"},
          {"F13", "T.C. Kimlik No"},
          {"F14", "10000000146"},
          {"J14", 20000}}},
        {"E-Bildirge2.xls",
         int(B::EBildirge2),
         "E-Bildirge.xls",
         {{"A11", "Hizmet Ayı"},
          {"E11", "03"},
          {"F16", "T.C. Kimlik No"},
          {"F17", "10000000146"},
          {"F20", "23456789138"}}},
        {"E-Muhtasar.xls",
         int(B::EMuhtasar),
         "E-Muhtasar.xls",
         {{"J1", "T.C. Kimlik No"}, {"AG1", "Hesaplanan Gelir Vergisi"}, {"J2", "10000000146"}, {"AG2", 2550}}},
        {"VakifBES.xls",
         -1,
         "VakifBES.xls",
         {{"A1", "T.C. Kimlik No"}, {"X1", "Otomatik Katılım"}, {"A2", "10000000146"}, {"U2", "YENİ GİRİŞ"}}},
        {"ZiraatBES.xlsm",
         -2,
         "ZiraatBES.xlsm",
         {{"C14", "T.C. Kimlik No"},
          {"A15", "YG"},
          {"C15", "12345678950"},
          {"M15", QJsonObject{{"date", "2024-03-11"}}}}},
    };
    for (const Durum &c : durumlar) {
        SCOPED_TRACE(c.sablon);
        const QString sablon = homePath() + "PrgData/" + c.sablon;
        QFile::remove(sablon);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_SOURCE_DIR "/data/") + c.sablon, sablon));
        const QString yol = homePath() + c.cikti;
        if (c.tur >= 0) {
            auto p = islem();
            ASSERT_TRUE(p->Yaz(B(c.tur), yol)) << p->Hata.toStdString();
        } else {
            const int firma = -1 - c.tur;
            TBesBildirimiIslem b(*module, homePath() + "PrgData/", islemTarihi);
            b.Secim.IslemTipi = IslemTipiAylik;
            b.Secim.ListeTipi = ListeTipiKalici;
            ASSERT_TRUE(b.Yaz(firma, BesFirmalari()[firma].Numaralar, yol)) << b.Hata.toStdString();
        }
        hucreler(oku(yol), c.hucreler);
        if (c.tur == int(B::EMuhtasar)) {
            EXPECT_EQ(Oku(yol + ".txt"), Oku(QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/E-Muhtasar.txt")));
        }
    }
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(BildirgeKitaplariTest);
