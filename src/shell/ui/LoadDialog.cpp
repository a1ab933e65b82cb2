/*
 * Builds the warning dialog that asks whether existing records should be replaced by defaults, and
 * fills its choice box of which defaults to add. The constructor fills the box with DesignedItems
 * and selects the second entry. LoadComboItems can then replace those items with the lines of a
 * file through TLoadItems::FromFile, which also picks the entry to select. Yes and No end the
 * dialog with QDialogButtonBox codes.
 */
#include "shell/ui/LoadDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "components/LibDovrik.h"

QStringList TLoadDialog::DesignedItems() {
    return {QStringLiteral("Hepsi"), QStringLiteral("İşçiler için olanlar"), QStringLiteral("Memurlar için olanlar")};
}

TLoadItems TLoadItems::FromFile(const QString &itemsFile, const QStringList &designed) {
    TLoadItems r;
    if (!QFileInfo::exists(itemsFile)) {
        r.Items = designed;
    } else {
        QFile f(itemsFile);
        if (f.open(QIODevice::ReadOnly)) {
            QString text = LibDovrik::MetinDosyasi(f.readAll());
            // The "\r\n" pair must be replaced before lone '\r', otherwise each Windows line end
            // would become two '\n' and leave an empty item between every pair of lines.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
            r.Items = text.split('\n');
            while (!r.Items.isEmpty() && r.Items.last().isEmpty()) r.Items.removeLast();
        }
        // "Hepsi" is added even when the open failed, so an unreadable file leaves a list of that
        // one item.
        r.Items.prepend(QStringLiteral("Hepsi"));
    }
    // With the built-in three items, or a file of one or more lines, index 1 is chosen. A list of
    // "Hepsi" alone gives index 0.
    r.Selected = r.Items.size() >= 2 ? 1 : 0;
    return r;
}

TLoadDialog::TLoadDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("LoadDialog"));
    setWindowTitle(QStringLiteral("Dikkat"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(221, 238, 255));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    auto *warn = new QLabel(QStringLiteral("Var olan kayıtlar silinecek ve varsayılan kayıtlar eklenecek!"), this);
    warn->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    layout->addWidget(warn);
    layout->addWidget(new QLabel(QStringLiteral("Devam etmek istiyor musunuz?"), this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Eklenecek Kayıtlar"), this));
    ComboEklenecek = new QComboBox(this);
    ComboEklenecek->setObjectName(QStringLiteral("ComboEklenecek"));
    ComboEklenecek->addItems(DesignedItems());
    ComboEklenecek->setCurrentIndex(1);
    row->addWidget(ComboEklenecek, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *evet = new QPushButton(QStringLiteral("&Evet"), this);
    evet->setObjectName(QStringLiteral("BtnEvet"));
    evet->setFixedSize(75, 25);
    evet->setDefault(true);
    auto *hayir = new QPushButton(QStringLiteral("&Hayir"), this);
    hayir->setObjectName(QStringLiteral("BtnHayir"));
    hayir->setFixedSize(75, 25);
    hayir->setAutoDefault(false);
    buttons->addWidget(evet);
    buttons->addSpacing(16);
    buttons->addWidget(hayir);
    buttons->addStretch();
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // exec() returns the value passed to done(), so callers compare against QDialogButtonBox::Yes,
    // not QDialog::Accepted. Escape and the close box give QDialog::Rejected.
    connect(evet, &QPushButton::clicked, this, [this] { done(QDialogButtonBox::Yes); });
    connect(hayir, &QPushButton::clicked, this, [this] { done(QDialogButtonBox::No); });
    // Taken after every widget is in the layout, so the fixed size fits the whole content.
    setFixedSize(sizeHint());
}

void TLoadDialog::LoadComboItems(const QString &ItemsFile) {
    // A missing file leaves the built-in items and selection set by the constructor.
    if (!QFileInfo::exists(ItemsFile)) return;
    const TLoadItems items = TLoadItems::FromFile(ItemsFile, DesignedItems());
    ComboEklenecek->clear();
    ComboEklenecek->addItems(items.Items);
    ComboEklenecek->setCurrentIndex(items.Selected);
}
