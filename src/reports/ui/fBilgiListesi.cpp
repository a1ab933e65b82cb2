/*
 * Builds the general information list window. Checkboxes, one per BilgiAlanlari entry, choose the
 * columns. Listele passes that choice and the age limit to TBilgiListesi, which builds the work
 * table, and IzgaraYukle then re-reads m_tablo into the grid. Edits made in the grid are written
 * back through m_tablo.Yaz, and the grid is reloaded after each one; m_yukleniyor keeps the
 * reload's own cellChanged signals from being taken as edits. Rapor prepares the report through
 * TListeler::Set_BilgiListesi, relabels its fields with the grid's headings, and hands it to the
 * preview or the designer function.
 */
#include "reports/ui/fBilgiListesi.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/LibDovrik.h"
#include "reports/RaporBicim.h"
#include "storage/EdbModule.h"

namespace {
// Adds a text-only tool button with a name, caption and tip to the bar, and returns it for
// connecting.
QToolButton *Dugme(QToolBar *bar, const QString &ad, const QString &metin, const QString &ipucu) {
    auto *b = new QToolButton(bar);
    b->setObjectName(ad);
    b->setText(metin);
    b->setToolTip(ipucu);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}
}  // namespace

TBilgiListesiPenceresi::TBilgiListesiPenceresi(TEdbModule &module, TListelerAyarlari ayarlar, TOnizle onizle,
                                               TOnizle tasarla, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint),
      m_module(module),
      m_ayar(std::move(ayarlar)),
      m_onizle(std::move(onizle)),
      m_tasarla(std::move(tasarla)),
      m_tablo(module.DBYearDir) {
    setObjectName(QStringLiteral("BilgiListesi"));
    setWindowTitle(QStringLiteral("Genel Bilgi Listesi"));

    auto *bar = new QToolBar(this);
    Cikis = Dugme(bar, QStringLiteral("Cikis"), QStringLiteral("Çıkış"), QStringLiteral("Çık ve Geri Dön"));
    ListeleDugmesi =
        Dugme(bar, QStringLiteral("Listele"), QStringLiteral("Listele"), QStringLiteral("Liste dosyasını hazırla"));
    FormuGosterDugmesi =
        Dugme(bar, QStringLiteral("FormuGoster"), QStringLiteral("Göster"), QStringLiteral("Bilgi listesini göster"));
    connect(Cikis, &QToolButton::clicked, this, &QDialog::reject);
    connect(ListeleDugmesi, &QToolButton::clicked, this, [this] { Listele(); });
    connect(FormuGosterDugmesi, &QToolButton::clicked, this, [this] { FormuGoster(); });

    auto *sekmeler = new QTabWidget(this);
    auto *bilgi = new QWidget;
    auto *izgara = new QGridLayout(bilgi);
    Label2 = new QLabel(QStringLiteral("İstediğiniz bilgileri seçiniz."), bilgi);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The label is filtered so a double click on it opens the designer.
    Label2->installEventFilter(this);
    izgara->addWidget(Label2, 0, 0, 1, 3);
    const QVector<TBilgiAlani> &alanlar = BilgiAlanlari();
    // Rows per column is the field count divided by three, rounded up. With 10 fields that gives 4
    // rows: field i goes to row 1+i%4, column i/4, so fields 0–3 fill column 0, 4–7 column 1, and
    // 8–9 column 2.
    const int satirSayisi = (static_cast<int>(alanlar.size()) + 2) / 3;
    for (int i = 0; i < alanlar.size(); ++i) {
        const TBilgiAlani &a = alanlar[i];
        auto *k = new QCheckBox(a.baslik, bilgi);
        k->setObjectName(a.kolon);
        k->setToolTip(a.kolon);
        // Fixed fields are always ticked and cannot be unticked, so every list includes them.
        if (a.sabit) {
            k->setChecked(true);
            k->setEnabled(false);
        }
        m_kutular.insert(a.kolon, k);
        izgara->addWidget(k, 1 + i % satirSayisi, i / satirSayisi);
    }
    // Rows after the checkbox block hold the title, the orientation box and the age filter.
    int r = 1 + satirSayisi;
    auto *baslikSatiri = new QHBoxLayout;
    baslikSatiri->addWidget(new QLabel(QStringLiteral("Listenin Başlığı"), bilgi));
    EditBaslik = new QLineEdit(QStringLiteral("GENEL BİLGİ LİSTESİ"), bilgi);
    EditBaslik->setObjectName(QStringLiteral("EditBaslik"));
    baslikSatiri->addWidget(EditBaslik);
    izgara->addLayout(baslikSatiri, r++, 0, 1, 3);

    auto *yon = new QGroupBox(QStringLiteral("Sayfa Yönlendirme"), bilgi);
    auto *yonDuzeni = new QHBoxLayout(yon);
    BtnDikeySayfa = new QRadioButton(QStringLiteral("Dikey Sayfa"), yon);
    BtnDikeySayfa->setObjectName(QStringLiteral("BtnDikeySayfa"));
    BtnYataySayfa = new QRadioButton(QStringLiteral("Yatay Sayfa"), yon);
    BtnYataySayfa->setObjectName(QStringLiteral("BtnYataySayfa"));
    BtnDikeySayfa->setChecked(true);
    yonDuzeni->addWidget(BtnDikeySayfa);
    yonDuzeni->addWidget(BtnYataySayfa);
    izgara->addWidget(yon, r, 0, 1, 2);

    // The age edit sits in the gap of the box's caption.
    auto *yas = new QWidget(bilgi);
    auto *yasDuzeni = new QHBoxLayout(yas);
    yasDuzeni->setContentsMargins(0, 0, 0, 0);
    yasDuzeni->setSpacing(2);
    Check45denKucukler = new QCheckBox(QStringLiteral("Yaşı"), yas);
    Check45denKucukler->setObjectName(QStringLiteral("Check45denKucukler"));
    EditKisiYasi = new QLineEdit(QStringLiteral("45"), yas);
    EditKisiYasi->setObjectName(QStringLiteral("EditKisiYasi"));
    // The validator allows 0–150 but still lets the edit be empty; Listele then uses 0.
    EditKisiYasi->setValidator(new QIntValidator(0, 150, EditKisiYasi));
    EditKisiYasi->setMaximumWidth(36);
    yasDuzeni->addWidget(Check45denKucukler);
    yasDuzeni->addWidget(EditKisiYasi);
    yasDuzeni->addWidget(new QLabel(QStringLiteral("den küçük olanlar"), yas));
    yasDuzeni->addStretch();
    izgara->addWidget(yas, r, 2);
    sekmeler->addTab(bilgi, QStringLiteral("Liste Bilgileri"));

    Izgara = new QTableWidget(this);
    Izgara->setObjectName(QStringLiteral("DBGrid1"));
    // cellChanged also fires for items placed by IzgaraYukle, which is why HucreDegisti checks
    // m_yukleniyor.
    connect(Izgara, &QTableWidget::cellChanged, this, &TBilgiListesiPenceresi::HucreDegisti);
    sekmeler->addTab(Izgara, QStringLiteral("Kayıt Bilgileri"));

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bar);
    duzen->addWidget(sekmeler);
    IzgaraYukle();
}

// Rebuilds the grid from the work table and keeps the current row when it still exists, otherwise
// selects the first cell. m_yukleniyor is held for the whole rebuild.
void TBilgiListesiPenceresi::IzgaraYukle() {
    m_yukleniyor = true;
    const int eskiSatir = Izgara->currentRow(), eskiKolon = Izgara->currentColumn();
    Izgara->clear();
    Izgara->setRowCount(0);
    m_tablo.Oku();
    Izgara->setColumnCount(m_tablo.KolonSayisi());
    for (int c = 0; c < m_tablo.KolonSayisi(); ++c) {
        Izgara->setHorizontalHeaderItem(c, new QTableWidgetItem(m_tablo.Baslik(c)));
        // The column's name as the catalogue spells it, for the printout.
        Izgara->horizontalHeaderItem(c)->setData(Qt::UserRole, m_tablo.Kolon(c));
    }
    Izgara->setRowCount(m_tablo.SatirSayisi());
    for (int satir = 0; satir < m_tablo.SatirSayisi(); ++satir)
        for (int c = 0; c < m_tablo.KolonSayisi(); ++c)
            Izgara->setItem(satir, c, new QTableWidgetItem(m_tablo.Metin(satir, c)));
    Izgara->resizeColumnsToContents();
    if (eskiSatir >= 0 && eskiSatir < Izgara->rowCount())
        Izgara->setCurrentCell(eskiSatir, eskiKolon);
    else if (Izgara->rowCount() > 0)
        Izgara->setCurrentCell(0, 0);
    m_yukleniyor = false;
}

void TBilgiListesiPenceresi::HucreDegisti(int satir, int kolon) {
    // Ignores signals raised during a reload, rows outside the table, and columns the table does
    // not allow to be edited.
    if (m_yukleniyor || satir < 0 || satir >= m_tablo.SatirSayisi() || !m_tablo.Duzenlenir(kolon)) return;
    QString hata;
    if (!m_tablo.Yaz(satir, kolon, Izgara->item(satir, kolon)->text(), hata)) {
        // A refused write keeps its reason in SonHata for the caller, besides the warning.
        SonHata = hata;
        QMessageBox::warning(this, QStringLiteral("Hata"), hata);
    }
    // The grid shows what is stored, also another clerk's change.
    IzgaraYukle();
}

bool TBilgiListesiPenceresi::Listele() {
    TBilgiListesiSecimi secim;
    // Columns come out in QMap key order, not in the checkboxes' on-screen order.
    for (auto it = m_kutular.cbegin(); it != m_kutular.cend(); ++it)
        if (it.value()->isChecked()) secim.kolonlar << it.key();
    secim.yasSiniri = Check45denKucukler->isChecked();
    bool sayi = false;
    secim.kisiYasi = EditKisiYasi->text().trimmed().toInt(&sayi);
    // Unreadable age text, such as an empty edit, becomes 0.
    if (!sayi) secim.kisiYasi = 0;
    TBilgiListesi liste(m_module, m_ayar.IslemTarihi, m_ayar.Parametreler);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool tamam = liste.Listele(secim);
    QApplication::restoreOverrideCursor();
    // The grid is reloaded whether or not the list succeeded, so it shows what the table now
    // holds.
    IzgaraYukle();
    if (!tamam) {
        SonHata = liste.Hata;
        QMessageBox::warning(this, QStringLiteral("Hata"), liste.Hata);
    }
    return tamam;
}

bool TBilgiListesiPenceresi::Rapor(const TOnizle &goster) {
    TListeler l(m_module, m_ayar);
    // SayfaYonu is 1 for landscape and 0 for portrait.
    l.SayfaYonu = BtnYataySayfa->isChecked() ? 1 : 0;
    l.AltBaslik = EditBaslik->text();
    if (!l.Set_BilgiListesi()) {
        SonHata = l.Hata;
        if (l.Reddedildi)
            QMessageBox::information(this, QStringLiteral("Tamam"), QStringLiteral("Uygun olmayan rapor dosyası"));
        else
            QMessageBox::warning(this, QStringLiteral("Dikkat"), l.Hata);
        return false;
    }
    // The grid's titles, by column, as the template's labels.
    const int sayi = l.Veri.degiskenler.value(QStringLiteral("FieldCount")).toInt();
    for (int i = 1; i <= sayi; ++i) {
        const QString ad = l.Veri.degiskenler.value(QStringLiteral("Field%1Name").arg(i)).toString();
        QString baslik = ad;
        for (int c = 0; c < Izgara->columnCount(); ++c)
            if (Izgara->horizontalHeaderItem(c)->data(Qt::UserRole).toString().compare(ad, Qt::CaseInsensitive) == 0)
                baslik = Izgara->horizontalHeaderItem(c)->text();
        l.Veri.degiskenler.insert(QStringLiteral("Field%1Label").arg(i),
                                  LibDovrik::TirnakIcine(baslik, QLatin1Char('\'')));
    }
    // An empty function shows nothing, but a prepared report still counts as success.
    if (goster) goster(this, l.Sablon, l.Veri, l.RaporAdi);
    return true;
}

bool TBilgiListesiPenceresi::FormuGoster() { return Rapor(m_onizle); }
bool TBilgiListesiPenceresi::Tasarla() { return Rapor(m_tasarla); }

bool TBilgiListesiPenceresi::eventFilter(QObject *o, QEvent *e) {
    // Only a double click on Label2 is taken. Every other event passes to QDialog.
    if (o == Label2 && e->type() == QEvent::MouseButtonDblClick) {
        Tasarla();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
