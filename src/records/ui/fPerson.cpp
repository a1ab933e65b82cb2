/*
 * Builds the person-record dialog: a command toolbar, a header with the record number, name and
 * types, and tabbed pages bound to the person's fields, tax bases, tax refund, children and
 * timesheet. TPersonLogic holds the person data set, and m_kaynak exposes its columns as links
 * that the widgets bind to. The tax, timesheet and children objects are per-person tables that
 * kisiDegisti() moves along with the current person. Every navigation or edit command ends in
 * kisiDegisti(), which redraws the bound widgets, the header labels and the side pages. Saving
 * stores the person first, then tax, timesheet and children, stopping at the first failure.
 * Message and file questions go through the replaceable function members set in the constructor.
 */
#include "records/ui/fPerson.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "components/LibDovrik.h"
#include "components/RecLister.h"
#include "components/ui/AracKomutlari.h"
#include "components/ui/DBCombos.h"
#include "components/ui/DBEdit.h"
#include "components/ui/DatePicker.h"
#include "components/ui/ListerDialogs.h"
#include "engine/ui/fHesaplaForm.h"
#include "records/KimlikDenetimi.h"
#include "records/ListeSorLogic.h"
#include "records/ui/KayitPenceresi.h"

namespace {

// A check box bound to a boolean field of the person.
class TPersonCheck : public QCheckBox {
public:
    // The box subscribes to its field, so a change made elsewhere redraws it. A click writes
    // through the link, and if SetValue refuses the value, the box is redrawn back to the stored
    // value.
    TPersonCheck(const QString &text, std::unique_ptr<IFieldLink> link, QWidget *parent)
        : QCheckBox(text, parent), m_link(std::move(link)) {
        m_sub = m_link->Subscribe([this](TDataChange, const QString &) { refresh(); });
        connect(this, &QCheckBox::clicked, this, [this](bool on) {
            if (!m_link->SetValue(on)) refresh();
        });
        refresh();
    }

private:
    void refresh() {
        // The box's signals are blocked while it is redrawn from the field, so the redraw is never
        // taken as a user change. The box is enabled only while the link is active.
        const QSignalBlocker b(this);
        setEnabled(m_link->Active());
        setChecked(m_link->Value().toBool());
    }
    std::unique_ptr<IFieldLink> m_link;
    // Kept as a member so the subscription lasts exactly as long as the box does.
    TDataSubscription m_sub;
};

// A red frame that denetle puts on a field whose content fails its check.
const char *const kUyariStili = "border: 2px solid #d00000;";

}  // namespace

// m_kaynak wraps the logic's person data set. The tax bases and refund sources wrap the two data
// sets held by m_vergi.
TPerson::TPerson(QWidget *parent, TEdbDatabase &yearDb, const QDate &islemTarihi, const QString &kurumAdi,
                 const TPersonListeleri &listeler)
    : QDialog(parent),
      m_logic(yearDb, islemTarihi),
      m_kaynak(m_logic.Persons()),
      m_puantaj(yearDb, islemTarihi),
      m_vergi(yearDb),
      m_matrahKaynak(m_vergi.Matrah()),
      m_iadeKaynak(m_vergi.Iade()),
      m_cocuklar(yearDb),
      m_islemTarihi(islemTarihi),
      m_listeler(listeler) {
    setObjectName(QStringLiteral("PersonelBilgileri"));
    setWindowTitle(QStringLiteral("Personel Bilgileri <%1>").arg(kurumAdi));
    // These are the default message and question boxes. Because they are plain function members,
    // they can be replaced before the window runs.
    Onayla = [](QWidget *p, const QString &soru) {
        return QMessageBox::question(p, QStringLiteral("Dikkat"), soru, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    // The suggested name is placed in the current directory. An empty result means the user
    // cancelled, and both timesheet commands stop on it. In save mode, "csv" is appended when no
    // suffix is typed.
    DosyaSor = [](QWidget *p, bool kaydet, const QString &onerilen) {
        const QString baslik = QStringLiteral("\"csv\" Dosyası Seç");
        const QString suzgec = QStringLiteral("Virgüllü Data Dosyaları (*.csv);;Bütün Dosyalar (*.*)");
        const QString yol = QDir::current().filePath(onerilen);
        QFileDialog d(p, baslik, yol, suzgec);
        d.setAcceptMode(kaydet ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d.setFileMode(kaydet ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        d.setDefaultSuffix(QStringLiteral("csv"));
        d.selectFile(onerilen);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    Bildir = [](QWidget *p, const QString &m) { QMessageBox::information(p, QStringLiteral("Dikkat"), m); };
    Uyar = [](QWidget *p, const QString &m) { QMessageBox::warning(p, QStringLiteral("Dikkat"), m); };

    auto *ana = new QVBoxLayout(this);
    auto *arac = new QToolBar(this);
    arac->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each command is registered in m_komutlar under its first name. sayfaDegisti later looks up
    // "UcretIceAktar" and "UcretDisaAktar" by those keys.
    TAracKomutlari komut(arac, this, &m_komutlar);
    komut.Ekle(QStringLiteral("Cikis"), QStringLiteral("Kapat"), QStringLiteral("Kapat ve Geri Dön (F10)"),
               QKeySequence(Qt::Key_F10), [this] { reject(); });
    komut.Ekle(QStringLiteral("IlkKayit"), QStringLiteral("|<"), QStringLiteral("İlk kayit"), {},
               [this] { Git(&TPersonLogic::Ilk); });
    komut.Ekle(QStringLiteral("OncekiKayit"), QStringLiteral("<"), QStringLiteral("Önceki kayit (F5)"),
               QKeySequence(Qt::Key_F5), [this] { Git(&TPersonLogic::Onceki); });
    komut.Ekle(QStringLiteral("SonrakiKayit"), QStringLiteral(">"), QStringLiteral("Sonraki kayit (F6)"),
               QKeySequence(Qt::Key_F6), [this] { Git(&TPersonLogic::Sonraki); });
    komut.Ekle(QStringLiteral("SonKayit"), QStringLiteral(">|"), QStringLiteral("Son kayit"), {},
               [this] { Git(&TPersonLogic::Son); });
    komut.Ekle(QStringLiteral("Kaydet"), QStringLiteral("Kaydet"), QStringLiteral("Kaydet (F2)"),
               QKeySequence(Qt::Key_F2), [this] { Kaydet(); });
    komut.Ekle(QStringLiteral("KayitSil"), QStringLiteral("Kayıt Sil"), QStringLiteral("Kayıt Sil (F4)"),
               QKeySequence(Qt::Key_F4), [this] { KayitSil(); });
    komut.Ekle(QStringLiteral("Guncelle"), QStringLiteral("Güncelle"), QStringLiteral("Kayıtları Güncelle"), {},
               [this] { Guncelle(); });
    komut.Ekle(QStringLiteral("KayitArama"), QStringLiteral("Ara"), QStringLiteral("Ada ve soyada göre kişi ara"), {},
               [this] { KayitArama(); });
    komut.Ekle(QStringLiteral("HesaplaGoster"), QStringLiteral("Hesapla/Göster"),
               QStringLiteral("Bu kişiyi deneme listesiyle hesapla ve bordroyu göster"), {},
               [this] { HesaplaGoster(); });
    komut.Ekle(QStringLiteral("HerkeseAktar"), QStringLiteral("Herkese"),
               QStringLiteral("Girilen bilgi herkese uygulansın"), {}, [this] { HerkeseAktar(); });
    komut.Ekle(QStringLiteral("UcretIceAktar"), QStringLiteral("Puantaj Al"), QStringLiteral("Dosyadan puantaj aktar"),
               {}, [this] { PuantajIceAktar(); });
    komut.Ekle(QStringLiteral("UcretDisaAktar"), QStringLiteral("Puantaj Ver"),
               QStringLiteral("Puantajı dosyaya aktar"), {}, [this] { PuantajDisaAktar(); });
    arac->addSeparator();
    arac->addWidget(
        new QLabel(QStringLiteral(" İşlem Tarihi: %1").arg(islemTarihi.toString(QStringLiteral("dd.MM.yyyy"))), arac));
    ana->addWidget(arac);

    // Header.
    auto *baslik = new QGridLayout;
    m_kayitNo = new QLineEdit(this);
    m_kayitNo->setObjectName(QStringLiteral("KayitNo"));
    // The record number takes any text; kayitNoBirakildi hands it to the logic's GitVeyaEkle
    // unchecked.
    m_kayitNo->setValidator(nullptr);
    // editingFinished fires on Enter or when the field loses focus.
    connect(m_kayitNo, &QLineEdit::editingFinished, this, [this] { kayitNoBirakildi(); });
    auto *noEtiket = new QLabel(QStringLiteral("Kayıt &No"), this);
    noEtiket->setBuddy(m_kayitNo);
    m_kayitSayisi = new QLabel(this);
    baslik->addWidget(noEtiket, 0, 0);
    baslik->addWidget(m_kayitNo, 0, 1);
    baslik->addWidget(m_kayitSayisi, 0, 2, 1, 2);
    // Places a label in column c and its widget in column c+1, with the label as the widget's
    // buddy so its mnemonic moves the focus there.
    const auto satir = [&](int r, int c, const QString &etiket, QWidget *w) {
        auto *l = new QLabel(etiket, this);
        l->setBuddy(w);
        baslik->addWidget(l, r, c);
        baslik->addWidget(w, r, c + 1);
    };
    satir(1, 0, QStringLiteral("Adı"), edit(QStringLiteral("PerAdi")));
    satir(1, 2, QStringLiteral("Soyadı"), edit(QStringLiteral("Soyadi")));
    satir(2, 0, QStringLiteral("Kayıt Durumu"), combo(QStringLiteral("KayitTipi"), TPersonLogic::KayitDurumuAdlari()));
    TDBCombos *kadro = combo(QStringLiteral("KadroTipi"), TPersonLogic::KadroAdlari());
    satir(2, 2, QStringLiteral("Kadro Durumu"), kadro);
    TDBCombos *sigorta = combo(QStringLiteral("SigortaTipi"), TPersonLogic::SigortaAdlari());
    satir(3, 0, QStringLiteral("Sigorta Türü"), sigorta);
    m_yas = new QLabel(this);
    m_yas->setObjectName(QStringLiteral("Yas"));
    baslik->addWidget(new QLabel(QStringLiteral("Yaş (Gün-Ay-Yıl):"), this), 3, 2);
    baslik->addWidget(m_yas, 3, 3);
    ana->addLayout(baslik);
    // The title follows a post type the clerk picks (not one set otherwise).
    connect(kadro, &QComboBox::activated, this, [this](int i) {
        // The type is applied only when there is a row or an insert is under way. The bound
        // widgets are then redrawn, and the open timesheet is told about the new type as well.
        if (!m_logic.Persons().IsEmpty() || m_logic.Persons().state() == TEdbDataset::State::Insert) {
            m_logic.KadroDegisti(i);
            m_kaynak.Changed();
            if (m_puantaj.Acik()) m_puantaj.KadroDegisti(i);
        }
    });
    // The timesheet row of the month follows the insurance type picked.
    connect(sigorta, &QComboBox::activated, this, [this](int i) {
        if (m_puantaj.Acik()) m_puantaj.SigortaDegisti(i);
    });

    m_sayfalar = new QTabWidget(this);
    m_sayfalar->addTab(hakedislerSayfasi(), QStringLiteral("&Hakedişler"));
    m_sayfalar->addTab(yardimlarSayfasi(), QStringLiteral("Yardımlar"));
    m_sayfalar->addTab(kesintilerSayfasi(), QStringLiteral("&Kesintiler"));
    m_sayfalar->addTab(matrahSayfasi(), QStringLiteral("Vergi Matrahları"));
    m_sayfalar->addTab(iadeSayfasi(), QStringLiteral("Vergi İadesi"));
    m_sayfalar->addTab(ekBilgilerSayfasi(), QStringLiteral("&Ek Bilgiler"));
    // Works on a copy of the timesheet settings. Blank names for special deductions 3 and 4 take
    // entries 2 and 3 of the clerk's deduction names; value() returns an empty string when the
    // list is shorter.
    TPuantajAyarlari pa = m_listeler.Puantaj;
    if (pa.Ozel3Adi.isEmpty()) pa.Ozel3Adi = m_listeler.OzelKesAdlari.value(2);
    if (pa.Ozel4Adi.isEmpty()) pa.Ozel4Adi = m_listeler.OzelKesAdlari.value(3);
    m_puantajSayfasi = new TPuantajSayfasi(m_puantaj, m_kaynak, pa);
    // The timesheet page asks through KisiVar whether a person's timesheet is open, and reports
    // its errors through the dialog's warning box.
    m_puantajSayfasi->KisiVar = [this] { return m_puantaj.Acik(); };
    m_puantajSayfasi->OnError = [this](const QString &m) { hataGoster(m); };
    m_sayfalar->addTab(m_puantajSayfasi, QStringLiteral("Puantaj"));
    connect(m_sayfalar, &QTabWidget::currentChanged, this, [this] { sayfaDegisti(); });
    ana->addWidget(m_sayfalar);
    setMinimumWidth(600);

    // The search list "Kayıt Listesi".
    m_listeSatirlari = std::make_unique<TEdbQueryList>(yearDb);
    m_liste = new TRecListerDialog(this);
    TRecLister &l = m_liste->Lister();
    l.Filter1Field = QStringLiteral("PerAdi");
    l.Filter1Label = QStringLiteral("Kişinin Adı");
    l.Filter2Field = QStringLiteral("Soyadi");
    l.Filter2Label = QStringLiteral("Soyadı");
    l.Columns = {{QStringLiteral("PerAdi"), QStringLiteral("Kişinin Adı")},
                 {QStringLiteral("Soyadi"), QStringLiteral("Soyadı")}};
    l.OrderFields = QStringLiteral("PerAdi,Soyadi");
    l.KeyField = QStringLiteral("KayitNo");
    l.DataSet = m_listeSatirlari.get();
    // Builds the SQL and bind values from the two name filters and the chosen order. The set is
    // closed and reopened only if it was open, so a closed set just keeps the new SQL for later.
    l.OpenFiltered = [this, &yearDb](TRecLister &list) {
        QVariantMap binds;
        const QString sql = TPersonLogic::ListeSql(yearDb.Engine(), list.Filter1Value(), list.Filter2Value(),
                                                   list.OrderFieldX(), binds);
        const bool acik = m_listeSatirlari->Active();
        if (acik) m_listeSatirlari->Close();
        m_listeSatirlari->SetSql(sql, binds);
        if (acik) m_listeSatirlari->Open();
    };
    // Reads KayitNo at the list's current row. An invalid or null value does nothing; otherwise
    // the dialog moves to that person and redraws.
    l.LocateLink = [this](TRecLister &) {
        const QVariant no = m_listeSatirlari->ValueAt(m_listeSatirlari->CurrentRow(), QStringLiteral("KayitNo"));
        if (!no.isValid() || no.isNull()) return;
        m_logic.Git(no.toInt());
        kisiDegisti();
    };

    // Only widgets that exist at this point get the filter. eventFilter uses it to turn Enter into
    // a move to the next field.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);

    // Opens the person data through KayitPenceresi, and a failure is shown as a warning.
    KayitPenceresi::Ac([this] { m_logic.Open(); }, [this](const QString &m) { hataGoster(m); });
    kisiDegisti();
    // setCurrentIndex(0) emits nothing when the first page is already current, so sayfaDegisti is
    // called directly to set the commands and the width.
    m_sayfalar->setCurrentIndex(0);
    sayfaDegisti();
}

TPerson::~TPerson() {
    // The list closes while the rows it shows still exist; the controls go
    // while the members they read and signal (the pages' data sets) still exist.
    delete m_liste;
    KayitPenceresi::Kapat(this, {}, nullptr);
}

void TPerson::sayfaDegisti() {
    // The file import and export commands are enabled only on the timesheet page. That page widens
    // the window to at least its size hint, and every other page resets the width to 600.
    const bool puantaj = m_sayfalar->currentWidget() == m_puantajSayfasi;
    m_komutlar.value(QStringLiteral("UcretIceAktar"))->setEnabled(puantaj);
    m_komutlar.value(QStringLiteral("UcretDisaAktar"))->setEnabled(puantaj);
    // The day grid needs the whole width; the other pages keep the narrow window.
    if (puantaj)
        resize(qMax(width(), sizeHint().width()), height());
    else
        resize(600, height());
}

// Creates an edit bound to a person column and registers it in m_alanlar by column name.
// HerkeseAktar looks up the focused column there, and denetle reads its text from there.
TDBEdit *TPerson::edit(const QString &kolon) {
    auto *e = new TDBEdit(this);
    e->setObjectName(kolon);
    BindEdit(e, m_kaynak.Field(kolon));
    e->OnError = [this](const QString &m) { hataGoster(m); };
    m_alanlar.insert(kolon, e);
    return e;
}

// Creates a combo bound to a person column with the given items, registered in m_alanlar like the
// edits.
TDBCombos *TPerson::combo(const QString &kolon, const QStringList &items) {
    auto *c = new TDBCombos(this);
    c->setObjectName(kolon);
    BindCombo(c, m_kaynak.Field(kolon), items);
    c->OnError = [this](const QString &m) { hataGoster(m); };
    m_alanlar.insert(kolon, c);
    return c;
}

// Creates a check box bound to a boolean person column, registered in m_alanlar like the edits.
QCheckBox *TPerson::check(const QString &kolon, const QString &baslik) {
    auto *c = new TPersonCheck(baslik, m_kaynak.Field(kolon), this);
    c->setObjectName(kolon);
    m_alanlar.insert(kolon, c);
    return c;
}

// The page is created without a parent; addTab reparents it to the tab widget, which then owns it.
QWidget *TPerson::hakedislerSayfasi() {
    auto *s = new QWidget;
    auto *f = new QFormLayout(s);
    f->addRow(QStringLiteral("Gösterge/Aylık/Yevmiye"), combo(QStringLiteral("UcrGosTipi"), m_listeler.UcrGosTipleri));
    f->addRow(QStringLiteral("Ek Tazminat"), combo(QStringLiteral("EkTazTipi"), m_listeler.EkTazTipleri));
    f->addRow(QStringLiteral("Yab.Dil Taz"), combo(QStringLiteral("YabDilTipi"), m_listeler.YabDilTipleri));
    f->addRow(QString(), check(QStringLiteral("EsYrdVar"), QStringLiteral("Eş Yardımı Var")));
    f->addRow(QStringLiteral("Çocuk Parası Alanlar"), cocukTablosu());
    f->addRow(QStringLiteral("Kaç Günlük Fark yapılacak"), edit(QStringLiteral("KacGunFark")));
    f->addRow(QStringLiteral("Kaç Aylık Fark yapılacak"), edit(QStringLiteral("KacAyFark")));
    f->addRow(QStringLiteral("Sendika Tazminatı"), edit(QStringLiteral("SendikaTaz")));
    f->addRow(QStringLiteral("İkramiye"), edit(QStringLiteral("Ikramiye")));
    f->addRow(QStringLiteral("Hafta Sonu (Ek) Ücreti"), edit(QStringLiteral("EkUcret")));
    f->addRow(QStringLiteral("Ek Ödeme (İlave Tediye)"), edit(QStringLiteral("EkOdeme")));
    f->addRow(QStringLiteral("SSK Kes.Matrahına Ekle."), edit(QStringLiteral("SskMatEkle")));
    return s;
}

QWidget *TPerson::yardimlarSayfasi() {
    auto *s = new QWidget;
    auto *f = new QFormLayout(s);
    // Each pair is a label (with Turkish letters, read as UTF-8) and a person column (ASCII, read
    // as Latin-1).
    const std::pair<const char *, const char *> alanlar[] = {
        {"Fiili Gün Sayısı", "FiiliGunSayisi"},
        {"Yemek Parası (Günlük)", "YemekParasi"},
        {"Ek Gıda Parası (Günlük)", "EkGidaParasi"},
        {"Vasıta Parası (Günlük)", "VasitaParasi"},
        {"Bayram/Yıl Başı Harçlığı", "BayramParasi"},
        {"Sendika Yardımı", "SendikaYardimi"},
        {"İzin Parası", "IzinParasi"},
        {"Yıpranma Primi", "YipranmaPrimi"},
        {"Giyim Parası", "GiyimParasi"},
        {"Temizlik Parası", "TemizlikParasi"},
        {"Sosyal Yardım", "SosyalYardim"},
        {"Sosyal Yardım Farkı", "KiraYardimi"},
        {"Aile Yardımı", "AileYardimi"},
        {"Çocuk Yardımı", "CocukYardimi"},
        {"Yakacak Yardımı", "YakacakYardimi"},
        {"Kötü Koku Parası", "KokuYardimi"},
    };
    for (const auto &[etiket, kolon] : alanlar) f->addRow(QString::fromUtf8(etiket), edit(QString::fromLatin1(kolon)));
    return s;
}

QWidget *TPerson::kesintilerSayfasi() {
    auto *s = new QWidget;
    auto *f = new QFormLayout(s);
    f->addRow(QString(), check(QStringLiteral("IssizKesVar"), QStringLiteral("İşsiz.Kes.Var")));
    f->addRow(QStringLiteral("BES Kes. (0,03)"), edit(QStringLiteral("BesKes")));
    f->addRow(QStringLiteral("BES Kayıt No"), edit(QStringLiteral("BesKayitNo")));
    f->addRow(QStringLiteral("BES Numarası"), edit(QStringLiteral("BesUyeNo")));
    f->addRow(QStringLiteral("Sendika Kes."), edit(QStringLiteral("SendikaKes")));
    f->addRow(QStringLiteral("Sen. Kayıt No"), edit(QStringLiteral("SenKayitNo")));
    f->addRow(QStringLiteral("Sen.Üye No"), edit(QStringLiteral("SenUyeNo")));
    f->addRow(QStringLiteral("Kişi Borcu"), edit(QStringLiteral("KisiBorcu")));
    f->addRow(QStringLiteral("Eksik Çal.Gün Sayısı"), edit(QStringLiteral("EksikMesaiSayisi")));
    f->addRow(QStringLiteral("Eksik Sig.Gün Sayısı"), edit(QStringLiteral("EksikGunSayisi")));
    f->addRow(QStringLiteral("Eksik Sig.Nedeni"),
              combo(QStringLiteral("EksikGunNedeni"), m_listeler.EksikGunNedenleri));
    f->addRow(QStringLiteral("Ücret Kesim Cezası"), edit(QStringLiteral("CezaKes")));
    f->addRow(QStringLiteral("Askerlik Borçlanması"), edit(QStringLiteral("AskBorcu")));
    f->addRow(QStringLiteral("Lojman Kirası Kes."), edit(QStringLiteral("KiraKes")));
    // Deductions 1 to 4 bind to columns Ozel1Kes through Ozel4Kes. Deduction i takes name i-1 from
    // the clerk's list; a blank or all-space name falls back to "Özel Kes-i", for example "Özel
    // Kes-3".
    for (int i = 1; i <= 4; ++i) {
        // The clerk's own names of the special deductions replace the form's.
        const QString ad = m_listeler.OzelKesAdlari.value(i - 1).trimmed();
        f->addRow(ad.isEmpty() ? QStringLiteral("Özel Kes-%1").arg(i) : ad, edit(QStringLiteral("Ozel%1Kes").arg(i)));
    }
    return s;
}

QWidget *TPerson::cocukTablosu() {
    auto *kutu = new QWidget;
    auto *l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    m_cocukTablosu = new QTableWidget(0, 3, kutu);
    m_cocukTablosu->setObjectName(QStringLiteral("Cocuklar"));
    m_cocukTablosu->setHorizontalHeaderLabels(
        {QStringLiteral("Çocuğun Adı Soyadı"), QStringLiteral("DoğumTarihi"), QStringLiteral("Kimlik No")});
    m_cocukTablosu->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_cocukTablosu->setColumnWidth(1, 90);
    m_cocukTablosu->setColumnWidth(2, 110);
    m_cocukTablosu->verticalHeader()->setDefaultSectionSize(22);
    m_cocukTablosu->setMinimumHeight(120);
    // Typing a key starts editing a cell, as does double-clicking or pressing the edit key.
    m_cocukTablosu->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed);
    connect(m_cocukTablosu, &QTableWidget::cellChanged, this, [this](int r, int c) { cocukDegisti(r, c); });
    auto *sil = new QPushButton(QStringLiteral("Çocuk Kaydını Sil"), kutu);
    sil->setObjectName(QStringLiteral("CocukSil"));
    connect(sil, &QPushButton::clicked, this, [this] { CocukSil(); });
    l->addWidget(m_cocukTablosu);
    l->addWidget(sil, 0, Qt::AlignLeft);
    return kutu;
}

// The children of the person, one empty line at the end for a new child; a
// wrong identity number is marked in its cell.
void TPerson::cocuklariGoster() {
    // While the flag is raised, the cellChanged signals caused by setText below are ignored by
    // cocukDegisti.
    m_cocukYaziliyor = true;
    const QList<TCocuk> &l = m_cocuklar.Satirlar();
    // When the table is open it has one row per child plus a blank row; two children give three
    // rows, with row 2 blank. When the table is closed it has no rows.
    m_cocukTablosu->setRowCount(m_cocuklar.Acik() ? l.size() + 1 : 0);
    for (int r = 0; r < m_cocukTablosu->rowCount(); ++r) {
        // For the blank row, value() returns a default child, so its three cells come out empty.
        const TCocuk c = l.value(r);
        const QString metinler[] = {
            c.KisiAdi, c.DogTarihi.isValid() ? c.DogTarihi.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
            c.KimlikNo};
        for (int k = 0; k < 3; ++k) {
            // Items are reused: this runs inside the change signal of one of them.
            QTableWidgetItem *i = m_cocukTablosu->item(r, k);
            if (!i) {
                i = new QTableWidgetItem;
                m_cocukTablosu->setItem(r, k, i);
            }
            i->setText(metinler[k]);
            // Only the identity-number column gets the error text as a tooltip and a pink
            // background. An empty error clears both.
            if (k == 2) {
                const QString hata = KimlikNoHatasi(c.KimlikNo);
                i->setToolTip(hata);
                i->setBackground(hata.isEmpty() ? QBrush() : QBrush(QColor(255, 200, 200)));
            }
        }
    }
    m_cocukYaziliyor = false;
}

// Sends the edited cell to the children table by column: 0 is the name, 1 is the date and 2 is the
// identity number. A rejected value is reported, and the table is redrawn either way, so the cell
// shows the stored value again.
void TPerson::cocukDegisti(int r, int k) {
    if (m_cocukYaziliyor || !m_cocuklar.Acik()) return;
    const QString metin = m_cocukTablosu->item(r, k)->text();
    QString hata;
    const bool ok = k == 0   ? m_cocuklar.AdYaz(r, metin, hata)
                    : k == 1 ? m_cocuklar.TarihYaz(r, metin, hata)
                             : m_cocuklar.KimlikYaz(r, metin, hata);
    if (!ok) hataGoster(hata);
    cocuklariGoster();
}

void TPerson::CocukSil() {
    if (!m_cocuklar.Acik()) return;
    const int r = m_cocukTablosu->currentRow();
    // No selection (-1) and the blank last row (index equal to the child count) are both ignored.
    if (r < 0 || r >= m_cocuklar.Satirlar().size()) return;
    QString hata;
    if (!m_cocuklar.Sil(r, hata)) hataGoster(hata);
    cocuklariGoster();
}

QWidget *TPerson::matrahSayfasi() {
    auto *s = new QWidget;
    auto *f = new QFormLayout(s);
    m_matrahAyi = new QComboBox(s);
    m_matrahAyi->setObjectName(QStringLiteral("MatrahAyi"));
    m_matrahAyi->addItems(LibDovrik::AyAdlari);
    f->addRow(QStringLiteral("Matrahların ait olduğu ay"), m_matrahAyi);
    const std::pair<const char *, const char *> alanlar[] = {{"Günlük Gv.Matrahı", "GunlukMatrahi"},
                                                             {"Aylık Gv.Matrahı", "AylikMatrahi"},
                                                             {"A.Farkı Gv.Matrahı", "FarkMatrahi"},
                                                             {"Ücret Gv.Matrahı", "UcretMatrahi"},
                                                             {"Toplam Gv.Matrahı", "ToplamMatrah"}};
    // The five edits are created unbound and registered in m_vergiAlanlari; matrahAyiDegisti binds
    // them to the chosen month.
    for (const auto &[etiket, kolon] : alanlar) {
        auto *e = new TDBEdit(s);
        e->setObjectName(QString::fromLatin1(kolon));
        e->OnError = [this](const QString &m) { hataGoster(m); };
        m_vergiAlanlari.insert(QString::fromLatin1(kolon), e);
        f->addRow(QString::fromUtf8(etiket), e);
        if (QLatin1String(kolon) != QLatin1String("ToplamMatrah")) {
            // Leaving a base recalculates the running totals.
            connect(e, &QLineEdit::editingFinished, this, [this] {
                m_vergi.MatrahDegisti();
                m_matrahKaynak.Changed();
            });
        }
    }
    f->addRow(QStringLiteral("Gelir Vergisi İndirimi"), edit(QStringLiteral("VergiIndirimi")));
    connect(m_matrahAyi, &QComboBox::currentIndexChanged, this, [this] { matrahAyiDegisti(); });
    // Starts at the processing month; for example, March is index 2, which shows the columns
    // ending in 3. The direct call covers January, where index 0 is already current and no signal
    // fires.
    m_matrahAyi->setCurrentIndex(m_islemTarihi.month() - 1);
    matrahAyiDegisti();
    return s;
}

// The five fields show the columns of the month chosen.
void TPerson::matrahAyiDegisti() {
    // The month suffix is index + 1; for example, index 11 binds "GunlukMatrahi12" and the others
    // ending in 12.
    const QString ay = QString::number(m_matrahAyi->currentIndex() + 1);
    for (const char *k : {"GunlukMatrahi", "AylikMatrahi", "FarkMatrahi", "UcretMatrahi", "ToplamMatrah"}) {
        auto *e = static_cast<TDBEdit *>(m_vergiAlanlari.value(QString::fromLatin1(k)));
        // Each month switch builds fresh links for the five columns and binds them to the same
        // edits.
        std::unique_ptr<IFieldLink> l = m_matrahKaynak.Field(QString::fromLatin1(k) + ay);
        l->ReadOnly = QLatin1String(k) == QLatin1String("ToplamMatrah");  // the running total is calculated
        BindEdit(e, std::move(l));
    }
}

QWidget *TPerson::iadeSayfasi() {
    auto *s = new QWidget;
    auto *ana = new QVBoxLayout(s);
    auto *f = new QFormLayout;
    // Refund boxes and fields are registered in m_vergiAlanlari, not m_alanlar, so HerkeseAktar
    // never picks them up.
    const auto onay = [&](const QString &kolon, const QString &baslik) {
        auto *c = new TPersonCheck(baslik, m_iadeKaynak.Field(kolon), s);
        c->setObjectName(kolon);
        m_vergiAlanlari.insert(kolon, c);
        f->addRow(QString(), c);
    };
    const auto alan = [&](const QString &kolon) {
        auto *e = new TDBEdit(s);
        e->setObjectName(kolon);
        BindEdit(e, m_iadeKaynak.Field(kolon));
        e->OnError = [this](const QString &m) { hataGoster(m); };
        m_vergiAlanlari.insert(kolon, e);
        return e;
    };
    onay(QStringLiteral("GvIadesiVar"), QStringLiteral("Vergi İadesi Var"));
    onay(QStringLiteral("EsIndirimiVar"), QStringLiteral("Eş İndirimi Var"));
    f->addRow(QStringLiteral("Çocuk Sayısı"), alan(QStringLiteral("CocukSayisi")));
    TDBEdit *oran = alan(QStringLiteral("IadeOrani"));
    // The rate field is shown but cannot be edited.
    oran->setEnabled(false);  // recalculated on every save
    f->addRow(QStringLiteral("İndirim Oranı"), oran);
    ana->addLayout(f);
    auto *odenmis = new QGridLayout;
    odenmis->addWidget(new QLabel(QStringLiteral("Ödenmiş Vergi İadeleri"), s), 0, 0, 1, 3);
    odenmis->addWidget(new QLabel(QStringLiteral("Aylık"), s), 1, 1);
    odenmis->addWidget(new QLabel(QStringLiteral("Ücret"), s), 1, 2);
    // Grid rows 2 to 13 hold months 1 to 12, each with its Aylik and Ucret column.
    for (int m = 1; m <= 12; ++m) {
        odenmis->addWidget(new QLabel(LibDovrik::AyAdi(m), s), m + 1, 0);
        odenmis->addWidget(alan(QStringLiteral("Aylik%1").arg(m)), m + 1, 1);
        odenmis->addWidget(alan(QStringLiteral("Ucret%1").arg(m)), m + 1, 2);
    }
    ana->addLayout(odenmis);
    ana->addStretch();
    return s;
}

QWidget *TPerson::ekBilgilerSayfasi() {
    auto *s = new QWidget;
    auto *f = new QFormLayout(s);
    // Warning labels start hidden; denetle shows them when a check fails.
    const auto uyariEtiketi = [s](const QString &ad) {
        auto *l = new QLabel(s);
        l->setObjectName(ad);
        l->setStyleSheet(QStringLiteral("color: #d00000;"));
        l->setVisible(false);
        return l;
    };
    TDBEdit *kimlik = edit(QStringLiteral("KimlikNo"));
    f->addRow(QStringLiteral("T.C. Kimlik No"), kimlik);
    m_kimlikUyari = uyariEtiketi(QStringLiteral("KimlikUyari"));
    f->addRow(QString(), m_kimlikUyari);
    f->addRow(QStringLiteral("Sig.Sicil No"), edit(QStringLiteral("SigSicil")));
    f->addRow(QStringLiteral("Per.Sicil No"), edit(QStringLiteral("PerSicil")));
    f->addRow(QStringLiteral("Vergi Numarası"), edit(QStringLiteral("VergiNo")));
    // Binds a text edit and a calendar button together to one date column, with the calendar
    // opening at the processing date.
    const auto tarih = [&](const QString &etiket, const QString &kolon) {
        auto *e = new TDBEdit(s);
        e->setObjectName(kolon);
        auto *b = new TDBEditDates(s);
        b->setObjectName(kolon + QStringLiteral("Takvim"));
        b->CurrentDate = m_islemTarihi;
        BindDate(e, b, m_kaynak.Field(kolon));
        e->OnError = [this](const QString &m) { hataGoster(m); };
        m_alanlar.insert(kolon, e);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(b);
        f->addRow(etiket, h);
    };
    tarih(QStringLiteral("İşe Başla.Tarihi"), QStringLiteral("GorBasTarihi"));
    tarih(QStringLiteral("İşten Ayrıl.Tarihi"), QStringLiteral("GorAyrTarihi"));
    f->addRow(QStringLiteral("İşten Ayr.Nedeni"), combo(QStringLiteral("GorAyrNedeni"), m_listeler.AyrilmaNedenleri));
    // Free text with the known units offered in a sorted drop-down.
    auto *kurum = new TDBCombos(s);
    kurum->setObjectName(QStringLiteral("Kurumu"));
    kurum->SetStyle(TComboStyle::DropDown);
    QStringList kurumlar = m_listeler.Kurumlar;
    // Sorts a copy of the list, so m_listeler keeps its own order.
    kurumlar.sort(Qt::CaseInsensitive);
    kurum->SetItems(kurumlar);
    kurum->SetField(m_kaynak.Field(QStringLiteral("Kurumu")));
    kurum->OnError = [this](const QString &m) { hataGoster(m); };
    m_alanlar.insert(QStringLiteral("Kurumu"), kurum);
    f->addRow(QStringLiteral("Çalıştığı Kurum"), kurum);
    TDBEdit *iban = edit(QStringLiteral("BankHesNo"));
    f->addRow(QStringLiteral("Banka Hesap No"), iban);
    m_ibanUyari = uyariEtiketi(QStringLiteral("IbanUyari"));
    f->addRow(QString(), m_ibanUyari);
    f->addRow(QStringLiteral("E-Posta Adresi"), edit(QStringLiteral("Email")));
    // Titles are picked, never typed; the text itself is stored.
    auto *unvan = new TDBCombos(s);
    unvan->setObjectName(QStringLiteral("Unvani"));
    unvan->SetStyle(TComboStyle::DropDownList);
    unvan->SetItems(m_listeler.Unvanlar);
    unvan->SetField(m_kaynak.Field(QStringLiteral("Unvani")));
    unvan->OnError = [this](const QString &m) { hataGoster(m); };
    m_alanlar.insert(QStringLiteral("Unvani"), unvan);
    f->addRow(QStringLiteral("Görevi / Ünvanı"), unvan);
    f->addRow(QStringLiteral("Meslek Kodu"), edit(QStringLiteral("MeslekKodu")));
    f->addRow(QStringLiteral("İlk/Kızlık Soyadı"), edit(QStringLiteral("IlkSoyadi")));
    f->addRow(QStringLiteral("Baba Adı"), edit(QStringLiteral("BabaAdi")));
    f->addRow(QStringLiteral("Doğum Yeri"), edit(QStringLiteral("DogumYeri")));
    tarih(QStringLiteral("Doğum Tarihi"), QStringLiteral("DogumTarihi"));
    f->addRow(QStringLiteral("Kişinin Telefonu"), edit(QStringLiteral("Telefon")));
    // A wrong number shows while it is typed; storing it stays possible.
    connect(kimlik, &QLineEdit::textChanged, this, [this] { denetle(); });
    connect(iban, &QLineEdit::textChanged, this, [this] { denetle(); });
    return s;
}

// For the identity number and the bank account, a non-empty error message gives the field a red
// frame and shows the message under it. An empty message clears both.
void TPerson::denetle() {
    const auto goster = [](QWidget *alan, QLabel *uyari, const QString &hata) {
        if (!alan || !uyari) return;
        alan->setStyleSheet(hata.isEmpty() ? QString() : QString::fromLatin1(kUyariStili));
        uyari->setText(hata);
        uyari->setVisible(!hata.isEmpty());
    };
    // Reads the current text from the registered edit; a missing or non-edit entry gives an empty
    // string.
    const auto metin = [this](const QString &kolon) {
        auto *e = qobject_cast<QLineEdit *>(m_alanlar.value(kolon));
        return e ? e->text() : QString();
    };
    goster(m_alanlar.value(QStringLiteral("KimlikNo")), m_kimlikUyari,
           KimlikNoHatasi(metin(QStringLiteral("KimlikNo"))));
    goster(m_alanlar.value(QStringLiteral("BankHesNo")), m_ibanUyari, IbanHatasi(metin(QStringLiteral("BankHesNo"))));
}

void TPerson::hataGoster(const QString &mesaj) { QMessageBox::warning(this, QStringLiteral("Dikkat"), mesaj); }

// Redraws everything for the current person. With puantajOku set, it also moves the side tables to
// that person, or closes them when there is no row. Passing false leaves the side tables, and
// their unsaved edits, as they are.
void TPerson::kisiDegisti(bool puantajOku) {
    m_kaynak.Changed();
    // A field being typed in shows the new person too; its typing is dropped.
    for (TDBEdit *e : findChildren<TDBEdit *>()) {
        e->setModified(false);
        e->Refresh();
    }
    // There is a person to show either when the data set has rows or while a new row is being
    // inserted.
    const bool satirVar = !m_logic.Persons().IsEmpty() || m_logic.Persons().state() == TEdbDataset::State::Insert;
    m_kayitNo->setText(satirVar ? QString::number(m_logic.KayitNo()) : QString());
    m_kayitNo->setModified(false);
    m_kayitSayisi->setText(QStringLiteral("Kayıt Sayısı: %1").arg(m_logic.KayitSayisi()));
    const QDate dogum = satirVar ? m_logic.Persons().Value(QStringLiteral("DogumTarihi")).toDate() : QDate();
    LibDovrik::TGecenSure yas;
    // The age is shown as zero-padded day.month.year on the processing date; 5 days, 3 months and
    // 42 years print as "05.03.0042". Without a valid birth date, the default TGecenSure is shown.
    if (dogum.isValid()) yas = LibDovrik::GecenSure(m_islemTarihi, dogum);
    m_yas->setText(QStringLiteral("%1.%2.%3")
                       .arg(yas.Gun, 2, 10, QLatin1Char('0'))
                       .arg(yas.Ay, 2, 10, QLatin1Char('0'))
                       .arg(yas.Yil, 4, 10, QLatin1Char('0')));
    denetle();
    if (puantajOku) {
        // A side table that fails to read is reported, and the redraw below still runs.
        try {
            if (satirVar) {
                const qint32 no = m_logic.KayitNo();
                m_puantaj.KisiyeGec(no, m_logic.Persons().Int(QStringLiteral("KadroTipi")),
                                    m_logic.Persons().Int(QStringLiteral("SigortaTipi")));
                m_vergi.KisiyeGec(no);
                m_cocuklar.Oku(no);
            } else {
                m_puantaj.Kapat();
                m_vergi.Kapat();
                m_cocuklar.Kapat();
            }
        } catch (const EdbError &e) {
            hataGoster(e.Message);
        }
        // The month of the tax bases returns to the processing month.
        m_matrahAyi->setCurrentIndex(m_islemTarihi.month() - 1);
    }
    // The tax, refund, children and timesheet pages are redrawn whether or not they were re-read.
    m_matrahKaynak.Changed();
    m_iadeKaynak.Changed();
    cocuklariGoster();
    m_puantajSayfasi->Yenile();
}

void TPerson::kayitNoBirakildi() {
    // Only a typed change moves the dialog. Leaving the field untouched keeps the current person.
    if (!m_kayitNo->isModified()) return;
    m_logic.GitVeyaEkle(m_kayitNo->text());
    kisiDegisti();
}

// A field being typed in writes its value when it loses the focus; the
// commands need that value, so the focus leaves and comes back.
static void odakYaz() {
    QWidget *w = QApplication::focusWidget();
    // Does nothing when no widget has focus.
    if (!w) return;
    w->clearFocus();
    w->setFocus();
}

void TPerson::Kaydet() {
    odakYaz();
    QString hata;
    // If the person fails to save, the side tables are not stored and not re-read, so their edits
    // stay on screen.
    if (!m_logic.Kaydet(hata)) {
        hataGoster(hata);
        kisiDegisti(false);
        return;
    }
    // The person is stored; then its tax bases, timesheet, refund and children.
    bool ok =
        m_vergi.Kaydet(IadeOranlariniAl(m_listeler.Ayarlar), hata) && m_puantaj.Kaydet(hata) && m_cocuklar.Kaydet(hata);
    if (!ok) hataGoster(hata);
    // After a side-table failure, ok is false, so the side tables keep their unsaved edits instead
    // of being re-read.
    kisiDegisti(ok);
}

void TPerson::HerkeseAktar() {
    // The focused field decides the column; a cell of the day grid counts.
    QWidget *odak = QApplication::focusWidget();
    QString tablo, kolon;
    const auto icinde = [odak](QWidget *w) { return w && odak && (w == odak || w->isAncestorOf(odak)); };
    // Takes the first registered person field that holds or contains the focus. The loop ends as
    // soon as a column is found.
    for (auto it = m_alanlar.cbegin(); it != m_alanlar.cend() && kolon.isEmpty(); ++it)
        if (icinde(it.value())) {
            tablo = QStringLiteral("Person");
            kolon = it.key();
        }
    // On the timesheet page, the named fields are checked first, then the current cell of either
    // grid, whose UserRole data holds its column name.
    if (kolon.isEmpty() && icinde(m_puantajSayfasi)) {
        for (const char *k : {"NormSaati", "NormUcreti", "GeceSaati", "GeceUcreti", "NormSaati2", "NormUcreti2",
                              "GeceSaati2", "GeceUcreti2", "Ozel3Kes", "Ozel4Kes", "KacAylik", "UcretFarki"})
            if (icinde(m_puantajSayfasi->Alan(QString::fromLatin1(k)))) kolon = QString::fromLatin1(k);
        for (QTableWidget *t : {m_puantajSayfasi->Blok1(), m_puantajSayfasi->Blok2()})
            if (kolon.isEmpty() && icinde(t) && t->currentItem())
                kolon = t->currentItem()->data(Qt::UserRole).toString();
        // UcretFarki is a person column; the other timesheet columns belong to EkDers.
        tablo = kolon == QLatin1String("UcretFarki") ? QStringLiteral("Person") : QStringLiteral("EkDers");
    }
    // Columns the logic does not allow to be applied to everyone end the command silently.
    if (kolon.isEmpty() || !TPersonLogic::HerkeseAktarilir(tablo, kolon)) return;
    if (!Onayla(this, QStringLiteral("Girilen kesinti, bütün kayıtlara uygulanacak!\nOnaylıyor musunuz?"))) return;
    // Saving first means the value read below is the stored one rather than text still being
    // typed.
    Kaydet();
    if (m_logic.Persons().state() != TEdbDataset::State::Browse) return;  // the save failed and said why
    const QVariant deger =
        tablo == QLatin1String("Person") ? m_logic.Persons().Value(kolon) : m_puantaj.Satir().Value(kolon);
    // The number is kept so the dialog can return to the same person after the refresh.
    const qint32 no = m_logic.KayitNo();
    try {
        TPersonLogic::HerkeseAktar(m_logic.Persons().Database(), tablo, kolon, deger, m_islemTarihi.month());
    } catch (const EdbError &e) {
        hataGoster(QStringLiteral("Değer kimseye uygulanmadı.\n%1").arg(e.Message));
    }
    // The refresh and the return to the same person run whether or not applying the value
    // succeeded.
    try {
        m_logic.Persons().Refresh();
    } catch (const EdbError &e) {
        hataGoster(e.Message);
    }
    m_logic.Git(no);
    kisiDegisti();
}

void TPerson::PuantajDisaAktar() {
    const QString dosya = DosyaSor(this, true, PuantajDosyasi::OnerilenAd(m_islemTarihi));
    if (dosya.isEmpty()) return;
    // Unsaved edits to the person and the timesheet are dropped before the file is written.
    m_logic.Persons().Cancel();
    m_puantaj.Vazgec();
    try {
        const int n = PuantajDosyasi::DisaAktar(m_logic.Persons().Database(), m_islemTarihi.month(),
                                                PuantajDosyasi::HaritaOku(m_listeler.PrgDataDir), dosya);
        Bildir(this, QStringLiteral("İşlem tamamlandı\n%1 kişinin puantajı yazıldı.").arg(n));
    } catch (const PuantajDosyasi::THata &e) {
        hataGoster(e.Mesaj);
    } catch (const EdbError &e) {
        hataGoster(e.Message);
    }
    // Whatever the outcome, the dialog ends on the first record with the focus on the record
    // number.
    Git(&TPersonLogic::Ilk);
    m_kayitNo->setFocus();
}

void TPerson::PuantajIceAktar() {
    const QString dosya = DosyaSor(this, false, PuantajDosyasi::OnerilenAd(m_islemTarihi));
    if (dosya.isEmpty()) return;
    // Unsaved edits are dropped before the import, so the imported rows are not mixed with them.
    m_logic.Persons().Cancel();
    m_puantaj.Vazgec();
    try {
        const PuantajDosyasi::TIceAktarimSonucu r =
            PuantajDosyasi::IceAktar(m_logic.Persons().Database(), m_islemTarihi.month(),
                                     PuantajDosyasi::HaritaOku(m_listeler.PrgDataDir), dosya);
        // When r.Bos is set, no message is shown. Otherwise, rows whose identity number matches no
        // person are listed in a warning, next to the count that was imported.
        if (!r.Bos && !r.Bulunamayanlar.isEmpty())
            Uyar(this, QStringLiteral("%1 kişinin puantajı aktarıldı.\nKimlikNo değeri hiçbir kişide olmayan %2 satır "
                                      "aktarılmadı:\n%3")
                           .arg(r.Aktarilan)
                           .arg(r.Bulunamayanlar.size())
                           .arg(r.Bulunamayanlar.join(QLatin1Char('\n'))));
        else if (!r.Bos)
            Bildir(this, QStringLiteral("İşlem tamamlandı\n%1 kişinin puantajı aktarıldı.").arg(r.Aktarilan));
    } catch (const PuantajDosyasi::THata &e) {
        hataGoster(e.Mesaj);
    } catch (const EdbError &e) {
        hataGoster(QStringLiteral("Puantaj aktarılamadı; hiçbir şey değiştirilmedi.\n%1").arg(e.Message));
    }
    Git(&TPersonLogic::Ilk);
    m_kayitNo->setFocus();
}

void TPerson::HesaplaGoster() {
    // Nothing happens when there is neither a row nor an insert under way.
    if (m_logic.Persons().IsEmpty() && m_logic.Persons().state() != TEdbDataset::State::Insert) return;
    Kaydet();
    if (m_logic.Persons().state() != TEdbDataset::State::Browse) return;  // not stored: nothing to calculate
    // Without a calculation module, the command stops after the save.
    if (!HesapModulu) return;
    TListeSinirlari s;
    // The range covers this single person, on a trial list. The timesheet page selects the wage
    // run, and any other page selects the monthly run.
    s.IlkKayitNo = s.SonKayitNo = m_logic.KayitNo();
    s.ListeTipi = ListeTipiDeneme;
    s.IslemTipi = m_sayfalar->currentWidget() == m_puantajSayfasi ? IslemTipiUcret : IslemTipiAylik;
    s.KadroTipi = static_cast<TKadroTipi>(m_logic.Persons().Int(QStringLiteral("KadroTipi")));
    s.SigortaTipi = static_cast<TSigortaTipi>(m_logic.Persons().Int(QStringLiteral("SigortaTipi")));
    try {
        // The trial list is written before the calculation; if writing it fails, the command stops
        // there.
        m_logic.DenemeListesiYaz();
    } catch (const EdbError &e) {
        hataGoster(e.Message);
        return;
    }
    // GecerliSecim is optional; when it is set, the program's current selection is replaced with
    // this one-person range.
    if (GecerliSecim) HesapSeciminiGecerliYap(*GecerliSecim, s);
    // A calculation that does not finish shows no payroll and skips the redraw.
    if (!HesaplaPencereyle(this, *HesapModulu, m_listeler.Ayarlar, m_islemTarihi, s)) return;
    if (BordroGoster) BordroGoster(this, s);
    kisiDegisti();
}

void TPerson::KayitSil() {
    if (m_logic.Persons().IsEmpty()) return;
    // After confirmation, odakYaz writes out any text still being typed, and then the person is
    // deleted. The dialog redraws even when the delete failed.
    if (!Onayla(this, QStringLiteral("Bu kişinin bütün kayıtları silinecek!\nOnaylıyor musunuz?"))) return;
    odakYaz();
    QString hata;
    if (!m_logic.Sil(hata)) hataGoster(hata);
    kisiDegisti();
}

void TPerson::Guncelle() {
    // Unsaved edits are dropped, and the data set is re-read. A read error is shown, and the
    // redraw still runs.
    m_logic.Persons().Cancel();
    try {
        m_logic.Persons().Refresh();
    } catch (const EdbError &e) {
        hataGoster(e.Message);
    }
    kisiDegisti();
}

void TPerson::KayitArama() {
    // The search list opens positioned on the current person's number.
    m_liste->Lister().SetKeyValue(m_logic.KayitNo());
    m_liste->Execute();
}

void TPerson::KisiyeGit(qint32 kayitNo) {
    m_logic.Git(kayitNo);
    kisiDegisti();
}

// Calls one navigation step of the logic, for example &TPersonLogic::Sonraki, and then redraws for
// the person it reaches.
void TPerson::Git(void (TPersonLogic::*adim)()) {
    (m_logic.*adim)();
    kisiDegisti();
}

// Enter or Return without modifiers moves the focus to the next field. It is left alone when a
// drop-down list is open or a grid cell is being edited.
bool TPerson::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            auto *w = qobject_cast<QWidget *>(watched);
            // An open drop-down takes its own Enter.
            if (auto *c = qobject_cast<QComboBox *>(w); c && c->view() && c->view()->isVisible())
                return QDialog::eventFilter(watched, event);
            // A grid cell being edited stores its text on Enter (the editor
            // passes the key on to the grid): the focus stays in the grid.
            QWidget *odak = QApplication::focusWidget();
            // Walks up from the watched widget. If a grid on that chain has the focus on one of
            // its descendants rather than on itself, a cell editor is active.
            for (QWidget *v = w; v; v = v->parentWidget())
                if (auto *g = qobject_cast<QAbstractItemView *>(v); g && odak && odak != g && g->isAncestorOf(odak))
                    return QDialog::eventFilter(watched, event);
            // Only widgets in this window get the move, and the key is consumed there.
            if (w && w->window() == this) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PersonelBilgileriGoster(QWidget *parent, TEdbModule &module, const QDate &islemTarihi, const QString &kurumAdi,
                             const TPersonListeleri &listeler,
                             std::function<void(QWidget *, const TListeSinirlari &)> bordroGoster, qint32 kayitNo,
                             TListeSinirlari *gecerliSecim) {
    // The window lives on the stack. Its callbacks, the current-selection pointer and the module
    // are set before it runs. A kayitNo of 0 leaves it where opening the data placed it.
    TPerson pencere(parent, module.DBYearDir, islemTarihi, kurumAdi, listeler);
    pencere.BordroGoster = std::move(bordroGoster);
    pencere.GecerliSecim = gecerliSecim;
    pencere.HesapModulu = &module;
    if (kayitNo != 0) pencere.KisiyeGit(kayitNo);
    pencere.exec();
}
