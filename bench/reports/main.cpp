// Report engine benchmark: a landscape payroll of 1 000 and of 10 000 rows
// laid out and written to PDF, laid out for the preview, then written as an
// XLSX workbook; then the shipped monthly payroll and annual ledger
// templates on made-up ledger rows. Prints pages, seconds and the peak
// resident memory. Goals: 1 000 rows under 2 s, 10 000 rows under 20 s.
//
//   bench_reports [rows...]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

#include "reports/RaporDisaAktar.h"
#include "reports/RaporOnizlemeModeli.h"
#include "reports/draw/RaporCizici.h"

namespace {
// Every measurement prints its line through this one stream on standard output.
QTextStream out(stdout);

// Peak resident memory of the process so far, in MiB.
double TepeBellek() {
    // The kernel reports VmHWM in kB, so dividing by 1024 gives MiB: "VmHWM:   204800 kB" becomes
    // "204800 kB" after mid and trim, the first word is 204800, and the result is 200.0. If the
    // file cannot be opened, or has no VmHWM line, the result is -1.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Builds a landscape payroll template in code and fills `satirlar` made-up rows. It then times
// three steps in order: the PDF write, the preview layout and the XLSX write. Each step prints one
// line; a failure prints the error and skips the steps after it.
void Olc(int satirlar) {
    TRaporSablonu s;
    s.yatay = true;
    s.raporBasligi.html = QStringLiteral("<p align=\"center\"><b>{{KurumunAdi}}</b><br>{{Donem}} Ücret Bordrosu</p>");
    s.sayfaBasligi.html = QStringLiteral("Bordro No: {{BordroNo}}");
    s.grupAlani = QStringLiteral("Birim");
    s.grupBasligi.html = QStringLiteral("<b>{{Birim}}</b>");
    // The second argument is either a plain table field or a text with {{...}} tags, as "{{Adi}}
    // {{Soyadi}}" joins two fields into one column.
    s.kolonlar << RaporKolonu("Sıra", "No", 10, "sayi:0") << RaporKolonu("Adı Soyadı", "{{Adi}} {{Soyadi}}", 45)
               << RaporKolonu("Unvanı", "Unvan", 35) << RaporKolonu("Brüt", "Brut", 25, "sayi:2", true)
               << RaporKolonu("SGK İşçi", "Sgk", 22, "sayi:2", true)
               << RaporKolonu("Gelir V.", "Gv", 22, "sayi:2:bos", true)
               << RaporKolonu("Damga V.", "Dv", 20, "sayi:2", true) << RaporKolonu("Kesinti", "Kes", 22, "sayi:2", true)
               << RaporKolonu("Net Ödenen", "Net", 26, "sayi:2", true);
    s.imzalar << QStringLiteral("Tahakkuk Memuru") << QStringLiteral("Gerçekleştirme Görevlisi")
              << QStringLiteral("Harcama Yetkilisi");
    TRaporVerisi v;
    // The column order here must match the order of the values each SatirEkle call passes below.
    v.table1 = TRaporTablosu({"No", "Adi", "Soyadi", "Unvan", "Birim", "Brut", "Sgk", "Gv", "Dv", "Kes", "Net"});
    for (int i = 1; i <= satirlar; ++i) {
        // The term i % 97 keeps the amounts within 97 levels. For i = 1: brut 30123.45, sgk
        // 4217.28 (14 %, rounded to cents), gv 4518.52, dv 228.64, kes 50, and net 21109.01.
        const double brut = 30000 + (i % 97) * 123.45;
        const double sgk = std::round(brut * 14) / 100, gv = std::round(brut * 15) / 100,
                     dv = std::round(brut * 0.759) / 100, kes = (i % 7) * 50.0;
        // The unit is i / 250, and rows are added in ascending i, so each Birim value forms one
        // contiguous run for the group field. Rows 1–249 fall in Birim 0; 1 000 rows give units 0
        // to 4.
        v.table1.SatirEkle({i, QStringLiteral("Çağrı"), QStringLiteral("Öztürk %1").arg(i),
                            QStringLiteral("Sözleşmeli Personel"), QStringLiteral("Birim %1").arg(i / 250), brut, sgk,
                            gv, dv, kes, brut - sgk - gv - dv - kes});
    }
    // These fill the {{KurumunAdi}}, {{Donem}} and {{BordroNo}} tags of the report and page
    // headers.
    v.degiskenler.insert(QStringLiteral("KurumunAdi"), QStringLiteral("Çamlık Ortaokulu"));
    v.degiskenler.insert(QStringLiteral("Donem"), QStringLiteral("Ocak 2026"));
    v.degiskenler.insert(QStringLiteral("BordroNo"), 1);
    // The directory and its files are removed when the function returns, so each file size is read
    // right after it is written.
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    QString hata;
    TDizgiSonucu sonuc;
    if (!RaporuPdfYaz(s, v, dir.filePath("Bordro.pdf"), hata, &sonuc)) {
        out << hata << Qt::endl;
        return;
    }
    // The size is divided as integers, so the KiB figure is truncated.
    out << QStringLiteral("%1 satır: %2 sayfa, %3 s, PDF %4 KiB, tepe bellek %5 MiB")
               .arg(satirlar)
               .arg(sonuc.sayfaSayisi)
               .arg(t.elapsed() / 1000.0, 0, 'f', 2)
               .arg(QFile(dir.filePath("Bordro.pdf")).size() / 1024)
               .arg(TepeBellek(), 0, 'f', 1)
        << Qt::endl;
    // The preview lays the report out once and keeps every page.
    t.restart();
    {
        // The 1×1 image only carries a resolution for text measuring. 600 / 0.0254 ≈ 23622 dots
        // per metre is 600 dpi.
        QImage yuzey(1, 1, QImage::Format_RGB32);
        yuzey.setDotsPerMeterX(qRound(600 / 0.0254));
        yuzey.setDotsPerMeterY(qRound(600 / 0.0254));
        TQtMetinOlcer olcer(&yuzey);
        // The model lives only inside this block, so its kept pages are released before the XLSX
        // step. Peak memory (VmHWM) still counts them.
        TOnizlemeModeli model;
        if (!model.Diz(s, v, olcer, hata)) {
            out << hata << Qt::endl;
            return;
        }
        out << QStringLiteral("%1 satır önizleme: %2 sayfa, %3 s, tepe bellek %4 MiB")
                   .arg(satirlar)
                   .arg(model.SayfaSayisi())
                   .arg(t.elapsed() / 1000.0, 0, 'f', 2)
                   .arg(TepeBellek(), 0, 'f', 1)
            << Qt::endl;
    }
    // Restarting here keeps the preview time out of the XLSX figure.
    t.restart();
    const QString xlsx = dir.filePath("Bordro.xlsx");
    if (!RaporXlsxYaz(s, v, xlsx, hata)) {
        out << hata << Qt::endl;
        return;
    }
    out << QStringLiteral("%1 satır XLSX: %2 s, %3 KiB, tepe bellek %4 MiB")
               .arg(satirlar)
               .arg(t.elapsed() / 1000.0, 0, 'f', 2)
               .arg(QFile(xlsx).size() / 1024)
               .arg(TepeBellek(), 0, 'f', 1)
        << Qt::endl;
}
// A shipped template on made-up rows: every field its columns name, amounts
// for number columns; `aylar` rows per person (the annual ledger's months).
void SablonlaOlc(const QString &dosya, int kisiler, int aylar) {
    // The template is read from the source data directory. A read failure prints the error and
    // skips this template.
    TRaporSablonu s;
    QString hata;
    if (!SablonOku(QStringLiteral(VELKORA_SOURCE_DATA "/") + dosya, s, hata)) {
        out << hata << Qt::endl;
        return;
    }
    // KayitNo and HesapAyi always lead the table and are numeric; they carry the person number and
    // the month of each made-up row.
    QStringList alanlar{QStringLiteral("KayitNo"), QStringLiteral("HesapAyi")};
    QSet<QString> sayisal{QStringLiteral("KayitNo"), QStringLiteral("HesapAyi")};
    // Captures each tag name, spaces allowed inside the braces: "{{ Adi }} {{Soyadi}}" gives Adi
    // and Soyadi.
    static const QRegularExpression etiket(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    for (const TRaporKolonu &k : s.kolonlar) {
        // A plain field is added once and marked numeric when its column format is numeric. Tag
        // names inside expressions are added but never marked numeric, so they receive text.
        if (!k.alan.contains(u"{{")) {
            if (!alanlar.contains(k.alan)) alanlar << k.alan;
            if (k.bicim.sayisal()) sayisal << k.alan;
            continue;
        }
        for (auto it = etiket.globalMatch(k.alan); it.hasNext();) {
            const QString a = it.next().captured(1);
            if (!alanlar.contains(a)) alanlar << a;
        }
    }
    TRaporVerisi v;
    v.table1 = TRaporTablosu(alanlar);
    // The table gets kisiler × aylar rows, e.g. 1 000 persons × 12 months = 12 000 rows, grouped
    // by person.
    for (int kisi = 1; kisi <= kisiler; ++kisi)
        for (int ay = 1; ay <= aylar; ++ay) {
            std::vector<QVariant> satir;
            for (const QString &a : alanlar) {
                if (a == u"KayitNo")
                    satir.emplace_back(kisi);
                else if (a == u"HesapAyi")
                    satir.emplace_back(ay);
                else if (sayisal.contains(a))
                    satir.emplace_back(1000 + (kisi * 37 + ay) % 9000 + 0.25);
                else
                    satir.emplace_back(QStringLiteral("Öztürk %1").arg(kisi));
            }
            v.table1.SatirEkle(std::move(satir));
        }
    // Every header variable the shipped templates may use gets the same text, so no tag stays
    // empty.
    for (const char *d :
         {"KurumunAdi", "KurumunAdiKodu", "UstBaslik", "AitOlduguAy", "TahMemuru", "Mutemet", "KurumAmiri"})
        v.degiskenler.insert(QString::fromLatin1(d), QStringLiteral("Çamlık Ortaokulu"));
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    TDizgiSonucu sonuc;
    if (!RaporuPdfYaz(s, v, dir.filePath("r.pdf"), hata, &sonuc)) {
        out << hata << Qt::endl;
        return;
    }
    // The PDF time is saved before the timer is restarted for the XLSX step.
    const double pdf = t.elapsed() / 1000.0;
    t.restart();
    if (!RaporXlsxYaz(s, v, dir.filePath("r.xlsx"), hata)) {
        out << hata << Qt::endl;
        return;
    }
    out << QStringLiteral("%1, %2 kişi × %3 satır: PDF %4 sayfa %5 s, XLSX %6 s, tepe bellek %7 MiB")
               .arg(dosya)
               .arg(kisiler)
               .arg(aylar)
               .arg(sonuc.sayfaSayisi)
               .arg(pdf, 0, 'f', 2)
               .arg(t.elapsed() / 1000.0, 0, 'f', 2)
               .arg(TepeBellek(), 0, 'f', 1)
        << Qt::endl;
}
}  // namespace

int main(int argc, char **argv) {
    // The platform is chosen when QApplication is constructed, so the offscreen default must be
    // set before that. A platform the user has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> adetler;
    // An argument that is not a number parses as 0 and is measured as 0 rows.
    for (int i = 1; i < argc; ++i) adetler << QString::fromLocal8Bit(argv[i]).toInt();
    if (adetler.isEmpty()) adetler = {1000, 10000};
    for (int n : adetler) Olc(n);
    for (int n : adetler) SablonlaOlc(QStringLiteral("UcretBordrosu.vkr"), n, 1);
    // The annual ledger uses the first row count as persons, each with 12 month rows.
    SablonlaOlc(QStringLiteral("UcretDefteri.vkr"), adetler.value(0, 1000), 12);
    return 0;
}
