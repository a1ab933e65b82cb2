/*
 * Shows one calculated payroll row at a time for the selected list kind and lets a fixed set of
 * its amounts be corrected. THesapGosterLogic holds the row source and the list. The window binds
 * one edit per column from two label/column tables, and an edit is editable only when its column
 * is in DuzeltilebilirAlanlar. Toolbar commands call the logic and then goster, which also runs on
 * every list change to update the count and the navigation buttons. Closing goes through Kapat
 * once, with the totals checkbox from done or with false from the destructor.
 */
#include "records/ui/fHesapGoster.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "components/Turler.h"
#include "components/ui/AracKomutlari.h"
#include "components/ui/DBCombos.h"
#include "components/ui/DBEdit.h"
#include "components/ui/ListerDialogs.h"
#include "records/ListeSorLogic.h"
#include "records/ui/KayitPenceresi.h"

namespace {
// A label shown beside an edit, paired with the row source column that edit binds to.
struct TAlan {
    const char *etiket;
    const char *kolon;
};
// Left: the person and the accruals; right: bases, taxes, premiums and totals.
const TAlan kSol[] = {
    {"1.Ücr.Saat Toplamı", "NormSaati"}, {"1.Ücr.Saat Ücreti", "NormUcreti"},   {"1.Ücretin Tutarı", "NormTutari"},
    {"2.Ücr.Saat Toplamı", "GeceSaati"}, {"2.Ücr.Saat Ücreti", "GeceUcreti"},   {"2.Ücretin Tutarı", "GeceTutari"},
    {"Aylık Ücreti", "AylikUcreti"},     {"Aylık Tutarı", "AylikTutari"},       {"Ek Tazminat", "EkHizTaz"},
    {"Yab.Dil Tazminatı", "YabDilTaz"},  {"Sendika Tazminatı", "SendikaTaz"},   {"Aile Yardımı", "AileYardimi"},
    {"Cocuk Yardımı", "CocukYardimi"},   {"Hafta Sonu (Ek) Ücreti", "EkUcret"},
};
// Seventeen fields on the right, against fourteen in kSol.
const TAlan kSag[] = {
    {"SSK Kes.Matrahı", "SigKesMatrahi"},
    {"Aylık Gelir Ver.Mat.", "GvMatrahi"},
    {"Gelir Vergisi Kesintisi", "GelirVergisi"},
    {"Damga Vergisi Kesintisi", "DamgaVergisi"},
    {"Sig. / Prim Gün Sayısı", "SigGunSayisi"},
    {"İşsizlik Sig.Primi (Devlet)", "IssizKesDevlet"},
    {"İşsizlik Sig.Primi (Şahıs)", "IssizKesSahis"},
    {"Kısa Vadeli Sig.Primi", "SigKisaVadeli"},
    {"Emeklilik Sig. (Devlet )", "SigPrimiDevlet"},
    {"Emeklilik Sig. (Şahıs)", "SigPrimiSahis"},
    {"Sağlık Sig.Primi (Devlet)", "SagPrimiDevlet"},
    {"Sağlık Sig.Primi (Şahıs)", "SagPrimiSahis"},
    {"Gelir Vergisi İadesi", "GvIadesi"},
    {"G.V. İade İndirim Oranı", "IadeVergisi"},
    {"Tahakkuk Toplamı", "HakToplami"},
    {"Kesintiler Toplamı", "KesToplami"},
    {"Net Ödenen", "NetOdenen"},
};
}  // namespace

THesapGoster::THesapGoster(TEdbModule &module, const THesapAyarlari &ayar, int islemAyi, const TListeSinirlari &secim,
                           QWidget *parent)
    : QDialog(parent), m_logic(module, ayar, islemAyi, secim) {
    setObjectName(QStringLiteral("HesapGoster"));
    setWindowTitle(QStringLiteral("Hesap Göster / Düzelt  <%1>").arg(TListeSorLogic::IslemAdi(secim.IslemTipi)));
    // A replaceable confirmation; Sil asks it only when it is set and records exist.
    SilmeOnayi = [](QWidget *p) {
        return QMessageBox::question(p, QStringLiteral("Dikkat"),
                                     QStringLiteral("Bu kayıt silinecek!\nOnaylıyor musunuz?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    auto *kok = new QVBoxLayout(this);
    auto *tb = new QToolBar(this);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each command is also stored in m_actions by name, which goster and Action look up.
    TAracKomutlari komut(tb, this, &m_actions);
    // Çıkış accepts rather than rejects; either way the window closes through done.
    komut.Ekle("Cikis", QStringLiteral("Çıkış"), QStringLiteral("Çık ve Geri Dön"), [this] { accept(); });
    tb->addSeparator();
    komut.Ekle("IlkKayit", QStringLiteral("|<"), QStringLiteral("İlk Kayıt"), [this] { m_logic.Ilk(); });
    komut.Ekle("OncekiKayit", QStringLiteral("<"), QStringLiteral("Önceki Kayıt"), [this] { m_logic.Onceki(); });
    komut.Ekle("SonrakiKayit", QStringLiteral(">"), QStringLiteral("Sonraki Kayıt"), [this] { m_logic.Sonraki(); });
    komut.Ekle("SonKayit", QStringLiteral(">|"), QStringLiteral("Son Kayıt"), [this] { m_logic.Son(); });
    tb->addSeparator();
    komut.Ekle("Kaydet", QStringLiteral("Kaydet"), QStringLiteral("Düzeltmeyi Kaydet"), [this] { Kaydet(); });
    komut.Ekle("KayitSil", QStringLiteral("Kayıt Sil"), QStringLiteral("Kayıt Sil"), [this] { Sil(); });
    komut.Ekle("Guncelle", QStringLiteral("Güncelle"), QStringLiteral("Güncelle"), [this] { Guncelle(); });
    komut.Ekle("KayitArama", QStringLiteral("Kayıt Arama"), QStringLiteral("Adı ve soyadı ile arama"),
               [this] { KayitArama(); });
    tb->addSeparator();
    m_toplamlar = new QCheckBox(QStringLiteral("Çıkışta Toplamlar Güncellensin"), tb);
    m_toplamlar->setObjectName(QStringLiteral("ToplamGuncelle"));
    // Checked by default and read only once, when the window closes.
    m_toplamlar->setChecked(true);
    tb->addWidget(m_toplamlar);
    kok->addWidget(tb);

    // The person: number, name and the two types, none of them editable.
    auto *kisi = new QGridLayout;
    TEdbDataSource &kaynak = m_logic.SatirKaynak();
    // Fields that cannot be corrected get no focus, so Tab and Enter skip them. Keys are stored in
    // lower case, so lookups must use lower-case names.
    auto alan = [&](const QString &kolon, bool duzeltilebilir) {
        auto *e = new TDBEdit(this);
        e->setObjectName(kolon);
        std::unique_ptr<IFieldLink> l = kaynak.Field(kolon);
        l->ReadOnly = !duzeltilebilir;
        e->SetField(std::move(l));
        e->OnError = [this](const QString &m) { hata(m); };
        if (!duzeltilebilir) e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        m_edits.insert(kolon.toLower(), e);
        return e;
    };
    kisi->addWidget(new QLabel(QStringLiteral("Kayıt No"), this), 0, 0);
    kisi->addWidget(alan(QStringLiteral("KayitNo"), false), 0, 1);
    m_sayi = new QLabel(this);
    m_sayi->setObjectName(QStringLiteral("KayitSayisi"));
    kisi->addWidget(m_sayi, 0, 2, 1, 2);
    kisi->addWidget(new QLabel(QStringLiteral("Kişinin Adı"), this), 1, 0);
    kisi->addWidget(alan(QStringLiteral("PerAdi"), false), 1, 1);
    kisi->addWidget(new QLabel(QStringLiteral("Soyadı"), this), 1, 2);
    kisi->addWidget(alan(QStringLiteral("Soyadi"), false), 1, 3);
    auto secenek = [&](const QString &kolon, const QStringList &adlar) {
        auto *c = new TDBCombos(this);
        c->setObjectName(kolon);
        BindCombo(c, kaynak.Field(kolon), adlar);
        // The two type combos are for viewing only.
        c->setEnabled(false);
        return c;
    };
    kisi->addWidget(new QLabel(QStringLiteral("Kadro Durumu"), this), 2, 0);
    // Only the first six kadro names and the first three insurance names are offered.
    kisi->addWidget(secenek(QStringLiteral("KadroTipi"), KadroTipiAdlari().mid(0, 6)), 2, 1);
    kisi->addWidget(new QLabel(QStringLiteral("Sigorta Kes.Tipi"), this), 2, 2);
    kisi->addWidget(secenek(QStringLiteral("SigortaTipi"), SigortaTipiAdlari().mid(0, 3)), 2, 3);
    // The first and last name fields read left to right, and their grid columns 1 and 3 take the
    // extra width.
    for (int i : {1, 3}) {
        m_edits.value(i == 1 ? QStringLiteral("peradi") : QStringLiteral("soyadi"))->setAlignment(Qt::AlignLeft);
        kisi->setColumnStretch(i, 1);
    }
    kok->addLayout(kisi);

    auto *tutarlar = new QHBoxLayout;
    auto sutun = [&](const QString &baslik, const TAlan *b, const TAlan *e) {
        auto *g = new QGroupBox(baslik, this);
        auto *l = new QGridLayout(g);
        int r = 0;
        // r ends equal to the number of entries, so the stretch row after the last field keeps the
        // fields at the top. For example, kSol's 14 entries put the stretch on row 14.
        for (const TAlan *a = b; a != e; ++a, ++r) {
            const QString kolon = QLatin1String(a->kolon);
            const bool d = THesapGosterLogic::DuzeltilebilirAlanlar().contains(kolon);
            l->addWidget(new QLabel(QString::fromUtf8(a->etiket), g), r, 0);
            TDBEdit *ed = alan(kolon, d);
            // alan created the edit on the window; it is moved into the group box that lays it
            // out.
            ed->setParent(g);
            // Corrections stand out from the figures that only show.
            if (d) ed->setStyleSheet(QStringLiteral("QLineEdit { background: #fffbe6; }"));
            l->addWidget(ed, r, 1);
        }
        l->setRowStretch(r, 1);
        tutarlar->addWidget(g);
    };
    sutun(QStringLiteral("Tahakkuklar"), std::begin(kSol), std::end(kSol));
    sutun(QStringLiteral("Kesintiler"), std::begin(kSag), std::end(kSag));
    kok->addLayout(tutarlar);
    m_durum = new QLabel(this);
    m_durum->setObjectName(QStringLiteral("Durum"));
    kok->addWidget(m_durum);

    // Any kind of list change refreshes the count and the buttons.
    m_izleme = m_logic.Liste().Subscribe([this](TDataChange, const QString &) { goster(); });
    KayitPenceresi::Ac([this] { m_logic.Ac(); }, [this](const QString &m) { hata(m); });
    goster();
    resize(760, 640);
}

THesapGoster::~THesapGoster() {
    delete m_liste;
    // A window destroyed without passing through done still closes the logic, but never updates
    // the totals.
    if (!m_kapandi) m_logic.Kapat(false);
}

QAction *THesapGoster::Action(const QString &name) const { return m_actions.value(name); }

void THesapGoster::goster() {
    m_sayi->setText(QStringLiteral("Kayıt Sayısı: %1").arg(m_logic.KayitSayisi()));
    // For example, with n=5, row 4 disables next and last, and row 0 disables first and previous.
    const int cur = m_logic.Liste().CurrentRow();
    const int n = m_logic.KayitSayisi();
    m_actions.value(QStringLiteral("IlkKayit"))->setEnabled(cur > 0);
    m_actions.value(QStringLiteral("OncekiKayit"))->setEnabled(cur > 0);
    m_actions.value(QStringLiteral("SonrakiKayit"))->setEnabled(cur + 1 < n);
    m_actions.value(QStringLiteral("SonKayit"))->setEnabled(cur + 1 < n);
}

void THesapGoster::hata(const QString &mesaj) { QMessageBox::warning(this, QStringLiteral("Dikkat"), mesaj); }

void THesapGoster::Kaydet() {
    // A value still being typed is written first, as leaving the field does.
    if (auto *e = qobject_cast<TDBEdit *>(focusWidget())) emit e->editingFinished();
    m_durum->clear();
    // A conflict is reported in the status line, because the row has already been re-read. An
    // error opens a warning with the logic's message.
    switch (m_logic.Kaydet()) {
    case TEdbDataset::Result::Ok: break;
    case TEdbDataset::Result::Conflict:
        m_durum->setText(
            QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş; düzeltme kaydedilmedi, kayıt yeniden "
                           "okundu."));
        break;
    case TEdbDataset::Result::Error: hata(m_logic.Hata); break;
    }
    goster();
}

void THesapGoster::Sil() {
    // With no records nothing is asked or deleted.
    if (m_logic.KayitSayisi() == 0) return;
    if (SilmeOnayi && !SilmeOnayi(this)) return;
    m_durum->clear();
    try {
        // An error from Sil opens a warning; a conflict is reported in the status line because the
        // list was re-read.
        const TEdbDataset::Result r = m_logic.Sil();
        if (r == TEdbDataset::Result::Error) hata(m_logic.Hata);
        if (r == TEdbDataset::Result::Conflict)
            m_durum->setText(
                QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş; "
                               "liste yeniden okundu."));
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    goster();
}

void THesapGoster::Guncelle() {
    m_durum->clear();
    try {
        // Failures come back as EdbError and are shown as a warning; goster runs in either case.
        m_logic.Guncelle();
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    goster();
}

void THesapGoster::KayitArama() {
    // The list dialog is built once and reused. It searches the list by first and last name and
    // picks by KayitNo.
    if (!m_liste) {
        m_liste = new TDataListerDialog(this);
        TDataLister &l = m_liste->Lister();
        l.Title = QStringLiteral("Kayıt Listesi");
        l.DataSet = &m_logic.Liste();
        l.Columns = {{QStringLiteral("PerAdi"), QStringLiteral("Kişinin Adı")},
                     {QStringLiteral("Soyadi"), QStringLiteral("Soyadı")}};
        l.KeyField = QStringLiteral("KayitNo");
        l.SetFilter1Field(QStringLiteral("PerAdi"));
        l.SetFilter1Label(QStringLiteral("Kişinin Adı"));
        l.SetFilter2Field(QStringLiteral("Soyadi"));
        l.SetFilter2Label(QStringLiteral("Soyadı"));
    }
    // Any uncorrected edit of the shown row is cancelled before the search opens.
    m_logic.Satir().Cancel();
    m_liste->Execute();
}

void THesapGoster::done(int r) {
    // done can be reached more than once. The flag is set before Kapat so neither a second done
    // nor the destructor closes again.
    if (!m_kapandi) {
        m_kapandi = true;
        if (m_liste) m_liste->close();
        // Closing may update totals, so a wait cursor is shown during Kapat.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool tamam = m_logic.Kapat(m_toplamlar->isChecked());
        QApplication::restoreOverrideCursor();
        // A failed totals update is reported, but the window still closes.
        if (!tamam) hata(QStringLiteral("Toplamlar güncellenemedi:\n%1").arg(m_logic.Hata));
    }
    QDialog::done(r);
}

void THesapGoster::keyPressEvent(QKeyEvent *event) {
    // Return and Enter move to the next editable field instead of closing the dialog through a
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
