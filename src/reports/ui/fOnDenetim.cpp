/*
 * Shows the findings of a check as a read-only four-column table under a label that counts them,
 * with buttons that hand the selected person and the printout to the two callbacks given by the
 * caller. The person's record number (KayitNo) drives the person actions: zero means there is no
 * person to open, so both the button state and KisiyiAc test it. With hesaplamaOncesi the dialog's
 * result is the caller's answer, accept to go on and reject to stop; otherwise its only button
 * rejects. The report data is kept as given and only passed on when printing.
 */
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
      m_bulgular(bulgular),
      m_veri(std::move(raporVerisi)),
      m_onizle(std::move(onizle)),
      m_kisiAc(std::move(kisiAc)) {
    setWindowTitle(QStringLiteral("Hesaplama Öncesi Denetim"));
    auto *ana = new QVBoxLayout(this);
    m_ozet = new QLabel(this);
    m_ozet->setWordWrap(true);
    // Three findings give "Seçimde 3 sorun bulundu…"; an empty list gives the no-problem sentence.
    m_ozet->setText(m_bulgular.isEmpty()
                        ? QStringLiteral("Seçimde bir sorun bulunmadı.")
                        : QStringLiteral("Seçimde %1 sorun bulundu. Bordro ya da dosyalar bunlarla yanlış çıkabilir.")
                              .arg(m_bulgular.size()));
    ana->addWidget(m_ozet);

    // One row per finding, in the order of the list, so a row number is also the index into
    // m_bulgular.
    m_tablo = new QTableWidget(int(m_bulgular.size()), 4, this);
    m_tablo->setHorizontalHeaderLabels(
        {QStringLiteral("Sicil"), QStringLiteral("Adı Soyadı"), QStringLiteral("Alan"), QStringLiteral("Açıklama")});
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tablo->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tablo->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tablo->verticalHeader()->hide();
    for (int i = 0; i < m_bulgular.size(); ++i) {
        const TDenetimBulgusu &b = m_bulgular[i];
        // A KayitNo of zero leaves the number cell blank.
        auto *no = new QTableWidgetItem(b.KayitNo ? QString::number(b.KayitNo) : QString());
        no->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tablo->setItem(i, 0, no);
        m_tablo->setItem(i, 1, new QTableWidgetItem(b.AdSoyad));
        m_tablo->setItem(i, 2, new QTableWidgetItem(b.Alan));
        m_tablo->setItem(i, 3, new QTableWidgetItem(b.Metin));
    }
    m_tablo->resizeColumnsToContents();
    m_tablo->horizontalHeader()->setStretchLastSection(true);
    ana->addWidget(m_tablo, 1);

    auto *butonlar = new QHBoxLayout;
    m_kisi = new QPushButton(QStringLiteral("Kişiyi Aç"), this);
    m_yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    butonlar->addWidget(m_kisi);
    butonlar->addWidget(m_yazdir);
    butonlar->addStretch();
    if (hesaplamaOncesi) {
        m_devam = new QPushButton(QStringLiteral("Hesaplamaya Devam Et"), this);
        m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
        butonlar->addWidget(m_devam);
        butonlar->addWidget(m_vazgec);
        connect(m_devam, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_vazgec, &QPushButton::clicked, this, &QDialog::reject);
        // Enter then stops the run instead of letting it go on.
        m_vazgec->setDefault(true);
    } else {
        m_vazgec = new QPushButton(QStringLiteral("Kapat"), this);
        butonlar->addWidget(m_vazgec);
        connect(m_vazgec, &QPushButton::clicked, this, &QDialog::reject);
    }
    ana->addLayout(butonlar);
    // It stays disabled until a selection change re-evaluates it.
    m_kisi->setEnabled(false);
    connect(m_tablo, &QTableWidget::itemSelectionChanged, this, [this] {
        const int r = m_tablo->currentRow();
        // Enabled only when there is a callback, the current row is inside the list and its
        // finding carries a person.
        m_kisi->setEnabled(m_kisiAc && r >= 0 && r < m_bulgular.size() && m_bulgular[r].KayitNo != 0);
    });
    // A double click reaches KisiyiAc even when the button is disabled, which is why KisiyiAc
    // repeats the same test.
    connect(m_tablo, &QTableWidget::cellDoubleClicked, this, [this] { KisiyiAc(); });
    connect(m_kisi, &QPushButton::clicked, this, &TOnDenetimPenceresi::KisiyiAc);
    connect(m_yazdir, &QPushButton::clicked, this, &TOnDenetimPenceresi::Yazdir);
    // With no findings there is nothing to print.
    m_yazdir->setEnabled(!m_bulgular.isEmpty());
    resize(820, 420);
}

void TOnDenetimPenceresi::KisiyiAc() {
    const int r = m_tablo->currentRow();
    if (!m_kisiAc || r < 0 || r >= m_bulgular.size() || m_bulgular[r].KayitNo == 0) return;
    m_kisiAc(this, m_bulgular[r].KayitNo);
}

void TOnDenetimPenceresi::Yazdir() {
    // Without a preview callback nothing happens; the window title becomes the report's heading.
    if (m_onizle) m_onizle(this, OnDenetimSablonu(), m_veri, windowTitle());
}
