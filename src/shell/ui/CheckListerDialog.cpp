/*
 * Presents a TCheckLister as a modal tick list with a select-all box and OK/Cancel, leaving all
 * state in the lister. Each user action (a tick, select-all, OK) goes to the lister first, and
 * syncFromLister then copies the title, captions, ticks and enabled states back into the widgets.
 * m_syncing keeps those programmatic changes from being read as user ticks. Controls are placed by
 * hand from the lister's sizes on every sync and resize. BindCheckListerDialog installs a
 * Presenter that builds, prepares and runs the dialog and returns whether it was accepted.
 */
#include "shell/ui/CheckListerDialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {
const QColor kDialogColour(221, 238, 255);
}

// CustomizeWindowHint limits the frame to the listed hints: a title bar, a system menu and a close
// button, with no minimize or maximize.
TCheckListerDialog::TCheckListerDialog(TCheckLister &lister, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_lister(lister) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogColour);
    setPalette(pal);
    setAutoFillBackground(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckList"));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    m_cancel->setAutoDefault(false);
    m_checkAll = new QCheckBox(this);
    m_checkAll->setObjectName(QStringLiteral("CheckAll"));

    connect(m_list, &QListWidget::itemChanged, this, &TCheckListerDialog::itemChanged);
    connect(m_checkAll, &QCheckBox::clicked, this, [this](bool on) {
        // The lister decides which entries change, so the widgets are rebuilt from it rather than
        // ticked here.
        m_lister.UserCheckAll(on);
        syncFromLister();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The lister handles OK before the dialog closes as accepted.
        m_lister.BtnOkClick();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished fires for accept, reject and the close button alike, so DialogClose runs on every
    // way out.
    connect(this, &QDialog::finished, this, [this] { m_lister.DialogClose(); });

    resize(m_lister.FormWidth, m_lister.FormHeight);
    syncFromLister();
}

void TCheckListerDialog::Prepare() {
    m_lister.DialogShow();
    syncFromLister();
}

void TCheckListerDialog::syncFromLister() {
    m_syncing = true;
    if (windowTitle() != m_lister.Title) setWindowTitle(m_lister.Title);
    if (m_ok->text() != m_lister.BtnOk) m_ok->setText(m_lister.BtnOk);
    if (m_cancel->text() != m_lister.BtnCancel) m_cancel->setText(m_lister.BtnCancel);
    m_checkAll->setText(m_lister.CheckCaption);
    m_checkAll->setChecked(m_lister.CheckAll());
    m_checkAll->setEnabled(!m_lister.ReadOnly());

    const QStringList captions = m_lister.Items();
    // The list is rebuilt only when the count differs. Otherwise the existing items are kept and
    // only their text, flags and tick are updated, all while m_syncing is set.
    if (m_list->count() != captions.size()) {
        m_list->clear();
        for (const QString &c : captions) m_list->addItem(c);
    }
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        item->setText(captions.at(i));
        // Items without ItemIsEnabled stay visible but cannot be ticked.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (m_lister.ItemEnabled(i)) flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(m_lister.Checked(i) ? Qt::Checked : Qt::Unchecked);
    }
    m_syncing = false;
    placeControls();
}

void TCheckListerDialog::itemChanged(QListWidgetItem *item) {
    // Ignores the itemChanged signals raised by syncFromLister's own setCheckState calls.
    if (m_syncing) return;
    m_lister.UserTick(m_list->row(item), item->checkState() == Qt::Checked);
    syncFromLister();
}

void TCheckListerDialog::placeControls() {
    const int margin = m_lister.MarginSpacing;
    const int bw = TCheckLister::ButtonWidth, bh = TCheckLister::ButtonHeight;
    const int w = width(), h = height();
    m_list->setGeometry(margin, margin, w - 2 * margin, h - margin - m_lister.FooterSpacing());
    const int row = h - margin - bh;
    // Splits the width left over from three button widths into four gaps. For example, w=400 and
    // bw=75 give gap 43: OK at x=43, Cancel at 282, and the box centred between them.
    const int gap = (w - 3 * bw) / 4;
    m_ok->setGeometry(gap, row, bw, bh);
    m_cancel->setGeometry(w - gap - bw, row, bw, bh);
    // The caption must not be cut where this platform's font is wider.
    const int boxW = qMax(m_lister.CheckLength, m_checkAll->sizeHint().width());
    // A fixed 17 px box height, centred vertically on the button row.
    const int boxH = 17;
    m_checkAll->setGeometry((w - boxW) / 2, row + (bh - boxH) / 2, boxW, boxH);
}

void TCheckListerDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    placeControls();
}

void TCheckListerDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Centred on the screen when asked or when there is no parent; otherwise Qt's default
    // placement over the parent stands.
    if (m_lister.Position == TCheckLister::TPosition::ScreenCenter || !parentWidget()) {
        if (QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    }
}

void BindCheckListerDialog(TCheckLister &lister, QWidget *parent) {
    // If the parent is destroyed before the lister runs, the QPointer yields null and the dialog
    // opens without a parent, centred by showEvent.
    QPointer<QWidget> owner(parent);
    lister.Presenter = [owner](TCheckLister &l) {
        TCheckListerDialog dialog(l, owner.data());
        dialog.Prepare();
        return dialog.exec() == QDialog::Accepted;
    };
}
