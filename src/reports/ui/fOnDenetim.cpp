#include "reports/ui/fOnDenetim.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reports/OnDenetimRaporu.h"

TOnDenetimPenceresi::TOnDenetimPenceresi(QWidget *parent, const QList<TDenetimBulgusu> &bulgular, bool hesaplamaOncesi,
                                         TRaporVerisi raporVerisi, TOnizle onizle, TKisiAc kisiAc)
    : QDialog(parent),
      bulgular_(bulgular),
      veri_(std::move(raporVerisi)),
      onizle_(std::move(onizle)),
      kisiAc_(std::move(kisiAc)) {
    setWindowTitle(QStringLiteral("Hesaplama Öncesi Denetim"));
    auto *ana = new QVBoxLayout(this);
    ozet_ = new QLabel(this);
    ozet_->setWordWrap(true);
    ozet_->setText(bulgular_.isEmpty()
                       ? QStringLiteral("Seçimde bir sorun bulunmadı.")
                       : QStringLiteral("Seçimde %1 sorun bulundu. Bordro ya da dosyalar bunlarla yanlış çıkabilir.")
                             .arg(bulgular_.size()));
    ana->addWidget(ozet_);

    tablo_ = new QTableWidget(int(bulgular_.size()), 4, this);
    tablo_->setHorizontalHeaderLabels(
        {QStringLiteral("Sicil"), QStringLiteral("Adı Soyadı"), QStringLiteral("Alan"), QStringLiteral("Açıklama")});
    tablo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tablo_->setSelectionMode(QAbstractItemView::SingleSelection);
    tablo_->verticalHeader()->hide();
    for (int i = 0; i < bulgular_.size(); ++i) {
        const TDenetimBulgusu &b = bulgular_[i];
        auto *no = new QTableWidgetItem(b.KayitNo ? QString::number(b.KayitNo) : QString());
        no->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tablo_->setItem(i, 0, no);
        tablo_->setItem(i, 1, new QTableWidgetItem(b.AdSoyad));
        tablo_->setItem(i, 2, new QTableWidgetItem(b.Alan));
        tablo_->setItem(i, 3, new QTableWidgetItem(b.Metin));
    }
    tablo_->resizeColumnsToContents();
    tablo_->horizontalHeader()->setStretchLastSection(true);
    ana->addWidget(tablo_, 1);

    auto *butonlar = new QHBoxLayout;
    kisi_ = new QPushButton(QStringLiteral("Kişiyi Aç"), this);
    yazdir_ = new QPushButton(QStringLiteral("Yazdır"), this);
    butonlar->addWidget(kisi_);
    butonlar->addWidget(yazdir_);
    butonlar->addStretch();
    if (hesaplamaOncesi) {
        devam_ = new QPushButton(QStringLiteral("Hesaplamaya Devam Et"), this);
        vazgec_ = new QPushButton(QStringLiteral("Vazgeç"), this);
        butonlar->addWidget(devam_);
        butonlar->addWidget(vazgec_);
        connect(devam_, &QPushButton::clicked, this, &QDialog::accept);
        connect(vazgec_, &QPushButton::clicked, this, &QDialog::reject);
        vazgec_->setDefault(true);
    } else {
        vazgec_ = new QPushButton(QStringLiteral("Kapat"), this);
        butonlar->addWidget(vazgec_);
        connect(vazgec_, &QPushButton::clicked, this, &QDialog::reject);
    }
    ana->addLayout(butonlar);
    kisi_->setEnabled(false);
    connect(tablo_, &QTableWidget::itemSelectionChanged, this, [this] {
        const int r = tablo_->currentRow();
        kisi_->setEnabled(kisiAc_ && r >= 0 && r < bulgular_.size() && bulgular_[r].KayitNo != 0);
    });
    connect(tablo_, &QTableWidget::cellDoubleClicked, this, [this] { KisiyiAc(); });
    connect(kisi_, &QPushButton::clicked, this, &TOnDenetimPenceresi::KisiyiAc);
    connect(yazdir_, &QPushButton::clicked, this, &TOnDenetimPenceresi::Yazdir);
    yazdir_->setEnabled(!bulgular_.isEmpty());
    resize(820, 420);
}

void TOnDenetimPenceresi::KisiyiAc() {
    const int r = tablo_->currentRow();
    if (!kisiAc_ || r < 0 || r >= bulgular_.size() || bulgular_[r].KayitNo == 0) return;
    kisiAc_(this, bulgular_[r].KayitNo);
}

void TOnDenetimPenceresi::Yazdir() {
    if (onizle_) onizle_(this, OnDenetimSablonu(), veri_, windowTitle());
}
