/*
 * Specializes the institution records window for BES institutions by passing the BES kind, the BES
 * default type and this window's labels to TKurumBilgileri. It also builds, once per window, a
 * confirmation dialog that asks which default group should replace the current records. The base
 * class calls grupSec, which runs that dialog only when the root database holds the BesBil table.
 * grupSec reports the chosen combo position through its out parameter. Because the dialog lives as
 * long as the window, its combo keeps the last choice between calls.
 */
#include "records/ui/fBesBilgileri.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "storage/EdbModule.h"

TBesBilgileri::TBesBilgileri(TEdbModule &module, const QString &prgDataDir, int islemAyi, QWidget *parent)
    : TKurumBilgileri(module, prgDataDir, islemAyi, KurumTurleri::Bes(), VarsayilanTurleri::BesBilgileri(),
                      TKurumEtiketleri{QStringLiteral("BES Kurum Bilgileri"), QStringLiteral("BES Kayıt No"),
                                       QStringLiteral("BES Kurumu Adı"), QStringLiteral("BES Kurum Adı"),
                                       QStringLiteral("BES Kurumu Adı ile arama (F3)"),
                                       QStringLiteral("Bu BES kurumu kaydı silinecek!\nOnaylıyor musunuz?"),
                                       QStringLiteral("Varsayılan Kayıtları Düzenle"),
                                       QStringLiteral("BtnDefBesBilgileri"), QStringLiteral("BtnGuncelle")},
                      parent) {
    m_grupDialog = new QDialog(this);
    m_grupDialog->setWindowTitle(QStringLiteral("Dikkat"));
    auto *lay = new QFormLayout(m_grupDialog);
    lay->addRow(new QLabel(QStringLiteral("Var olan kayıtlar silinecek ve\nvarsayılan kayıtlar eklenecek!\n\n"
                                          "Devam etmek istiyor musunuz?"),
                           m_grupDialog));
    m_grupCombo = new QComboBox(m_grupDialog);
    const QStringList gruplar = BesGruplari(prgDataDir);
    m_grupCombo->addItems(gruplar);
    // With two or more groups the second is preselected, otherwise the first; for example three
    // groups start on index 1 and a single group on index 0.
    m_grupCombo->setCurrentIndex(gruplar.size() > 1 ? 1 : 0);
    lay->addRow(QStringLiteral("Eklenecek Kayıtlar"), m_grupCombo);
    auto *buttons = new QDialogButtonBox(m_grupDialog);
    buttons->addButton(QStringLiteral("Evet"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Hayır"), QDialogButtonBox::RejectRole);
    // Mapping the roles onto accept and reject makes exec() return Accepted only for "Evet".
    connect(buttons, &QDialogButtonBox::accepted, m_grupDialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, m_grupDialog, &QDialog::reject);
    lay->addRow(buttons);
}

bool TBesBilgileri::grupSec(int &grup) {
    // Nothing to copy from without the default table.
    if (!m_module.TableExists(m_module.DBRootDir, QStringLiteral("BesBil"))) return false;
    // "Hayır" or closing the dialog returns false and leaves grup unchanged.
    if (m_grupDialog->exec() != QDialog::Accepted) return false;
    // grup is a position in the list BesGruplari returned, not a group name.
    grup = m_grupCombo->currentIndex();
    return true;
}
