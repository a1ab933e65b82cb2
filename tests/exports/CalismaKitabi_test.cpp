/*
 * Exercises the workbook class end to end. Each test fills a TCalismaKitabi through HucreYaz,
 * SatirSil and SutunGenisligi and saves it with Kaydet. It then reads the file back through oku,
 * which runs an outside Python reader, and compares the JSON that reader prints. Templates are
 * made on the fly with libxlsxwriter, or by saving a workbook first, and are opened with SablonAc;
 * the checks confirm the template's own content survives around the written cells. Other tests
 * cover a large .xls string table, damaged or oversized templates, failed saves that must leave
 * earlier files untouched, and tab separated text output. HucreYaz and Hucre take (row, column)
 * counted from one, so (1, 2) is B1.
 */
#include "exports/CalismaKitabi.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "KitapOkuyucu.h"
#include "TestEnv.h"
#include "components/LibDovrik.h"
#include "exports/Biff8Yazici.h"

namespace {
// Builds the same object both Python readers print for a date cell, so a date expectation compares
// equal to the reader's JSON.
QJsonObject tarih(const char *iso) { return QJsonObject{{"date", iso}}; }

// Returns the whole file, or an empty array when it cannot be opened, so comparing a missing file
// with earlier bytes fails as a plain mismatch.
QByteArray baytlar(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test writes into its own QTemporaryDir, which is removed with the fixture, so names like
// cikti.xlsx can repeat from test to test.
class CalismaKitabiTest : public ::testing::Test {
protected:
    // Absolute path of a file inside the temporary directory; nothing is created by this call.
    QString yol(const QString &ad) const { return dir.path() + "/" + ad; }

    // A template as a clerk would keep one: a bold merged heading, a column
    // width, a styled number, two rows near the end and a second sheet.
    QString xlsxSablon(const QString &ad, bool makrolu = false) {
        // libxlsxwriter counts rows and columns from zero, so the calls below put the merge on
        // A1:C1, the number on C5, and the texts on A10 and A11. The tests therefore read them as
        // Hucre(1, 1), Hucre(5, 3) and Hucre(11, 1).
        const QString p = yol(ad);
        // encodeName gives the path as bytes in the file system's local encoding, which is the
        // form the C library takes.
        lxw_workbook *wb = workbook_new(QFile::encodeName(p).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Bildirge");
        lxw_worksheet *ikinci = workbook_add_worksheet(wb, "Açıklama");
        lxw_format *kalin = workbook_add_format(wb);
        format_set_bold(kalin);
        worksheet_merge_range(ws, 0, 0, 0, 2, "Aylık Bildirge", kalin);
        // Column index 1 is B with width 30; after a save openpyxl reports it as 30.71.
        worksheet_set_column(ws, 1, 1, 30, nullptr);
        worksheet_write_number(ws, 4, 2, 7, kalin);
        worksheet_write_string(ws, 9, 0, "Silinecek", nullptr);
        worksheet_write_string(ws, 10, 0, "Aşağıda", nullptr);
        // The formula sits in A12, below the row that SatirSil(10) later removes, so the filled
        // file shows it in A11 with its text unchanged.
        worksheet_write_formula(ws, 11, 0, "=C5*2", nullptr);
        worksheet_write_string(ikinci, 1, 1, "İkinci sayfa", nullptr);
        if (makrolu) {
            // Any compound file serves as the macro project for the package.
            const QString vba = yol("vbaProject.bin");
            QFile f(vba);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The package then carries xl/vbaProject.bin, which the macro test looks for among the
            // zip's parts.
            f.write(Biff8::TekAkisliBilesikDosya("VBA", QByteArray(100, 'x')));
            f.close();
            EXPECT_EQ(workbook_add_vba_project(wb, QFile::encodeName(vba).constData()), LXW_NO_ERROR);
        }
        // Nothing reaches disk until workbook_close, so the template file exists only from this
        // point on.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return p;
    }

    QTemporaryDir dir;
};

// Writes the same six cells and two widths for both formats: a text, a fraction, a whole number, a
// date, a text with every Turkish special letter, and a negative fraction. Columns 1 and 4 are A
// and D, whose widths the readers check.
void doldur(TCalismaKitabi &k) {
    k.HucreYaz(1, 1, QStringLiteral("Adı Soyadı: Işıl Şahinoğlu"));
    k.HucreYaz(1, 2, 1234.56);
    k.HucreYaz(1, 3, 42);
    k.HucreYaz(1, 4, QDate(2026, 12, 14));
    k.HucreYaz(2, 1, QStringLiteral("ÇĞİÖŞÜ çğıöşü"));
    k.HucreYaz(3, 2, -0.05);
    k.SutunGenisligi(1, 25);
    k.SutunGenisligi(4, 12);
}
}  // namespace

// The same filled workbook is saved as .xls and as .xlsx. Read back, the .xls gives widths 25 and
// 12, while the .xlsx gives 25.71 and 12.71.
TEST_F(CalismaKitabiTest, NewWorkbooksReadBackInBothFormats) {
    struct Case {
        const char *ad;
        double genislikFarki;  // what the format adds to a width in characters
    } cases[] = {{"yeni.xls", 0}, {"yeni.xlsx", 0.71}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ad);
        TCalismaKitabi k;
        k.YeniKitap(QStringLiteral("Ücret Puantajı"));
        doldur(k);
        QString hata;
        ASSERT_TRUE(k.Kaydet(yol(c.ad), hata)) << hata.toStdString();
        // oku picks the reader from the extension: xlrd for .xls, openpyxl otherwise.
        const QJsonObject o = oku(yol(c.ad));
        // A new workbook holds only the one sheet named in YeniKitap.
        EXPECT_EQ(o["sheets"].toArray(), QJsonArray({"Ücret Puantajı"}));
        const QJsonObject beklenen{{"A1", "Adı Soyadı: Işıl Şahinoğlu"}, {"B1", 1234.56},         {"C1", 42},
                                   {"D1", tarih("2026-12-14")},          {"A2", "ÇĞİÖŞÜ çğıöşü"}, {"B3", -0.05}};
        EXPECT_EQ(o["cells"].toObject(), beklenen) << QJsonDocument(o["cells"].toObject()).toJson().toStdString();
        const QJsonObject w = o["widths"].toObject();
        EXPECT_NEAR(w["A"].toDouble(), 25 + c.genislikFarki, 0.01);
        EXPECT_NEAR(w["D"].toDouble(), 12 + c.genislikFarki, 0.01);
        EXPECT_EQ(o["log"].toString(), "");  // xlrd has nothing to warn about
    }
}

// Writes 3000 distinct texts plus one text of 5003 characters. The checks sample the first, middle
// and last rows, the long text whole, and a repeat of row 7's text.
TEST_F(CalismaKitabiTest, LargeXlsSharedStringTableSpansContinueRecords) {
    // Enough Turkish texts (two bytes a letter) to fill several records,
    // and one text longer than a record.
    TCalismaKitabi k;
    k.YeniKitap(QStringLiteral("Liste"));
    for (int r = 1; r <= 3000; ++r) k.HucreYaz(r, 1, QStringLiteral("Şube %1 için ödeme ğüşiöç").arg(r));
    const QString uzun = QString(5000, QChar(u'ş')) + QStringLiteral("son");
    k.HucreYaz(3001, 2, uzun);
    // This text equals the one in A7, so the string table must serve it twice and still give it
    // back in its own cell.
    k.HucreYaz(3002, 1, QStringLiteral("Şube 7 için ödeme ğüşiöç"));  // a repeated text
    QString hata;
    ASSERT_TRUE(k.Kaydet(yol("buyuk.xls"), hata)) << hata.toStdString();
    const QJsonObject o = oku(yol("buyuk.xls"));
    const QJsonObject cells = o["cells"].toObject();
    // 3002 counts A1 to A3000, B3001 and A3002, so no text was lost or duplicated into another
    // cell.
    EXPECT_EQ(cells.size(), 3002);
    for (int r : {1, 777, 1500, 2999, 3000})
        EXPECT_EQ(cells[QString("A%1").arg(r)].toString(), QStringLiteral("Şube %1 için ödeme ğüşiöç").arg(r));
    EXPECT_EQ(cells["B3001"].toString(), uzun);
    EXPECT_EQ(cells["A3002"].toString(), QStringLiteral("Şube 7 için ödeme ğüşiöç"));
    // xlrd writes its warnings into this log, so a string table it had to patch up while reading
    // would show here.
    EXPECT_EQ(o["log"].toString(), "");
}

TEST_F(CalismaKitabiTest, XlsxTemplateKeepsItsContentAroundOurCells) {
    const QString sablon = xlsxSablon("Bildirge.xlsx");
    TCalismaKitabi k;
    QString hata;
    bool eksik = true;
    // eksik starts true, so the check below proves SablonAc set it to false for an existing
    // template.
    ASSERT_TRUE(k.SablonAc(sablon, hata, &eksik)) << hata.toStdString();
    EXPECT_FALSE(eksik);
    // The template's format is taken from the file, and the first sheet becomes the one being
    // filled.
    EXPECT_EQ(k.SablonBicimi(), TCalismaKitabi::Bicim::Xlsx);
    EXPECT_EQ(k.SayfaAdi(), "Bildirge");
    EXPECT_EQ(k.Hucre(1, 1), QVariant("Aylık Bildirge"));
    EXPECT_EQ(k.Hucre(5, 3).toDouble(), 7);
    EXPECT_EQ(k.Hucre(11, 1), QVariant("Aşağıda"));

    k.HucreYaz(3, 1, QStringLiteral("Işıl Şahin"));
    k.HucreYaz(3, 2, 1500.75);
    k.HucreYaz(3, 3, QDate(2026, 1, 31));
    // C5 had a bold format in the template. The new value must keep that format, which the bold
    // list below checks.
    k.HucreYaz(5, 3, 8);  // a styled cell gets a new value
    // Removes the row holding "Silinecek"; every row below moves up by one, so A11 becomes A10 and
    // A12 becomes A11.
    k.SatirSil(10);
    k.SutunGenisligi(4, 15);
    ASSERT_TRUE(k.Kaydet(yol("Bildirge-dolu.xlsx"), hata)) << hata.toStdString();

    const QJsonObject o = oku(yol("Bildirge-dolu.xlsx"));
    EXPECT_EQ(o["sheets"].toArray(), QJsonArray({"Bildirge", "Açıklama"}));
    const QJsonObject beklenen{
        {"A1", "Aylık Bildirge"}, {"A3", "Işıl Şahin"}, {"B3", 1500.75}, {"C3", tarih("2026-01-31")}, {"C5", 8},
        {"A10", "Aşağıda"},       {"A11", "=C5*2"}};
    EXPECT_EQ(o["cells"].toObject(), beklenen) << QJsonDocument(o["cells"].toObject()).toJson().toStdString();
    // The second sheet is not touched by the calls above and must come back as the template had
    // it.
    EXPECT_EQ(o["second"].toObject(), QJsonObject({{"B2", "İkinci sayfa"}}));
    EXPECT_EQ(o["bold"].toArray(), QJsonArray({"A1", "C5"}));
    // C3 is the only date, so only a cell written from a QDate gets a date format that openpyxl's
    // is_date detects.
    EXPECT_EQ(o["dateFormats"].toArray(), QJsonArray({"C3"}));
    EXPECT_EQ(o["merged"].toArray(), QJsonArray({"A1:C1"}));
    const QJsonObject w = o["widths"].toObject();
    // B keeps its template width 30, and D gets the new width 15; both read back 0.71 wider.
    EXPECT_NEAR(w["B"].toDouble(), 30.71, 0.01);
    EXPECT_NEAR(w["D"].toDouble(), 15.71, 0.01);

    // Read again, the filled workbook gives back what was written.
    TCalismaKitabi geri;
    ASSERT_TRUE(geri.SablonAc(yol("Bildirge-dolu.xlsx"), hata));
    EXPECT_EQ(geri.Hucre(3, 3), QVariant(QDate(2026, 1, 31)));
    EXPECT_EQ(geri.Hucre(10, 1), QVariant("Aşağıda"));
    EXPECT_FALSE(geri.Hucre(11, 1).isNull());  // the formula's cached value

    // Filled once more: the sheet now holds inline texts with Turkish letters.
    geri.HucreYaz(4, 1, QStringLiteral("Ek satır ğüşıöç"));
    // This is a second round: a workbook saved by this class is itself used as the template.
    // Earlier cells, the date and the formula text must all survive.
    ASSERT_TRUE(geri.Kaydet(yol("Bildirge-iki.xlsx"), hata)) << hata.toStdString();
    const QJsonObject iki = oku(yol("Bildirge-iki.xlsx"))["cells"].toObject();
    EXPECT_EQ(iki["A3"].toString(), "Işıl Şahin");
    EXPECT_EQ(iki["A4"].toString(), "Ek satır ğüşıöç");
    EXPECT_EQ(iki["C3"].toObject(), tarih("2026-01-31"));
    EXPECT_EQ(iki["A11"].toString(), "=C5*2");
}

TEST_F(CalismaKitabiTest, XlsmTemplateStaysAMacroWorkbook) {
    // The second argument embeds a VBA project, so the template is a macro workbook.
    const QString sablon = xlsxSablon("ZiraatBES.xlsm", true);
    TCalismaKitabi k;
    QString hata;
    ASSERT_TRUE(k.SablonAc(sablon, hata)) << hata.toStdString();
    k.HucreYaz(15, 1, QStringLiteral("YG"));
    k.HucreYaz(15, 6, QDate(1980, 5, 17));
    ASSERT_TRUE(k.Kaydet(yol("ZiraatBES-dolu.xlsm"), hata)) << hata.toStdString();
    const QJsonObject o = oku(yol("ZiraatBES-dolu.xlsm"));
    // Keeping the .xlsm extension must keep the macro content type and the embedded project.
    EXPECT_TRUE(o["contentTypes"].toString().contains("application/vnd.ms-excel.sheet.macroEnabled.main+xml"));
    EXPECT_TRUE(o["parts"].toArray().contains("xl/vbaProject.bin"));
    EXPECT_EQ(o["cells"].toObject()["A15"].toString(), "YG");
    EXPECT_EQ(o["cells"].toObject()["F15"].toObject(), tarih("1980-05-17"));

    // Saved as .xlsx, the package no longer declares macros.
    ASSERT_TRUE(k.Kaydet(yol("ZiraatBES-dolu.xlsx"), hata)) << hata.toStdString();
    EXPECT_FALSE(oku(yol("ZiraatBES-dolu.xlsx"))["contentTypes"].toString().contains("macroEnabled"));
}

// The inner block writes an .xls that then serves as the template; the first workbook ends with
// its scope, so only the file carries the data forward.
TEST_F(CalismaKitabiTest, XlsTemplateCellsAreReadAndSavedInEitherFormat) {
    {
        TCalismaKitabi k;
        k.YeniKitap(QStringLiteral("E-Bildirge"));
        k.HucreYaz(2, 5, QStringLiteral("İşyeri Sicil"));
        k.HucreYaz(8, 5, 2026);
        k.HucreYaz(9, 5, 12.5);
        k.HucreYaz(10, 5, QDate(2026, 3, 1));
        QString hata;
        ASSERT_TRUE(k.Kaydet(yol("E-Bildirge.xls"), hata)) << hata.toStdString();
    }
    TCalismaKitabi k;
    QString hata;
    ASSERT_TRUE(k.SablonAc(yol("E-Bildirge.xls"), hata)) << hata.toStdString();
    // The format comes from the file, which is binary here, even though it is saved as .xlsx again
    // below.
    EXPECT_EQ(k.SablonBicimi(), TCalismaKitabi::Bicim::Xls);
    EXPECT_EQ(k.SayfaAdi(), "E-Bildirge");
    EXPECT_EQ(k.Hucre(2, 5), QVariant("İşyeri Sicil"));
    EXPECT_EQ(k.Hucre(8, 5).toDouble(), 2026);
    EXPECT_EQ(k.Hucre(9, 5).toDouble(), 12.5);
    EXPECT_EQ(k.Hucre(10, 5), QVariant(QDate(2026, 3, 1)));
    // Row 14, column 7 is G14, a cell the template never had.
    k.HucreYaz(14, 7, QStringLiteral("Ayşe"));

    const QJsonObject beklenen{
        {"E2", "İşyeri Sicil"}, {"E8", 2026}, {"E9", 12.5}, {"E10", tarih("2026-03-01")}, {"G14", "Ayşe"}};
    // One opened workbook is saved twice. The .xls save must not change what the .xlsx save
    // writes, since both compare against the same cells.
    for (const char *ad : {"E-Bildirge-dolu.xls", "E-Bildirge-dolu.xlsx"}) {
        SCOPED_TRACE(ad);
        ASSERT_TRUE(k.Kaydet(yol(ad), hata)) << hata.toStdString();
        const QJsonObject o = oku(yol(ad));
        EXPECT_EQ(o["cells"].toObject(), beklenen) << QJsonDocument(o["cells"].toObject()).toJson().toStdString();
        EXPECT_EQ(o["sheets"].toArray(), QJsonArray({"E-Bildirge"}));
    }
}

TEST_F(CalismaKitabiTest, MissingAndDamagedTemplates) {
    // bozuk.xlsx holds a line of plain text, and the copy below gives the .xls path the same
    // bytes.
    QFile metin(yol("bozuk.xlsx"));
    ASSERT_TRUE(metin.open(QIODevice::WriteOnly));
    metin.write("BankaAdi;BankaNo\r\n");
    metin.close();
    QFile::copy(yol("bozuk.xlsx"), yol("bozuk.xls"));
    // A zip that holds no workbook.
    {
        lxw_workbook *wb = workbook_new(QFile::encodeName(yol("kitap.xlsx")).constData());
        workbook_add_worksheet(wb, nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    QByteArray zip = baytlar(yol("kitap.xlsx"));
    // The replacement has the same length, so the zip stays readable while it no longer has an
    // entry named xl/workbook.xml.
    zip.replace("xl/workbook.xml", "xl/workbook.xmX");
    QFile z(yol("paket.xlsx"));
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    z.write(zip);
    z.close();

    // A real workbook with an entry that unpacks far beyond any template:
    // the whole package counts, not each entry.
    QProcess py;
    // Three entries of 12 << 20 zero bytes unpack to 36 MiB. That is past the 32 MB limit in the
    // expected message, while each entry alone is below it.
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, zipfile\n"
                             "src, dst = sys.argv[1:3]\n"
                             "with zipfile.ZipFile(src) as a, zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as b:\n"
                             "    for n in a.namelist(): b.writestr(n, a.read(n))\n"
                             "    for i in range(3): b.writestr('xl/media/dolgu%d.bin' % i, bytes(12 << 20))\n"),
              yol("kitap.xlsx"), yol("bomba.xlsx")});
    // The helper script gets 60 seconds to write bomba.xlsx.
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    // The file stays under 1 MiB, so the 16 MB file limit cannot be what rejects it; only the
    // unpacked total can.
    ASSERT_LT(QFileInfo(yol("bomba.xlsx")).size(), 1 << 20);

    // eksik is expected true only for a path that does not exist; every other case is a file that
    // exists but cannot be used.
    struct Case {
        const char *ad;
        bool eksik;
        const char *mesaj;
    } cases[] = {{"yok.xlsx", true, "Şablon dosyası bulunamadı: yok.xlsx"},
                 {"bomba.xlsx", false,
                  "Şablon dosyası çok büyük: bomba.xlsx (dosya en çok 16 MB, açılmış içeriği en çok 32 MB olabilir)."},
                 {"bozuk.xlsx", false, "Şablon dosyası okunamadı: bozuk.xlsx"},
                 {"bozuk.xls", false, "Şablon dosyası okunamadı: bozuk.xls"},
                 {"paket.xlsx", false, "Şablon dosyası okunamadı: paket.xlsx"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ad);
        TCalismaKitabi k;
        // A cell written before SablonAc must be gone after the failed open, as the Hucreler check
        // shows.
        k.HucreYaz(1, 1, QStringLiteral("eski"));
        QString hata;
        // eksik starts opposite to the expected value, so the check proves SablonAc assigned it.
        bool eksik = !c.eksik;
        EXPECT_FALSE(k.SablonAc(yol(c.ad), hata, &eksik));
        EXPECT_EQ(eksik, c.eksik);
        EXPECT_EQ(hata, QString::fromUtf8(c.mesaj));
        EXPECT_TRUE(k.Hucreler().empty());
        // The caller goes on with an empty workbook.
        k.HucreYaz(1, 1, QStringLiteral("Şablonsuz"));
        ASSERT_TRUE(k.Kaydet(yol("sablonsuz.xlsx"), hata)) << hata.toStdString();
        EXPECT_EQ(oku(yol("sablonsuz.xlsx"))["cells"].toObject(), QJsonObject({{"A1", "Şablonsuz"}}));
    }
}

TEST_F(CalismaKitabiTest, AFailedSaveLeavesTheEarlierFile) {
    const QString sablon = xlsxSablon("Sablon.xlsx");
    TCalismaKitabi xlsx;
    QString hata;
    ASSERT_TRUE(xlsx.SablonAc(sablon, hata));
    ASSERT_TRUE(xlsx.Kaydet(yol("cikti.xlsx"), hata));
    TCalismaKitabi xls;
    xls.HucreYaz(1, 1, QStringLiteral("ilk"));
    ASSERT_TRUE(xls.Kaydet(yol("cikti.xls"), hata));
    const QByteArray eskiXlsx = baytlar(yol("cikti.xlsx")), eskiXls = baytlar(yol("cikti.xls"));
    // Hidden files are listed too, so a dot-named temporary file left by a failed save would
    // change the list.
    QStringList once = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    once.sort();

    xlsx.HucreYaz(2, 2, QStringLiteral("yeni"));
    // Saving a workbook opened from a template needs the template file again, so this save fails
    // and names the template in its message.
    QFile::remove(sablon);  // the template went away
    EXPECT_FALSE(xlsx.Kaydet(yol("cikti.xlsx"), hata));
    EXPECT_TRUE(hata.contains("Sablon.xlsx")) << hata.toStdString();

    // Row 70000 is past the 65536 rows of an .xls sheet.
    xls.HucreYaz(70000, 1, QStringLiteral("sığmaz"));  // beyond the format's rows
    EXPECT_FALSE(xls.Kaydet(yol("cikti.xls"), hata));
    EXPECT_TRUE(hata.contains("cikti.xls")) << hata.toStdString();

    // An extension with no writer is refused, and the message names the path.
    EXPECT_FALSE(xls.Kaydet(yol("cikti.ods"), hata));
    EXPECT_TRUE(hata.contains("cikti.ods")) << hata.toStdString();

    EXPECT_EQ(baytlar(yol("cikti.xlsx")), eskiXlsx);
    EXPECT_EQ(baytlar(yol("cikti.xls")), eskiXls);
    QStringList sonra = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Sablon.xlsx was removed above, so it is added back to match the first listing.
    sonra << "Sablon.xlsx";
    sonra.sort();
    EXPECT_EQ(sonra, once);  // no temporary file left behind
}

TEST_F(CalismaKitabiTest, TabSeparatedTextBytes) {
    TCalismaKitabi k;
    k.HucreYaz(1, 1, QStringLiteral("Başlık satırı"));
    k.HucreYaz(2, 1, QStringLiteral("Şükrü Işık"));
    k.HucreYaz(2, 2, 1234.5);
    k.HucreYaz(2, 3, QDate(2026, 1, 5));
    k.HucreYaz(3, 2, 1000);
    k.HucreYaz(3, 3, -0.25);
    k.HucreYaz(3, 4, QStringLiteral("a\tb \"c\""));
    k.HucreYaz(5, 2, 1234567.891);
    k.SatirSil(1);  // as the declaration drops its heading row
    // Each line has four fields, as wide as the widest row, and ends in CR LF. Numbers use a
    // decimal comma with no grouping, dates are dd.MM.yyyy, and the empty old row 4 still gives a
    // line. A field holding a tab or a quote is wrapped in quotes, with inner quotes doubled.
    const QByteArray beklenen =
        LibDovrik::AnsiBaytlar(QStringLiteral("Şükrü Işık\t1234,5\t05.01.2026\t\r\n"
                                              "\t1000\t-0,25\t\"a\tb \"\"c\"\"\"\r\n"
                                              "\t\t\t\r\n"
                                              "\t1234567,891\t\t\r\n"));
    EXPECT_EQ(k.SekmeliMetin(), beklenen);
    QString hata;
    // The saved file must hold exactly the bytes SekmeliMetin returns.
    ASSERT_TRUE(k.SekmeliMetinKaydet(yol("E-Muhtasar.xls.txt"), hata)) << hata.toStdString();
    EXPECT_EQ(baytlar(yol("E-Muhtasar.xls.txt")), beklenen);
}
