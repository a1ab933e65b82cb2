/*
 * Builds the "Nakit Bilgileri" dialog over m_logic, which supplies two data sources. The document
 * row is bound field by field to TDBEdit controls on the "Bilgiler" tab. The account lines appear
 * through TNakitKodModeli on the "Kodlar" tab, beside read-only totals. Toolbar actions and F-keys
 * lead to Kaydet, which first commits pending input, then merges the totals and writes the log
 * under a year lock. The other commands reset the amounts, replace the codes with the defaults,
 * open the default-code editor, or ask RaporGoster for a named report. The constructor opens
 * m_logic through KayitPenceresi::Ac, and the destructor closes it.
 */
#include "reports/ui/fNakit.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

#include "components/Yuvarlama.h"
#include "components/ui/AracKomutlari.h"
#include "components/ui/DBEdit.h"
#include "records/VarsayilanKayitlar.h"
#include "records/ui/KayitPenceresi.h"
#include "records/ui/fDefKayitlar.h"
#include "storage/EdbModule.h"
#include "storage/YilKilidi.h"

namespace {
// The account lines with their Turkish headings and amounts as the clerk reads them.
class TNakitKodModeli : public TDatasetGridModel {
public:
    using TDatasetGridModel::TDatasetGridModel;
    // Gives the eight Turkish column headings. A section past the list gets an empty QVariant,
    // because QStringList::value returns a default.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const QStringList basliklar{
            "İşlemNo", "SıraNo", "Hesap No", "Finans Kodu", "Ekonomik Kod", "Hesap / Ayrıntı Adı", "Borç", "Alacak"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return basliklar.value(section);
        return TDatasetGridModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex &index, int role) const override {
        const QVariant v = TDatasetGridModel::data(index, role);
        const int k = index.column();  // 6 Borc, 7 Alacak
        // Columns 6 and up (Borç, Alacak) show amounts with 2 decimals and are right-aligned. Null
        // values stay null, so empty cells stay blank.
        if (k >= 6 && role == Qt::DisplayRole && !v.isNull()) return TutarMetni(v.toDouble(), 2, u',', u'.');
        if (k >= 6 && role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        return v;
    }
};

// Pairs a caption with the name of the field an edit is bound to.
struct TBilgiAlani {
    const char *etiket;
    const char *kolon;
};
// Codes and names, then the document texts, the creditor, the officials and the amounts.
const TBilgiAlani kSol[] = {
    {"Saym. Kodu", "SaymanKodu"},
    {"Saymanlık Adı", "Saymanlik"},
    {"Kurum Kodu", "KurumKodu"},
    {"Kurum Adı....", "KurumAdi"},
    {"Birim Kodu....", "BirimKodu"},
    {"Birim Adı.......", "BirimAdi"},
    {"Bütçe Yılı......", "ButceYili"},
    {"Kurumsal Kod", "Kurumsal"},
    {"Fonksiyonel", "Fonksiyonel"},
    {"Açıklama ve Ekler", "Belgeler1"},
    {"", "Belgeler2"},
    {"", "Belgeler3"},
    {"", "Belgeler4"},
    {"", "Belgeler5"},
};
// The right-hand column: the creditor, the officials and the two tax amounts.
const TBilgiAlani kSag[] = {
    {"İlgilinin Adı Soyadı......", "AlacakliAdi"},   {"Vergi Kimlik No..........", "VergiNo"},
    {"Banka ve Şubesi......", "BankaSubesi"},        {"Banka Hesap No......", "BankaHesNo"},
    {"Vergi Dairesi..............", "VergiDairesi"}, {"Mutemet....................", "Mutemet"},
    {"Mutemet Ünvanı........", "MutemetUnvani"},     {"Tahakkuk Memuru....", "TahMemuru"},
    {"Tah. Mem. Ünvanı....", "TahMemUnvani"},        {"İta Amiri.....................", "ItaAmiri"},
    {"İta Amirinin Ünvanı....", "ItaAmiriUnvani"},   {"Muhasebe Yetkilisi....", "MuhYetkilisi"},
    {"Muh. Yetkilisi Ünvanı", "YetkiliUnvani"},      {"Eğt. Katkı Payı...........", "EgtKatkiPayi"},
    {"Özel Tük.Vergisi........", "OzelVergi"},       {"İş Yeri Sicil No...........", "EkBilgi1"},
    {"Ait olduğu Dönem.....", "EkBilgi2"},
};
}  // namespace

TNakit::TNakit(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi, const TListeSinirlari &secim,
               const QString &prgDataDir, QWidget *parent)
    : QDialog(parent), m_logic(module, ayar, islemTarihi, secim), m_module(module), m_prgDataDir(prgDataDir) {
    setObjectName(QStringLiteral("Nakit"));
    setWindowTitle(QStringLiteral("Nakit Bilgileri"));
    // A replaceable confirmation. By default it asks Yes/No; if it is set to empty, Varsayilanlar
    // proceeds without asking.
    VarsayilanOnayi = [](QWidget *p) {
        return QMessageBox::question(p, QStringLiteral("Dikkat"),
                                     QStringLiteral("Var olan kayıtlar silinecek ve\nvarsayılan kayıtlar eklenecek!\n\n"
                                                    "Devam etmek istiyor musunuz?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    auto *kok = new QVBoxLayout(this);
    auto *tb = new QToolBar(this);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TAracKomutlari komut(tb, this, &m_actions);
    komut.Ekle("Cikis", QStringLiteral("Çıkış"), QStringLiteral("Çık ve Geri Dön"), [this] { accept(); });
    komut.Ekle("Kaydet", QStringLiteral("Kaydet"), QStringLiteral("Hesapla ve Kaydet"), [this] { Kaydet(); });
    komut.Ekle("FormuGoster", QStringLiteral("Nakit Göster"), QStringLiteral("Nakit Göster"),
               [this] { FormuGoster(); });
    komut.Ekle("BtnSifirla", QStringLiteral("Sıfırla"), QStringLiteral("Borç / Alacak Sıfırla"), [this] { Sifirla(); });
    komut.Ekle("Guncelle", QStringLiteral("Varsayılanlar"), QStringLiteral("Varsayılan Nakit Kodları"),
               [this] { Varsayilanlar(); });
    komut.Ekle("BtnDefKodlar", QStringLiteral("Kodları Düzenle"), QStringLiteral("Varsayılan Kodları Düzenle"),
               [this] { VarsayilanlariDuzenle(); });
    komut.Ekle("BtnListeYaz", QStringLiteral("Kod Listesi"), QStringLiteral("Nakit Kodları Listesi"),
               [this] { ListeYaz(); });
    kok->addWidget(tb);

    m_tabs = new QTabWidget(this);
    kok->addWidget(m_tabs);
    TEdbDataSource &bil = m_logic.BilgiKaynak();
    // Binds a new edit to the named field of the document row and sends its errors to hata.
    // m_edits keys it by lower-case name.
    auto alan = [&](QWidget *sahip, const QString &kolon) {
        auto *e = new TDBEdit(sahip);
        e->setObjectName(kolon);
        e->SetField(bil.Field(kolon));
        e->OnError = [this](const QString &m) { hata(m); };
        m_edits.insert(kolon.toLower(), e);
        return e;
    };

    // Tab "Bilgiler": the document row, in the clerk's order of entry.
    auto *bilgiler = new QWidget(m_tabs);
    auto *bl = new QGridLayout(bilgiler);
    QList<QWidget *> sira;
    int r = 0;
    for (const TBilgiAlani &a : kSol) {
        // Entries with an empty caption continue the row above, so the Belgeler lines share the
        // one "Açıklama ve Ekler" label.
        if (*a.etiket) bl->addWidget(new QLabel(QString::fromUtf8(a.etiket), bilgiler), r, 0);
        QWidget *e = alan(bilgiler, QLatin1String(a.kolon));
        bl->addWidget(e, r++, 1);
        sira << e;
    }
    r = 0;
    for (const TBilgiAlani &a : kSag) {
        bl->addWidget(new QLabel(QString::fromUtf8(a.etiket), bilgiler), r, 2);
        TDBEdit *e = alan(bilgiler, QLatin1String(a.kolon));
        // The two tax amount fields are right-aligned like numbers.
        if (QByteArray(a.kolon).startsWith("Egt") || QByteArray(a.kolon).startsWith("OzelV"))
            e->setAlignment(Qt::AlignRight);
        bl->addWidget(e, r++, 3);
        sira << e;
    }
    bl->setColumnStretch(1, 1);
    bl->setColumnStretch(3, 1);
    // The stretch row sits below the longer column (17 rows from kSag), which keeps the fields
    // packed at the top.
    bl->setRowStretch(std::max<int>(std::size(kSol), std::size(kSag)), 1);
    // Tab order runs down the whole left column, then down the right one.
    for (int i = 1; i < sira.size(); ++i) QWidget::setTabOrder(sira[i - 1], sira[i]);
    m_tabs->addTab(bilgiler, QStringLiteral("Bilgile&r"));

    // Tab "Kodlar": the account lines and the document totals the merge fills.
    auto *kodlar = new QWidget(m_tabs);
    auto *kl = new QVBoxLayout(kodlar);
    m_model = new TNakitKodModeli(m_logic.KodKaynak(), this);
    m_model->OnError = [this](const QString &m) { hata(m); };
    m_grid = new QTableView(kodlar);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    kl->addWidget(m_grid);
    auto *toplamlar = new QHBoxLayout;
    for (const auto &[etiket, kolon] : {std::pair{"Tahakkuk", "Tahakkuk"}, std::pair{"Kesintiler", "Kesintiler"},
                                        std::pair{"Ödenecek", "Odenecek"}, std::pair{"Gv.İadesi", "GvIadesi"}}) {
        toplamlar->addWidget(new QLabel(QString::fromUtf8(etiket), kodlar));
        auto *e = new TDBEdit(kodlar);
        e->setObjectName(QLatin1String(kolon));
        std::unique_ptr<IFieldLink> link = bil.Field(QLatin1String(kolon));
        // ReadOnly is set before SetField receives the link.
        link->ReadOnly = true;  // the merge fills them
        e->SetField(std::move(link));
        m_edits.insert(QString::fromLatin1(kolon).toLower(), e);
        // No focus policy keeps the totals out of the tab chain.
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #e0e0e0; color: blue; }"));
        toplamlar->addWidget(e);
    }
    kl->addLayout(toplamlar);
    m_tabs->addTab(kodlar, QStringLiteral("&Kodlar"));

    // The sources are opened through KayitPenceresi::Ac, and an opening error goes to hata. The
    // grid is filled only afterwards.
    KayitPenceresi::Ac([this] { m_logic.Ac(); }, [this](const QString &m) { hata(m); });
    m_model->Reload();
    // Starting widths for the eight columns, in pixels.
    const int genislik[] = {60, 50, 65, 75, 90, 220, 95, 95};
    for (int i = 0; i < 8; ++i) m_grid->setColumnWidth(i, genislik[i]);
    resize(880, 600);
}

TNakit::~TNakit() { m_logic.Kapat(); }

void TNakit::hata(const QString &mesaj) { QMessageBox::warning(this, QStringLiteral("Dikkat"), mesaj); }

// Commits what the clerk is still typing, then asks m_logic to store pending changes. It returns
// false after showing m_logic.Hata.
bool TNakit::bekleyenleriKaydet() {
    // A value still being typed is written first, as leaving the field does.
    if (auto *e = qobject_cast<TDBEdit *>(focusWidget())) emit e->editingFinished();
    // An open cell editor gives its text to the grid when it loses the focus.
    if (QWidget *f = QApplication::focusWidget(); f && f != m_grid && m_grid->isAncestorOf(f)) m_grid->setFocus();
    if (m_logic.BekleyenleriKaydet()) return true;
    hata(m_logic.Hata);
    return false;
}

void TNakit::yenile() { m_model->Reload(); }

void TNakit::Kaydet() {
    if (!bekleyenleriKaydet()) return;
    // While the merge writes rows, the window is repainted but clerk input is held back.
    m_logic.SatirYazildi = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // The merge reads the run's results: it holds the year as a run does, and
    // the run log keeps it, so that the run is not undone under it.
    std::optional<TYilKilidi> kilit;
    try {
        // If the lock cannot be taken, nothing is merged. The optional releases the lock when
        // Kaydet returns.
        kilit.emplace(m_module, QStringLiteral("Nakit bilgileri"));
    } catch (const EdbError &e) {
        hata(e.Message);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_logic.ToplamlariBirlestir();
        m_logic.GunlugeYaz();
    } catch (const EdbError &e) {
        // The cursor is restored before the message box, and the grid is reloaded to show the
        // stored rows.
        QApplication::restoreOverrideCursor();
        hata(QStringLiteral("Nakit bilgileri hesaplanamadı; hiçbir satır değiştirilmedi:\n%1").arg(e.Message));
        yenile();
        return;
    }
    QApplication::restoreOverrideCursor();
    yenile();
    // After a successful merge, the first account line is selected when there is one.
    if (m_logic.Kodlar().RecordCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 0));
}

void TNakit::FormuGoster() {
    if (!bekleyenleriKaydet()) return;
    // The document is stored first so the report reads the current values; the code list report
    // does not need that.
    if (RaporGoster) RaporGoster(this, QStringLiteral("Set_NakitFisi"));
}

void TNakit::ListeYaz() {
    if (RaporGoster) RaporGoster(this, QStringLiteral("Set_NakitKodu"));
}

void TNakit::Sifirla() {
    try {
        m_logic.Sifirla();
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    yenile();
}

void TNakit::Varsayilanlar() {
    try {
        // When there are no defaults, nothing is asked, changed or reloaded.
        if (!m_logic.VarsayilanlarVar()) return;
        if (VarsayilanOnayi && !VarsayilanOnayi(this)) return;
        m_logic.VarsayilanKodlar();
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    yenile();
}

void TNakit::VarsayilanlariDuzenle() {
    // The default-code editor runs modally on the root directory and the program data directory.
    TDefKayitlar w(m_module.DBRootDir, m_prgDataDir, VarsayilanTurleri::NakitKodlari(), this);
    w.exec();
}

// The F-keys act on release. Other keys go to QDialog.
void TNakit::keyReleaseEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_F2: Kaydet(); return;
    case Qt::Key_F7: Varsayilanlar(); return;
    case Qt::Key_F8: FormuGoster(); return;
    case Qt::Key_F10: accept(); return;
    default: QDialog::keyReleaseEvent(event);
    }
}

void TNakit::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Outside the grid, Enter moves to the next field. Inside it, Enter keeps its normal grid
    // behaviour.
    if (enter && !m_grid->hasFocus()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
