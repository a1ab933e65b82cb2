/*
 * Shows and edits one person's monthly timesheet: four rows (day, night, duty, extra hours) per
 * day, in two tables, with days 15–31 above and a weekly column plus days 1–14 below, and the hour
 * totals, wages and special deductions as bound fields beneath. Each cell carries the name of the
 * timesheet column it edits, so an edit goes straight into TPuantaj's row through Duzenle and
 * SetValue. Yenile then rewrites every cell, the totals and the layout from that row. The
 * m_yaziliyor flag marks the page's own writes so the itemChanged handler skips them. While
 * KisiVar, when set, reports no person, cell edits are reverted and the buttons and distribution
 * choice do nothing.
 */
#include "records/ui/fPuantaj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/Globals.h"
#include "components/ui/DBEdit.h"

namespace {
// Column-name prefixes by table row, in the same order as the row labels below; a cell's column is
// prefix plus day, e.g. row 2, day 7 gives "Nob7".
const char *const kSatirlar[] = {"Gun", "Gece", "Nob", "EkSaat"};
const char *const kSatirAdlari[] = {"Gündüz", "Gece", "Nöbet", "EkSaat"};
// Background of the cells whose week-day value from HaftaGunleri is 1 or 7.
const QColor kHaftaSonu(255, 255, 160);
}  // namespace

TPuantajSayfasi::TPuantajSayfasi(TPuantaj &puantaj, TEdbDataSource &kisi, const TPuantajAyarlari &ayarlar,
                                 QWidget *parent)
    : QWidget(parent), m_puantaj(puantaj), m_kaynak(puantaj.Satir()), m_kisi(kisi), m_ayarlar(ayarlar) {
    setObjectName(QStringLiteral("PuantajSayfasi"));
    auto *ana = new QVBoxLayout(this);
    m_baslik1 = new QLabel(this);
    m_baslik1->setObjectName(QStringLiteral("Baslik1"));
    m_baslik2 = new QLabel(this);
    m_baslik2->setObjectName(QStringLiteral("Baslik2"));
    QFont kalin = m_baslik1->font();
    kalin.setBold(true);
    m_baslik1->setFont(kalin);
    m_baslik2->setFont(kalin);
    // The upper block holds days 15–31 (17 columns). The lower one holds the weekly column and
    // days 1–14 (15 columns).
    m_blok1 = blok(15, 31, false);
    m_blok2 = blok(1, 14, true);
    ana->addWidget(m_baslik1);
    ana->addWidget(m_blok1);
    ana->addWidget(m_baslik2);
    ana->addWidget(m_blok2);
    m_toplamlar = new QLabel(this);
    m_toplamlar->setObjectName(QStringLiteral("Toplamlar"));
    ana->addWidget(m_toplamlar);

    auto *alt = new QHBoxLayout;
    auto *saatler = new QGridLayout;
    // Builds one edit bound to a column of the given source, routes its errors to hata, and
    // records it under the column name so Alan can find it.
    const auto alan = [this](const QString &kolon, TEdbDataSource &kaynak) {
        auto *e = new TDBEdit(this);
        e->setObjectName(kolon);
        BindEdit(e, kaynak.Field(kolon));
        e->OnError = [this](const QString &m) { hata(m); };
        e->setMaximumWidth(110);
        m_alanlar.insert(kolon, e);
        return e;
    };
    const char *const turler[] = {"Gündüz Ücreti-1", "Gece Ücreti-1", "Gündüz Ücreti-2", "Gece Ücreti-2"};
    const char *const saatKolonlari[] = {"NormSaati", "GeceSaati", "NormSaati2", "GeceSaati2"};
    const char *const ucretKolonlari[] = {"NormUcreti", "GeceUcreti", "NormUcreti2", "GeceUcreti2"};
    for (int i = 0; i < 4; ++i) {
        saatler->addWidget(new QLabel(QStringLiteral("%1.Saat Top.").arg(i + 1), this), i, 0);
        saatler->addWidget(alan(QString::fromLatin1(saatKolonlari[i]), m_kaynak), i, 1);
        saatler->addWidget(new QLabel(QStringLiteral("%1.Saat Ücr.").arg(i + 1), this), i, 2);
        saatler->addWidget(alan(QString::fromLatin1(ucretKolonlari[i]), m_kaynak), i, 3);
        saatler->addWidget(new QLabel(QString::fromUtf8(turler[i]), this), i, 4);
    }
    alt->addLayout(saatler);

    auto *diger = new QFormLayout;
    // A blank or all-space name from the settings falls back to the default label.
    const auto ad = [](const QString &verilen, const QString &varsayilan) {
        return verilen.trimmed().isEmpty() ? varsayilan : verilen.trimmed();
    };
    diger->addRow(ad(m_ayarlar.Ozel3Adi, QStringLiteral("Özel Kesinti-3")), alan(QStringLiteral("Ozel3Kes"), m_kaynak));
    diger->addRow(ad(m_ayarlar.Ozel4Adi, QStringLiteral("Özel Kesinti-4")), alan(QStringLiteral("Ozel4Kes"), m_kaynak));
    // Shows 0.25 with the program's decimal separator, e.g. "Farklı Ücret (0,25)" when the
    // separator is a comma; this field is bound to the person row, not the timesheet row.
    diger->addRow(QStringLiteral("Farklı Ücret (%1)")
                      .arg(QString::number(0.25).replace(QLatin1Char('.'), Globals::DecimalSeparator)),
                  alan(QStringLiteral("UcretFarki"), m_kisi));
    m_dagilim = new QComboBox(this);
    m_dagilim->setObjectName(QStringLiteral("KacAylik"));
    m_dagilim->addItems({QStringLiteral("1 Aylık"), QStringLiteral("2 Aylık")});
    m_alanlar.insert(QStringLiteral("KacAylik"), m_dagilim);
    // Index 0 or 1 is stored as 1 or 2 months. Only the layout is redone here, since the cell
    // values do not change.
    connect(m_dagilim, &QComboBox::activated, this, [this](int i) {
        if (KisiVar && !KisiVar()) return;
        m_puantaj.Duzenle();
        m_puantaj.Satir().SetValue(QStringLiteral("KacAylik"), i + 1);
        duzen();
    });
    diger->addRow(QStringLiteral("Puantaj Dağılımı"), m_dagilim);
    alt->addLayout(diger);

    auto *secenekler = new QVBoxLayout;
    m_tekToplam = new QCheckBox(QStringLiteral("Tek toplamlı olsun"), this);
    m_tekToplam->setObjectName(QStringLiteral("TekToplam"));
    m_tekToplam->setChecked(true);
    m_nobetGece = new QCheckBox(QStringLiteral("Nöbetler, gece ücretli"), this);
    m_nobetGece->setObjectName(QStringLiteral("NobetGece"));
    m_nobetAyri = new QCheckBox(QStringLiteral("Nöbetler, ayrı olsun"), this);
    m_nobetAyri->setObjectName(QStringLiteral("NobetAyri"));
    secenekler->addWidget(m_tekToplam);
    secenekler->addWidget(m_nobetGece);
    secenekler->addWidget(m_nobetAyri);
    const auto dugme = [&](const QString &ad, const QString &metin, const QString &ipucu,
                           void (TPuantajSayfasi::*is)()) {
        auto *b = new QPushButton(metin, this);
        b->setObjectName(ad);
        b->setToolTip(ipucu);
        // Each button calls its member function on this page.
        connect(b, &QPushButton::clicked, this, [this, is] { (this->*is)(); });
        secenekler->addWidget(b);
    };
    dugme(QStringLiteral("SabitUcretler"), QStringLiteral("Sabit Saat Ücretleri"), QString(),
          &TPuantajSayfasi::SabitUcretler);
    dugme(QStringLiteral("SaatToplami"), QStringLiteral("Saat Toplamı Aktar"), QString(),
          &TPuantajSayfasi::SaatToplami);
    dugme(QStringLiteral("Sifirla"), QStringLiteral("Saat/Ücret Sıfırla"), QString(), &TPuantajSayfasi::Sifirla);
    dugme(QStringLiteral("AylikSaatler"), QStringLiteral("Aylık Saatler"),
          QStringLiteral("Aylık ders programı yerleştirme"), &TPuantajSayfasi::AylikSaatler);
    dugme(QStringLiteral("HaftalikSaatler"), QStringLiteral("Haftalık Saatler"),
          QStringLiteral("Haftalık ders programı belirleme"), &TPuantajSayfasi::HaftalikSaatler);
    alt->addLayout(secenekler);
    ana->addLayout(alt);
    ana->addStretch();
}

TPuantajSayfasi::~TPuantajSayfasi() = default;

// Builds one 4-row table; `haftalik` adds a first column for the weekly hours, whose cells are
// named with day 0 (e.g. "Gun0").
QTableWidget *TPuantajSayfasi::blok(int ilkGun, int sonGun, bool haftalik) {
    const int ek = haftalik ? 1 : 0;
    // For days 15..31 this gives 31-15+1 = 17 columns; for days 1..14 it gives 14+1 = 15.
    auto *t = new QTableWidget(4, sonGun - ilkGun + 1 + ek, this);
    t->setObjectName(haftalik ? QStringLiteral("Blok2") : QStringLiteral("Blok1"));
    QStringList basliklar;
    if (haftalik) basliklar << QStringLiteral("Haftalık");
    for (int d = ilkGun; d <= sonGun; ++d) basliklar << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    t->setHorizontalHeaderLabels(basliklar);
    QStringList satirlar;
    for (const char *s : kSatirAdlari) satirlar << QString::fromUtf8(s);
    t->setVerticalHeaderLabels(satirlar);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setDefaultSectionSize(34);
    if (haftalik) t->setColumnWidth(0, 64);
    t->verticalHeader()->setDefaultSectionSize(22);
    t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Typing a number over a cell replaces it, as in a spreadsheet.
    t->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed);
    for (int r = 0; r < 4; ++r) {
        const QString onEk = QString::fromLatin1(kSatirlar[r]);
        for (int c = 0; c < t->columnCount(); ++c) {
            // In the weekly table, column 0 is day 0 and column c is day c; in the other, column c
            // is day 15+c.
            const int gun = haftalik ? (c == 0 ? 0 : ilkGun + c - 1) : ilkGun + c;
            auto *item = new QTableWidgetItem;
            item->setData(Qt::UserRole, onEk + QString::number(gun));
            item->setTextAlignment(Qt::AlignCenter);
            t->setItem(r, c, item);
        }
    }
    connect(t, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) { hucreDegisti(i); });
    return t;
}

QWidget *TPuantajSayfasi::Alan(const QString &kolon) const { return m_alanlar.value(kolon); }

// Searches both tables cell by cell for the cell named `kolon`; returns null when no cell has that
// name.
QTableWidgetItem *TPuantajSayfasi::Hucre(const QString &kolon) const {
    for (QTableWidget *t : {m_blok1, m_blok2})
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->item(r, c)->data(Qt::UserRole).toString() == kolon) return t->item(r, c);
    return nullptr;
}

void TPuantajSayfasi::hata(const QString &m) {
    if (OnError)
        OnError(m);
    else
        QMessageBox::warning(this, QStringLiteral("Dikkat"), m);
}

// Called for every itemChanged. This includes the page's own text, colour and flag writes, which
// the m_yaziliyor check drops.
void TPuantajSayfasi::hucreDegisti(QTableWidgetItem *item) {
    if (m_yaziliyor) return;
    const QString kolon = item->data(Qt::UserRole).toString();
    const QString metin = item->text().trimmed();
    // With no open timesheet or no person, the typed text is thrown away by redrawing from the
    // row.
    if (!m_puantaj.Acik() || (KisiVar && !KisiVar())) {
        Yenile();
        return;
    }
    QVariant v;
    // An empty cell stores a null value, clearing that day. Text such as "8" stores 8. "-1", "abc"
    // or "40000" shows the message and restores the old value.
    if (!metin.isEmpty()) {
        bool ok = false;
        const int s = metin.toInt(&ok);
        if (!ok || s < 0 || s > 32767) {
            hata(QStringLiteral("\"%1\" geçerli bir saat değil; 0 ile 32767 arası bir tam sayı girin.").arg(metin));
            Yenile();
            return;
        }
        v = s;
    }
    // Duzenle runs before each write to the row, here and in the distribution handler.
    m_puantaj.Duzenle();
    m_puantaj.Satir().SetValue(kolon, v);
    Yenile();
}

// Rewrites the page from TPuantaj. A closed timesheet shows every cell empty, and a null value
// shows as an empty cell.
void TPuantajSayfasi::Yenile() {
    m_kaynak.Changed();
    // Setting a cell's text emits itemChanged; the flag keeps hucreDegisti from writing those
    // values back.
    m_yaziliyor = true;
    for (QTableWidget *t : {m_blok1, m_blok2})
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                QTableWidgetItem *i = t->item(r, c);
                const QVariant v =
                    m_puantaj.Acik() ? m_puantaj.Satir().Value(i->data(Qt::UserRole).toString()) : QVariant();
                i->setText(v.isNull() ? QString() : QString::number(v.toInt()));
            }
    // A stored 2 selects "2 Aylık". Any other value, including none, selects "1 Aylık".
    m_dagilim->setCurrentIndex(m_puantaj.KacAylik() == 2 ? 1 : 0);
    m_yaziliyor = false;
    m_toplamlar->setText(QStringLiteral("Toplamlar:  Gündüz %1   Gece %2   Nöbet %3   EkSaat %4")
                             .arg(m_puantaj.Toplam(QStringLiteral("Gun")))
                             .arg(m_puantaj.Toplam(QStringLiteral("Gece")))
                             .arg(m_puantaj.Toplam(QStringLiteral("Nob")))
                             .arg(m_puantaj.Toplam(QStringLiteral("EkSaat"))));
    duzen();
}

// Colours and locks the day cells from the week-day numbers of the work month, laid out for one or
// two months.
void TPuantajSayfasi::duzen() {
    // An empty distribution is laid out as one month.
    const int k = m_puantaj.KacAylik() == 2 ? 2 : 1;
    const std::array<int, 32> g = m_puantaj.IsAyi().HaftaGunleri(k);
    const QColor zemin = palette().color(QPalette::Window);
    const QColor normal = palette().color(QPalette::Base);
    m_yaziliyor = true;
    for (QTableWidget *t : {m_blok1, m_blok2})
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                QTableWidgetItem *i = t->item(r, c);
                const QString kolon = i->data(Qt::UserRole).toString();
                // Takes the day from the cell name after the row's prefix, e.g. "EkSaat15" gives
                // 15. This number indexes the 32-entry array g.
                const int gun = kolon.mid(QString::fromLatin1(kSatirlar[r]).size()).toInt();
                // The weekly column (day 0) keeps the colour and editable flags it was created
                // with.
                if (gun == 0) continue;
                const int w = g[gun];
                // A value of 0 shows the window colour and makes the cell read-only. Values 1 and
                // 7 are highlighted. Any other value makes a normal editable cell. setBackground
                // and setFlags also emit itemChanged, hence the m_yaziliyor guard around this
                // loop.
                i->setBackground(w == 0 ? zemin : (w == 1 || w == 7) ? kHaftaSonu : normal);
                i->setFlags(w == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            }
    m_yaziliyor = false;
    m_baslik1->setText(m_puantaj.IsAyi().Baslik1());
    m_baslik2->setText(m_puantaj.IsAyi().Baslik2(k));
}

// Fills in the wages from the standard day and night wages, the person's UcretFarki and the
// rounding margin of the settings. A failure's message is shown; the page is redrawn either way.
void TPuantajSayfasi::SabitUcretler() {
    if (KisiVar && !KisiVar()) return;
    QString h;
    if (!m_puantaj.SabitUcretler(m_ayarlar.GunduzUcreti, m_ayarlar.GeceUcreti,
                                 m_kisi.Dataset().Float(QStringLiteral("UcretFarki")), m_ayarlar.YuvarlamaPayi, h))
        hata(h);
    Yenile();
}

// Passes the three check boxes to TPuantaj as the options for carrying the hour totals over.
void TPuantajSayfasi::SaatToplami() {
    if (KisiVar && !KisiVar()) return;
    TToplamSecenekleri s;
    s.TekToplam = m_tekToplam->isChecked();
    s.NobetGece = m_nobetGece->isChecked();
    s.NobetAyri = m_nobetAyri->isChecked();
    QString h;
    if (!m_puantaj.SaatToplamiAktar(s, h)) hata(h);
    Yenile();
}

void TPuantajSayfasi::Sifirla() {
    if (KisiVar && !KisiVar()) return;
    QString h;
    if (!m_puantaj.Sifirla(h)) hata(h);
    Yenile();
}

void TPuantajSayfasi::AylikSaatler() {
    if (KisiVar && !KisiVar()) return;
    QString h;
    // A failure that returns no message is not reported.
    if (!m_puantaj.AylikSaatler(h) && !h.isEmpty()) hata(h);
    Yenile();
}

void TPuantajSayfasi::HaftalikSaatler() {
    if (KisiVar && !KisiVar()) return;
    QString h;
    if (!m_puantaj.HaftalikSaatler(h)) hata(h);
    Yenile();
}
