/*
 * Builds the "Personel Bildirimi" dialog, the ledger-column chooser, and a helper that prepares
 * one report and previews it. TBildirim places one right-aligned edit for each field that
 * TBildirimVerisi's rows and three columns name. It reads the stored figures into m_veri and
 * writes them into the edits with Yaz, and EdittenAl copies each typed value back into m_veri.
 * Saving, refreshing and showing the form all go through m_veri, and the dialog's event filter
 * turns F-keys into its toolbar actions. TKesListesi lists the entries from KesListesi::Girdiler
 * and splits the chosen one into ListeAdi and FieldAdi.
 */
#include "reports/ui/fBildirimler.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "components/SayiOkuma.h"
#include "components/Yuvarlama.h"
#include "components/ui/AracKomutlari.h"
#include "storage/EdbModule.h"

// islem is a TListeler member run on the caller's object. Reddedildi is checked before the
// returned flag, so a refused template gets its own information box even when the operation also
// returned false.
bool RaporHazirlaGoster(QWidget *parent, TListeler &listeler, bool (TListeler::*islem)(),
                        const TRaporOnizleyici &onizle) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool hazir = (listeler.*islem)();
    // The cursor is restored before any message box, so the box is not shown under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (listeler.Reddedildi) {
        QMessageBox::information(parent, QStringLiteral("Tamam"), QStringLiteral("Uygun olmayan rapor dosyası"));
        return false;
    }
    if (!hazir) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), listeler.Hata);
        return false;
    }
    // With an empty previewer nothing is shown, but a prepared report still returns true.
    if (onizle) onizle(parent, listeler.Sablon, listeler.Veri, listeler.RaporAdi);
    return true;
}

namespace {
// One Turkish locale, built on first use, formats the integer person counts.
const QLocale &Turkce() {
    static const QLocale l(QLocale::Turkish, QLocale::Turkey);
    return l;
}

// Fields ending in "PerSayisi" are whole counts, read with 0 decimals and shown as integers. Every
// other field is an amount read and shown with 2 decimals.
bool SayiAlani(const QString &alan) { return alan.endsWith(QLatin1String("PerSayisi")); }

// Centres w on its owner's frame, otherwise on its screen's free area, otherwise on a fixed
// 800x600 rectangle. For example, with an owner frame centred at (500,400) and a 200x100 dialog
// (rect centre (99,49)), the dialog moves to (401,351).
void CenterOn(QWidget *w, QWidget *owner) {
    const QRect r =
        owner ? owner->frameGeometry() : (w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 800, 600));
    w->move(r.center() - w->rect().center());
}
}  // namespace

// m_veri is built from m_ayarlar, so m_ayarlar must stay declared before m_veri in the class;
// otherwise m_veri would read settings that are not yet initialised.
TBildirim::TBildirim(TEdbModule &module, TListelerAyarlari ayarlar, TRaporOnizleyici onizle, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_module(module),
      m_ayarlar(std::move(ayarlar)),
      m_onizle(std::move(onizle)),
      m_veri(module, m_ayarlar.IslemTarihi.month(), m_ayarlar.Secim.IslemTipi, m_ayarlar.Secim.Deneme()) {
    setObjectName(QStringLiteral("Bildirim"));
    setWindowTitle(QStringLiteral("Personel Bildirimi"));

    auto *arac = new QToolBar(this);
    arac->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TAracKomutlari komut(arac, this);
    Cikis = komut.Ekle(QStringLiteral("Cikis"), QStringLiteral("Çıkış"), QStringLiteral("Çık ve Geri Dön (F10)"),
                       [this] { reject(); });
    Kaydet = komut.Ekle(QStringLiteral("Kaydet"), QStringLiteral("Kaydet"), QStringLiteral("Kaydet (F2)"),
                        [this] { KaydetTikla(); });
    Guncelle = komut.Ekle(QStringLiteral("Guncelle"), QStringLiteral("Güncelle"),
                          QStringLiteral("Bu aydakileri güncelle (F7)"), [this] { GuncelleTikla(); });
    FormuGoster = komut.Ekle(QStringLiteral("FormuGoster"), QStringLiteral("Formu Göster"),
                             QStringLiteral("Bildirim Formunu Göster (F8)"), [this] { FormuGosterTikla(); });

    auto *izgara = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        // Row 0 holds the three column headings, and column 0 is left for the row labels.
        auto *b = new QLabel(TBildirimVerisi::Basliklar()[k], this);
        b->setAlignment(Qt::AlignCenter);
        izgara->addWidget(b, 0, k + 1);
    }
    int satirNo = 1;
    QWidget *onceki = nullptr;
    // Each row gets its label and three edits. The edits are chained into one tab order, left to
    // right and then row by row.
    for (const TBildirimVerisi::TSatir &s : TBildirimVerisi::Satirlar()) {
        izgara->addWidget(new QLabel(s.Etiket, this), satirNo, 0);
        for (int k = 0; k < 3; ++k) {
            const QString alan = s.Alanlar[k];
            auto *e = new QLineEdit(this);
            e->setObjectName(alan);
            e->setAlignment(Qt::AlignRight);
            // The filter on each edit lets F2/F7/F8/F10 and Enter act while an edit has the focus.
            e->installEventFilter(this);
            // textEdited fires only for the clerk's typing, so the setText calls in Yaz do not
            // feed back into m_veri.
            connect(e, &QLineEdit::textEdited, this, [this, alan] { EdittenAl(alan); });
            izgara->addWidget(e, satirNo, k + 1);
            if (onceki) setTabOrder(onceki, e);
            onceki = e;
            // m_editler is keyed by field name, so Yaz and KaydetTikla visit the fields in QMap
            // key order, not in grid order.
            m_editler.insert(alan, e);
        }
        ++satirNo;
    }
    auto *ana = new QVBoxLayout(this);
    ana->setMenuBar(arac);
    ana->addLayout(izgara);
    installEventFilter(this);

    // A failed read is reported, but the dialog still opens, and Yaz shows whatever m_veri holds.
    try {
        m_veri.Oku();
    } catch (const EdbError &e) {
        Uyar(QString::fromUtf8(e.what()));
    }
    Yaz();
}

void TBildirim::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    // Centring runs after the base showEvent so the dialog's own size is already set.
    CenterOn(this, parentWidget());
}

void TBildirim::Uyar(const QString &mesaj) { QMessageBox::warning(this, QStringLiteral("Dikkat"), mesaj); }

void TBildirim::Yaz() {
    for (auto it = m_editler.cbegin(); it != m_editler.cend(); ++it) {
        // Each edit is filled from m_veri: counts through the Turkish locale, amounts through
        // TutarMetni with 2 decimals and the ',' and '.' characters.
        const QVariant v = m_veri.Deger(it.key());
        it.value()->setText(SayiAlani(it.key()) ? Turkce().toString(v.toInt())
                                                : TutarMetni(v.toDouble(), 2, u',', u'.'));
    }
}

void TBildirim::EdittenAl(const QString &alan) {
    // Text being typed that the number rule cannot read yet changes nothing;
    // saving names it.
    const TOkunanSayi s = YazilanSayi(m_editler.value(alan)->text(), SayiAlani(alan) ? 0 : 2);
    // Only readable text reaches m_veri. The previous stored value stays until the text becomes
    // readable.
    if (s.Gecerli) m_veri.Ata(alan, s.Deger);
}

// Every edit is checked before anything is stored. The first unreadable field, in key order, gets
// the focus and its error, and nothing is saved.
bool TBildirim::KaydetTikla() {
    for (auto it = m_editler.cbegin(); it != m_editler.cend(); ++it) {
        const TOkunanSayi s = YazilanSayi(it.value()->text(), SayiAlani(it.key()) ? 0 : 2);
        if (!s.Gecerli) {
            it.value()->setFocus();
            Uyar(s.Hata);
            return false;
        }
    }
    try {
        m_veri.Kaydet();
    } catch (const EdbError &e) {
        Uyar(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// The edits are rewritten only after the update succeeds. On failure they keep what the clerk
// sees.
bool TBildirim::GuncelleTikla() {
    try {
        m_veri.Guncelle();
    } catch (const EdbError &e) {
        Uyar(QString::fromUtf8(e.what()));
        return false;
    }
    Yaz();
    return true;
}

bool TBildirim::FormuGosterTikla() {
    // Pending edits are saved first. If that fails, the form is not shown and the edits' own
    // warning stands.
    if (m_veri.Duzenleniyor() && !KaydetTikla()) return false;
    // A fresh TListeler, built from the same module and settings, prepares the notification
    // report.
    TListeler l(m_module, m_ayarlar);
    return RaporHazirlaGoster(this, l, &TListeler::Set_PerBildirimi, m_onizle);
}

// Serves both the edits and the dialog itself, and sees presses and releases alike.
bool TBildirim::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        QAction *komut = nullptr;
        switch (k->key()) {
        case Qt::Key_F10: komut = Cikis; break;
        case Qt::Key_F2: komut = Kaydet; break;
        case Qt::Key_F7: komut = Guncelle; break;
        case Qt::Key_F8: komut = FormuGoster; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves to the next field on press. Both press and release are consumed, so the
            // dialog's own Enter handling never sees them.
            if (e->type() == QEvent::KeyPress) focusNextChild();
            return true;
        default: break;
        }
        if (komut) {
            // The keys act on release; the press is swallowed too.
            if (e->type() == QEvent::KeyRelease && !k->isAutoRepeat()) komut->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

TKesListesi::TKesListesi(const QStringList &ozelKesAdlari, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KesListesi"));
    setWindowTitle(QStringLiteral("Ödemeler/Kesintiler Listesi"));
    auto *ana = new QVBoxLayout(this);
    ana->addWidget(new QLabel(QStringLiteral("Hangisi için düzenlenecek..."), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Up to 18 entries are visible before the list scrolls.
    ComboBox1->setMaxVisibleItems(18);
    ComboBox1->addItems(KesListesi::Girdiler(ozelKesAdlari));
    ComboBox1->setCurrentIndex(0);
    ana->addWidget(ComboBox1);
    auto *tuslar = new QHBoxLayout;
    BtnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnTamam->setDefault(true);
    connect(BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    tuslar->addStretch();
    tuslar->addWidget(BtnTamam);
    tuslar->addWidget(BtnVazgec);
    ana->addLayout(tuslar);
    // Al runs once here, so ListeAdi and FieldAdi hold the first entry even if the dialog is
    // closed without a choice.
    Al();
}

// KesListesi::Ayir fills ListeAdi and FieldAdi from the combo's current text.
void TKesListesi::Al() { KesListesi::Ayir(ComboBox1->currentText(), ListeAdi, FieldAdi); }

void TKesListesi::accept() {
    // The fields are re-read from the final choice before closing. Cancelling leaves them at the
    // values from construction.
    Al();
    QDialog::accept();
}
