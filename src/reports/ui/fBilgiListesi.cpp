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
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/LibDovrik.h"
#include "reports/RaporBicim.h"
#include "storage/EdbModule.h"

namespace {
QToolButton *Dugme(QToolBar *bar, const QString &ad, const QString &metin, const QString &ipucu) {
    auto *b = new QToolButton(bar);
    b->setObjectName(ad);
    b->setText(metin);
    b->setToolTip(ipucu);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

// The row's address as text: the same comparison serves both engines.
QString RowIdMetni(const TEdbDatabase &db) { return db.Dialect().RowIdText(); }
}  // namespace

TBilgiListesiPencere::TBilgiListesiPencere(TEdbModule &module, TListelerAyarlari ayarlar, TOnizle onizle,
                                           TOnizle tasarla, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint),
      module_(module),
      ayar_(std::move(ayarlar)),
      onizle_(std::move(onizle)),
      tasarla_(std::move(tasarla)) {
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
    Label2->installEventFilter(this);
    izgara->addWidget(Label2, 0, 0, 1, 3);
    const QVector<TBilgiAlani> &alanlar = BilgiAlanlari();
    const int satirSayisi = (static_cast<int>(alanlar.size()) + 2) / 3;
    for (int i = 0; i < alanlar.size(); ++i) {
        const TBilgiAlani &a = alanlar[i];
        auto *k = new QCheckBox(a.baslik, bilgi);
        k->setObjectName(a.kolon);
        k->setToolTip(a.kolon);
        if (a.sabit) {
            k->setChecked(true);
            k->setEnabled(false);
        }
        kutular_.insert(a.kolon, k);
        izgara->addWidget(k, 1 + i % satirSayisi, i / satirSayisi);
    }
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
    connect(Izgara, &QTableWidget::cellChanged, this, &TBilgiListesiPencere::HucreDegisti);
    sekmeler->addTab(Izgara, QStringLiteral("Kayıt Bilgileri"));

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bar);
    duzen->addWidget(sekmeler);
    IzgaraYukle();
}

void TBilgiListesiPencere::IzgaraYukle() {
    yukleniyor_ = true;
    const int eskiSatir = Izgara->currentRow(), eskiKolon = Izgara->currentColumn();
    Izgara->clear();
    Izgara->setRowCount(0);
    Izgara->setColumnCount(0);
    satirKimlikleri_.clear();
    TEdbDatabase &db = module_.DBYearDir;
    try {
        QSqlQuery q = db.Exec(
            QStringLiteral("SELECT %1 AS velkora_satir, * FROM %2").arg(RowIdMetni(db), Q(TableName(Tbl::xBilListe))));
        const QSqlRecord r = q.record();
        Izgara->setColumnCount(r.count() - 1);
        QStringList basliklar;
        for (int c = 1; c < r.count(); ++c) {
            const TBilgiAlani *a = BilgiAlani(r.fieldName(c));
            basliklar << (a ? a->baslik : r.fieldName(c));
            Izgara->setHorizontalHeaderItem(c - 1, new QTableWidgetItem(basliklar.last()));
            // The column's name as the catalogue spells it, for writing back.
            Izgara->horizontalHeaderItem(c - 1)->setData(Qt::UserRole, a ? a->kolon : r.fieldName(c));
        }
        while (NextChecked(q, QStringLiteral("Genel bilgi listesi"))) {
            const int satir = Izgara->rowCount();
            Izgara->insertRow(satir);
            satirKimlikleri_ << q.value(0);
            for (int c = 1; c < r.count(); ++c) {
                const TBilgiAlani *a = BilgiAlani(r.fieldName(c));
                QVariant v = q.value(c);
                QString metin = v.toString();
                if (a && a->tur == ColType::Date)
                    metin = TarihBicimle(QDate::fromString(metin.left(10), Qt::ISODate));
                else if (a && a->tur == ColType::Float && !v.isNull())
                    metin = SayiBicimle(v.toDouble(), 2);
                Izgara->setItem(satir, c - 1, new QTableWidgetItem(metin));
            }
        }
    } catch (const EdbError &) {
        // No work table yet: an empty grid until the first list.
    }
    Izgara->resizeColumnsToContents();
    if (eskiSatir >= 0 && eskiSatir < Izgara->rowCount())
        Izgara->setCurrentCell(eskiSatir, eskiKolon);
    else if (Izgara->rowCount() > 0)
        Izgara->setCurrentCell(0, 0);
    yukleniyor_ = false;
}

void TBilgiListesiPencere::HucreDegisti(int satir, int kolon) {
    if (yukleniyor_ || satir < 0 || satir >= satirKimlikleri_.size()) return;
    const QString ad = Izgara->horizontalHeaderItem(kolon)->data(Qt::UserRole).toString();
    const TBilgiAlani *a = BilgiAlani(ad);
    if (!a) return;
    const QString metin = Izgara->item(satir, kolon)->text().trimmed();
    QVariant v;
    if (a->tur == ColType::Date) {
        const QDate d = QDate::fromString(metin, QStringLiteral("dd.MM.yyyy"));
        v = d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    } else if (a->tur == ColType::Float) {
        QString s = metin;
        s.remove(u'.');
        s.replace(u',', u'.');
        v = s.toDouble();
    } else {
        v = metin.left(a->uzunluk);
    }
    TEdbDatabase &db = module_.DBYearDir;
    try {
        // The name comes from the field table; the row by its address.
        db.Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                    .arg(Q(TableName(Tbl::xBilListe)), a->kolon, RowIdMetni(db)),
                {v, satirKimlikleri_[satir]});
    } catch (const EdbError &e) {
        SonHata = e.Message;
        QMessageBox::warning(this, QStringLiteral("Hata"), e.Message);
    }
    // PostgreSQL moves an updated row: read the addresses again.
    IzgaraYukle();
}

bool TBilgiListesiPencere::Listele() {
    TBilgiListesiSecimi secim;
    for (auto it = kutular_.cbegin(); it != kutular_.cend(); ++it)
        if (it.value()->isChecked()) secim.kolonlar << it.key();
    secim.yasSiniri = Check45denKucukler->isChecked();
    bool sayi = false;
    secim.kisiYasi = EditKisiYasi->text().trimmed().toInt(&sayi);
    if (!sayi) secim.kisiYasi = 0;
    TBilgiListesi liste(module_, ayar_.IslemTarihi, ayar_.Parametreler);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool tamam = liste.Listele(secim);
    QApplication::restoreOverrideCursor();
    IzgaraYukle();
    if (!tamam) {
        SonHata = liste.Hata;
        QMessageBox::warning(this, QStringLiteral("Hata"), liste.Hata);
    }
    return tamam;
}

bool TBilgiListesiPencere::Rapor(const TOnizle &goster) {
    TListeler l(module_, ayar_);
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
    if (goster) goster(this, l.Sablon, l.Veri, l.RaporAdi);
    return true;
}

bool TBilgiListesiPencere::FormuGoster() { return Rapor(onizle_); }
bool TBilgiListesiPencere::Tasarla() { return Rapor(tasarla_); }

bool TBilgiListesiPencere::eventFilter(QObject *o, QEvent *e) {
    if (o == Label2 && e->type() == QEvent::MouseButtonDblClick) {
        Tasarla();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
