/*
 * Shows a dialog that compares one month's ledger values with the previous month's for one process
 * type. The constructor builds the controls and calls Yenile at once, so the table is filled on
 * opening. Yenile rebuilds the comparison from the database with the share in the box, and doldur
 * writes it into the table and the summary. Yazdir hands the same comparison's report data to the
 * preview callback, so it prints whatever the last successful Yenile produced.
 */
#include "reports/ui/fAyKarsilastirma.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "params/SayiBicimi.h"
#include "reports/RaporBicim.h"
#include "storage/EdbModule.h"

namespace {
// Value columns start after these two, at kSabitKolon + d*3 + j; for example value 1, difference
// (j=2) lands in column 2 + 3 + 2 = 7.
constexpr int kSabitKolon = 2;  // Sicil, Adı Soyadı
const QColor kIsaretRengi(255, 214, 153);

// Day counts are rounded to whole numbers in the Turkish locale. Other amounts are formatted by
// TutarMetni with two decimals, using the ',' and '.' characters as separators.
QString tutar(double x, bool gun) {
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return gun ? tr.toString(qRound(x)) : TutarMetni(x, 2, u',', u'.');
}
}  // namespace

TAyKarsilastirmaPenceresi::TAyKarsilastirmaPenceresi(QWidget *parent, TEdbDatabase &db, int ay, int islemTipi,
                                                     TRaporSablonu sablon, QString kurum, int yil, TOnizle onizle)
    : QDialog(parent),
      m_db(db),
      m_ay(ay),
      m_islemTipi(islemTipi),
      m_k(db, ay, islemTipi),
      m_sablon(std::move(sablon)),
      m_kurum(std::move(kurum)),
      m_yil(yil),
      m_onizle(std::move(onizle)) {
    setWindowTitle(QStringLiteral("Aylık Karşılaştırma"));
    auto *ana = new QVBoxLayout(this);
    auto *ust = new QHBoxLayout;
    // For the first month (ay 1) there is no earlier month to name, so the heading says so.
    auto *baslik = new QLabel(
        QStringLiteral("%1: %2 ile %3")
            .arg(IslemTipiAdi(islemTipi), AyAdi(ay), ay > 1 ? AyAdi(ay - 1) : QStringLiteral("önceki ay (yok)")),
        this);
    ust->addWidget(baslik);
    ust->addStretch();
    ust->addWidget(new QLabel(QStringLiteral("İşaretlenecek değişim:"), this));
    // The box must exist before the Yenile call at the end of the constructor, since Yenile reads
    // its value.
    m_pay = new QDoubleSpinBox(this);
    m_pay->setRange(0, 1000);
    m_pay->setDecimals(2);
    m_pay->setSuffix(QStringLiteral(" %"));
    m_pay->setValue(TAyKarsilastirma::VarsayilanPay);
    ust->addWidget(m_pay);
    auto *yenile = new QPushButton(QStringLiteral("Yenile"), this);
    ust->addWidget(yenile);
    ana->addLayout(ust);

    QStringList basliklar{QStringLiteral("Sicil"), QStringLiteral("Adı Soyadı")};
    for (const QString &d : TAyKarsilastirma::DegerAdlari())
        basliklar << d + QStringLiteral(" Önceki") << d + QStringLiteral(" Bu Ay") << d + QStringLiteral(" Fark");
    m_tablo = new QTableWidget(0, int(basliklar.size()), this);
    m_tablo->setHorizontalHeaderLabels(basliklar);
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tablo->verticalHeader()->hide();
    ana->addWidget(m_tablo, 1);

    auto *alt = new QHBoxLayout;
    m_ozet = new QLabel(this);
    alt->addWidget(m_ozet, 1);
    m_yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    alt->addWidget(m_yazdir);
    alt->addWidget(kapat);
    ana->addLayout(alt);

    connect(yenile, &QPushButton::clicked, this, &TAyKarsilastirmaPenceresi::Yenile);
    connect(m_yazdir, &QPushButton::clicked, this, &TAyKarsilastirmaPenceresi::Yazdir);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 520);
    Yenile();
}

bool TAyKarsilastirmaPenceresi::Yenile() {
    // A fresh comparison replaces the old one so that the current share applies. If reading fails,
    // the table is emptied and printing is disabled, so stale rows are neither shown nor offered
    // for printing.
    m_k = TAyKarsilastirma(m_db, m_ay, m_islemTipi, m_pay->value());
    try {
        m_k.Hazirla();
    } catch (const EdbError &e) {
        m_tablo->setRowCount(0);
        m_ozet->setText(QStringLiteral("Ücret defteri okunamadı: %1").arg(e.Message));
        m_yazdir->setEnabled(false);
        return false;
    }
    doldur();
    return true;
}

void TAyKarsilastirmaPenceresi::doldur() {
    // Heading rows span every column, so old spans must be cleared, or they would cover the cells
    // of the new rows.
    m_tablo->clearSpans();
    m_tablo->setRowCount(0);
    const int kolonlar = m_tablo->columnCount();
    int isaretli = 0;
    bool ilk = true;
    TKarsilastirmaSatiri::TDurum grup = TKarsilastirmaSatiri::Devam;
    for (const TKarsilastirmaSatiri &s : m_k.Satirlar()) {
        // A heading is inserted before the first row and whenever Durum differs from the previous
        // row's. Rows with the same status therefore get one heading only if they arrive adjacent.
        if (ilk || s.Durum != grup) {
            // A heading row for each group, as the printout has.
            const int r = m_tablo->rowCount();
            m_tablo->insertRow(r);
            auto *h = new QTableWidgetItem(TAyKarsilastirma::DurumAdi(s.Durum));
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            m_tablo->setItem(r, 0, h);
            m_tablo->setSpan(r, 0, 1, kolonlar);
            grup = s.Durum;
            ilk = false;
        }
        const int r = m_tablo->rowCount();
        m_tablo->insertRow(r);
        auto *no = new QTableWidgetItem(QString::number(s.KayitNo));
        no->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tablo->setItem(r, 0, no);
        m_tablo->setItem(r, 1, new QTableWidgetItem((s.PerAdi + QLatin1Char(' ') + s.Soyadi).trimmed()));
        for (int d = 0; d < TKarsilastirmaSatiri::DegerSayisi; ++d) {
            const bool gun = d == TKarsilastirmaSatiri::Gun;
            const double degerler[] = {s.Onceki[size_t(d)], s.Simdiki[size_t(d)], s.Fark(d)};
            for (int j = 0; j < 3; ++j) {
                auto *it = new QTableWidgetItem(tutar(degerler[j], gun));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // A marked value colours all three of its cells: previous, current and difference.
                if (s.Isaret[size_t(d)]) it->setBackground(kIsaretRengi);
                m_tablo->setItem(r, kSabitKolon + d * 3 + j, it);
            }
        }
        isaretli += s.Isaretli() ? 1 : 0;
    }
    m_tablo->resizeColumnsToContents();
    // The count is of persons, not table rows, because heading rows are not in Satirlar.
    m_ozet->setText(QStringLiteral("%1 kişi; %2 kişide %3 üzerinde değişim var.")
                        .arg(m_k.Satirlar().size())
                        .arg(isaretli)
                        .arg(QStringLiteral("%") + QLocale(QLocale::Turkish).toString(m_k.Pay())));
    m_yazdir->setEnabled(!m_k.Satirlar().isEmpty());
}

void TAyKarsilastirmaPenceresi::Yazdir() {
    // Nothing happens when no preview callback was given; the window title becomes the preview's
    // title.
    if (m_onizle) m_onizle(this, m_sablon, m_k.RaporVerisi(m_kurum, m_yil), windowTitle());
}
