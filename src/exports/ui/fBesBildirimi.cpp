/*
 * Builds the BES member-notification window: a company list filled from BesFirmalari(), a line
 * edit with that company's number list, and create and cancel buttons. Choosing a company puts its
 * Numaralar into the edit. Olustur disables the button and calls Yaz, which reads the members from
 * the typed numbers, prepares the chosen company's workbook, asks for a path proposing the
 * company's Sablon, and saves it. The window closes only when m_islem->Hata is left empty. The
 * save dialog and the warning are held in replaceable function members.
 */
#include "exports/ui/fBesBildirimi.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Globals.h"

TBesBildirimi::TBesBildirimi(TEdbModule &module, const QString &prgDataDir, const QDate &islemTarihi, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("BES Üye Bildirimi"));
    setObjectName(QStringLiteral("BesBildirimi"));
    // m_islem is created before the widgets, and later steps read its Hata to decide whether the
    // window closes.
    m_islem = std::make_unique<TBesBildirimiIslem>(module, prgDataDir, islemTarihi);
    DosyaSec = [](QWidget *p, const QString &oneri) { return QFileDialog::getSaveFileName(p, QString(), oneri); };
    Uyar = [](QWidget *p, const QString &m) { QMessageBox::warning(p, QStringLiteral("Dikkat"), m); };

    ComboFirmalar = new QComboBox(this);
    ComboFirmalar->setObjectName(QStringLiteral("ComboFirmalar"));
    for (const TBesFirmasi &f : BesFirmalari()) ComboFirmalar->addItem(f.Adi);
    // The edit starts with the first company's numbers; on an empty company list, value(0) gives a
    // default TBesFirmasi, so the text is empty.
    EditBesKayitNo = new QLineEdit(BesFirmalari().value(0).Numaralar, this);
    EditBesKayitNo->setObjectName(QStringLiteral("EditBesKayitNo"));
    // setText here also emits textChanged, so picking another company enables the create button
    // again.
    connect(ComboFirmalar, &QComboBox::currentIndexChanged, this,
            [this](int i) { EditBesKayitNo->setText(BesFirmalari().value(i).Numaralar); });
    BtnOlustur = new QPushButton(QStringLiteral("Oluştur"), this);
    BtnOlustur->setObjectName(QStringLiteral("BtnOlustur"));
    BtnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    connect(BtnOlustur, &QPushButton::clicked, this, &TBesBildirimi::Olustur);
    // A corrected number list may be tried again.
    connect(EditBesKayitNo, &QLineEdit::textChanged, this, [this] { BtnOlustur->setEnabled(true); });
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Bireysel Emeklilik Firması"), ComboFirmalar);
    f->addRow(QStringLiteral("BES Kayıt No"), EditBesKayitNo);
    auto *d = new QHBoxLayout;
    d->addStretch();
    d->addWidget(BtnOlustur);
    d->addWidget(BtnVazgec);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(d);
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

TBesBildirimi::~TBesBildirimi() = default;

void TBesBildirimi::Olustur() {
    // The button stays off until the number text changes, so the same failing list is not run
    // twice.
    BtnOlustur->setEnabled(false);
    Yaz(ComboFirmalar->currentIndex());
    // A company-number text the query refuses keeps the window open.
    if (!m_islem->Hata.isEmpty()) return;
    accept();
}

void TBesBildirimi::Yaz(int firma) {
    TCalismaKitabi kitap;
    // Hazirla runs only after UyeleriOku succeeds; either failure shows the message it left in
    // Hata.
    if (!m_islem->UyeleriOku(EditBesKayitNo->text()) || !m_islem->Hazirla(firma, kitap)) {
        Uyar(this, m_islem->Hata);
        return;
    }
    // An unset DosyaSec gives an empty path, which ends the step without writing anything.
    const QString yol = DosyaSec ? DosyaSec(this, BesFirmalari().value(firma).Sablon) : QString();
    if (yol.isEmpty()) return;
    if (!kitap.Kaydet(yol, m_islem->Hata)) {
        Uyar(this, m_islem->Hata);
        return;
    }
    // The last file name is recorded only after a successful save.
    Globals::SonDosyaAdi = yol;
}
