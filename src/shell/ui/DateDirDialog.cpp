/*
 * Implements TDateDir's view as a fixed-size dialog: a date field, a folder combo, optional added
 * controls, and OK/Cancel at pixel positions. The constructor lays out the two rows and fixes the
 * size. AddControl and fitWidth grow the dialog and re-place the buttons. SyncFromComponent copies
 * captions, switches and values from the component into the widgets. accept validates the date and
 * the name before writing them back. UseDateDirDialog sets the component's CreateForm to build
 * this dialog, and DateDirDialog returns it.
 */
#include "shell/ui/DateDirDialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "components/Globals.h"
#include "shell/ui/DateField.h"

namespace {
constexpr int kEditHeight = 21;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
}  // namespace

TDateDirDialog::TDateDirDialog(TDateDir *owner, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_component(owner) {
    setObjectName(QStringLiteral("DateDirDialog"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(221, 238, 255));
    setPalette(pal);

    const int M = TDateDir::MarginSpacing;
    const int L = TDateDir::EditLeftPos;
    int top = M;
    m_dateLabel = new QLabel(this);
    m_date = new TDateField(this);
    m_date->setObjectName(QStringLiteral("EditDate"));
    m_date->setGeometry(L, top, 97, kEditHeight);
    // The caption ends 2 px before the field's left edge.
    m_dateLabel->setGeometry(M, top, L - M - 2, kEditHeight);
    m_dateLabel->setBuddy(m_date);
    top += kEditHeight + TDateDir::LineSpacing;

    m_dataDirLabel = new QLabel(this);
    m_dataDir = new QComboBox(this);
    m_dataDir->setObjectName(QStringLiteral("ComboDataDir"));
    m_dataDir->setMaxVisibleItems(20);
    m_dataDir->setInsertPolicy(QComboBox::NoInsert);
    // Uses the starting m_width of 300; fitWidth widens the combo later if the title needs it.
    m_dataDir->setGeometry(L, top, m_width - M - L, kEditHeight);
    m_dataDirLabel->setGeometry(M, top, L - M - 2, kEditHeight);
    m_dataDirLabel->setBuddy(m_dataDir);
    top += kEditHeight;

    // The first added control goes one line spacing below the folder row.
    m_extraTop = top + TDateDir::LineSpacing;
    // Height is the two rows plus the bottom margin, the button height and the footer spacing;
    // AddControl adds to it.
    m_height = top + M + kButtonHeight + TDateDir::FooterSpacing;

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TDateDirDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TDateDirDialog::reject);
    setTabOrder(m_date, m_dataDir);
    setTabOrder(m_dataDir, m_ok);
    setTabOrder(m_ok, m_cancel);
    setFixedSize(m_width, m_height);
    placeButtons();
}

void TDateDirDialog::fitWidth() {
    // Room for the caption beside the window's icon and close button.
    QFont f = font();
    f.setBold(true);
    // 96 px is added for the icon and the close button, with 300 as a floor. For example, a 250 px
    // title gives 346.
    const int needed = QFontMetrics(f).horizontalAdvance(windowTitle()) + 96;
    const int width = std::max(300, needed);
    // An unchanged width skips the relayout.
    if (width == m_width) return;
    m_width = width;
    const int M = TDateDir::MarginSpacing;
    m_dataDir->setGeometry(TDateDir::EditLeftPos, m_dataDir->y(), m_width - M - TDateDir::EditLeftPos, kEditHeight);
    // Added controls follow the new width and keep their height.
    for (QWidget *w : std::as_const(m_added)) w->resize(m_width - 2 * M, w->height());
    setFixedSize(m_width, m_height);
    placeButtons();
}

void TDateDirDialog::AddControl(QWidget *control, int height) {
    control->setParent(this);
    const int M = TDateDir::MarginSpacing;
    control->setGeometry(M, m_extraTop, m_width - 2 * M, height);
    control->show();
    // Date, name, the added controls, then the buttons.
    setTabOrder(m_added.isEmpty() ? static_cast<QWidget *>(m_dataDir) : m_added.last(), control);
    m_added << control;
    setTabOrder(control, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_extraTop += height + TDateDir::LineSpacing;
    // Both move by the same amount, so the next control stacks below and the buttons shift down
    // with the taller window.
    m_height += height + TDateDir::LineSpacing;
    setFixedSize(m_width, m_height);
    placeButtons();
}

void TDateDirDialog::placeButtons() {
    // The spare width is split into thirds around the buttons. For example, width 300 leaves 150:
    // OK at x=50 and Cancel at 175, with 50 px on each side and between.
    const int spare = width() - 2 * kButtonWidth;
    const int y = height() - TDateDir::FooterSpacing - kButtonHeight;
    m_ok->setGeometry(spare / 3, y, kButtonWidth, kButtonHeight);
    m_cancel->setGeometry(width() - spare / 3 - kButtonWidth, y, kButtonWidth, kButtonHeight);
}

void TDateDirDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    placeButtons();
}

namespace {
// Captions stand in a fixed column; a long one gets a smaller font.
void fitCaption(QLabel *label, const QString &text) {
    label->setText(text);
    QFont f = label->parentWidget()->font();
    // Starts from the parent's font each time, so a shorter caption gets its full size back. It
    // shrinks in 0.5 pt steps while the text is wider than the label and the size is above 6.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) > label->width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
}
}  // namespace

void TDateDirDialog::SyncFromComponent() {
    setWindowTitle(m_component->Title);
    // Must follow setWindowTitle, because the width is measured from the title.
    fitWidth();
    m_ok->setText(m_component->BtnOk);
    m_cancel->setText(m_component->BtnCancel);
    m_cancel->setEnabled(m_component->CanCancel);
    fitCaption(m_dateLabel, m_component->LabelDate);
    fitCaption(m_dataDirLabel, m_component->LabelDataDir);
    m_date->setDisplayFormat(Globals::QtDateFormat());
    m_date->setDate(m_component->Date());
    m_date->setEnabled(m_component->ChangeDate);
    m_dataDir->setEditable(m_component->NewDataDir);
    m_dataDir->setEnabled(m_component->ChangeDataDir);
    // Only an editable combo has a line edit to limit.
    if (m_dataDir->lineEdit()) m_dataDir->lineEdit()->setMaxLength(m_component->MaxDataDirLength);
    // The component's folder is selected if listed, typed in if editable, or otherwise appended
    // and selected, so it is always shown.
    const int i = m_dataDir->findText(m_component->DataDir(), Qt::MatchExactly);
    if (i >= 0)
        m_dataDir->setCurrentIndex(i);
    else if (m_dataDir->isEditable())
        m_dataDir->setEditText(m_component->DataDir());
    else {
        m_dataDir->addItem(m_component->DataDir());
        m_dataDir->setCurrentIndex(m_dataDir->count() - 1);
    }
}

void TDateDirDialog::FillNames(const QStringList &names, int selected) {
    m_dataDir->clear();
    m_dataDir->addItems(names);
    m_dataDir->setCurrentIndex(selected);
    // For an out-of-range selected, names.value gives an empty edit text.
    if (m_dataDir->isEditable()) m_dataDir->setEditText(names.value(selected));
}

void TDateDirDialog::accept() {
    const QString name = m_dataDir->currentText().trimmed();
    const QDate date = m_date->date();
    // The date is checked only when the user may change it.
    if (m_component->ChangeDate && !date.isValid()) {
        QMessageBox::warning(this, QStringLiteral("Dikkat"),
                             QStringLiteral("İşlem tarihi eksik ya da geçersiz: gün, ay ve yılı %1 biçiminde yazın.")
                                 .arg(Globals::ShortDateFormat));
        m_date->FocusForCorrection();
        return;
    }
    // A rejected name keeps the dialog open with nothing written back.
    if (m_component->ChangeDataDir && !m_component->AcceptsName(name)) return;
    if (m_component->ChangeDataDir) m_component->SetDataDir(name);
    // The date is written back even when ChangeDate is off; the field then holds the component's
    // own date from SyncFromComponent.
    m_component->SetDate(date);
    QDialog::accept();
}

void TDateDirDialog::reject() {
    // When cancelling is off, Escape, Cancel and the close button all leave the dialog open.
    if (!m_component->CanCancel) return;
    QDialog::reject();
}

bool TDateDirDialog::ShowModal() {
    adjustSize();
    const auto *owner = qobject_cast<const QWidget *>(m_component->Owner());
    const QWidget *anchor =
        m_component->Position == TDateDirPosition::MainFormCenter && owner ? owner->window() : nullptr;
    // The window is centred on the main window's frame only when MainFormCenter is set and that
    // window is visible. Otherwise it is centred on the primary screen's free area.
    QRect area = anchor && anchor->isVisible() ? anchor->frameGeometry() : QRect();
    if (area.isNull() && QGuiApplication::primaryScreen()) area = QGuiApplication::primaryScreen()->availableGeometry();
    if (!area.isNull()) move(area.center() - QPoint(width() / 2, height() / 2));
    return exec() == QDialog::Accepted;
}

void UseDateDirDialog(TDateDir &component) {
    component.CreateForm = [](TDateDir &c) -> TDateDirView * {
        // The owner becomes the parent only if it is a widget; otherwise the dialog has no parent.
        return new TDateDirDialog(&c, qobject_cast<QWidget *>(c.Owner()));
    };
}

TDateDirDialog *DateDirDialog(TDateDir &component) {
    if (!component.CreateForm) UseDateDirDialog(component);
    // Null when the component's form was built by another CreateForm.
    return dynamic_cast<TDateDirDialog *>(component.Form());
}
