/*
 * Shows the user and password dialog on behalf of the TUserPass logic object, which holds the
 * fields, texts and decisions. Widgets are placed at fixed pixel positions from the logic's
 * metrics. Each button press copies the edits into the logic, lets it act and decide whether to
 * close, then copies its fields back. BindUserPassDialog installs a presenter that builds this
 * dialog on each call. The shared checker is re-prepared before every password check or change.
 */
#include "shell/ui/UserPassDialog.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "components/Globals.h"

namespace {
const QColor kDialogColour(221, 238, 255);
}

// The logic object is held by reference and must outlive the dialog.
TUserPassDialog::TUserPassDialog(TUserPass &logic, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_logic(logic) {
    setWindowTitle(logic.Title);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogColour);
    setPalette(pal);
    setAutoFillBackground(true);

    const int margin = logic.MarginSpacing, left = logic.EditLeftPos, w = logic.FormWidth;
    const int eh = TUserPass::EditHeight, lh = 15;
    const int editW = w - left - margin;
    // With margin 8, EditHeight 21 and LineSpacing 6, row 1 starts at 35 and row 2 at 62.
    auto rowTop = [&](int row) { return margin + row * (eh + logic.LineSpacing); };

    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("UserBox"));
    m_user->setEditable(true);
    // Typed names are not added to the list. The logic keeps the list itself.
    m_user->setInsertPolicy(QComboBox::NoInsert);
    m_user->setCompleter(nullptr);  // a new name must not be completed into an existing one
    m_user->setMaxVisibleItems(20);
    m_user->lineEdit()->setMaxLength(logic.UsernameLen);
    m_user->setGeometry(left, rowTop(0), editW, eh);

    m_curPass = new QLineEdit(this);
    m_curPass->setObjectName(QStringLiteral("CurPass"));
    m_newPass = new QLineEdit(this);
    m_newPass->setObjectName(QStringLiteral("NewPass"));
    int row = 1;
    for (QLineEdit *e : {m_curPass, m_newPass}) {
        e->setMaxLength(logic.UserpassLen);
        e->setGeometry(left, rowTop(row++), editW, eh);
        // The filter is what lets a double-click show or hide a password.
        e->installEventFilter(this);
        setHidden(e, true);
    }

    m_userLabel = new QLabel(logic.LabelUsername, this);
    m_curLabel = new QLabel(logic.LabelCurPass, this);
    m_newLabel = new QLabel(logic.LabelNewPass, this);
    row = 0;
    for (QLabel *l : {m_userLabel, m_curLabel, m_newLabel})
        l->setGeometry(margin, rowTop(row++) + (eh - lh) / 2, left - margin - 2, lh);
    m_userLabel->setBuddy(m_user);
    m_curLabel->setBuddy(m_curPass);
    m_newLabel->setBuddy(m_newPass);

    m_ok = new QPushButton(logic.BtnOk, this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(logic.BtnCancel, this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    m_cancel->setAutoDefault(false);
    m_delete = new QPushButton(logic.BtnDelete, this);
    m_delete->setObjectName(QStringLiteral("BtnDelete"));
    m_delete->setAutoDefault(false);
    // Shown only when the logic sets DeleteVisible.
    m_delete->hide();

    connect(m_ok, &QPushButton::clicked, this, [this] { press(TPassButton::Ok); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { press(TPassButton::Cancel); });
    connect(m_delete, &QPushButton::clicked, this, [this] { press(TPassButton::Delete); });

    setFixedSize(logic.FormWidth, logic.FormHeight);
    // Called here as well as on resize, because the fixed size may be set before any resize event
    // arrives.
    placeButtons();
}

// Must run before exec(): DialogShow lets the logic fill its fields before they are copied in.
void TUserPassDialog::Prepare() {
    m_logic.DialogShow();
    syncFromLogic();
    if (m_curPass->isEnabled())
        m_curPass->setFocus();
    else
        m_user->setFocus();
}

void TUserPassDialog::setHidden(QLineEdit *edit, bool hidden) {
    const QChar c = m_logic.PasswordChar;
    // With a null PasswordChar the text always shows in full, so the double-click toggle has no
    // visible effect.
    if (c.isNull() || !hidden) {
        edit->setEchoMode(QLineEdit::Normal);
        edit->setStyleSheet(QString());
    } else {
        edit->setEchoMode(QLineEdit::Password);
        // The style property takes the character's code point as a number.
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(c.unicode()));
    }
}

bool TUserPassDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_curPass || watched == m_newPass)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        setHidden(edit, edit->echoMode() == QLineEdit::Normal);
        // The event is consumed, so the double-click does not also select a word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TUserPassDialog::syncFromLogic() {
    const TUserPassFields &f = m_logic.Fields;
    QStringList current;
    for (int i = 0; i < m_user->count(); ++i) current << m_user->itemText(i);
    // The list is rebuilt only when it differs. The edit text is set right afterwards in either
    // case.
    if (current != f.UserList) {
        m_user->clear();
        m_user->addItems(f.UserList);
    }
    m_user->setEditText(f.UserName);
    m_curPass->setText(f.CurPass);
    m_newPass->setText(f.NewPass);
    m_curPass->setEnabled(f.CurPassEnabled);
    m_curLabel->setEnabled(f.CurPassEnabled);
    m_newPass->setVisible(f.NewPassVisible);
    m_newLabel->setVisible(f.NewPassVisible);
    m_newPass->setEnabled(f.NewPassEnabled);
    m_newLabel->setEnabled(f.NewPassEnabled);
    m_delete->setVisible(f.DeleteVisible);
}

void TUserPassDialog::syncToLogic() {
    TUserPassFields &f = m_logic.Fields;
    // On the editable box this is the typed text, which need not be in the list.
    f.UserName = m_user->currentText();
    f.CurPass = m_curPass->text();
    f.NewPass = m_newPass->text();
}

void TUserPassDialog::press(TPassButton button) {
    syncToLogic();
    if (button == TPassButton::Ok) m_logic.BtnOkClick();
    // Read after BtnOkClick but before DialogClose. A change across DialogClose marks a password
    // verified in this press.
    const bool wasVerified = m_logic.CurrentVerified();
    const TPasswordActionType action = m_logic.Action();
    // Only these two runs verify a password typed in this press.
    const bool verifying =
        button == TPassButton::Ok && !m_logic.Fields.UserName.trimmed().isEmpty() &&
        (action == TPasswordActionType::pwdCheck || (action == TPasswordActionType::pwdAddOrDel && !wasVerified));
    // The base accept and reject are called directly, since the overridden reject would loop back
    // into press.
    if (m_logic.DialogClose(button)) {
        if (button == TPassButton::Ok)
            QDialog::accept();
        else
            QDialog::reject();
        return;
    }
    syncFromLogic();
    // The current password is cleared so the retry starts empty, and the warning names the trimmed
    // user.
    if (verifying && !m_logic.CurrentVerified()) {
        // A refused password never passes without a word.
        m_curPass->clear();
        QMessageBox::warning(this, QStringLiteral("Dikkat"),
                             QStringLiteral("Şifre yanlış: “%1” kullanıcısının şifresi bu değil.\n\nŞifreyi "
                                            "(büyük/küçük harf ayrımına dikkat ederek) yeniden yazın.")
                                 .arg(m_logic.Fields.UserName.trimmed()));
    }
    // Lead the clerk to the field to fill next.
    if (!wasVerified && m_logic.CurrentVerified()) {
        m_user->setFocus();
        m_user->lineEdit()->selectAll();
    } else if (m_curPass->isEnabled() && !m_logic.Fields.UserName.trimmed().isEmpty()) {
        m_curPass->setFocus();
        m_curPass->selectAll();
    } else if (m_logic.Fields.UserName.trimmed().isEmpty()) {
        m_user->setFocus();
    } else if (m_newPass->isEnabled() && m_newPass->isVisible()) {
        m_newPass->setFocus();
        m_newPass->selectAll();
    }
}

// The logic can keep the dialog open by refusing the close.
void TUserPassDialog::reject() {
    // Escape and the close box count as Cancel.
    press(TPassButton::Cancel);
}

void TUserPassDialog::placeButtons() {
    const int bw = TUserPass::ButtonWidth, bh = TUserPass::ButtonHeight;
    const int w = width(), h = height(), margin = m_logic.MarginSpacing;
    const int top = h - margin - bh;
    // Three buttons with four equal gaps. At width 300 with 75-wide buttons the gap is 18, so OK
    // is at 18, Delete at 112 and Cancel at 207.
    const int gap = (w - 3 * bw) / 4;
    m_ok->setGeometry(gap, top, bw, bh);
    m_cancel->setGeometry(w - gap - bw, top, bw, bh);
    // Delete shares the middle slot whether or not it is visible.
    m_delete->setGeometry((w - bw) / 2, top, bw, bh);
}

void TUserPassDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    placeButtons();
}

void TUserPassDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Centred on the screen when the logic asks, or when there is no parent. Otherwise Qt places
    // it over the parent.
    if (m_logic.Position == TUserPass::TPosition::ScreenCenter || !parentWidget()) {
        if (QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    }
}

void BindUserPassDialog(TUserPass &logic, QWidget *parent) {
    // A QPointer turns a destroyed parent into null instead of a dangling owner. Each presentation
    // builds a fresh dialog on the stack.
    QPointer<QWidget> owner(parent);
    logic.Presenter = [owner](TUserPass &l) {
        TUserPassDialog dialog(l, owner.data());
        dialog.Prepare();
        return dialog.exec() == QDialog::Accepted;
    };
}

TPassChecker &PassChecker1() {
    // One checker for the whole run, created on first use.
    static TPassChecker checker;
    return checker;
}

namespace {
QString defaultPasswordFile() { return Globals::ProgDir + Globals::ProgName + QStringLiteral(".pwd"); }

TPassChecker &preparedChecker(QWidget *parent, const QString &passwordFile) {
    TPassChecker &checker = PassChecker1();
    // File, super password hash and presenter are all set again on every call, so the latest file
    // and parent are used.
    checker.FileName = passwordFile;
    // Re-read each time: an administrator may have set or removed it.
    checker.SetSuperPasswordHash(ReadSuperPasswordHash(Globals::ProgDir + Globals::ProgName + QStringLiteral(".ini")));
    BindUserPassDialog(checker, parent);
    return checker;
}
}  // namespace

bool CheckUserPassword(QWidget *parent) { return CheckUserPassword(parent, defaultPasswordFile()); }

void ShowPasswordFileError(QWidget *parent, const QString &passwordFile) {
    QMessageBox::warning(parent, QStringLiteral("Dikkat"),
                         QStringLiteral("Şifre dosyası okunamadı:\n%1\n\nDosyanın izinlerini denetleyiniz.")
                             .arg(QDir::toNativeSeparators(passwordFile)));
}

bool CheckUserPassword(QWidget *parent, const QString &passwordFile) {
    try {
        return preparedChecker(parent, passwordFile).CheckPassword(true);
    } catch (const std::exception &) {
        ShowPasswordFileError(parent, passwordFile);
        return false;
    }
}

void ShowUserPassDialog(QWidget *parent) {
    try {
        preparedChecker(parent, defaultPasswordFile()).AddOrDelUserPass();
    } catch (const std::exception &) {
        ShowPasswordFileError(parent, defaultPasswordFile());
    }
}
