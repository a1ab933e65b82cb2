/*
 * Builds the enforcement and alimony deductions window on top of TIcraKesintileri. It has a
 * read-only person section bound to KisiKaynak, an order section bound to KesintiKaynak, and a
 * 12-month by 4-kind grid of withheld amounts bound to the same order row. Toolbar commands and
 * the two number fields call into the logic, and goster then rewrites the number fields and the
 * record count. Subscriptions to both sources also call goster on every change. Navigation moves
 * between persons or between orders depending on whether focus sits in a person field.
 */
#include "records/ui/fHakimKes.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "components/Turler.h"
#include "components/ui/AracKomutlari.h"
#include "components/ui/DBCombos.h"
#include "components/ui/DBEdit.h"
#include "records/PersonLogic.h"
#include "records/ui/KayitPenceresi.h"

namespace {
// Month names in calendar order, indexed by month number minus one.
const char *const kAylar[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                              "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
}  // namespace

THakimKes::THakimKes(TEdbDatabase &yearDb, const THesapAyarlari &ayar, const QString &kurumAdi,
                     const QStringList &unvanlar, QWidget *parent)
    : QDialog(parent), m_logic(yearDb, ayar) {
    setWindowTitle(QStringLiteral("İcra / Nafaka Kesintileri <%1>").arg(kurumAdi));
    // Errors raised by the logic are shown as warnings in this window.
    m_logic.OnError = [this](const QString &m) { hata(m); };

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TAracKomutlari komut(m_toolBar, this);
    // F10, F5, F6, F2, F4 and F3 act as shortcuts. The git codes are 0 first, 1 previous, 2 next
    // and 3 last.
    komut.Ekle("Cikis", "application-exit", "Çıkış", "Çık ve Geri Dön (F10)", Qt::Key_F10, [this] { reject(); });
    m_toolBar->addSeparator();
    komut.Ekle("IlkKayit", "go-first", "İlk", "İlk kayıt", {}, [this] { git(0); });
    komut.Ekle("OncekiKayit", "go-previous", "Önceki", "Önceki kayıt (F5)", Qt::Key_F5, [this] { git(1); });
    komut.Ekle("SonrakiKayit", "go-next", "Sonraki", "Sonraki kayıt (F6)", Qt::Key_F6, [this] { git(2); });
    komut.Ekle("SonKayit", "go-last", "Son", "Son kayıt", {}, [this] { git(3); });
    m_toolBar->addSeparator();
    komut.Ekle("Kaydet", "document-save", "Kaydet", "Kaydet (F2)", Qt::Key_F2, [this] { Kaydet(); });
    komut.Ekle("KayitSil", "edit-delete", "Sil", "Kayıt Sil (F4)", Qt::Key_F4, [this] { Sil(); });
    komut.Ekle("KayitArama", "edit-find", "Ara", "Kayıt Arama (F3)", Qt::Key_F3, [this] { Ara(); });

    // Person part: finds and shows, never stores.
    auto *kisiKutu = new QGroupBox(this);
    auto *kisiForm = new QGridLayout(kisiKutu);
    m_kayitNo = new QLineEdit(kisiKutu);
    m_kayitNo->setObjectName(QStringLiteral("KayitNo"));
    m_kayitNo->setMaximumWidth(90);
    // editingFinished also fires on focus loss or Return without a change, so only typed text
    // causes a jump. The flag is cleared first so a later focus change does not repeat it.
    connect(m_kayitNo, &QLineEdit::editingFinished, this, [this] {
        if (!m_kayitNo->isModified()) return;
        m_kayitNo->setModified(false);
        m_logic.KayitNoyaGit(m_kayitNo->text());
        // goster puts back the number of the person actually reached, which may differ from the
        // typed text.
        goster();
    });
    m_kisiAlanlari << m_kayitNo;
    // Each person edit is bound read-only and listed in m_kisiAlanlari, so focus there makes
    // navigation move between persons. It is also listed in m_alanlar, where Alan finds it.
    auto kisiEdit = [&](const QString &column) {
        auto *e = new TDBEdit(kisiKutu);
        e->setObjectName(column);
        auto link = m_logic.KisiKaynak().Field(column);
        link->ReadOnly = true;
        BindEdit(e, std::move(link));
        m_kisiAlanlari << e;
        m_alanlar.insert(column, e);
        return e;
    };
    auto kisiCombo = [&](const QString &column, const QStringList &items, bool metin) {
        auto *c = new TDBCombos(kisiKutu);
        c->setObjectName(column);
        c->SetReadOnly(true);
        // The title combo is a fixed drop-down of the given titles bound directly. The two type
        // combos instead go through BindCombo with their name lists.
        if (metin) {
            c->SetStyle(TComboStyle::DropDownList);
            c->SetItems(items);
            c->SetField(m_logic.KisiKaynak().Field(column));
        } else {
            BindCombo(c, m_logic.KisiKaynak().Field(column), items);
        }
        m_kisiAlanlari << c;
        m_alanlar.insert(column, c);
        return c;
    };
    kisiForm->addWidget(new QLabel(QStringLiteral("Kayıt No"), kisiKutu), 0, 0);
    kisiForm->addWidget(m_kayitNo, 0, 1);
    m_sayi = new QLabel(kisiKutu);
    m_sayi->setObjectName(QStringLiteral("KayitSayisi"));
    kisiForm->addWidget(m_sayi, 0, 2);
    kisiForm->addWidget(new QLabel(QStringLiteral("Adı"), kisiKutu), 1, 0);
    kisiForm->addWidget(kisiEdit(QStringLiteral("PerAdi")), 1, 1, 1, 2);
    kisiForm->addWidget(new QLabel(QStringLiteral("Soyadı"), kisiKutu), 2, 0);
    kisiForm->addWidget(kisiEdit(QStringLiteral("Soyadi")), 2, 1, 1, 2);
    kisiForm->addWidget(new QLabel(QStringLiteral("Kayıt Durumu"), kisiKutu), 0, 3);
    kisiForm->addWidget(kisiCombo(QStringLiteral("KayitTipi"), TPersonLogic::KayitDurumuAdlari(), false), 0, 4);
    kisiForm->addWidget(new QLabel(QStringLiteral("Kadro Durumu"), kisiKutu), 1, 3);
    kisiForm->addWidget(kisiCombo(QStringLiteral("KadroTipi"), TPersonLogic::KadroAdlari(), false), 1, 4);
    kisiForm->addWidget(new QLabel(QStringLiteral("Görevi/Ünvanı"), kisiKutu), 2, 3);
    kisiForm->addWidget(kisiCombo(QStringLiteral("Unvani"), unvanlar, true), 2, 4);
    kisiForm->setColumnStretch(1, 1);
    kisiForm->setColumnStretch(4, 1);

    // The order.
    auto *kesKutu = new QGroupBox(this);
    auto *kesForm = new QFormLayout(kesKutu);
    kesForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Order fields are editable unless salt is set, and their conversion errors are shown as
    // warnings.
    auto kesEdit = [&](const QString &column, bool salt = false) {
        auto *e = new TDBEdit(kesKutu);
        e->setObjectName(column);
        e->OnError = [this](const QString &m) { hata(m); };
        auto link = m_logic.KesintiKaynak().Field(column);
        link->ReadOnly = salt;
        BindEdit(e, std::move(link));
        m_alanlar.insert(column, e);
        return e;
    };
    // Starts at "1"; goster replaces it only when an order exists or is being inserted.
    m_siraNo = new QLineEdit(QStringLiteral("1"), kesKutu);
    m_siraNo->setObjectName(QStringLiteral("KesSiraNo"));
    m_siraNo->setMaximumWidth(90);
    connect(m_siraNo, &QLineEdit::editingFinished, this, [this] {
        if (!m_siraNo->isModified()) return;
        m_siraNo->setModified(false);
        // Jumps to the typed order number, and goster then shows the number actually reached.
        m_logic.SiraNoyaGit(m_siraNo->text());
        goster();
    });
    kesForm->addRow(QStringLiteral("Kes.Sıra No"), m_siraNo);
    auto *tip = new TDBCombos(kesKutu);
    tip->setObjectName(QStringLiteral("KesintiTipi"));
    tip->OnError = [this](const QString &m) { hata(m); };
    BindCombo(tip, m_logic.KesintiKaynak().Field(QStringLiteral("KesintiTipi")), TIcraKesintileri::KesintiTipleri());
    m_alanlar.insert(QStringLiteral("KesintiTipi"), tip);
    kesForm->addRow(QStringLiteral("Kesinti Tipi"), tip);
    kesForm->addRow(QStringLiteral("İ.Dairesi Kodu"), kesEdit(QStringLiteral("DaireKodu")));
    kesForm->addRow(QStringLiteral("İ.Dairesi Adı"), kesEdit(QStringLiteral("DaireAdi")));
    kesForm->addRow(QStringLiteral("İ.Dosyası No"), kesEdit(QStringLiteral("DosyaNo")));
    kesForm->addRow(QStringLiteral("Ayrıntı Kodu"), kesEdit(QStringLiteral("AyrintiKodu")));
    kesForm->addRow(QStringLiteral("Kesilecek Toplam"), kesEdit(QStringLiteral("Kesilecek")));
    kesForm->addRow(QStringLiteral("Aylıktan Kes."), kesEdit(QStringLiteral("AylikKes")));
    kesForm->addRow(QStringLiteral("Ücretten Kes."), kesEdit(QStringLiteral("UcretKes")));
    kesForm->addRow(QStringLiteral("Ek Ödeme Kes."), kesEdit(QStringLiteral("IkramKes")));
    kesForm->addRow(QStringLiteral("Günlükten Kes."), kesEdit(QStringLiteral("GunlukKes")));
    // The withheld total is shown only and cannot be typed.
    kesForm->addRow(QStringLiteral("Kesilen Toplam"), kesEdit(QStringLiteral("KesToplam"), true));
    // All six names were inserted by kesEdit above, so each entry is an edit that can be aligned.
    for (const char *tutar : {"Kesilecek", "AylikKes", "UcretKes", "IkramKes", "GunlukKes", "KesToplam"})
        static_cast<QLineEdit *>(m_alanlar.value(QString::fromLatin1(tutar)))->setAlignment(Qt::AlignRight);

    // What the calculations withheld, month by month.
    auto *dagilim = new QGroupBox(QStringLiteral("YAPILAN  KESİNTİLERİN  DAĞILIMI"), this);
    dagilim->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(dagilim);
    grid->setVerticalSpacing(2);
    const QStringList basliklar{QStringLiteral("Ayl.Kes"), QStringLiteral("Ücr.Kes"), QStringLiteral("Ekö.Kes"),
                                QStringLiteral("Gün.Kes")};
    // Column 0 holds the month names, so the four kind headers go in columns 1 to 4.
    for (int s = 0; s < 4; ++s) {
        auto *l = new QLabel(basliklar[s], dagilim);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, s + 1);
    }
    for (int ay = 1; ay <= 12; ++ay) {
        grid->addWidget(new QLabel(QString::fromUtf8(kAylar[ay - 1]), dagilim), ay, 0);
        for (int s = 0; s < 4; ++s) {
            // The field name is the kind's base name followed by the month number. For example,
            // s=0 and ay=3 bind the first kind's column ending in "3". The grid gets 48 edits in
            // total.
            TDBEdit *e = kesEdit(TIcraKesintileri::KesintiAlanlari()[s] + QString::number(ay));
            // kesEdit created the edit in the order box; it is moved into the distribution box
            // that lays it out.
            e->setParent(dagilim);
            e->setAlignment(Qt::AlignRight);
            e->setMaximumWidth(80);
            grid->addWidget(e, ay, s + 1);
        }
    }

    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(8, 0, 8, 8);
    govde->addWidget(kesKutu, 1);
    govde->addWidget(dagilim);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_toolBar);
    auto *ust = new QVBoxLayout;
    ust->setContentsMargins(8, 0, 8, 0);
    ust->addWidget(kisiKutu);
    lay->addLayout(ust);
    lay->addLayout(govde);
    // The width is fixed at 800, while the height follows what the layouts need.
    resize(800, sizeHint().height());

    // The subscriptions are kept in members so the destructor can hand them to Kapat.
    m_kisiIzi = KayitPenceresi::Izle(m_logic.KisiKaynak(), [this] { goster(); });
    m_kesintiIzi = KayitPenceresi::Izle(m_logic.KesintiKaynak(), [this] { goster(); });
    // The sources open after the subscriptions exist; goster then fills the number fields once
    // more, in case opening produced no change notice.
    KayitPenceresi::Ac([this] { m_logic.Open(); }, [this](const QString &m) { hata(m); });
    goster();
}

THakimKes::~THakimKes() {
    // m_liste is a QPointer, so it is null if the list was never made or is already gone, and
    // deleting null does nothing.
    delete m_liste;
    // Both subscriptions are handed to Kapat together with the step that closes the logic's
    // sources.
    KayitPenceresi::Kapat(this, {&m_kisiIzi, &m_kesintiIzi}, [this] { m_logic.Close(); });
}

QWidget *THakimKes::Alan(const QString &column) const { return m_alanlar.value(column); }

QAction *THakimKes::Action(const QString &name) const { return TAracKomutlari::Bul(m_toolBar, name); }

void THakimKes::hata(const QString &message) { QMessageBox::warning(this, QStringLiteral("Dikkat"), message); }

void THakimKes::goster() {
    const int no = m_logic.KayitNo();
    // With no persons the number field is blank rather than showing a number.
    m_kayitNo->setText(m_logic.Kisiler().IsEmpty() ? QString() : QString::number(no));
    m_kayitNo->setModified(false);
    m_sayi->setText(m_logic.KayitSayisi());
    TEdbDataset &k = m_logic.Kesintiler();
    // The order number is rewritten only when an order is shown or being inserted; otherwise the
    // field keeps its text.
    const bool var = k.state() == TEdbDataset::State::Insert || !k.IsEmpty();
    if (var) m_siraNo->setText(k.Value(QStringLiteral("KesSiraNo")).toString());
    m_siraNo->setModified(false);
}

bool THakimKes::kisiAlaninda() const {
    // Compares the focus widget with each person field; any other focus counts as the order part.
    QWidget *f = focusWidget();
    for (QWidget *w : m_kisiAlanlari)
        if (w == f) return true;
    return false;
}

void THakimKes::git(int hangi) {
    if (kisiAlaninda()) {
        const int n = m_logic.Kisiler().RecordCount(), cur = m_logic.Kisiler().RecNo();
        // Targets are 0, cur-1, cur+1 or n-1. For persons the value goes to KisiyeGit unchecked;
        // for example, "previous" on the first person passes -1.
        const int hedef = hangi == 0 ? 0 : hangi == 1 ? cur - 1 : hangi == 2 ? cur + 1 : n - 1;
        m_logic.KisiyeGit(hedef);
    } else {
        TEdbDataset &k = m_logic.Kesintiler();
        const int n = k.RecordCount();
        // From a new order, "previous" goes back to the last stored one.
        const int cur = k.state() == TEdbDataset::State::Insert ? n : k.RecNo();
        const int hedef = hangi == 0 ? 0 : hangi == 1 ? cur - 1 : hangi == 2 ? cur + 1 : n - 1;
        // Out-of-range targets are ignored. For example, while inserting with 3 stored orders, cur
        // is 3, so "previous" reaches order 2 and "next" (4) does nothing.
        if (hedef >= 0 && hedef < n) m_logic.KesintiyeGit(hedef);
    }
    goster();
}

void THakimKes::Kaydet() {
    // What is typed in the field with the focus counts.
    if (auto *e = qobject_cast<TDBEdit *>(focusWidget())) emit e->editingFinished();
    // The order number field is handled the same way, so a typed number moves to that order before
    // saving.
    if (focusWidget() == m_siraNo) emit m_siraNo->editingFinished();
    // Only a successful save refreshes the fields and returns focus to the person number; on
    // failure focus stays in place.
    if (m_logic.Kaydet()) {
        goster();
        m_kayitNo->setFocus();
    }
}

void THakimKes::Sil() {
    // With no order on screen there is nothing to delete and no question is asked.
    if (m_logic.Kesintiler().IsEmpty()) return;
    if (QMessageBox::question(this, QStringLiteral("Dikkat"),
                              QStringLiteral("Buradaki kesinti kaydı silinecek!\nOnaylıyor musunuz?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_logic.Sil();
    goster();
}

void THakimKes::Ara() {
    // The person list dialog is built once and reused. It searches KisiKaynak by first and last
    // name and picks by KayitNo.
    if (!m_liste) {
        m_liste = new TDataListerDialog(this);
        TDataLister &l = m_liste->Lister();
        l.Title = QStringLiteral("Kayıt Listesi");
        l.DataSet = &m_logic.KisiKaynak();
        l.Columns = {{QStringLiteral("PerAdi"), QStringLiteral("Kişinin Adı")},
                     {QStringLiteral("Soyadi"), QStringLiteral("Soyadı")}};
        l.KeyField = QStringLiteral("KayitNo");
        l.SetFilter1Field(QStringLiteral("PerAdi"));
        l.SetFilter2Field(QStringLiteral("Soyadi"));
    }
    // Any unsaved order edit is discarded before the list opens.
    m_logic.KesintiKaynak().Cancel();
    m_liste->Execute();
}

void THakimKes::keyPressEvent(QKeyEvent *event) {
    // Return and Enter move to the next field instead of activating a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
