/*
 * Writes payslips through the report painter. PusulaSayfalari lays out each payslip's pages with a
 * measurer bound to the output device, and SayfaCiz draws them. pdfYaz serves both the single
 * combined file and the one-file-per-person folder. The PNG path draws only the first page onto an
 * image. Each output opens an OzelDosya first and commits it only after drawing has succeeded; on
 * failure the message goes into `hata` and the function returns false.
 */
#include "reports/draw/PusulaYazici.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "components/FileModes.h"
#include "components/OzelDosya.h"
#include "reports/PusulaDizgi.h"
#include "reports/draw/RaporCizici.h"

namespace {

QString yazilamadi(const QString &yol, const QString &neden) {
    return QStringLiteral("Ücret pusulası yazılamadı: %1: %2").arg(yol, neden);
}

// The payslips in order onto one PDF file.
bool pdfYaz(const QList<const TUcretPusulasi *> &pusulalar, const TPusulaBasligi &b, const QString &yol, QString &hata,
            int *sayfa) {
    OzelDosya dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly)) {
        hata = yazilamadi(yol, dosya.errorString());
        return false;
    }
    int sayi = 0;
    bool yazildi = false;
    {
        // The writer and painter live in this block, so both are gone before the file is committed
        // and nothing writes into it afterwards.
        QPdfWriter pdf(&dosya);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setCreator(QStringLiteral("Velkora"));
        pdf.setTitle(b.Baslik);
        // Measuring on the writer itself makes the layout at 600 dpi match what is drawn.
        TQtMetinOlcer olcer(&pdf);
        QPainter p;
        bool tamam = true;
        for (const TUcretPusulasi *u : pusulalar) {
            for (const TSayfa &s : PusulaSayfalari(*u, b, olcer)) {
                // The first page starts the painter on the writer, and each later page asks for a
                // new one. A two-page payslip followed by a one-page payslip gives three pages in
                // the file.
                if (sayi == 0)
                    tamam = p.begin(&pdf);
                else
                    tamam = pdf.newPage();
                if (!tamam) break;
                SayfaCiz(p, s);
                ++sayi;
            }
            if (!tamam) break;
        }
        // p.end() is reached only when at least one page was drawn; an empty list falls through to
        // the "yazılacak pusula yok" message below.
        yazildi = tamam && sayi > 0 && p.end();
    }
    if (!yazildi || !dosya.commit()) {
        hata = yazilamadi(yol, sayi == 0 ? QStringLiteral("yazılacak pusula yok") : dosya.errorString());
        return false;
    }
    if (sayfa) *sayfa = sayi;
    return true;
}

}  // namespace

bool PusulalariPdfYaz(const QList<TUcretPusulasi> &pusulalar, const TPusulaBasligi &b, const QString &yol,
                      QString &hata, int *sayfa) {
    QList<const TUcretPusulasi *> l;
    // Pointers to the caller's payslips avoid copying them, and they stay valid for the whole
    // call.
    for (const TUcretPusulasi &p : pusulalar) l << &p;
    return pdfYaz(l, b, yol, hata, sayfa);
}

bool PusulalariKlasoreYaz(const QList<TUcretPusulasi> &pusulalar, const TPusulaBasligi &b, const QString &klasor,
                          QStringList &yazilanlar, QString &hata) {
    const QFileInfo bilgi(klasor);
    if (bilgi.exists() && !bilgi.isDir()) {
        hata = QStringLiteral("%1 bir klasör değil.").arg(klasor);
        return false;
    }
    if (!bilgi.exists()) {
        // A folder made here is restricted to its owner before any payslip is written into it.
        if (!QDir().mkpath(klasor) || !FileModes::OwnerOnly(klasor)) {
            hata = QStringLiteral("Klasör oluşturulamadı: %1").arg(klasor);
            return false;
        }
    }
    OzelDosya::ArtiklariSil(klasor);
    const QDir d(klasor);
    for (const TUcretPusulasi &p : pusulalar) {
        const QString yol = d.filePath(p.DosyaAdi());
        // The first failure stops the loop, and `yazilanlar` then lists only the files written
        // before it.
        if (!pdfYaz({&p}, b, yol, hata, nullptr)) return false;
        yazilanlar << yol;
    }
    return true;
}

bool PusulaPngYaz(const TUcretPusulasi &p, const TPusulaBasligi &b, const QString &yol, int dpi, QString &hata) {
    // Page sizes are in points, so at dpi 144 each point is 2 pixels. The dots per meter set below
    // (144 / 0.0254 ≈ 5669) make the image's logical dpi equal `dpi`, which the measurer and
    // SayfaCiz use for conversion.
    QImage resim(qRound(A4Kisa * dpi / 72.0), qRound(A4Uzun * dpi / 72.0), QImage::Format_RGB32);
    resim.setDotsPerMeterX(qRound(dpi / 0.0254));
    resim.setDotsPerMeterY(qRound(dpi / 0.0254));
    resim.fill(Qt::white);
    {
        // The painter is closed at the end of this block, before the image is saved.
        TQtMetinOlcer olcer(&resim);
        const std::vector<TSayfa> sayfalar = PusulaSayfalari(p, b, olcer);
        QPainter painter(&resim);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        SayfaCiz(painter, sayfalar.front());
    }
    OzelDosya dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly) || !resim.save(&dosya, "PNG") || !dosya.commit()) {
        hata = yazilamadi(yol, dosya.errorString());
        return false;
    }
    return true;
}
