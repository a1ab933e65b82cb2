/*
 * Edits one deduction-receiving body at a time from TKesintiKurumlari. The number and the monthly
 * deduction amount sit in plain line edits, and the other fields are TDBEdit controls bound to the
 * logic's body source. goster copies the current number, amount and record count into the unbound
 * widgets; it runs after each move, save, delete and default load, and as the callback registered
 * with KayitPenceresi::Izle. Typing a number moves to that body, and the amount text goes to the
 * logic to be checked. The logic is opened in the constructor and closed in the destructor through
 * KayitPenceresi.
 */
#include "records/ui/fKurumBilgileri.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Yuvarlama.h"
#include "components/ui/AracKomutlari.h"
#include "components/ui/DBEdit.h"
#include "components/ui/ListerDialogs.h"
#include "records/ui/KayitPenceresi.h"
#include "records/ui/fDefKayitlar.h"
#include "storage/EdbModule.h"

namespace {
// Holds a column name and a label as C strings; when the form is built, the column is read as
// Latin-1 and the label as UTF-8.
struct Alan {
    const char *column;
    const char *label;
};
// The fields below the number and the name, in the order of the window.
const Alan kAlanlar[] = {{"GenMrkAdresi", "Gen.Mrk.Adresi"},
                         {"BankaSubesi", "Banka ve Şubesi"},
                         {"BankaHesNo", "Banka Hesap No"},
                         {"Ekonomik", "Ekonomik Kodu"},
                         {"VergiNo", "Vergi Numarası"}};

// A null value shows as an empty field instead of a zero. Any other value goes to TutarMetni with
// two decimals and the ',' and '.' characters.
QString tutarAlani(const QVariant &v) {
    if (v.isNull()) return QString();
    return TutarMetni(v.toDouble(), 2, u',', u'.');
}
}  // namespace

TKurumBilgileri::TKurumBilgileri(TEdbModule &module, const QString &prgDataDir, int islemAyi, const TKurumTuru &tur,
                                 const TVarsayilanTur &varsayilan, const TKurumEtiketleri &etiketler, QWidget *parent)
    : QDialog(parent),
      m_module(module),
      m_prgDataDir(prgDataDir),
      m_logic(module.DBDataDir, module.DBYearDir, tur, islemAyi),
      m_varsayilan(varsayilan),
      m_etiket(etiketler) {
    setWindowTitle(etiketler.Caption);
    // Errors from the logic appear in the same warning box as the window's own errors.
    m_logic.OnError = [this](const QString &m) { hata(m); };

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    TAracKomutlari komut(m_toolBar, this);
    // Each command gets an object name, an icon name, a text, a hint, a shortcut and an action;
    // Action() later finds it by the object name.
    komut.Ekle("Cikis", "application-exit", "Çıkış", "Kapat ve Geri Dön (F10)", Qt::Key_F10, [this] { reject(); });
    m_toolBar->addSeparator();
    komut.Ekle("IlkKayit", "go-first", "İlk", "İlk kayit", {}, [this] { git(0); });
    // Previous and next step from the current RecNo. git ignores any row outside
    // 0..RecordCount()-1, so stepping past either end does nothing.
    komut.Ekle("OncekiKayit", "go-previous", "Önceki", "Önceki kayit (F5)", Qt::Key_F5,
               [this] { git(m_logic.Kurumlar().RecNo() - 1); });
    komut.Ekle("SonrakiKayit", "go-next", "Sonraki", "Sonraki kayit (F6)", Qt::Key_F6,
               [this] { git(m_logic.Kurumlar().RecNo() + 1); });
    komut.Ekle("SonKayit", "go-last", "Son", "Son kayit", {}, [this] { git(m_logic.Kurumlar().RecordCount() - 1); });
    m_toolBar->addSeparator();
    komut.Ekle("Kaydet", "document-save", "Kaydet", "Kaydet (F2)", Qt::Key_F2, [this] { Kaydet(); });
    komut.Ekle("KayitSil", "edit-delete", "Sil", "Kayıt Sil (F4)", Qt::Key_F4, [this] { Sil(); });
    komut.Ekle("KayitArama", "edit-find", "Ara", etiketler.SearchHint, Qt::Key_F3, [this] { Ara(); });
    m_toolBar->addSeparator();
    // The object names of the last two commands come from the labels, so each window that uses
    // this class names them itself.
    komut.Ekle(etiketler.UpdateButton, "view-refresh", "Varsayılan Kayıtlar", "Varsayılan Kayıtlar", {},
               [this] { Varsayilanlar(); });
    komut.Ekle(etiketler.DefaultsButton, "document-edit", "Varsayılan Kayıtları Düzenle",
               "Varsayılan Kayıtları Düzenle", {}, [this] { VarsayilanlariDuzenle(); });

    auto *form = new QFormLayout;
    m_numara = new QLineEdit(this);
    // The number field is named after the key column. Edit() never returns it, because only the
    // bound edits are in m_edits.
    m_numara->setObjectName(tur.Key);
    form->addRow(etiketler.NumberLabel, m_numara);
    connect(m_numara, &QLineEdit::editingFinished, this, &TKurumBilgileri::numaraBitti);
    auto bind = [&](const QString &column, const QString &label) {
        auto *e = new TDBEdit(this);
        e->setObjectName(column);
        e->OnError = [this](const QString &m) { hata(m); };
        // Each edit is bound by column name to the logic's body source, so it shows that source's
        // current record.
        BindEdit(e, m_logic.KurumKaynak().Field(column));
        m_edits << e;
        form->addRow(label, e);
    };
    bind(tur.NameField, etiketler.NameLabel);
    // The name field comes first, followed by the five fixed fields in kAlanlar order.
    for (const Alan &a : kAlanlar) bind(QString::fromLatin1(a.column), QString::fromUtf8(a.label));
    m_tutar = new QLineEdit(this);
    m_tutar->setObjectName(QStringLiteral("KesTutari"));
    m_tutar->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Kesinti Tutarı"), m_tutar);
    connect(m_tutar, &QLineEdit::editingFinished, this, &TKurumBilgileri::tutarBitti);
    m_sayi = new QLabel(this);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 8);
    lay->addWidget(m_toolBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addLayout(form);
    body->addWidget(m_sayi);
    lay->addLayout(body);
    // Wide enough for every command of the toolbar: the last ones would
    // otherwise hide behind its overflow arrow.
    setMinimumWidth(std::max(520, m_toolBar->sizeHint().width()));
    // The height is the layout's preferred height at the width just fixed.
    resize(minimumWidth(), sizeHint().height());

    // The subscription is kept in m_sub so the destructor can hand it to KayitPenceresi::Kapat.
    m_sub = KayitPenceresi::Izle(m_logic.KurumKaynak(), [this] { goster(); });
    // The logic is opened only after every field is bound, and goster then fills the unbound
    // fields from the first record.
    KayitPenceresi::Ac([this] { m_logic.Open(); }, [this](const QString &m) { hata(m); });
    goster();
}

TKurumBilgileri::~TKurumBilgileri() {
    // The search list is destroyed before the logic closes; the QPointer is null if the list is
    // already gone.
    delete m_liste;
    KayitPenceresi::Kapat(this, {&m_sub}, [this] { m_logic.Close(); });
}

TDBEdit *TKurumBilgileri::Edit(const QString &column) const {
    // The search is a linear, case-sensitive match against the column names given to bind.
    for (TDBEdit *e : m_edits)
        if (e->objectName() == column) return e;
    return nullptr;
}

QAction *TKurumBilgileri::Action(const QString &name) const { return TAracKomutlari::Bul(m_toolBar, name); }

void TKurumBilgileri::hata(const QString &message) { QMessageBox::warning(this, QStringLiteral("Dikkat"), message); }

void TKurumBilgileri::goster() {
    // The flag stops a nested call while the fields are being filled.
    if (m_gosteriliyor) return;
    m_gosteriliyor = true;
    const QVariant no = m_logic.Kurumlar().Value(m_logic.Tur().Key);
    m_numara->setText(no.isNull() ? QString() : no.toString());
    // The edit handlers act only when the modified flag is set, and filling the field leaves it
    // unset.
    m_numara->setModified(false);
    m_tutar->setText(tutarAlani(m_logic.Kesinti().Value(QStringLiteral("KesTutari"))));
    m_tutar->setModified(false);
    m_sayi->setText(m_logic.KayitSayisi());
    m_gosteriliyor = false;
}

void TKurumBilgileri::numaraBitti() {
    // editingFinished also fires when focus leaves a field that was not edited; the modified check
    // skips those. Clearing the flag first keeps a second signal from repeating the move.
    if (!m_numara->isModified()) return;
    m_numara->setModified(false);
    m_logic.NumarayaGit(m_numara->text());
    goster();
}

void TKurumBilgileri::tutarBitti() {
    if (!m_tutar->isModified()) return;
    m_tutar->setModified(false);
    // TutarGir returns an empty string on success and a message otherwise. On error, the typed
    // text stays and the focus goes back to the field.
    const QString h = m_logic.TutarGir(m_tutar->text());
    if (!h.isEmpty()) {
        hata(h);
        m_tutar->setFocus();
        return;
    }
    // On success, the field shows the stored value in the display format.
    m_tutar->setText(tutarAlani(m_logic.Kesinti().Value(QStringLiteral("KesTutari"))));
}

void TKurumBilgileri::git(int row) {
    if (row < 0 || row >= m_logic.Kurumlar().RecordCount()) return;
    m_logic.Git(row);
    goster();
}

void TKurumBilgileri::Kaydet() {
    // Whatever is typed in the field with the focus counts.
    if (QWidget *f = focusWidget()) {
        // Taking focus from a bound edit ends its editing. The two plain fields are not bound, so
        // their handlers are called directly to pass on what was typed.
        if (auto *e = qobject_cast<TDBEdit *>(f)) e->clearFocus();
        if (f == m_tutar) tutarBitti();
        if (f == m_numara) numaraBitti();
    }
    // Only after a successful save are the fields refilled and the cursor put back on the number.
    if (m_logic.Kaydet()) {
        goster();
        m_numara->setFocus();
    }
}

void TKurumBilgileri::Sil() {
    // With no records, the question is not asked.
    if (m_logic.Kurumlar().IsEmpty()) return;
    if (QMessageBox::question(this, QStringLiteral("Dikkat"), m_etiket.DeleteQuestion,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A deletion error is shown, and the fields are refreshed either way.
    try {
        m_logic.Sil();
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    goster();
}

void TKurumBilgileri::Ara() {
    // The list is built once and reused; it is built again only if the dialog has been destroyed.
    if (!m_liste) {
        m_liste = new TDataListerDialog(this);
        TDataLister &l = m_liste->Lister();
        l.Title = QStringLiteral("Kayıt Listesi");
        l.DataSet = &m_logic.KurumKaynak();
        l.Columns = {{m_logic.Tur().NameField, m_etiket.NameColumnTitle},
                     {QStringLiteral("Ekonomik"), QStringLiteral("Ekonomik Kodu")}};
        l.KeyField = m_logic.Tur().Key;
        l.SetFilter1Field(m_logic.Tur().NameField);
        l.SetFilter1Label(m_etiket.NameLabel);
        l.SetFilter2Field(QStringLiteral("Ekonomik"));
        l.SetFilter2Label(QStringLiteral("Ekonomik Kodu"));
    }
    // Pending edits in both sets are dropped before the list opens.
    m_logic.Kurumlar().Cancel();
    m_logic.Kesinti().Cancel();
    m_liste->Execute();
}

bool TKurumBilgileri::grupSec(int &grup) {
    // This version always picks group 0 and only asks for confirmation; a subclass can override
    // it.
    grup = 0;
    return QMessageBox::question(this, QStringLiteral("Dikkat"),
                                 QStringLiteral("Var olan kayıtlar silinecek ve\nvarsayılan kayıtlar eklenecek!\n\n"
                                                "Devam etmek istiyor musunuz?"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TKurumBilgileri::Varsayilanlar() {
    int grup = 0;
    if (!grupSec(grup)) return;
    try {
        m_logic.VarsayilanlariAl(m_module.DBRootDir, grup);
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    // The root directory is closed whether or not the copy threw.
    m_module.DBRootDir.Close();
    goster();
}

void TKurumBilgileri::VarsayilanlariDuzenle() {
    // The defaults editor runs modally on the program-wide root directory.
    TDefKayitlar w(m_module.DBRootDir, m_prgDataDir, m_varsayilan, this);
    w.exec();
}

void TKurumBilgileri::keyPressEvent(QKeyEvent *event) {
    // Return and Enter move to the next field instead of triggering the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
