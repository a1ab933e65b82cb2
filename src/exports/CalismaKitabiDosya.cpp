// Reading templates and saving workbooks.
#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "exports/Biff8Yazici.h"
#include "exports/CalismaKitabi.h"
#include "exports/XlsOkuyucu.h"
#include "exports/XlsxSablonu.h"

namespace {
enum class Icerik { Yok, Zip, Ole };

// The first eight bytes decide: the zip local-header mark means a package, the compound-file
// signature means .xls, and anything else, or a file that cannot be opened, gives Yok.
Icerik dosyaIcerigi(const QString &yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return Icerik::Yok;
    const QByteArray bas = f.read(8);
    if (bas.startsWith("PK\x03\x04")) return Icerik::Zip;
    if (bas == QByteArray::fromHex("D0CF11E0A1B11AE1")) return Icerik::Ole;
    return Icerik::Yok;
}

// It always returns false, so a caller can return its result directly.
bool yazilamadi(QString &hata, const QString &yol, const QString &neden = QString()) {
    hata = QObject::tr("Çalışma kitabı yazılamadı: %1").arg(QFileInfo(yol).fileName());
    if (!neden.isEmpty()) hata += QStringLiteral(": ") + neden;
    return false;
}

// Numbers as a spreadsheet program on a Turkish Windows writes them into
// text: integers without decimals, a comma before the decimals, no
// thousands separator.
QString sayiMetni(double d) {
    // NaN and infinity give an empty field.
    if (!std::isfinite(d)) return QString();
    // Whole values below 1e15 are printed as integers, so 1250.0 gives "1250".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    QString s = QString::number(d, 'g', 15);
    // A very small or very large value comes out in exponent form. It is then printed with 15
    // fixed decimals and its trailing zeros are cut: 1e-5 gives "0.000010000000000", then
    // "0.00001", then "0,00001".
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(d, 'f', 15);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // Example: 1234.5 gives "1234,5".
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString sekmeliHucre(const QVariant &v) {
    switch (v.typeId()) {
    // A cell that is absent gives an empty field between tabs.
    case QMetaType::UnknownType: return QString();
    case QMetaType::QString: {
        QString s = v.toString();
        // A value holding a tab, a quote or a line break is quoted, as the
        // spreadsheet program does, so that the columns stay in place.
        if (s.contains(QLatin1Char('\t')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
            s.contains(QLatin1Char('\r')))
            s = QLatin1Char('"') + s.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        return s;
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    default: return sayiMetni(v.toDouble());
    }
}

bool yeniXlsx(const QString &yol, const std::map<std::pair<int, int>, QVariant> &hucreler,
              const std::map<int, double> &genislikler, const QString &sayfaAdi, QString &neden) {
    lxw_workbook_options secenek{};
    const QByteArray ad = QFile::encodeName(yol);
    lxw_workbook *kitap = workbook_new_opt(ad.constData(), &secenek);
    if (!kitap) {
        neden = QObject::tr("çalışma kitabı açılamadı");
        return false;
    }
    // The sheet name is first made acceptable to the format, then passed to the writer as UTF-8.
    lxw_worksheet *sayfa = workbook_add_worksheet(kitap, Biff8::GecerliSayfaAdi(sayfaAdi).toUtf8().constData());
    lxw_format *tarih = workbook_add_format(kitap);
    format_set_num_format(tarih, "dd.mm.yyyy");
    // A sheet that could not be added is turned into an error, so both loops below skip their
    // work.
    lxw_error e = sayfa ? LXW_NO_ERROR : LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    for (const auto &[sutun, karakter] : genislikler) {
        // The first error stops the remaining widths and cells. The workbook is still closed
        // below.
        if (e != LXW_NO_ERROR) break;
        // A zero or negative width leaves that column at the writer's default.
        if (sutun >= 1 && karakter > 0)
            e = worksheet_set_column(sayfa, lxw_col_t(sutun - 1), lxw_col_t(sutun - 1), karakter, nullptr);
    }
    for (const auto &[k, v] : hucreler) {
        if (e != LXW_NO_ERROR) break;
        // The workbook counts rows and columns from 1, while the writer counts from 0.
        const auto satir = lxw_row_t(k.first - 1);
        const auto sutun = lxw_col_t(k.second - 1);
        switch (v.typeId()) {
        case QMetaType::QString:
            e = worksheet_write_string(sayfa, satir, sutun, v.toString().toUtf8().constData(), nullptr);
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            // A plain date is written at midnight, and seconds are kept whole.
            const QDateTime t = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            lxw_datetime dt{t.date().year(), t.date().month(),  t.date().day(),
                            t.time().hour(), t.time().minute(), double(t.time().second())};
            e = worksheet_write_datetime(sayfa, satir, sutun, &dt, tarih);
            break;
        }
        default: e = worksheet_write_number(sayfa, satir, sutun, v.toDouble(), nullptr); break;
        }
    }
    // Closing is what writes the file, and it happens even after an error. An earlier error takes
    // precedence over one from closing.
    const lxw_error kapanis = workbook_close(kitap);
    if (e == LXW_NO_ERROR) e = kapanis;
    if (e != LXW_NO_ERROR) {
        neden = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}
}  // namespace

bool TCalismaKitabi::SablonAc(const QString &yol, QString &hata, bool *eksik) {
    // The workbook is reset first, so every failure below leaves an empty workbook.
    YeniKitap();
    hata.clear();
    if (eksik) *eksik = false;
    const QString ad = QFileInfo(yol).fileName();
    if (!QFileInfo(yol).isFile()) {
        if (eksik) *eksik = true;
        hata = QObject::tr("Şablon dosyası bulunamadı: %1").arg(ad);
        return false;
    }
    // The content decides, not the extension: a template renamed from
    // .xlsx to .xls is still read.
    std::map<std::pair<int, int>, QVariant> hucreler;
    QString sayfaAdi;
    bool tamam = false;
    Bicim bicim = Bicim::Yok;
    // A template is a few pages; a larger file is a mistake or an attack and
    // would take the memory of the machine.
    constexpr qint64 enBuyukDosya = 16 * 1024 * 1024;
    const Icerik icerik = dosyaIcerigi(yol);
    // The file size is checked before anything is read. For a package, PaketSigar also has to
    // accept its unpacked size, matching the second limit in the message.
    if (QFileInfo(yol).size() > enBuyukDosya || (icerik == Icerik::Zip && !XlsxSablonu::PaketSigar(yol))) {
        hata = QObject::tr("Şablon dosyası çok büyük: %1 (dosya en çok %2 MB, açılmış içeriği en çok %3 MB olabilir).")
                   .arg(ad)
                   .arg(enBuyukDosya / (1024 * 1024))
                   .arg(XlsxSablonu::EnBuyukPaket / (1024 * 1024));
        return false;
    }
    switch (icerik) {
    case Icerik::Zip:
        tamam = XlsxSablonu::IlkSayfaOku(yol, hucreler, sayfaAdi);
        bicim = Bicim::Xlsx;
        break;
    case Icerik::Ole:
        tamam = XlsOkuyucu::IlkSayfa(yol, hucreler, sayfaAdi);
        bicim = Bicim::Xls;
        break;
    // Unrecognised content leaves tamam false and is reported as unreadable.
    case Icerik::Yok: break;
    }
    if (!tamam) {
        hata = QObject::tr("Şablon dosyası okunamadı: %1").arg(ad);
        return false;
    }
    // The cells are kept twice: one copy to edit and one frozen copy, which the save compares
    // against to keep unchanged template cells.
    m_hucreler = hucreler;
    m_sablonHucreleri = std::move(hucreler);
    m_sayfaAdi = sayfaAdi;
    m_sablon = yol;
    m_sablonBicimi = bicim;
    return true;
}

bool TCalismaKitabi::Kaydet(const QString &yol, QString &hata) const {
    hata.clear();
    // The format comes from the destination name, not from the template.
    const Bicim bicim = UzantidanBicim(yol);
    if (bicim == Bicim::Yok)
        return yazilamadi(hata, yol, QObject::tr("Dosya uzantısı .xls, .xlsx ya da .xlsm olmalı."));
    if (bicim == Bicim::Xls) {
        // An .xls template gives its cells only; its formats are not kept.
        QByteArray baytlar;
        QString neden;
        // KitapBaytlari fails with its own message when the cells exceed the format's limits.
        if (!Biff8::KitapBaytlari(m_hucreler, m_genislikler, m_sayfaAdi, baytlar, neden))
            return yazilamadi(hata, yol, neden);
        OzelDosya f(yol);
        // A short write or a failed commit is reported with the file's error text.
        if (!f.open(QIODevice::WriteOnly) || f.write(baytlar) != baytlar.size() || !f.commit())
            return yazilamadi(hata, yol, f.errorString());
        return true;
    }
    // Both .xlsx paths write to a temporary name first; Tamamla finishes the file under its real
    // name.
    GeciciDosya gecici(yol);
    if (!gecici.Acik()) return yazilamadi(hata, yol, QObject::tr("Klasöre yazılamıyor."));
    QString neden;
    // Only an .xlsx template is copied. An .xls template, or none, produces a new workbook from
    // the cells.
    if (m_sablonBicimi == Bicim::Xlsx) {
        XlsxSablonu::TDoldurma d;
        d.hucreler = m_hucreler;
        d.sablonHucreleri = m_sablonHucreleri;
        d.genislikler = m_genislikler;
        d.silinenSatirlar = m_silinenSatirlar;
        // Whether the copy is macro-enabled follows the destination extension, whatever the
        // template's own extension is.
        d.makrolu = QFileInfo(yol).suffix().compare(QLatin1String("xlsm"), Qt::CaseInsensitive) == 0;
        QFile::remove(gecici.Yol());  // the package is copied to this name
        if (!XlsxSablonu::Doldur(m_sablon, gecici.Yol(), d, neden)) {
            // Doldur's message is used as it stands, without the "could not be written" prefix.
            hata = neden;
            return false;
        }
    } else if (!yeniXlsx(gecici.Yol(), m_hucreler, m_genislikler, m_sayfaAdi, neden)) {
        return yazilamadi(hata, yol, neden);
    }
    // The failure reason is read from errno right after Tamamla fails.
    if (!gecici.Tamamla()) return yazilamadi(hata, yol, QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

QByteArray TCalismaKitabi::SekmeliMetin() const {
    // The output covers the rectangle from (1,1) to the last row and column. Missing cells become
    // empty fields, and an empty workbook gives no bytes.
    const int satirlar = SonSatir(), sutunlar = SonSutun();
    QString metin;
    for (int r = 1; r <= satirlar; ++r) {
        for (int c = 1; c <= sutunlar; ++c) {
            if (c > 1) metin += QLatin1Char('\t');
            metin += sekmeliHucre(Hucre(r, c));
        }
        metin += QStringLiteral("\r\n");
    }
    return LibDovrik::AnsiBaytlar(metin);
}

bool TCalismaKitabi::SekmeliMetinKaydet(const QString &yol, QString &hata) const {
    hata.clear();
    const QByteArray baytlar = SekmeliMetin();
    OzelDosya f(yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(baytlar) != baytlar.size() || !f.commit()) {
        hata = QObject::tr("Metin dosyası yazılamadı: %1").arg(QFileInfo(yol).fileName());
        return false;
    }
    return true;
}
