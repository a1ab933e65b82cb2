#include "reports/ui/RaporTasarim.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "reports/draw/RaporCizici.h"
#include "reports/ui/RaporOnizleme.h"

namespace {
// The preview lays out the first rows only, so that typing stays quick on
// a large payroll.
constexpr qsizetype kOnizlemeSatiri = 300;

const char *const kBantlar[] = {"Rapor başlığı", "Sayfa başlığı", "Grup başlığı",
                                "Sayfa altlığı", "Özet",          "İmzalar (her satır bir imza)"};
const char *const kBicimler[] = {"metin", "sayi:2", "sayi:2:bos", "sayi:0", "tarih", "ay", "yazi"};

TRaporTablosu Ilkleri(const TRaporTablosu &t) {
    TRaporTablosu k(t.Kolonlar());
    for (qsizetype i = 0; i < std::min(t.SatirSayisi(), kOnizlemeSatiri); ++i) k.SatirEkle(t.Satir(i));
    return k;
}

QImage OlcumYuzeyi() {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(qRound(600 / 0.0254));
    i.setDotsPerMeterY(qRound(600 / 0.0254));
    return i;
}

QIcon Simge(const char *ad, QStyle::StandardPixmap yedek) {
    return QIcon::fromTheme(QLatin1String(ad), QApplication::style()->standardIcon(yedek));
}

QPushButton *Dugme(const QString &metin, const char *simge, const QString &ipucu, QWidget *ust) {
    auto *b = new QPushButton(QIcon::fromTheme(QLatin1String(simge)), metin, ust);
    b->setToolTip(ipucu);
    return b;
}
}  // namespace

TRaporTasarimPenceresi::TRaporTasarimPenceresi(QWidget *parent, const QString &yol, const TRaporSablonu &sablon,
                                               const TRaporVerisi &veri)
    : QDialog(parent), yol_(yol), sablon_(sablon), veri_(veri) {
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(QFileInfo(yol).fileName()));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("RaporTasarim"));
    onizlemeVerisi_.table1 = Ilkleri(veri.table1);
    onizlemeVerisi_.tableX = Ilkleri(veri.tableX);
    onizlemeVerisi_.degiskenler = veri.degiskenler;

    auto *arac = new QToolBar(this);
    arac->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *kaydet = arac->addAction(Simge("document-save", QStyle::SP_DialogSaveButton), QStringLiteral("Kaydet"));
    kaydet->setShortcut(QKeySequence::Save);
    kaydet->setToolTip(QStringLiteral("Şablonu dosyasına kaydeder (Ctrl+S)"));
    connect(kaydet, &QAction::triggered, this, [this] {
        if (!Kaydet()) QMessageBox::warning(this, QStringLiteral("Rapor Tasarımı"), durum_->text());
    });
    QAction *kapat = arac->addAction(Simge("window-close", QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"));
    kapat->setToolTip(QStringLiteral("Tasarımı kapatır; kaydedilmemiş değişiklik varsa sorar"));
    connect(kapat, &QAction::triggered, this, &TRaporTasarimPenceresi::reject);

    sekmeler_ = new QTabWidget(this);
    const std::pair<const char *, void (TRaporTasarimPenceresi::*)(QWidget *)> sekmeler[] = {
        {"Kolonlar", &TRaporTasarimPenceresi::KurKolonlar},
        {"Sayfa Düzeni", &TRaporTasarimPenceresi::KurSayfa},
        {"Metinler", &TRaporTasarimPenceresi::KurMetinler},
        {"Kaynak", &TRaporTasarimPenceresi::KurKaynak}};
    for (const auto &[ad, kur] : sekmeler) {
        auto *w = new QWidget;
        (this->*kur)(w);
        sekmeler_->addTab(w, QString::fromUtf8(ad));
    }
    connect(sekmeler_, &QTabWidget::currentChanged, this, [this](int i) {
        const int kaynak = sekmeler_->indexOf(kaynak_->parentWidget());
        // Leaving the raw text applies it; text that does not parse keeps
        // the clerk on it with the message rather than being dropped.
        if (oncekiSekme_ == kaynak && i != kaynak && kaynakDegisti_ && !KaynakUygula()) {
            const QSignalBlocker b(sekmeler_);
            sekmeler_->setCurrentIndex(kaynak);
            return;
        }
        oncekiSekme_ = i;
        if (i == kaynak && !kaynakDegisti_) {
            const QSignalBlocker b(kaynak_);
            kaynak_->setPlainText(QString::fromUtf8(SablonMetni(sablon_)));
            kaynakHatasi_->clear();
        }
    });

    // The preview beside the forms.
    auto *sag = new QWidget(this);
    auto *sl = new QVBoxLayout(sag);
    sl->setContentsMargins(0, 0, 0, 0);
    auto *gezinti = new QHBoxLayout;
    auto *baslik = new QLabel(QStringLiteral("<b>Önizleme</b>"), sag);
    auto *onceki = new QPushButton(Simge("go-previous", QStyle::SP_ArrowLeft), QString(), sag);
    onceki->setToolTip(QStringLiteral("Önceki sayfa"));
    auto *sonraki = new QPushButton(Simge("go-next", QStyle::SP_ArrowRight), QString(), sag);
    sonraki->setToolTip(QStringLiteral("Sonraki sayfa"));
    sayfaEtiketi_ = new QLabel(sag);
    gezinti->addWidget(baslik);
    gezinti->addStretch();
    gezinti->addWidget(onceki);
    gezinti->addWidget(sayfaEtiketi_);
    gezinti->addWidget(sonraki);
    connect(onceki, &QPushButton::clicked, this, [this] { SayfaGoster(onizlemeSayfasi_ - 1); });
    connect(sonraki, &QPushButton::clicked, this, [this] { SayfaGoster(onizlemeSayfasi_ + 1); });
    sl->addLayout(gezinti);
    alan_ = new QScrollArea(sag);
    alan_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    alan_->setStyleSheet(QStringLiteral("QScrollArea { background: #80868c; border: none; }"));
    gorunum_ = new TRaporSayfaGorunumu;
    alan_->setWidget(gorunum_);
    alan_->viewport()->installEventFilter(this);
    sl->addWidget(alan_, 1);

    auto *bolucu = new QSplitter(this);
    bolucu->addWidget(sekmeler_);
    bolucu->addWidget(sag);
    bolucu->setStretchFactor(0, 3);
    bolucu->setStretchFactor(1, 2);

    durum_ = new QLabel(this);
    durum_->setContentsMargins(6, 2, 6, 2);
    durum_->setWordWrap(true);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 0, 4, 4);
    l->addWidget(arac);
    l->addWidget(bolucu, 1);
    l->addWidget(durum_);
    resize(1280, 820);

    zamanlayici_ = new QTimer(this);
    zamanlayici_->setSingleShot(true);
    zamanlayici_->setInterval(400);
    connect(zamanlayici_, &QTimer::timeout, this, &TRaporTasarimPenceresi::OnizlemeyiYenile);

    FormuDoldur();
    OnizlemeyiYenile();
}

void TRaporTasarimPenceresi::KurKolonlar(QWidget *sayfa) {
    auto *l = new QHBoxLayout(sayfa);
    auto *solKutu = new QGroupBox(QStringLiteral("Veri alanları"), sayfa);
    auto *sk = new QVBoxLayout(solKutu);
    veriKumesi_ = new QComboBox(solKutu);
    veriKumesi_->setObjectName(QStringLiteral("veriKumesi"));
    veriKumesi_->addItems({QStringLiteral("Table1"), QStringLiteral("TableX")});
    veriKumesi_->setToolTip(QStringLiteral("Raporun satırlarını veren veri kümesi"));
    sk->addWidget(veriKumesi_);
    connect(veriKumesi_, &QComboBox::currentIndexChanged, this, [this] {
        if (dolduruluyor_) return;
        sablon_.veriKumesi = veriKumesi_->currentText();
        AlanlariDoldur();
        FormDegisti();
    });
    alanlar_ = new QListWidget(solKutu);
    alanlar_->setToolTip(QStringLiteral("Çift tıklanan alan rapora kolon olarak eklenir"));
    sk->addWidget(alanlar_);
    auto *ekle =
        Dugme(QStringLiteral("Kolon Ekle"), "list-add", QStringLiteral("Seçili alanı rapora kolon ekler"), solKutu);
    sk->addWidget(ekle);
    connect(ekle, &QPushButton::clicked, this, [this] {
        if (alanlar_->currentItem()) AlanEkle(alanlar_->currentItem()->text());
    });
    connect(alanlar_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) { AlanEkle(i->text()); });
    l->addWidget(solKutu, 1);

    auto *sagKutu = new QGroupBox(QStringLiteral("Raporun kolonları"), sayfa);
    auto *sg = new QVBoxLayout(sagKutu);
    kolonlar_ = new QTableWidget(0, KSayi, sagKutu);
    kolonlar_->setHorizontalHeaderLabels({QStringLiteral("Başlık"), QStringLiteral("Alan"),
                                          QStringLiteral("Genişlik (mm)"), QStringLiteral("Hiza"),
                                          QStringLiteral("Biçim"), QStringLiteral("Toplam")});
    kolonlar_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    kolonlar_->horizontalHeader()->setSectionResizeMode(KBaslik, QHeaderView::Stretch);
    kolonlar_->horizontalHeader()->setSectionResizeMode(KAlan, QHeaderView::Stretch);
    kolonlar_->setSelectionBehavior(QAbstractItemView::SelectRows);
    kolonlar_->setSelectionMode(QAbstractItemView::SingleSelection);
    kolonlar_->verticalHeader()->setDefaultSectionSize(26);
    kolonlar_->setToolTip(QStringLiteral("Başlık, alan, genişlik ve biçim hücrelerine çift tıklayıp yazın"));
    connect(kolonlar_, &QTableWidget::itemChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    sg->addWidget(kolonlar_, 1);
    auto *dugmeler = new QHBoxLayout;
    auto *kaldir = Dugme(QStringLiteral("Kaldır"), "list-remove", QStringLiteral("Seçili kolonu kaldırır"), sagKutu);
    auto *yukari = Dugme(QStringLiteral("Yukarı"), "go-up", QStringLiteral("Seçili kolonu sola alır"), sagKutu);
    auto *asagi = Dugme(QStringLiteral("Aşağı"), "go-down", QStringLiteral("Seçili kolonu sağa alır"), sagKutu);
    dugmeler->addWidget(kaldir);
    dugmeler->addStretch();
    dugmeler->addWidget(yukari);
    dugmeler->addWidget(asagi);
    sg->addLayout(dugmeler);
    connect(kaldir, &QPushButton::clicked, this, [this] {
        const int r = kolonlar_->currentRow();
        if (r < 0) return;
        kolonlar_->removeRow(r);
        FormDegisti();
    });
    connect(yukari, &QPushButton::clicked, this, [this] { KolonTasi(-1); });
    connect(asagi, &QPushButton::clicked, this, [this] { KolonTasi(1); });

    auto *grup = new QFormLayout;
    grupAlani_ = new QComboBox(sagKutu);
    grupAlani_->setToolTip(QStringLiteral("Satırlar bu alan değiştikçe gruplanır ve grup toplamı alınır"));
    grupEtiketi_ = new QLineEdit(sagKutu);
    grupEtiketi_->setPlaceholderText(QStringLiteral("Boş: \"<grup> Toplamı\""));
    grup->addRow(QStringLiteral("Grup alanı:"), grupAlani_);
    grup->addRow(QStringLiteral("Grup toplamı etiketi:"), grupEtiketi_);
    sg->addLayout(grup);
    connect(grupAlani_, &QComboBox::currentIndexChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    connect(grupEtiketi_, &QLineEdit::textEdited, this, &TRaporTasarimPenceresi::FormDegisti);
    l->addWidget(sagKutu, 3);
}

void TRaporTasarimPenceresi::KurSayfa(QWidget *sayfa) {
    auto *l = new QVBoxLayout(sayfa);
    auto *yon = new QGroupBox(QStringLiteral("Kağıt (A4) yönü"), sayfa);
    auto *yl = new QHBoxLayout(yon);
    dikey_ = new QRadioButton(QStringLiteral("Dikey"), yon);
    yatay_ = new QRadioButton(QStringLiteral("Yatay"), yon);
    yl->addWidget(dikey_);
    yl->addWidget(yatay_);
    yl->addStretch();
    connect(yatay_, &QRadioButton::toggled, this, &TRaporTasarimPenceresi::FormDegisti);
    l->addWidget(yon);
    auto *kenar = new QGroupBox(QStringLiteral("Kenar boşlukları"), sayfa);
    auto *f = new QFormLayout(kenar);
    const auto kutu = [&](const QString &ad) {
        auto *k = new QDoubleSpinBox(kenar);
        k->setRange(0, 60);
        k->setDecimals(1);
        k->setSuffix(QStringLiteral(" mm"));
        f->addRow(ad, k);
        connect(k, &QDoubleSpinBox::valueChanged, this, &TRaporTasarimPenceresi::FormDegisti);
        return k;
    };
    sol_ = kutu(QStringLiteral("Sol:"));
    sag_ = kutu(QStringLiteral("Sağ:"));
    ust_ = kutu(QStringLiteral("Üst:"));
    alt_ = kutu(QStringLiteral("Alt:"));
    l->addWidget(kenar);
    auto *yazi = new QGroupBox(QStringLiteral("Yazı"), sayfa);
    auto *yf = new QFormLayout(yazi);
    yazi_ = new QFontComboBox(yazi);
    punto_ = new QDoubleSpinBox(yazi);
    punto_->setRange(4, 24);
    punto_->setDecimals(1);
    punto_->setSuffix(QStringLiteral(" punto"));
    yf->addRow(QStringLiteral("Yazı tipi:"), yazi_);
    yf->addRow(QStringLiteral("Büyüklük:"), punto_);
    connect(yazi_, &QFontComboBox::currentFontChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    connect(punto_, &QDoubleSpinBox::valueChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    l->addWidget(yazi);
    l->addStretch();
}

void TRaporTasarimPenceresi::KurMetinler(QWidget *sayfa) {
    auto *l = new QHBoxLayout(sayfa);
    auto *sol = new QVBoxLayout;
    bantSecici_ = new QComboBox(sayfa);
    for (const char *b : kBantlar) bantSecici_->addItem(QString::fromUtf8(b));
    bantSecici_->setToolTip(QStringLiteral("Düzenlenecek metin"));
    sol->addWidget(bantSecici_);
    bantMetni_ = new QPlainTextEdit(sayfa);
    bantMetni_->setToolTip(
        QStringLiteral("Metin; {{Ad}} yerine raporda değişkenin ya da alanın değeri yazılır. "
                       "<b>kalın</b>, <br> yeni satır."));
    sol->addWidget(bantMetni_, 1);
    l->addLayout(sol, 3);
    connect(bantSecici_, &QComboBox::currentIndexChanged, this, &TRaporTasarimPenceresi::BantSec);
    connect(bantMetni_, &QPlainTextEdit::textChanged, this, [this] {
        if (dolduruluyor_) return;
        BantMetniniAl();
        degisti_ = true;
        zamanlayici_->start();
    });

    auto *kutu = new QGroupBox(QStringLiteral("Değişkenler ve alanlar"), sayfa);
    auto *kl = new QVBoxLayout(kutu);
    degiskenler_ = new QListWidget(kutu);
    degiskenler_->setToolTip(QStringLiteral("Çift tıklanan ad metne {{Ad}} olarak eklenir"));
    kl->addWidget(degiskenler_, 1);
    auto *ekle =
        Dugme(QStringLiteral("Metne Ekle"), "insert-text", QStringLiteral("Seçili adı imlecin yerine ekler"), kutu);
    kl->addWidget(ekle);
    const auto ekleAd = [this] {
        if (!degiskenler_->currentItem()) return;
        bantMetni_->insertPlainText(QStringLiteral("{{%1}}").arg(degiskenler_->currentItem()->text()));
        bantMetni_->setFocus();
    };
    connect(ekle, &QPushButton::clicked, this, ekleAd);
    connect(degiskenler_, &QListWidget::itemDoubleClicked, this, ekleAd);
    l->addWidget(kutu, 1);
}

void TRaporTasarimPenceresi::KurKaynak(QWidget *sayfa) {
    auto *l = new QVBoxLayout(sayfa);
    auto *aciklama = new QLabel(
        QStringLiteral("Şablonun ham metni (uzmanlar için). Değişiklikler \"Uygula\" ile denetlenip forma aktarılır."),
        sayfa);
    aciklama->setWordWrap(true);
    l->addWidget(aciklama);
    kaynak_ = new QPlainTextEdit(sayfa);
    kaynak_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    kaynak_->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(kaynak_, &QPlainTextEdit::textChanged, this, [this] { kaynakDegisti_ = true; });
    l->addWidget(kaynak_, 1);
    auto *alt = new QHBoxLayout;
    kaynakHatasi_ = new QLabel(sayfa);
    kaynakHatasi_->setStyleSheet(QStringLiteral("color: #b00000;"));
    kaynakHatasi_->setWordWrap(true);
    alt->addWidget(kaynakHatasi_, 1);
    auto *uygula = Dugme(QStringLiteral("Uygula"), "dialog-ok-apply",
                         QStringLiteral("Ham metni denetler ve şablona uygular"), sayfa);
    connect(uygula, &QPushButton::clicked, this, &TRaporTasarimPenceresi::KaynakUygula);
    alt->addWidget(uygula);
    l->addLayout(alt);
}

void TRaporTasarimPenceresi::KolonSatiri(int r, const TRaporKolonu &k) {
    const auto metin = [&](int c, const QString &m) { kolonlar_->setItem(r, c, new QTableWidgetItem(m)); };
    metin(KBaslik, k.baslik);
    metin(KAlan, k.alan);
    metin(KGenislik, QLocale(QLocale::Turkish).toString(k.genislik, 'g', 4));
    auto *hiza = new QComboBox;
    hiza->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")});
    hiza->setCurrentIndex(static_cast<int>(k.hiza));
    connect(hiza, &QComboBox::currentIndexChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    kolonlar_->setCellWidget(r, KHiza, hiza);
    auto *bicim = new QComboBox;
    bicim->setEditable(true);
    for (const char *b : kBicimler) bicim->addItem(QLatin1String(b));
    bicim->setEditText(k.bicimMetni.isEmpty() ? QStringLiteral("metin") : k.bicimMetni);
    bicim->setToolTip(QStringLiteral("metin, sayi:<ondalık>[:bos], tarih, ay, yazi"));
    connect(bicim, &QComboBox::currentTextChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    kolonlar_->setCellWidget(r, KBicim, bicim);
    auto *toplam = new QTableWidgetItem;
    toplam->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    toplam->setCheckState(k.toplam ? Qt::Checked : Qt::Unchecked);
    kolonlar_->setItem(r, KToplam, toplam);
}

// The lists that name the data set's fields follow the chosen data set.
void TRaporTasarimPenceresi::AlanlariDoldur() {
    const QStringList alanlar = veri_.Tablo(sablon_.veriKumesi).Kolonlar();
    alanlar_->clear();
    alanlar_->addItems(alanlar);
    {
        const QSignalBlocker b(grupAlani_);
        grupAlani_->clear();
        grupAlani_->addItem(QStringLiteral("(Grup yok)"), QString());
        for (const QString &a : alanlar) grupAlani_->addItem(a, a);
        if (grupAlani_->findData(sablon_.grupAlani) < 0) grupAlani_->addItem(sablon_.grupAlani, sablon_.grupAlani);
        grupAlani_->setCurrentIndex(grupAlani_->findData(sablon_.grupAlani));
    }
    degiskenler_->clear();
    QStringList adlar = veri_.degiskenler.keys();
    adlar << QStringLiteral("SayfaNo") << QStringLiteral("SayfaSayisi");
    for (const QString &a : adlar) {
        auto *i = new QListWidgetItem(QIcon::fromTheme(QStringLiteral("code-variable")), a, degiskenler_);
        i->setToolTip(QStringLiteral("Değişken: %1").arg(veri_.degiskenler.value(a).toString()));
    }
    for (const QString &a : alanlar) {
        auto *i = new QListWidgetItem(QIcon::fromTheme(QStringLiteral("table")), a, degiskenler_);
        i->setToolTip(QStringLiteral("Veri alanı"));
    }
}

void TRaporTasarimPenceresi::FormuDoldur() {
    dolduruluyor_ = true;
    veriKumesi_->setCurrentIndex(sablon_.veriKumesi == u"TableX" ? 1 : 0);
    AlanlariDoldur();
    {
        const QSignalBlocker b(kolonlar_);
        kolonlar_->setRowCount(static_cast<int>(sablon_.kolonlar.size()));
        for (int r = 0; r < sablon_.kolonlar.size(); ++r) KolonSatiri(r, sablon_.kolonlar[r]);
    }
    grupEtiketi_->setText(sablon_.grupAltligiEtiketi);
    (sablon_.yatay ? yatay_ : dikey_)->setChecked(true);
    sol_->setValue(sablon_.solKenar);
    sag_->setValue(sablon_.sagKenar);
    ust_->setValue(sablon_.ustKenar);
    alt_->setValue(sablon_.altKenar);
    yazi_->setCurrentFont(QFont(sablon_.yaziTipi));
    punto_->setValue(sablon_.punto);
    bant_ = -1;
    BantSec(bantSecici_->currentIndex());
    dolduruluyor_ = false;
}

void TRaporTasarimPenceresi::BantSec(int i) {
    const bool eski = dolduruluyor_;
    dolduruluyor_ = true;
    bant_ = i;
    QString m;
    switch (i) {
    case 0: m = sablon_.raporBasligi.html; break;
    case 1: m = sablon_.sayfaBasligi.html; break;
    case 2: m = sablon_.grupBasligi.html; break;
    case 3: m = sablon_.sayfaAltligi.html; break;
    case 4: m = sablon_.ozet.html; break;
    case 5: m = QStringList(sablon_.imzalar.begin(), sablon_.imzalar.end()).join(u'\n'); break;
    default: break;
    }
    bantMetni_->setPlainText(m);
    dolduruluyor_ = eski;
}

void TRaporTasarimPenceresi::BantMetniniAl() {
    const QString m = bantMetni_->toPlainText();
    switch (bant_) {
    case 0: sablon_.raporBasligi.html = m; break;
    case 1: sablon_.sayfaBasligi.html = m; break;
    case 2: sablon_.grupBasligi.html = m; break;
    case 3: sablon_.sayfaAltligi.html = m; break;
    case 4: sablon_.ozet.html = m; break;
    case 5: {
        sablon_.imzalar.clear();
        for (const QString &s : m.split(u'\n'))
            if (!s.trimmed().isEmpty()) sablon_.imzalar << s;
        break;
    }
    default: break;
    }
}

bool TRaporTasarimPenceresi::FormdanOku(QString &hata) {
    TRaporSablonu s = sablon_;
    s.kolonlar.clear();
    const QLocale tr(QLocale::Turkish);
    for (int r = 0; r < kolonlar_->rowCount(); ++r) {
        TRaporKolonu k;
        const auto metin = [&](int c) { return kolonlar_->item(r, c) ? kolonlar_->item(r, c)->text() : QString(); };
        k.baslik = metin(KBaslik);
        k.alan = metin(KAlan).trimmed();
        bool ok = false;
        QString g = metin(KGenislik).trimmed();
        k.genislik = tr.toDouble(g, &ok);
        if (!ok) k.genislik = g.replace(u',', u'.').toDouble(&ok);
        if (!ok || k.genislik <= 0) {
            hata = QStringLiteral("%1. kolonun genişliği bir sayı olmalı (mm)").arg(r + 1);
            return false;
        }
        k.hiza = static_cast<THiza>(static_cast<QComboBox *>(kolonlar_->cellWidget(r, KHiza))->currentIndex());
        k.bicimMetni = static_cast<QComboBox *>(kolonlar_->cellWidget(r, KBicim))->currentText().trimmed();
        if (k.bicimMetni == u"metin") k.bicimMetni.clear();
        QString bh;
        if (!BicimCoz(k.bicimMetni, k.bicim, bh)) {
            hata = QStringLiteral("%1. kolonun biçimi hatalı: %2").arg(r + 1).arg(bh);
            return false;
        }
        k.toplam = kolonlar_->item(r, KToplam) && kolonlar_->item(r, KToplam)->checkState() == Qt::Checked;
        if (k.toplam && !k.bicim.sayisal()) {
            hata = QStringLiteral("%1. kolon toplanamaz: yalnız \"sayi\" biçimli kolon toplanır").arg(r + 1);
            return false;
        }
        s.kolonlar << k;
    }
    s.veriKumesi = veriKumesi_->currentText();
    s.grupAlani = grupAlani_->currentData().toString();
    s.grupAltligiEtiketi = grupEtiketi_->text();
    s.yatay = yatay_->isChecked();
    s.solKenar = sol_->value();
    s.sagKenar = sag_->value();
    s.ustKenar = ust_->value();
    s.altKenar = alt_->value();
    s.yaziTipi = yazi_->currentFont().family();
    s.punto = punto_->value();
    sablon_ = s;
    return true;
}

void TRaporTasarimPenceresi::FormDegisti() {
    if (dolduruluyor_) return;
    degisti_ = true;
    QString hata;
    if (!FormdanOku(hata)) {
        durum_->setText(hata);
        durum_->setStyleSheet(QStringLiteral("color: #b00000;"));
        return;
    }
    durum_->setStyleSheet({});
    kaynakDegisti_ = false;
    zamanlayici_->start();
}

void TRaporTasarimPenceresi::AlanEkle(const QString &alan) {
    TRaporKolonu k;
    k.baslik = alan;
    k.alan = alan;
    // Numbers of the data set start as right-aligned amounts.
    const TRaporTablosu &t = veri_.Tablo(sablon_.veriKumesi);
    const int c = t.KolonNo(alan);
    if (c >= 0 && t.SatirSayisi() > 0) {
        const int tip = t.Deger(0, c).typeId();
        if (tip == QMetaType::Double) {
            k.bicimMetni = QStringLiteral("sayi:2");
            k.hiza = THiza::Sag;
            k.genislik = 25;
        } else if (tip == QMetaType::QDate) {
            k.bicimMetni = QStringLiteral("tarih");
            k.hiza = THiza::Orta;
        }
    }
    const int r = kolonlar_->rowCount();
    {
        const QSignalBlocker b(kolonlar_);
        kolonlar_->insertRow(r);
        KolonSatiri(r, k);
    }
    kolonlar_->setCurrentCell(r, KBaslik);
    FormDegisti();
}

void TRaporTasarimPenceresi::KolonTasi(int yon) {
    const int r = kolonlar_->currentRow();
    const int h = r + yon;
    if (r < 0 || h < 0 || h >= kolonlar_->rowCount()) return;
    QString hata;
    if (!FormdanOku(hata)) return;
    sablon_.kolonlar.swapItemsAt(r, h);
    const bool eski = dolduruluyor_;
    dolduruluyor_ = true;
    {
        const QSignalBlocker b(kolonlar_);
        KolonSatiri(r, sablon_.kolonlar[r]);
        KolonSatiri(h, sablon_.kolonlar[h]);
    }
    dolduruluyor_ = eski;
    kolonlar_->setCurrentCell(h, KBaslik);
    FormDegisti();
}

bool TRaporTasarimPenceresi::KaynakUygula() {
    TRaporSablonu yeni;
    QString hata;
    if (!SablonCoz(kaynak_->toPlainText().toUtf8(), QStringLiteral("Kaynak"), yeni, hata)) {
        kaynakHatasi_->setText(hata);
        return false;
    }
    // The catalogue's check reads the meta data; an expert who drops it
    // from the text must not lose it.
    if (yeni.yazar.isEmpty()) yeni.yazar = sablon_.yazar;
    if (yeni.etiket.isEmpty()) yeni.etiket = sablon_.etiket;
    sablon_ = yeni;
    kaynakHatasi_->setText(QStringLiteral("Uygulandı."));
    kaynakDegisti_ = false;
    degisti_ = true;
    FormuDoldur();
    zamanlayici_->start();
    return true;
}

bool TRaporTasarimPenceresi::eventFilter(QObject *o, QEvent *e) {
    if (o == alan_->viewport() && e->type() == QEvent::Resize) GenisligeSigdir();
    return QDialog::eventFilter(o, e);
}

void TRaporTasarimPenceresi::GenisligeSigdir() {
    const double w = onizleme_.SayfaSayisi() ? onizleme_.Sayfa(onizlemeSayfasi_).genislik : A4Kisa;
    gorunum_->OlcekAyarla(TOnizlemeModeli::GenisligeSigan(
        w, alan_->viewport()->width() - 2 * TRaporSayfaGorunumu::kKenar, gorunum_->logicalDpiX()));
}

void TRaporTasarimPenceresi::SayfaGoster(int sayfa) {
    const int n = onizleme_.SayfaSayisi();
    onizlemeSayfasi_ = n ? std::clamp(sayfa, 0, n - 1) : 0;
    gorunum_->SayfaAyarla(n ? &onizleme_.Sayfa(onizlemeSayfasi_) : nullptr);
    sayfaEtiketi_->setText(QStringLiteral("Sayfa %1 / %2").arg(n ? onizlemeSayfasi_ + 1 : 0).arg(n));
    GenisligeSigdir();
}

void TRaporTasarimPenceresi::OnizlemeyiYenile() {
    zamanlayici_->stop();
    QImage yuzey = OlcumYuzeyi();
    TQtMetinOlcer olcer(&yuzey);
    TOnizlemeModeli yeni;
    QString hata;
    if (!yeni.Diz(sablon_, onizlemeVerisi_, olcer, hata)) {
        durum_->setText(hata);
        durum_->setStyleSheet(QStringLiteral("color: #b00000;"));
        return;
    }
    onizleme_ = std::move(yeni);
    const bool kisa = veri_.Tablo(sablon_.veriKumesi).SatirSayisi() > kOnizlemeSatiri;
    durum_->setStyleSheet({});
    durum_->setText(kisa ? QStringLiteral("Önizleme verinin ilk %1 satırını gösterir.").arg(kOnizlemeSatiri)
                         : QString());
    SayfaGoster(onizlemeSayfasi_);
}

bool TRaporTasarimPenceresi::Kaydet() {
    QString hata;
    if (sekmeler_->currentWidget() == kaynak_->parentWidget() && kaynakDegisti_ && !KaynakUygula()) {
        durum_->setText(kaynakHatasi_->text());
        return false;
    }
    if (!FormdanOku(hata)) {
        durum_->setText(hata);
        return false;
    }
    // What is saved must read back: the same rules as opening the file.
    TRaporSablonu deneme;
    if (!SablonCoz(SablonMetni(sablon_), QFileInfo(yol_).fileName(), deneme, hata) || !SablonYaz(yol_, sablon_, hata)) {
        durum_->setText(hata);
        durum_->setStyleSheet(QStringLiteral("color: #b00000;"));
        return false;
    }
    degisti_ = false;
    kaydedildi_ = true;
    durum_->setStyleSheet({});
    durum_->setText(QStringLiteral("Şablon kaydedildi: %1").arg(yol_));
    return true;
}

void TRaporTasarimPenceresi::reject() {
    if (degisti_ || kaynakDegisti_) {
        const QMessageBox::StandardButton c =
            kayitSorusu ? kayitSorusu()
                        : QMessageBox::question(this, QStringLiteral("Rapor Tasarımı"),
                                                QStringLiteral("Şablonda kaydedilmemiş değişiklikler var. "
                                                               "Kaydedilsin mi?"),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (c == QMessageBox::Cancel) return;
        if (c == QMessageBox::Yes && !Kaydet()) return;
    }
    QDialog::reject();
}

bool RaporTasarla(QWidget *parent, const QString &yol, TRaporSablonu &sablon, const TRaporVerisi &veri) {
    TRaporTasarimPenceresi w(parent, yol, sablon, veri);
    w.exec();
    if (w.Kaydedildi()) sablon = w.Sablon();
    return w.Kaydedildi();
}
