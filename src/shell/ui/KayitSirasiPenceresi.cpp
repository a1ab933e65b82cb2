/*
 * Lets the user reorder personnel rows and then renumbers the records in that order. TKayitListesi
 * keeps the order in m_liste and redraws the whole tree through goster after every header click,
 * drop or Yukarı/Aşağı step, selecting the row the list operation returns. KayitSirasiDegistir
 * fills the ordering window and, when it is accepted, copies its rows into TKayitDegistirme. That
 * window runs Degistir once on first show, tracks its messages on a progress bar and refuses to
 * close while running.
 */
#include "shell/ui/KayitSirasiPenceresi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/ui/ShellHooks.h"
#include "storage/EdbTables.h"

using namespace KayitSirasi;

TIsimListesi::TIsimListesi(QWidget *parent) : QTreeWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

void TIsimListesi::dropEvent(QDropEvent *event) {
    // The target is the row under the drop and the dragged row is taken as the current row; a drop
    // on empty space gives -1, and nothing is reported.
    const int hedef = indexAt(event->position().toPoint()).row();
    const int satir = currentIndex().row();
    // Ignoring the action while accepting the event keeps the view from moving the item itself, so
    // m_liste stays the only order.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() == this && hedef >= 0 && satir >= 0 && hedef != satir) emit SatirBirakildi(satir, hedef);
}

TKayitListesi::TKayitListesi(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kayit Sırası Düzenleme"));
    ListIsimler = new TIsimListesi(this);
    ListIsimler->setObjectName(QStringLiteral("ListIsimler"));
    ListIsimler->setColumnCount(KolonSayisi);
    ListIsimler->setHeaderLabels(KolonBasliklari());
    ListIsimler->setRootIsDecorated(false);
    ListIsimler->setAllColumnsShowFocus(true);
    ListIsimler->setSelectionMode(QAbstractItemView::SingleSelection);
    ListIsimler->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListIsimler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListIsimler->setUniformRowHeights(true);
    // Grid lines; a styled item needs its selected colours said as well.
    ListIsimler->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    ListIsimler->header()->setSectionsClickable(true);
    ListIsimler->header()->setSortIndicatorShown(false);
    ListIsimler->setColumnWidth(KolonNo, 60);
    ListIsimler->setColumnWidth(KolonAdiSoyadi, 220);
    ListIsimler->setColumnWidth(KolonKadrosu, 120);
    ListIsimler->header()->setStretchLastSection(true);
    connect(ListIsimler->header(), &QHeaderView::sectionClicked, this, [this](int kolon) {
        // The selected person's No is kept across the sort and found again, so the selection
        // follows the person; when it is not found, secili stays -1 and goster keeps the old row
        // index.
        const qint32 no = SeciliSatir() >= 0 ? m_liste.Satirlar[SeciliSatir()].No : 0;
        m_liste.KolonTiklandi(kolon);
        int secili = -1;
        for (int i = 0; i < m_liste.Satirlar.size(); ++i)
            if (m_liste.Satirlar[i].No == no) secili = i;
        goster(secili);
    });
    // Tasi returns the row to select after the move.
    connect(ListIsimler, &TIsimListesi::SatirBirakildi, this,
            [this](int satir, int hedef) { goster(m_liste.Tasi(satir, hedef)); });

    BtnYukari = new QPushButton(QStringLiteral("Yukarı"), this);
    BtnAsagi = new QPushButton(QStringLiteral("Aşağı"), this);
    Atla = new QLineEdit(QStringLiteral("1"), this);
    Atla->setObjectName(QStringLiteral("Atla"));
    Atla->setFixedWidth(50);
    Atla->setAlignment(Qt::AlignRight);
    BtnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    // None of the buttons is auto-default, so Enter in Atla only finishes editing and presses no
    // button.
    for (QPushButton *b : {BtnYukari, BtnAsagi, BtnTamam, BtnVazgec}) {
        b->setFixedSize(75, 25);
        b->setAutoDefault(false);
    }
    connect(Atla, &QLineEdit::editingFinished, this, &TKayitListesi::atlaDuzelt);
    connect(BtnYukari, &QPushButton::clicked, this, [this] {
        atlaDuzelt();
        // Atla is normalised first so the step used is the one the box shows; Yukari and Asagi
        // return the row to select.
        goster(m_liste.Yukari(SeciliSatir(), AtlaDegeri(Atla->text())));
    });
    connect(BtnAsagi, &QPushButton::clicked, this, [this] {
        atlaDuzelt();
        goster(m_liste.Asagi(SeciliSatir(), AtlaDegeri(Atla->text())));
    });
    connect(BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto *alt = new QHBoxLayout;
    alt->addWidget(BtnYukari);
    alt->addWidget(Atla);
    alt->addWidget(BtnAsagi);
    alt->addStretch();
    alt->addWidget(BtnTamam);
    alt->addWidget(BtnVazgec);
    auto *l = new QVBoxLayout(this);
    l->addWidget(ListIsimler);
    l->addLayout(alt);
    resize(520, 440);
    // The colour of the component dialogs (16772829).
    setStyleSheet(QStringLiteral("QDialog { background-color: #DDEEFF; }"));
}

// Writes back the value AtlaDegeri makes of the text, so the box shows the step that will be used.
void TKayitListesi::atlaDuzelt() { Atla->setText(QString::number(AtlaDegeri(Atla->text()))); }

void TKayitListesi::Doldur(const QList<TSatir> &satirlar) {
    // The list is reset, so a second call replaces the rows instead of adding to them.
    m_liste = TSiraListesi();
    for (const TSatir &s : satirlar) {
        m_liste.Satirlar << s;
        // Long lists fill without freezing the window.
        if (m_liste.Satirlar.size() % 500 == 0) QApplication::processEvents();
    }
    // The first row is selected, or none when there are no rows.
    goster(m_liste.Satirlar.isEmpty() ? -1 : 0);
}

int TKayitListesi::SeciliSatir() const {
    const QTreeWidgetItem *item = ListIsimler->currentItem();
    // Gives -1 when nothing is current; the const_cast is needed because indexOfTopLevelItem takes
    // a non-const pointer.
    return item ? ListIsimler->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

void TKayitListesi::SatirSec(int satir) {
    QTreeWidgetItem *item = ListIsimler->topLevelItem(satir);
    // An index out of range, -1 included, gives no item and changes nothing.
    if (!item) return;
    ListIsimler->setCurrentItem(item);
    ListIsimler->scrollToItem(item);
}

void TKayitListesi::goster(int secili) {
    // Read before clear, which drops the current item; when secili is negative, the same row index
    // is selected again.
    const int eski = SeciliSatir();
    ListIsimler->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_liste.Satirlar.size());
    for (const TSatir &s : m_liste.Satirlar) {
        auto *item = new QTreeWidgetItem(QStringList{QString::number(s.No), s.AdiSoyadi, s.Kadrosu, s.Durumu});
        item->setTextAlignment(KolonNo, Qt::AlignRight | Qt::AlignVCenter);
        // Without ItemIsEditable, and with both drag and drop flags so rows can be dropped onto
        // each other.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        items << item;
    }
    // Added in one call rather than one by one.
    ListIsimler->addTopLevelItems(items);
    SatirSec(secili >= 0 ? secili : eski);
}

// ------------------------------------------------------------------- progress

TKayitDegistirme::TKayitDegistirme(TEdbModule &module, QWidget *parent) : QDialog(parent), m_module(module) {
    setWindowTitle(QStringLiteral(" Personel Kayıt Sırası Değiştirme"));
    LblDosya = new QLabel(this);
    LblKisi = new QLabel(this);
    LblDosya->setMinimumWidth(320);
    Ilerleme = new QProgressBar(this);
    Ilerleme->setTextVisible(false);
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setFixedSize(75, 25);
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::accept);
    auto *l = new QVBoxLayout(this);
    l->addWidget(LblDosya);
    l->addWidget(LblKisi);
    l->addWidget(Ilerleme);
    auto *alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(BtnKapat);
    l->addLayout(alt);
    setStyleSheet(QStringLiteral("QDialog { background-color: #DDEEFF; }"));
}

void TKayitDegistirme::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Runs once: a later show does not start the renumbering again.
    if (m_basladi) return;
    m_basladi = true;
    // With Kapat disabled and m_calisiyor set, reject and closeEvent refuse, so Esc and the
    // window's close button do nothing until the run ends.
    BtnKapat->setEnabled(false);
    m_calisiyor = true;
    // The zero timer lets the window be shown and painted before calistir, which runs to the end
    // inside this slot, letting events through only where it calls processEvents.
    QTimer::singleShot(0, this, &TKayitDegistirme::calistir);
}

void TKayitDegistirme::calistir() {
    const int tablolar = int(TblNames().size() + IzleyenTablolar().size());
    // One step per person and one per table: 200 rows and 12 tables give a range of 0 to 212.
    Ilerleme->setRange(0, int(Liste.size()) + tablolar);
    int adim = 0, sayac = 0;
    try {
        const TSonuc s = Degistir(m_module, Liste, [&](const QString &metin) {
            // Messages are told apart by their text. A file message or one of the two status texts
            // goes to LblDosya, and any other message goes to LblKisi. File and person messages
            // each advance the bar by one, and status texts do not.
            const bool dosya = metin.endsWith(QStringLiteral(" dosyası değiştiriliyor..."));
            const bool durum =
                metin == QStringLiteral("Kayıtlar tamamlandı.") || metin == QStringLiteral("Dosyalar tamamlandı.");
            if (dosya || durum) {
                LblDosya->setText(metin);
                if (dosya) {
                    Ilerleme->setValue(++adim);
                    LblKisi->clear();
                }
            } else {
                LblKisi->setText(metin);
                Ilerleme->setValue(++adim);
            }
            // Pending messages are let through now and then, so the labels are painted.
            if (++sayac % 25 == 0 || dosya || durum) QApplication::processEvents();
        });
        // The program's selection follows the new numbers of its range.
        if (&m_module == EdbModule) ListeSinirlari = LoadRanges(m_module.DBYearDir);
        // Set only after Degistir returned without an EdbError.
        m_basarili = true;
        // A positive count of deleted rows without a personnel record replaces the last person
        // shown.
        if (s.SahipsizSilinen > 0)
            LblKisi->setText(QStringLiteral("Personel kaydı olmayan %1 satır silindi.").arg(s.SahipsizSilinen));
    } catch (const EdbError &e) {
        // On failure m_basarili stays false, the bar stays where it stopped, and Kapat is enabled
        // again before the warning.
        LblDosya->setText(QStringLiteral("Kayıt sırası değiştirilemedi; kayıtlar eski numaralarıyla duruyor."));
        LblKisi->clear();
        m_calisiyor = false;
        BtnKapat->setEnabled(true);
        QMessageBox::warning(this, QStringLiteral("Dikkat"), e.Message);
        return;
    }
    // The bar is filled at the end even when fewer messages came than steps.
    Ilerleme->setValue(Ilerleme->maximum());
    m_calisiyor = false;
    BtnKapat->setEnabled(true);
}

void TKayitDegistirme::reject() {
    // Esc during the run is swallowed.
    if (m_calisiyor) return;
    QDialog::reject();
}

void TKayitDegistirme::closeEvent(QCloseEvent *event) {
    if (m_calisiyor) {
        // Ignoring the event keeps the window open while renumbering.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void KayitSirasiDegistir(QWidget *parent, TEdbModule &module) {
    TKayitListesi liste(parent);
    // Both windows are built before the list is read; a read error warns and returns before either
    // is shown.
    TKayitDegistirme degistirme(module, parent);
    try {
        liste.Doldur(ListeOku(module.DBYearDir));
    } catch (const EdbError &e) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), e.Message);
        return;
    }
    // Vazgeç or closing the ordering window ends the command with nothing changed.
    if (liste.exec() != QDialog::Accepted) return;
    // The rows are copied in the order the ordering window left them; exec then shows the progress
    // window, whose first show starts the run.
    degistirme.Liste = liste.Liste().Satirlar;
    degistirme.exec();
}
