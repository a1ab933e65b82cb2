/*
 * Dialog for preparing a bank payment file: it loads the bank layouts from DefBankalar.csv, the
 * institution's stored bank data and the payment rows, and shows the rows in an editable grid with
 * a tick per person. Amount cells keep their number in Qt::UserRole and their formatted text
 * apart; tutarDegisti keeps the two in step, and Satirlar reads the numbers back over the stored
 * rows. kaydet posts the rows and then the bank data, and both Olustur and done call it first.
 * Olustur builds the file only after a successful save and once no row has a problem. DosyaSor,
 * Mesaj and DosyaAc are replaceable hooks that are checked before each call, so an empty hook
 * skips that prompt.
 */
#include "exports/ui/fBankOdeListesi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/Globals.h"
#include "components/SayiOkuma.h"
#include "components/Yuvarlama.h"
#include "exports/OdentiListesi.h"
#include "storage/EdbModule.h"

namespace {

// Grid columns: the clerk's "into the file" tick, then BankOde's columns.
const char *const kKolonlar[] = {"",          "KayitNo",  "BankHesNo", "PerAdi",   "Soyadi",   "KimlikNo",
                                 "OdeTutari", "Ozel1Kes", "Ozel2Kes",  "Ozel3Kes", "Ozel4Kes", "NetOdenen"};
// Must equal the entries of kKolonlar and the header labels: 7 fixed labels, plus 4 deduction
// labels, plus NetÖdenen gives 12.
constexpr int kKolonSayisi = 12;
// Indices into kKolonlar. The four deduction columns are kOzel1..kOzel1+3 (7 to 10), which is why
// kNet is 11.
constexpr int kDosyaya = 0, kKayitNo = 1, kHesap = 2, kAdi = 3, kSoyadi = 4, kKimlik = 5, kOdeTutari = 6, kOzel1 = 7,
              kNet = 11;

// Columns 6 to 11 (the payment amount, the four deductions and the net) are the only ones whose
// edits are parsed as amounts.
bool TutarKolonu(int kolon) { return kolon >= kOdeTutari && kolon <= kNet; }
// Display text for an amount, always with two decimals.
QString Tutar(double v) { return TutarMetni(v, 2, u',', u'.'); }
// The amount a cell holds: what the clerk typed once it was read, else the
// stored amount.
double HucreTutari(const QTableWidgetItem *it) { return it ? it->data(Qt::UserRole).toDouble() : 0; }

// Used for the width hints beside the code fields; BankaUygula later replaces their "(15)" text
// with the chosen bank's lengths.
QLabel *KirmiziEtiket(const QString &metin) {
    auto *l = new QLabel(metin);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

}  // namespace

// The order of steps matters. The bank list is read before the combo is filled, the fields and
// grid are filled next, and BankaUygula is called by hand. The signals are connected only at the
// end, so setup changes trigger neither BankaUygula nor tutarDegisti.
TBankOdeListesi::TBankOdeListesi(TEdbModule &module, TBankOdeAyarlari ayarlar, QWidget *parent)
    : QDialog(parent), m_module(module), m_ayar(std::move(ayarlar)), m_odemeler(module.DBYearDir) {
    setObjectName(QStringLiteral("BankOdeListesi"));
    setWindowTitle(QStringLiteral("Banka Disketi Hazırlama"));

    // Default hooks show Qt dialogs; tests or callers can replace them.
    DosyaSor = [](QWidget *p, const QString &baslik, const QString &filtre, const QString &onerilen) {
        return QFileDialog::getSaveFileName(p, baslik, onerilen, filtre);
    };
    Mesaj = [](QWidget *p, const QString &metin, bool uyari) {
        if (uyari)
            QMessageBox::warning(p, QStringLiteral("Dikkat"), metin);
        else
            QMessageBox::information(p, QStringLiteral("Dikkat"), metin);
    };

    // The file name is appended directly, so PrgDataDir is expected to end in a path separator.
    m_tanimlar.Oku(m_ayar.PrgDataDir + QStringLiteral("DefBankalar.csv"));
    // Until a bank is applied the last one in sorted order is in force.
    if (!m_tanimlar.Bankalar().isEmpty()) m_banka = m_tanimlar.Bankalar().last();

    auto *kok = new QVBoxLayout(this);
    auto *ust = new QGridLayout;
    kok->addLayout(ust);

    DBComboBankaAdi = new QComboBox;
    DBComboBankaAdi->setObjectName(QStringLiteral("DBComboBankaAdi"));
    DBComboBankaAdi->setMaxVisibleItems(16);
    DBComboBankaAdi->addItems(m_tanimlar.Adlar());
    const auto edit = [](const QString &ad) {
        auto *e = new QLineEdit;
        e->setObjectName(ad);
        return e;
    };
    const auto tarih = [](const QString &ad) {
        auto *e = new QDateEdit;
        e->setObjectName(ad);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
        return e;
    };
    SubeKodu = edit(QStringLiteral("SubeKodu"));
    FirmaHesNo = edit(QStringLiteral("FirmaHesNo"));
    FirmaKodu = edit(QStringLiteral("FirmaKodu"));
    Aciklama = edit(QStringLiteral("Aciklama"));
    GonTarihi = tarih(QStringLiteral("GonTarihi"));
    OdeTarihi = tarih(QStringLiteral("OdeTarihi"));
    LabelSubeKodu = new QLabel(QStringLiteral("Banka Şube Kodu"));
    LabelFirmaHesNo = new QLabel(QStringLiteral("Firma Adı/Hes.No"));
    LabelFirmaKodu = new QLabel(QStringLiteral("Firma Kodu..........."));
    LabelAciklama = new QLabel(QStringLiteral("Açıklama..............."));
    GenislikSube = KirmiziEtiket(QStringLiteral("(15)"));
    GenislikFirmaHesNo = KirmiziEtiket(QStringLiteral("(15)"));
    GenislikFirmaKodu = KirmiziEtiket(QStringLiteral("(15)"));

    // Grid row counter; after the seven field rows it is 7, the span given to the button column
    // below.
    int r = 0;
    ust->addWidget(new QLabel(QStringLiteral("Bankanın Adı........")), r, 0);
    ust->addWidget(DBComboBankaAdi, r++, 1, 1, 2);
    ust->addWidget(LabelSubeKodu, r, 0);
    ust->addWidget(SubeKodu, r, 1);
    ust->addWidget(GenislikSube, r++, 2);
    ust->addWidget(LabelFirmaHesNo, r, 0);
    ust->addWidget(FirmaHesNo, r, 1);
    ust->addWidget(GenislikFirmaHesNo, r++, 2);
    ust->addWidget(LabelFirmaKodu, r, 0);
    ust->addWidget(FirmaKodu, r, 1);
    ust->addWidget(GenislikFirmaKodu, r++, 2);
    ust->addWidget(LabelAciklama, r, 0);
    ust->addWidget(Aciklama, r++, 1, 1, 2);
    ust->addWidget(new QLabel(QStringLiteral("Gönderme Tarihi")), r, 0);
    ust->addWidget(GonTarihi, r++, 1);
    ust->addWidget(new QLabel(QStringLiteral("Ödeme Tarihi")), r, 0);
    ust->addWidget(OdeTarihi, r++, 1);

    auto *dugmeler = new QVBoxLayout;
    BtnOlustur = new QPushButton(QStringLiteral("&Oluştur"));
    BtnOlustur->setObjectName(QStringLiteral("BtnOlustur"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"));
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    // With autoDefault off, Enter in a field does not press Oluştur.
    for (QPushButton *b : {BtnOlustur, BtnVazgec}) {
        b->setFixedSize(75, 25);
        b->setAutoDefault(false);
        dugmeler->addWidget(b);
    }
    dugmeler->addStretch();
    ust->addLayout(dugmeler, 0, 3, r, 1);
    ust->setColumnStretch(1, 1);

    auto *ipucu =
        new QLabel(QStringLiteral("Hesabı ya da tutarı hatalı bir kişi düzeltilmeden dosya yazılmaz. Kişiyi bu dosyaya "
                                  "almamak için satırın başındaki \"Dosyaya\" kutusunun işaretini kaldırın."));
    ipucu->setObjectName(QStringLiteral("LabelIpucu"));
    ipucu->setWordWrap(true);
    kok->addWidget(ipucu);

    Grid = new QTableWidget(0, kKolonSayisi);
    Grid->setObjectName(QStringLiteral("GridBankOde"));
    QStringList basliklar{QStringLiteral("Dosyaya"),      QStringLiteral("S.No"),   QStringLiteral("Hesap No"),
                          QStringLiteral("Per.Adı"),      QStringLiteral("Soyadı"), QStringLiteral("Kimlik No"),
                          QStringLiteral("Bordro Tutarı")};
    for (int i = 1; i <= 4; ++i) {
        const QString ad = ParametreSatiri(m_ayar.OzelKesSec, 3 * i - 2);
        basliklar << (ad.isEmpty() ? QStringLiteral("Özel Kes-%1").arg(i) : ad);
    }
    basliklar << QStringLiteral("NetÖdenen");
    Grid->setHorizontalHeaderLabels(basliklar);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    kok->addWidget(Grid, 1);
    resize(900, 520);

    // The institution's bank data: the stored row, dates set to today's
    // processing date; then the payment rows.
    const QString ilk = m_tanimlar.Bankalar().isEmpty() ? QString() : m_tanimlar.Bankalar().first().BankaAdi;
    // The first listed bank is passed as the fallback name for the stored bank data.
    const TBankaBilgisi b = BankBilHazirla(m_module.DBDataDir, ilk, m_ayar.IslemTarihi);
    // MatchFixedString compares without regard to case.
    const int i = DBComboBankaAdi->findText(b.BankaAdi, Qt::MatchFixedString);
    if (i >= 0) DBComboBankaAdi->setCurrentIndex(i);
    // A stored bank the file no longer lists: the list shows the bank whose
    // layout is in force, so that the file built is the one shown.
    else if (DBComboBankaAdi->count() > 0)
        DBComboBankaAdi->setCurrentIndex(DBComboBankaAdi->findText(m_banka.BankaAdi));
    SubeKodu->setText(b.SubeKodu);
    FirmaHesNo->setText(b.FirmaHesNo);
    FirmaKodu->setText(b.FirmaKodu);
    Aciklama->setText(b.Aciklama);
    GonTarihi->setDate(b.GonTarihi);
    OdeTarihi->setDate(b.OdeTarihi);
    // The payment rows must be read before gridDoldur, which shows m_odemeler's rows.
    m_odemeler.Oku();
    gridDoldur();
    // Called explicitly because currentTextChanged is connected only afterwards.
    BankaUygula();

    connect(DBComboBankaAdi, &QComboBox::currentTextChanged, this, [this] { BankaUygula(); });
    connect(BtnOlustur, &QPushButton::clicked, this, [this] { Olustur(); });
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) { tutarDegisti(it); });
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds every row from m_odemeler's current rows. Signals are blocked so that creating items
// does not run tutarDegisti.
void TBankOdeListesi::gridDoldur() {
    const QSignalBlocker sessiz(Grid);
    const QList<TOdemeSatiri> &satirlar = m_odemeler.Satirlar();
    Grid->setRowCount(int(satirlar.size()));
    for (int r = 0; r < satirlar.size(); ++r) {
        const TOdemeSatiri &s = satirlar[r];
        auto *dosyaya = new QTableWidgetItem;
        dosyaya->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Excluded rows start unticked; everyone else is ticked into the file.
        dosyaya->setCheckState(s.Haric ? Qt::Unchecked : Qt::Checked);
        Grid->setItem(r, kDosyaya, dosyaya);
        auto *no = new QTableWidgetItem(QString::number(s.KayitNo));
        // No ItemIsEditable flag, so the record number cannot be typed over.
        no->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        no->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid->setItem(r, kKayitNo, no);
        Grid->setItem(r, kHesap, new QTableWidgetItem(s.BankHesNo));
        Grid->setItem(r, kAdi, new QTableWidgetItem(s.PerAdi));
        Grid->setItem(r, kSoyadi, new QTableWidgetItem(s.Soyadi));
        Grid->setItem(r, kKimlik, new QTableWidgetItem(s.KimlikNo));
        const auto tutar = [&](int kolon, double v) {
            auto *it = new QTableWidgetItem(Tutar(v));
            // The number in UserRole, not the cell text, is what Satirlar and the revert in
            // tutarDegisti use.
            it->setData(Qt::UserRole, v);
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, kolon, it);
        };
        tutar(kOdeTutari, s.OdeTutari);
        for (int i = 0; i < 4; ++i) tutar(kOzel1 + i, s.Ozel[i]);
        tutar(kNet, s.NetOdenen);
    }
}

// A typed amount is read by the program's number rule at once; a text it
// cannot read, or one below the kuruş, is refused in place and the cell
// shows its amount again.
void TBankOdeListesi::tutarDegisti(QTableWidgetItem *it) {
    // Tick changes in column 0 also emit itemChanged and are dropped here, as are edits to text
    // columns.
    if (!it || !TutarKolonu(it->column())) return;
    const TOkunanSayi s = YazilanTutar(it->text());
    // Blocked because setText and setData below would emit itemChanged again and re-enter this
    // method.
    const QSignalBlocker b(Grid);
    if (s.Gecerli) {
        // An accepted amount replaces the stored number, and the text is re-rendered with two
        // decimals.
        it->setData(Qt::UserRole, s.Deger);
        it->setText(Tutar(s.Deger));
        return;
    }
    // A refused text is replaced by the last accepted amount from UserRole, or 0 if the cell has
    // none.
    it->setText(Tutar(HucreTutari(it)));
    if (Mesaj) Mesaj(this, s.Hata, true);
}

// Overlays the grid onto the stored rows by row index. Rows past the grid's row count keep their
// stored values. A row is excluded only when its tick item exists and is not checked. Amounts come
// from UserRole, so a cell whose text was refused contributes its previous amount.
QList<TOdemeSatiri> TBankOdeListesi::Satirlar() const {
    QList<TOdemeSatiri> l = m_odemeler.Satirlar();
    for (int r = 0; r < l.size() && r < Grid->rowCount(); ++r) {
        TOdemeSatiri &s = l[r];
        const auto metin = [&](int kolon) { return Grid->item(r, kolon) ? Grid->item(r, kolon)->text() : QString(); };
        s.Haric = Grid->item(r, kDosyaya) && Grid->item(r, kDosyaya)->checkState() != Qt::Checked;
        s.BankHesNo = metin(kHesap);
        s.PerAdi = metin(kAdi);
        s.Soyadi = metin(kSoyadi);
        s.KimlikNo = metin(kKimlik);
        s.OdeTutari = HucreTutari(Grid->item(r, kOdeTutari));
        for (int i = 0; i < 4; ++i) s.Ozel[i] = HucreTutari(Grid->item(r, kOzel1 + i));
        s.NetOdenen = HucreTutari(Grid->item(r, kNet));
    }
    return l;
}

// Matches a BankOde field name; the search starts at 1, so the tick column cannot be hidden by
// name. An unknown name changes nothing.
void TBankOdeListesi::SutunGoster(const QString &kolon, bool goster) {
    for (int i = 1; i < kKolonSayisi; ++i)
        if (kolon == QLatin1String(kKolonlar[i])) Grid->setColumnHidden(i, !goster);
}

// False for a name that matches no column.
bool TBankOdeListesi::SutunGorunur(const QString &kolon) const {
    for (int i = 1; i < kKolonSayisi; ++i)
        if (kolon == QLatin1String(kKolonlar[i])) return !Grid->isColumnHidden(i);
    return false;
}

// A name not found among the definitions leaves the bank in force unchanged. The field lengths and
// labels are copied from it, and the hints read "{n k.}", e.g. "{5 k.}" for a five-character
// branch code.
void TBankOdeListesi::BankaUygula() {
    if (const TBankaTanimi *b = m_tanimlar.Bul(DBComboBankaAdi->currentText())) m_banka = *b;
    SubeKoduLen = m_banka.SubeKoduLen;
    HesapNoLen = m_banka.HesapNoLen;
    FirmaKoduLen = m_banka.FirmaKoduLen;
    LabelSubeKodu->setText(m_banka.LabelSubeKodu);
    LabelFirmaHesNo->setText(m_banka.LabelFirmaHesNo);
    LabelFirmaKodu->setText(m_banka.LabelFirmaKodu);
    LabelAciklama->setText(m_banka.LabelAciklama);
    const auto genislik = [](int n) { return QStringLiteral("{%1 k.}").arg(n); };
    GenislikSube->setText(genislik(SubeKoduLen));
    GenislikFirmaKodu->setText(genislik(FirmaKoduLen));
    GenislikFirmaHesNo->setText(genislik(HesapNoLen));
}

// DosyaAdi comes from the bank in force, not from any field on the form.
TBankaBilgisi TBankOdeListesi::bilgi() const {
    TBankaBilgisi b;
    b.BankaAdi = DBComboBankaAdi->currentText();
    b.SubeKodu = SubeKodu->text();
    b.FirmaKodu = FirmaKodu->text();
    b.FirmaHesNo = FirmaHesNo->text();
    b.Aciklama = Aciklama->text();
    b.DosyaAdi = m_banka.DosyaAdi;
    b.GonTarihi = GonTarihi->date();
    b.OdeTarihi = OdeTarihi->date();
    return b;
}

// Rows are saved before the bank data, and the bank data is written only if the rows were saved.
// On a conflict the grid is rebuilt, the message is shown and false is returned, so any build
// waits until the clerk tries again.
bool TBankOdeListesi::kaydet() {
    QString hata;
    const TEdbDataset::Result sonuc = m_odemeler.Kaydet(Satirlar(), hata);
    // Another clerk's rows are shown as they now are.
    if (sonuc == TEdbDataset::Result::Conflict) gridDoldur();
    if (sonuc != TEdbDataset::Result::Ok) {
        if (Mesaj) Mesaj(this, hata, true);
        return false;
    }
    try {
        BankBilYaz(m_module.DBDataDir, bilgi());
    } catch (const EdbError &e) {
        if (Mesaj) Mesaj(this, e.Message, true);
        return false;
    }
    return true;
}

// Olustur builds and writes the bank file.
void TBankOdeListesi::Olustur() {
    // Aborts when saving fails, so the file is never built from rows that were not posted.
    if (!kaydet()) return;
    TBankaDosyasi d;
    d.Banka = m_banka;
    d.Bilgi = bilgi();
    d.Bilgi.FirmaHesNo = FirmaHesNo->text();
    // Taken from m_odemeler after the save, rather than from the grid.
    d.Satirlar = m_odemeler.Satirlar();
    d.IslemTarihi = m_ayar.IslemTarihi;
    // Cleared before any early return, so a failed or cancelled build leaves no earlier file name
    // behind.
    Globals::SonDosyaAdi.clear();
    const TDuzenTuru tur = DuzenTuru(m_banka.BankaNo);
    // Returns silently when the bank has no file layout or the total to pay is zero.
    if (tur == TDuzenTuru::Yok || d.Toplam() == 0) return;

    // Each problem row is listed on its own line under the refusal text.
    const QList<TSatirSorunu> sorunlar = d.Sorunlar();
    if (!sorunlar.isEmpty()) {
        QString metin = QStringLiteral(
            "Dosya oluşturulmadı. Şu kişilerin satırları düzeltilmeli ya da \"Dosyaya\" "
            "kutusu kaldırılarak dosya dışında bırakılmalı:");
        for (const TSatirSorunu &s : sorunlar) metin += u'\n' + s.Metin();
        if (Mesaj) Mesaj(this, metin, true);
        return;
    }

    const QString onerilen = d.OnerilenAd(m_ayar.PrgDataDir);
    QString baslik, filtre, uzanti;
    if (tur == TDuzenTuru::Metin) {
        baslik = QStringLiteral("Metin Dosyası Seç");
        filtre = QStringLiteral("Metin Dosyaları (*.txt);;Bütün Dosyalar (*.*)");
        uzanti = QStringLiteral("txt");
    } else {
        // The Excel suffix follows the suggested name, e.g. "Odeme.XLS" gives xls, and anything
        // else gives xlsx.
        uzanti = QFileInfo(onerilen).suffix().toLower() == QLatin1String("xls") ? QStringLiteral("xls")
                                                                                : QStringLiteral("xlsx");
        baslik = QStringLiteral("Excel Dosyası Seç");
        filtre = QStringLiteral("Excel Dosyaları (*.%1);;Bütün Dosyalar (*.*)").arg(uzanti);
    }
    QString yol = DosyaSor ? DosyaSor(this, baslik, filtre, QStringLiteral("./") + onerilen) : QString();
    if (yol.isEmpty()) return;
    // Only a name with no suffix gets one, e.g. "odeme" becomes "odeme.txt" for a text layout; a
    // name like "odeme.dat" is kept as typed.
    if (QFileInfo(yol).suffix().isEmpty()) yol += u'.' + uzanti;

    QString hata;
    bool yazildi = false;
    if (!d.Yaz(yol, m_ayar.PrgDataDir, hata, nullptr, &yazildi)) {
        if (Mesaj) Mesaj(this, hata, true);
        return;
    }
    // Yaz can succeed without writing anything; then SonDosyaAdi stays empty and nothing is
    // opened.
    if (!yazildi) return;
    Globals::SonDosyaAdi = yol;
    // Only text layouts get a completion message.
    if (tur == TDuzenTuru::Metin && Mesaj) Mesaj(this, QStringLiteral("İşlem tamamlandı"), false);
    // DosyaAc is not set in the constructor, so nothing is opened unless a caller assigns it.
    if (DosyaAc) DosyaAc(yol);
}

// Runs for every close, Vazgeç included. The dialog closes whatever kaydet returns; a failed save
// is only reported through Mesaj.
void TBankOdeListesi::done(int r) {
    // Closing posts the edits as building does.
    kaydet();
    QDialog::done(r);
}
