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
constexpr int kSabitKolon = 2;  // Sicil, Adı Soyadı
const QColor kIsaretRengi(255, 214, 153);

QString tutar(double x, bool gun) {
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return gun ? tr.toString(qRound(x)) : TutarMetni(x, 2, u',', u'.');
}
}  // namespace

TAyKarsilastirmaPenceresi::TAyKarsilastirmaPenceresi(QWidget *parent, TEdbDatabase &db, int ay, int islemTipi,
                                                     TRaporSablonu sablon, QString kurum, int yil, TOnizle onizle)
    : QDialog(parent),
      db_(db),
      ay_(ay),
      islemTipi_(islemTipi),
      k_(db, ay, islemTipi),
      sablon_(std::move(sablon)),
      kurum_(std::move(kurum)),
      yil_(yil),
      onizle_(std::move(onizle)) {
    setWindowTitle(QStringLiteral("Aylık Karşılaştırma"));
    auto *ana = new QVBoxLayout(this);
    auto *ust = new QHBoxLayout;
    auto *baslik = new QLabel(
        QStringLiteral("%1: %2 ile %3")
            .arg(IslemTipiAdi(islemTipi), AyAdi(ay), ay > 1 ? AyAdi(ay - 1) : QStringLiteral("önceki ay (yok)")),
        this);
    ust->addWidget(baslik);
    ust->addStretch();
    ust->addWidget(new QLabel(QStringLiteral("İşaretlenecek değişim:"), this));
    pay_ = new QDoubleSpinBox(this);
    pay_->setRange(0, 1000);
    pay_->setDecimals(2);
    pay_->setSuffix(QStringLiteral(" %"));
    pay_->setValue(TAyKarsilastirma::VarsayilanPay);
    ust->addWidget(pay_);
    auto *yenile = new QPushButton(QStringLiteral("Yenile"), this);
    ust->addWidget(yenile);
    ana->addLayout(ust);

    QStringList basliklar{QStringLiteral("Sicil"), QStringLiteral("Adı Soyadı")};
    for (const QString &d : TAyKarsilastirma::DegerAdlari())
        basliklar << d + QStringLiteral(" Önceki") << d + QStringLiteral(" Bu Ay") << d + QStringLiteral(" Fark");
    tablo_ = new QTableWidget(0, int(basliklar.size()), this);
    tablo_->setHorizontalHeaderLabels(basliklar);
    tablo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo_->verticalHeader()->hide();
    ana->addWidget(tablo_, 1);

    auto *alt = new QHBoxLayout;
    ozet_ = new QLabel(this);
    alt->addWidget(ozet_, 1);
    yazdir_ = new QPushButton(QStringLiteral("Yazdır"), this);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    alt->addWidget(yazdir_);
    alt->addWidget(kapat);
    ana->addLayout(alt);

    connect(yenile, &QPushButton::clicked, this, &TAyKarsilastirmaPenceresi::Yenile);
    connect(yazdir_, &QPushButton::clicked, this, &TAyKarsilastirmaPenceresi::Yazdir);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 520);
    Yenile();
}

bool TAyKarsilastirmaPenceresi::Yenile() {
    k_ = TAyKarsilastirma(db_, ay_, islemTipi_, pay_->value());
    try {
        k_.Hazirla();
    } catch (const EdbError &e) {
        tablo_->setRowCount(0);
        ozet_->setText(QStringLiteral("Ücret defteri okunamadı: %1").arg(e.Message));
        yazdir_->setEnabled(false);
        return false;
    }
    doldur();
    return true;
}

void TAyKarsilastirmaPenceresi::doldur() {
    tablo_->clearSpans();
    tablo_->setRowCount(0);
    const int kolonlar = tablo_->columnCount();
    int isaretli = 0;
    bool ilk = true;
    TKarsilastirmaSatiri::TDurum grup = TKarsilastirmaSatiri::Devam;
    for (const TKarsilastirmaSatiri &s : k_.Satirlar()) {
        if (ilk || s.Durum != grup) {
            // A heading row for each group, as the printout has.
            const int r = tablo_->rowCount();
            tablo_->insertRow(r);
            auto *h = new QTableWidgetItem(TAyKarsilastirma::DurumAdi(s.Durum));
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            tablo_->setItem(r, 0, h);
            tablo_->setSpan(r, 0, 1, kolonlar);
            grup = s.Durum;
            ilk = false;
        }
        const int r = tablo_->rowCount();
        tablo_->insertRow(r);
        auto *no = new QTableWidgetItem(QString::number(s.KayitNo));
        no->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tablo_->setItem(r, 0, no);
        tablo_->setItem(r, 1, new QTableWidgetItem((s.PerAdi + QLatin1Char(' ') + s.Soyadi).trimmed()));
        for (int d = 0; d < TKarsilastirmaSatiri::DegerSayisi; ++d) {
            const bool gun = d == TKarsilastirmaSatiri::Gun;
            const double degerler[] = {s.Onceki[size_t(d)], s.Simdiki[size_t(d)], s.Fark(d)};
            for (int j = 0; j < 3; ++j) {
                auto *it = new QTableWidgetItem(tutar(degerler[j], gun));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (s.Isaret[size_t(d)]) it->setBackground(kIsaretRengi);
                tablo_->setItem(r, kSabitKolon + d * 3 + j, it);
            }
        }
        isaretli += s.Isaretli() ? 1 : 0;
    }
    tablo_->resizeColumnsToContents();
    ozet_->setText(QStringLiteral("%1 kişi; %2 kişide %3 üzerinde değişim var.")
                       .arg(k_.Satirlar().size())
                       .arg(isaretli)
                       .arg(QStringLiteral("%") + QLocale(QLocale::Turkish).toString(k_.Pay())));
    yazdir_->setEnabled(!k_.Satirlar().isEmpty());
}

void TAyKarsilastirmaPenceresi::Yazdir() {
    if (onizle_) onizle_(this, sablon_, k_.RaporVerisi(kurum_, yil_), windowTitle());
}
