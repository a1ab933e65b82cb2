/*
 * Tests TVarsayilanKayitlar, which exports a root-database table to a semicolon-separated file and
 * imports such a file back into the table. Each test builds the object for one table kind from
 * VarsayilanTurleri, writes a file or rows, then calls DosyayaYaz or DosyadanAktar. The rows
 * helper then reads the table back in key order. The import reports through TAktarimSonucu:
 * Yapildi, the line count Satir, skipped column names, per-line errors and a combined Metin. The
 * failing cases check that no row changed.
 */
#include "records/VarsayilanKayitlar.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include "../common/TestEnv.h"
#include "storage/EdbTables.h"

namespace {

class VarsayilanKayitlarTest : public EngineTest {
protected:
    // After the engine setup, a skipped engine returns early. Otherwise the root database and its
    // tables are created, and a PrgData directory under the home path is made for the files.
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        module->DatabaseCreate(module->DBRootDir, QString());
        CreateRootTables(module->DBRootDir);
        dir = homePath() + QStringLiteral("PrgData/");
        QDir().mkpath(dir);
    }
    TEdbDatabase &root() { return module->DBRootDir; }
    void writeFile(const QString &name, const QByteArray &bytes) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Rows as "v1|v2|..." in key order, NULL as "-".
    QStringList rows(const QString &table, const QString &cols, const QString &order) {
        QStringList out;
        // The table name is quoted here, while the column list and order are inserted as given.
        QSqlQuery q = root().Exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3").arg(cols, table, order));
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i) l << (q.value(i).isNull() ? "-" : q.value(i).toString());
            out << l.join('|');
        }
        return out;
    }
    QString dir;
};

TEST_P(VarsayilanKayitlarTest, CodesWrittenAndReadBackKeepTheirNumbers) {
    TVarsayilanKayitlar k(root(), dir, VarsayilanTurleri::NakitKodlari());
    root().Exec(
        "INSERT INTO \"DefKod\" (IslemNo, SiraNo, HesapNo, FinansKodu, Ekonomik, IslemCesidi) VALUES "
        "(7, 0, '100', '1', '03.2', 'Maaş; avans \"özel\"'), (7, 1, '333', '', '', 'Kesinti'), "
        "(42, 0, '102', '2', '05', 'Şubat farkı')");
    // The return value is the number of rows written.
    EXPECT_EQ(k.DosyayaYaz(), 3);
    QFile f(k.DosyaYolu());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // A header line of column names, semicolons between values and CRLF line ends.
    EXPECT_TRUE(text.startsWith("IslemNo;SiraNo;HesapNo;FinansKodu;Ekonomik;IslemCesidi\r\n")) << text.toStdString();
    // A value holding a semicolon or a quote is wrapped in quotes, with each inner quote doubled.
    EXPECT_TRUE(text.contains("7;0;100;1;03.2;\"Maaş; avans \"\"özel\"\"\"\r\n")) << text.toStdString();

    root().Exec("DELETE FROM \"DefKod\"");
    // The table is emptied and given a different row, so the import must leave exactly the three
    // file rows and none other.
    root().Exec("INSERT INTO \"DefKod\" (HesapNo) VALUES ('999')");
    const TAktarimSonucu r = k.DosyadanAktar();
    ASSERT_TRUE(r.Yapildi) << r.Metin().toStdString();
    EXPECT_EQ(r.Satir, 3);
    EXPECT_EQ(rows("DefKod", "IslemNo, SiraNo, HesapNo, IslemCesidi", "IslemNo, SiraNo"),
              QStringList({"7|0|100|Maaş; avans \"özel\"", "7|1|333|Kesinti", "42|0|102|Şubat farkı"}));
    // The database numbers new lines after the ones read.
    root().Exec("INSERT INTO \"DefKod\" (HesapNo) VALUES ('1')");
    // The highest imported number is 42, so a row inserted without a number gets 43.
    EXPECT_EQ(rows("DefKod", "IslemNo", "IslemNo DESC").first(), "43");
}

TEST_P(VarsayilanKayitlarTest, OnlyNamedColumnsAreFilledAndOthersNumberedOrEmpty) {
    TVarsayilanKayitlar k(root(), dir, VarsayilanTurleri::Sendikalar());
    // Case of names ignored; AdiSoyadi and unknown names skipped; a final blank line.
    writeFile("Sendikalar.csv",
              "sendikaADI;AdiSoyadi;Bilinmeyen;Ekonomik\r\nEğitim-Bir;x;y;03.1\r\n\"A;B\";;;\r\n\r\n");
    const TAktarimSonucu r = k.DosyadanAktar();
    ASSERT_TRUE(r.Yapildi) << r.Metin().toStdString();
    // Skipped names are listed in header order, and Metin names them too.
    EXPECT_EQ(r.Atlananlar, QStringList({"AdiSoyadi", "Bilinmeyen"}));
    EXPECT_TRUE(r.Metin().contains("atlandı: AdiSoyadi, Bilinmeyen.")) << r.Metin().toStdString();
    // Rows are numbered 1 and 2 by the database. Empty values and columns missing from the file
    // read back as NULL, the quoted "A;B" stays one value, and the final blank line adds no row.
    EXPECT_EQ(rows("Sendika", "SenKayitNo, SendikaAdi, Ekonomik, VergiNo", "SenKayitNo"),
              QStringList({"1|Eğitim-Bir|03.1|-", "2|A;B|-|-"}));
}

TEST_P(VarsayilanKayitlarTest, BadLinesAreNamedAndNothingIsStored) {
    TVarsayilanKayitlar k(root(), dir, VarsayilanTurleri::NakitKodlari());
    root().Exec("INSERT INTO \"DefKod\" (IslemNo, HesapNo) VALUES (5, 'eski')");
    struct Case {
        const char *file;
        QStringList expected;  // parts of the error texts, one per bad line
    } cases[] = {
        {"IslemNo;HesapNo\n1;100\n2;12345\n", {"Satır 3: \"HesapNo\" en çok 4 karakter"}},
        {"IslemNo;HesapNo\n1;100\nbir;100\n3\n",
         {"Satır 3: \"IslemNo\" tam sayı", "Satır 4: 1 değer var, ilk satırda 2"}},
        {"IslemNo;SiraNo;HesapNo\n1;0;100\n2;0;1\n1;;200\n", {"Satır 4: IslemNo, SiraNo anahtarı (1, 0) 2. satırda"}},
        {"IslemNo;HesapNo\n1;\"a\nb\"\n2;100;fazla\n", {"Satır 4: 3 değer var"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        writeFile("DefKodlar.csv", c.file);
        const TAktarimSonucu r = k.DosyadanAktar();
        EXPECT_FALSE(r.Yapildi);
        // One error per bad line: the second case collects two, so reading goes on past the first
        // bad line.
        ASSERT_EQ(r.Hatalar.size(), c.expected.size()) << r.Metin().toStdString();
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(r.Hatalar[i].startsWith(c.expected[i])) << r.Hatalar[i].toStdString();
        EXPECT_TRUE(r.Metin().contains("Hiçbir kayıt değiştirilmedi."));
        // The row stored before any case is still the only one, so a rejected file changes
        // nothing.
        EXPECT_EQ(rows("DefKod", "IslemNo, HesapNo", "IslemNo"), QStringList({"5|eski"}));
    }
}

TEST_P(VarsayilanKayitlarTest, FilesThatChangeNothing) {
    TVarsayilanKayitlar k(root(), dir, VarsayilanTurleri::BesBilgileri());
    root().Exec("INSERT INTO \"BesBil\" (BesKayitNo, BesKurumAdi) VALUES (101, 'Kalan')");
    // No file has been written for this kind yet.
    EXPECT_FALSE(k.DosyaVar());
    const std::pair<const char *, const char *> cases[] = {
        {"", "Dosyada aktarılacak kayıt yok."},
        {"BesKayitNo;BesKurumAdi\r\n", "Dosyada aktarılacak kayıt yok."},
        {"Ad;Soyad\r\nx;y\r\n", "Satır 1: adların hiçbiri \"BesBil\" tablosunun bir sütunu değil."},
        {"BesKayitNo;BesKayitNo\r\n1;2\r\n", "Satır 1: \"BesKayitNo\" sütunu iki kez yazılmış."},
        {"BesKurumAdi\r\n\xc3\xa7\xc3\xb6\xc5\x9f"
         "\xfe\r\n",
         "Satır 2: dosyanın karakter kodlaması karışık"},
    };
    for (const auto &[file, message] : cases) {
        SCOPED_TRACE(file);
        writeFile("BesBilgileri.csv", file);
        const TAktarimSonucu r = k.DosyadanAktar();
        EXPECT_FALSE(r.Yapildi);
        ASSERT_EQ(r.Hatalar.size(), 1) << r.Metin().toStdString();
        EXPECT_TRUE(r.Hatalar[0].startsWith(QString::fromUtf8(message))) << r.Hatalar[0].toStdString();
    }
    // None of the five files touched the stored row.
    EXPECT_EQ(rows("BesBil", "BesKayitNo, BesKurumAdi", "BesKayitNo"), QStringList({"101|Kalan"}));
    // A Windows-1254 file is read as such.
    writeFile("BesBilgileri.csv", QByteArray("BesKayitNo;BesKurumAdi\r\n201;Ya\xfe"
                                             "am\r\n"));
    // A file in a single encoding imports and replaces the earlier row.
    ASSERT_TRUE(k.DosyadanAktar().Yapildi);
    EXPECT_EQ(rows("BesBil", "BesKayitNo, BesKurumAdi", "BesKayitNo"), QStringList({"201|Yaşam"}));
}

}  // namespace

// Instantiates this fixture's TEST_P cases in the same way as the person-logic tests.
VELKORA_ON_BOTH_ENGINES(VarsayilanKayitlarTest);
