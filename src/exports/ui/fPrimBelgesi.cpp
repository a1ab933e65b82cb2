/*
 * Builds the "Prim Belgesi" window: a toolbar of actions with a premium-type list, and tabs for
 * the employer, the accrual figures and the insured persons. Each line edit is registered in
 * m_alanlar under its column name. AlanlariYaz copies the workplace record m_islem->Isyeri into
 * the edits, and AlanlariOku writes the editable ones back. Every action and closing the window
 * read the edits first. Changing the premium type sets PrimTuru and reloads the summary grid, and
 * the current grid row drives the person label above it. Closing saves the workplace record
 * through done.
 */
#include "exports/ui/fPrimBelgesi.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "components/Globals.h"
#include "components/SayiOkuma.h"
#include "components/Yuvarlama.h"
#include "storage/EdbModule.h"

namespace {
// A fixed Turkish locale gives comma decimals whatever the system locale is.
const QLocale Tr(QLocale::Turkish, QLocale::Turkey);

// These columns are shown, edited and read as decimal numbers; all others are handled as text.
bool SayiAlani(const QString &k) {
    return k.startsWith(u"EsasKazanc") || k.startsWith(u"PrimOrani") || k.startsWith(u"PrimTutari") ||
           k == u"PrimToplami";
}
// Count columns are only right-aligned; they are still written and read as text.
bool TamSayiAlani(const QString &k) { return k.endsWith(u"Sayisi"); }

QString Metin(const QVariant &v) {
    // An invalid date shows as an empty cell; a double passes to TutarMetni with 2 digits and the
    // ',' and '.' characters.
    if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? v.toDate().toString(u"dd.MM.yyyy") : QString();
    if (v.typeId() == QMetaType::Double) return TutarMetni(v.toDouble(), 2, u',', u'.');
    return v.toString();
}

QString KaydetmeSec(QWidget *parent, const TPrimBelgesiIslem::TOneri &o) {
    QFileDialog d(parent, QStringLiteral("Excel Dosyası Seç"), QStringLiteral("."), o.Filtre);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // mid(1) drops the first character of Uzanti, because setDefaultSuffix expects the suffix
    // without its dot.
    d.setDefaultSuffix(o.Uzanti.mid(1));
    d.selectFile(o.Ad);
    // Cancelling or choosing nothing returns an empty path, which callers treat as "do not save".
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}
}  // namespace

TPrimBelgesi::TPrimBelgesi(TEdbModule &module, TPrimBelgesiAyarlari ayarlar, TListelerAyarlari listeAyarlari,
                           TOnizle onizle, QWidget *parent)
    : QDialog(parent), m_module(module), m_listeAyarlari(std::move(listeAyarlari)), m_onizle(std::move(onizle)) {
    setWindowTitle(QStringLiteral("Prim Belgesi"));
    setObjectName(QStringLiteral("PrimBelgesi"));
    // The task object must exist before the widgets, since the premium list is filled from its
    // PrimTurleri.
    m_islem = std::make_unique<TPrimBelgesiIslem>(module, std::move(ayarlar));
    DosyaSec = KaydetmeSec;
    Uyar = [](QWidget *p, const QString &m) { QMessageBox::warning(p, QStringLiteral("Dikkat"), m); };
    DosyaAc = [](const QString &f) { QDesktopServices::openUrl(QUrl::fromLocalFile(f)); };

    auto *arac = new QHBoxLayout;
    // dugme stores the new button through the reference. Auto-default is off, so Enter in a field
    // does not press a toolbar button.
    const auto dugme = [this, arac](QPushButton *&b, const char *ad, const QString &baslik) {
        b = new QPushButton(baslik, this);
        b->setObjectName(QString::fromLatin1(ad));
        b->setAutoDefault(false);
        arac->addWidget(b);
    };
    // The exit button is kept only locally; its accept goes through done, which saves the record.
    QPushButton *cikis = nullptr;
    dugme(cikis, "BtnCikis", QStringLiteral("Çıkış"));
    dugme(BtnHesapla, "BtnHesapla", QStringLiteral("Hesapla"));
    dugme(BtnPrimFormu, "BtnPrimFormu", QStringLiteral("Aylık Prim Formu"));
    dugme(BtnEksikFormu, "BtnEksikFormu", QStringLiteral("Eksik Gün Formu"));
    dugme(BtnEBildirge, "BtnEBildirge", QStringLiteral("E-Bildirge"));
    dugme(BtnEBildirge2, "BtnEBildirge2", QStringLiteral("E-Bildirge-2"));
    dugme(BtnEMuhtasar, "BtnEMuhtasar", QStringLiteral("E-Muhtasar"));
    ComboPrimler = new QComboBox(this);
    ComboPrimler->setObjectName(QStringLiteral("ComboPrimler"));
    ComboPrimler->addItems(m_islem->PrimTurleri());
    // The filter turns Enter in the list into a move to the next field.
    ComboPrimler->installEventFilter(this);
    arac->addWidget(ComboPrimler, 1);
    connect(cikis, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnHesapla, &QPushButton::clicked, this, &TPrimBelgesi::Hesapla);
    connect(BtnPrimFormu, &QPushButton::clicked, this, [this] { PrimFormu(false); });
    connect(BtnEksikFormu, &QPushButton::clicked, this, [this] { PrimFormu(true); });
    using B = TPrimBelgesiIslem::Bildirge;
    connect(BtnEBildirge, &QPushButton::clicked, this, [this] { Bildirge(B::EBildirge); });
    connect(BtnEBildirge2, &QPushButton::clicked, this, [this] { Bildirge(B::EBildirge2); });
    connect(BtnEMuhtasar, &QPushButton::clicked, this, [this] { Bildirge(B::EMuhtasar); });

    Sayfalar = new QTabWidget(this);
    Sayfalar->addTab(IsverenSayfasi(), QStringLiteral("İşveren Bilgileri"));
    Sayfalar->addTab(TahakkukSayfasi(), QStringLiteral("Tahakkuk Bilgileri"));
    Sayfalar->addTab(SigortalilarSayfasi(), QStringLiteral("Sigortalılar"));
    // The window opens on the "Sigortalılar" tab.
    Sayfalar->setCurrentIndex(2);

    auto *l = new QVBoxLayout(this);
    l->addLayout(arac);
    l->addWidget(Sayfalar, 1);
    resize(980, 560);

    // A failure to open the workplace is only shown; the fields are then filled from whatever
    // Isyeri holds.
    try {
        m_islem->IsyeriAc();
    } catch (const EdbError &e) {
        Uyar(this, e.Message);
    }
    AlanlariYaz();
    OzetiAc();
    // The signal is connected after the first load, so filling the list and the initial OzetiAc do
    // not reload the summary twice.
    connect(ComboPrimler, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_islem->PrimTuru = i;
        OzetiAc();
    });
}

TPrimBelgesi::~TPrimBelgesi() = default;

// Every field is keyed by its column name, which is also its object name; read-only fields are
// skipped when the edits are read back.
QLineEdit *TPrimBelgesi::AlanEkle(const QString &kolon, bool saltOkunur) {
    auto *e = new QLineEdit(this);
    e->setObjectName(kolon);
    e->setReadOnly(saltOkunur);
    if (SayiAlani(kolon) || TamSayiAlani(kolon)) e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    m_alanlar.insert(kolon, e);
    return e;
}

QWidget *TPrimBelgesi::IsverenSayfasi() {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *sicil = new QGroupBox(QStringLiteral("İşyeri Sicil No"), w);
    auto *g = new QGridLayout(sicil);
    const char *const parcalar[][2] = {
        {"IsyeriSicilM", "M"}, {"IsyeriIsKolu", "İş Kolu Kd."},    {"IsyeriUnite", "Ünite Kodu"},
        {"IsyeriUniteX", ""},  {"IsyeriSiraNo", "İşyeri Sıra No"}, {"IsyeriIli", "İl-İlçe Kodu"},
        {"IsyeriIlce", ""},    {"IsyeriKonNo", "Kontrol No"},      {"IsyeriAraci", "Alt İşv."}};
    int c = 0;
    // Each part of the registry number gets its label in row 0 and its field below it in row 1,
    // one column per part.
    for (const auto &p : parcalar) {
        g->addWidget(new QLabel(QString::fromUtf8(p[1]), sicil), 0, c);
        g->addWidget(AlanEkle(QString::fromLatin1(p[0])), 1, c);
        ++c;
    }
    v->addWidget(sicil);
    // kisim builds the same nine fields with a prefix, e.g. "Isveren" + "Unvani1" gives the column
    // "IsverenUnvani1"; empty captions mark continuation lines.
    const auto kisim = [this, w](const QString &baslik, const QString &on) {
        auto *b = new QGroupBox(baslik, w);
        auto *f = new QFormLayout(b);
        const QString adlar[][2] = {{QStringLiteral("Unvani1"), QStringLiteral("Adı / Unvanı")},
                                    {QStringLiteral("Unvani2"), QString()},
                                    {QStringLiteral("Adresi1"), QStringLiteral("Adresi")},
                                    {QStringLiteral("Adresi2"), QString()},
                                    {QStringLiteral("Adresi3"), QString()},
                                    {QStringLiteral("Telefon"), QStringLiteral("Telefon")},
                                    {QStringLiteral("EPosta"), QStringLiteral("E-Posta")},
                                    {QStringLiteral("KimlikNo"), QStringLiteral("T.C. Kimlik No")},
                                    {QStringLiteral("VergiNo"), QStringLiteral("Vergi No")}};
        for (const auto &a : adlar) f->addRow(a[1], AlanEkle(on + a[0]));
        return b;
    };
    auto *h = new QHBoxLayout;
    h->addWidget(kisim(QStringLiteral("İşverenin"), QStringLiteral("Isveren")));
    h->addWidget(kisim(QStringLiteral("Alt İşverenin / Devir Alanın"), QStringLiteral("Araci")));
    v->addLayout(h);
    v->addStretch();
    return w;
}

QWidget *TPrimBelgesi::TahakkukSayfasi() {
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Esas Kazanç"), w), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Oran (%)"), w), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Prim Tutarı"), w), 0, 3);
    const QString kollar[] = {QStringLiteral("Kısa Vadeli Sigorta Kolları Primi (%2)"),
                              QStringLiteral("Malüllük, Yaşlılık ve Ölüm Sigortası Primi (%20)"),
                              QStringLiteral("Genel Sağlık Sigortası Primi (%12,5)"),
                              QStringLiteral("Sosyal Güvenlik Destek Primi (%30)"),
                              QStringLiteral("İşsizlik Sigortası Primi (%3)")};
    // One row per insurance branch: for i = 0 the fields are EsasKazanc1, PrimOrani1 and
    // PrimTutari1; only the rate can be edited.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(kollar[i], w), i + 1, 0);
        g->addWidget(AlanEkle(QStringLiteral("EsasKazanc%1").arg(i + 1), true), i + 1, 1);
        g->addWidget(AlanEkle(QStringLiteral("PrimOrani%1").arg(i + 1)), i + 1, 2);
        g->addWidget(AlanEkle(QStringLiteral("PrimTutari%1").arg(i + 1), true), i + 1, 3);
    }
    g->addWidget(new QLabel(QStringLiteral("Genel Toplam"), w), 6, 0);
    g->addWidget(AlanEkle(QStringLiteral("PrimToplami"), true), 6, 3);
    const QString sayilar[][2] = {{QStringLiteral("SigortaliSayisi"), QStringLiteral("Sigortalı Sayısı")},
                                  {QStringLiteral("PrimGunSayisi"), QStringLiteral("Prim Gün Sayısı")},
                                  {QStringLiteral("IseGirenSayisi"), QStringLiteral("İşe Giren Sayısı")},
                                  {QStringLiteral("IstenAyrSayisi"), QStringLiteral("İşten Ayrılan Sayısı")},
                                  {QStringLiteral("BelgeTuru"), QStringLiteral("BELGE TÜRÜ")}};
    int r = 7;
    for (const auto &s : sayilar) {
        g->addWidget(new QLabel(s[1], w), r, 0);
        // Of the counts, only BelgeTuru can be edited.
        g->addWidget(AlanEkle(s[0], s[0] != u"BelgeTuru"), r, 1);
        ++r;
    }
    g->setRowStretch(r, 1);
    g->setColumnStretch(0, 2);
    return w;
}

QWidget *TPrimBelgesi::SigortalilarSayfasi() {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    m_kisiEtiketi = new QLabel(w);
    m_kisiEtiketi->setObjectName(QStringLiteral("KisiEtiketi"));
    v->addWidget(m_kisiEtiketi);
    const auto &kolonlar = TPrimBelgesiIslem::OzetKolonlari();
    // The grid has one column per summary column; it cannot be edited and selects one whole row.
    Grid = new QTableWidget(0, int(kolonlar.size()), w);
    Grid->setObjectName(QStringLiteral("Grid"));
    QStringList basliklar;
    for (const auto &k : kolonlar) basliklar << k.Baslik;
    Grid->setHorizontalHeaderLabels(basliklar);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setVisible(false);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Any change of the current cell refreshes the person label.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { KisiGoster(); });
    v->addWidget(Grid, 1);
    return w;
}

// ---------------------------------------------------------------- data

void TPrimBelgesi::AlanlariYaz() {
    // A missing key gives an invalid value, so a number field shows zero and a text field stays
    // empty.
    for (auto it = m_alanlar.cbegin(); it != m_alanlar.cend(); ++it) {
        const QVariant v = m_islem->Isyeri.value(it.key());
        if (SayiAlani(it.key()))
            it.value()->setText(Tr.toString(v.toDouble(), 'f', it.key().startsWith(u"PrimOrani") ? 1 : 2));
        else
            it.value()->setText(v.toString());
    }
}

void TPrimBelgesi::AlanlariOku() {
    for (auto it = m_alanlar.cbegin(); it != m_alanlar.cend(); ++it) {
        // Read-only fields hold computed values and are never written back.
        if (it.value()->isReadOnly()) continue;
        const QString t = it.value()->text().trimmed();
        if (SayiAlani(it.key())) {
            // Rates and amounts as the clerk types them; a text the number
            // rule cannot read keeps the stored value.
            const TOkunanSayi s = YazilanSayi(t);
            if (s.Gecerli) m_islem->Isyeri[it.key()] = s.Deger;
        } else {
            // Text fields are stored trimmed, an empty text included.
            m_islem->Isyeri[it.key()] = t;
        }
    }
}

void TPrimBelgesi::OzetiAc() {
    // A failure to load is shown, and the grid is still rebuilt from the summary as it stands.
    try {
        m_islem->OzetAc();
    } catch (const EdbError &e) {
        Uyar(this, e.Message);
    }
    GrideYaz();
}

void TPrimBelgesi::GrideYaz() {
    const TRaporTablosu &t = m_islem->Ozet;
    const auto &kolonlar = TPrimBelgesiIslem::OzetKolonlari();
    Grid->setRowCount(int(t.SatirSayisi()));
    for (int r = 0; r < Grid->rowCount(); ++r)
        for (int c = 0; c < Grid->columnCount(); ++c) {
            // Each grid column looks up its own field by name, so the summary's column order does
            // not matter.
            const QVariant v = t.Deger(r, t.KolonNo(kolonlar[c].Alan));
            auto *item = new QTableWidgetItem(Metin(v));
            // Only text and date values stay left-aligned.
            if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QDate)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, c, item);
        }
    // Selecting the first row fills the person label; with no rows, KisiGoster clears it.
    if (Grid->rowCount() > 0) Grid->setCurrentCell(0, 0);
    KisiGoster();
}

void TPrimBelgesi::KisiGoster() {
    const TRaporTablosu &t = m_islem->Ozet;
    const int r = Grid->currentRow();
    // currentRow is -1 when nothing is selected, and the label is then cleared.
    if (r < 0 || r >= t.SatirSayisi()) {
        m_kisiEtiketi->clear();
        return;
    }
    const auto d = [&](const char *k) { return t.Deger(r, t.KolonNo(QString::fromLatin1(k))).toString().trimmed(); };
    // The reason code is turned into text by EksikGunNedenleri; a code outside that list gives an
    // empty text.
    const int neden = t.Deger(r, t.KolonNo(QStringLiteral("EksikGunNedeni"))).toInt();
    m_kisiEtiketi->setText(QStringLiteral("<b>%1 %2</b> &nbsp; T.C. Kimlik No: %3 &nbsp; Sigorta No: %4 &nbsp; "
                                          "Eksik Gün Nedeni: %5")
                               .arg(d("PerAdi").toHtmlEscaped(), d("Soyadi").toHtmlEscaped(), d("KimlikNo"),
                                    d("SigSicil").toHtmlEscaped(), EksikGunNedenleri().value(neden)));
}

// ---------------------------------------------------------------- actions

void TPrimBelgesi::Hesapla() {
    // The typed rates are read first, so the calculation uses them; the results are written back
    // even after an error.
    AlanlariOku();
    try {
        m_islem->Hesapla();
    } catch (const EdbError &e) {
        Uyar(this, e.Message);
    }
    AlanlariYaz();
}

void TPrimBelgesi::PrimFormu(bool eksikGun) {
    AlanlariOku();
    TListeler l(m_module, m_listeAyarlari);
    // The flag picks the missing-days form or the monthly premium form.
    const bool hazir = eksikGun ? l.Set_EksikBelgesi() : l.Set_PrimBelgesi();
    if (!hazir) {
        // A rejected report file gets a fixed message; any other failure shows the list's own
        // error.
        Uyar(this, l.Reddedildi ? QStringLiteral("Uygun olmayan rapor dosyası") : l.Hata);
        return;
    }
    // The forms print this window's summary and workplace row.
    l.Veri.table1 = m_islem->Ozet;
    // The workplace record becomes a one-row table whose columns are its keys; its values are
    // added in the same iteration order, so each value lands under its key.
    TRaporTablosu isyeri(m_islem->Isyeri.keys());
    std::vector<QVariant> satir;
    for (const QVariant &v : m_islem->Isyeri) satir.push_back(v);
    isyeri.SatirEkle(std::move(satir));
    l.Veri.tableX = isyeri;
    // Without a preview callback, the form is prepared but not shown.
    if (m_onizle) m_onizle(this, l.Sablon, l.Veri, l.RaporAdi);
    if (Grid->rowCount() > 0) Grid->setCurrentCell(0, 0);
}

void TPrimBelgesi::Bildirge(TPrimBelgesiIslem::Bildirge tur) {
    AlanlariOku();
    // The record is saved before the export, and a failed save stops it.
    try {
        m_islem->IsyeriKaydet();
    } catch (const EdbError &e) {
        Uyar(this, e.Message);
        return;
    }
    // The last file name is cleared first, so a failed or cancelled export does not leave an older
    // path behind.
    Globals::SonDosyaAdi.clear();
    TCalismaKitabi kitap;
    if (!m_islem->Hazirla(tur, kitap)) {
        Uyar(this, m_islem->Hata);
        return;
    }
    // An unset DosyaSec, or a cancelled dialog, ends the export without writing.
    const QString yol = DosyaSec ? DosyaSec(this, m_islem->Oneri(tur)) : QString();
    if (yol.isEmpty()) return;
    if (!m_islem->Kaydet(tur, kitap, yol)) {
        Uyar(this, m_islem->Hata);
        return;
    }
    Globals::SonDosyaAdi = yol;
    // The written file is opened only when DosyaAc is set.
    if (DosyaAc) DosyaAc(yol);
}

void TPrimBelgesi::done(int r) {
    // Every way of closing (exit, Esc or the window frame) reads the edits and saves the record; a
    // save error is shown and the window still closes.
    AlanlariOku();
    try {
        m_islem->IsyeriKaydet();
    } catch (const EdbError &e) {
        Uyar(this, e.Message);
    }
    QDialog::done(r);
}

bool TPrimBelgesi::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Return or Enter in a filtered widget moves the focus on and is consumed; other keys go
        // to the usual handling.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
