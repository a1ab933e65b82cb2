/*
 * Builds the "Liste Sınırlama" dialog on top of TListeSorLogic. The dialog has two range-end
 * fields with read-only name fields beside them, four combo boxes, a permanent-list check box, a
 * button that opens the companion TKayitSec list, and OK/cancel buttons. Most control changes are
 * pushed into the logic through guarded(), which shows engine errors. After that,
 * reloadFollowers() redraws the range fields, the companion list's model and, once it exists, the
 * record list. Prepare() must run before the window shows. tamam() commits any typed range ends,
 * asks the logic to confirm, and accepts only on success.
 */
#include "records/ui/fListeSor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "records/ui/ListeSorKayitListesi.h"
#include "records/ui/fKayitSec.h"

namespace {
// One shade is used for the window background, and a slightly lighter version of it for the
// read-only name fields.
const QColor kDialogColour(221, 238, 255);

// The hourglass while the list is read or written.
struct WaitCursor {
    // The constructor pushes the override cursor and the destructor pops it, so the cursor stack
    // stays balanced even when the guarded work throws and the stack unwinds.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString numberText(qint32 no) { return QString::number(no); }

// Setting the visible count to the number of items lets the drop-down show every entry without a
// scroll bar.
void fill(QComboBox *combo, const QStringList &items) {
    combo->addItems(items);
    combo->setMaxVisibleItems(items.size());
}
}  // namespace

// m_onaylanan starts as the incoming selection, so Onaylanan() returns it unchanged if the dialog
// is cancelled.
TListeSor::TListeSor(TEdbDatabase &yearDb, const TListeSinirlari &secim, const QDate &islemTarihi, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_logic(yearDb, secim),
      m_onaylanan(secim),
      m_islemTarihi(islemTarihi) {
    setWindowTitle(QStringLiteral("Liste Sınırlama"));
    setObjectName(QStringLiteral("ListeSor"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogColour);
    setPalette(pal);
    setAutoFillBackground(true);

    // Long lists let the window repaint now and then, not once per row.
    m_logic.ProcessEvents = [this] {
        // Because the timer is static, it is started once and shared by every dialog, while
        // m_lastEvents holds each dialog's last pump time on that shared clock.
        static QElapsedTimer clock;
        if (!clock.isValid()) clock.start();
        const qint64 now = clock.elapsed();
        // Calls less than 100 ms after the last pump return at once. For example, with the mark at
        // 0, calls at 30 and 90 ms do nothing; one at 140 ms pumps events and moves the mark to
        // 140, so the next pump can come at 240 ms at the earliest.
        if (now - m_lastEvents < 100) return;
        m_lastEvents = now;
        // Repaints and timers run, but keys and clicks are held back, so the selection cannot be
        // changed while the logic is in the middle of reading.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    // Builds a range-end edit. It holds at most ten characters and is wide enough for eight digits
    // plus a margin. The dialog filters its events, so eventFilter sees its focus changes, Enter
    // presses and double-clicks.
    auto numberEdit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(10);
        e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 14);
        e->installEventFilter(this);
        return e;
    };
    // Builds a name field that is read-only and never takes focus. Its minimum width is measured
    // from a long sample name.
    auto nameEdit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // Shown, not typed into: the field takes the window's colour.
        QPalette p = e->palette();
        p.setColor(QPalette::Base, kDialogColour.lighter(104));
        e->setPalette(p);
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Abdurrahman Karaosmanoğlu")) + 14);
        return e;
    };
    m_ilk = numberEdit("EditIlkKayit");
    m_son = numberEdit("EditSonKayit");
    m_ilkAdi = nameEdit("IlkAdi");
    m_sonAdi = nameEdit("SonAdi");

    m_islem = new QComboBox(this);
    m_islem->setObjectName(QStringLiteral("ComboBordroTuru"));
    QStringList islemler;
    // Each combo is filled from the logic's own names in order. The handlers below pass the combo
    // index straight through as the enum value.
    for (int i = IslemTipiIade; i <= IslemTipiEkOdeme; ++i) islemler << TListeSorLogic::IslemAdi(i);
    fill(m_islem, islemler);
    m_kadro = new QComboBox(this);
    m_kadro->setObjectName(QStringLiteral("ComboKadroTuru"));
    QStringList kadrolar;
    // Entries run from 0 up to and including KadroTipiHepsi, so the last item is the "all" choice.
    for (int i = 0; i <= KadroTipiHepsi; ++i) kadrolar << TListeSorLogic::KadroAdi(i);
    fill(m_kadro, kadrolar);
    m_sigorta = new QComboBox(this);
    m_sigorta->setObjectName(QStringLiteral("ComboSigortaTuru"));
    QStringList sigortalar;
    for (int i = 0; i <= SigortaTipiHepsi; ++i) sigortalar << TListeSorLogic::SigortaAdi(i);
    fill(m_sigorta, sigortalar);
    m_siralama = new QComboBox(this);
    m_siralama->setObjectName(QStringLiteral("ComboSiralama"));
    QStringList siralar;
    // There are four sort orders, indices 0 to 3, which is the same range that Prepare clamps
    // IndexNo to.
    for (int i = 0; i <= 3; ++i) siralar << TListeSorLogic::SiralamaAdi(i);
    fill(m_siralama, siralar);

    // Checked means a permanent list (ListeTipiKalici) and unchecked means a trial list
    // (ListeTipiDeneme).
    m_kalici = new QCheckBox(QStringLiteral("İşlem, defter kayıtlarına işlensin"), this);
    m_kalici->setObjectName(QStringLiteral("CheckListeTipi"));
    m_liste = new QPushButton(QStringLiteral("Listelenecek Kayıtlar"), this);
    m_liste->setObjectName(QStringLiteral("BtnListe"));
    m_liste->setAutoDefault(false);
    m_tarih = new QLabel(this);
    m_tarih->setObjectName(QStringLiteral("LabelTarih"));
    m_tarih->setFrameShape(QFrame::StyledPanel);
    m_tarih->setFrameShadow(QFrame::Sunken);
    m_tarih->setAlignment(Qt::AlignCenter);
    QPalette datePal = m_tarih->palette();
    datePal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_tarih->setPalette(datePal);
    m_tamam = new QPushButton(QStringLiteral("&Tamam"), this);
    m_tamam->setObjectName(QStringLiteral("BtnTamam"));
    m_vazgec = new QPushButton(QStringLiteral("&Vazgec"), this);
    m_vazgec->setObjectName(QStringLiteral("BtnVazgec"));
    // Enter belongs to the range fields; no button takes it.
    for (QPushButton *b : {m_tamam, m_vazgec}) {
        b->setAutoDefault(false);
        b->setMinimumSize(75, 25);
    }

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(caption(QStringLiteral("İlk Kayıt")), 0, 0);
    grid->addWidget(m_ilk, 0, 1);
    grid->addWidget(m_ilkAdi, 0, 2);
    grid->addWidget(caption(QStringLiteral("Son Kayıt")), 1, 0);
    grid->addWidget(m_son, 1, 1);
    grid->addWidget(m_sonAdi, 1, 2);
    grid->addWidget(caption(QStringLiteral("Bordro Türü")), 2, 0);
    grid->addWidget(m_islem, 2, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Kadro Türü")), 3, 0);
    grid->addWidget(m_kadro, 3, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Sigorta Türü")), 4, 0);
    grid->addWidget(m_sigorta, 4, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Sıralama")), 5, 0);
    grid->addWidget(m_siralama, 5, 1, 1, 2);
    grid->addWidget(m_kalici, 6, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_liste);
    middle->addStretch(1);
    middle->addWidget(caption(QStringLiteral("İşlem Tarihi")));
    middle->addWidget(m_tarih);
    m_tarih->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 24);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_tamam);
    buttons->addWidget(m_vazgec);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addLayout(middle);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // With a fixed size constraint, the window takes its size hint and cannot be resized by the
    // user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The companion list shares the same logic object. Its Reload callback re-reads the stored
    // list when eski is true, or builds a new one when it is false. The followers are redrawn even
    // when the logic threw, so the fields show whatever state the logic kept.
    m_kayitSec = new TKayitSec(m_logic, this);
    m_kayitSec->Reload = [this](bool eski) {
        guarded([&] { eski ? m_logic.EskiListe() : m_logic.YeniListe(); });
        reloadFollowers();
    };

    // Wires a combo so that each change the user makes is applied to the logic under guarded() and
    // then redrawn. m_updating skips the settings Prepare makes, and an index below 0 (a cleared
    // combo) is ignored.
    const auto changed = [this](QComboBox *combo, auto apply) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, apply](int i) {
            if (m_updating || i < 0) return;
            guarded([&] { apply(i); });
            reloadFollowers();
        });
    };
    changed(m_siralama, [this](int i) { m_logic.SetIndexNo(i); });
    changed(m_kadro, [this](int i) { m_logic.SetKadroTipi(static_cast<TKadroTipi>(i)); });
    changed(m_sigorta, [this](int i) { m_logic.SetSigortaTipi(static_cast<TSigortaTipi>(i)); });
    // The payroll type is only written into the logic. There is no hourglass, no error box and no
    // redraw of the followers.
    connect(m_islem, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_updating && i >= 0) m_logic.SetIslemTipi(static_cast<TIslemTipi>(i));
    });
    // toggled also fires for setChecked in Prepare; the m_updating check keeps that from reaching
    // the logic.
    connect(m_kalici, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating) return;
        guarded([&] { m_logic.SetListeTipi(on ? ListeTipiKalici : ListeTipiDeneme); });
        reloadFollowers();
    });
    connect(m_liste, &QPushButton::clicked, this, [this] { m_kayitSec->exec(); });
    connect(m_tamam, &QPushButton::clicked, this, &TListeSor::tamam);
    connect(m_vazgec, &QPushButton::clicked, this, &QDialog::reject);
}

TListeSor::~TListeSor() {
    // Both lists read the logic, which goes before the dialog's children do.
    delete m_kayitListesi;
    delete m_kayitSec;
}

// Must run before exec(), because Prepare copies Secim into the controls and loads the list only
// once. With both range ends at 0 and EskiListeyiOku false, the list is built anew instead of
// being read back.
void TListeSor::BordroHesaplamaIcin() {
    m_logic.Secim.IlkKayitNo = 0;
    m_logic.Secim.SonKayitNo = 0;
    m_logic.Secim.ListeTipi = ListeTipiKalici;
    m_logic.EskiListeyiOku = false;
    RangesKaydet = true;
}

// The WaitCursor lives inside the try block, so the normal cursor is restored before the warning
// box appears. Only EdbError is caught; any other exception passes on to the caller.
bool TListeSor::guarded(const std::function<void()> &work) {
    try {
        WaitCursor wait;
        work();
        return true;
    } catch (const EdbError &e) {
        QMessageBox::warning(this, QStringLiteral("Dikkat"), e.Message);
    }
    return false;
}

void TListeSor::Prepare() {
    // Both exec() and showEvent call this, and the flag makes the second call do nothing.
    if (m_prepared) return;
    m_prepared = true;
    m_updating = true;
    m_tarih->setText(m_islemTarihi.toString(QStringLiteral("dd.MM.yyyy")));
    const TListeSinirlari &secim = m_logic.Secim;
    // Stored values outside the combo ranges are pulled in: IndexNo 7 shows as 3 and -1 shows as
    // 0. The other three combos are capped at the top only, so a value above the last entry shows
    // as that entry.
    m_siralama->setCurrentIndex(qBound(0, secim.IndexNo, 3));
    m_kalici->setChecked(secim.ListeTipi == ListeTipiKalici);
    m_islem->setCurrentIndex(qMin<int>(secim.IslemTipi, IslemTipiEkOdeme));
    m_sigorta->setCurrentIndex(qMin<int>(secim.SigortaTipi, SigortaTipiHepsi));
    m_kadro->setCurrentIndex(qMin<int>(secim.KadroTipi, KadroTipiHepsi));
    // m_updating is cleared before the list loads, so changes the user makes afterwards reach the
    // logic again. A load error is shown, and the fields are redrawn anyway.
    m_updating = false;
    guarded([this] { m_logic.DataViewLoad(); });
    reloadFollowers();
}

// Prepare runs before the modal loop starts, so the controls already hold the selection when the
// window first paints.
int TListeSor::exec() {
    Prepare();
    return QDialog::exec();
}

void TListeSor::showEvent(QShowEvent *event) {
    Prepare();
    QDialog::showEvent(event);
}

// Moving the cursor to position 0 makes a long name show from its beginning instead of its end.
void TListeSor::showFields() {
    m_ilk->setText(numberText(m_logic.Secim.IlkKayitNo));
    m_son->setText(numberText(m_logic.Secim.SonKayitNo));
    m_ilkAdi->setText(m_logic.IlkAdi());
    m_sonAdi->setText(m_logic.SonAdi());
    m_ilkAdi->setCursorPosition(0);
    m_sonAdi->setCursorPosition(0);
}

// Order matters here: the range fields are redrawn first, then the companion list's model is
// reset, and the record list is told only if it has been created.
void TListeSor::reloadFollowers() {
    showFields();
    m_kayitSec->Model()->Reset();
    if (m_kayitListesi) m_kayitListesi->RowsChanged();
}

// which is 1 for the first range end and 2 for the last. The fields are redrawn from the logic
// afterwards, so they show what the logic kept, which may differ from the text that was typed.
void TListeSor::rangeTyped(int which) {
    QLineEdit *edit = which == 1 ? m_ilk : m_son;
    m_logic.EditOrder = which;
    m_logic.SetRangeText(which, edit->text());
    showFields();
}

// EditOrder and ListeDegisti are set before the list opens. The record list is created on first
// use and kept afterwards; its OnPick callback hands the chosen number to the logic and redraws
// the fields.
void TListeSor::openRecordList(int which) {
    m_logic.EditOrder = which;
    m_logic.ListeDegisti = true;
    bool ok = false;
    // The text is trimmed first, so " 125 " gives 125. Empty or non-numeric text fails, and the
    // list then opens at 0.
    const qint32 no = (which == 1 ? m_ilk : m_son)->text().trimmed().toInt(&ok);
    if (!m_kayitListesi) {
        m_kayitListesi = new TListeSorKayitListesi(m_logic, this);
        m_kayitListesi->OnPick = [this](qint32 kayitNo) {
            m_logic.PickRangeEnd(kayitNo);
            showFields();
        };
    }
    m_kayitListesi->Ac(ok ? no : 0);
}

bool TListeSor::eventFilter(QObject *watched, QEvent *event) {
    // Objects other than the two range edits get which = 0 and go straight to the base filter.
    const int which = watched == m_ilk ? 1 : watched == m_son ? 2 : 0;
    if (which) {
        auto *edit = static_cast<QLineEdit *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: m_logic.EditOrder = which; break;
        // Leaving the field sends its text only when it was edited, so tabbing through an
        // unchanged field does not touch the logic.
        case QEvent::FocusOut:
            if (edit->isModified()) rangeTyped(which);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter commits the text and selects it so the next typing replaces it. Returning true
            // keeps the key away from the dialog's own handling.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                rangeTyped(which);
                edit->selectAll();
                return true;
            }
            break;
        }
        // The double-click is consumed, so the edit does not also select a word.
        case QEvent::MouseButtonDblClick: openRecordList(which); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TListeSor::tamam() {
    // A range end typed and not yet left counts as left.
    if (m_ilk->isModified()) rangeTyped(1);
    if (m_son->isModified()) rangeTyped(2);
    try {
        WaitCursor wait;
        // If Confirm throws, the assignment never happens and m_onaylanan keeps its previous
        // value. On failure the dialog stays open.
        m_onaylanan = m_logic.Confirm(RangesKaydet);
    } catch (const EdbError &e) {
        QMessageBox::warning(
            this, QStringLiteral("Dikkat"),
            QStringLiteral("Liste kaydedilemedi; kayıtlı liste ve seçim değiştirilmedi.\n%1").arg(e.Message));
        return;
    }
    accept();
}

// This runs for accept, reject and closing the window alike, so the record list is always closed
// together with the dialog.
void TListeSor::done(int result) {
    if (m_kayitListesi) m_kayitListesi->Kapat();
    QDialog::done(result);
}

// The window lives on the stack. A copy of the confirmed selection is returned only when the
// dialog was accepted.
std::optional<TListeSinirlari> ListeSorGoster(QWidget *parent, TEdbDatabase &yearDb, const TListeSinirlari &secim,
                                              const QDate &islemTarihi, bool bordroHesaplama) {
    TListeSor window(yearDb, secim, islemTarihi, parent);
    // BordroHesaplamaIcin is called before exec(), so Prepare already sees the payroll settings.
    if (bordroHesaplama) window.BordroHesaplamaIcin();
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.Onaylanan();
}
