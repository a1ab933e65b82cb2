/*
 * Shows a laid-out report in a modal window where the clerk pages, zooms, searches, changes the
 * page layout, prints and exports. TRaporOnizlemePenceresi lays the report out into a
 * TOnizlemeModeli, measuring at the PDF writer's 600 dpi so the previewed pages match the exported
 * ones. It hands one page at a time to TRaporSayfaGorunumu, which draws the page into a cached
 * image at the current zoom. Zoom is either a fixed percentage or one of two fit modes, which are
 * computed again after resizes and page-layout changes. Printing and export lay the report out
 * again on their own devices from the same template and data.
 */
#include "reports/ui/RaporOnizleme.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "reports/RaporDisaAktar.h"
#include "reports/draw/RaporCizici.h"

// ---- page widget ----

TRaporSayfaGorunumu::TRaporSayfaGorunumu(QWidget *parent) : QWidget(parent) {
    // The paint event fills the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Sized from the start, as A4 portrait while no page is set.
    Boyutla();
}

void TRaporSayfaGorunumu::SayfaAyarla(const TSayfa *sayfa) {
    m_sayfa = sayfa;
    // A new page drops the old highlight and the cached image, because both belong to the previous
    // page.
    m_vurgu = {};
    m_onbellek = {};
    Boyutla();
    update();
}

void TRaporSayfaGorunumu::OlcekAyarla(int yuzde) {
    // An unchanged percentage keeps the cached image; otherwise the image is rebuilt at the new
    // size on the next paint.
    if (yuzde == m_yuzde) return;
    m_yuzde = yuzde;
    m_onbellek = {};
    Boyutla();
    update();
}

void TRaporSayfaGorunumu::VurguAyarla(const QRectF &kutuPt) {
    m_vurgu = kutuPt;
    update();
}

// At 96 logical dpi and 150 %, this gives 96 / 72 × 1.5 = 2 pixels per point.
double TRaporSayfaGorunumu::PikselBasinaPt() const { return logicalDpiX() / 72.0 * m_yuzde / 100.0; }

QRectF TRaporSayfaGorunumu::VurguPx() const {
    if (m_vurgu.isEmpty()) return {};
    const double k = PikselBasinaPt();
    // The highlight is kept in page points; here it is scaled and shifted by the kKenar band
    // around the page.
    return QRectF(kKenar + m_vurgu.x() * k, kKenar + m_vurgu.y() * k, m_vurgu.width() * k, m_vurgu.height() * k);
}

QSize TRaporSayfaGorunumu::sizeHint() const {
    const double k = PikselBasinaPt();
    const double w = m_sayfa ? m_sayfa->genislik : A4Kisa, h = m_sayfa ? m_sayfa->yukseklik : A4Uzun;
    // The page in pixels plus a kKenar band on each side; with no page, the A4 size is assumed.
    return QSize(qRound(w * k) + 2 * kKenar, qRound(h * k) + 2 * kKenar);
}

void TRaporSayfaGorunumu::Boyutla() { resize(sizeHint()); }

void TRaporSayfaGorunumu::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The grey surround is painted first; with no page, nothing else is painted.
    p.fillRect(rect(), QColor(0x80, 0x86, 0x8c));
    if (!m_sayfa) return;
    const QSize boyut = sizeHint() - QSize(2 * kKenar, 2 * kKenar);
    const qreal oran = devicePixelRatioF();
    if (m_onbellek.isNull()) {
        // The page is drawn once per zoom on an image whose resolution makes
        // one point the right number of pixels; SayfaCiz converts by it.
        m_onbellek = QImage((QSizeF(boyut) * oran).toSize(), QImage::Format_RGB32);
        // The resolution makes one point the right number of physical pixels: at 96 dpi, 150 % and
        // a device pixel ratio of 2, the dpi is 288 and each point is 4 pixels.
        const double dpi = logicalDpiX() * m_yuzde / 100.0 * oran;
        m_onbellek.setDotsPerMeterX(qRound(dpi / 0.0254));
        m_onbellek.setDotsPerMeterY(qRound(dpi / 0.0254));
        m_onbellek.fill(Qt::white);
        QPainter ip(&m_onbellek);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setRenderHint(QPainter::TextAntialiasing);
        SayfaCiz(ip, *m_sayfa);
        // The ratio is set only after drawing, so SayfaCiz works in physical pixels while
        // drawImage places the image at its logical size.
        m_onbellek.setDevicePixelRatio(oran);
    }
    // A shadow offset by 3 pixels goes first, then the page over it, then a one-pixel frame around
    // the page.
    p.fillRect(QRect(QPoint(kKenar + 3, kKenar + 3), boyut), QColor(0x50, 0x50, 0x50));
    p.drawImage(QPoint(kKenar, kKenar), m_onbellek);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(QRect(QPoint(kKenar - 1, kKenar - 1), boyut + QSize(1, 1)));
    if (!m_vurgu.isEmpty()) {
        p.setPen(QPen(QColor(0xe0, 0x80, 0x00), 1.5));
        p.setBrush(QColor(255, 220, 0, 110));
        // The box is widened by a pixel each way, so the outline does not cover the text it marks.
        p.drawRect(VurguPx().adjusted(-1, -1, 1, 1));
    }
}

// ---- preview window ----

namespace {
QIcon Simge(const char *ad, QStyle::StandardPixmap yedek) {
    // Uses the desktop theme's icon where there is one, and Qt's standard icon otherwise.
    return QIcon::fromTheme(QLatin1String(ad), QApplication::style()->standardIcon(yedek));
}

const char *Uzanti(TRaporOnizlemePenceresi::TAktarim tur) {
    switch (tur) {
    case TRaporOnizlemePenceresi::TAktarim::Pdf: return "pdf";
    case TRaporOnizlemePenceresi::TAktarim::Xlsx: return "xlsx";
    case TRaporOnizlemePenceresi::TAktarim::Csv: return "csv";
    case TRaporOnizlemePenceresi::TAktarim::Html: return "html";
    }
    // Reached only for a value outside the four kinds.
    return "";
}

// Measures as the PDF writer does, so that the preview's pages are the
// exported pages.
QImage OlcumYuzeyi() {
    // 600 dots per inch, as the PDF writer is set to; a 1×1 image is enough to measure on.
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(qRound(600 / 0.0254));
    i.setDotsPerMeterY(qRound(600 / 0.0254));
    return i;
}
}  // namespace

TRaporOnizlemePenceresi::TRaporOnizlemePenceresi(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                                 const QString &baslik)
    : QDialog(parent), m_sablon(sablon), m_veri(veri), m_baslik(baslik) {
    setWindowTitle(baslik.isEmpty() ? QStringLiteral("Rapor Önizleme")
                                    : QStringLiteral("Rapor Önizleme - %1").arg(baslik));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("RaporOnizleme"));

    auto *arac = new QToolBar(this);
    arac->setIconSize(QSize(22, 22));
    arac->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction *yazdir = arac->addAction(Simge("document-print", QStyle::SP_DialogSaveButton), QStringLiteral("Yazdır"));
    yazdir->setToolTip(QStringLiteral("Raporu yazıcıya gönderir (Ctrl+P)"));
    yazdir->setShortcut(QKeySequence::Print);
    connect(yazdir, &QAction::triggered, this, &TRaporOnizlemePenceresi::YaziciIleYazdir);

    auto *aktarMenu = new QMenu(this);
    // The entries are shown in this order, and each opens the save dialog for its kind.
    const std::pair<TAktarim, const char *> aktarimlar[] = {{TAktarim::Pdf, "PDF dosyası..."},
                                                            {TAktarim::Xlsx, "Excel dosyası (XLSX)..."},
                                                            {TAktarim::Csv, "CSV dosyası..."},
                                                            {TAktarim::Html, "HTML dosyası..."}};
    for (const auto &[tur, ad] : aktarimlar) {
        // Copied into a plain variable because a lambda cannot capture a structured binding before
        // C++20.
        const TAktarim t = tur;
        connect(aktarMenu->addAction(QString::fromUtf8(ad)), &QAction::triggered, this, [this, t] { DisaAktarSor(t); });
    }
    auto *aktar = new QToolButton(this);
    aktar->setText(QStringLiteral("Dışa Aktar"));
    aktar->setIcon(Simge("document-export", QStyle::SP_DialogSaveButton));
    aktar->setToolTip(QStringLiteral("Raporu PDF, Excel, CSV ya da HTML dosyası olarak kaydeder"));
    aktar->setMenu(aktarMenu);
    aktar->setPopupMode(QToolButton::InstantPopup);
    aktar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    arac->addWidget(aktar);
    QAction *duzen = arac->addAction(Simge("document-page-setup", QStyle::SP_FileDialogDetailedView),
                                     QStringLiteral("Sayfa Düzeni"));
    duzen->setToolTip(QStringLiteral("Kağıt yönü ve kenar boşlukları"));
    connect(duzen, &QAction::triggered, this, &TRaporOnizlemePenceresi::SayfaDuzeniSor);
    arac->addSeparator();

    m_ilk = arac->addAction(Simge("go-first", QStyle::SP_MediaSkipBackward), QStringLiteral("İlk"));
    m_ilk->setToolTip(QStringLiteral("İlk sayfa (Home)"));
    m_onceki = arac->addAction(Simge("go-previous", QStyle::SP_MediaSeekBackward), QStringLiteral("Önceki"));
    m_onceki->setToolTip(QStringLiteral("Önceki sayfa (Page Up)"));
    m_sayfaKutusu = new QSpinBox(this);
    m_sayfaKutusu->setToolTip(QStringLiteral("Gidilecek sayfa"));
    m_sayfaKutusu->setAlignment(Qt::AlignRight);
    m_sayfaKutusu->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_sayfaKutusu->setMinimumWidth(48);
    arac->addWidget(m_sayfaKutusu);
    m_sayfaSayisi = new QLabel(this);
    m_sayfaSayisi->setContentsMargins(4, 0, 4, 0);
    arac->addWidget(m_sayfaSayisi);
    m_sonraki = arac->addAction(Simge("go-next", QStyle::SP_MediaSeekForward), QStringLiteral("Sonraki"));
    m_sonraki->setToolTip(QStringLiteral("Sonraki sayfa (Page Down)"));
    m_son = arac->addAction(Simge("go-last", QStyle::SP_MediaSkipForward), QStringLiteral("Son"));
    m_son->setToolTip(QStringLiteral("Son sayfa (End)"));
    connect(m_ilk, &QAction::triggered, this, [this] { SayfayaGit(1); });
    // SayfayaGit clamps out-of-range numbers, so Previous on the first page stays on the first
    // page.
    connect(m_onceki, &QAction::triggered, this, [this] { SayfayaGit(SayfaNo() - 1); });
    connect(m_sonraki, &QAction::triggered, this, [this] { SayfayaGit(SayfaNo() + 1); });
    connect(m_son, &QAction::triggered, this, [this] { SayfayaGit(SayfaSayisi()); });
    // Acts when the field is left or Enter is pressed, not at each keystroke.
    connect(m_sayfaKutusu, &QSpinBox::editingFinished, this, [this] { SayfayaGit(m_sayfaKutusu->value()); });
    arac->addSeparator();

    QAction *uzak = arac->addAction(Simge("zoom-out", QStyle::SP_ArrowDown), QStringLiteral("Uzaklaştır"));
    uzak->setToolTip(QStringLiteral("Küçült (Ctrl+-, Ctrl+tekerlek)"));
    uzak->setShortcut(QKeySequence::ZoomOut);
    m_olcekKutusu = new QComboBox(this);
    m_olcekKutusu->setEditable(true);
    m_olcekKutusu->setToolTip(QStringLiteral("Yakınlaştırma oranı"));
    // The two fit modes come first in the list, then the fixed percentages from TOnizlemeModeli.
    m_olcekKutusu->addItem(QStringLiteral("Sayfa genişliği"));
    m_olcekKutusu->addItem(QStringLiteral("Tüm sayfa"));
    for (int o : TOnizlemeModeli::Olcekler()) m_olcekKutusu->addItem(QStringLiteral("%%1").arg(o));
    m_olcekKutusu->setMinimumContentsLength(14);
    arac->addWidget(m_olcekKutusu);
    QAction *yakin = arac->addAction(Simge("zoom-in", QStyle::SP_ArrowUp), QStringLiteral("Yakınlaştır"));
    yakin->setToolTip(QStringLiteral("Büyüt (Ctrl++, Ctrl+tekerlek)"));
    yakin->setShortcut(QKeySequence::ZoomIn);
    connect(uzak, &QAction::triggered, this, [this] { OlcekAyarla(TOnizlemeModeli::BirOncekiOlcek(Olcek())); });
    connect(yakin, &QAction::triggered, this, [this] { OlcekAyarla(TOnizlemeModeli::BirSonrakiOlcek(Olcek())); });
    connect(m_olcekKutusu, &QComboBox::textActivated, this, [this](const QString &m) {
        // Chosen or typed text such as "%150" or "150" gives 150; text that is not a positive
        // number is ignored.
        if (m == u"Sayfa genişliği") return GenisligeSigdir();
        if (m == u"Tüm sayfa") return SayfayaSigdir();
        bool ok = false;
        const int y = QString(m).remove(u'%').trimmed().toInt(&ok);
        if (ok && y > 0) OlcekAyarla(y);
    });
    arac->addSeparator();

    m_aramaKutusu = new QLineEdit(this);
    m_aramaKutusu->setPlaceholderText(QStringLiteral("Raporda ara..."));
    m_aramaKutusu->setToolTip(QStringLiteral("Aranacak metin; Enter ya da F3 sonrakini bulur"));
    m_aramaKutusu->setClearButtonEnabled(true);
    m_aramaKutusu->setMaximumWidth(200);
    arac->addWidget(m_aramaKutusu);
    QAction *bul = arac->addAction(Simge("edit-find", QStyle::SP_FileDialogContentsView), QStringLiteral("Bul"));
    bul->setToolTip(QStringLiteral("Sonrakini bul (F3)"));
    bul->setShortcut(QKeySequence(Qt::Key_F3));
    bul->setShortcutContext(Qt::WindowShortcut);
    connect(bul, &QAction::triggered, this, &TRaporOnizlemePenceresi::AramaKutusundanBul);
    connect(m_aramaKutusu, &QLineEdit::returnPressed, this, &TRaporOnizlemePenceresi::AramaKutusundanBul);
    auto *bosluk = new QWidget(this);
    bosluk->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    arac->addWidget(bosluk);
    QAction *kapat = arac->addAction(Simge("window-close", QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"));
    kapat->setToolTip(QStringLiteral("Önizlemeyi kapatır (Esc)"));
    connect(kapat, &QAction::triggered, this, &QDialog::reject);

    // Page Up and Page Down step one page back or forward; Home and End below go to the first and
    // last pages.
    const std::pair<int, int> tuslar[] = {{Qt::Key_PageUp, -1}, {Qt::Key_PageDown, 1}};
    for (const auto &[tus, yon] : tuslar) {
        const int y = yon;
        connect(new QShortcut(QKeySequence(tus), this), &QShortcut::activated, this,
                [this, y] { SayfayaGit(SayfaNo() + y); });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Home), this), &QShortcut::activated, this, [this] { SayfayaGit(1); });
    connect(new QShortcut(QKeySequence(Qt::Key_End), this), &QShortcut::activated, this,
            [this] { SayfayaGit(SayfaSayisi()); });

    m_alan = new QScrollArea(this);
    m_alan->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_alan->setBackgroundRole(QPalette::Dark);
    m_alan->setStyleSheet(QStringLiteral("QScrollArea { background: #80868c; border: none; }"));
    // The scroll area owns the view once it is set as its widget.
    m_gorunum = new TRaporSayfaGorunumu;
    m_alan->setWidget(m_gorunum);
    // The viewport's wheel events come to eventFilter, where Ctrl+wheel zooms.
    m_alan->viewport()->installEventFilter(this);

    m_durum = new QLabel(this);
    m_durum->setContentsMargins(6, 2, 6, 2);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(arac);
    l->addWidget(m_alan, 1);
    l->addWidget(m_durum);
    resize(1100, 800);

    // The report is laid out before fitting, so the width fit uses the first page's width.
    Diz();
    GenisligeSigdir();
    // The page has the keys; the page field and the search box keep Home
    // and End for their own text.
    m_alan->setFocusPolicy(Qt::StrongFocus);
    m_alan->setFocus();
}

bool TRaporOnizlemePenceresi::Diz() {
    m_hata.clear();
    // A fresh model is laid out on the side. If that fails, the previous pages stay and the status
    // line shows the error.
    QImage yuzey = OlcumYuzeyi();
    TQtMetinOlcer olcer(&yuzey);
    TOnizlemeModeli yeni;
    if (!yeni.Diz(m_sablon, m_veri, olcer, m_hata)) {
        m_durum->setText(m_hata);
        return false;
    }
    m_model = std::move(yeni);
    // A new layout starts at the first page with no search hit, since old hits point into the old
    // pages.
    m_sayfa = 0;
    m_bulunan = {};
    Goster();
    return true;
}

void TRaporOnizlemePenceresi::Goster() {
    const int n = SayfaSayisi();
    // Keeps the index valid after a layout with fewer pages; with no pages the view gets no page
    // at all.
    m_sayfa = n == 0 ? 0 : std::clamp(m_sayfa, 0, n - 1);
    m_gorunum->SayfaAyarla(n ? &m_model.Sayfa(m_sayfa) : nullptr);
    // SayfaAyarla cleared the highlight, so the hit is marked again when it lies on the page
    // shown.
    if (m_bulunan.gecerli() && m_bulunan.sayfa == m_sayfa)
        m_gorunum->VurguAyarla(m_model.Sayfa(m_sayfa).ogeler[static_cast<size_t>(m_bulunan.oge)].kutu);
    {
        // Signals are blocked, so setting the range and value does not come back as a page change.
        const QSignalBlocker b(m_sayfaKutusu);
        // With zero pages the range is 0..0, and the field shows 0.
        m_sayfaKutusu->setRange(n ? 1 : 0, n);
        m_sayfaKutusu->setValue(SayfaNo());
    }
    m_sayfaSayisi->setText(QStringLiteral("/ %1").arg(n));
    m_ilk->setEnabled(m_sayfa > 0);
    m_onceki->setEnabled(m_sayfa > 0);
    m_sonraki->setEnabled(m_sayfa + 1 < n);
    m_son->setEnabled(m_sayfa + 1 < n);
    // A layout error stays in the status line instead of being overwritten.
    if (m_hata.isEmpty())
        m_durum->setText(QStringLiteral("Sayfa %1 / %2    Yakınlaştırma %%3").arg(SayfaNo()).arg(n).arg(Olcek()));
}

void TRaporOnizlemePenceresi::SayfayaGit(int no) {
    if (SayfaSayisi() == 0) return;
    // Page numbers are 1-based and clamped: with 5 pages, 0 goes to page 1 and 9 goes to page 5.
    const int yeni = std::clamp(no, 1, SayfaSayisi()) - 1;
    if (yeni == m_sayfa) {
        // On the same page the view is only refreshed, and the scroll position is kept.
        Goster();
        return;
    }
    m_sayfa = yeni;
    Goster();
    // A new page is shown from its top.
    m_alan->verticalScrollBar()->setValue(0);
}

int TRaporOnizlemePenceresi::Olcek() const { return m_gorunum->Olcek(); }

void TRaporOnizlemePenceresi::OlcekUygula(int yuzde, TKip kip) {
    m_kip = kip;
    // The percentage is clamped to the first and last of the preset percentages.
    m_gorunum->OlcekAyarla(std::clamp(yuzde, TOnizlemeModeli::Olcekler().front(), TOnizlemeModeli::Olcekler().back()));
    const QSignalBlocker b(m_olcekKutusu);
    // In a fit mode the box names the mode; otherwise it shows the percentage actually applied
    // after clamping.
    m_olcekKutusu->setEditText(kip == TKip::Genislik ? QStringLiteral("Sayfa genişliği")
                               : kip == TKip::Sayfa  ? QStringLiteral("Tüm sayfa")
                                                     : QStringLiteral("%%1").arg(Olcek()));
    Goster();
}

void TRaporOnizlemePenceresi::OlcekAyarla(int yuzde) { OlcekUygula(yuzde, TKip::Sabit); }

void TRaporOnizlemePenceresi::GenisligeSigdir() {
    const double w = SayfaSayisi() ? m_model.Sayfa(m_sayfa).genislik : A4Kisa;
    // The width of the vertical scroll bar and the frame band on both sides are taken off the room
    // available.
    const int kaydirma = m_alan->verticalScrollBar()->sizeHint().width();
    OlcekUygula(TOnizlemeModeli::GenisligeSigan(w, m_alan->width() - kaydirma - 2 * TRaporSayfaGorunumu::kKenar,
                                                m_gorunum->logicalDpiX()),
                TKip::Genislik);
}

void TRaporOnizlemePenceresi::SayfayaSigdir() {
    const double w = SayfaSayisi() ? m_model.Sayfa(m_sayfa).genislik : A4Kisa;
    const double h = SayfaSayisi() ? m_model.Sayfa(m_sayfa).yukseklik : A4Uzun;
    // The shown page's width and height must both fit into the view, less the frame band on each
    // side.
    OlcekUygula(
        TOnizlemeModeli::SayfayaSigan(w, h, m_alan->width() - 2 * TRaporSayfaGorunumu::kKenar,
                                      m_alan->height() - 2 * TRaporSayfaGorunumu::kKenar, m_gorunum->logicalDpiX()),
        TKip::Sayfa);
}

void TRaporOnizlemePenceresi::resizeEvent(QResizeEvent *e) {
    QDialog::resizeEvent(e);
    // Fit modes follow the window's size; a fixed percentage stays as it is.
    if (m_kip == TKip::Genislik) GenisligeSigdir();
    if (m_kip == TKip::Sayfa) SayfayaSigdir();
}

bool TRaporOnizlemePenceresi::eventFilter(QObject *o, QEvent *e) {
    if (o == m_alan->viewport() && e->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(e);
        // Ctrl+wheel zooms one preset step per event, and the event is consumed so the area does
        // not scroll; a plain wheel scrolls as usual.
        if (w->modifiers() & Qt::ControlModifier) {
            const int d = w->angleDelta().y();
            if (d > 0) OlcekAyarla(TOnizlemeModeli::BirSonrakiOlcek(Olcek()));
            if (d < 0) OlcekAyarla(TOnizlemeModeli::BirOncekiOlcek(Olcek()));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TRaporOnizlemePenceresi::Bul(const QString &aranan) {
    // A different search text, ignoring surrounding spaces, starts over instead of continuing from
    // the last hit.
    if (aranan.trimmed() != m_aranan.trimmed()) m_bulunan = {};
    m_aranan = aranan;
    if (m_aramaKutusu->text() != aranan) m_aramaKutusu->setText(aranan);
    // From the last hit while the clerk stays on its page, else from the
    // top of the page shown.
    TBulunan bas = m_bulunan;
    // The element index -1 stands before the first element of the shown page.
    if (!bas.gecerli() || bas.sayfa != m_sayfa) bas = {m_sayfa, -1};
    const TBulunan b = m_model.Bul(aranan, bas);
    // When nothing is found, the old highlight is cleared and the status line says so.
    if (!b.gecerli()) {
        m_bulunan = {};
        m_gorunum->VurguAyarla({});
        m_durum->setText(QStringLiteral("\"%1\" raporda bulunamadı").arg(aranan.trimmed()));
        return false;
    }
    m_bulunan = b;
    m_sayfa = b.sayfa;
    Goster();
    // Scrolls so that the hit's centre shows with at least 50 by 80 pixels of room around it.
    m_alan->ensureVisible(qRound(m_gorunum->VurguPx().center().x()), qRound(m_gorunum->VurguPx().center().y()), 50, 80);
    return true;
}

void TRaporOnizlemePenceresi::AramaKutusundanBul() {
    // An empty box only takes the focus, so the clerk can type.
    if (m_aramaKutusu->text().trimmed().isEmpty()) {
        m_aramaKutusu->setFocus();
        return;
    }
    Bul(m_aramaKutusu->text());
}

bool TRaporOnizlemePenceresi::SayfaDuzeniUygula(bool yatay, double sol, double sag, double ust, double alt) {
    // The old template is kept so that a layout which fails can be undone.
    const TRaporSablonu eski = m_sablon;
    m_sablon.yatay = yatay;
    m_sablon.solKenar = sol;
    m_sablon.sagKenar = sag;
    m_sablon.ustKenar = ust;
    m_sablon.altKenar = alt;
    if (!Diz()) {
        m_sablon = eski;
        // The message is kept aside because the second Diz clears m_hata and rewrites the status
        // line.
        const QString h = m_hata;
        // Lays the old template out again, so the preview still shows valid pages.
        Diz();
        m_durum->setText(h);
        return false;
    }
    // The orientation can change the page's size, so a fit mode is computed again.
    if (m_kip == TKip::Genislik) GenisligeSigdir();
    if (m_kip == TKip::Sayfa) SayfayaSigdir();
    return true;
}

void TRaporOnizlemePenceresi::SayfaDuzeniSor() {
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Sayfa Düzeni"));
    auto *yon = new QGroupBox(QStringLiteral("Kağıt yönü"), &d);
    auto *dikey = new QRadioButton(QStringLiteral("Dikey"), yon);
    auto *yatay = new QRadioButton(QStringLiteral("Yatay"), yon);
    (m_sablon.yatay ? yatay : dikey)->setChecked(true);
    auto *yl = new QHBoxLayout(yon);
    yl->addWidget(dikey);
    yl->addWidget(yatay);
    auto *kenar = new QGroupBox(QStringLiteral("Kenar boşlukları (mm)"), &d);
    auto *f = new QFormLayout(kenar);
    const auto kutu = [&](const QString &ad, double deger) {
        auto *k = new QDoubleSpinBox(kenar);
        // Margins run from 0 to 60 mm, with one decimal.
        k->setRange(0, 60);
        k->setDecimals(1);
        k->setSuffix(QStringLiteral(" mm"));
        k->setValue(deger);
        f->addRow(ad, k);
        return k;
    };
    QDoubleSpinBox *sol = kutu(QStringLiteral("Sol:"), m_sablon.solKenar);
    QDoubleSpinBox *sag = kutu(QStringLiteral("Sağ:"), m_sablon.sagKenar);
    QDoubleSpinBox *ust = kutu(QStringLiteral("Üst:"), m_sablon.ustKenar);
    QDoubleSpinBox *alt = kutu(QStringLiteral("Alt:"), m_sablon.altKenar);
    auto *bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    bb->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    bb->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto *l = new QVBoxLayout(&d);
    l->addWidget(yon);
    l->addWidget(kenar);
    l->addWidget(bb);
    // Cancel leaves the layout as it was.
    if (d.exec() != QDialog::Accepted) return;
    // After a failure the status line holds the layout error, and the warning repeats it.
    if (!SayfaDuzeniUygula(yatay->isChecked(), sol->value(), sag->value(), ust->value(), alt->value()))
        QMessageBox::warning(this, QStringLiteral("Sayfa Düzeni"), m_durum->text());
}

QString TRaporOnizlemePenceresi::VarsayilanDosyaAdi(TAktarim tur) const {
    QString ad = m_baslik.trimmed().isEmpty() ? QStringLiteral("Rapor") : m_baslik.trimmed();
    // Characters that file names cannot hold, and control characters, become '_': "Gelir/Gider:
    // Özet" gives "Gelir_Gider_ Özet.pdf".
    for (QChar &c : ad)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = u'_';
    return ad + u'.' + QLatin1String(Uzanti(tur));
}

bool TRaporOnizlemePenceresi::DisaAktar(TAktarim tur, const QString &yol, QString &hata) {
    bool ok = false;
    switch (tur) {
    case TAktarim::Pdf: ok = RaporuPdfYaz(m_sablon, m_veri, yol, hata); break;
    case TAktarim::Xlsx: ok = RaporXlsxYaz(m_sablon, m_veri, yol, hata); break;
    case TAktarim::Csv: ok = RaporCsvYaz(m_sablon, m_veri, yol, hata); break;
    case TAktarim::Html: ok = RaporHtmlYaz(m_sablon, m_veri, yol, hata); break;
    }
    // The status line reports either the saved path or the error.
    m_durum->setText(ok ? QStringLiteral("Rapor kaydedildi: %1").arg(QDir::toNativeSeparators(yol)) : hata);
    return ok;
}

void TRaporOnizlemePenceresi::DisaAktarSor(TAktarim tur) {
    // The filters are indexed by the kind's value, so their order must follow TAktarim's.
    static const char *const suzgecler[] = {"PDF dosyası (*.pdf)", "Excel çalışma kitabı (*.xlsx)",
                                            "CSV dosyası (*.csv)", "HTML sayfası (*.html *.htm)"};
    const QString klasor = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString yol =
        QFileDialog::getSaveFileName(this, QStringLiteral("Dışa Aktar"), QDir(klasor).filePath(VarsayilanDosyaAdi(tur)),
                                     QString::fromUtf8(suzgecler[static_cast<int>(tur)]));
    // An empty path means the dialog was cancelled.
    if (yol.isEmpty()) return;
    const QString uzanti = QLatin1String(Uzanti(tur));
    // A name typed without a suffix gets the kind's suffix: "rapor" becomes "rapor.pdf".
    if (QFileInfo(yol).suffix().isEmpty()) yol += u'.' + uzanti;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString hata;
    const bool ok = DisaAktar(tur, yol, hata);
    // The cursor is restored before any warning box opens.
    QApplication::restoreOverrideCursor();
    if (!ok) QMessageBox::warning(this, QStringLiteral("Dışa Aktar"), hata);
}

bool TRaporOnizlemePenceresi::Yazdir(QPrinter &yazici, QString &hata) {
    // The whole sheet is drawn on, with no printer margins, so page coordinates match those of the
    // PDF.
    yazici.setFullPage(true);
    yazici.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     m_sablon.yatay ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    // A range of 0 from the dialog means all pages, that is 1 to INT_MAX.
    const int ilk = yazici.fromPage() > 0 ? yazici.fromPage() : 1;
    const int son = yazici.toPage() > 0 ? yazici.toPage() : INT_MAX;
    TQtMetinOlcer olcer(&yazici);
    QPainter p;
    bool basladi = false, hatali = false;
    // Pages before the range are skipped, the first page inside it starts the painter, and the
    // first page after it stops the layout. For pages 3–4 of 6, pages 1 and 2 are passed over, 3
    // and 4 are printed, and 5 returns false.
    const auto ver = [&](const TSayfa &s) {
        if (s.no < ilk) return true;
        if (s.no > son) return false;
        if (!basladi) {
            if (!p.begin(&yazici)) {
                hatali = true;
                return false;
            }
            basladi = true;
        } else if (!yazici.newPage()) {
            hatali = true;
            return false;
        }
        SayfaCiz(p, s);
        return true;
    };
    if (!RaporDiz(m_sablon, m_veri, olcer, ver, nullptr, hata)) return false;
    if (basladi) p.end();
    // Printing no page at all, as with a range past the last page, also counts as a failure.
    if (hatali || !basladi) {
        hata = QStringLiteral("Rapor yazıcıya gönderilemedi");
        return false;
    }
    return true;
}

void TRaporOnizlemePenceresi::YaziciIleYazdir() {
    QPrinter yazici(QPrinter::HighResolution);
    yazici.setDocName(m_baslik);
    yazici.setPageOrientation(m_sablon.yatay ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog d(&yazici, this);
    d.setWindowTitle(QStringLiteral("Yazdır"));
    // The maximum is at least 1, so the dialog stays usable with an empty report.
    d.setMinMax(1, std::max(SayfaSayisi(), 1));
    if (d.exec() != QDialog::Accepted) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString hata;
    const bool ok = Yazdir(yazici, hata);
    QApplication::restoreOverrideCursor();
    if (!ok) QMessageBox::warning(this, QStringLiteral("Yazdır"), hata);
}

void RaporOnizle(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &baslik) {
    // Modal: the window is built and laid out here and opened only when Hazir holds; otherwise its
    // error is shown in a warning box.
    TRaporOnizlemePenceresi w(parent, sablon, veri, baslik);
    if (!w.Hazir()) {
        QMessageBox::warning(parent, QStringLiteral("Rapor Önizleme"), w.Hata());
        return;
    }
    w.exec();
}
