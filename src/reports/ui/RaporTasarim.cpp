/*
 * A report template editor: four tabbed forms (columns, page layout, band texts, raw source) edit
 * the window's template m_sablon beside a live preview of it. Most form edits go through
 * FormDegisti, which rebuilds m_sablon from the widgets with FormdanOku and restarts a 400 ms
 * single-shot timer. When the timer fires, OnizlemeyiYenile lays the template out over the first
 * rows of the data and shows the chosen page. m_dolduruluyor marks the times the code itself fills
 * the widgets, so those signals are not taken for edits. The raw-source tab and the forms share
 * m_sablon: leaving that tab or saving applies its text, and applying it refills the forms.
 * RaporTasarla runs the window modally and copies the template back only after a successful save.
 */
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

// The order of these names is the band index used by the switch cases 0 to 5 in BantSec and
// BantMetniniAl, so an entry cannot move without changing both switches.
const char *const kBantlar[] = {"Rapor başlığı", "Sayfa başlığı", "Grup başlığı",
                                "Sayfa altlığı", "Özet",          "İmzalar (her satır bir imza)"};
// Format texts offered in each column's editable combo; "metin" stands for an empty bicimMetni,
// because KolonSatiri shows empty as "metin" and FormdanOku clears "metin" back to empty.
const char *const kBicimler[] = {"metin", "sayi:2", "sayi:2:bos", "sayi:0", "tarih", "ay", "yazi"};

// Copies the column names and at most kOnizlemeSatiri rows in order; a 1000-row table gives 300
// rows and a 40-row table gives all 40.
TRaporTablosu Ilkleri(const TRaporTablosu &t) {
    TRaporTablosu k(t.Kolonlar());
    for (qsizetype i = 0; i < std::min(t.SatirSayisi(), kOnizlemeSatiri); ++i) k.SatirEkle(t.Satir(i));
    return k;
}

// A one-pixel image set to 600 dots per inch (600 / 0.0254 is about 23622 dots per metre), so text
// is measured for layout at this fixed resolution and not at the screen's.
QImage OlcumYuzeyi() {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(qRound(600 / 0.0254));
    i.setDotsPerMeterY(qRound(600 / 0.0254));
    return i;
}

// Looks the icon up by theme name and falls back to the style's standard pixmap when the theme has
// none.
QIcon Simge(const char *ad, QStyle::StandardPixmap yedek) {
    return QIcon::fromTheme(QLatin1String(ad), QApplication::style()->standardIcon(yedek));
}

// Unlike Simge this has no fallback, so the button shows only its text when the theme lacks the
// icon.
QPushButton *Dugme(const QString &metin, const char *simge, const QString &ipucu, QWidget *ust) {
    auto *b = new QPushButton(QIcon::fromTheme(QLatin1String(simge)), metin, ust);
    b->setToolTip(ipucu);
    return b;
}
}  // namespace

// The constructor builds the toolbar, the tabs and the preview, then fills the forms from the
// template and lays out the first preview at once rather than waiting for the timer.
TRaporTasarimPenceresi::TRaporTasarimPenceresi(QWidget *parent, const QString &yol, const TRaporSablonu &sablon,
                                               const TRaporVerisi &veri)
    : QDialog(parent), m_yol(yol), m_sablon(sablon), m_veri(veri) {
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(QFileInfo(yol).fileName()));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("RaporTasarim"));
    // Both tables are cut, not just the chosen one, because the data-set combo can switch to the
    // other table at any time; the variables are copied whole.
    m_onizlemeVerisi.table1 = Ilkleri(veri.table1);
    m_onizlemeVerisi.tableX = Ilkleri(veri.tableX);
    m_onizlemeVerisi.degiskenler = veri.degiskenler;

    auto *arac = new QToolBar(this);
    arac->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *kaydet = arac->addAction(Simge("document-save", QStyle::SP_DialogSaveButton), QStringLiteral("Kaydet"));
    kaydet->setShortcut(QKeySequence::Save);
    kaydet->setToolTip(QStringLiteral("Şablonu dosyasına kaydeder (Ctrl+S)"));
    // A failed save shows the status line text in a warning; every failing path of Kaydet writes
    // its message there first.
    connect(kaydet, &QAction::triggered, this, [this] {
        if (!Kaydet()) QMessageBox::warning(this, QStringLiteral("Rapor Tasarımı"), m_durum->text());
    });
    QAction *kapat = arac->addAction(Simge("window-close", QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"));
    kapat->setToolTip(QStringLiteral("Tasarımı kapatır; kaydedilmemiş değişiklik varsa sorar"));
    // Close goes through reject, so unsaved changes are asked about there.
    connect(kapat, &QAction::triggered, this, &TRaporTasarimPenceresi::reject);

    m_sekmeler = new QTabWidget(this);
    // Each builder fills a fresh page widget; the raw-source tab is later found through m_kaynak's
    // parent widget rather than by a fixed index.
    const std::pair<const char *, void (TRaporTasarimPenceresi::*)(QWidget *)> sekmeler[] = {
        {"Kolonlar", &TRaporTasarimPenceresi::KurKolonlar},
        {"Sayfa Düzeni", &TRaporTasarimPenceresi::KurSayfa},
        {"Metinler", &TRaporTasarimPenceresi::KurMetinler},
        {"Kaynak", &TRaporTasarimPenceresi::KurKaynak}};
    for (const auto &[ad, kur] : sekmeler) {
        auto *w = new QWidget;
        (this->*kur)(w);
        m_sekmeler->addTab(w, QString::fromUtf8(ad));
    }
    // m_oncekiSekme holds the tab being left, since currentChanged reports only the new index.
    connect(m_sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        const int kaynak = m_sekmeler->indexOf(m_kaynak->parentWidget());
        // Leaving the raw text applies it; text that does not parse keeps
        // the clerk on it with the message rather than being dropped.
        if (m_oncekiSekme == kaynak && i != kaynak && m_kaynakDegisti && !KaynakUygula()) {
            // Blocking the signals keeps the switch back from re-entering this handler, and
            // m_oncekiSekme still names the source tab.
            const QSignalBlocker b(m_sekmeler);
            m_sekmeler->setCurrentIndex(kaynak);
            return;
        }
        m_oncekiSekme = i;
        // Entering the source tab regenerates its text from m_sablon unless unapplied edits are
        // waiting; the blocker keeps setPlainText from setting m_kaynakDegisti.
        if (i == kaynak && !m_kaynakDegisti) {
            const QSignalBlocker b(m_kaynak);
            m_kaynak->setPlainText(QString::fromUtf8(SablonMetni(m_sablon)));
            m_kaynakHatasi->clear();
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
    m_sayfaEtiketi = new QLabel(sag);
    gezinti->addWidget(baslik);
    gezinti->addStretch();
    gezinti->addWidget(onceki);
    gezinti->addWidget(m_sayfaEtiketi);
    gezinti->addWidget(sonraki);
    // These may pass -1 or one past the last page; SayfaGoster clamps the index.
    connect(onceki, &QPushButton::clicked, this, [this] { SayfaGoster(m_onizlemeSayfasi - 1); });
    connect(sonraki, &QPushButton::clicked, this, [this] { SayfaGoster(m_onizlemeSayfasi + 1); });
    sl->addLayout(gezinti);
    m_alan = new QScrollArea(sag);
    m_alan->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_alan->setStyleSheet(QStringLiteral("QScrollArea { background: #80868c; border: none; }"));
    // The scroll area takes ownership of the page view through setWidget.
    m_gorunum = new TRaporSayfaGorunumu;
    m_alan->setWidget(m_gorunum);
    // A resize of the viewport reaches eventFilter, which fits the page to the new width.
    m_alan->viewport()->installEventFilter(this);
    sl->addWidget(m_alan, 1);

    auto *bolucu = new QSplitter(this);
    bolucu->addWidget(m_sekmeler);
    bolucu->addWidget(sag);
    // The forms take three parts of the width and the preview two.
    bolucu->setStretchFactor(0, 3);
    bolucu->setStretchFactor(1, 2);

    m_durum = new QLabel(this);
    m_durum->setContentsMargins(6, 2, 6, 2);
    m_durum->setWordWrap(true);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 0, 4, 4);
    l->addWidget(arac);
    l->addWidget(bolucu, 1);
    l->addWidget(m_durum);
    resize(1280, 820);

    // Each start restarts the 400 ms countdown, so a burst of typing causes one layout after it
    // stops.
    m_zamanlayici = new QTimer(this);
    m_zamanlayici->setSingleShot(true);
    m_zamanlayici->setInterval(400);
    connect(m_zamanlayici, &QTimer::timeout, this, &TRaporTasarimPenceresi::OnizlemeyiYenile);

    // The fill runs with m_dolduruluyor set, so it does not mark the template as changed.
    FormuDoldur();
    OnizlemeyiYenile();
}

void TRaporTasarimPenceresi::KurKolonlar(QWidget *sayfa) {
    auto *l = new QHBoxLayout(sayfa);
    auto *solKutu = new QGroupBox(QStringLiteral("Veri alanları"), sayfa);
    auto *sk = new QVBoxLayout(solKutu);
    m_veriKumesi = new QComboBox(solKutu);
    m_veriKumesi->setObjectName(QStringLiteral("veriKumesi"));
    m_veriKumesi->addItems({QStringLiteral("Table1"), QStringLiteral("TableX")});
    m_veriKumesi->setToolTip(QStringLiteral("Raporun satırlarını veren veri kümesi"));
    sk->addWidget(m_veriKumesi);
    // The data set is written to m_sablon here, before FormDegisti, because AlanlariDoldur reads
    // m_sablon.veriKumesi to list the new set's fields.
    connect(m_veriKumesi, &QComboBox::currentIndexChanged, this, [this] {
        if (m_dolduruluyor) return;
        m_sablon.veriKumesi = m_veriKumesi->currentText();
        AlanlariDoldur();
        FormDegisti();
    });
    m_alanlar = new QListWidget(solKutu);
    m_alanlar->setToolTip(QStringLiteral("Çift tıklanan alan rapora kolon olarak eklenir"));
    sk->addWidget(m_alanlar);
    auto *ekle =
        Dugme(QStringLiteral("Kolon Ekle"), "list-add", QStringLiteral("Seçili alanı rapora kolon ekler"), solKutu);
    sk->addWidget(ekle);
    // Nothing is added when no field is current.
    connect(ekle, &QPushButton::clicked, this, [this] {
        if (m_alanlar->currentItem()) AlanEkle(m_alanlar->currentItem()->text());
    });
    connect(m_alanlar, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) { AlanEkle(i->text()); });
    l->addWidget(solKutu, 1);

    auto *sagKutu = new QGroupBox(QStringLiteral("Raporun kolonları"), sayfa);
    auto *sg = new QVBoxLayout(sagKutu);
    // The KBaslik, KAlan and KGenislik cells hold text items, KHiza and KBicim hold combo widgets,
    // and KToplam holds a checkable item.
    m_kolonlar = new QTableWidget(0, KSayi, sagKutu);
    m_kolonlar->setHorizontalHeaderLabels({QStringLiteral("Başlık"), QStringLiteral("Alan"),
                                           QStringLiteral("Genişlik (mm)"), QStringLiteral("Hiza"),
                                           QStringLiteral("Biçim"), QStringLiteral("Toplam")});
    m_kolonlar->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_kolonlar->horizontalHeader()->setSectionResizeMode(KBaslik, QHeaderView::Stretch);
    m_kolonlar->horizontalHeader()->setSectionResizeMode(KAlan, QHeaderView::Stretch);
    m_kolonlar->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_kolonlar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_kolonlar->verticalHeader()->setDefaultSectionSize(26);
    m_kolonlar->setToolTip(QStringLiteral("Başlık, alan, genişlik ve biçim hücrelerine çift tıklayıp yazın"));
    // itemChanged covers typed cell text and the total's tick box; the combo widgets signal
    // separately, connected in KolonSatiri.
    connect(m_kolonlar, &QTableWidget::itemChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    sg->addWidget(m_kolonlar, 1);
    auto *dugmeler = new QHBoxLayout;
    auto *kaldir = Dugme(QStringLiteral("Kaldır"), "list-remove", QStringLiteral("Seçili kolonu kaldırır"), sagKutu);
    auto *yukari = Dugme(QStringLiteral("Yukarı"), "go-up", QStringLiteral("Seçili kolonu sola alır"), sagKutu);
    auto *asagi = Dugme(QStringLiteral("Aşağı"), "go-down", QStringLiteral("Seçili kolonu sağa alır"), sagKutu);
    dugmeler->addWidget(kaldir);
    dugmeler->addStretch();
    dugmeler->addWidget(yukari);
    dugmeler->addWidget(asagi);
    sg->addLayout(dugmeler);
    // After the row goes, FormDegisti rebuilds the column list from the rows that remain.
    connect(kaldir, &QPushButton::clicked, this, [this] {
        const int r = m_kolonlar->currentRow();
        if (r < 0) return;
        m_kolonlar->removeRow(r);
        FormDegisti();
    });
    connect(yukari, &QPushButton::clicked, this, [this] { KolonTasi(-1); });
    connect(asagi, &QPushButton::clicked, this, [this] { KolonTasi(1); });

    auto *grup = new QFormLayout;
    m_grupAlani = new QComboBox(sagKutu);
    m_grupAlani->setToolTip(QStringLiteral("Satırlar bu alan değiştikçe gruplanır ve grup toplamı alınır"));
    m_grupEtiketi = new QLineEdit(sagKutu);
    m_grupEtiketi->setPlaceholderText(QStringLiteral("Boş: \"<grup> Toplamı\""));
    grup->addRow(QStringLiteral("Grup alanı:"), m_grupAlani);
    grup->addRow(QStringLiteral("Grup toplamı etiketi:"), m_grupEtiketi);
    sg->addLayout(grup);
    // The group field is read from the entry's data, not its text, so "(Grup yok)" gives an empty
    // field name.
    connect(m_grupAlani, &QComboBox::currentIndexChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    connect(m_grupEtiketi, &QLineEdit::textEdited, this, &TRaporTasarimPenceresi::FormDegisti);
    l->addWidget(sagKutu, 3);
}

void TRaporTasarimPenceresi::KurSayfa(QWidget *sayfa) {
    auto *l = new QVBoxLayout(sayfa);
    auto *yon = new QGroupBox(QStringLiteral("Kağıt (A4) yönü"), sayfa);
    auto *yl = new QHBoxLayout(yon);
    m_dikey = new QRadioButton(QStringLiteral("Dikey"), yon);
    m_yatay = new QRadioButton(QStringLiteral("Yatay"), yon);
    yl->addWidget(m_dikey);
    yl->addWidget(m_yatay);
    yl->addStretch();
    // Only the landscape button is connected: with the two buttons exclusive in one box, any
    // change of orientation toggles it.
    connect(m_yatay, &QRadioButton::toggled, this, &TRaporTasarimPenceresi::FormDegisti);
    l->addWidget(yon);
    auto *kenar = new QGroupBox(QStringLiteral("Kenar boşlukları"), sayfa);
    auto *f = new QFormLayout(kenar);
    // Each margin box allows 0 to 60 mm with one decimal and reports changes to FormDegisti.
    const auto kutu = [&](const QString &ad) {
        auto *k = new QDoubleSpinBox(kenar);
        k->setRange(0, 60);
        k->setDecimals(1);
        k->setSuffix(QStringLiteral(" mm"));
        f->addRow(ad, k);
        connect(k, &QDoubleSpinBox::valueChanged, this, &TRaporTasarimPenceresi::FormDegisti);
        return k;
    };
    m_sol = kutu(QStringLiteral("Sol:"));
    m_sag = kutu(QStringLiteral("Sağ:"));
    m_ust = kutu(QStringLiteral("Üst:"));
    m_alt = kutu(QStringLiteral("Alt:"));
    l->addWidget(kenar);
    auto *yazi = new QGroupBox(QStringLiteral("Yazı"), sayfa);
    auto *yf = new QFormLayout(yazi);
    m_yazi = new QFontComboBox(yazi);
    m_punto = new QDoubleSpinBox(yazi);
    // Font size is limited to 4 to 24 points.
    m_punto->setRange(4, 24);
    m_punto->setDecimals(1);
    m_punto->setSuffix(QStringLiteral(" punto"));
    yf->addRow(QStringLiteral("Yazı tipi:"), m_yazi);
    yf->addRow(QStringLiteral("Büyüklük:"), m_punto);
    connect(m_yazi, &QFontComboBox::currentFontChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    connect(m_punto, &QDoubleSpinBox::valueChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    l->addWidget(yazi);
    l->addStretch();
}

void TRaporTasarimPenceresi::KurMetinler(QWidget *sayfa) {
    auto *l = new QHBoxLayout(sayfa);
    auto *sol = new QVBoxLayout;
    m_bantSecici = new QComboBox(sayfa);
    for (const char *b : kBantlar) m_bantSecici->addItem(QString::fromUtf8(b));
    m_bantSecici->setToolTip(QStringLiteral("Düzenlenecek metin"));
    sol->addWidget(m_bantSecici);
    m_bantMetni = new QPlainTextEdit(sayfa);
    m_bantMetni->setToolTip(
        QStringLiteral("Metin; {{Ad}} yerine raporda değişkenin ya da alanın değeri yazılır. "
                       "<b>kalın</b>, <br> yeni satır."));
    sol->addWidget(m_bantMetni, 1);
    l->addLayout(sol, 3);
    connect(m_bantSecici, &QComboBox::currentIndexChanged, this, &TRaporTasarimPenceresi::BantSec);
    // Band text is stored straight into m_sablon through BantMetniniAl, not through FormdanOku, so
    // it is kept even while a column cell is invalid; the status line is left as it is.
    connect(m_bantMetni, &QPlainTextEdit::textChanged, this, [this] {
        if (m_dolduruluyor) return;
        BantMetniniAl();
        m_degisti = true;
        m_zamanlayici->start();
    });

    auto *kutu = new QGroupBox(QStringLiteral("Değişkenler ve alanlar"), sayfa);
    auto *kl = new QVBoxLayout(kutu);
    m_degiskenler = new QListWidget(kutu);
    m_degiskenler->setToolTip(QStringLiteral("Çift tıklanan ad metne {{Ad}} olarak eklenir"));
    kl->addWidget(m_degiskenler, 1);
    auto *ekle =
        Dugme(QStringLiteral("Metne Ekle"), "insert-text", QStringLiteral("Seçili adı imlecin yerine ekler"), kutu);
    kl->addWidget(ekle);
    // Inserting "{{name}}" at the cursor fires textChanged, which stores the band text like typing
    // does.
    const auto ekleAd = [this] {
        if (!m_degiskenler->currentItem()) return;
        m_bantMetni->insertPlainText(QStringLiteral("{{%1}}").arg(m_degiskenler->currentItem()->text()));
        m_bantMetni->setFocus();
    };
    connect(ekle, &QPushButton::clicked, this, ekleAd);
    connect(m_degiskenler, &QListWidget::itemDoubleClicked, this, ekleAd);
    l->addWidget(kutu, 1);
}

void TRaporTasarimPenceresi::KurKaynak(QWidget *sayfa) {
    auto *l = new QVBoxLayout(sayfa);
    auto *aciklama = new QLabel(
        QStringLiteral("Şablonun ham metni (uzmanlar için). Değişiklikler \"Uygula\" ile denetlenip forma aktarılır."),
        sayfa);
    aciklama->setWordWrap(true);
    l->addWidget(aciklama);
    m_kaynak = new QPlainTextEdit(sayfa);
    m_kaynak->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_kaynak->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Any text change sets the flag, including setPlainText, so code that fills this editor must
    // block its signals.
    connect(m_kaynak, &QPlainTextEdit::textChanged, this, [this] { m_kaynakDegisti = true; });
    l->addWidget(m_kaynak, 1);
    auto *alt = new QHBoxLayout;
    m_kaynakHatasi = new QLabel(sayfa);
    m_kaynakHatasi->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_kaynakHatasi->setWordWrap(true);
    alt->addWidget(m_kaynakHatasi, 1);
    auto *uygula = Dugme(QStringLiteral("Uygula"), "dialog-ok-apply",
                         QStringLiteral("Ham metni denetler ve şablona uygular"), sayfa);
    // The returned bool is not used here; a parse error is shown in m_kaynakHatasi.
    connect(uygula, &QPushButton::clicked, this, &TRaporTasarimPenceresi::KaynakUygula);
    alt->addWidget(uygula);
    l->addLayout(alt);
}

// Rebuilds row r from k, replacing its items and both cell widgets; the caller must block table
// signals, since setItem would fire itemChanged.
void TRaporTasarimPenceresi::KolonSatiri(int r, const TRaporKolonu &k) {
    const auto metin = [&](int c, const QString &m) { m_kolonlar->setItem(r, c, new QTableWidgetItem(m)); };
    metin(KBaslik, k.baslik);
    metin(KAlan, k.alan);
    // Width is shown in Turkish form with up to four significant digits; 25.5 is shown as "25,5".
    metin(KGenislik, QLocale(QLocale::Turkish).toString(k.genislik, 'g', 4));
    auto *hiza = new QComboBox;
    hiza->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")});
    // The index is cast from THiza here and back in FormdanOku, so THiza's values must follow the
    // order Sol, Orta, Sağ.
    hiza->setCurrentIndex(static_cast<int>(k.hiza));
    connect(hiza, &QComboBox::currentIndexChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    m_kolonlar->setCellWidget(r, KHiza, hiza);
    auto *bicim = new QComboBox;
    bicim->setEditable(true);
    for (const char *b : kBicimler) bicim->addItem(QLatin1String(b));
    bicim->setEditText(k.bicimMetni.isEmpty() ? QStringLiteral("metin") : k.bicimMetni);
    bicim->setToolTip(QStringLiteral("metin, sayi:<ondalık>[:bos], tarih, ay, yazi"));
    connect(bicim, &QComboBox::currentTextChanged, this, &TRaporTasarimPenceresi::FormDegisti);
    m_kolonlar->setCellWidget(r, KBicim, bicim);
    auto *toplam = new QTableWidgetItem;
    // Without ItemIsEditable the total cell can only be ticked, not typed into.
    toplam->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    toplam->setCheckState(k.toplam ? Qt::Checked : Qt::Unchecked);
    m_kolonlar->setItem(r, KToplam, toplam);
}

// The lists that name the data set's fields follow the chosen data set.
void TRaporTasarimPenceresi::AlanlariDoldur() {
    // Fields come from the full data set, not the shortened preview copy.
    const QStringList alanlar = m_veri.Tablo(m_sablon.veriKumesi).Kolonlar();
    m_alanlar->clear();
    m_alanlar->addItems(alanlar);
    {
        // Blocked so that clearing and refilling the combo does not call FormDegisti on a
        // half-filled list.
        const QSignalBlocker b(m_grupAlani);
        m_grupAlani->clear();
        m_grupAlani->addItem(QStringLiteral("(Grup yok)"), QString());
        for (const QString &a : alanlar) m_grupAlani->addItem(a, a);
        // A group field the data set lacks is added as its own entry, so selecting by data still
        // finds it and FormdanOku keeps it.
        if (m_grupAlani->findData(m_sablon.grupAlani) < 0) m_grupAlani->addItem(m_sablon.grupAlani, m_sablon.grupAlani);
        m_grupAlani->setCurrentIndex(m_grupAlani->findData(m_sablon.grupAlani));
    }
    m_degiskenler->clear();
    QStringList adlar = m_veri.degiskenler.keys();
    // The two page names are offered beside the variables; their tooltips show an empty value
    // unless the variables also hold them.
    adlar << QStringLiteral("SayfaNo") << QStringLiteral("SayfaSayisi");
    for (const QString &a : adlar) {
        auto *i = new QListWidgetItem(QIcon::fromTheme(QStringLiteral("code-variable")), a, m_degiskenler);
        i->setToolTip(QStringLiteral("Değişken: %1").arg(m_veri.degiskenler.value(a).toString()));
    }
    for (const QString &a : alanlar) {
        auto *i = new QListWidgetItem(QIcon::fromTheme(QStringLiteral("table")), a, m_degiskenler);
        i->setToolTip(QStringLiteral("Veri alanı"));
    }
}

// Any data set other than "TableX" selects Table1 in the combo; the combo's handler is held off by
// m_dolduruluyor, so m_sablon keeps its own value.
void TRaporTasarimPenceresi::FormuDoldur() {
    m_dolduruluyor = true;
    m_veriKumesi->setCurrentIndex(m_sablon.veriKumesi == u"TableX" ? 1 : 0);
    AlanlariDoldur();
    {
        const QSignalBlocker b(m_kolonlar);
        // The rows are sized first, then each filled by KolonSatiri; the blocker keeps itemChanged
        // quiet.
        m_kolonlar->setRowCount(static_cast<int>(m_sablon.kolonlar.size()));
        for (int r = 0; r < m_sablon.kolonlar.size(); ++r) KolonSatiri(r, m_sablon.kolonlar[r]);
    }
    m_grupEtiketi->setText(m_sablon.grupAltligiEtiketi);
    (m_sablon.yatay ? m_yatay : m_dikey)->setChecked(true);
    m_sol->setValue(m_sablon.solKenar);
    m_sag->setValue(m_sablon.sagKenar);
    m_ust->setValue(m_sablon.ustKenar);
    m_alt->setValue(m_sablon.altKenar);
    m_yazi->setCurrentFont(QFont(m_sablon.yaziTipi));
    m_punto->setValue(m_sablon.punto);
    m_bant = -1;
    // Reloads the shown band's text from the template, which matters after KaynakUygula has
    // replaced it.
    BantSec(m_bantSecici->currentIndex());
    m_dolduruluyor = false;
}

// The old flag is kept and restored so that calling this from FormuDoldur does not clear
// FormuDoldur's flag early.
void TRaporTasarimPenceresi::BantSec(int i) {
    const bool eski = m_dolduruluyor;
    m_dolduruluyor = true;
    m_bant = i;
    QString m;
    switch (i) {
    case 0: m = m_sablon.raporBasligi.html; break;
    case 1: m = m_sablon.sayfaBasligi.html; break;
    case 2: m = m_sablon.grupBasligi.html; break;
    case 3: m = m_sablon.sayfaAltligi.html; break;
    case 4: m = m_sablon.ozet.html; break;
    // Signatures are shown one per line; BantMetniniAl splits them back and drops blank lines, so
    // "A\n\nB" gives two signatures.
    case 5: m = QStringList(m_sablon.imzalar.begin(), m_sablon.imzalar.end()).join(u'\n'); break;
    default: break;
    }
    m_bantMetni->setPlainText(m);
    m_dolduruluyor = eski;
}

void TRaporTasarimPenceresi::BantMetniniAl() {
    const QString m = m_bantMetni->toPlainText();
    // Any index outside 0 to 5, such as the -1 set in FormuDoldur, writes nothing.
    switch (m_bant) {
    case 0: m_sablon.raporBasligi.html = m; break;
    case 1: m_sablon.sayfaBasligi.html = m; break;
    case 2: m_sablon.grupBasligi.html = m; break;
    case 3: m_sablon.sayfaAltligi.html = m; break;
    case 4: m_sablon.ozet.html = m; break;
    case 5: {
        m_sablon.imzalar.clear();
        for (const QString &s : m.split(u'\n'))
            if (!s.trimmed().isEmpty()) m_sablon.imzalar << s;
        break;
    }
    default: break;
    }
}

bool TRaporTasarimPenceresi::FormdanOku(QString &hata) {
    // Work is done on a copy and assigned to m_sablon only at the end, so any failure leaves
    // m_sablon unchanged and hata names the column by its 1-based row.
    TRaporSablonu s = m_sablon;
    s.kolonlar.clear();
    const QLocale tr(QLocale::Turkish);
    for (int r = 0; r < m_kolonlar->rowCount(); ++r) {
        TRaporKolonu k;
        const auto metin = [&](int c) { return m_kolonlar->item(r, c) ? m_kolonlar->item(r, c)->text() : QString(); };
        k.baslik = metin(KBaslik);
        k.alan = metin(KAlan).trimmed();
        bool ok = false;
        QString g = metin(KGenislik).trimmed();
        // The Turkish parse takes "25,5"; when it fails, commas are turned into dots and parsed
        // again, so both "25,5" and "25.5" give 25.5; zero or negative widths are refused.
        k.genislik = tr.toDouble(g, &ok);
        if (!ok) k.genislik = g.replace(u',', u'.').toDouble(&ok);
        if (!ok || k.genislik <= 0) {
            hata = QStringLiteral("%1. kolonun genişliği bir sayı olmalı (mm)").arg(r + 1);
            return false;
        }
        // The casts rely on KolonSatiri having set both combo widgets in every row.
        k.hiza = static_cast<THiza>(static_cast<QComboBox *>(m_kolonlar->cellWidget(r, KHiza))->currentIndex());
        k.bicimMetni = static_cast<QComboBox *>(m_kolonlar->cellWidget(r, KBicim))->currentText().trimmed();
        if (k.bicimMetni == u"metin") k.bicimMetni.clear();
        QString bh;
        if (!BicimCoz(k.bicimMetni, k.bicim, bh)) {
            hata = QStringLiteral("%1. kolonun biçimi hatalı: %2").arg(r + 1).arg(bh);
            return false;
        }
        k.toplam = m_kolonlar->item(r, KToplam) && m_kolonlar->item(r, KToplam)->checkState() == Qt::Checked;
        // A ticked total needs a format whose sayisal() holds; a "tarih" column with Toplam ticked
        // stops the read.
        if (k.toplam && !k.bicim.sayisal()) {
            hata = QStringLiteral("%1. kolon toplanamaz: yalnız \"sayi\" biçimli kolon toplanır").arg(r + 1);
            return false;
        }
        s.kolonlar << k;
    }
    s.veriKumesi = m_veriKumesi->currentText();
    s.grupAlani = m_grupAlani->currentData().toString();
    s.grupAltligiEtiketi = m_grupEtiketi->text();
    s.yatay = m_yatay->isChecked();
    s.solKenar = m_sol->value();
    s.sagKenar = m_sag->value();
    s.ustKenar = m_ust->value();
    s.altKenar = m_alt->value();
    // Only the font family is kept; the size comes from m_punto.
    s.yaziTipi = m_yazi->currentFont().family();
    s.punto = m_punto->value();
    m_sablon = s;
    return true;
}

// Does nothing while the code itself fills the widgets.
void TRaporTasarimPenceresi::FormDegisti() {
    if (m_dolduruluyor) return;
    m_degisti = true;
    QString hata;
    // On a failed read, m_degisti is already set but the timer is not started, so the preview
    // keeps the last valid template and the error stays in red.
    if (!FormdanOku(hata)) {
        m_durum->setText(hata);
        m_durum->setStyleSheet(QStringLiteral("color: #b00000;"));
        return;
    }
    m_durum->setStyleSheet({});
    // The form is now the newer copy, so the source tab regenerates its text from m_sablon when
    // next entered.
    m_kaynakDegisti = false;
    m_zamanlayici->start();
}

void TRaporTasarimPenceresi::AlanEkle(const QString &alan) {
    TRaporKolonu k;
    k.baslik = alan;
    k.alan = alan;
    // Numbers of the data set start as right-aligned amounts.
    const TRaporTablosu &t = m_veri.Tablo(m_sablon.veriKumesi);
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
    const int r = m_kolonlar->rowCount();
    {
        // The row is inserted and filled with signals blocked, so FormDegisti runs once on the
        // whole row rather than on a half-built one.
        const QSignalBlocker b(m_kolonlar);
        m_kolonlar->insertRow(r);
        KolonSatiri(r, k);
    }
    m_kolonlar->setCurrentCell(r, KBaslik);
    FormDegisti();
}

// yon is -1 for up or left and +1 for down or right; row 0 moved by -1 gives h = -1 and nothing
// happens.
void TRaporTasarimPenceresi::KolonTasi(int yon) {
    const int r = m_kolonlar->currentRow();
    const int h = r + yon;
    if (r < 0 || h < 0 || h >= m_kolonlar->rowCount()) return;
    QString hata;
    // Reading the form first puts unsaved cell edits into m_sablon.kolonlar, whose order then
    // matches the rows; if the form does not read, nothing moves.
    if (!FormdanOku(hata)) return;
    m_sablon.kolonlar.swapItemsAt(r, h);
    const bool eski = m_dolduruluyor;
    m_dolduruluyor = true;
    {
        const QSignalBlocker b(m_kolonlar);
        KolonSatiri(r, m_sablon.kolonlar[r]);
        KolonSatiri(h, m_sablon.kolonlar[h]);
    }
    m_dolduruluyor = eski;
    m_kolonlar->setCurrentCell(h, KBaslik);
    FormDegisti();
}

// Parses into a fresh template, so a parse error leaves m_sablon and the forms as they were.
bool TRaporTasarimPenceresi::KaynakUygula() {
    TRaporSablonu yeni;
    QString hata;
    if (!SablonCoz(m_kaynak->toPlainText().toUtf8(), QStringLiteral("Kaynak"), yeni, hata)) {
        m_kaynakHatasi->setText(hata);
        return false;
    }
    // The catalogue's check reads the meta data; an expert who drops it
    // from the text must not lose it.
    if (yeni.yazar.isEmpty()) yeni.yazar = m_sablon.yazar;
    if (yeni.etiket.isEmpty()) yeni.etiket = m_sablon.etiket;
    // Replacing the template and then refilling the forms makes both show the applied text; the
    // timer then lays out the new preview.
    m_sablon = yeni;
    m_kaynakHatasi->setText(QStringLiteral("Uygulandı."));
    m_kaynakDegisti = false;
    m_degisti = true;
    FormuDoldur();
    m_zamanlayici->start();
    return true;
}

bool TRaporTasarimPenceresi::eventFilter(QObject *o, QEvent *e) {
    if (o == m_alan->viewport() && e->type() == QEvent::Resize) GenisligeSigdir();
    // The base result is returned, so the resize is still handled normally.
    return QDialog::eventFilter(o, e);
}

void TRaporTasarimPenceresi::GenisligeSigdir() {
    // With no pages it fits the A4Kisa width; two grey margins are taken from the viewport, so an
    // 800 px viewport leaves 768 px for the paper.
    const double w = m_onizleme.SayfaSayisi() ? m_onizleme.Sayfa(m_onizlemeSayfasi).genislik : A4Kisa;
    m_gorunum->OlcekAyarla(TOnizlemeModeli::GenisligeSigan(
        w, m_alan->viewport()->width() - 2 * TRaporSayfaGorunumu::kKenar, m_gorunum->logicalDpiX()));
}

void TRaporTasarimPenceresi::SayfaGoster(int sayfa) {
    const int n = m_onizleme.SayfaSayisi();
    // With 3 pages a request for page 5 shows index 2 as "Sayfa 3 / 3"; with no pages the view
    // gets null and the label reads "Sayfa 0 / 0".
    m_onizlemeSayfasi = n ? std::clamp(sayfa, 0, n - 1) : 0;
    // The view keeps a pointer into m_onizleme, so this must be called again whenever m_onizleme
    // is replaced, as OnizlemeyiYenile does.
    m_gorunum->SayfaAyarla(n ? &m_onizleme.Sayfa(m_onizlemeSayfasi) : nullptr);
    m_sayfaEtiketi->setText(QStringLiteral("Sayfa %1 / %2").arg(n ? m_onizlemeSayfasi + 1 : 0).arg(n));
    GenisligeSigdir();
}

void TRaporTasarimPenceresi::OnizlemeyiYenile() {
    // Stopping the timer makes a direct call cancel a layout still pending.
    m_zamanlayici->stop();
    QImage yuzey = OlcumYuzeyi();
    TQtMetinOlcer olcer(&yuzey);
    TOnizlemeModeli yeni;
    QString hata;
    // On a failed layout the old preview stays and only the status line shows the error.
    if (!yeni.Diz(m_sablon, m_onizlemeVerisi, olcer, hata)) {
        m_durum->setText(hata);
        m_durum->setStyleSheet(QStringLiteral("color: #b00000;"));
        return;
    }
    m_onizleme = std::move(yeni);
    // The note compares the full data set's rows with the preview limit.
    const bool kisa = m_veri.Tablo(m_sablon.veriKumesi).SatirSayisi() > kOnizlemeSatiri;
    m_durum->setStyleSheet({});
    m_durum->setText(kisa ? QStringLiteral("Önizleme verinin ilk %1 satırını gösterir.").arg(kOnizlemeSatiri)
                          : QString());
    // The page index is kept across layouts and clamped if the report got shorter.
    SayfaGoster(m_onizlemeSayfasi);
}

bool TRaporTasarimPenceresi::Kaydet() {
    QString hata;
    // On the source tab, unapplied text is applied first; if it does not parse, nothing is saved.
    if (m_sekmeler->currentWidget() == m_kaynak->parentWidget() && m_kaynakDegisti && !KaynakUygula()) {
        m_durum->setText(m_kaynakHatasi->text());
        return false;
    }
    if (!FormdanOku(hata)) {
        m_durum->setText(hata);
        return false;
    }
    // What is saved must read back: the same rules as opening the file.
    TRaporSablonu deneme;
    // The template is written out with SablonMetni and parsed again under the file's name before
    // writing, and the file is written only when that parse succeeds.
    if (!SablonCoz(SablonMetni(m_sablon), QFileInfo(m_yol).fileName(), deneme, hata) ||
        !SablonYaz(m_yol, m_sablon, hata)) {
        m_durum->setText(hata);
        m_durum->setStyleSheet(QStringLiteral("color: #b00000;"));
        return false;
    }
    // m_kaydedildi stays true for the rest of the window's life once any save has succeeded.
    m_degisti = false;
    m_kaydedildi = true;
    m_durum->setStyleSheet({});
    m_durum->setText(QStringLiteral("Şablon kaydedildi: %1").arg(m_yol));
    return true;
}

void TRaporTasarimPenceresi::reject() {
    // kayitSorusu, when set, replaces the message box; Cancel, or Yes with a failed save, keeps
    // the window open, and No closes it discarding changes.
    if (m_degisti || m_kaynakDegisti) {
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

// The caller's template is replaced with the window's template only when Kaydedildi() holds, and
// that flag is returned.
bool RaporTasarla(QWidget *parent, const QString &yol, TRaporSablonu &sablon, const TRaporVerisi &veri) {
    TRaporTasarimPenceresi w(parent, yol, sablon, veri);
    w.exec();
    if (w.Kaydedildi()) sablon = w.Sablon();
    return w.Kaydedildi();
}
