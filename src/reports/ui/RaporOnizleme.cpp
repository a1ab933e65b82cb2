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
    setAttribute(Qt::WA_OpaquePaintEvent);
    Boyutla();
}

void TRaporSayfaGorunumu::SayfaAyarla(const TSayfa *sayfa) {
    sayfa_ = sayfa;
    vurgu_ = {};
    onbellek_ = {};
    Boyutla();
    update();
}

void TRaporSayfaGorunumu::OlcekAyarla(int yuzde) {
    if (yuzde == yuzde_) return;
    yuzde_ = yuzde;
    onbellek_ = {};
    Boyutla();
    update();
}

void TRaporSayfaGorunumu::VurguAyarla(const QRectF &kutuPt) {
    vurgu_ = kutuPt;
    update();
}

double TRaporSayfaGorunumu::PikselBasinaPt() const { return logicalDpiX() / 72.0 * yuzde_ / 100.0; }

QRectF TRaporSayfaGorunumu::VurguPx() const {
    if (vurgu_.isEmpty()) return {};
    const double k = PikselBasinaPt();
    return QRectF(kKenar + vurgu_.x() * k, kKenar + vurgu_.y() * k, vurgu_.width() * k, vurgu_.height() * k);
}

QSize TRaporSayfaGorunumu::sizeHint() const {
    const double k = PikselBasinaPt();
    const double w = sayfa_ ? sayfa_->genislik : A4Kisa, h = sayfa_ ? sayfa_->yukseklik : A4Uzun;
    return QSize(qRound(w * k) + 2 * kKenar, qRound(h * k) + 2 * kKenar);
}

void TRaporSayfaGorunumu::Boyutla() { resize(sizeHint()); }

void TRaporSayfaGorunumu::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x86, 0x8c));
    if (!sayfa_) return;
    const QSize boyut = sizeHint() - QSize(2 * kKenar, 2 * kKenar);
    const qreal oran = devicePixelRatioF();
    if (onbellek_.isNull()) {
        // The page is drawn once per zoom on an image whose resolution makes
        // one point the right number of pixels; SayfaCiz converts by it.
        onbellek_ = QImage((QSizeF(boyut) * oran).toSize(), QImage::Format_RGB32);
        const double dpi = logicalDpiX() * yuzde_ / 100.0 * oran;
        onbellek_.setDotsPerMeterX(qRound(dpi / 0.0254));
        onbellek_.setDotsPerMeterY(qRound(dpi / 0.0254));
        onbellek_.fill(Qt::white);
        QPainter ip(&onbellek_);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setRenderHint(QPainter::TextAntialiasing);
        SayfaCiz(ip, *sayfa_);
        onbellek_.setDevicePixelRatio(oran);
    }
    p.fillRect(QRect(QPoint(kKenar + 3, kKenar + 3), boyut), QColor(0x50, 0x50, 0x50));
    p.drawImage(QPoint(kKenar, kKenar), onbellek_);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(QRect(QPoint(kKenar - 1, kKenar - 1), boyut + QSize(1, 1)));
    if (!vurgu_.isEmpty()) {
        p.setPen(QPen(QColor(0xe0, 0x80, 0x00), 1.5));
        p.setBrush(QColor(255, 220, 0, 110));
        p.drawRect(VurguPx().adjusted(-1, -1, 1, 1));
    }
}

// ---- preview window ----

namespace {
QIcon Simge(const char *ad, QStyle::StandardPixmap yedek) {
    return QIcon::fromTheme(QLatin1String(ad), QApplication::style()->standardIcon(yedek));
}

const char *Uzanti(TRaporOnizlemePenceresi::TAktarim tur) {
    switch (tur) {
    case TRaporOnizlemePenceresi::TAktarim::Pdf: return "pdf";
    case TRaporOnizlemePenceresi::TAktarim::Xlsx: return "xlsx";
    case TRaporOnizlemePenceresi::TAktarim::Csv: return "csv";
    case TRaporOnizlemePenceresi::TAktarim::Html: return "html";
    }
    return "";
}

// Measures as the PDF writer does, so that the preview's pages are the
// exported pages.
QImage OlcumYuzeyi() {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(qRound(600 / 0.0254));
    i.setDotsPerMeterY(qRound(600 / 0.0254));
    return i;
}
}  // namespace

TRaporOnizlemePenceresi::TRaporOnizlemePenceresi(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                                 const QString &baslik)
    : QDialog(parent), sablon_(sablon), veri_(veri), baslik_(baslik) {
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
    const std::pair<TAktarim, const char *> aktarimlar[] = {{TAktarim::Pdf, "PDF dosyası..."},
                                                            {TAktarim::Xlsx, "Excel dosyası (XLSX)..."},
                                                            {TAktarim::Csv, "CSV dosyası..."},
                                                            {TAktarim::Html, "HTML dosyası..."}};
    for (const auto &[tur, ad] : aktarimlar) {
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

    ilk_ = arac->addAction(Simge("go-first", QStyle::SP_MediaSkipBackward), QStringLiteral("İlk"));
    ilk_->setToolTip(QStringLiteral("İlk sayfa (Home)"));
    onceki_ = arac->addAction(Simge("go-previous", QStyle::SP_MediaSeekBackward), QStringLiteral("Önceki"));
    onceki_->setToolTip(QStringLiteral("Önceki sayfa (Page Up)"));
    sayfaKutusu_ = new QSpinBox(this);
    sayfaKutusu_->setToolTip(QStringLiteral("Gidilecek sayfa"));
    sayfaKutusu_->setAlignment(Qt::AlignRight);
    sayfaKutusu_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    sayfaKutusu_->setMinimumWidth(48);
    arac->addWidget(sayfaKutusu_);
    sayfaSayisi_ = new QLabel(this);
    sayfaSayisi_->setContentsMargins(4, 0, 4, 0);
    arac->addWidget(sayfaSayisi_);
    sonraki_ = arac->addAction(Simge("go-next", QStyle::SP_MediaSeekForward), QStringLiteral("Sonraki"));
    sonraki_->setToolTip(QStringLiteral("Sonraki sayfa (Page Down)"));
    son_ = arac->addAction(Simge("go-last", QStyle::SP_MediaSkipForward), QStringLiteral("Son"));
    son_->setToolTip(QStringLiteral("Son sayfa (End)"));
    connect(ilk_, &QAction::triggered, this, [this] { SayfayaGit(1); });
    connect(onceki_, &QAction::triggered, this, [this] { SayfayaGit(SayfaNo() - 1); });
    connect(sonraki_, &QAction::triggered, this, [this] { SayfayaGit(SayfaNo() + 1); });
    connect(son_, &QAction::triggered, this, [this] { SayfayaGit(SayfaSayisi()); });
    connect(sayfaKutusu_, &QSpinBox::editingFinished, this, [this] { SayfayaGit(sayfaKutusu_->value()); });
    arac->addSeparator();

    QAction *uzak = arac->addAction(Simge("zoom-out", QStyle::SP_ArrowDown), QStringLiteral("Uzaklaştır"));
    uzak->setToolTip(QStringLiteral("Küçült (Ctrl+-, Ctrl+tekerlek)"));
    uzak->setShortcut(QKeySequence::ZoomOut);
    olcekKutusu_ = new QComboBox(this);
    olcekKutusu_->setEditable(true);
    olcekKutusu_->setToolTip(QStringLiteral("Yakınlaştırma oranı"));
    olcekKutusu_->addItem(QStringLiteral("Sayfa genişliği"));
    olcekKutusu_->addItem(QStringLiteral("Tüm sayfa"));
    for (int o : TOnizlemeModeli::Olcekler()) olcekKutusu_->addItem(QStringLiteral("%%1").arg(o));
    olcekKutusu_->setMinimumContentsLength(14);
    arac->addWidget(olcekKutusu_);
    QAction *yakin = arac->addAction(Simge("zoom-in", QStyle::SP_ArrowUp), QStringLiteral("Yakınlaştır"));
    yakin->setToolTip(QStringLiteral("Büyüt (Ctrl++, Ctrl+tekerlek)"));
    yakin->setShortcut(QKeySequence::ZoomIn);
    connect(uzak, &QAction::triggered, this, [this] { OlcekAyarla(TOnizlemeModeli::BirOncekiOlcek(Olcek())); });
    connect(yakin, &QAction::triggered, this, [this] { OlcekAyarla(TOnizlemeModeli::BirSonrakiOlcek(Olcek())); });
    connect(olcekKutusu_, &QComboBox::textActivated, this, [this](const QString &m) {
        if (m == u"Sayfa genişliği") return GenisligeSigdir();
        if (m == u"Tüm sayfa") return SayfayaSigdir();
        bool ok = false;
        const int y = QString(m).remove(u'%').trimmed().toInt(&ok);
        if (ok && y > 0) OlcekAyarla(y);
    });
    arac->addSeparator();

    aramaKutusu_ = new QLineEdit(this);
    aramaKutusu_->setPlaceholderText(QStringLiteral("Raporda ara..."));
    aramaKutusu_->setToolTip(QStringLiteral("Aranacak metin; Enter ya da F3 sonrakini bulur"));
    aramaKutusu_->setClearButtonEnabled(true);
    aramaKutusu_->setMaximumWidth(200);
    arac->addWidget(aramaKutusu_);
    QAction *bul = arac->addAction(Simge("edit-find", QStyle::SP_FileDialogContentsView), QStringLiteral("Bul"));
    bul->setToolTip(QStringLiteral("Sonrakini bul (F3)"));
    bul->setShortcut(QKeySequence(Qt::Key_F3));
    bul->setShortcutContext(Qt::WindowShortcut);
    connect(bul, &QAction::triggered, this, &TRaporOnizlemePenceresi::AramaKutusundanBul);
    connect(aramaKutusu_, &QLineEdit::returnPressed, this, &TRaporOnizlemePenceresi::AramaKutusundanBul);
    auto *bosluk = new QWidget(this);
    bosluk->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    arac->addWidget(bosluk);
    QAction *kapat = arac->addAction(Simge("window-close", QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"));
    kapat->setToolTip(QStringLiteral("Önizlemeyi kapatır (Esc)"));
    connect(kapat, &QAction::triggered, this, &QDialog::reject);

    const std::pair<int, int> tuslar[] = {{Qt::Key_PageUp, -1}, {Qt::Key_PageDown, 1}};
    for (const auto &[tus, yon] : tuslar) {
        const int y = yon;
        connect(new QShortcut(QKeySequence(tus), this), &QShortcut::activated, this,
                [this, y] { SayfayaGit(SayfaNo() + y); });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Home), this), &QShortcut::activated, this, [this] { SayfayaGit(1); });
    connect(new QShortcut(QKeySequence(Qt::Key_End), this), &QShortcut::activated, this,
            [this] { SayfayaGit(SayfaSayisi()); });

    alan_ = new QScrollArea(this);
    alan_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    alan_->setBackgroundRole(QPalette::Dark);
    alan_->setStyleSheet(QStringLiteral("QScrollArea { background: #80868c; border: none; }"));
    gorunum_ = new TRaporSayfaGorunumu;
    alan_->setWidget(gorunum_);
    alan_->viewport()->installEventFilter(this);

    durum_ = new QLabel(this);
    durum_->setContentsMargins(6, 2, 6, 2);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(arac);
    l->addWidget(alan_, 1);
    l->addWidget(durum_);
    resize(1100, 800);

    Diz();
    GenisligeSigdir();
    // The page has the keys; the page field and the search box keep Home
    // and End for their own text.
    alan_->setFocusPolicy(Qt::StrongFocus);
    alan_->setFocus();
}

bool TRaporOnizlemePenceresi::Diz() {
    hata_.clear();
    QImage yuzey = OlcumYuzeyi();
    TQtMetinOlcer olcer(&yuzey);
    TOnizlemeModeli yeni;
    if (!yeni.Diz(sablon_, veri_, olcer, hata_)) {
        durum_->setText(hata_);
        return false;
    }
    model_ = std::move(yeni);
    sayfa_ = 0;
    bulunan_ = {};
    Goster();
    return true;
}

void TRaporOnizlemePenceresi::Goster() {
    const int n = SayfaSayisi();
    sayfa_ = n == 0 ? 0 : std::clamp(sayfa_, 0, n - 1);
    gorunum_->SayfaAyarla(n ? &model_.Sayfa(sayfa_) : nullptr);
    if (bulunan_.gecerli() && bulunan_.sayfa == sayfa_)
        gorunum_->VurguAyarla(model_.Sayfa(sayfa_).ogeler[static_cast<size_t>(bulunan_.oge)].kutu);
    {
        const QSignalBlocker b(sayfaKutusu_);
        sayfaKutusu_->setRange(n ? 1 : 0, n);
        sayfaKutusu_->setValue(SayfaNo());
    }
    sayfaSayisi_->setText(QStringLiteral("/ %1").arg(n));
    ilk_->setEnabled(sayfa_ > 0);
    onceki_->setEnabled(sayfa_ > 0);
    sonraki_->setEnabled(sayfa_ + 1 < n);
    son_->setEnabled(sayfa_ + 1 < n);
    if (hata_.isEmpty())
        durum_->setText(QStringLiteral("Sayfa %1 / %2    Yakınlaştırma %%3").arg(SayfaNo()).arg(n).arg(Olcek()));
}

void TRaporOnizlemePenceresi::SayfayaGit(int no) {
    if (SayfaSayisi() == 0) return;
    const int yeni = std::clamp(no, 1, SayfaSayisi()) - 1;
    if (yeni == sayfa_) {
        Goster();
        return;
    }
    sayfa_ = yeni;
    Goster();
    alan_->verticalScrollBar()->setValue(0);
}

int TRaporOnizlemePenceresi::Olcek() const { return gorunum_->Olcek(); }

void TRaporOnizlemePenceresi::OlcekUygula(int yuzde, TKip kip) {
    kip_ = kip;
    gorunum_->OlcekAyarla(std::clamp(yuzde, TOnizlemeModeli::Olcekler().front(), TOnizlemeModeli::Olcekler().back()));
    const QSignalBlocker b(olcekKutusu_);
    olcekKutusu_->setEditText(kip == TKip::Genislik ? QStringLiteral("Sayfa genişliği")
                              : kip == TKip::Sayfa  ? QStringLiteral("Tüm sayfa")
                                                    : QStringLiteral("%%1").arg(Olcek()));
    Goster();
}

void TRaporOnizlemePenceresi::OlcekAyarla(int yuzde) { OlcekUygula(yuzde, TKip::Sabit); }

void TRaporOnizlemePenceresi::GenisligeSigdir() {
    const double w = SayfaSayisi() ? model_.Sayfa(sayfa_).genislik : A4Kisa;
    const int kaydirma = alan_->verticalScrollBar()->sizeHint().width();
    OlcekUygula(TOnizlemeModeli::GenisligeSigan(w, alan_->width() - kaydirma - 2 * TRaporSayfaGorunumu::kKenar,
                                                gorunum_->logicalDpiX()),
                TKip::Genislik);
}

void TRaporOnizlemePenceresi::SayfayaSigdir() {
    const double w = SayfaSayisi() ? model_.Sayfa(sayfa_).genislik : A4Kisa;
    const double h = SayfaSayisi() ? model_.Sayfa(sayfa_).yukseklik : A4Uzun;
    OlcekUygula(
        TOnizlemeModeli::SayfayaSigan(w, h, alan_->width() - 2 * TRaporSayfaGorunumu::kKenar,
                                      alan_->height() - 2 * TRaporSayfaGorunumu::kKenar, gorunum_->logicalDpiX()),
        TKip::Sayfa);
}

void TRaporOnizlemePenceresi::resizeEvent(QResizeEvent *e) {
    QDialog::resizeEvent(e);
    if (kip_ == TKip::Genislik) GenisligeSigdir();
    if (kip_ == TKip::Sayfa) SayfayaSigdir();
}

bool TRaporOnizlemePenceresi::eventFilter(QObject *o, QEvent *e) {
    if (o == alan_->viewport() && e->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(e);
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
    if (aranan.trimmed() != aranan_.trimmed()) bulunan_ = {};
    aranan_ = aranan;
    if (aramaKutusu_->text() != aranan) aramaKutusu_->setText(aranan);
    // From the last hit while the clerk stays on its page, else from the
    // top of the page shown.
    TBulunan bas = bulunan_;
    if (!bas.gecerli() || bas.sayfa != sayfa_) bas = {sayfa_, -1};
    const TBulunan b = model_.Bul(aranan, bas);
    if (!b.gecerli()) {
        bulunan_ = {};
        gorunum_->VurguAyarla({});
        durum_->setText(QStringLiteral("\"%1\" raporda bulunamadı").arg(aranan.trimmed()));
        return false;
    }
    bulunan_ = b;
    sayfa_ = b.sayfa;
    Goster();
    alan_->ensureVisible(qRound(gorunum_->VurguPx().center().x()), qRound(gorunum_->VurguPx().center().y()), 50, 80);
    return true;
}

void TRaporOnizlemePenceresi::AramaKutusundanBul() {
    if (aramaKutusu_->text().trimmed().isEmpty()) {
        aramaKutusu_->setFocus();
        return;
    }
    Bul(aramaKutusu_->text());
}

bool TRaporOnizlemePenceresi::SayfaDuzeniUygula(bool yatay, double sol, double sag, double ust, double alt) {
    const TRaporSablonu eski = sablon_;
    sablon_.yatay = yatay;
    sablon_.solKenar = sol;
    sablon_.sagKenar = sag;
    sablon_.ustKenar = ust;
    sablon_.altKenar = alt;
    if (!Diz()) {
        sablon_ = eski;
        const QString h = hata_;
        Diz();
        durum_->setText(h);
        return false;
    }
    if (kip_ == TKip::Genislik) GenisligeSigdir();
    if (kip_ == TKip::Sayfa) SayfayaSigdir();
    return true;
}

void TRaporOnizlemePenceresi::SayfaDuzeniSor() {
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Sayfa Düzeni"));
    auto *yon = new QGroupBox(QStringLiteral("Kağıt yönü"), &d);
    auto *dikey = new QRadioButton(QStringLiteral("Dikey"), yon);
    auto *yatay = new QRadioButton(QStringLiteral("Yatay"), yon);
    (sablon_.yatay ? yatay : dikey)->setChecked(true);
    auto *yl = new QHBoxLayout(yon);
    yl->addWidget(dikey);
    yl->addWidget(yatay);
    auto *kenar = new QGroupBox(QStringLiteral("Kenar boşlukları (mm)"), &d);
    auto *f = new QFormLayout(kenar);
    const auto kutu = [&](const QString &ad, double deger) {
        auto *k = new QDoubleSpinBox(kenar);
        k->setRange(0, 60);
        k->setDecimals(1);
        k->setSuffix(QStringLiteral(" mm"));
        k->setValue(deger);
        f->addRow(ad, k);
        return k;
    };
    QDoubleSpinBox *sol = kutu(QStringLiteral("Sol:"), sablon_.solKenar);
    QDoubleSpinBox *sag = kutu(QStringLiteral("Sağ:"), sablon_.sagKenar);
    QDoubleSpinBox *ust = kutu(QStringLiteral("Üst:"), sablon_.ustKenar);
    QDoubleSpinBox *alt = kutu(QStringLiteral("Alt:"), sablon_.altKenar);
    auto *bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    bb->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    bb->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto *l = new QVBoxLayout(&d);
    l->addWidget(yon);
    l->addWidget(kenar);
    l->addWidget(bb);
    if (d.exec() != QDialog::Accepted) return;
    if (!SayfaDuzeniUygula(yatay->isChecked(), sol->value(), sag->value(), ust->value(), alt->value()))
        QMessageBox::warning(this, QStringLiteral("Sayfa Düzeni"), durum_->text());
}

QString TRaporOnizlemePenceresi::VarsayilanDosyaAdi(TAktarim tur) const {
    QString ad = baslik_.trimmed().isEmpty() ? QStringLiteral("Rapor") : baslik_.trimmed();
    for (QChar &c : ad)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = u'_';
    return ad + u'.' + QLatin1String(Uzanti(tur));
}

bool TRaporOnizlemePenceresi::DisaAktar(TAktarim tur, const QString &yol, QString &hata) {
    bool ok = false;
    switch (tur) {
    case TAktarim::Pdf: ok = RaporuPdfYaz(sablon_, veri_, yol, hata); break;
    case TAktarim::Xlsx: ok = RaporXlsxYaz(sablon_, veri_, yol, hata); break;
    case TAktarim::Csv: ok = RaporCsvYaz(sablon_, veri_, yol, hata); break;
    case TAktarim::Html: ok = RaporHtmlYaz(sablon_, veri_, yol, hata); break;
    }
    durum_->setText(ok ? QStringLiteral("Rapor kaydedildi: %1").arg(QDir::toNativeSeparators(yol)) : hata);
    return ok;
}

void TRaporOnizlemePenceresi::DisaAktarSor(TAktarim tur) {
    static const char *const suzgecler[] = {"PDF dosyası (*.pdf)", "Excel çalışma kitabı (*.xlsx)",
                                            "CSV dosyası (*.csv)", "HTML sayfası (*.html *.htm)"};
    const QString klasor = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString yol =
        QFileDialog::getSaveFileName(this, QStringLiteral("Dışa Aktar"), QDir(klasor).filePath(VarsayilanDosyaAdi(tur)),
                                     QString::fromUtf8(suzgecler[static_cast<int>(tur)]));
    if (yol.isEmpty()) return;
    const QString uzanti = QLatin1String(Uzanti(tur));
    if (QFileInfo(yol).suffix().isEmpty()) yol += u'.' + uzanti;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString hata;
    const bool ok = DisaAktar(tur, yol, hata);
    QApplication::restoreOverrideCursor();
    if (!ok) QMessageBox::warning(this, QStringLiteral("Dışa Aktar"), hata);
}

bool TRaporOnizlemePenceresi::Yazdir(QPrinter &yazici, QString &hata) {
    yazici.setFullPage(true);
    yazici.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     sablon_.yatay ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    const int ilk = yazici.fromPage() > 0 ? yazici.fromPage() : 1;
    const int son = yazici.toPage() > 0 ? yazici.toPage() : INT_MAX;
    TQtMetinOlcer olcer(&yazici);
    QPainter p;
    bool basladi = false, hatali = false;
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
    if (!RaporDiz(sablon_, veri_, olcer, ver, nullptr, hata)) return false;
    if (basladi) p.end();
    if (hatali || !basladi) {
        hata = QStringLiteral("Rapor yazıcıya gönderilemedi");
        return false;
    }
    return true;
}

void TRaporOnizlemePenceresi::YaziciIleYazdir() {
    QPrinter yazici(QPrinter::HighResolution);
    yazici.setDocName(baslik_);
    yazici.setPageOrientation(sablon_.yatay ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog d(&yazici, this);
    d.setWindowTitle(QStringLiteral("Yazdır"));
    d.setMinMax(1, std::max(SayfaSayisi(), 1));
    if (d.exec() != QDialog::Accepted) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString hata;
    const bool ok = Yazdir(yazici, hata);
    QApplication::restoreOverrideCursor();
    if (!ok) QMessageBox::warning(this, QStringLiteral("Yazdır"), hata);
}

void RaporOnizle(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &baslik) {
    TRaporOnizlemePenceresi w(parent, sablon, veri, baslik);
    if (!w.Hazir()) {
        QMessageBox::warning(parent, QStringLiteral("Rapor Önizleme"), w.Hata());
        return;
    }
    w.exec();
}
