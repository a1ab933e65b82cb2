// Hand-worked payroll cases kept as data: every folder under vakalar/ holds a
// vaka.json with the settings, the persons and their other rows, the runs
// and the expected rows. A payroll expert adds a case by adding a folder.
//
// vaka.json:
//   "aciklama":     lines that show how the figures were worked out
//   "parametreSeti": a parameter file of the source tree to start from
//                   (else the fixture's hand-worked settings)
//   "ayarlar":      settings changed by name ({"AileYrdMuafTutari": 600})
//   "kisiler":      persons; fields not given take the fixture's defaults
//   "satirlar":     rows of other tables ({"Cocuklar": [{…}]}); dd.mm.yyyy
//                   texts are dates
//   "calismalar":   runs in order: {"tarih": "31.01.2024", "tur": 2,
//                   "kisiler": [1, 2] (default: all), "kisi": persons
//                   calculated, "net": the run's net total}
//   "beklenen":     rows: {"tablo" (default the ledger), "anahtar": {…},
//                   "tutarlar": amounts compared to the kuruş on the grid,
//                   "degerler": other values compared as they are}
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <variant>

#include "HesapOrtami.h"
#include "params/ParamSet.h"

namespace {
// The settings a case may change by name.
using Uye = std::variant<double THesapAyarlari::*, qint32 THesapAyarlari::*, bool THesapAyarlari::*>;
const QMap<QString, Uye> &Ayarlar() {
    using A = THesapAyarlari;
    static const QMap<QString, Uye> m{
        {"YuvarlamaHanesi", &A::YuvarlamaHanesi},
        {"YuvarlamaPayi", &A::YuvarlamaPayi},
        {"VergiDilimSiniri1", &A::VergiDilimSiniri1},
        {"VergiDilimSiniri2", &A::VergiDilimSiniri2},
        {"VergiDilimSiniri3", &A::VergiDilimSiniri3},
        {"VergiDilimSiniri4", &A::VergiDilimSiniri4},
        {"VergiOrani1", &A::VergiOrani1},
        {"VergiOrani2", &A::VergiOrani2},
        {"VergiOrani3", &A::VergiOrani3},
        {"VergiOrani4", &A::VergiOrani4},
        {"VergiOrani5", &A::VergiOrani5},
        {"AylikKatsayi", &A::AylikKatsayi},
        {"AyGunSayisi", &A::AyGunSayisi},
        {"SigortaGunSayisi", &A::SigortaGunSayisi},
        {"AileYrdVergiKesilsin", &A::AileYrdVergiKesilsin},
        {"SigKesEkTazEklensin", &A::SigKesEkTazEklensin},
        {"GvIndirimTutari", &A::GvIndirimTutari},
        {"DamgaVergisiOrani", &A::DamgaVergisiOrani},
        {"AylikDamgaIndirimi", &A::AylikDamgaIndirimi},
        {"AsgariUcretIstisnasi", &A::AsgariUcretIstisnasi},
        {"IadeAylikUcret", &A::IadeAylikUcret},
        {"IadeKendiOrani", &A::IadeKendiOrani},
        {"IadeEsOrani", &A::IadeEsOrani},
        {"SigAltSinir", &A::SigAltSinir},
        {"SigUstSinir", &A::SigUstSinir},
        {"IssizlikKisiOrani", &A::IssizlikKisiOrani},
        {"IssizlikIsvOrani", &A::IssizlikIsvOrani},
        {"SaglikKisiOrani", &A::SaglikKisiOrani},
        {"SaglikIsvOrani", &A::SaglikIsvOrani},
        {"EmeklilikKisiOrani", &A::EmeklilikKisiOrani},
        {"EmeklilikIsvOrani", &A::EmeklilikIsvOrani},
        {"DestekKisiOrani", &A::DestekKisiOrani},
        {"DestekIsvOrani", &A::DestekIsvOrani},
        {"KisaVadeliOrani", &A::KisaVadeliOrani},
        {"AileYrdMuafTutari", &A::AileYrdMuafTutari},
        {"CocukYrdMuafTutari", &A::CocukYrdMuafTutari},
        {"YemekMuafTutari", &A::YemekMuafTutari},
    };
    return m;
}

QDate tarihMetni(const QString &s) { return QDate::fromString(s, QStringLiteral("dd.MM.yyyy")); }

// JSON values as the tables take them: dd.mm.yyyy texts are dates.
QVariantMap alanlar(const QJsonObject &o) {
    QVariantMap m;
    for (auto it = o.begin(); it != o.end(); ++it) {
        QVariant v = it.value().toVariant();
        if (it.value().isString() && tarihMetni(it.value().toString()).isValid()) v = tarihMetni(it.value().toString());
        m.insert(it.key(), v);
    }
    return m;
}

class Vakalar : public HesapTest {
protected:
    void vaka(const QString &klasor);
};
VELKORA_ON_BOTH_ENGINES(Vakalar);

void Vakalar::vaka(const QString &klasor) {
    QFile f(klasor + QStringLiteral("/vaka.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonParseError hata;
    const QJsonObject v = QJsonDocument::fromJson(f.readAll(), &hata).object();
    ASSERT_EQ(hata.error, QJsonParseError::NoError) << hata.errorString().toStdString();

    if (const QString p = v.value("parametreSeti").toString(); !p.isEmpty()) {
        TParamSet set;
        set.DataFile.LoadFromFile(QStringLiteral(VELKORA_SOURCE_DIR "/") + p);
        ayar = set.Ayarlar();
    }
    const QJsonObject ayarlar = v.value("ayarlar").toObject();
    for (auto it = ayarlar.begin(); it != ayarlar.end(); ++it) {
        const auto u = Ayarlar().find(it.key());
        ASSERT_NE(u, Ayarlar().end()) << "unknown setting " << it.key().toStdString();
        std::visit([&](auto uye) { ayar.*uye = static_cast<std::decay_t<decltype(ayar.*uye)>>(it.value().toDouble()); },
                   *u);
    }

    QList<int> hepsi;
    for (const QJsonValue k : v.value("kisiler").toArray()) {
        const QVariantMap m = alanlar(k.toObject());
        const int no = m.value("KayitNo").toInt();
        kisi(no, m);
        hepsi << no;
    }
    const QJsonObject satirlar = v.value("satirlar").toObject();
    for (auto it = satirlar.begin(); it != satirlar.end(); ++it)
        for (const QJsonValue s : it.value().toArray()) ekle(it.key(), alanlar(s.toObject()));

    for (const QJsonValue c : v.value("calismalar").toArray()) {
        const QJsonObject o = c.toObject();
        islemTarihi = tarihMetni(o.value("tarih").toString());
        ASSERT_TRUE(islemTarihi.isValid()) << "run date " << o.value("tarih").toString().toStdString();
        QList<int> secilen;
        for (const QJsonValue n : o.value("kisiler").toArray()) secilen << n.toInt();
        sec(secilen.isEmpty() ? hepsi : secilen);
        const HesapSonucu s = hesapla(o.value("tur").toInt());
        if (o.contains("kisi")) {
            EXPECT_EQ(s.persons, o.value("kisi").toInt());
        }
        if (o.contains("net")) {
            EXPECT_TRUE(KurusEsit(s.netToplam, o.value("net").toDouble())) << "net of the run";
        }
    }

    // Whatever a case expects, every amount it stored is on the kuruş grid.
    static const QStringList oranlar{"AylikKatsayisi", "EkHizOrani",  "IadeVergisi", "NormUcreti",
                                     "GeceUcreti",     "NormUcreti2", "GeceUcreti2"};
    QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM %1").arg(Q(TableName(Tbl::Defter))));
    while (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            if (r.field(i).metaType().id() != QMetaType::Double || r.value(i).isNull() ||
                oranlar.contains(r.fieldName(i), Qt::CaseInsensitive))
                continue;
            EXPECT_TRUE(KurusEsit(r.value(i), r.value(i).toDouble())) << r.fieldName(i).toStdString();
        }
    }

    for (const QJsonValue b : v.value("beklenen").toArray()) {
        const QJsonObject o = b.toObject();
        const QString tablo = o.value("tablo").toString(TableName(Tbl::Defter));
        const QVariantMap anahtar = alanlar(o.value("anahtar").toObject());
        SCOPED_TRACE(tablo.toStdString() + " " +
                     QJsonDocument(o.value("anahtar").toObject()).toJson(QJsonDocument::Compact).toStdString());
        const QSqlRecord r = satir(tablo, anahtar);
        ASSERT_FALSE(r.isEmpty()) << "no such row";
        const QJsonObject tutarlar = o.value("tutarlar").toObject();
        for (auto it = tutarlar.begin(); it != tutarlar.end(); ++it) {
            ASSERT_NE(r.indexOf(it.key()), -1) << "no column " << it.key().toStdString();
            EXPECT_TUTAR(r, it.key(), it.value().toDouble());
        }
        const QJsonObject degerler = o.value("degerler").toObject();
        for (auto it = degerler.begin(); it != degerler.end(); ++it) {
            const QVariant d = r.value(it.key());
            const std::string ad = it.key().toStdString();
            if (it.value().isNull()) {
                EXPECT_TRUE(d.isNull()) << ad;
            } else if (it.value().isBool()) {
                EXPECT_EQ(d.toBool(), it.value().toBool()) << ad;
            } else if (it.value().isDouble()) {
                EXPECT_EQ(d.toDouble(), it.value().toDouble()) << ad;
            } else {
                EXPECT_EQ(d.toString(), it.value().toString()) << ad;
            }
        }
    }
}

TEST_P(Vakalar, EveryCaseFolderAgreesWithItsExpectedRows) {
    const QDir kok(QStringLiteral(VELKORA_SOURCE_DIR "/tests/engine/vakalar"));
    const QStringList klasorler = kok.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(klasorler.isEmpty());
    for (const QString &k : klasorler) {
        SCOPED_TRACE(k.toStdString());
        // Each case on a year of its own.
        TearDown();
        SetUp();
        vaka(kok.filePath(k));
    }
}
}  // namespace
