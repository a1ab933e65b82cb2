// velkora-cli declare, run as a separate process on a calculated month.
#include <QFile>
#include <QSqlQuery>

#include "CliHarness.h"
#include "storage/EdbTables.h"

namespace {

class CliBildirgeTest : public CliHarness {
protected:
    CliRun cli(const QStringList &command) {
        QProcess p;
        p.setProgram(cliProgram());
        p.setArguments(QStringList{QStringLiteral("--home"), homePath(), QStringLiteral("--institution"),
                                   QStringLiteral("Okul"), QStringLiteral("--date"), QStringLiteral("25.03.2024")} +
                       command);
        p.start();
        p.closeWriteChannel();
        return finish(p);
    }
    // Two persons calculated for March, one of them with a wrong identity
    // number, and lesson hours for the other.
    void hazirla() {
        ASSERT_EQ(cli({"open"}).code, 0);
        TEdbDatabase &db = yearDb();
        db.Exec(
            "INSERT INTO \"Person\" (KayitNo, KayitTipi, KimlikNo, PerAdi, Soyadi, KadroTipi, SigortaTipi, "
            "UcrGosTipi) VALUES (1, 1, '10000000146', 'Şule', 'Işık', 2, 0, 0), "
            "(2, 1, '12345678901', 'Can', 'Öz', 2, 0, 0)");
        db.Exec(
            "INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, NormSaati, NormUcreti, Gun3) "
            "VALUES (3, 2, 1, 6, 110.5, 6)");
        db.Close();
        module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
        module->DBDataDir.Exec(
            "INSERT INTO \"SskBil\" (IsyeriSicilM, IsyeriIsKolu, IsyeriUnite, IsyeriUniteX, IsyeriSiraNo, IsyeriIli, "
            "IsyeriIlce, IsyeriKonNo, IsyeriAraci, BelgeTuru) VALUES ('2', '8532', '01', '02', '1234567', '034', "
            "'12', '45', '000', '13')");
        module->DBDataDir.Close();
        ASSERT_EQ(cli({"select", "--kind", "2"}).code, 0);
        const CliRun c = cli({"calc"});
        ASSERT_EQ(c.code, 0) << c.err.toStdString();
    }
};

TEST_P(CliBildirgeTest, DeclarationsRefuseWrongDataAndWriteTheAccrualText) {
    hazirla();
    const QString xls = file("E-Bildirge.xls");
    CliRun r = cli({"declare", "ebildirge", "--out", xls});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Can Öz (Kayıt No 2): T.C. Kimlik No hatalı")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(xls));

    const QString txt = file("Ucret-2024-3.txt");
    r = cli({"declare", "accrual", "--out", txt});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("KimlikNo;Adi;Soyadi;SaatTop1;SaatTop2;SaatUcr1;SaatUcr2;SaatTop3;SaatTop4;"
                                      "SaatUcr3;SaatUcr4\r\n10000000146;\xDE"
                                      "ule;I\xFD\xFEk;6;;110,5;;;;;\r\n"));
}

TEST_P(CliBildirgeTest, UsageErrors) {
    for (const QStringList &a :
         {QStringList{"declare", "--out", "x"}, QStringList{"declare", "bogus", "--out", "x"},
          QStringList{"declare", "bes", "--out", "x"}, QStringList{"declare", "bes", "halk", "--out", "x"},
          QStringList{"declare", "ebildirge", "fazla", "--out", "x"}, QStringList{"declare", "ebildirge"}}) {
        SCOPED_TRACE(a.join(' ').toStdString());
        EXPECT_EQ(cli(a).code, 2);
    }
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(CliBildirgeTest);
