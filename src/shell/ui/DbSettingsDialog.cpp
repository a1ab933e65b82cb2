/*
 * Builds the database settings dialog with fixed pixel positions and keeps a TDbSettingsLogic copy
 * of the module's settings as the state behind the widgets. Every source change goes the same way:
 * fromControls copies the edits into m_logic, a logic method runs, and toControls writes the
 * values back. Focus leaving the port or root folder edit passes only that value through the
 * logic. The own address is found on first show, and Kaydet hands m_logic's result to the module
 * and saves it.
 */
#include "shell/ui/DbSettingsDialog.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/Globals.h"

namespace {
// Wider than the classic 323 to make room for the server login and database.
constexpr int kWidth = 410;

// Every control is 21 pixels high, and the constructor sets rows 28 pixels apart.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w) {
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 21);
    return l;
}
QComboBox *sourceCombo(QWidget *parent, const char *name, int x, int y, int w) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // The item index is passed straight to the logic's source setters, and the constructor selects
    // TDbSettingsLogic::Kayitli in it.
    c->addItems({QStringLiteral("Varsayılan"), QStringLiteral("Kayıtlı olan")});
    c->setGeometry(x, y, w, 21);
    return c;
}
QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, 21);
    return e;
}
}  // namespace

TDbSettings::TDbSettings(TEdbModule *module, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_module(module),
      m_logic(module->Settings, Globals::ProgDir) {
    setObjectName(QStringLiteral("DbSettings"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The same colour as #DDEEFF, the background the other dialogs set.
    pal.setColor(QPalette::Window, QColor(221, 238, 255));
    setPalette(pal);

    const int L = 12, C = 134, W = kWidth - 12;  // label, field start, right edge
    // Source combos sit at C and the value edits start 4 pixels after them: editX is 242, and each
    // edit is 156 wide up to W, which is 398.
    const int srcW = 104, editX = C + srcW + 4;
    int y = 12;
    label(this, QStringLiteral("Data Bağlantı Tipi"), L, y, C - L);
    ComboConnectDB = new QComboBox(this);
    ComboConnectDB->setObjectName(QStringLiteral("ComboConnectDB"));
    ComboConnectDB->addItems({QStringLiteral("Doğrudan"), QStringLiteral("Sunucu"), QStringLiteral("Kayıtlı olan")});
    ComboConnectDB->setGeometry(C, y, srcW, 21);
    ComboIsServerDB = new QComboBox(this);
    ComboIsServerDB->setObjectName(QStringLiteral("ComboIsServerDB"));
    ComboIsServerDB->addItems({QStringLiteral("Doğrudan Bağlantı"), QStringLiteral("Sunucu Bağlantısı")});
    ComboIsServerDB->setGeometry(editX, y, W - editX, 21);
    // Only shows m_logic.IsServerDB; that value changes through ComboConnectDB and the logic.
    ComboIsServerDB->setEnabled(false);
    y += 28;
    label(this, QStringLiteral("Sunucu IP Adresi"), L, y, C - L);
    ComboServerIP = sourceCombo(this, "ComboServerIP", C, y, srcW);
    EditServerIP = edit(this, "EditServerIP", editX, y, W - editX);
    y += 28;
    label(this, QStringLiteral("Sunucu Port No"), L, y, C - L);
    ComboServerPort = sourceCombo(this, "ComboServerPort", C, y, srcW);
    EditServerPort = edit(this, "EditServerPort", editX, y, W - editX);
    y += 28;
    label(this, QStringLiteral("Data Kök Dizini"), L, y, C - L);
    ComboDataRootDir = sourceCombo(this, "ComboDataRootDir", C, y, srcW);
    EditDataRootDir = edit(this, "EditDataRootDir", editX, y, W - editX);
    y += 22;
    auto *note = label(this, QStringLiteral("Her yerde aynı olmalıdır"), C, y, W - C);
    note->setStyleSheet(QStringLiteral("color: maroon; font-style: italic;"));
    y += 24;
    label(this, QStringLiteral("Sunucu Kullanıcısı"), L, y, C - L);
    EditServerUser = edit(this, "EditServerUser", C, y, W - C);
    y += 28;
    label(this, QStringLiteral("Sunucu Veritabanı"), L, y, C - L);
    EditServerDatabase = edit(this, "EditServerDatabase", C, y, W - C);
    y += 30;
    auto *fileNote =
        label(this, QStringLiteral("Ayar dosyasını, programın yüklendiği her yere kopyalayınız:"), L, y, W - L);
    fileNote->setWordWrap(true);
    y += 20;
    LabelFileName = new QLabel(this);
    LabelFileName->setObjectName(QStringLiteral("LabelFileName"));
    LabelFileName->setGeometry(L, y, W - L, 34);
    LabelFileName->setWordWrap(true);
    LabelFileName->setStyleSheet(QStringLiteral("color: maroon;"));
    // Selectable so the file path can be copied.
    LabelFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    y += 42;

    auto *kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    kaydet->setObjectName(QStringLiteral("BtnKaydet"));
    // Vazgeç is not auto-default, so Enter in any edit presses Kaydet.
    kaydet->setDefault(true);
    auto *vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgec->setObjectName(QStringLiteral("BtnVazgec"));
    vazgec->setAutoDefault(false);
    // spare is 260, so Kaydet sits at 86 and Vazgeç at 249, leaving about a third of the spare
    // width on each side and between them. The rows end at y 262, which makes the dialog 299
    // pixels high.
    const int w = kWidth, spare = w - 150;
    kaydet->setGeometry(spare / 3, y, 75, 25);
    vazgec->setGeometry(w - spare / 3 - 75, y, 75, 25);
    setFixedSize(w, y + 25 + 12);

    connect(kaydet, &QPushButton::clicked, this, &TDbSettings::Kaydet);
    connect(vazgec, &QPushButton::clicked, this, &TDbSettings::reject);

    // Opening: saved values shown, every source on "Kayıtlı olan".
    setWindowTitle(DesignedCaption() + QStringLiteral(" v") + ModuleVersion() + QStringLiteral(" (") +
                   DatabaseSettingsSection(*module) + ')');
    LabelFileName->setText(QDir::toNativeSeparators(module->SettingsFile()));
    // toControls also sets ComboServerIP from the logic, so the source combos are set after it to
    // show the saved values' source.
    toControls();
    ComboConnectDB->setCurrentIndex(TDbSettingsLogic::KayitliBaglanti);
    ComboServerIP->setCurrentIndex(TDbSettingsLogic::Kayitli);
    ComboServerPort->setCurrentIndex(TDbSettingsLogic::Kayitli);
    ComboDataRootDir->setCurrentIndex(TDbSettingsLogic::Kayitli);

    // activated fires only on a user's choice, so setCurrentIndex in toControls does not call
    // these again. fromControls runs first, otherwise text typed but not yet left would be
    // overwritten by toControls.
    connect(ComboConnectDB, &QComboBox::activated, this, [this](int i) {
        fromControls();
        m_logic.SetConnectDB(i);
        toControls();
    });
    connect(ComboServerIP, &QComboBox::activated, this, [this](int i) {
        fromControls();
        m_logic.SetServerIPSource(i);
        toControls();
    });
    connect(ComboServerPort, &QComboBox::activated, this, [this](int i) {
        fromControls();
        m_logic.SetServerPortSource(i);
        toControls();
    });
    connect(ComboDataRootDir, &QComboBox::activated, this, [this](int i) {
        fromControls();
        m_logic.SetDataRootDirSource(i);
        toControls();
    });
    // Only these two edits have a leave rule, so the filter is installed on them alone.
    EditServerPort->installEventFilter(this);
    EditDataRootDir->installEventFilter(this);
}

void TDbSettings::toControls() {
    // Of the source combos only ComboServerIP is set from the logic; the port and root folder
    // combos keep the index last chosen.
    ComboIsServerDB->setCurrentIndex(m_logic.IsServerDB);
    ComboServerIP->setCurrentIndex(m_logic.ServerIPSource);
    EditServerIP->setText(m_logic.ServerIP);
    EditServerPort->setText(m_logic.ServerPort);
    EditDataRootDir->setText(m_logic.DataRootDir);
    EditServerUser->setText(m_logic.ServerUser);
    EditServerDatabase->setText(m_logic.ServerDatabase);
}

void TDbSettings::fromControls() {
    m_logic.ServerIP = EditServerIP->text();
    m_logic.ServerPort = EditServerPort->text();
    m_logic.DataRootDir = EditDataRootDir->text();
    m_logic.ServerUser = EditServerUser->text();
    m_logic.ServerDatabase = EditServerDatabase->text();
}

bool TDbSettings::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        // The edited text is handed to the logic, which may change it, and the result is shown in
        // the edit again.
        if (watched == EditServerPort) {
            m_logic.ServerPort = EditServerPort->text();
            m_logic.LeaveServerPort();
            EditServerPort->setText(m_logic.ServerPort);
        } else if (watched == EditDataRootDir) {
            m_logic.DataRootDir = EditDataRootDir->text();
            m_logic.LeaveDataRootDir();
            EditDataRootDir->setText(m_logic.DataRootDir);
        }
    }
    // The event is passed on, so the edit still handles its own focus loss.
    return QDialog::eventFilter(watched, event);
}

void TDbSettings::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Done once, on the first show rather than at construction.
    if (!m_addressKnown) {
        m_logic.OwnAddress = TDbSettingsLogic::DetermineOwnAddress();
        m_addressKnown = true;
    }
}

void TDbSettings::Kaydet() {
    // fromControls picks up edits that were never left. Result replaces the module's settings as a
    // whole before SaveDatabaseSettings writes them, and only then does the dialog close as
    // accepted.
    fromControls();
    m_module->Settings = m_logic.Result();
    m_module->SaveDatabaseSettings();
    accept();
}
