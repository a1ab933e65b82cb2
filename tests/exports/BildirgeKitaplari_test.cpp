// The declaration workbooks as written to disk, read back by independent
// readers: the cells must be those the in-memory tests expect.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "BildirgeOrtami.h"
#include "KitapOkuyucu.h"
#include "exports/BesBildirimi.h"

namespace {

QByteArray Oku(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What each written workbook must hold, kept as data beside the golden texts.
QJsonObject Beklenen() {
    QFile f(QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/kitap-hucreleri.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

const QByteArray &MuhtasarMetni() {
    static const QByteArray metin = Oku(QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/E-Muhtasar.txt"));
    return metin;
}

class BildirgeKitaplariTest : public BildirgeTest {
protected:
    std::unique_ptr<TPrimBelgesiIslem> islem() {
        auto p = std::make_unique<TPrimBelgesiIslem>(*module, bildirgeAyarlari());
        p->IsyeriAc();
        p->OzetAc();
        return p;
    }
    // Writes what `yazilan` names ("ebildirge", "ebildirge2", "emuhtasar" or
    // "bes <company>") to `yol`.
    void yaz(const QString &yazilan, const QString &yol) {
        using B = TPrimBelgesiIslem::Bildirge;
        if (yazilan.startsWith(QLatin1String("bes "))) {
            const int firma = yazilan.mid(4).toInt();
            TBesBildirimiIslem b(*module, homePath() + "PrgData/", islemTarihi);
            b.Secim.IslemTipi = IslemTipiAylik;
            b.Secim.ListeTipi = ListeTipiKalici;
            ASSERT_TRUE(b.Yaz(firma, BesFirmalari()[firma].Numaralar, yol)) << b.Hata.toStdString();
            return;
        }
        const B tur = yazilan == QLatin1String("ebildirge")    ? B::EBildirge
                      : yazilan == QLatin1String("ebildirge2") ? B::EBildirge2
                                                               : B::EMuhtasar;
        auto p = islem();
        ASSERT_TRUE(p->Yaz(tur, yol)) << p->Hata.toStdString();
    }
    // Every expected cell as read back (numbers compare as numbers), the
    // cells that must be empty text and those that must not exist.
    static void denetle(const QJsonObject &kitap, const QJsonObject &beklenen) {
        const QJsonObject c = kitap["cells"].toObject();
        const QJsonObject hucreler = beklenen["hucreler"].toObject();
        for (auto it = hucreler.begin(); it != hucreler.end(); ++it)
            EXPECT_EQ(c[it.key()], it.value()) << it.key().toStdString();
        for (const QJsonValue &h : beklenen["bos"].toArray())
            EXPECT_EQ(c[h.toString()].toString(), "") << h.toString().toStdString();
        for (const QJsonValue &h : beklenen["yok"].toArray())
            EXPECT_FALSE(c.contains(h.toString())) << h.toString().toStdString();
    }
};

TEST_P(BildirgeKitaplariTest, DeclarationsReadBack) {
    const QJsonObject beklenen = Beklenen();
    const struct {
        const char *ad, *yazilan;
    } dosyalar[] = {{"E-Bildirge", "ebildirge"}, {"E-Muhtasar", "emuhtasar"}, {"VakifBES", "bes 0"}};
    for (const auto &d : dosyalar) {
        SCOPED_TRACE(d.ad);
        const QString yol = homePath() + d.ad + ".xls";
        yaz(QString::fromLatin1(d.yazilan), yol);
        denetle(oku(yol), beklenen[QLatin1String(d.ad)].toObject());
    }
    EXPECT_EQ(Oku(homePath() + "E-Muhtasar.xls.txt"), MuhtasarMetni());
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
    for (const QJsonValue &v : Beklenen()["sablonlu"].toArray()) {
        const QJsonObject durum = v.toObject();
        const QString sablonAdi = durum["sablon"].toString();
        SCOPED_TRACE(sablonAdi.toStdString());
        const QString sablon = homePath() + "PrgData/" + sablonAdi;
        QFile::remove(sablon);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_SOURCE_DIR "/data/") + sablonAdi, sablon));
        const QString yol = homePath() + durum["cikti"].toString();
        yaz(durum["yazilan"].toString(), yol);
        denetle(oku(yol), durum);
        if (durum["yazilan"] == QLatin1String("emuhtasar")) {
            EXPECT_EQ(Oku(yol + ".txt"), MuhtasarMetni());
        }
    }
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(BildirgeKitaplariTest);
